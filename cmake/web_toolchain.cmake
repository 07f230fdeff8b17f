# The web build: Debian's emscripten (em++ 3.1.6) cross-compiling to WebAssembly.
# Its JavaScript optimiser needs the `acorn` module, which Debian installs in /usr/share/nodejs where
# node does not look by itself: every link runs with NODE_PATH set.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
