# Checks shared by the command-line tests.
function(expect_contains text fragment)
  string(FIND "${text}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected to find \"${fragment}\" in:\n${text}")
  endif()
endfunction()
