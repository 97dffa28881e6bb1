# The platform manifest's reader (cmake/platform-manifest.cmake): the rows it
# refuses, the choices it makes from a row, and the real rows against Debian's
# own names (dpkg-architecture).
#   cmake -DSOURCE_DIR=<project> -DWORK_DIR=<scratch folder> -P platform_manifest_test.cmake
cmake_minimum_required(VERSION 3.22)
include(${SOURCE_DIR}/cmake/platform-manifest.cmake)
set(failures 0)
function(expect description condition_text)
  cmake_language(EVAL CODE "if(${condition_text})\nset(result TRUE)\nelse()\nset(result FALSE)\nendif()")
  if(result)
    message(STATUS "ok: ${description}")
  else()
    message(STATUS "FAILED: ${description} (${condition_text})")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

# A row that is good, to plant one fault in at a time.
set(good "SYSTEM Linux DEBIAN_ARCH armhf PROCESSOR arm TRIPLE arm-linux-gnueabihf PACKAGES g++-12-arm-linux-gnueabihf qemu-user RUNNER qemu-arm CI yes SHIPS deb TITLE t")
string(REPLACE " qemu-user" "" without_qemu "${good}")
set(refused
  "two rows of one name|zentob_platform(a ${good})\nzentob_platform(a ${good})|two rows are named a"
  "a wrong triple|zentob_platform(a ${good} TRIPLE arm-linux-gnu)|its compiler arm-linux-gnu-g++-12 comes from"
  "a shipped row CI does not check|zentob_platform(a ${good} CI no)|ships deb but CI does not check it"
  "an artefact kind no script assembles|zentob_platform(a ${good} SHIPS rpm)|which no scripts/artefact-rpm.sh assembles"
  "a test left out without a reason|zentob_platform(a ${good} LEAVE_OUT \"label x87\")|is not 'label L: why'"
  "an unknown column|zentob_platform(a ${good} COLOUR red)|unknown column or stray value 'COLOUR"
  "an unknown system|zentob_platform(a ${good} SYSTEM Hurd)|SYSTEM 'Hurd' is not"
  "qemu without qemu-user|zentob_platform(a ${without_qemu})|has no qemu-user"
  "a row without a runner|zentob_platform(a ${good} RUNNER \"\")|row a has no RUNNER")
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(entry IN LISTS refused)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 description)
  list(GET parts 1 rows)
  list(GET parts 2 expected)
  file(WRITE "${WORK_DIR}/rows.cmake" "${rows}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DZENTOB_PLATFORM_ROWS=${WORK_DIR}/rows.cmake
    -P ${SOURCE_DIR}/cmake/platform-query.cmake names RESULT_VARIABLE code ERROR_VARIABLE error OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  string(FIND "${error}" "${expected}" at)
  expect("refuses ${description}" "NOT ${code} EQUAL 0 AND ${at} GREATER -1")
endforeach()
file(WRITE "${WORK_DIR}/rows.cmake" "zentob_platform(a ${good})\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DZENTOB_PLATFORM_ROWS=${WORK_DIR}/rows.cmake
  -P ${SOURCE_DIR}/cmake/platform-query.cmake names RESULT_VARIABLE code OUTPUT_VARIABLE output)
expect("takes the good row" "code EQUAL 0 AND \"${output}\" STREQUAL \"a\n\"")

# Choices made from the real rows.
zentob_platform_runner(runner i386 x86_64)
expect("i386 runs natively on x86_64" "\"${runner}\" STREQUAL \"\"")
zentob_platform_leave_out(labels tests i386 "${runner}")
expect("i386 run natively leaves nothing out" "\"${labels}${tests}\" STREQUAL \"\"")
zentob_platform_runner(runner i386 aarch64)
expect("i386 runs under qemu-i386 elsewhere" "\"${runner}\" STREQUAL \"qemu-i386\"")
zentob_platform_leave_out(labels tests i386 "${runner}")
expect("i386 under qemu leaves out the x87 label" "\"${labels}\" STREQUAL \"x87\"")
expect("i386 under qemu leaves out the signal test" "\"${tests}\" STREQUAL \"IsRetriedWhenASignalInterruptsItBeforeAnyByte\"")
zentob_platform_runner(runner amd64 x86_64)
expect("amd64 has no runner" "\"${runner}\" STREQUAL \"\"")
# The selections, against the rows' own columns in the manifest's order, so
# that a row added or removed needs nothing here.
zentob_platform_names(rows)
set(linux_with_runner "")
set(windows_rows "")
foreach(name IN LISTS rows)
  zentob_platform_get(system ${name} SYSTEM)
  zentob_platform_get(row_runner ${name} RUNNER)
  if(system STREQUAL "Linux" AND NOT row_runner STREQUAL "none")
    list(APPEND linux_with_runner ${name})
  elseif(system STREQUAL "Windows")
    list(APPEND windows_rows ${name})
  endif()
endforeach()
zentob_platform_names(cross linux-cross)
expect("the Linux rows under qemu are every Linux row with a runner, amd64 not among them"
  "\"${cross}\" STREQUAL \"${linux_with_runner}\" AND NOT amd64 IN_LIST cross AND arm64 IN_LIST cross")
zentob_platform_names(windows windows)
expect("the Windows rows" "\"${windows}\" STREQUAL \"${windows_rows}\" AND windows-i686 IN_LIST windows")
zentob_platform_launch(environment windows-i686 /usr/lib/wine/wine /b /h)
expect("a Windows row's tests run its exe behind its Wine loader, with the prefix"
  "\"${environment}\" STREQUAL \"ZENTOB_EXECUTABLE=/b/zentob.exe;ZENTOB_PLATFORM=windows-i686;ZENTOB_LAUNCHER=/usr/lib/wine/wine;ZENTOB_LAUNCHER_ENVIRONMENT=WINEPREFIX WINEDEBUG HOME\"")
zentob_platform_launch(environment wasm32-wasi scripts/wasi-launcher.mjs /b /h)
expect("the WASI row's module runs behind the project's launcher"
  "\"${environment}\" STREQUAL \"ZENTOB_EXECUTABLE=/b/zentob.wasm;ZENTOB_PLATFORM=wasm32-wasi;ZENTOB_LAUNCHER=${SOURCE_DIR}/scripts/wasi-launcher.mjs\"")
zentob_platform_launch(environment arm64 qemu-aarch64 /b /h)
# qemu's path as found here; make test installs no qemu, so on a machine
# without it the path is not found, and the launch is all the same.
list(FILTER environment EXCLUDE REGEX "^ZENTOB_QEMU=(/.*/qemu-aarch64|qemu-NOTFOUND)$")
expect("an arm64 row's tests run its executable under qemu-aarch64, behind the launcher that orders the environment"
  "\"${environment}\" STREQUAL \"ZENTOB_EXECUTABLE=/b/zentob;ZENTOB_PLATFORM=arm64;ZENTOB_LAUNCHER=/h/tests/harness/zentob_qemu_launcher;ZENTOB_LAUNCHER_ENVIRONMENT=ZENTOB_QEMU\"")
zentob_platform_launch(environment i386 "" /b /h)
expect("i386 run natively needs no launcher" "\"${environment}\" STREQUAL \"ZENTOB_EXECUTABLE=/b/zentob;ZENTOB_PLATFORM=i386\"")
zentob_platform_end_to_end(command wasm32-wasi scripts/wasi-launcher.mjs /b /h 3)
list(FIND command "ZENTOB_EXECUTABLE=/b/zentob.wasm" executable_at)
list(FIND command "-L" label_at)
list(GET command 0 1 2 start)
list(GET command -2 exclusion)
list(GET command -1 excluded)
expect("the WASI row's end-to-end tests run under its variables"
  "\"${start}\" STREQUAL \"${CMAKE_COMMAND};-E;env\" AND ${executable_at} EQUAL 3")
expect("the WASI row's end-to-end tests are those labelled e2e" "${label_at} GREATER ${executable_at}")
expect("the WASI row's end-to-end run leaves out its two tests"
  "\"${exclusion}\" STREQUAL \"-E\" AND \"${excluded}\" STREQUAL \"Ends.StandardOutputThatRefusesEveryWriteFailsTheFirstRecord|Dialogue.InputFromDevNullOrClosedIsTheEndOfInput\"")
zentob_platform_names(shipped ships)
foreach(name IN LISTS shipped)
  zentob_platform_get(ci ${name} CI)
  expect("${name} ships, and CI checks it" "ci STREQUAL \"yes\"")
endforeach()

# The real Linux rows against Debian's names of their architectures.
find_program(dpkg_architecture dpkg-architecture REQUIRED)
zentob_platform_names(rows)
foreach(name IN LISTS rows)
  zentob_platform_get(system ${name} SYSTEM)
  if(NOT system STREQUAL "Linux")
    continue()
  endif()
  zentob_platform_get(arch ${name} DEBIAN_ARCH)
  zentob_platform_get(triple ${name} TRIPLE)
  zentob_platform_get(multiarch ${name} MULTIARCH)
  if(NOT multiarch)
    set(multiarch ${triple})
  endif()
  execute_process(COMMAND ${dpkg_architecture} -a${arch} -qDEB_HOST_GNU_TYPE OUTPUT_VARIABLE gnu_type
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${dpkg_architecture} -a${arch} -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE debian_multiarch
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  expect("${name}: the triple is Debian's GNU type of ${arch}" "\"${triple}\" STREQUAL \"${gnu_type}\"")
  expect("${name}: the library folder is Debian's multiarch name" "\"${multiarch}\" STREQUAL \"${debian_multiarch}\"")
endforeach()

# The answers go to the shell's own descriptor: in a group redirected to one
# file, the lines after the question do not write over them.
set(grouped "${WORK_DIR}/grouped.txt")
execute_process(COMMAND sh -c "{ echo first; '${CMAKE_COMMAND}' -P '${SOURCE_DIR}/cmake/platform-query.cmake' names windows; echo last; } > '${grouped}'")
file(READ "${grouped}" grouped_text)
list(JOIN windows "\n" windows_lines)
expect("an answer in a redirected group keeps its place between the lines around it"
  "\"${grouped_text}\" STREQUAL \"first\n${windows_lines}\nlast\n\"")

message(STATUS "${failures} failed")
if(failures GREATER 0)
  message(FATAL_ERROR "platform_manifest_test: ${failures} failed")
endif()
