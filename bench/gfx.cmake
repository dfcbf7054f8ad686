skyhook_bench(gfx ${CMAKE_CURRENT_LIST_DIR}/gfx_bench.cpp engine_gfx)
