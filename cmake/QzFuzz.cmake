# Fuzz targets: every parser of outside input has an entry point
# LLVMFuzzerTestOneInput beside the library it tests, with a small corpus of
# seeds and of the inputs that once found a fault. Every target is a row of
# cmake/QzFuzzTargets.cmake, which its folder declares (qz_fuzz_targets below).
#
# In the normal build the targets of one library share one replay program,
# fuzz_replay_<library>, the library being the first word of the target's
# name (m2_arc: engine M2, fs_open_path: the fs family); CTest runs it over
# each target's corpus as fuzz_<name> (label unit), so a fault found once
# stays mended. One program per library links the library, and an engine its
# whole copy, once rather than once per target. With clang and
# QZPORT_LIBFUZZER=ON (preset "fuzz") the whole tree is built with ASan and
# UBSan and each target is a libFuzzer program of its own:
#   build/fuzz/.../fuzz_<name> -max_total_time=180 <corpus>
option(QZPORT_LIBFUZZER "Build the fuzz targets as libFuzzer programs (clang), everything with ASan and UBSan" OFF)

if(QZPORT_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QZPORT_LIBFUZZER needs clang (the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

#   qz_fuzz_target(<name> SOURCES <sources...> CORPUS <dir> [LIBS <libs...>]
#                  [INCLUDE_DIRS <dirs...>] [DEFINITIONS <defs...>] [LINK_OPTIONS <opts...>])
# The first source holds the entry points (LLVMFuzzerTestOneInput and, if
# it has one, LLVMFuzzerInitialize); the others are helpers. Both builds
# compile a target's sources with its own settings and nothing else
# (_qz_fuzz_settings): the libFuzzer program is that target alone; in a
# replay program each target is an object library of its own, so a header
# that only another target's folders reach fails the normal build too. A
# helper several targets list is compiled once there, in an object library
# of its own. The libraries and link options each target brings meet in the
# replay program's one link, so a --wrap hands the real function to the
# targets that don't ask for the stand-in. Since that one link would find a
# helper another target lists, each target is also linked alone, from its
# entry, its own helpers and its libraries as the libFuzzer program is
# (qzfuzzlink_<name>): a helper missing from its row fails the normal build
# as it fails the fuzz build.
function(qz_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS;INCLUDE_DIRS;DEFINITIONS;LINK_OPTIONS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  if(NOT name MATCHES "^([a-z][a-z0-9]*)_[a-z0-9_]+$")
    message(FATAL_ERROR "qz_fuzz_target: \"${name}\" is not <library>_<input> in lower case")
  endif()
  set(lib ${CMAKE_MATCH_1})
  if(NOT F_SOURCES OR NOT F_CORPUS)
    message(FATAL_ERROR "qz_fuzz_target(${name}): SOURCES and CORPUS are needed")
  endif()
  get_filename_component(corpus ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(sources "")
  foreach(s IN LISTS F_SOURCES)
    get_filename_component(s ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${s})
  endforeach()
  set(test fuzz_${name})
  if(QZPORT_LIBFUZZER)
    set(install "")
    if(lib IN_LIST QZ_FUZZ_HOST_DEFAULTS)
      set(install ${QZ_HOST_DEFAULTS_INSTALL})
    endif()
    add_executable(${test} ${install})
    _qz_fuzz_settings(${test} ${lib} PRIVATE SOURCES ${sources} LIBS ${F_LIBS} INCLUDE_DIRS ${F_INCLUDE_DIRS}
                      DEFINITIONS ${F_DEFINITIONS} LINK_OPTIONS ${F_LINK_OPTIONS} -fsanitize=fuzzer)
    qz_test_executable(${test})
    # -runs=0: only the corpus, as the normal build's replay does.
    add_test(NAME ${test} COMMAND ${test} -runs=0 ${corpus})
  else()
    set(exe fuzz_replay_${lib})
    if(NOT TARGET ${exe})
      _qz_fuzz_replay_program(${exe})
    endif()
    get_property(names TARGET ${exe} PROPERTY QZ_FUZZ_TARGETS)
    if(name IN_LIST names)
      message(FATAL_ERROR "qz_fuzz_target: ${name} is declared twice")
    endif()
    set_property(TARGET ${exe} APPEND PROPERTY QZ_FUZZ_TARGETS ${name})
    # Each helper is an object library, made by the first target that
    # lists it, with that target's settings.
    set(helpers ${sources})
    list(POP_FRONT helpers entry)
    set(helper_objs "")
    foreach(h IN LISTS helpers)
      file(RELATIVE_PATH key ${PROJECT_SOURCE_DIR} ${h})
      string(MAKE_C_IDENTIFIER "${lib}_${key}" key)
      set(hobj qzfuzzh_${key})
      if(NOT TARGET ${hobj})
        add_library(${hobj} OBJECT)
        _qz_fuzz_settings(${hobj} ${lib} INTERFACE SOURCES ${h} LIBS ${F_LIBS} INCLUDE_DIRS ${F_INCLUDE_DIRS}
                          DEFINITIONS ${F_DEFINITIONS} LINK_OPTIONS ${F_LINK_OPTIONS})
        target_compile_options(${hobj} PRIVATE ${QZ_TEST_COMPILE_OPTIONS})
        target_link_libraries(${exe} PRIVATE ${hobj})
      endif()
      list(APPEND helper_objs ${hobj})
    endforeach()
    set(obj qzfuzz_${name})
    add_library(${obj} OBJECT)
    _qz_fuzz_settings(${obj} ${lib} INTERFACE SOURCES ${entry} LIBS ${F_LIBS} INCLUDE_DIRS ${F_INCLUDE_DIRS}
                      DEFINITIONS ${F_DEFINITIONS} LINK_OPTIONS ${F_LINK_OPTIONS})
    target_compile_options(${obj} PRIVATE ${QZ_TEST_COMPILE_OPTIONS})
    # The entry points under the target's own names, which the program's
    # table lists.
    set_property(SOURCE ${entry} TARGET_DIRECTORY ${obj} APPEND PROPERTY COMPILE_DEFINITIONS
                 LLVMFuzzerTestOneInput=qzfuzz_${name}_TestOneInput LLVMFuzzerInitialize=qzfuzz_${name}_Initialize)
    target_link_libraries(${exe} PRIVATE ${obj})
    # The target linked alone. Only the link matters: no debug sections are
    # written and the program is emptied once linked.
    _qz_fuzz_runtime(${lib} runtime)
    set(install "")
    if(lib IN_LIST QZ_FUZZ_HOST_DEFAULTS)
      set(install ${QZ_HOST_DEFAULTS_INSTALL})
    endif()
    set(link qzfuzzlink_${name})
    add_executable(${link} ${PROJECT_SOURCE_DIR}/port/testsupport/fuzz_link_main.cpp ${install})
    target_compile_definitions(${link} PRIVATE QZ_FUZZ_LINK_TARGET=${name})
    target_link_libraries(${link} PRIVATE ${obj} ${helper_objs} ${runtime} qztestsupport)
    target_link_options(${link} PRIVATE -Wl,--strip-all)
    qz_machine_executable(${link})
    add_custom_command(TARGET ${link} POST_BUILD COMMAND ${CMAKE_COMMAND} -E rm -f $<TARGET_FILE:${link}>
                       COMMAND ${CMAKE_COMMAND} -E touch $<TARGET_FILE:${link}> VERBATIM)
    add_test(NAME ${test} COMMAND ${exe} ${name} ${corpus})
    # Once in the build: a corpus folder that isn't there (renamed, say)
    # fails its entry and says so, rather than replaying nothing.
    get_property(checked GLOBAL PROPERTY QZ_FUZZ_MISSING_CORPUS_TEST)
    if(NOT checked)
      set_property(GLOBAL PROPERTY QZ_FUZZ_MISSING_CORPUS_TEST ON)
      add_test(NAME fuzz_replay_missing_corpus COMMAND sh -c
               [[out=$("$@" 2>&1); st=$?; echo "$out"; [ $st -eq 1 ] && echo "$out" | grep -q 'no corpus folder or file']]
               sh $<TARGET_FILE:${exe}> ${name} ${corpus}.missing)
      set_tests_properties(fuzz_replay_missing_corpus PROPERTIES LABELS unit)
    endif()
  endif()
  set_tests_properties(${test} PROPERTIES LABELS unit)
endfunction()

# What one fuzz target is built from, the same in both builds: its sources,
# compiled with its include folders and definitions and the usage
# requirements of its libraries and of the runtime under it; the libraries
# and link options go to the program that links it (<link>: PRIVATE for the
# program itself, INTERFACE for a replay's object library).
#   _qz_fuzz_settings(<target> <library> <link> SOURCES ... LIBS ... INCLUDE_DIRS ...
#                     DEFINITIONS ... LINK_OPTIONS ...)
function(_qz_fuzz_settings target lib link)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS;INCLUDE_DIRS;DEFINITIONS;LINK_OPTIONS" ${ARGN})
  _qz_fuzz_runtime(${lib} runtime)
  target_sources(${target} PRIVATE ${S_SOURCES})
  if(link STREQUAL "PRIVATE")
    target_link_libraries(${target} PRIVATE ${S_LIBS} ${runtime} qztestsupport)
  else()
    # The test support's sources go into the replay program once, with it:
    # its objects take only its headers.
    target_link_libraries(${target} PUBLIC ${S_LIBS} ${runtime})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:qztestsupport,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:qztestsupport,INTERFACE_COMPILE_DEFINITIONS>)
  endif()
  target_include_directories(${target} PRIVATE ${S_INCLUDE_DIRS})
  target_compile_definitions(${target} PRIVATE ${S_DEFINITIONS})
  target_link_options(${target} ${link} ${S_LINK_OPTIONS})
endfunction()

# A library's replay program: the replay main and a table of its targets'
# entry points, written when the build is generated, once every target of
# the library is known.
# The libraries whose fuzz targets run without the host, on the SDK, the ROM
# fixer and the default host services (testsupport/host_defaults.h); the
# others' link the whole runtime and install the host's.
set(QZ_FUZZ_HOST_DEFAULTS g2d g3d mi std acore fs hw qvssnd sim7 vcore mb wm)
# A library above the SDK among them names its own.
set(QZ_FUZZ_HOST_DEFAULTS_vcore qzvcore)
function(_qz_fuzz_runtime lib out)
  if(lib IN_LIST QZ_FUZZ_HOST_DEFAULTS)
    set(${out} ${QZ_FUZZ_HOST_DEFAULTS_${lib}} qzromfix qzruntime_sdk qztesthost PARENT_SCOPE)
  else()
    set(${out} qzruntime qzhostservices qzromfix PARENT_SCOPE)
  endif()
endfunction()
function(_qz_fuzz_replay_program exe)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${exe}_table.cpp)
  set(each "$<JOIN:$<TARGET_PROPERTY:${exe},QZ_FUZZ_TARGETS>,) X(>")
  file(GENERATE OUTPUT ${table} CONTENT
"// The fuzz targets of ${exe}, written by qz_fuzz_target.
#include \"testsupport/fuzz_replay.h\"

#define QZ_FUZZ_EACH(X) X(${each})
QZ_FUZZ_EACH(QZ_FUZZ_DECLARE)
const QzFuzzTarget kQzFuzzTargets[] = {QZ_FUZZ_EACH(QZ_FUZZ_ENTRY)};
const size_t kQzFuzzTargetCount = sizeof kQzFuzzTargets / sizeof kQzFuzzTargets[0];
")
  string(REGEX REPLACE "^fuzz_replay_" "" lib ${exe})
  _qz_fuzz_runtime(${lib} runtime)
  set(install "")
  if(lib IN_LIST QZ_FUZZ_HOST_DEFAULTS)
    set(install ${QZ_HOST_DEFAULTS_INSTALL})
  endif()
  add_executable(${exe} ${PROJECT_SOURCE_DIR}/port/testsupport/fuzz_replay_main.cpp ${table} ${install})
  target_link_libraries(${exe} PRIVATE ${runtime} qztestsupport)
  qz_test_executable(${exe})
endfunction()

# The targets are listed in one file, cmake/QzFuzzTargets.cmake, a row each:
#   qz_fuzz_row(<folder> <name> <entry> <corpus> [HELPERS <sources...>] [<qz_fuzz_target options>...])
# with the folder's paths relative to it. The folder's CMakeLists.txt
# declares its rows with
#   qz_fuzz_targets([LIBS <libs...>] [INCLUDE_DIRS <dirs...>] [DEFINITIONS <defs...>])
# whose options apply to each of them.
function(qz_fuzz_row folder name entry corpus)
  get_property(rows GLOBAL PROPERTY QZ_FUZZ_ROWS)
  if(name IN_LIST rows)
    message(FATAL_ERROR "qz_fuzz_row: ${name} is listed twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY QZ_FUZZ_ROWS ${name})
  set_property(GLOBAL APPEND PROPERTY QZ_FUZZ_ROWS_IN_${folder} ${name})
  set_property(GLOBAL PROPERTY QZ_FUZZ_ROW_${name} ${entry} ${corpus} ${ARGN})
endfunction()

function(qz_fuzz_targets)
  set(keys HELPERS LIBS INCLUDE_DIRS DEFINITIONS LINK_OPTIONS)
  cmake_parse_arguments(C "" "" "${keys}" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  get_property(names GLOBAL PROPERTY QZ_FUZZ_ROWS_IN_${folder})
  if(NOT names)
    message(FATAL_ERROR "qz_fuzz_targets: cmake/QzFuzzTargets.cmake lists no target in ${folder}")
  endif()
  foreach(name IN LISTS names)
    get_property(row GLOBAL PROPERTY QZ_FUZZ_ROW_${name})
    list(POP_FRONT row entry corpus)
    cmake_parse_arguments(R "" "" "${keys}" ${row})
    if(R_UNPARSED_ARGUMENTS)
      message(FATAL_ERROR "qz_fuzz_row(${name}): unknown options ${R_UNPARSED_ARGUMENTS}")
    endif()
    set(dirs "")
    foreach(d IN LISTS R_INCLUDE_DIRS)
      get_filename_component(d ${d} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND dirs ${d})
    endforeach()
    qz_fuzz_target(${name} SOURCES ${entry} ${R_HELPERS} CORPUS ${corpus}
      LIBS ${R_LIBS} ${C_LIBS} INCLUDE_DIRS ${dirs} ${C_INCLUDE_DIRS}
      DEFINITIONS ${R_DEFINITIONS} ${C_DEFINITIONS} LINK_OPTIONS ${R_LINK_OPTIONS} ${C_LINK_OPTIONS})
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/QzFuzzTargets.cmake)
