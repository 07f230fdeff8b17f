# add_showcase(<name>): one program = the shared engine + the entry point + its own build folder.
# A build folder holds constants, tables and data only (scale, build number, stage list and table,
# demos); no program links another build's folder. `cmake --install` puts the program in bin/
# (its data goes to share/veskorun/data: content/CMakeLists.txt).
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
  # The stages: the descriptions builds/<name>/stage_list.cmake lists, in stage-number order, give
  # kStages, kBlocks and what these point to (build_stages.h, made by tools/stages/stage_rows);
  # the hand-written stage_table.cpp includes it and adds the attract demo. The web build has no
  # tools and takes the tables of the native build whose data it loads.
  include(${PROJECT_SOURCE_DIR}/builds/${name}/stage_list.cmake)
  if(EMSCRIPTEN)
    set(stage_rows_dir ${VESKORUN_NATIVE_BUILD}/builds/${name})
    if(NOT EXISTS ${stage_rows_dir}/build_stages.h)
      message(FATAL_ERROR "${stage_rows_dir}/build_stages.h is missing: build the native content "
                          "first (docs/web.md)")
    endif()
  else()
    set(stage_rows_dir ${PROJECT_BINARY_DIR}/builds/${name})
    set(descriptions)
    foreach(stage IN LISTS BUILD_STAGE_LIST)
      list(APPEND descriptions ${PROJECT_SOURCE_DIR}/content/stages/${stage}.stage)
    endforeach()
    string(REGEX REPLACE "^showcase([0-9])x$" "\\1" scale "${name}")
    add_custom_command(OUTPUT ${stage_rows_dir}/build_stages.h
      COMMAND $<TARGET_FILE:stage_rows> ${stage_rows_dir}/build_stages.h ${scale} ${descriptions}
      DEPENDS stage_rows ${descriptions} ${PROJECT_SOURCE_DIR}/builds/${name}/stage_list.cmake
      COMMENT "Stage table ${name}" VERBATIM)
    list(APPEND build_sources ${stage_rows_dir}/build_stages.h)
    # The web build compiles these; building the content makes them (docs/web.md).
    add_custom_target(${name}_stage_rows DEPENDS ${stage_rows_dir}/build_stages.h)
  endif()
  add_library(${name}_build STATIC ${build_sources})
  target_include_directories(${name}_build PRIVATE ${stage_rows_dir})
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
