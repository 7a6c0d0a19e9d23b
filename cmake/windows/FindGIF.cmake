# giflib on Windows is the build's own GIF::GIF (cmake/WindowsDependencies.cmake).
include(FindPackageHandleStandardArgs)
if(TARGET GIF::GIF)
    set(GIF_LIBRARY GIF::GIF)
endif()
find_package_handle_standard_args(GIF REQUIRED_VARS GIF_LIBRARY)
