# Installs the build into a fresh prefix and runs the game from there as a desktop user would.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(prefix "${WORK}/install prefix")  # a space, as in a home folder named by its owner
include(${CMAKE_CURRENT_LIST_DIR}/expect.cmake)

function(expect_file path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

run(0 said ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
set(game ${prefix}/bin/shiftlight)
set(data ${prefix}/share/shiftlight)
foreach(path ${game} ${data}/content/.content ${data}/content/cars.json ${data}/content/story.json)
  expect_file(${path})
endforeach()
if(FONTS)
  expect_file(${data}/fonts/DejaVuSans.ttf)
  expect_file(${data}/fonts/DejaVuSans-Bold.ttf)
endif()

# The menu entry starts the installed binary and names the icon the theme folders hold.
file(READ ${prefix}/share/applications/shiftlight.desktop entry)
expect_contains("${entry}" "[Desktop Entry]\nType=Application\n")
expect_contains("${entry}" "\nExec=\"${game}\"\n")
expect_contains("${entry}" "\nIcon=shiftlight\n")
expect_contains("${entry}" "\nCategories=Game;")
# Each icon is a PNG of its folder's size: the signature, then the header's width and height.
foreach(size 48 128 256)
  set(icon ${prefix}/share/icons/hicolor/${size}x${size}/apps/shiftlight.png)
  expect_file(${icon})
  file(READ ${icon} head LIMIT 24 HEX)
  math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${side}" 2 -1 side)
  string(LENGTH "${side}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  string(TOLOWER "${zeros}${side}" side)
  if(NOT head STREQUAL "89504e470d0a1a0a0000000d49484452${side}${side}")
    message(FATAL_ERROR "${icon} is not a ${size} x ${size} PNG: ${head}")
  endif()
endforeach()

# Run from the prefix with no hint of the source tree: the installed content is read, and the save goes
# to $XDG_DATA_HOME/shiftlight, or ~/.local/share/shiftlight without it.
set(env ${CMAKE_COMMAND} -E env --unset=SL_CONTENT_DIR --unset=XDG_DATA_HOME HOME=${WORK}/home)
run(0 said ${env} XDG_DATA_HOME=${WORK}/xdg ${game} --headless --seconds 0.5 --seed 7 --log-file ${WORK}/xdg.log)
file(READ ${WORK}/xdg.log log)
expect_contains("${log}" "content folder ${data}/content\n")
expect_contains("${log}" "profile folder ${WORK}/xdg/shiftlight:")
expect_file(${WORK}/xdg/shiftlight/profile.db)
if(FONTS)
  expect_contains("${log}" "text: fonts from ${data}/fonts\n")
endif()
run(0 said ${env} ${game} --headless --seconds 0 --log-file ${WORK}/home.log)
file(READ ${WORK}/home.log log)
expect_contains("${log}" "profile folder ${WORK}/home/.local/share/shiftlight:")

# The installed game's help lists the game's options and every tool with each of its commands.
run(0 help ${game} --help)
foreach(line "--profile-dir DIR" "shiftlight profile COMMAND" "  export FILE" "shiftlight sim drag --car N"
             "shiftlight sim street --track" "shiftlight sim career --skill" "shiftlight sounds DIR"
             "shiftlight icon FILE [--size N]")
  expect_contains("${help}" "${line}")
endforeach()
