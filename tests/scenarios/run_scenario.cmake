# Runs one scenario script in the game with a fresh profile folder and checks the exit code. SCRIPT may
# name several scripts split by "|": each is a new run of the game on the same profile folder (a
# restart), and each must exit with the expected code.
file(REMOVE_RECURSE ${PROFILE_DIR})
file(MAKE_DIRECTORY ${PROFILE_DIR})
string(REPLACE "|" ";" _scripts "${SCRIPT}")
foreach(_script ${_scripts})
  execute_process(
    COMMAND ${GAME} --headless --seed 1 --profile-dir ${PROFILE_DIR} --script ${_script}
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT "${rc}" STREQUAL "${EXPECTED}")
    message(FATAL_ERROR "${_script}: the game exited with ${rc}, expected ${EXPECTED}\n${out}\n${err}")
  endif()
  message(STATUS "${out}")
endforeach()
