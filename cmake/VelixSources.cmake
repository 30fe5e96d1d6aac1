# Source collection by folder rule: a file under a `ui/` folder includes Qt and belongs to the
# UI library; every other file belongs to the core. New files are picked up at the next build.

function(velix_collect_sources out kind)
  set(result "")
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
      list(APPEND result ${found})
    endif()
  endforeach()
  if(kind STREQUAL "UI")
    list(FILTER result INCLUDE REGEX "/ui/")
  else()
    list(FILTER result EXCLUDE REGEX "/ui/")
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
