# 64-bit IBM Z, big-endian: Debian's cross compiler, zlib and libpng unpacked into a
# sysroot (CELLFIT_SYSROOT, made by tools/cross-test.sh), run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(sysroot $ENV{CELLFIT_SYSROOT})
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The unpacked libraries' headers and links, for the compiler and the linker alike.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${sysroot}/usr/include")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-L${sysroot}/usr/lib/s390x-linux-gnu -Wl,-rpath-link,${sysroot}/usr/lib/s390x-linux-gnu:${sysroot}/lib/s390x-linux-gnu")
# The locales are the sysroot's: a locale's files are in the byte order of the C library that
# reads them, and this machine's are little-endian.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/s390x-linux-gnu
    -E LD_LIBRARY_PATH=${sysroot}/usr/lib/s390x-linux-gnu:${sysroot}/lib/s390x-linux-gnu
    -E LOCPATH=${sysroot}/usr/lib/locale)
