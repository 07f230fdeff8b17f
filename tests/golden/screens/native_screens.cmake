# One program's screens natively: the program runs in a window on SDL's off-screen driver from the
# build tree (DATA), nobody touching anything, captures the moments of program_screens.cmake, and
# each capture, shrunk like the front-end golden images, must equal
# tests/golden/screens/<program>_<moment>.png. With VESKORUN_UPDATE_GOLDEN=1 the goldens are
# written instead (tools/dev/update_goldens.sh).
# Variables: PROGRAM, NAME, CHECK (capture_check), GOLDEN, DATA, OUT.
include(${CMAKE_CURRENT_LIST_DIR}/program_screens.cmake)
file(MAKE_DIRECTORY ${OUT})
set(capture_args)
foreach(screen IN LISTS PROGRAM_SCREENS)
  string(REPLACE "|" ";" parts "${screen}")
  list(GET parts 0 moment)
  list(GET parts 1 tick)
  file(REMOVE ${OUT}/${NAME}_${moment}.ppm)
  list(APPEND capture_args --capture ${tick} ${OUT}/${NAME}_${moment}.ppm)
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          ${PROGRAM} --window --ticks ${PROGRAM_SCREENS_TICKS} ${capture_args}
  WORKING_DIRECTORY ${DATA} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME} exited with ${rc}:\n${err}")
endif()
check_program_screens(${CHECK} ${NAME} ${OUT} ${GOLDEN})
