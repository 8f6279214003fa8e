# 32-bit ARM, the device's target, built with clang as the device's own
# toolchain builds it. Clang takes the C++ library, the start files and the
# GNU cross linker (arm-linux-gnueabihf-ld) from the Debian GCC cross
# installation under /usr, so no lld is needed.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET arm-linux-gnueabihf)
set(CMAKE_CXX_COMPILER_TARGET arm-linux-gnueabihf)
set(CMAKE_C_COMPILER_EXTERNAL_TOOLCHAIN /usr)
set(CMAKE_CXX_COMPILER_EXTERNAL_TOOLCHAIN /usr)
# The GNU cross archiver: for clang CMake would look for LLVM's, which the
# cross packages do not bring.
set(CMAKE_AR arm-linux-gnueabihf-ar)
set(CMAKE_RANLIB arm-linux-gnueabihf-ranlib)
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux-gnueabihf-common.cmake)
# The sysroot for compiling only, which keeps the host's /usr/include out of
# the search path. Linking goes without it: the sysroot's libc.so script names
# its libraries by absolute paths that ld would look up again inside it.
set(CMAKE_SYSROOT_COMPILE ${VORN_ARM_SYSROOT})
