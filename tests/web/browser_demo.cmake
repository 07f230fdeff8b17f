# One build's attract demo in headless Chromium: the demo runner built with emscripten (RUNNER.js
# in tests/web/site/ of the web build ROOT, with the pages' data package bin/data.js) plays the
# demo in tests/web/run_page.html, which writes the per-tick hashes into the page; they must equal the native golden run's (tests/golden/demos/NAME.hashes) bit for bit. A
# difference is reported at its first tick with the browser's state of that tick and the one
# before (the runner's --tick N, run in the page again).
# Variables: PYTHON, PAGE_TOOL (chromium_page.py), ROOT, RUNNER, NAME, GOLDEN, OUT.
file(MAKE_DIRECTORY ${OUT})
set(hashes ${OUT}/${NAME}_browser.hashes)
set(golden ${GOLDEN}/${NAME}.hashes)

function(run_page query output)
  execute_process(
    COMMAND ${PYTHON} ${PAGE_TOOL} --root ${ROOT}
            --page "tests/web/site/run_page.html?script=/bin/data.js&script=${RUNNER}.js${query}"
            --save output=${output} --save log=${output}.log --status "exit 0"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NAME} demo in the browser failed:\n${out}${err}")
  endif()
endfunction()

run_page("" ${hashes})
include(${CMAKE_CURRENT_LIST_DIR}/../golden/first_difference.cmake)
first_difference(${hashes} ${golden} differs)
if(differs EQUAL -1)
  file(STRINGS ${hashes} lines)
  list(LENGTH lines count)
  message(STATUS "${NAME}: ${count} ticks in the browser, every hash equal to the native run's")
  return()
endif()
math(EXPR before "${differs} - 1")
run_page("&arg=--tick&arg=${differs}" ${OUT}/${NAME}_state_now.txt)
file(READ ${OUT}/${NAME}_state_now.txt now)
set(prev "")
if(before GREATER 0)
  run_page("&arg=--tick&arg=${before}" ${OUT}/${NAME}_state_before.txt)
  file(READ ${OUT}/${NAME}_state_before.txt prev)
endif()
message(FATAL_ERROR "${NAME} demo in the browser differs from the native golden run first at "
        "tick ${differs} (the native runner's --tick ${differs} shows the native state)."
        "\nBrowser state at tick ${before}:\n${prev}\nBrowser state at tick ${differs}:\n${now}")
