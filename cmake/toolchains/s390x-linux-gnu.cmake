# Cross build for s390x-linux-gnu (64-bit IBM Z, big-endian); ctest runs the tests under qemu-user.
set(DUNMERE_TRIPLE s390x-linux-gnu)
set(DUNMERE_QEMU s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
