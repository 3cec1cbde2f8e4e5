# armhf devices (32-bit ARM boards, hard-float).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CORVANE_TARGET_TRIPLET arm-linux-gnueabihf)
set(CORVANE_DEB_ARCH armhf)
set(CORVANE_QEMU_ARCH arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
