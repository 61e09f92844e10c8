# Runs one scenario script in the game with a fresh profile folder and checks the exit code.
file(REMOVE_RECURSE ${PROFILE_DIR})
file(MAKE_DIRECTORY ${PROFILE_DIR})
execute_process(
  COMMAND ${GAME} --headless --seed 1 --profile-dir ${PROFILE_DIR} --script ${SCRIPT}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT "${rc}" STREQUAL "${EXPECTED}")
  message(FATAL_ERROR "${SCRIPT}: the game exited with ${rc}, expected ${EXPECTED}\n${out}\n${err}")
endif()
message(STATUS "${out}")
