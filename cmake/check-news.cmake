# Checks that the newest entry of the user-facing change log is this release's:
# its first "## " heading names the version of the VERSION file.
#
#   cmake -DNEWS=<NEWS.md> -DVERSION_FILE=<VERSION> -P cmake/check-news.cmake
cmake_minimum_required(VERSION 3.22)
foreach(input NEWS VERSION_FILE)
  if(NOT EXISTS "${${input}}")
    message(FATAL_ERROR "check-news: no file ${input}=${${input}}")
  endif()
endforeach()
file(STRINGS "${VERSION_FILE}" version LIMIT_COUNT 1)
file(STRINGS "${NEWS}" headings REGEX "^## ")
list(LENGTH headings count)
if(count EQUAL 0)
  message(FATAL_ERROR "check-news: ${NEWS} has no entry (a heading \"## VERSION (date)\")")
endif()
list(GET headings 0 newest)
if(NOT newest MATCHES "^## ([^ ]+)( |$)" OR NOT CMAKE_MATCH_1 STREQUAL version)
  message(FATAL_ERROR "check-news: the newest entry of ${NEWS} is \"${newest}\", not version ${version} of ${VERSION_FILE}")
endif()
message(STATUS "check-news: the newest entry of ${NEWS} is version ${version}")
