# The engine is one static library; every .cpp under engine/ belongs to it, so adding a file
# needs no edit here.
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
target_compile_definitions(engine PUBLIC
  WHEELSHOT_GENERATED_ASSETS="${WHEELSHOT_GENERATED_ASSETS}"
  WHEELSHOT_SOURCE_ASSETS="${WHEELSHOT_SOURCE_ASSETS}")
target_link_libraries(engine PUBLIC
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf
  box2d::box2d nlohmann_json::nlohmann_json glm::glm pugixml::pugixml PkgConfig::LIBZIP
  ${CMAKE_DL_LIBS})
