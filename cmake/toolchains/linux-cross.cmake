# What the Linux cross builds share: Debian's cross compiler for
# DUNMERE_TRIPLE, the target's libraries and headers from /usr/<triple>, and
# qemu-user (DUNMERE_QEMU) to run the tests there. Included by the toolchain
# file of each target.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DUNMERE_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DUNMERE_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${DUNMERE_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${DUNMERE_QEMU}-static -L /usr/${DUNMERE_TRIPLE})
