# A good player's whole story career from seed 1: it must reach the end of the story with no
# soft-lock and no screen that failed to react.
execute_process(COMMAND ${GAME} sim career --skill good --seed 1
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the career simulator stopped with ${rc}: ${err}")
endif()
if(NOT out MATCHES "\nthe story is finished\n")
  message(FATAL_ERROR "a good player did not finish the story")
endif()
