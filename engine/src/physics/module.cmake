skyhook_module(engine_physics ${CMAKE_CURRENT_LIST_DIR} engine_base engine_core PRIVATE box2d::box2d)
