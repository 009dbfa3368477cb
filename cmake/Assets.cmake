# Content made at build time (pictures from SVG, sounds from recipes, the table asset from the
# spreadsheets) lands in ${WHEELSHOT_GENERATED_ASSETS}. Each pipeline lives in its own folder
# under tools/ with a CMakeLists.txt of its own.
file(MAKE_DIRECTORY ${WHEELSHOT_GENERATED_ASSETS})
file(GLOB TOOL_DIRS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*/CMakeLists.txt)
foreach(tool_cmake ${TOOL_DIRS})
  get_filename_component(tool_dir ${tool_cmake} DIRECTORY)
  get_filename_component(tool_name ${tool_dir} NAME)
  add_subdirectory(${tool_dir} ${CMAKE_BINARY_DIR}/tools/${tool_name})
endforeach()
