# add_showcase(<name>): one program = the shared engine + the entry point + its own build folder.
# A build folder holds constants, tables and data only (scale, build number, stage table, demos);
# no program links another build's folder. `cmake --install` puts the program in bin/ (its data
# goes to share/veskorun/data: content/CMakeLists.txt).
include(GNUInstallDirs)

function(add_showcase name)
  file(GLOB build_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/builds/${name}/*.cpp)
  # Demo recordings: each demo_N.input script becomes DEMO_RECORDING_N (record bytes) at build time.
  file(GLOB demo_scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/builds/${name}/demo_*.input)
  foreach(script IN LISTS demo_scripts)
    get_filename_component(stem ${script} NAME_WE)
    string(REGEX REPLACE "^demo_" "" number ${stem})
    set(generated ${PROJECT_BINARY_DIR}/builds/${name}/${stem}.cpp)
    add_custom_command(OUTPUT ${generated}
      COMMAND ${CMAKE_COMMAND} -DSCRIPT=${script} -DOUT=${generated} -DNAME=DEMO_RECORDING_${number}
              -P ${PROJECT_SOURCE_DIR}/cmake/embed_recording.cmake
      DEPENDS ${script} ${PROJECT_SOURCE_DIR}/cmake/embed_recording.cmake
      COMMENT "Demo recording ${name}/${stem}" VERBATIM)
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
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
