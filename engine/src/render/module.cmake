skyhook_module(engine_render ${CMAKE_CURRENT_LIST_DIR} engine_base engine_core engine_gfx PRIVATE nlohmann_json::nlohmann_json)
