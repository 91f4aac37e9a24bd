# The libraries of the browser build, built for the web by scripts/web-deps.sh into MENDREL_WEB_PREFIX,
# under the names the desktop build gets from pkg-config. nlohmann-json is header-only: its headers
# are copied into the build, so the system's include folder never enters the web compile.
if(NOT MENDREL_WEB_PREFIX OR NOT EXISTS ${MENDREL_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "MENDREL_WEB_PREFIX must name the web libraries' folder (./run web builds it)")
endif()
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(COPY /usr/include/nlohmann DESTINATION ${web_include})

function(mendrel_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files ${MENDREL_WEB_PREFIX}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
    "${MENDREL_WEB_PREFIX}/include/SDL2;${MENDREL_WEB_PREFIX}/include" INTERFACE_LINK_LIBRARIES "${files}")
endfunction()
mendrel_web_library(PkgConfig::SDL2 libSDL2.a)
mendrel_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a)
mendrel_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_include})

# Every file may throw and catch (the engine's error boundaries).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
