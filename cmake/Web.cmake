# The browser build: tessera.js and tessera.wasm, the packed assets (tessera.data) and our own page
# (index.html) side by side in the build folder, ready to be served as they are.
add_executable(tessera app/WebMain.cpp)
target_compile_options(tessera PRIVATE ${TESSERA_WARNINGS})
target_link_libraries(tessera PRIVATE tessera_app)
# emscripten's own HTML output fails at -O2 in the Debian version; the page is ours anyway.
set_target_properties(tessera PROPERTIES SUFFIX ".js")
target_link_options(tessera PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  # Our drawer asks for WebGL 2; SDL's renderer, its fallback, for WebGL 1.
  -sMAX_WEBGL_VERSION=2
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall
  -sEXPORTED_FUNCTIONS=_main,_tessera_next_move,_tessera_dump,_tessera_page_hidden,_tessera_page_closing,_tessera_drop,_tessera_back
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web
  # SDL's audio for the web calls helpers of emscripten's library; their names start with '$',
  # which the build tools would take for a variable, so they come from a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library_funcs.json
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/packed-assets@/assets")

# Debian's own Python, where Debian's fontTools and Pillow are (the one on PATH may be another).
find_program(TESSERA_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TESSERA_WEB_PYTHON)
  find_program(TESSERA_WEB_PYTHON python3 REQUIRED)
endif()
set(TESSERA_WEBPACK ${CMAKE_SOURCE_DIR}/tools/web/webpack.py)
# What is packed: the fonts cut to the characters of the game's texts (which live in the sources),
# the pictures as JPEG.
file(GLOB_RECURSE TESSERA_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packed-assets.stamp
  COMMAND ${TESSERA_WEB_PYTHON} ${TESSERA_WEBPACK} assets ${CMAKE_SOURCE_DIR}/assets
          ${CMAKE_BINARY_DIR}/packed-assets ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/app
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/packed-assets.stamp
  DEPENDS ${TESSERA_WEB_ASSETS} ${TESSERA_SOURCES} ${TESSERA_WEBPACK}
  VERBATIM)
add_custom_target(tessera_packed_assets DEPENDS ${CMAKE_BINARY_DIR}/packed-assets.stamp)
add_dependencies(tessera tessera_packed_assets)
set_property(TARGET tessera APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/packed-assets.stamp
             ${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_SOURCE_DIR}/app/web/sw.js ${TESSERA_WEBPACK})
# Beside the build: the page (with the files' sizes for its loading bar), the app icons and the
# manifest, the offline worker for this build, the files fetched when a game needs them
# (assets/pictures/large/) and compressed copies for the server to send.
add_custom_command(TARGET tessera POST_BUILD
  COMMAND ${TESSERA_WEB_PYTHON} ${TESSERA_WEBPACK} finish ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/app/web
          ${CMAKE_SOURCE_DIR}/assets
  VERBATIM)
