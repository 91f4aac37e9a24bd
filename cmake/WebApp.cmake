# The browser build: the game's code with the browser's entry point, linked to mendrel-match.js,
# .wasm and .data (the packaged Resources with the fonts), then laid out as a site in web/ under
# names carrying their content hash, each with its gzip form beside it.
set(fonts_dir ${MENDREL_RESOURCE_DIR}/Fonts)
# The faces the text cache asks for (FontCache.h), from Debian's font packages.
foreach(font dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf comfortaa/Comfortaa-Bold.ttf)
  file(COPY /usr/share/fonts/truetype/${font} DESTINATION ${fonts_dir})
endforeach()

set(web_sources ${MENDREL_APP_SOURCES})
list(FILTER web_sources EXCLUDE REGEX "/src/App/main\\.cpp$")
file(GLOB web_main_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/App/Web/*.cpp)
list(APPEND web_sources ${web_main_sources})
add_executable(mendrel-match ${web_sources})
target_link_libraries(mendrel-match PRIVATE mendrel_game)
add_dependencies(mendrel-match mendrel_resources mendrel_art)
mendrel_apply_warnings(mendrel-match)
set_target_properties(mendrel-match PROPERTIES SUFFIX ".js")
target_link_options(mendrel-match PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sDYNAMIC_EXECUTION=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_mendrel_visibility -sFORCE_FILESYSTEM=1
  -lidbfs.js -lGL --preload-file ${MENDREL_RESOURCE_DIR}@/Resources "@${CMAKE_BINARY_DIR}/web-link.rsp")
# SDL's audio calls these JavaScript library functions from its inline script; their names start
# with a dollar sign, which a response file passes on untouched by make or the shell.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
# The preloaded folder is read at link time: a changed resource relinks.
file(GLOB_RECURSE web_resources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Resources/*)
set_property(TARGET mendrel-match APPEND PROPERTY LINK_DEPENDS ${web_resources})

set(page_dir ${CMAKE_SOURCE_DIR}/src/App/Web/page)
file(GLOB page_files CONFIGURE_DEPENDS ${page_dir}/*)
add_custom_target(mendrel_web_site ALL
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPAGE=${page_dir} -DOUT=${CMAKE_BINARY_DIR}/site
    -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  DEPENDS mendrel-match ${page_files} ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  COMMENT "Laying out the web site in site/")

# The platform seams' browser halves run under node by the tests (tests/Web): the fetch client, driven
# by web-seams-test.mjs, and the stores. The wasm is inlined, so loading it needs no fetch of its own.
function(mendrel_web_node_check name source)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/Web/${source})
  target_link_libraries(${name} PRIVATE mendrel_engine)
  mendrel_apply_warnings(${name})
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
  target_link_options(${name} PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
endfunction()
mendrel_web_node_check(mendrel-web-fetch-check FetchClientCheck.cpp)
mendrel_web_node_check(mendrel-web-storage-check StorageCheck.cpp)
