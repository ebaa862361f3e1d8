# Script mode, run by orvel_embed_resources: writes OUTPUT, a C++ table of the FILES (joined by |).
string(REPLACE "|" ";" files "${FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  string(TOUPPER "${name}" name)
  get_filename_component(extension "${file}" LAST_EXT)
  string(SUBSTRING "${extension}" 1 -1 type)
  string(TOUPPER "${type}" type)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  if(size EQUAL 0)
    set(bytes "0")
  else()
    # Sixteen bytes to a line, each as 0xNN.
    string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  endif()
  string(APPEND arrays "// ${name}\nconst unsigned char kResource${index}[] = {\n${bytes}\n};\n\n")
  string(APPEND entries "    {\"${type}\", \"\\\"${name}\\\"\", iplug::igraphics::kResourceLanguage, kResource${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Generated from the module's resource files; do not edit.
#include <cstddef>
#include <iterator>

#include \"platform/igraphics/ModuleHandle.h\"
#include \"platform/igraphics/Resources.h\"

namespace {

${arrays}const iplug::igraphics::ResourceEntry kResources[] = {
${entries}};

const iplug::igraphics::ResourceTableRegistration kRegistration(iplug::igraphics::ModuleHandleOf(kResources),
                                                                  kResources, std::size(kResources));

} // namespace
")
file(WRITE "${OUTPUT}" "${content}")
