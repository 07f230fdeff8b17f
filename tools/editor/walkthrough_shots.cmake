# The screens of the stage editor's walkthrough (docs/stages.md, "Make your own stage"): each
# step's scripts run in the editor from a new file and the window is captured to a PNG.
#   cmake -DEDITOR=veskorun-editor -DSTEPS=<docs/editor> -DOUT=<folder> -P this file
# The editor draws through SDL's off-screen driver, so no display is needed.
set(steps 1_floor 2_slope 3_loop 4_bridge 5_spring)
set(selections chain:0 point:0 chain:2 object:2 object:5)
file(MAKE_DIRECTORY ${OUT}/work)
set(scripts)
foreach(i RANGE 4)
  list(GET steps ${i} step)
  list(GET selections ${i} selection)
  string(REPLACE ":" ";" selection "${selection}")
  list(APPEND scripts --script ${STEPS}/${step}.edit)
  file(REMOVE ${OUT}/work/my_first.stage)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
            ${EDITOR} ${OUT}/work/my_first.stage --scale 2 ${scripts} --select ${selection}
            --size 1600x1000 --capture ${OUT}/${step}.png
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the editor failed on ${step} (${result}):\n${errors}")
  endif()
  message(STATUS "${OUT}/${step}.png: ${errors}")
endforeach()
