# Reads the platform manifest (cmake/platforms.cmake, or ZENTOB_PLATFORM_ROWS
# naming another file of rows) and answers questions about its rows. Included
# by the toolchain, the platform check and the query that scripts and the
# Makefile ask (cmake/platform-query.cmake); the ctest test
# platform_manifest_test plants faulty rows.
#
# The columns of a row, zentob_platform(NAME KEY VALUE...):
#   SYSTEM        Linux, Windows or WASI (CMAKE_SYSTEM_NAME)
#   DEBIAN_ARCH   Debian's name of a Linux row's architecture (its .deb)
#   PROCESSOR     CMAKE_SYSTEM_PROCESSOR
#   TRIPLE        the compiler's triple: <TRIPLE>-g++-12, <TRIPLE>-g++-posix, --target=<TRIPLE>
#   MULTIARCH     Debian's folder of the libraries where it is not TRIPLE
#   PACKAGES      the Debian packages that build the row and run its executables
#   RUNNER        what runs its executables here: none, a qemu user binary, a
#                 Wine loader, or a Node script (the WASI launcher)
#   NATIVE_ON     a host processor that runs the executables itself, without RUNNER
#   LEAVE_OUT     "label L: why" or "test REGEX: why", for each test or label
#                 that is left out where RUNNER runs the executables
#   ALSO          a script that checks what ctest cannot (run as SCRIPT EXECUTABLE RUNNER)
#   STATIC_PIE    yes where the row's C library links a static position-
#                 independent executable (ships rcrt1.o; default no): its
#                 tarball's executable is then static-pie, else plain static
#   TEST_LIBRARIES  fetched (the target's Debian packages, default) or built
#                 (from Debian's sources) for a Linux row's unit tests
#   PRESET        the configure preset of its build, instead of the toolchain
#   BUILD_DIR     its build folder (default build/cross-NAME)
#   CI            yes or no: whether .ci/run checks it
#   SHIPS         the artefact kinds the release makes of it, each assembled by
#                 scripts/artefact-KIND.sh
#   TITLE, COMPILER  README's platform table

cmake_minimum_required(VERSION 3.22)
set(ZENTOB_PLATFORM_KEYS SYSTEM DEBIAN_ARCH PROCESSOR TRIPLE MULTIARCH RUNNER NATIVE_ON STATIC_PIE TEST_LIBRARIES
  PRESET BUILD_DIR CI TITLE COMPILER)
