# README's platform table is the one the manifest makes
# (scripts/platforms.sh readme-table), line for line.
#   cmake -DSOURCE_DIR=<project> -P readme_platform_table_test.cmake
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND ${CMAKE_COMMAND} -P ${SOURCE_DIR}/cmake/platform-query.cmake readme-table
  OUTPUT_VARIABLE made RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR made STREQUAL "")
  message(FATAL_ERROR "the manifest made no table")
endif()
file(READ ${SOURCE_DIR}/README.md readme)
set(opening "<!-- platform table: scripts/platforms.sh readme-table -->\n")
string(FIND "${readme}" "${opening}" start)
string(FIND "${readme}" "<!-- end of the platform table -->" end)
if(start EQUAL -1 OR end EQUAL -1)
  message(FATAL_ERROR "README.md has no platform table between its two markers")
endif()
string(LENGTH "${opening}" skip)
math(EXPR start "${start} + ${skip}")
math(EXPR length "${end} - ${start}")
string(SUBSTRING "${readme}" ${start} ${length} kept)
if(NOT kept STREQUAL made)
  message(FATAL_ERROR "README.md's platform table is not the manifest's; replace it with the output of "
    "scripts/platforms.sh readme-table.\nREADME.md:\n${kept}\nthe manifest:\n${made}")
endif()
message(STATUS "README.md's platform table is the manifest's")
