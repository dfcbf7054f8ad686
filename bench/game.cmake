# Drawing game frames headless: the busiest level while it plays, and the result screen.
skyhook_bench(game ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp skyhook_game)
target_compile_definitions(bench_game PRIVATE SKYHOOK_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
