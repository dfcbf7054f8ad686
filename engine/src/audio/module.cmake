skyhook_module(engine_audio ${CMAKE_CURRENT_LIST_DIR} engine_base engine_core PRIVATE SDL2::SDL2)
