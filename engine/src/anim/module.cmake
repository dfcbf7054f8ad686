skyhook_module(engine_anim ${CMAKE_CURRENT_LIST_DIR} engine_base nlohmann_json::nlohmann_json)
