# What the Windows build takes from Debian's source packages, which
# scripts/windows-build.sh fetches into KOMA_WINDOWS_SOURCES: giflib as a
# static library of its own library sources, and GoogleTest. The find modules
# in cmake/windows then report them found, so that find_package(GIF) and
# find_package(GTest) read as they do on Linux. zlib is the MinGW sysroot's.
set(KOMA_WINDOWS_SOURCES "${PROJECT_BINARY_DIR}/sources" CACHE PATH
    "The folder holding the unpacked source packages giflib and googletest")

function(koma_unpacked_source variable package marker)
    file(GLOB found LIST_DIRECTORIES true "${KOMA_WINDOWS_SOURCES}/${package}-*/${marker}")
    if(NOT found)
        message(FATAL_ERROR "No unpacked ${package} source in ${KOMA_WINDOWS_SOURCES}: "
                            "scripts/windows-build.sh fetches it")
    endif()
    list(GET found 0 first)
    get_filename_component(folder "${first}" DIRECTORY)
    set(${variable} "${folder}" PARENT_SCOPE)
endfunction()

koma_unpacked_source(KOMA_GIFLIB_SOURCE giflib gif_lib.h)
koma_unpacked_source(KOMA_GOOGLETEST_SOURCE googletest CMakeLists.txt)

# giflib's library, built as its own makefile builds it and without our
# warnings, which it does not meet.
add_library(koma_giflib STATIC)
foreach(source dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c
               openbsd-reallocarray.c)
    target_sources(koma_giflib PRIVATE "${KOMA_GIFLIB_SOURCE}/${source}")
endforeach()
set_target_properties(koma_giflib PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
target_include_directories(koma_giflib SYSTEM PUBLIC "${KOMA_GIFLIB_SOURCE}")
add_library(GIF::GIF ALIAS koma_giflib)

if(KOMA_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory("${KOMA_GOOGLETEST_SOURCE}" googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/windows")
