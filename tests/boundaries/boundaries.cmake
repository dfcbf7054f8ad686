# Include boundaries. Each case compiles IncludeProbe.cpp, including one header, with exactly the
# include folders that linking CONSUMER gives; an "allowed" case must compile, a "refused" one must
# fail because the header cannot be found. The probes are left out of the normal build and ctest
# builds them one at a time (they share the build tree).
function(skyhook_include_case name consumer header expect)
  set(probe include_probe_${name})
  add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/IncludeProbe.cpp)
  target_link_libraries(${probe} PRIVATE ${consumer})
  target_compile_definitions(${probe} PRIVATE PROBE_HEADER="${header}")
  set(test include_boundary.${name})
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${probe})
  set_tests_properties(${test} PROPERTIES RESOURCE_LOCK build_tree TIMEOUT 120)
  if(expect STREQUAL "refused")
    # GCC's wording, then clang's.
    set_tests_properties(${test} PROPERTIES PASS_REGULAR_EXPRESSION
                         "${header}: No such file or directory|'${header}' file not found")
  endif()
endfunction()

# The game sees every module's public headers, never their sources' private ones (which expose
# Box2D and SDL types).
skyhook_include_case(game_uses_physics skyhook_game "engine/physics/Physics2D.h" allowed)
skyhook_include_case(game_private_physics skyhook_game "engine/src/physics/World.h" refused)
skyhook_include_case(game_private_gfx skyhook_game "engine/src/gfx/Paint.h" refused)
# A module sees the modules it links and no other.
skyhook_include_case(gfx_uses_base engine_gfx "engine/base/Log.h" allowed)
skyhook_include_case(gfx_physics engine_gfx "engine/physics/Physics2D.h" refused)
skyhook_include_case(ui_uses_render engine_ui "engine/render/Renderer.h" allowed)
skyhook_include_case(core_render engine_core "engine/render/Renderer.h" refused)
skyhook_include_case(prefs_core engine_prefs "engine/core/Engine.h" refused)
# Box2D and the trigonometry it shares with the engine know nothing of the engine.
skyhook_include_case(box2d_uses_trig box2d "trig/trig.h" allowed)
skyhook_include_case(box2d_engine box2d "engine/base/Log.h" refused)
skyhook_include_case(trig_engine trig "engine/base/Log.h" refused)
# Nothing below the game knows it.
skyhook_include_case(app_game engine_app "game/GameMain.h" refused)
skyhook_include_case(sdk_game skyhook_sdk "game/GameMain.h" refused)

# The game's state has one owner: every mutable static in game/ is a registered class-wide field,
# lives in the engine's game state, or says why it is the process's (tools/checks/game_state_scan.py).
find_program(SKYHOOK_PYTHON3 python3 REQUIRED)
add_test(NAME game_state.every_static_is_registered
         COMMAND ${SKYHOOK_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/checks/game_state_scan.py ${CMAKE_SOURCE_DIR}/game)
add_test(NAME game_state.scan_refuses_planted_fields
         COMMAND ${SKYHOOK_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/checks/game_state_scan.py
                 --expect ${CMAKE_CURRENT_LIST_DIR}/state/Planted.h)
set_tests_properties(game_state.every_static_is_registered game_state.scan_refuses_planted_fields
                     PROPERTIES TIMEOUT 60)

# The game's folders depend one way, in the order of game/folders.txt (tools/checks/game_folders.py);
# the second case shows the check refusing a kernel that includes a subsystem.
add_test(NAME game_folders.depend_one_way
         COMMAND ${SKYHOOK_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/checks/game_folders.py --game ${CMAKE_SOURCE_DIR}/game)
add_test(NAME game_folders.refuse_a_planted_back_edge
         COMMAND ${SKYHOOK_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/checks/game_folders.py
                 --game ${CMAKE_CURRENT_LIST_DIR}/folders/game)
set_tests_properties(game_folders.depend_one_way game_folders.refuse_a_planted_back_edge PROPERTIES TIMEOUT 60)
set_tests_properties(game_folders.refuse_a_planted_back_edge PROPERTIES PASS_REGULAR_EXPRESSION
                     "common/ includes game/ui/Panel.h, from ui/ above it")
