# Source collection by folder rule: a file under a `ui/` folder includes Qt and belongs to the
# UI library; every other file belongs to the core. New files are picked up at the next build.
#
#   velix_collect_sources(<out> <CORE|UI> <dir>... [EXCLUDE <regex>...])
#
# The rule and the EXCLUDE patterns look at the path relative to the source folder only, so a
# checkout that lies below a folder named `ui` (or `codegen/runtime`) sorts its files the same.
function(velix_collect_sources out kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  set(result "")
  foreach(dir IN LISTS arg_UNPARSED_ARGUMENTS)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
      list(APPEND result ${found})
    endif()
  endforeach()
  if(kind STREQUAL "UI")
    list(FILTER result INCLUDE REGEX "(^|/)ui/")
  else()
    list(FILTER result EXCLUDE REGEX "(^|/)ui/")
  endif()
  foreach(pattern IN LISTS arg_EXCLUDE)
    list(FILTER result EXCLUDE REGEX "${pattern}")
  endforeach()
  list(TRANSFORM result PREPEND "${CMAKE_SOURCE_DIR}/")
  set(${out} ${result} PARENT_SCOPE)
endfunction()
