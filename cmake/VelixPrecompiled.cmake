# Precompiled headers. A compilation of this code base spends most of its time reading the
# standard library's and Qt's headers; each group below is compiled once and reused by every
# target whose compile options match its owner's.
#
#   velix_precompile(<target> <set>)   <set>: core | ui | anx_ui | test_core | test_ui
#
# The first target given a set owns it; later targets of the same set reuse the owner's headers.
# A target whose options differ from its set's owner (visibility, other definitions that Qt's
# headers read) must be given a set of its own.

set(velix_pch_core <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <optional> <string> <string_view> <utility> <vector>)
set(velix_pch_ui ${velix_pch_core} <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)
set(velix_pch_anx_ui ${velix_pch_ui})
set(velix_pch_test_core <gtest/gtest.h> <gmock/gmock.h> ${velix_pch_core} <cstdio> <cstdlib> <set>
  <sstream> <tests/support/TestPaths.h>)
set(velix_pch_test_ui ${velix_pch_test_core} <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)

option(VELIX_PRECOMPILE "Precompile the common headers" ON)

function(velix_precompile target set)
  if(NOT VELIX_PRECOMPILE)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY velix_pch_owner_${set})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${velix_pch_${set}})
    set_property(GLOBAL PROPERTY velix_pch_owner_${set} ${target})
  endif()
endfunction()

# GCC 12 reports -Warray-bounds inside libstdc++'s string concatenation (a false positive of that
# release, like the -Wrestrict one turned off in the top CMakeLists) for these sources, but only
# when the standard headers come from a precompiled header: the precompiled header loses their
# mark as system headers, which otherwise keeps the report quiet. They are compiled without it.
set(VELIX_PRECOMPILE_SKIP
  blocks/sources_dynamic/PID.cpp
  blocks/static_logic/FlipFlops.cpp
  codegen/CCodeConfig.cpp
  codegen/emitters/Functions.cpp
  shell/DocumentExport.cpp
  shell/Settings.cpp)
list(TRANSFORM VELIX_PRECOMPILE_SKIP PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${VELIX_PRECOMPILE_SKIP} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
