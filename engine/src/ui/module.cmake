# The UI reads the pointer from Input and draws its canvases as a render layer.
skyhook_module(engine_ui ${CMAKE_CURRENT_LIST_DIR} engine_base engine_core engine_gfx engine_render)
