skyhook_module(engine_render ${CMAKE_CURRENT_LIST_DIR} engine_base engine_core engine_gfx PRIVATE nlohmann_json::nlohmann_json)
# The browser build is -Os for size; the software renderer is most of a frame there (a tall phone at
# pixel ratio 3 is 3 million pixels), so it gets -O2: about a tenth less work per frame, 3 KB more.
if(EMSCRIPTEN)
  target_compile_options(engine_render PRIVATE -O2)
endif()
