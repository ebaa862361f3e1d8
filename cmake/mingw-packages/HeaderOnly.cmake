# An imported target for a header-only library that Debian installs under /usr/include. The cross
# compiler must not search /usr/include itself (its C headers are the build machine's), so the
# library's own folder is linked into a folder of its own in the build tree.
function(orvel_header_only_package target folder)
  if(TARGET ${target})
    return()
  endif()
  set(staged ${CMAKE_BINARY_DIR}/mingw-headers/${folder})
  file(MAKE_DIRECTORY ${staged})
  if(NOT EXISTS ${staged}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${staged}/${folder} SYMBOLIC)
  endif()
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${staged})
endfunction()
