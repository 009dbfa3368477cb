# Renders one sprite: joins its stylesheets into one (rsvg-convert takes a single one, applied
# over the SVG's presentation attributes) and rasterises the SVG at the manifest's pixel size.
# Inputs: RSVG, SVG, OUT, WIDTH, HEIGHT, STYLES ('|'-separated, may be empty), CSS_OUT.
get_filename_component(out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
set(args -w ${WIDTH} -h ${HEIGHT})
if(NOT STYLES STREQUAL "")
  string(REPLACE "|" ";" styles "${STYLES}")
  set(css "")
  foreach(file IN LISTS styles)
    file(READ ${file} text)
    string(APPEND css "${text}\n")
  endforeach()
  get_filename_component(css_dir ${CSS_OUT} DIRECTORY)
  file(MAKE_DIRECTORY ${css_dir})
  file(WRITE ${CSS_OUT} "${css}")
  list(APPEND args -s ${CSS_OUT})
endif()
execute_process(
  COMMAND ${RSVG} ${args} -o ${OUT}.tmp ${SVG}
  RESULT_VARIABLE result
  ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  file(REMOVE ${OUT}.tmp)
  message(FATAL_ERROR "rsvg-convert failed on ${SVG}: ${err}")
endif()
file(RENAME ${OUT}.tmp ${OUT})
