# The check of one platform of the manifest, everything taken from its row:
#
#   cmake -DZENTOB_PLATFORM=NAME [-DJOBS=N] [-DSTEPS=build] -P cmake/platform-check.cmake
#
# 1. its build (BUILD_DIR): the one toolchain file with the row, or its preset;
#    for a Linux row run through a runner, with the target's test libraries
#    (scripts/cross-test-libraries.sh) when they can be had;
# 2. ctest in that build, each test program run through the row's runner
#    (CMAKE_CROSSCOMPILING_EMULATOR, set by the toolchain): every test there but
#    the end-to-end ones (step 3 runs them) and those the row leaves out;
# 3. ctest -L e2e in the host's test build (the amd64 row's), against this
#    platform's executable (ZENTOB_EXECUTABLE behind ZENTOB_LAUNCHER): the
#    stored session digests and every other end-to-end test, but those the row
#    leaves out;
# 4. the row's ALSO script, for what ctest cannot check.
#
# No native reference runs: the end-to-end tests compare with what they hold.
# The verdict goes to BUILD_DIR/platform-check.verdict (PASS or FAIL, and the
# steps) and to the exit code. STEPS=build builds the executable alone and
# leaves no verdict (make windows).
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/platform-manifest.cmake)
if(NOT ZENTOB_PLATFORM)
  zentob_platform_fail("platform-check.cmake: set ZENTOB_PLATFORM")
endif()
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
set(root "${ZENTOB_SOURCE_ROOT}")
set(name "${ZENTOB_PLATFORM}")
foreach(key SYSTEM RUNNER PRESET BUILD_DIR ALSO)
  zentob_platform_get(row_${key} ${name} ${key})
endforeach()
cmake_host_system_information(RESULT host_processor QUERY OS_PLATFORM)
zentob_platform_runner(runner ${name} "${host_processor}")
zentob_platform_leave_out(left_labels left_tests ${name} "${runner}")
set(dir "${root}/${row_BUILD_DIR}")
zentob_platform_names(native_rows)
foreach(row IN LISTS native_rows)
  zentob_platform_get(row_runner ${row} RUNNER)
  if(row_runner STREQUAL "none")
    zentob_platform_get(host_dir ${row} BUILD_DIR)
    zentob_platform_get(host_preset ${row} PRESET)
    set(host_dir "${root}/${host_dir}")
  endif()
endforeach()
set(summary "")
set(failed FALSE)
set(build_target "")
if(STEPS STREQUAL "build")
  set(build_target --target zentob)
endif()

function(say text)
  message(NOTICE "\n== ${name}: ${text}")
endfunction()

