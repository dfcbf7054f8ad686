skyhook_module(engine_physics ${CMAKE_CURRENT_LIST_DIR} engine_base box2d::box2d)
