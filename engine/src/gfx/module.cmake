skyhook_module(engine_gfx ${CMAKE_CURRENT_LIST_DIR} engine_base SDL2::SDL2)
# stb headers are included as <stb/...> from /usr/include; the implementations are compiled static
# inside this module so other modules may embed their own copies.
target_include_directories(engine_gfx PRIVATE /usr/include/stb)
