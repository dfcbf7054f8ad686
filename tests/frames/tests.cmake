# Per-frame heap allocations of the running game, malloc and operator new alike, counted through
# the sanitizer's allocator hooks (or this program's own malloc in a build without sanitizers).
file(GLOB frames_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(test_frames ${frames_test_srcs})
target_link_libraries(test_frames PRIVATE skyhook_game GTest::gtest GTest::gtest_main)
target_compile_definitions(test_frames PRIVATE SKYHOOK_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
skyhook_register_gtests(test_frames)
