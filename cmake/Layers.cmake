# A layer's files may include only what lies at or below it: the configure stops at the first file
# with an include line that matches `included` and not `allowed`.
function(mendrel_check_includes layer included allowed)
  foreach(file ${ARGN})
    file(STRINGS ${file} outside REGEX "${included}")
    list(FILTER outside EXCLUDE REGEX "${allowed}")
    if(outside)
      message(FATAL_ERROR "${file} belongs to ${layer} but includes a layer above it: ${outside}")
    endif()
  endforeach()
endfunction()
