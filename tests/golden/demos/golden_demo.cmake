# One build's golden demo run: the demo runner built at -O0 and at -O2 plays the attract demo from
# the build tree (DATA holds data/) and its per-tick hashes are compared with the stored ones; the
# first differing tick is reported with the state of that tick. With REGENERATE set, the -O0
# hashes are stored, but only when -O2 gives the same ones.
# Variables: RUN_O0, RUN_O2, NAME, GOLDEN, DATA, OUT.
file(MAKE_DIRECTORY ${OUT})
set(golden ${GOLDEN}/${NAME}.hashes)
foreach(level O0 O2)
  set(hashes_${level} ${OUT}/${NAME}_${level}.hashes)
  execute_process(COMMAND ${RUN_${level}} OUTPUT_FILE ${hashes_${level}} ERROR_VARIABLE err
                  RESULT_VARIABLE rc WORKING_DIRECTORY ${DATA})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NAME} demo at -${level} failed: ${err}")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/../first_difference.cmake)

function(state_at level tick out)
  execute_process(COMMAND ${RUN_${level}} --tick ${tick} OUTPUT_VARIABLE state
                  WORKING_DIRECTORY ${DATA})
  set(${out} "${state}" PARENT_SCOPE)
endfunction()

first_difference(${hashes_O0} ${hashes_O2} levels_differ)
if(NOT levels_differ EQUAL -1)
  state_at(O0 ${levels_differ} s0)
  state_at(O2 ${levels_differ} s2)
  message(FATAL_ERROR "${NAME} demo: -O0 and -O2 differ first at tick ${levels_differ}"
          "\n-O0:\n${s0}\n-O2:\n${s2}")
endif()
if(REGENERATE)
  configure_file(${hashes_O0} ${golden} COPYONLY)
  message(STATUS "wrote ${golden}")
  return()
endif()
if(NOT EXISTS ${golden})
  message(FATAL_ERROR "${NAME} demo: no stored hashes at ${golden}")
endif()
first_difference(${hashes_O0} ${golden} differs)
if(NOT differs EQUAL -1)
  math(EXPR before "${differs} - 1")
  state_at(O0 ${differs} now)
  set(prev "")
  if(before GREATER 0)
    state_at(O0 ${before} prev)
  endif()
  message(FATAL_ERROR "${NAME} demo differs from its golden run first at tick ${differs} "
          "(both optimisation levels agree with each other).\nState at tick ${before}:\n${prev}\n"
          "State at tick ${differs}:\n${now}")
endif()
