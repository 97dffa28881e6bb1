# Checks every #include "..." under a source tree against the arrows of the
# layers: a file of src/<layer> may include only its own layer and the layers
# its arrow allows. The libraries link each other PUBLIC and most layers are
# headers only, so an include against an arrow would compile and link; this
# check is what makes it fail the build.
#
#   cmake -DSOURCE_DIR=<the src folder> [-DSTAMP=<file> -DDEPFILE=<file>] -P cmake/check-layers.cmake
#
# With STAMP and DEPFILE, a check that passes touches STAMP and writes in
# DEPFILE (make's syntax) every file and folder it read, so that the build runs
# it again exactly when one of them changes or a file comes or goes.
#
# Quoted includes name their layer's folder ("console/record_buffer.hpp");
# one that does not, or a file outside every layer's folder, fails as well.
# Outside src/platform an include in angle brackets names the C++ standard
# library or a compiler's intrinsics only: a system header (unistd.h,
# windows.h, sys/stat.h, wasi/api.h, <csignal>) is the operating system's, and
# only platform calls it. A check that reads no file fails too, so that a
# wrong folder cannot pass it.
# The arrows here are the table of HACKING.md ("Layers").
cmake_minimum_required(VERSION 3.22)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check-layers: give -DSOURCE_DIR=<the src folder>")
endif()
if(NOT IS_ABSOLUTE "${SOURCE_DIR}")
  message(FATAL_ERROR "check-layers: not an absolute path: SOURCE_DIR=${SOURCE_DIR}")
endif()
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "check-layers: no such folder: SOURCE_DIR=${SOURCE_DIR}")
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
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "check-layers: no source file (*.hpp, *.cpp, *.h) under ${SOURCE_DIR}: nothing was checked")
endif()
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
  if(NOT layer STREQUAL "platform")
    file(STRINGS "${SOURCE_DIR}/${file}" system_includes REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line IN LISTS system_includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*$" "\\1" included "${line}")
      # A standard library header has neither a dot nor a folder; the
      # intrinsics (emmintrin.h) are the compiler's, not the system's.
      if((included MATCHES "[./]" AND NOT included MATCHES "^[a-z0-9]*intrin\\.h$") OR included STREQUAL "csignal")
        message(NOTICE "check-layers: ${file}: #include <${included}> is a system header: only platform calls the system")
        math(EXPR problems "${problems} + 1")
      endif()
    endforeach()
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
message(STATUS "check-layers: the includes of ${count} files follow the layers")
if(STAMP AND DEPFILE)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${SOURCE_DIR}/*")
  set(read "${SOURCE_DIR}")
  foreach(entry IN LISTS folders)
    if(IS_DIRECTORY "${entry}")
      list(APPEND read "${entry}")
    endif()
  endforeach()
  foreach(file IN LISTS files)
    list(APPEND read "${SOURCE_DIR}/${file}")
  endforeach()
  string(REPLACE " " "\\ " read "${read}")
  list(JOIN read " \\\n  " read)
  string(REPLACE " " "\\ " stamp "${STAMP}")
  file(WRITE "${DEPFILE}" "${stamp}: ${read}\n")
  file(TOUCH "${STAMP}")
endif()
