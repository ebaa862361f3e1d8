#!/usr/bin/env bash
# The floors run one way: dsp/ stands on the C++ library alone, platform/ on itself, the plug-in's
# own folders on those two, the module on the plug-in, and the stand-in host on the host interface.
# The artwork and layout tools read the editor's control table alone, which stands on the parameter
# indexes alone, so that they build without the plug-in.
set -u
root="$1"
status=0
check() {
  local folder="$1" allowed="$2"
  [ -e "$root/$folder" ] || return 0
  local bad
  bad=$(grep -rnE '^#include "[^"]+/' "$root/$folder" --include='*.h' --include='*.cpp' \
    | grep -vE "#include \"($allowed)[/.]")
  if [ -n "$bad" ]; then
    echo "$folder includes what lies above it:"
    echo "$bad"
    status=1
  fi
}
check dsp 'dsp'
check platform 'platform'
check plugin 'dsp|platform|plugin|host|state|editor'
check host 'dsp|platform|plugin|host|state|editor'
check state 'dsp|platform|plugin|host|state|editor'
check editor 'dsp|platform|plugin|host|state|editor'
check module 'platform|plugin|host|state|editor'
check editor/EditorControls.h 'plugin/ParamIndex'
check plugin/ParamIndex.h ''
check tools/artwork 'tools/artwork|editor/EditorControls'
check tools/layout-compare 'tools/layout-compare|editor/EditorControls'
check tools/orvel-host 'platform/aax|platform/iplug/RunLoop|platform/iplug/EditorSnapshot|platform/iplug/ParameterTexts|tools/orvel-host'
exit $status
