# Build for WebAssembly with Debian's emscripten: the page in the browser,
# and the engine's tests and dunmere-convert as programs that ctest runs
# under node, reading and writing the real file system and their standard
# streams (emcc needs NODE_PATH=/usr/share/nodejs where node is not
# Debian's own).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node)
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0")
