# A direct start of a stage whose archive is missing: the program names the file and why, says the
# run ends, and ends with 1 at once (without a tick limit it would otherwise never end).
#   cmake -DPROGRAM=showcase2x -DDIR=folder-whose-data-holds-only-the-font -P this file
execute_process(COMMAND ${PROGRAM} --headless --stage 0 WORKING_DIRECTORY ${DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the program ended with ${rc}, not 1: ${out}${err}")
endif()
if(NOT err MATCHES "data/kpa/[a-z0-9_]+\\.kpa: cannot be opened \\(no such file\\); showing the fallback screen")
  message(FATAL_ERROR "the missing archive was not named: ${err}")
endif()
if(NOT err MATCHES "the stage failed; the run ends")
  message(FATAL_ERROR "the end of the run was not explained: ${err}")
endif()
message(STATUS "${err}")
