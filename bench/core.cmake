skyhook_bench(core ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp engine_core)
