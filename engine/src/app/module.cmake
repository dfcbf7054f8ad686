skyhook_module(engine_app ${CMAKE_CURRENT_LIST_DIR} engine_core engine_prefs engine_audio engine_gfx engine_render engine_ui)
