# Build for WebAssembly with Debian's emscripten: the page in the browser,
# and the engine's tests and dunmere-convert as programs that ctest runs
# under node (the project links them for node; emcc needs
# NODE_PATH=/usr/share/nodejs where node is not Debian's own).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node)