set(ZENTOB_PLATFORM_LIST_KEYS PACKAGES LEAVE_OUT ALSO SHIPS)
get_filename_component(ZENTOB_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

function(zentob_platform_fail message)
  message(FATAL_ERROR "platform manifest: ${message}")
endfunction()

# One row: each column becomes the global property zentob_platform_<NAME>_<KEY>.
function(zentob_platform name)
  cmake_parse_arguments(PARSE_ARGV 1 ROW "" "${ZENTOB_PLATFORM_KEYS}" "${ZENTOB_PLATFORM_LIST_KEYS}")
  if(ROW_UNPARSED_ARGUMENTS)
    zentob_platform_fail("row ${name}: unknown column or stray value '${ROW_UNPARSED_ARGUMENTS}'")
  endif()
  get_property(names GLOBAL PROPERTY zentob_platform_names)
  if(name IN_LIST names)
    zentob_platform_fail("two rows are named ${name}")
  endif()
  if(NOT ROW_BUILD_DIR)
    set(ROW_BUILD_DIR build/cross-${name})
  endif()
  if(NOT ROW_TEST_LIBRARIES)
    set(ROW_TEST_LIBRARIES fetched)
  endif()
  if(NOT ROW_STATIC_PIE)
    set(ROW_STATIC_PIE no)
  endif()
  if(NOT ROW_COMPILER AND ROW_SYSTEM STREQUAL "Linux")
    set(ROW_COMPILER "g++-12-${ROW_TRIPLE}")
  endif()
  foreach(key IN LISTS ZENTOB_PLATFORM_KEYS ZENTOB_PLATFORM_LIST_KEYS)
    set_property(GLOBAL PROPERTY zentob_platform_${name}_${key} "${ROW_${key}}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY zentob_platform_names ${name})
  zentob_platform_check_row(${name})
endfunction()

# zentob_platform_get(OUT NAME KEY)
function(zentob_platform_get out name key)
  get_property(names GLOBAL PROPERTY zentob_platform_names)
  if(NOT name IN_LIST names)
    zentob_platform_fail("no row named '${name}' (rows: ${names})")
  endif()
  get_property(value GLOBAL PROPERTY zentob_platform_${name}_${key})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# What a row must hold for everything derived from it to work.
function(zentob_platform_check_row name)
  zentob_platform_get(system ${name} SYSTEM)
  if(NOT system MATCHES "^(Linux|Windows|WASI)$")
    zentob_platform_fail("row ${name}: SYSTEM '${system}' is not Linux, Windows or WASI")
  endif()
  foreach(key SYSTEM PROCESSOR TRIPLE RUNNER CI TITLE COMPILER)
    zentob_platform_get(value ${name} ${key})
    if(value STREQUAL "")
      zentob_platform_fail("row ${name} has no ${key}")
    endif()
  endforeach()
  zentob_platform_get(ci ${name} CI)
  if(NOT ci MATCHES "^(yes|no)$")
    zentob_platform_fail("row ${name}: CI '${ci}' is not yes or no")
  endif()
  zentob_platform_get(static_pie ${name} STATIC_PIE)
  if(NOT static_pie MATCHES "^(yes|no)$")
    zentob_platform_fail("row ${name}: STATIC_PIE '${static_pie}' is not yes or no")
  endif()
  zentob_platform_get(ships ${name} SHIPS)
  if(ships AND NOT ci STREQUAL "yes")
    zentob_platform_fail("row ${name} ships ${ships} but CI does not check it")
  endif()
  foreach(kind IN LISTS ships)
    if(NOT EXISTS "${ZENTOB_SOURCE_ROOT}/scripts/artefact-${kind}.sh")
      zentob_platform_fail("row ${name} ships '${kind}', which no scripts/artefact-${kind}.sh assembles")
    endif()
  endforeach()
  zentob_platform_get(packages ${name} PACKAGES)
  zentob_platform_get(triple ${name} TRIPLE)
  zentob_platform_get(runner ${name} RUNNER)
  zentob_platform_get(debian_arch ${name} DEBIAN_ARCH)
  if(system STREQUAL "Linux")
    if(debian_arch STREQUAL "")
      zentob_platform_fail("Linux row ${name} has no DEBIAN_ARCH")
    endif()
    if(NOT runner STREQUAL "none" AND NOT "g++-12-${triple}" IN_LIST packages)
      zentob_platform_fail("row ${name}: its compiler ${triple}-g++-12 comes from g++-12-${triple}, not in PACKAGES")
    endif()
    if(runner MATCHES "^qemu-" AND NOT "qemu-user" IN_LIST packages)
      zentob_platform_fail("row ${name} runs under ${runner} but PACKAGES has no qemu-user")
    endif()
  endif()
  zentob_platform_get(leave_out ${name} LEAVE_OUT)
  foreach(entry IN LISTS leave_out)
    if(NOT entry MATCHES "^(label|test) [^ :]+: .")
      zentob_platform_fail("row ${name}: LEAVE_OUT '${entry}' is not 'label L: why' or 'test REGEX: why'")
    endif()
  endforeach()
endfunction()

# zentob_platform_names(OUT [FILTER...]): the rows in manifest order that
# every FILTER chooses: linux-cross (Linux rows run through a runner),
# windows, wasi, ci (CI checks it), ships (the release ships some of it).
function(zentob_platform_names out)
  get_property(names GLOBAL PROPERTY zentob_platform_names)
  set(chosen "")
  foreach(name IN LISTS names)
    zentob_platform_get(system ${name} SYSTEM)
    zentob_platform_get(runner ${name} RUNNER)
    zentob_platform_get(ci ${name} CI)
    zentob_platform_get(ships ${name} SHIPS)
    set(taken TRUE)
    foreach(filter IN LISTS ARGN)
      if(filter STREQUAL "linux-cross")
        set(match "system STREQUAL \"Linux\" AND NOT runner STREQUAL \"none\"")
      elseif(filter STREQUAL "windows")
        set(match "system STREQUAL \"Windows\"")
      elseif(filter STREQUAL "wasi")
        set(match "system STREQUAL \"WASI\"")
      elseif(filter STREQUAL "ci")
        set(match "ci STREQUAL \"yes\"")
      elseif(filter STREQUAL "ships")
        set(match "ships")
      else()
        zentob_platform_fail("unknown filter '${filter}' (linux-cross, windows, wasi, ci, ships)")
      endif()
      cmake_language(EVAL CODE "if(NOT (${match}))\nset(taken FALSE)\nendif()")
    endforeach()
    if(taken)
      list(APPEND chosen ${name})
    endif()
  endforeach()
  set(${out} "${chosen}" PARENT_SCOPE)
endfunction()

# zentob_platform_runner(OUT NAME HOST_PROCESSOR): what runs the row's
# executables on this host: nothing for the host's own row and where the host's
# processor runs them itself (NATIVE_ON), else RUNNER.
function(zentob_platform_runner out name host_processor)
  zentob_platform_get(runner ${name} RUNNER)
  zentob_platform_get(native_on ${name} NATIVE_ON)
  if(runner STREQUAL "none" OR (native_on AND host_processor STREQUAL native_on))
    set(runner "")
  endif()
  set(${out} "${runner}" PARENT_SCOPE)
endfunction()

# zentob_platform_leave_out(LABELS TESTS NAME RUNNER): the ctest label and name
# expressions (each joined by |) of what is left out when RUNNER runs the
# executables; nothing when none does.
function(zentob_platform_leave_out labels tests name runner)
  set(label_list "")
  set(test_list "")
  if(NOT runner STREQUAL "")
    zentob_platform_get(leave_out ${name} LEAVE_OUT)
    foreach(entry IN LISTS leave_out)
      string(REGEX MATCH "^(label|test) ([^ :]+):" match "${entry}")
      if(CMAKE_MATCH_1 STREQUAL "label")
        list(APPEND label_list "${CMAKE_MATCH_2}")
      else()
        list(APPEND test_list "${CMAKE_MATCH_2}")
      endif()
    endforeach()
  endif()
  list(JOIN label_list "|" label_text)
  list(JOIN test_list "|" test_text)
  set(${labels} "${label_text}" PARENT_SCOPE)
  set(${tests} "${test_text}" PARENT_SCOPE)
endfunction()

# zentob_platform_packages(OUT NAMES): the packages of the rows NAMES, each once.
function(zentob_platform_packages out names)
  set(all "")
  foreach(name IN LISTS names)
    zentob_platform_get(packages ${name} PACKAGES)
    list(APPEND all ${packages})
  endforeach()
  list(REMOVE_DUPLICATES all)
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# zentob_platform_executable(OUT NAME BUILD_DIR): the program a row's build makes.
function(zentob_platform_executable out name dir)
  zentob_platform_get(system ${name} SYSTEM)
  if(system STREQUAL "Windows")
    set(${out} "${dir}/zentob.exe" PARENT_SCOPE)
  elseif(system STREQUAL "WASI")
    set(${out} "${dir}/zentob.wasm" PARENT_SCOPE)
  else()
    set(${out} "${dir}/zentob" PARENT_SCOPE)
  endif()
endfunction()

# zentob_platform_launch(OUT NAME RUNNER BUILD_DIR HOST_BUILD_DIR): the
# variables (VAR=VALUE) under which the host's end-to-end tests run the row's
# executable: ZENTOB_EXECUTABLE, and ZENTOB_LAUNCHER for its runner. qemu runs
# behind the host build's zentob_qemu_launcher, which puts the environment
# back in order; Wine's loader needs its prefix; a relative runner is a script
# of the project (the WASI launcher).
function(zentob_platform_launch out name runner dir host_dir)
  zentob_platform_executable(executable ${name} "${dir}")
  # ZENTOB_PLATFORM: the names the session test knows the platform by, for the
  # sessions a row of tests/data/sessions.txt leaves out there.
  set(environment "ZENTOB_EXECUTABLE=${executable}" "ZENTOB_PLATFORM=${name}")
  if(runner MATCHES "^qemu-")
    find_program(qemu ${runner} NO_CACHE)
    list(APPEND environment "ZENTOB_LAUNCHER=${host_dir}/tests/harness/zentob_qemu_launcher" "ZENTOB_QEMU=${qemu}"
      "ZENTOB_LAUNCHER_ENVIRONMENT=ZENTOB_QEMU")
  elseif(runner MATCHES "/wine")
    list(APPEND environment "ZENTOB_LAUNCHER=${runner}" "ZENTOB_LAUNCHER_ENVIRONMENT=WINEPREFIX WINEDEBUG HOME")
  elseif(NOT runner STREQUAL "" AND NOT IS_ABSOLUTE "${runner}")
    list(APPEND environment "ZENTOB_LAUNCHER=${ZENTOB_SOURCE_ROOT}/${runner}")
  elseif(NOT runner STREQUAL "")
    list(APPEND environment "ZENTOB_LAUNCHER=${runner}")
  endif()
  set(${out} "${environment}" PARENT_SCOPE)
endfunction()

# zentob_platform_end_to_end(OUT NAME RUNNER BUILD_DIR HOST_BUILD_DIR JOBS): the
# command that runs the host build's end-to-end tests against the row's
# executable, under the variables of zentob_platform_launch, leaving out what
# the row leaves out under RUNNER.
function(zentob_platform_end_to_end out name runner dir host_dir jobs)
  zentob_platform_launch(environment ${name} "${runner}" "${dir}" "${host_dir}")
  zentob_platform_leave_out(labels tests ${name} "${runner}")
  set(command ${CMAKE_COMMAND} -E env ${environment} ${CMAKE_CTEST_COMMAND} --test-dir "${host_dir}" -j ${jobs}
    --timeout 900 --output-on-failure --no-tests=error -L e2e)
  if(labels)
    list(APPEND command -LE "${labels}")
  endif()
  if(tests)
    list(APPEND command -E "${tests}")
  endif()
  set(${out} "${command}" PARENT_SCOPE)
endfunction()

if(NOT ZENTOB_PLATFORM_ROWS)
  set(ZENTOB_PLATFORM_ROWS "${CMAKE_CURRENT_LIST_DIR}/platforms.cmake")
endif()
get_property(zentob_platform_rows_read GLOBAL PROPERTY zentob_platform_rows_read)
if(NOT zentob_platform_rows_read)
  set_property(GLOBAL PROPERTY zentob_platform_rows_read TRUE)
  include("${ZENTOB_PLATFORM_ROWS}")
endif()
