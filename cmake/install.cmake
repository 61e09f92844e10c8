# `cmake --install build/release --prefix DIR` lays the game out as a Linux desktop expects it:
#   DIR/bin/shiftlight                          the game and its tools
#   DIR/share/shiftlight/content/               the tables, found from the binary as ../share/shiftlight
#   DIR/share/shiftlight/fonts/                 the DejaVu faces the labels are drawn in
#   DIR/share/applications/shiftlight.desktop   the menu entry
#   DIR/share/icons/hicolor/NxN/apps/           the icon, drawn by `shiftlight icon` at build time
# The paths are fixed (not GNUInstallDirs): the game finds its data by this layout.

install(TARGETS shiftlight RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/shiftlight/content)

# The faces come from the system's fonts-dejavu-core; without them the installed game uses the
# system's folder as a build run does.
find_file(SL_FONT_REGULAR DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu NO_DEFAULT_PATH)
find_file(SL_FONT_BOLD DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu NO_DEFAULT_PATH)
if(SL_FONT_REGULAR AND SL_FONT_BOLD)
  install(FILES ${SL_FONT_REGULAR} ${SL_FONT_BOLD} DESTINATION share/shiftlight/fonts)
  if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
    install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION share/shiftlight/fonts
            RENAME DejaVu-LICENSE)
  endif()
  set(SL_INSTALLS_FONTS ON)
else()
  message(STATUS "DejaVu Sans not found: the installed game will read the system's fonts")
  set(SL_INSTALLS_FONTS OFF)
endif()

# The icon in the sizes desktops look for, drawn by the game's own code.
set(SL_ICON_SIZES 48 128 256)
set(_icons "")
foreach(size ${SL_ICON_SIZES})
  set(_icon ${CMAKE_BINARY_DIR}/icons/shiftlight-${size}.png)
  add_custom_command(OUTPUT ${_icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND $<TARGET_FILE:shiftlight> icon ${_icon} --size ${size}
    DEPENDS shiftlight
    COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND _icons ${_icon})
  install(FILES ${_icon} DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME shiftlight.png)
endforeach()
add_custom_target(shiftlight_icons ALL DEPENDS ${_icons})

# The menu entry names the installed binary by its full path, wherever the prefix is at install time.
install(CODE "
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/shiftlight.desktop.in\" \"${CMAKE_BINARY_DIR}/shiftlight.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE
       FILES \"${CMAKE_BINARY_DIR}/shiftlight.desktop\")
")
