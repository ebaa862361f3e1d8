# orvel_embed_resources(<target> FILES <file>...)
#
# Compiles the files into <target> as a table of resources: type (the extension in upper case),
# name (the upper-case file name in double-quote characters), language 2057 and bytes. The table
# registers itself under the handle of the module it ends up in, where the editor's bitmap and
# font lookup finds it. The table's source is generated at build time and follows the files.
function(orvel_embed_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "FILES")
  if(NOT ARG_FILES)
    message(FATAL_ERROR "orvel_embed_resources(${target}): no FILES given")
  endif()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResourcesScript.cmake")
  # A list would split into several arguments on the way to the script.
  string(REPLACE ";" "|" files "${ARG_FILES}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${output}" "-DFILES=${files}" "-DTARGET=${target}" -P "${script}"
    DEPENDS ${ARG_FILES} "${script}"
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
