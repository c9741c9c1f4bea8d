# Cross build for i686-linux-gnu (32-bit x86, no unsigned __int128); ctest runs the tests under qemu-user.
set(DUNMERE_TRIPLE i686-linux-gnu)
set(DUNMERE_QEMU i386)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
