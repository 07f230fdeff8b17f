# veskorun_web_program(<name>): link flags of a program in the web build (emscripten). The program
# is emitted as bin/<name>.js + .wasm; its page (bin/<name>.html) and the data package it loads
# (bin/data.js + data.data) come from web/CMakeLists.txt.
#   FORCE_FILESYSTEM   the data package fills the file system before main (stdio reads it)
#   -lidbfs.js         settings and recordings live in the browser's IndexedDB (docs/web.md)
#   ASYNCIFY           modal message boxes and dialogs wait for an answer inside the browser's
#                      event loop (emscripten_sleep); everything else never blocks
#   WebGL 2 only       the graphics port is written against OpenGL ES 3.0
function(veskorun_web_program name)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  set(pre_js ${PROJECT_SOURCE_DIR}/platform/web/web_host.js)
  target_link_options(${name} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sEXIT_RUNTIME=1
    --pre-js ${pre_js})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${pre_js})
endfunction()
