# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which C++'s threads and thread_local need). Programs link libgcc,
# libstdc++ and winpthread statically, so that they need no DLL but Windows'
# own; Wine runs them for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KOMA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KOMA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOMA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KOMA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KOMA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static takes the static winpthread too, which -static-libstdc++ alone leaves
# as a DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# zlib's static library rather than its import library.
set(ZLIB_USE_STATIC_LIBS ON)

find_program(KOMA_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KOMA_WINE})
