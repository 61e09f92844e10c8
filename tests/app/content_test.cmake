# Each case: a content file replaced, the exit code wanted and a text the output must hold.
set(cases
  "settings.json|{\"HouseAds\": {\"FillRate\": 1e999}}|0|content/settings.json: [json.exception.out_of_range.406] number overflow"
  "cars.json|{\"cars\": []}|1|content/cars.json holds no car the game can use"
  "cars.json|{\"cars\": [1e999]}|1|cars.json: [json.exception.out_of_range.406] number overflow")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 text)
  list(GET parts 2 want)
  list(GET parts 3 said)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
  file(WRITE ${WORK}/content/${file} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SL_CONTENT_DIR=${WORK}/content
                          ${GAME} --headless --seed 1 --seconds 0.5 --profile-dir ${WORK}/profile
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL want)
    message(FATAL_ERROR "${file} = ${text}: exit ${rc}, wanted ${want}\n${out}\n${err}")
  endif()
  string(FIND "${out}${err}" "${said}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} = ${text}: the output does not say \"${said}\"\n${out}\n${err}")
  endif()
endforeach()
