# Builds the asset tree the game reads: the authored files of assets/, the font, and index.txt
# listing every file (phones cannot list a folder inside the app package). Sounds are written
# into the tree by the synthesiser before this runs.
# Run as: cmake -DSOURCE=... -DTREE=... -DFONT=... -DFONT_LICENSE=... -P stage_assets.cmake
file(GLOB_RECURSE authored RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name ${authored})
  get_filename_component(dir ${name} DIRECTORY)
  file(COPY ${SOURCE}/${name} DESTINATION ${TREE}/${dir})
endforeach()

file(COPY ${FONT} DESTINATION ${TREE}/fonts)
if(FONT_LICENSE)
  configure_file(${FONT_LICENSE} ${TREE}/fonts/LICENSE COPYONLY)
endif()

file(GLOB_RECURSE staged RELATIVE ${TREE} ${TREE}/*)
list(REMOVE_ITEM staged index.txt)
list(SORT staged)
list(JOIN staged "\n" lines)
file(WRITE ${TREE}/index.txt.new "${lines}\n")
file(RENAME ${TREE}/index.txt.new ${TREE}/index.txt)
