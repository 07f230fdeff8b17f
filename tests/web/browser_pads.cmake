# The pad check (web_pad_check.js in tests/web/site/ of the web build ROOT) in headless Chromium,
# after synthetic_pad.js has put a standard gamepad in place of the browser's list; its output must
# equal EXPECTED line for line.
# Variables: PYTHON, PAGE_TOOL (chromium_page.py), ROOT, EXPECTED, OUT.
file(MAKE_DIRECTORY ${OUT})
set(output ${OUT}/pad_check.txt)
execute_process(
  COMMAND ${PYTHON} ${PAGE_TOOL} --root ${ROOT}
          --page "tests/web/site/run_page.html?script=/tests/web/site/synthetic_pad.js&script=/tests/web/site/web_pad_check.js"
          --save output=${output} --save log=${output}.log --status "exit 0"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the pad check in the browser failed:\n${out}${err}")
endif()
file(READ ${output} got)
file(READ ${EXPECTED} want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "the pad check in the browser wrote\n${got}\ninstead of\n${want}")
endif()
message(STATUS "the synthetic standard gamepad: default bindings, names and a poll as expected")
