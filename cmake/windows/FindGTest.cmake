# GoogleTest on Windows is built from its fetched source
# (cmake/WindowsDependencies.cmake), which defines the GTest:: targets.
include(FindPackageHandleStandardArgs)
if(TARGET GTest::gtest_main AND TARGET GTest::gmock)
    set(GTEST_LIBRARY GTest::gtest)
endif()
find_package_handle_standard_args(GTest REQUIRED_VARS GTEST_LIBRARY)
