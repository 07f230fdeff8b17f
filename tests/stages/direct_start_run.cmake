# A direct start end to end: synthetic stages of the build in a scratch folder, player 1 replaying a
# recording that presses START, and the program ending by itself when the stage is left.
#   cmake -DLAB=physics_lab -DPROGRAM=showcase2x -DFONT=vkx_font.kpa -DOUT=dir -P this file
set(dir ${OUT}/direct_start_run)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
get_filename_component(kpa ${FONT} DIRECTORY)
execute_process(COMMAND ${LAB} --write-synthetic-stages ${dir} ${kpa} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the lab could not write the synthetic stages")
endif()
file(COPY ${FONT} DESTINATION ${dir}/data/kpa)
# START on the 71st tick, after the 50 ticks of set-up and fade-in.
file(WRITE ${dir}/start.input "70 -\n1 START\n10 -\n")
execute_process(COMMAND ${LAB} --write-record ${dir}/start.input ${dir}/start.VKR RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the lab could not write the recording")
endif()
# The tick limit is far beyond the stage's end: the program must end by leaving the stage.
execute_process(COMMAND ${PROGRAM} --headless --stage 2 --replay ${dir}/start.VKR --ticks 100000
                WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the program ended with ${rc}: ${out}${err}")
endif()
if(NOT out MATCHES "stage left after ([0-9]+) ticks")
  message(FATAL_ERROR "the stage was not left: ${out}${err}")
endif()
# Set-up 1, fade-in 49, START on tick 71, then the white-out's 49 ticks.
if(NOT CMAKE_MATCH_1 EQUAL 120)
  message(FATAL_ERROR "the stage was left after ${CMAKE_MATCH_1} ticks, not 120")
endif()
file(REMOVE_RECURSE ${dir})
message(STATUS "stage left after ${CMAKE_MATCH_1} ticks")
