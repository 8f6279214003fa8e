# The shared libvorn-algo, its installation and the CMake package that
# find_package(vorn-algo) reads.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Installed headers live in a directory of their own, so that generic names
# such as matrix/matrix.h stay out of the prefix's include directory.
set(VORN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/vorn-algo)
set(VORN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/vorn-algo)

# Unversioned, as device vendor libraries are named and as hosts dlopen it:
# no VERSION or SOVERSION, so the SONAME is libvorn-algo.so.
add_library(vorn-algo SHARED $<TARGET_OBJECTS:vorn-algo-objects>)
add_library(vorn::algo ALIAS vorn-algo)
set_target_properties(vorn-algo PROPERTIES EXPORT_NAME algo)

# In the build tree the public headers come from include/ and matrix/, and
# users of vorn::algo also get the payload stand-in, whose header the
# interface headers include.
target_include_directories(vorn-algo PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR})
# The library calls nothing of libkiv-color by name (the payload accessor is
# inline), yet it is linked against it as on the device; the push-state pair
# keeps a linker that defaults to --as-needed from dropping it.
target_link_libraries(vorn-algo
  PRIVATE vorn-platform-log vorn-platform-properties vorn-platform-debug
          -Wl,--push-state,--no-as-needed vorn-platform-payload -Wl,--pop-state
  INTERFACE vorn-platform-payload)

set(VORN_EXPORT_MAP ${PROJECT_SOURCE_DIR}/cmake/vorn-algo.map)
target_link_options(vorn-algo PRIVATE -Wl,--version-script=${VORN_EXPORT_MAP})
if(NOT VORN_SANITIZE)
  target_link_options(vorn-algo PRIVATE -Wl,-z,defs)
endif()
set_target_properties(vorn-algo PROPERTIES LINK_DEPENDS ${VORN_EXPORT_MAP})

# What is installed carries no RUNPATH (CMake drops the build tree's at
# install): on the device the platform libraries are the system's, and on a
# host the stand-ins come from the loader path.
install(TARGETS vorn-algo LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${VORN_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/matrix/matrix.h DESTINATION ${VORN_INSTALL_INCLUDEDIR}/matrix)

# The package describes the installed library by hand rather than through
# install(EXPORT): an exported target would carry the stand-ins as link
# dependencies, and the platform libraries are the host's, not this package's.
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vorn-algo-config.cmake.in
  ${PROJECT_BINARY_DIR}/vorn-algo-config.cmake INSTALL_DESTINATION ${VORN_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR VORN_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vorn-algo-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vorn-algo-config.cmake ${PROJECT_BINARY_DIR}/vorn-algo-config-version.cmake
  DESTINATION ${VORN_INSTALL_CMAKEDIR})
