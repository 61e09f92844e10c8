# The command line says what happened: an unknown scene names the scenes there are, a missing script
# says so, --screenshot ends the run once its file is written, and a build step that fails shows its
# errors.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/expect.cmake)

foreach(mode --headless --window)
  run(2 said ${GAME} --scene Nowhere ${mode} --profile-dir ${WORK}/profile)
  expect_contains("${said}" "--scene: there is no scene \"Nowhere\" (scenes: ")
  expect_contains("${said}" "DragTrack")
endforeach()

run(2 said ${GAME} --script ${WORK}/missing.scn --profile-dir ${WORK}/profile)
expect_contains("${said}" "missing.scn: error: no such file")

run(2 said ${GAME} --script ${WORK}/missing.scn --screenshot 1:${WORK}/x.png)
expect_contains("${said}" "--screenshot goes without --script")

# In a window (SDL's offscreen driver), the run ends with 0 once the picture is written.
run(0 said ${GAME} --scene Showcase --screenshot 0.5:${WORK}/shot.png --profile-dir ${WORK}/profile)
if(NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "no screenshot was written:\n${said}")
endif()
# Without a window there is nothing to take it from: said, and the run fails.
run(1 said ${GAME} --headless --scene Showcase --screenshot 0.2:${WORK}/none.png --profile-dir ${WORK}/profile)
expect_contains("${said}" "screenshot ${WORK}/none.png: not written, there is no window")
run(1 said ${GAME} --headless --seconds 0.5 --screenshot 3:${WORK}/late.png --profile-dir ${WORK}/profile)
expect_contains("${said}" "the run ended before")

# ./play's build steps: quiet when they work, every line of a failure shown.
run(0 said ${BUILD_QUIETLY} sh -c "echo compiling widgets")
if(NOT said STREQUAL "")
  message(FATAL_ERROR "a build step that worked printed:\n${said}")
endif()
file(WRITE ${WORK}/broken.sh "echo 'widget.cpp:3:1: error: expected a semicolon'\nexit 3\n")
run(3 said ${BUILD_QUIETLY} sh ${WORK}/broken.sh)
expect_contains("${said}" "the build failed")
expect_contains("${said}" "widget.cpp:3:1: error: expected a semicolon")
