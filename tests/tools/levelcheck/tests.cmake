# levelcheck's parts: the verdict's table, stale golden entries, the child process's result line.
skyhook_test(test_levelcheck ${CMAKE_CURRENT_LIST_DIR} levelcheck_lib skyhook_game)

# levelcheck itself on a copy of the assets with one fault each: it must fail, and say why.
foreach(fault changed_hash stale_entry skipped_level)
  add_test(NAME levelcheck.fails_on_${fault}
           COMMAND ${CMAKE_COMMAND} -DLEVELCHECK=$<TARGET_FILE:levelcheck> -DASSETS=${SKYHOOK_ASSETS_DIR}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/levelcheck_${fault} -DFAULT=${fault}
                   -P ${CMAKE_CURRENT_LIST_DIR}/FaultyAssets.cmake)
  set_tests_properties(levelcheck.fails_on_${fault} PROPERTIES TIMEOUT 180)
endforeach()
