skyhook_module(engine_prefs ${CMAKE_CURRENT_LIST_DIR} engine_base PRIVATE SQLite::SQLite3 nlohmann_json::nlohmann_json)
