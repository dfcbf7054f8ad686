skyhook_module(engine_anim ${CMAKE_CURRENT_LIST_DIR} engine_base engine_core engine_gfx engine_render PRIVATE nlohmann_json::nlohmann_json)
