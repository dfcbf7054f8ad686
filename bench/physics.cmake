# The engine's physics against bare Box2D stepping the same world (see physics_bench.cpp): a
# ragdoll over a pile, and a real level playing its solution. It reaches into the module's private
# world on purpose, and steps a copy of it with Box2D alone.
skyhook_bench(physics ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp skyhook_game engine_physics box2d::box2d)
target_include_directories(bench_physics PRIVATE ${CMAKE_SOURCE_DIR}/engine/src/physics
                                                 ${CMAKE_SOURCE_DIR}/tests/engine/physics)
target_compile_definitions(bench_physics PRIVATE SKYHOOK_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
