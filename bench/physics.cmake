# Engine physics tick against raw Box2D stepping of the same world (see physics_bench.cpp).
skyhook_bench(physics ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp engine_physics)
target_include_directories(bench_physics PRIVATE ${CMAKE_SOURCE_DIR}/engine/src/physics
                                                 ${CMAKE_SOURCE_DIR}/tests/engine/physics)
