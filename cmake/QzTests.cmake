include(GoogleTest)

# What every GL test runs with: under the address sanitizer, the leaks the
# system's GL stack and desktop bus leave at exit suppressed by the system
# library that made them (tools/lsan_gl.supp), and the system shader
# compiler's mismatched allocation calls let through.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  set(QZ_GL_TEST_ENV "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan_gl.supp"
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:alloc_dealloc_mismatch=0")
else()
  set(QZ_GL_TEST_ENV "QZPORT_GL_TEST=1")
endif()

# What the one case that needs a failed allocation to return null runs with
# (the sanitizers end the program instead unless told): the test preset's
# options and that one.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  set(QZ_NULL_ALLOC_ENV "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1")
elseif(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*thread")
  set(QZ_NULL_ALLOC_ENV
      "TSAN_OPTIONS=second_deadlock_stack=1:suppressions=${CMAKE_SOURCE_DIR}/tools/tsan.supp:allocator_may_return_null=1")
else()
  set(QZ_NULL_ALLOC_ENV "QZPORT_NULL_ALLOC_TEST=1")
endif()

# In a sanitizer build the test run ends with the entries that skipped
# because of the sanitizer, and why: each such case notes itself in the file
# the test preset names (testsupport/sanitizer_skip.h).
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(log ${CMAKE_BINARY_DIR}/Testing/sanitizer_skips.log)
  set(cmd "${CMAKE_COMMAND} -DLOG=${log}")
  set(script ${CMAKE_SOURCE_DIR}/tools/sanitizer_skips.cmake)
  file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake "set(CTEST_CUSTOM_PRE_TEST \"${cmd} -DSTEP=start -P ${script}\")\n"
       "set(CTEST_CUSTOM_POST_TEST \"${cmd} -DSTEP=end -P ${script}\")\n")
endif()

# A test or benchmark program: line tables are all the debug information its
# stack traces and failures need, and they compile a quarter faster. Its own
# units compile at -O1 (after the configuration's -O2, so it wins): they call
# into the product libraries, which keep their flags, and spend their time
# there. A debug build stays at -O0.
set(QZ_TEST_COMPILE_OPTIONS -g1 $<$<NOT:$<CONFIG:Debug>>:-O1>)

