# What both 32-bit ARM toolchain files share (included by them, not a
# toolchain file itself): the device's target, ARMv7-A with hard float and the
# VFPv4 unit, so that std::fma is one instruction as on the device; the Debian
# armhf sysroot; and the cross nm and readelf, which read the 32-bit ARM ELF
# that the export and NEEDED/SONAME tests inspect. Tests run under qemu-user
# with the sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_NM arm-linux-gnueabihf-nm)
set(CMAKE_READELF arm-linux-gnueabihf-readelf)
set(VORN_ARM_FLAGS "-march=armv7-a -mfpu=neon-vfpv4 -mfloat-abi=hard")
set(CMAKE_C_FLAGS_INIT "${VORN_ARM_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VORN_ARM_FLAGS}")
set(VORN_ARM_SYSROOT /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH ${VORN_ARM_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L ${VORN_ARM_SYSROOT})
