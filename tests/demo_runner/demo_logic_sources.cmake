# The sources of the demo runner's game logic and scenes (besides its main.cpp), compiled into the
# runner itself rather than taken from the engine library so that the native golden runs can build
# them at -O0 and -O2 and the web build with emscripten. Sets DEMO_LOGIC_SOURCES.
file(GLOB DEMO_LOGIC_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/core/*.cpp ${PROJECT_SOURCE_DIR}/objects/*.cpp
  ${PROJECT_SOURCE_DIR}/collision/*.cpp ${PROJECT_SOURCE_DIR}/characters/*.cpp
  ${PROJECT_SOURCE_DIR}/stages/*.cpp ${PROJECT_SOURCE_DIR}/scenes/*.cpp
  ${PROJECT_SOURCE_DIR}/input/replay_controller.cpp
  ${PROJECT_SOURCE_DIR}/tests/demo_runner/demo_trace.cpp)
