# Script mode: lays out the browser build in OUT. Every file but the page is named after its content
# (NAME.HASH.EXT), the page names them, and each file gets a gzip form beside it (NAME.gz).
#   cmake -DBUILD=... -DPAGE=... -DOUT=... -P WebSite.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
find_program(GZIP gzip REQUIRED)

function(hashed source variable)
  file(SHA256 ${source} sum)
  string(SUBSTRING ${sum} 0 20 short)
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "^([^.]+)\\.(.*)$" "\\1.${short}.\\2" hashed_name ${name})
  configure_file(${source} ${OUT}/${hashed_name} COPYONLY)
  set(${variable} ${hashed_name} PARENT_SCOPE)
endfunction()

hashed(${BUILD}/mendrel-match.wasm GAME_WASM)
hashed(${BUILD}/mendrel-match.data GAME_DATA)
hashed(${BUILD}/mendrel-match.js GAME_JS)
hashed(${PAGE}/page.css PAGE_CSS)
hashed(${PAGE}/page.js PAGE_JS)
configure_file(${PAGE}/index.html ${OUT}/index.html @ONLY)

file(GLOB served ${OUT}/*)
foreach(file ${served})
  execute_process(COMMAND ${GZIP} -9 -n -k ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed for ${file}")
  endif()
endforeach()
