file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(run want said)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL want)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, wanted ${want}\n${out}\n${err}")
  endif()
  string(FIND "${out}${err}" "${said}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ARGN}: the output does not say \"${said}\"\n${out}\n${err}")
  endif()
endfunction()

run(0 "" ${GAME} profile set Money int 321 --profile-dir ${WORK}/save)
run(1 "/dev/null is a device, not a file" ${GAME} profile export /dev/null --profile-dir ${WORK}/save)
run(1 "${WORK} is a folder, not a file" ${GAME} profile export ${WORK} --profile-dir ${WORK}/save)
# Through a shell, since CMake drops an empty argument.
run(2 "--profile-dir needs a folder" sh -c "'${GAME}' profile list --profile-dir ''")
run(2 "--profile-dir needs a folder" sh -c "'${GAME}' --headless --seconds 0.1 --profile-dir ''")

# A read-only disk, where the machine lets a test make one in a private mount namespace.
execute_process(COMMAND unshare -m true RESULT_VARIABLE can)
if(can EQUAL 0)
  run(0 "321" unshare -m sh -c
      "mount --bind '${WORK}/save' '${WORK}/save' && mount -o remount,bind,ro '${WORK}/save' && '${GAME}' profile get Money --profile-dir '${WORK}/save'")
  run(0 "Money" unshare -m sh -c
      "mount --bind '${WORK}/save' '${WORK}/save' && mount -o remount,bind,ro '${WORK}/save' && '${GAME}' profile list --profile-dir '${WORK}/save'")
else()
  message(STATUS "skipped the read-only disk: this machine does not let a test make a mount namespace")
endif()
