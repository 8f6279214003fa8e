# 32-bit ARM, the device's target, built with the Debian GCC cross compiler.
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
include(${CMAKE_CURRENT_LIST_DIR}/arm-linux-gnueabihf-common.cmake)
