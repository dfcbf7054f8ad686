# The game's tests: one GoogleTest program from every .cpp under tests/game/.
file(GLOB_RECURSE game_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(game_test_srcs)
  add_executable(test_game ${game_test_srcs})
  target_link_libraries(test_game PRIVATE skyhook_game GTest::gtest GTest::gtest_main GTest::gmock)
  skyhook_include_root(test_game PRIVATE tests/game ${CMAKE_CURRENT_LIST_DIR})
  skyhook_include_root(test_game PRIVATE tests/support ${CMAKE_CURRENT_LIST_DIR}/../support)
  target_compile_definitions(test_game PRIVATE SKYHOOK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                               SKYHOOK_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  skyhook_register_gtests(test_game)
endif()
