# orvel_embed_resources(<target> FILES <file>...)
#
# Compiles the files into <target> as its resources: type (the extension in upper case), name (the
# upper-case file name in double-quote characters), language 2057 and bytes. On Windows they are
# the module's own resources, from a resource script compiled by the resource compiler; elsewhere a
# table that registers itself under the handle of the module it ends up in, generated at build
# time. The editor's bitmap and font lookup finds them either way.
function(orvel_embed_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "FILES")
  if(NOT ARG_FILES)
    message(FATAL_ERROR "orvel_embed_resources(${target}): no FILES given")
  endif()
  if(WIN32)
    orvel_embed_windows_resources(${target} ${ARG_FILES})
    return()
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

# The resource script: one entry per file, each after its own LANGUAGE statement (English, United
# Kingdom: 0x809). In a script a doubled double-quote character stands for one, so """NAME""" is
# stored as "NAME" with its double-quote characters, the way the Windows SDK's compiler stores a
# quoted name. (The statement between entries also keeps the resource compiler from joining one
# entry's file name to the next entry's name, as it joins adjacent strings.)
function(orvel_embed_windows_resources target)
  set(script "// Generated from the module's resource files; do not edit.\n")
  foreach(file IN LISTS ARGN)
    get_filename_component(name "${file}" NAME)
    string(TOUPPER "${name}" name)
    get_filename_component(extension "${file}" LAST_EXT)
    string(SUBSTRING "${extension}" 1 -1 type)
    string(TOUPPER "${type}" type)
    string(APPEND script "LANGUAGE 0x09, 0x02\n\"\"\"${name}\"\"\" ${type} \"${file}\"\n")
  endforeach()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc")
  file(GENERATE OUTPUT "${output}" CONTENT "${script}")
  # The compiler reads the files; a changed file compiles the script again.
  set_source_files_properties("${output}" PROPERTIES OBJECT_DEPENDS "${ARGN}")
  target_sources(${target} PRIVATE "${output}")
endfunction()
