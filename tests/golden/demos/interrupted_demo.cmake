# One build's demo interrupted and continued: the demo runner takes snapshots at a
# quarter, half and three quarters of the stored run (and right after the set-up, and on the tick
# before START) and resumes from each, or steps back 600 ticks one at a time from the middle and
# plays on. Every state it reaches must hash as the stored run has that tick.
# Variables: RUN, NAME, GOLDEN, DATA, MODE (resume or rewind).
set(golden ${GOLDEN}/${NAME}.hashes)
file(STRINGS ${golden} lines)
list(LENGTH lines n)
foreach(line IN LISTS lines)
  string(REPLACE " " ";" parts "${line}")
  list(GET parts 0 t)
  list(GET parts 1 h)
  set(hash_${t} ${h})
endforeach()

if(MODE STREQUAL "resume")
  math(EXPR q1 "${n} / 4")
  math(EXPR q2 "${n} / 2")
  math(EXPR q3 "${n} * 3 / 4")
  math(EXPR last "${n} - 1")
  set(arg "1,${q1},${q2},${q3},${last}")
  # The first run, then each resumed run from its snapshot to START.
  math(EXPR expected "${n} + (${n} - 1) + (${n} - ${q1}) + (${n} - ${q2}) + (${n} - ${q3}) + 1")
else()
  math(EXPR at "${n} / 2 + 300")
  set(arg "${at},600")
  math(EXPR expected "${at} + 600 + (${n} - ${at} + 600)")
endif()

execute_process(COMMAND ${RUN} --${MODE} ${arg} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc WORKING_DIRECTORY ${DATA})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME} demo, --${MODE} ${arg}: ${err}")
endif()
string(REGEX MATCHALL "[^\n]+" reached "${out}")
list(LENGTH reached count)
set(index 0)
foreach(line IN LISTS reached)
  math(EXPR index "${index} + 1")
  string(REPLACE " " ";" parts "${line}")
  list(GET parts 0 t)
  list(GET parts 1 h)
  if(NOT DEFINED hash_${t})
    message(FATAL_ERROR "${NAME} demo, --${MODE} ${arg}: state ${index} is tick ${t}, beyond the stored run")
  endif()
  if(NOT h STREQUAL hash_${t})
    message(FATAL_ERROR "${NAME} demo, --${MODE} ${arg}: state ${index} (tick ${t}) hashes ${h}, "
                        "the stored run has ${hash_${t}}")
  endif()
endforeach()
if(NOT count EQUAL expected)
  message(FATAL_ERROR "${NAME} demo, --${MODE} ${arg}: ${count} states reached, ${expected} expected")
endif()
message(STATUS "${NAME} demo, --${MODE} ${arg}: ${count} states, each as stored")
