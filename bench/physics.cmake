# Engine physics tick against raw Box2D stepping of the same world (see physics_bench.cpp).
# It reaches into the module's private world on purpose, and steps Box2D itself.
skyhook_bench(physics ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp engine_physics box2d::box2d)
target_include_directories(bench_physics PRIVATE ${CMAKE_SOURCE_DIR}/engine/src/physics
                                                 ${CMAKE_SOURCE_DIR}/tests/engine/physics)
