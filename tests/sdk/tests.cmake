# The local service stand-ins, driven through a real engine (modules, frames, input).
skyhook_test(test_sdk ${CMAKE_CURRENT_LIST_DIR} skyhook_sdk engine_app)
