# The game library holds every component of the game; the executable only wires it to the engine.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
list(REMOVE_ITEM GAME_SOURCES ${CMAKE_SOURCE_DIR}/game/main.cpp)
add_library(game_lib STATIC ${GAME_SOURCES})
target_link_libraries(game_lib PUBLIC engine)

add_executable(game ${CMAKE_SOURCE_DIR}/game/main.cpp)
target_link_libraries(game PRIVATE game_lib)
