# Installs the build into a fresh prefix and runs the installed game and tools from an unrelated
# folder: they must find the installed assets without being told.
#   cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch folder> -P InstallCheck.cmake
set(prefix ${WORK_DIR}/prefix)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE out TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
endfunction()

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(f bin/skyhook bin/levelcheck bin/skeleton_sheet share/skyhook/assets/Scenes/Splash.json)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

run("installed game" ${prefix}/bin/skyhook --headless --quit-after 1 --data-dir ${WORK_DIR}/data)
file(READ ${WORK_DIR}/data/skyhook.log log)
if(NOT log MATCHES "assets ${prefix}/share/skyhook/assets")
  message(FATAL_ERROR "the installed game did not use the installed assets:\n${log}")
endif()
if(log MATCHES "\\[error\\]")
  message(FATAL_ERROR "the installed game logged errors:\n${log}")
endif()
run("installed levelcheck" ${prefix}/bin/levelcheck --level 1 --jobs 1)
run("installed skeleton_sheet" ${prefix}/bin/skeleton_sheet --only player --out ${elsewhere}/sheet.png)
if(NOT EXISTS ${elsewhere}/sheet.png)
  message(FATAL_ERROR "skeleton_sheet wrote no picture")
endif()
