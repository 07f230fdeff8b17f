# A program's own page (bin/NAME.html of the web build ROOT, with --window: no settings dialog)
# opened LOADS times in headless Chromium through tests/web/page_load.html: each load must reach
# its first drawn frame with the loading display showing the downloads and the start in order and
# going away at the frame. The times from the navigation to the first frame and to each loading
# step are reported, not judged: the machine's load decides them. They are printed and written to
# OUT/NAME_page_load.txt (the raw figures of every load to OUT/NAME_page_load.json).
# Variables: PYTHON, PAGE_TOOL (chromium_page.py), ROOT, NAME, LOADS, OUT.
file(MAKE_DIRECTORY ${OUT})
set(figures ${OUT}/${NAME}_page_load.txt)
file(REMOVE ${figures})
execute_process(
  COMMAND ${PYTHON} ${PAGE_TOOL} --root ${ROOT}
          --page "tests/web/site/page_load.html?page=/bin/${NAME}.html%3F--window&loads=${LOADS}"
          --save figures=${figures} --save loads=${OUT}/${NAME}_page_load.json --status ok
          --timeout 600
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME}'s page in the browser failed:\n${out}${err}")
endif()
file(READ ${figures} text)
message(STATUS "${text}")
