# Shared part of the device toolchains: Debian's cross compiler for
# CORVANE_TARGET_TRIPLET, the target's libraries installed multiarch under
# /usr/lib/<triplet>, Qt's host tools from the amd64 packages, and qemu to run
# what the build made (tests, the icon renderer). `scripts/setup.sh --device`
# installs all of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${CORVANE_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CORVANE_TARGET_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${CORVANE_TARGET_TRIPLET})

# yaml-cpp's -dev package cannot sit beside the amd64 one: the set-up unpacks
# the target's copy into its own root, searched before /usr.
set(CORVANE_CROSS_ROOT /opt/corvane-cross/${CORVANE_DEB_ARCH})
set(CMAKE_FIND_ROOT_PATH ${CORVANE_CROSS_ROOT} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH ${CORVANE_CROSS_ROOT}/usr)

# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CORVANE_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# moc, rcc, qmltyperegistrar, qmlcachegen: the amd64 tools of the same Qt.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Every test and build step that runs a target program goes through qemu; the
# target's loader and libraries are installed multiarch, so / is its root.
find_program(CORVANE_QEMU qemu-${CORVANE_QEMU_ARCH}-static)
if(NOT CORVANE_QEMU)
  message(FATAL_ERROR "qemu-${CORVANE_QEMU_ARCH}-static not found: install the package qemu-user-static (bash scripts/setup.sh --device)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVANE_QEMU} -L /)
