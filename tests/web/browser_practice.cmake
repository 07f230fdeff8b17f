# Practice in a program's page: the web build's NAME.js in tests/web/run_page.html plays stage 1
# (--stage 1 --practice-log) while tests/web/practice_keys.js presses the practice keys as key
# events on the window at given ticks of the stage; nobody plays the game's own keys.
#   MODE load    F3 saves a state at tick 120, F4 loads it at tick 240, and play goes on; the state
#                file must be in the browser's storage folder, where the settings are kept
#   MODE rewind  F1 is held from tick 300 until tick 200 is shown again, then play goes on
# tests/web/check_practice_log.py checks the log: every tick has one state whenever it is shown
# (played, loaded or rewound to), the keys did what they do, and the page took every key event
# from the browser.
# Variables: PYTHON, PAGE_TOOL, CHECK_TOOL, ROOT, NAME, MODE, OUT.
file(MAKE_DIRECTORY ${OUT})
set(base ${OUT}/${NAME}_${MODE})
set(query "script=/bin/data.js&script=/tests/web/site/practice_keys.js&script=/bin/${NAME}.js")
string(APPEND query "&arg=--window&arg=--stage&arg=1&arg=--practice-log&arg=--ticks")
set(saves --save output=${base}.log --save keys=${base}.keys --save log=${base}.errors)
if(MODE STREQUAL "load")
  string(APPEND query "&arg=420&step=F3@120&step=F4@240")
  # The state file as the program's file system has it once the program has ended.
  set(state "/home/web_user/.local/share/veskorun/states/${NAME}%20stage%201%20slot%201.vks")
  string(APPEND query "&file=state:${state}")
  list(APPEND saves --save-base64 state=${base}.vks)
else()
  string(APPEND query "&arg=460&step=F1@300-200")
endif()
file(REMOVE ${base}.log ${base}.keys ${base}.vks)
execute_process(
  COMMAND ${PYTHON} ${PAGE_TOOL} --root ${ROOT} --page "tests/web/site/run_page.html?${query}"
          ${saves} --status "exit 0" --timeout 300
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME} in the browser failed:\n${out}${err}")
endif()
execute_process(COMMAND ${PYTHON} ${CHECK_TOOL} ${MODE} ${base}.log ${base}.keys
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME}, ${MODE}: ${err}${out}(the log: ${base}.log)")
endif()
message(STATUS "${NAME}, ${MODE}: ${out}")
if(MODE STREQUAL "load")
  file(READ ${base}.vks magic LIMIT 7)
  if(NOT magic STREQUAL "VKSTATE")
    message(FATAL_ERROR "${NAME}: no state file in the browser's storage folder (${state})")
  endif()
  message(STATUS "${NAME}: the state was written to the storage folder")
endif()
