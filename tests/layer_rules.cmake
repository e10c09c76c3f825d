# cmake -DRULES=<build>/layers/rules.cmake -DCHECK=<sources>/cmake/CheckLayer.cmake -DWORK=<folder> -P layer_rules.cmake
# The include check, with the build's own rules, on a made-up file of one folder that includes a
# header of another: each arrow below is refused or let through as the layering says.
cmake_minimum_required(VERSION 3.25)
include(${RULES})

set(cases
  # folder       includes      expected
  "journal       exam          refused"
  "exam          journal       refused"
  "interchange   admin         refused"
  "interchange   exam          refused"
  "admin         interchange   refused"
  "phasing       ctexercise    refused"
  "domain        exam          refused"
  "widgets       domain        refused"
  "data          widgets       refused"
  "rtf           data          refused"
  "demo          app           refused"
  "demo          tools         refused"
  "tools         app           refused"
  "journal       domain        allowed"
  "interchange   data          allowed"
  "exam          rtf           allowed"
  "demo          journal       allowed"
  "tools         demo          allowed"
  "app           interchange   allowed"
)
set(failures "")
foreach(case ${cases})
  string(REGEX MATCHALL "[^ ]+" words "${case}")
  list(GET words 0 folder)
  list(GET words 1 included)
  list(GET words 2 expected)
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/${folder}/Made.cpp "#include \"${folder}/Made.h\"\n#include \"${included}/Header.h\"\n\n#include <QString>\n")
  string(REPLACE ";" "," allowed "${ALLOWED_${folder}}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DFOLDER=${folder} -DALLOWED=${allowed} -P ${CHECK}
                  RESULT_VARIABLE result ERROR_VARIABLE message)
  if(result EQUAL 0)
    set(outcome allowed)
  else()
    set(outcome refused)
    if(NOT message MATCHES "${folder}/Made.cpp: #include \"${included}/Header.h\"")
      string(APPEND failures "\n  ${folder} -> ${included}: the refusal does not name the line: ${message}")
    endif()
  endif()
  if(NOT outcome STREQUAL expected)
    string(APPEND failures "\n  ${folder} -> ${included}: ${outcome}, expected ${expected}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "The layer rules do not hold:${failures}")
endif()
