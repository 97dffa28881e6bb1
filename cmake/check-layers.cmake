# Checks every #include "..." under a source tree against the arrows of the
# layers: a file of src/<layer> may include only its own layer and the layers
# its arrow allows. The libraries link each other PUBLIC and most layers are
# headers only, so an include against an arrow would compile and link; this
# check is what makes it fail the build.
#
#   cmake -DSOURCE_DIR=<the src folder> -P cmake/check-layers.cmake
#
# Quoted includes name their layer's folder ("console/record_buffer.hpp");
# one that does not, or a file outside every layer's folder, fails as well.
# The arrows here are the table of HACKING.md ("Layers").
cmake_minimum_required(VERSION 3.22)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check-layers: give -DSOURCE_DIR=<the src folder>")
endif()

set(layers platform numeric support console approx dialogue)
set(may_include_platform platform)
set(may_include_numeric numeric)
set(may_include_support support platform)
set(may_include_console console support platform numeric)
set(may_include_approx approx numeric)
set(may_include_dialogue dialogue console approx support platform numeric)

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
list(SORT files)
# One line per problem, then the failure.
set(problems 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" layer "${file}")
  if(NOT file MATCHES "/" OR NOT layer IN_LIST layers)
    string(REPLACE ";" ", " folders "${layers}")
    message(NOTICE "check-layers: ${file} lies in no layer's folder (${folders})")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]+" target "${included}")
    if(NOT included MATCHES "/")
      message(NOTICE "check-layers: ${file}: #include \"${included}\" names no layer's folder")
      math(EXPR problems "${problems} + 1")
    elseif(NOT target IN_LIST may_include_${layer})
      string(REPLACE ";" ", " allowed "${may_include_${layer}}")
      message(NOTICE "check-layers: ${file}: #include \"${included}\" is against the layers: "
                         "${layer} may include ${allowed}")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()
if(problems GREATER 0)
  message(FATAL_ERROR "check-layers: ${problems} problem(s) with the layers of ${SOURCE_DIR}")
endif()
list(LENGTH files count)
message(STATUS "check-layers: the includes of ${count} files follow the layers")
