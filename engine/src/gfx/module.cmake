skyhook_module(engine_gfx ${CMAKE_CURRENT_LIST_DIR} engine_base PRIVATE SDL2::SDL2)
# stb headers are included as <stb/...>; the implementations are compiled static inside this
# module so other modules may embed their own copies.
target_include_directories(engine_gfx SYSTEM PRIVATE ${SKYHOOK_STB_INCLUDE_DIR})
