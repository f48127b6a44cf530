# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads, which Qt's and the
# standard library's threads need). Used both for Qt itself (scripts/windows-qt.sh) and for the
# program (scripts/windows.sh).
#
# BRENMO_WINDOWS_QT names the Qt built for Windows that the program is built against; Qt's host
# tools (moc, rcc, uic) are Debian's own of the same version, under QT_HOST_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(brenmo_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${brenmo_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${brenmo_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${brenmo_mingw}-windres)
set(CMAKE_AR ${brenmo_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${brenmo_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries, headers and CMake packages come from the Windows side only; programs run here.
set(CMAKE_FIND_ROOT_PATH /usr/${brenmo_mingw})
if(BRENMO_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${BRENMO_WINDOWS_QT})
    list(APPEND CMAKE_PREFIX_PATH ${BRENMO_WINDOWS_QT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's Qt keeps its CMake packages under the multiarch library folder.
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine, whose tools the build runs")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
        "The CMake packages of the Qt under QT_HOST_PATH")
endif()
