# One program in headless Chromium: the web build's NAME.js with the pages' data package runs in
# tests/web/run_page.html from the licence screen with nobody touching anything, in real time (a
# slow machine delays ticks but does not change them), captures the moments of
# tests/golden/screens/program_screens.cmake (--capture, the frame read back from WebGL) and
# closes. Reaching the title and the attract demo shows in those captures: each, shrunk like
# the native golden images, must match tests/golden/screens/NAME_<moment>.png within TOLERANCE per
# channel, with at most OUTLIERS pixels beyond it (capture_check, from a native build: CHECK).
# Variables: PYTHON, PAGE_TOOL, ROOT, NAME, CHECK, GOLDEN, TOLERANCE, OUTLIERS, OUT.
include(${GOLDEN}/program_screens.cmake)
file(MAKE_DIRECTORY ${OUT})
if(NOT EXISTS ${CHECK})
  message(FATAL_ERROR "no ${CHECK}: build the native capture_check first (cmake --build --preset "
                      "ci --target capture_check), or set VESKORUN_CAPTURE_CHECK")
endif()
set(query "script=/bin/data.js&script=/bin/${NAME}.js")
string(APPEND query "&arg=--window&arg=--ticks&arg=${PROGRAM_SCREENS_TICKS}")
set(saves)
foreach(screen IN LISTS PROGRAM_SCREENS)
  string(REPLACE "|" ";" parts "${screen}")
  list(GET parts 0 moment)
  list(GET parts 1 tick)
  string(APPEND query "&arg=--capture&arg=${tick}&arg=/${moment}.ppm&file=${moment}:/${moment}.ppm")
  file(REMOVE ${OUT}/${NAME}_${moment}.ppm)
  list(APPEND saves --save-base64 ${moment}=${OUT}/${NAME}_${moment}.ppm)
endforeach()
execute_process(
  COMMAND ${PYTHON} ${PAGE_TOOL} --root ${ROOT} --page "tests/web/site/run_page.html?${query}"
          ${saves} --save log=${OUT}/${NAME}.log --status "exit 0" --timeout 600
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME} in the browser failed:\n${out}${err}")
endif()
check_program_screens(${CHECK} ${NAME} ${OUT} ${GOLDEN}
                      --tolerance ${TOLERANCE} --outliers ${OUTLIERS})
