# The browser build (emcmake; ./scripts/web runs it). Every program but the game is a Node program
# reading the real file system (the test binaries, levelcheck); the game is the page's program:
# the assets packed into skyhook.data, the data folder in memory with its store copied to IndexedDB (tools/web/storage.js),
# frames from the browser's main loop. SDL2 built from source calls two of emscripten's JavaScript
# helpers that its own port would have pulled in (library-funcs.json).
set(SKYHOOK_WEB_NODE_LINK -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set(SKYHOOK_WEB_PAGE_LINK
    -sEXPORTED_RUNTIME_METHODS=FS$<COMMA>callMain -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1
    -sMIN_WEBGL_VERSION=1 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/library-funcs.json
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web-assets@/assets")
add_link_options(-sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=4194304
                 "$<IF:$<BOOL:$<TARGET_PROPERTY:SKYHOOK_WEB_PAGE>>,${SKYHOOK_WEB_PAGE_LINK},${SKYHOOK_WEB_NODE_LINK}>")
