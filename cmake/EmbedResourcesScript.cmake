# Script mode, run by orvel_embed_resources where there are no Windows resources: writes OUTPUT, a
# C++ table of the FILES (joined by |).
# The bytes are taken in by the assembler (.incbin), so embedding costs no time however large the files.
string(REPLACE "|" ";" files "${FILES}")
string(MAKE_C_IDENTIFIER "${TARGET}" prefix)
set(blobs "")
set(declarations "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  string(TOUPPER "${name}" name)
  get_filename_component(extension "${file}" LAST_EXT)
  string(SUBSTRING "${extension}" 1 -1 type)
  string(TOUPPER "${type}" type)
  file(SIZE "${file}" size)
  # The contents' hash makes this source change with the file, so a compiler cache never serves stale bytes.
  file(SHA256 "${file}" hash)
  set(symbol "orvel_resource_${prefix}_${index}")
  string(APPEND blobs "    // ${name} ${hash}\n    \".balign 16\\n${symbol}:\\n.incbin \\\"${file}\\\"\\n.byte 0\\n\"\n")
  string(APPEND declarations "extern \"C\" ORVEL_HIDDEN const unsigned char ${symbol}[];\n")
  string(APPEND entries "    {\"${type}\", \"\\\"${name}\\\"\", iplug::igraphics::kResourceLanguage, ${symbol}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Generated from the module's resource files; do not edit.
#include <cstddef>
#include <iterator>

#include \"platform/igraphics/ModuleHandle.h\"
#include \"platform/igraphics/ResourceTable.h\"

#define ORVEL_HIDDEN __attribute__((visibility(\"hidden\")))

__asm__(\".pushsection .rodata\\n\"
${blobs}    \".popsection\\n\");

${declarations}
namespace {

const iplug::igraphics::ResourceEntry kResources[] = {
${entries}};

const iplug::igraphics::ResourceTableRegistration kRegistration(iplug::igraphics::ModuleHandleOf(kResources),
                                                                  kResources, std::size(kResources));

} // namespace
")
file(WRITE "${OUTPUT}" "${content}")
