# Rasterises the SVG sources in assets/ into Resources/ beside the binaries (rsvg-convert).
# An SVG at assets/<path>.svg becomes <build>/Resources/<path>.png; its size comes from the SVG itself.
find_program(RSVG_CONVERT rsvg-convert)
file(GLOB_RECURSE MENDREL_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.svg)
set(MENDREL_PNGS)
if(MENDREL_SVGS AND NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is needed to rasterise assets/ (Debian package librsvg2-bin)")
endif()
foreach(svg ${MENDREL_SVGS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(png ${MENDREL_RESOURCE_DIR}/${rel_png})
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${RSVG_CONVERT} -o ${png} ${svg}
    DEPENDS ${svg} mendrel_resources
    COMMENT "Rasterising ${rel}")
  list(APPEND MENDREL_PNGS ${png})
endforeach()
add_custom_target(mendrel_art ALL DEPENDS ${MENDREL_PNGS})
add_dependencies(mendrel_art mendrel_resources)
