skyhook_module(engine_gfx ${CMAKE_CURRENT_LIST_DIR} engine_base PRIVATE SDL2::SDL2)
# stb headers are included as <stb/...>; the implementations are compiled static inside this
# module so other modules may embed their own copies.
target_include_directories(engine_gfx SYSTEM PRIVATE ${SKYHOOK_STB_INCLUDE_DIR})
# The browser build is -Os for size; the software renderer is most of a frame there (a tall phone at
# pixel ratio 3 is 3 million pixels), so it gets -O2: about a tenth less work per frame, 3 KB more.
if(EMSCRIPTEN)
  target_compile_options(engine_gfx PRIVATE -O2)
endif()