# A test program's units compile in batches of eight, one compilation each:
# what a unit costs is mostly the framework's and the standard library's
# templates and inline functions, made once per batch instead of once per
# file, and the precompiled header, loaded once. A batch is one translation
# unit, so the names a test file declares outside any namespace of its own
# meet those of the others: a file whose names clash puts its whole body in
# a namespace named after it, and a file that defines a macro undefines it
# at its end. The batch files include their units by a path relative to
# themselves (CMake's own unity build writes absolute ones), so that a clone
# in another folder compiles the same text and hits the compiler cache.
# A unit with flags of its own, or one the build generates, stays alone.
set(QZ_TEST_UNITY_BATCH 8 CACHE STRING "Test units compiled together as one (0: each alone)")
function(_qz_test_batches target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(sdir ${target} SOURCE_DIR)
  get_target_property(bdir ${target} BINARY_DIR)
  set(out ${bdir}/${target}.batches)
  set(keep "")
  set(batch "")
  set(made "")
  set(i 0)
  foreach(s IN LISTS srcs)
    set(alone FALSE)
    if(NOT s MATCHES "\\.cpp$" OR s MATCHES "^\\$<")
      set(alone TRUE)
    else()
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${sdir} NORMALIZE OUTPUT_VARIABLE abs)
      foreach(prop COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES GENERATED)
        get_source_file_property(v ${abs} TARGET_DIRECTORY ${target} ${prop})
        if(v)
          set(alone TRUE)
        endif()
      endforeach()
    endif()
    if(alone)
      list(APPEND keep ${s})
      continue()
    endif()
    list(APPEND batch ${abs})
    list(LENGTH batch n)
    if(n EQUAL QZ_TEST_UNITY_BATCH)
      _qz_write_batch(${out} ${i} "${batch}" file)
      list(APPEND made ${file})
      math(EXPR i "${i} + 1")
      set(batch "")
    endif()
  endforeach()
  list(LENGTH batch n)
  if(n GREATER 1)
    _qz_write_batch(${out} ${i} "${batch}" file)
    list(APPEND made ${file})
  else()
    list(APPEND keep ${batch})
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${keep} ${made})
endfunction()
# Writes batch <i> of a program (only when its text changes, so that a new
# configure doesn't rebuild it); <var> gets its path.
function(_qz_write_batch out i units var)
  set(text "// Made by the build: a batch of a test program's units.\n")
  foreach(u IN LISTS units)
    file(RELATIVE_PATH rel ${out} ${u})
    string(APPEND text "#include \"${rel}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out}/batch_${i}.cpp CONTENT "${text}")
  set(${var} ${out}/batch_${i}.cpp PARENT_SCOPE)
endfunction()
function(qz_test_executable target)
  target_compile_options(${target} PRIVATE ${QZ_TEST_COMPILE_OPTIONS})
  if(QZ_TEST_UNITY_BATCH GREATER 1)
    # Batched once every directory has added its sources and their flags.
    # (a deferred call reads its arguments when it runs: the name goes in now)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _qz_test_batches [[${target}]])")
    # gcc takes a batch's units for headers, and a case's class derived from
    # a fixture in the file's unnamed namespace would then warn.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  qz_machine_executable(${target})
endfunction()

# Names a file the build makes (a kit, a program) to a test program's units
# by its path from the program, which BuildFile (testsupport/build_files.h)
# follows at run time: the units then compile the same in every checkout
# and a fresh clone hits the compiler cache.
#   qz_test_path(<target> <definition> <path>)
function(qz_test_path target def path)
  target_compile_definitions(${target} PRIVATE "${def}=\"$<PATH:RELATIVE_PATH,${path},$<TARGET_FILE_DIR:${target}>>\"")
endfunction()

# Precompiled headers: every test unit would otherwise parse the whole test
# framework. One header per kind of test program is built once, by a small
# object library (qzpch_<kind>_tests, qzpch_<kind>_bench), and reused by
# every program of that kind. gcc takes a precompiled header only from a
# compilation with the same options and the same definitions of the macros
# it saw (-Winvalid-pch, an error under QZPORT_WERROR; a different -O even
# crashes gcc 12), so a kind is a set of programs with the same flags: the
# object library takes the test programs' options and usage requirements.
# Programs without a test framework (the fuzz replays, the wireless peer,
# the sound core's render tool) take none: the framework is what it saves.
#
# Entries are named in <...> form: CMake writes a plain file entry as an
# absolute path into the generated header, which would give every checkout
# a different header and the compiler cache different keys.
# The standard headers the tests commonly include.
set(QZ_TEST_PCH_STD <algorithm> <atomic> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <iterator> <map> <memory> <mutex> <set> <sstream> <string> <thread> <utility> <vector>)
# The test support headers the tests share; host_folder.h (four users) would
# bring the ROM fixer's folder, death.h has one user, and seen.h's Seen is a
# name many tests give their own records.
set(QZ_TEST_PCH_SUPPORT <testsupport/capture.h> <testsupport/child_process.h> <testsupport/temp_folder.h>
    <testsupport/wait.h> <testsupport/text_shape.h>)

# gcc before 13 keeps no diagnostic pragma in a precompiled header, so the
# warnings libstdc++ turns off around its own inlined string copies come
# back, wrongly, in the units that use one.
set(QZ_TEST_PCH_OPTIONS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(QZ_TEST_PCH_OPTIONS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

# Makes the precompiled headers of one kind of test program.
#   qz_test_pch_kind(<kind> [DEFINES <defs...>])
# DEFINES: compile definitions every unit of the kind's programs carries.
function(qz_test_pch_kind kind)
  cmake_parse_arguments(K "" "" "DEFINES" ${ARGN})
  set(stub ${CMAKE_BINARY_DIR}/qz_pch_stub.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// The unit the test programs' precompiled headers are built beside.\n")
  endif()
  foreach(fw tests bench)
    set(t qzpch_${kind}_${fw})
    add_library(${t} OBJECT ${stub})
    target_compile_definitions(${t} PRIVATE ${K_DEFINES})
    target_compile_options(${t} PRIVATE ${QZ_TEST_COMPILE_OPTIONS} ${QZ_TEST_PCH_OPTIONS})
    # clang stamps the header's time into it, which the compiler cache would
    # see as a new header at every build.
    target_compile_options(${t} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  endforeach()
  # The test programs' libraries give them these flags (qzruntime: the SDL
  # flags; the framework: its thread setting).
  target_link_libraries(qzpch_${kind}_tests PRIVATE qzruntime qztestsupport GTest::gtest GTest::gmock)
  target_precompile_headers(qzpch_${kind}_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${QZ_TEST_PCH_STD}
                            ${QZ_TEST_PCH_SUPPORT} <testsupport/machine_fixture.h>)
  target_link_libraries(qzpch_${kind}_bench PRIVATE qzruntime qztestsupport benchmark::benchmark)
  target_precompile_headers(qzpch_${kind}_bench PRIVATE <benchmark/benchmark.h> ${QZ_TEST_PCH_STD} ${QZ_TEST_PCH_SUPPORT})
endfunction()

# Gives a test program the precompiled header of its kind: <kind>_tests for
# a GoogleTest program, <kind>_bench for a benchmark program.
#   qz_test_pch(<target> <kind>_tests|<kind>_bench)
function(qz_test_pch target kind)
  target_precompile_headers(${target} REUSE_FROM qzpch_${kind})
  target_compile_options(${target} PRIVATE ${QZ_TEST_PCH_OPTIONS})
endfunction()

# A CTest entry that runs a GoogleTest program whole, once, in one process,
# over the cases its case-by-case entries run: cases must leave nothing
# behind for the next one.
#   qz_whole_test(<exe> [FILTER <gtest filter>] [LABEL unit|gl] [ENVIRONMENT <var=value...>]
#                 [PROPERTIES <props...>])
# ENVIRONMENT takes a list as it is (a sanitizer's GL options are two).
function(qz_whole_test exe)
  cmake_parse_arguments(W "" "FILTER;LABEL" "PROPERTIES;ENVIRONMENT" ${ARGN})
  if(NOT W_LABEL)
    set(W_LABEL unit)
  endif()
  set(args "")
  if(W_FILTER)
    set(args "--gtest_filter=${W_FILTER}")
  endif()
  add_test(NAME ${exe}_whole COMMAND ${exe} ${args})
  set_tests_properties(${exe}_whole PROPERTIES LABELS "${W_LABEL};whole" ${W_PROPERTIES})
  if(W_ENVIRONMENT)
    set_tests_properties(${exe}_whole PROPERTIES ENVIRONMENT "${W_ENVIRONMENT}")
  endif()
endfunction()

# A runtime library: the host's and the SDK's libraries call each other, so
# they hold no link dependencies on each other; programs link them all as one
# group through qzruntime.
#   qz_runtime_library(<target>)
function(qz_runtime_library target)
  set_property(GLOBAL APPEND PROPERTY QZ_RUNTIME_LIBS ${target})
endfunction()

# Fills qzruntime (and qzruntime_nolauncher, for programs that link a
# launcher double) once every runtime library is known.
function(qz_runtime_finish)
  get_property(libs GLOBAL PROPERTY QZ_RUNTIME_LIBS)
  list(JOIN libs "," all)
  target_link_libraries(qzruntime INTERFACE "$<LINK_GROUP:RESCAN,${all}>")
  set(sdk "")
  foreach(lib IN LISTS libs)
    get_target_property(dir ${lib} SOURCE_DIR)
    if(dir MATCHES "/port/(sdk|acore|base|hw)(/|$)")
      list(APPEND sdk ${lib})
    endif()
  endforeach()
  list(JOIN sdk "," sdk)
  target_link_libraries(qzruntime_sdk INTERFACE "$<LINK_GROUP:RESCAN,${sdk}>")
  list(REMOVE_ITEM libs qzlauncher qzlauncherui)
  list(JOIN libs "," nolauncher)
  target_link_libraries(qzruntime_nolauncher INTERFACE "$<LINK_GROUP:RESCAN,${nolauncher}>")
endfunction()

# The environment a run of cases is named by: a long value (a path) is cut,
# with a digest of the whole, since CTest pads every line of its report to
# the longest name.
function(_qz_env_label out env)
  string(LENGTH "${env}" n)
  if(n GREATER 60)
    string(SUBSTRING "${env}" 0 40 head)
    string(MD5 h "${env}")
    string(SUBSTRING "${h}" 0 8 h)
    set(env "${head}... ${h}")
  endif()
  set(${out} "${env}" PARENT_SCOPE)
endfunction()

# One library's test program and benchmark program: every *_test.cpp in
# <dir> goes into <name>_tests, every *_bench.cpp into <name>_bench, which CI
# runs briefly to prove it works. A case that needs its own environment is
# named by a gtest filter in ENV_CASES ("<filter>|<NAME=value;...>") and runs
# with that environment only; ENV_RUNS entries are further runs of cases that
# also run without it. Benchmarks likewise by BENCH_ENV_CASES
# ("<regex>|<NAME=value>").
#   qz_test_program(<name> DIR <dir> [LIBS <libs...>] [LINK_OPTIONS <opts...>]
#                   [ENV_CASES <case...>] [ENV_RUNS <case...>] [BENCH_ENV_CASES <case...>]
#                   [SOURCES <files...>] [BENCH_SOURCES <files...>] [BENCH_LINK_OPTIONS <opts...>]
#                   [NO_LAUNCHER] [HOST_DEFAULTS] [PCH <kind>])
# <name>_tests_whole runs the program once over the cases that run without
# an environment of their own. PCH names the programs' kind of precompiled
# header (qz_test_pch_kind; host unless said). HOST_DEFAULTS: the programs
# link the SDK alone and run on the default host services
# (testsupport/host_defaults.h); otherwise they link the whole runtime and
# install the host's, as main does.
function(qz_test_program name)
  cmake_parse_arguments(T "NO_LAUNCHER;HOST_DEFAULTS" "DIR;PCH" "LIBS;LINK_OPTIONS;ENV_CASES;ENV_RUNS;BENCH_ENV_CASES;SOURCES;BENCH_SOURCES;BENCH_LINK_OPTIONS" ${ARGN})
  if(NOT T_PCH)
    set(T_PCH host)
  endif()
  set(runtime qzruntime qzhostservices)
  if(T_NO_LAUNCHER)
    set(runtime qzruntime_nolauncher qzhostservices)
  endif()
  set(kit qzromfix qzfl_write)
  if(T_HOST_DEFAULTS)
    set(runtime qzruntime_sdk qztesthost)
    set(kit "")  # a family whose tests build images names qzromfix in LIBS
    list(APPEND T_SOURCES ${QZ_HOST_DEFAULTS_INSTALL})
    list(APPEND T_BENCH_SOURCES ${QZ_HOST_DEFAULTS_INSTALL})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${T_DIR}/*_test.cpp)
  if(tests)
    set(exe ${name}_tests)
    add_executable(${exe} ${tests} ${T_SOURCES})
    target_link_libraries(${exe} PRIVATE ${T_LIBS} ${kit} ${runtime} qztestsupport GTest::gtest_main GTest::gmock)
    if(T_LINK_OPTIONS)
      target_link_options(${exe} PRIVATE ${T_LINK_OPTIONS})
    endif()
    qz_test_executable(${exe})
    qz_test_pch(${exe} ${T_PCH}_tests)
    set(excluded "")
    foreach(c IN LISTS T_ENV_CASES)
      string(FIND "${c}" "|" bar REVERSE)
      string(SUBSTRING "${c}" 0 ${bar} filter)
      math(EXPR from "${bar} + 1")
      string(SUBSTRING "${c}" ${from} -1 env)
      # A filter run under several environments: each run's names say which.
      set(suffix "")
      if("${filter}" IN_LIST excluded)
        _qz_env_label(label "${env}")
        set(suffix TEST_SUFFIX " [${label}]")
      endif()
      gtest_discover_tests(${exe} TEST_FILTER "${filter}" ${suffix} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           PROPERTIES LABELS unit ENVIRONMENT "${env}")
      list(APPEND excluded "${filter}")
    endforeach()
    set(i 0)
    foreach(c IN LISTS T_ENV_RUNS)
      string(FIND "${c}" "|" bar REVERSE)
      string(SUBSTRING "${c}" 0 ${bar} filter)
      math(EXPR from "${bar} + 1")
      string(SUBSTRING "${c}" ${from} -1 env)
      _qz_env_label(label "${env}")
      gtest_discover_tests(${exe} TEST_FILTER "${filter}" TEST_SUFFIX " [${label}]" DISCOVERY_MODE PRE_TEST
                           DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit ENVIRONMENT "${env}")
    endforeach()
    set(filter "")
    set(whole "")
    if(excluded)
      list(JOIN excluded ":" neg)
      set(filter TEST_FILTER "-${neg}")
      set(whole FILTER "-${neg}")
    endif()
    gtest_discover_tests(${exe} ${filter} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
    qz_whole_test(${exe} ${whole})
  endif()
  file(GLOB benches CONFIGURE_DEPENDS ${T_DIR}/*_bench.cpp)
  if(benches)
    set(exe ${name}_bench)
    add_executable(${exe} ${benches} ${T_BENCH_SOURCES})
    if(T_BENCH_LINK_OPTIONS)
      target_link_options(${exe} PRIVATE ${T_BENCH_LINK_OPTIONS})
    endif()
    target_link_libraries(${exe} PRIVATE ${T_LIBS} ${kit} ${runtime} qztestsupport benchmark::benchmark benchmark::benchmark_main)
    qz_test_executable(${exe})
    qz_test_pch(${exe} ${T_PCH}_bench)
    set(excluded "")
    set(i 0)
    foreach(c IN LISTS T_BENCH_ENV_CASES)
      string(FIND "${c}" "|" bar REVERSE)
      string(SUBSTRING "${c}" 0 ${bar} filter)
      math(EXPR from "${bar} + 1")
      string(SUBSTRING "${c}" ${from} -1 env)
      math(EXPR i "${i} + 1")
      add_test(NAME ${exe}_${i} COMMAND ${exe} --benchmark_min_time=0.01 "--benchmark_filter=${filter}")
      set_tests_properties(${exe}_${i} PROPERTIES LABELS bench ENVIRONMENT "${env}")
      list(APPEND excluded "${filter}")
    endforeach()
    set(args --benchmark_min_time=0.01)
    if(excluded)
      list(JOIN excluded "|" neg)
      list(APPEND args "--benchmark_filter=-(${neg})")
    endif()
    add_test(NAME ${exe} COMMAND ${exe} ${args})
    set_tests_properties(${exe} PROPERTIES LABELS bench)
  endif()
endfunction()

# One SDK family: every source in the folder is its library, its tests in
# tests/ beside it.
# HOST_DEFAULTS: its test programs link the SDK alone, on the default host
# services (qz_test_program). TEST_LIBS: what the test programs link besides
# (the ROM fixer, for tests that build images).
#   qz_sdk_family(<family> [HOST_DEFAULTS] [LIBS <libs...>] [TEST_LIBS <libs...>]
#                 [TEST_OPTIONS <qz_test_program options...>])
function(qz_sdk_family fam)
  cmake_parse_arguments(F "HOST_DEFAULTS" "" "LIBS;TEST_LIBS;TEST_OPTIONS;SOURCES" ${ARGN})
  if(F_HOST_DEFAULTS)
    list(APPEND F_TEST_OPTIONS HOST_DEFAULTS)
  endif()
  if(F_TEST_LIBS)
    list(APPEND F_TEST_OPTIONS LIBS ${F_TEST_LIBS})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(APPEND srcs ${F_SOURCES})
  if(NOT srcs)
    return()  # a family with no sources yet
  endif()
  add_library(qvt_${fam} STATIC ${srcs})
  target_link_libraries(qvt_${fam} PUBLIC qz_headers_sdk PkgConfig::SDL2 Threads::Threads ${F_LIBS})
  qz_runtime_library(qvt_${fam})
  if(BUILD_TESTING AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    qz_test_program(${fam} DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests ${F_TEST_OPTIONS})
  endif()
endfunction()

# Linker wraps of test programs from one list (tools/link_wraps.sh describes
# it), each entry a function as its header declares it. The compiler names
# the symbols: a unit compiled like <first program>'s takes each entry's
# address, and its object's relocations give the names of the response file
# each program links with. A signature change then fails the build at the
# entry's line instead of silently leaving the real function in place, and
# the test <name>_wraps_bind fails when a wrap no longer binds in a program.
#   qz_link_wraps(<name> LIST <file> NAMESPACE <ns> COPY <library> PROGRAMS <targets...>)
function(qz_link_wraps name)
  cmake_parse_arguments(W "" "LIST;NAMESPACE;COPY" "PROGRAMS" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_wraps)
  set(tool ${PROJECT_SOURCE_DIR}/tools/link_wraps.sh)
  # Messages name the list from the checkout, so the unit is the same in
  # every checkout (and hits the compiler cache).
  file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${W_LIST})
  add_custom_command(OUTPUT ${dir}/wraps.cpp
    COMMAND bash ${tool} source ${W_LIST} ${W_NAMESPACE} ${shown} ${dir}/wraps.cpp
    DEPENDS ${W_LIST} ${tool} COMMENT "Writing the wraps of ${shown}" VERBATIM)
  list(GET W_PROGRAMS 0 first)
  add_library(${name}_wrapped OBJECT ${dir}/wraps.cpp)
  target_include_directories(${name}_wrapped PRIVATE $<TARGET_PROPERTY:${first},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name}_wrapped PRIVATE $<TARGET_PROPERTY:${first},COMPILE_DEFINITIONS>)
  # One section per entry: each holds the one relocation that names it.
  target_compile_options(${name}_wrapped PRIVATE -fdata-sections)
  # A program's response file is rewritten only when its wraps change (a
  # byproduct, so the other programs are not linked again).
  set(rsps "")
  foreach(p IN LISTS W_PROGRAMS)
    list(APPEND rsps ${dir}/${p}.wraps)
  endforeach()
  add_custom_command(OUTPUT ${dir}/wraps.names BYPRODUCTS ${rsps}
    COMMAND bash ${tool} names ${W_LIST} $<TARGET_OBJECTS:${name}_wrapped> ${dir}
    DEPENDS ${name}_wrapped $<TARGET_OBJECTS:${name}_wrapped> ${W_LIST} ${tool}
    COMMENT "Naming the wraps of ${shown}" VERBATIM)
  add_custom_target(${name}_wraps DEPENDS ${dir}/wraps.names)
  set(files "")
  foreach(p IN LISTS W_PROGRAMS)
    add_dependencies(${p} ${name}_wraps)
    # -Wl, not -Xlinker: clang expands a response file that stands as an
    # argument of its own, which would hand the wraps to the driver.
    target_link_options(${p} PRIVATE "-Wl,@${dir}/${p}.wraps")
    set_property(TARGET ${p} APPEND PROPERTY LINK_DEPENDS ${dir}/${p}.wraps)
    list(APPEND files $<TARGET_FILE:${p}>)
  endforeach()
  add_test(NAME ${name}_wraps_bind COMMAND bash ${tool} check ${dir}/wraps.names $<TARGET_FILE:${W_COPY}> ${files})
  set_tests_properties(${name}_wraps_bind PROPERTIES LABELS unit)
endfunction()
