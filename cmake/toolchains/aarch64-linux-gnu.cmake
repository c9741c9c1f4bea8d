# Cross build for aarch64-linux-gnu (64-bit ARM); ctest runs the tests under qemu-user.
set(DUNMERE_TRIPLE aarch64-linux-gnu)
set(DUNMERE_QEMU aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
