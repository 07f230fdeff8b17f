# A program started where no display can be opened must not play on in a window nobody sees: with
# and without --window (the main window, the settings dialog) it names the display it could not
# open and ends with a failure at once.
#   cmake -DPROGRAM=showcase2x -DDIR=folder-with-data -P this file
set(display ":65011")  # no server listens there
foreach(args "--window;--ticks;120" "--ticks;120")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=SDL_VIDEODRIVER --unset=WAYLAND_DISPLAY
            DISPLAY=${display} SDL_AUDIODRIVER=dummy ${PROGRAM} ${args}
    WORKING_DIRECTORY ${DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${args}: the program ended with 0 though it had no display: ${err}")
  endif()
  if(NOT err MATCHES "no display could be opened \\(DISPLAY ${display},")
    message(FATAL_ERROR "${args}: the display was not named: ${err}")
  endif()
  message(STATUS "${args}: ${rc}: ${err}")
endforeach()
