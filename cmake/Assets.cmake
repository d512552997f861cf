# The asset tree in the build folder (ASSET_TREE): the game finds it by walking up from its
# executable, and an install copies it whole. No path to it is compiled into the game.
set(ASSET_TREE ${PROJECT_BINARY_DIR}/assets)

find_file(GAME_FONT_FILE DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
find_file(GAME_FONT_LICENSE copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH)
if(NOT GAME_FONT_LICENSE)
  set(GAME_FONT_LICENSE "")
endif()

file(GLOB_RECURSE AUTHORED_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)

# Generated sounds come first; the tool writes its manifest last.
set(GENERATED_ASSET_STAMPS)
if(TARGET synth)
  list(APPEND GENERATED_ASSET_STAMPS ${ASSET_TREE}/audio/manifest.txt)
endif()
if(TARGET fontbake)
  list(APPEND GENERATED_ASSET_STAMPS ${ASSET_TREE}/fonts/DejaVuSans-Bold.sdf)
endif()
# The shipped levels that pass every check, so the game need not search their routes again.
if(TARGET levellist)
  file(GLOB SHIPPED_LEVEL_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/levels/level*.json)
  add_custom_command(
    OUTPUT ${ASSET_TREE}/levels/checked.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ASSET_TREE}/levels
    COMMAND levellist ${ASSET_TREE}/levels/checked.txt ${SHIPPED_LEVEL_FILES}
    DEPENDS levellist ${SHIPPED_LEVEL_FILES}
    COMMENT "Checking the shipped levels"
    VERBATIM)
  list(APPEND GENERATED_ASSET_STAMPS ${ASSET_TREE}/levels/checked.txt)
endif()

add_custom_command(
  OUTPUT ${ASSET_TREE}/index.txt
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/assets -DTREE=${ASSET_TREE}
          -DFONT=${GAME_FONT_FILE} -DFONT_LICENSE=${GAME_FONT_LICENSE}
          -P ${PROJECT_SOURCE_DIR}/cmake/stage_assets.cmake
  DEPENDS ${AUTHORED_ASSETS} ${GENERATED_ASSET_STAMPS} ${GAME_FONT_FILE}
          ${PROJECT_SOURCE_DIR}/cmake/stage_assets.cmake
  COMMENT "Building the asset tree"
  VERBATIM)
add_custom_target(asset_tree ALL DEPENDS ${ASSET_TREE}/index.txt)
if(TARGET font_atlas)
  add_dependencies(asset_tree font_atlas)
endif()

install(DIRECTORY ${ASSET_TREE}/ DESTINATION share/laneblade/assets)
