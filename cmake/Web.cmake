# The browser build: tessera.js and tessera.wasm, the packed assets (tessera.data) and our own page
# (index.html) side by side in the build folder, ready to be served as they are.
add_executable(tessera app/WebMain.cpp)
target_compile_options(tessera PRIVATE ${TESSERA_WARNINGS})
target_link_libraries(tessera PRIVATE tessera_app)
# emscripten's own HTML output fails at -O2 in the Debian version; the page is ours anyway.
set_target_properties(tessera PROPERTIES SUFFIX ".js")
target_link_options(tessera PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall
  -sEXPORTED_FUNCTIONS=_main,_tessera_next_move,_tessera_dump,_tessera_page_hidden,_tessera_page_closing,_tessera_drop
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web
  # SDL's audio for the web calls helpers of emscripten's library; their names start with '$',
  # which the build tools would take for a variable, so they come from a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library_funcs.json
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The larger copies of the built-in pictures stay out of the first download.
  "SHELL:--exclude-file */assets/pictures/large")
set_property(TARGET tessera APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/index.html)
file(GLOB_RECURSE TESSERA_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET tessera APPEND PROPERTY LINK_DEPENDS ${TESSERA_WEB_ASSETS})
configure_file(${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