# now(OUT): the time in seconds; string(TIMESTAMP) would give
# SOURCE_DATE_EPOCH instead, which the release sets for its builds.
function(now out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    unset(ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP seconds "%s")
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  else()
    string(TIMESTAMP seconds "%s")
  endif()
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# run(STEP COMMAND...): runs a step with its output shown, records its outcome.
function(run step)
  now(started)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${root}" RESULT_VARIABLE result)
  now(ended)
  math(EXPR seconds "${ended} - ${started}")
  if(result EQUAL 0)
    list(APPEND summary "${step}: passed (${seconds} s)")
  else()
    list(APPEND summary "${step}: FAILED (${result})")
    set(failed TRUE PARENT_SCOPE)
  endif()
  set(summary "${summary}" PARENT_SCOPE)
endfunction()

function(finish)
  list(JOIN summary "; " text)
  if(failed)
    set(text "FAIL (${text})")
  elseif(STEPS STREQUAL "build")
    set(text "built (${text})")
  else()
    set(text "PASS (${text})")
  endif()
  if(NOT STEPS STREQUAL "build")
    file(WRITE "${dir}/platform-check.verdict" "${text}\n")
  endif()
  message(NOTICE "${name}: ${text}")
  if(failed)
    message(FATAL_ERROR "${name}: the platform check failed")
  endif()
endfunction()

# Wine's prefix, one for every Windows row; its services were started once,
# their streams away from any test's pipes (scripts/platform-test.sh).
if(row_SYSTEM STREQUAL "Windows")
  set(ENV{WINEPREFIX} "${root}/build/windows/wineprefix")
  set(ENV{WINEDEBUG} "-all")
endif()

# The host's test build, one check at a time (several run at once).
function(build_host)
  file(LOCK "${host_dir}-build.lock" GUARD FUNCTION TIMEOUT 7200)
  if(NOT EXISTS "${host_dir}/CTestTestfile.cmake")
    say("the host's test build (cmake --preset ${host_preset})")
    run("host build" ${CMAKE_COMMAND} --preset ${host_preset})
  endif()
  run("host build" ${CMAKE_COMMAND} --build "${host_dir}" --parallel ${JOBS})
  set(summary "${summary}" PARENT_SCOPE)
  set(failed "${failed}" PARENT_SCOPE)
endfunction()

if(NOT runner STREQUAL "")
  zentob_platform_get(leave_out ${name} LEAVE_OUT)
  foreach(entry IN LISTS leave_out)
    message(NOTICE "left out under ${runner}: ${entry}")
  endforeach()
endif()

# 1. The build.
file(MAKE_DIRECTORY "${dir}")
if(NOT STEPS STREQUAL "build")
  file(REMOVE "${dir}/platform-check.verdict")
endif()
if(dir STREQUAL host_dir)
  build_host()
elseif(row_PRESET)
  say("build (cmake --preset ${row_PRESET})")
  if(NOT EXISTS "${dir}/CMakeCache.txt")
    run(configure ${CMAKE_COMMAND} --preset ${row_PRESET})
  endif()
  run(build ${CMAKE_COMMAND} --build "${dir}" --parallel ${JOBS} ${build_target})
else()
  set(options -DZENTOB_BUILD_TESTS=ON)
  if(row_SYSTEM STREQUAL "Windows")
    # The tests' assertions stay off, so that zentob.exe is the very executable
    # that make windows builds (and GCC 12's MinGW compiler at -O3 sees
    # out-of-range paths behind a failed assert()).
    list(APPEND options -DCMAKE_BUILD_TYPE=Release -DZENTOB_ASSERTIONS=OFF)
  else()
    list(APPEND options -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    if(STEPS STREQUAL "build")
      set(libraries "")
    else()
      say("test libraries")
      execute_process(COMMAND "${root}/scripts/cross-test-libraries.sh" ${name} ${JOBS} OUTPUT_VARIABLE libraries
        OUTPUT_STRIP_TRAILING_WHITESPACE WORKING_DIRECTORY "${root}")
    endif()
    if(libraries STREQUAL "")
      message(NOTICE "no test libraries for ${name}: its unit tests are not built")
      set(options -DZENTOB_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
      list(APPEND summary "unit tests: not built")
    else()
      list(APPEND options -DZENTOB_CROSS_PREFIX=${libraries})
    endif()
  endif()
  say("build (${row_BUILD_DIR})")
  set(toolchain "")
  if(NOT EXISTS "${dir}/CMakeCache.txt")
    set(toolchain --toolchain "${root}/cmake/toolchains/platform.cmake")
  endif()
  run(configure ${CMAKE_COMMAND} -S "${root}" -B "${dir}" -G Ninja ${toolchain} -DZENTOB_PLATFORM=${name} ${options})
  run(build ${CMAKE_COMMAND} --build "${dir}" --parallel ${JOBS} ${build_target})
endif()
if(failed OR STEPS STREQUAL "build")
  finish()
  return()
endif()

# 2. The platform build's own tests, through the runner.
set(selection "")
if(NOT dir STREQUAL host_dir)
  # The end-to-end tests run in step 3; the install test installs with the
  # host's cmake, which make test checks.
  set(selection -LE "e2e")
  if(left_labels)
    set(selection -LE "e2e|${left_labels}")
  endif()
  if(left_tests)
    list(APPEND selection -E "install_smoke_test|${left_tests}")
  else()
    list(APPEND selection -E "install_smoke_test")
  endif()
endif()
if(EXISTS "${dir}/CTestTestfile.cmake")
  say("ctest in ${row_BUILD_DIR} through '${runner}' ${selection}")
  run("ctest ${row_BUILD_DIR}" ${CMAKE_CTEST_COMMAND} --test-dir "${dir}" -j ${JOBS} --timeout 1800
    --output-on-failure --no-tests=error ${selection})
endif()

# 3. The host's end-to-end tests against this platform's executable.
if(NOT dir STREQUAL host_dir)
  build_host()
  zentob_platform_end_to_end(command ${name} "${runner}" "${dir}" "${host_dir}" ${JOBS})
  say("ctest -L e2e in the host's build against ${name}: ${command}")
  run("end-to-end" ${command})
endif()

# 4. What ctest cannot check.
foreach(script IN LISTS row_ALSO)
  say("${script}")
  zentob_platform_executable(executable ${name} "${dir}")
  run("${script}" "${root}/${script}" "${executable}" ${runner})
endforeach()
finish()
