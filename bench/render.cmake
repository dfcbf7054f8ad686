skyhook_bench(render ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp engine_render)
