# GoogleTest and GoogleMock built from Debian's sources (package googletest) with the cross
# compiler; their own build names the GTest:: targets.
if(NOT TARGET GTest::gtest)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main gmock gmock_main)
    # Not our code: our warning flags do not apply to it.
    target_compile_options(${library} PRIVATE -w)
  endforeach()
endif()
set(GTest_FOUND TRUE)
