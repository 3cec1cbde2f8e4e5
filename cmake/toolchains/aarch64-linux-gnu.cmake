# arm64 devices (64-bit ARM boards).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CORVANE_TARGET_TRIPLET aarch64-linux-gnu)
set(CORVANE_DEB_ARCH arm64)
set(CORVANE_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
