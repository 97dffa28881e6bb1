# Answers a question about the platform manifest on standard output, one item
# a line, for the scripts, the Makefile and .ci/run:
#
#   cmake -P cmake/platform-query.cmake names [FILTER...]   (linux-cross windows wasi ci ships: all of them)
#   cmake -P cmake/platform-query.cmake field NAME KEY
#   cmake -P cmake/platform-query.cmake packages NAME...
#   cmake -P cmake/platform-query.cmake readme-table      README's platform table
#   cmake -P cmake/platform-query.cmake left-out NAME     the labels, then the tests, that the
#                                                          row leaves out under its runner
#                                                          (ctest -LE and -E patterns; a line
#                                                          each, empty where none)
#
# scripts/platforms.sh is the short way to ask.
include(${CMAKE_CURRENT_LIST_DIR}/platform-manifest.cmake)

# The words after the script's name (cmake [-D...] -P script WORDS...).
set(query_arguments "")
set(after_script -1)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 1 ${last})
  if(after_script GREATER 0 AND index GREATER after_script)
    list(APPEND query_arguments "${CMAKE_ARGV${index}}")
  elseif(CMAKE_ARGV${index} STREQUAL "-P")
    math(EXPR after_script "${index} + 1")
  endif()
endforeach()
list(POP_FRONT query_arguments query)

# Written through the descriptor cmake inherited, as echo writes: opened
# afresh as /dev/stdout, a redirected file would take the lines at its end,
# where the next command of a shell's group writes over them.
function(print_text text)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${text}")
endfunction()

function(print_lines)
  set(text "")
  foreach(line IN LISTS ARGN)
    string(APPEND text "${line}\n")
  endforeach()
  print_text("${text}")
endfunction()

# One line of README's table per row.
function(readme_row out name)
  zentob_platform_get(title ${name} TITLE)
  zentob_platform_get(compiler ${name} COMPILER)
  zentob_platform_get(runner ${name} RUNNER)
  zentob_platform_get(native_on ${name} NATIVE_ON)
  zentob_platform_get(leave_out ${name} LEAVE_OUT)
  zentob_platform_get(ci ${name} CI)
  zentob_platform_get(ships ${name} SHIPS)
  if(runner STREQUAL "none")
    set(runs "natively")
  else()
    set(runs "`${runner}`")
    if(native_on)
      string(APPEND runs " (natively on ${native_on})")
    endif()
  endif()
  set(left "")
  foreach(entry IN LISTS leave_out)
    string(REGEX REPLACE ":.*" "" entry "${entry}")
    list(APPEND left "${entry}")
  endforeach()
  list(JOIN left ", " left)
  if(left STREQUAL "")
    set(left "nothing")
  endif()
  list(JOIN ships ", " ships)
  set(${out} "| ${title} | ${compiler} | ${runs} | ${left} | ${ci} | ${ships} |" PARENT_SCOPE)
endfunction()

if(query STREQUAL "names")
  zentob_platform_names(names ${query_arguments})
  print_lines(${names})
elseif(query STREQUAL "field")
  list(LENGTH query_arguments count)
  if(NOT count EQUAL 2)
    zentob_platform_fail("usage: field NAME KEY")
  endif()
  list(GET query_arguments 0 name)
  list(GET query_arguments 1 key)
  zentob_platform_get(value ${name} ${key})
  print_lines(${value})
elseif(query STREQUAL "packages")
  zentob_platform_packages(packages "${query_arguments}")
  print_lines(${packages})
elseif(query STREQUAL "left-out")
  list(LENGTH query_arguments count)
  if(NOT count EQUAL 1)
    zentob_platform_fail("usage: left-out NAME")
  endif()
  zentob_platform_get(runner ${query_arguments} RUNNER)
  if(runner STREQUAL "none")
    set(runner "")
  endif()
  zentob_platform_leave_out(labels tests ${query_arguments} "${runner}")
  print_text("${labels}\n${tests}\n")
elseif(query STREQUAL "readme-table")
  print_lines("| Platform | Built with | Runs here under | Left out there (the row says why) | CI | Ships |"
    "|----------|------------|-----------------|-------------------|----|-------|")
  zentob_platform_names(names)
  set(table "")
  foreach(name IN LISTS names)
    readme_row(line ${name})
    string(APPEND table "${line}\n")
  endforeach()
  print_text("${table}")
else()
  zentob_platform_fail("unknown query '${query}' (names, field, packages, left-out, readme-table)")
endif()
