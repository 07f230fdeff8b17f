# add_showcase(<name>): one program = the shared engine + the entry point + its own build folder.
# A build folder holds constants, tables and data only (scale, build number, stage table, demos);
# no program links another build's folder. `cmake --install` puts the program in bin/ (its data
# goes to share/veskorun/data: content/CMakeLists.txt).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/web_program.cmake)
# Off only while authoring a demo whose record count is not yet right (docs/demos.md).
option(VESKORUN_CHECK_DEMO_SLOTS "Fail the build when a demo recording does not fit its slot" ON)

function(add_showcase name)
  file(GLOB build_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/builds/${name}/*.cpp)
  # Demo recordings: content/demos/<name>/demo_N.input becomes DEMO_RECORDING_N (record bytes) at
  # build time, checked against the slot's size and run length (builds/<name>/demo_slots.cmake).
  # The scripts are text content like the stages' and characters' sources; the build folder keeps
  # only what the slots must be.
  include(${PROJECT_SOURCE_DIR}/builds/${name}/demo_slots.cmake)
  foreach(slot IN LISTS DEMO_SLOTS)
    string(REPLACE "|" ";" parts "${slot}")
    list(GET parts 0 number)
    list(GET parts 1 bytes)
    list(GET parts 2 run_ticks)
    set(script ${PROJECT_SOURCE_DIR}/content/demos/${name}/demo_${number}.input)
    set(generated ${PROJECT_BINARY_DIR}/builds/${name}/demo_${number}.cpp)
    set(checks -DSIZE=${bytes} -DRUN_TICKS=${run_ticks})
    if(NOT VESKORUN_CHECK_DEMO_SLOTS)
      set(checks)
    endif()
    add_custom_command(OUTPUT ${generated}
      COMMAND ${CMAKE_COMMAND} -DSCRIPT=${script} -DOUT=${generated} -DNAME=DEMO_RECORDING_${number}
              ${checks} -P ${PROJECT_SOURCE_DIR}/cmake/embed_recording.cmake
      DEPENDS ${script} ${PROJECT_SOURCE_DIR}/cmake/embed_recording.cmake
              ${PROJECT_SOURCE_DIR}/builds/${name}/demo_slots.cmake
      COMMENT "Demo recording ${name}/demo_${number}" VERBATIM)
    list(APPEND build_sources ${generated})
  endforeach()
  add_library(${name}_build STATIC ${build_sources})
  target_link_libraries(${name}_build PUBLIC engine)
  veskorun_warnings(${name}_build)

  add_executable(${name} ${PROJECT_SOURCE_DIR}/shell/main.cpp)
  # The build library defines the symbols the engine asks for (SCALE, build number, ...).
  target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${name}_build -Wl,--no-whole-archive engine)
  veskorun_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  if(NOT EMSCRIPTEN)
    # Stage files (--stage-file) are built with the stage compiler's own parser and painter.
    target_link_libraries(${name} PRIVATE stage_file)
  endif()
  if(EMSCRIPTEN)
    veskorun_web_program(${name})
  else()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
