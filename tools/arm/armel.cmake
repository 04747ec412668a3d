# Cross build for Debian armel (ARMv5TE, soft-float) against the sysroot that
# tools/arm/sysroot.sh unpacks; executables run under qemu-arm.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

set(PALLETTO_ARM_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../../build-arm/sysroot" CACHE PATH "armel sysroot")
get_filename_component(PALLETTO_ARM_SYSROOT "${PALLETTO_ARM_SYSROOT}" ABSOLUTE)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PALLETTO_ARM_SYSROOT)
set(_armLib "${PALLETTO_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi")

# The compiler's defaults already are these; spelling them out keeps a
# differently configured cross compiler from building for another CPU.
set(CMAKE_C_FLAGS_INIT "-march=armv5te -mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -mfloat-abi=soft")
# SDL's own dependencies (X11, PulseAudio, ...) are resolved at link time
# through the sysroot, never through the machine's amd64 libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-L${_armLib} -Wl,-rpath-link,${_armLib} -Wl,-rpath-link,${_armLib}/pulseaudio -Wl,-rpath-link,${PALLETTO_ARM_SYSROOT}/lib/arm-linux-gnueabi")

set(CMAKE_FIND_ROOT_PATH "${PALLETTO_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${_armLib}/pkgconfig:${PALLETTO_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${PALLETTO_ARM_SYSROOT}")

# arm946 is an ARMv5TE core without VFP: a stray hardware float instruction traps.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm946 -L "${PALLETTO_ARM_SYSROOT}")
