skyhook_module(engine_ui ${CMAKE_CURRENT_LIST_DIR} engine_base engine_core engine_gfx)
# The pointer comes from Input and the canvases draw as a render layer when the render module is
# there (it is declared before this file: module files are read in name order).
if(TARGET engine_render)
  target_link_libraries(engine_ui PUBLIC engine_render)
  target_compile_definitions(engine_ui PRIVATE SKYHOOK_UI_WITH_RENDER=1)
endif()
