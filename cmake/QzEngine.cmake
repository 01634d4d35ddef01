# One engine source compiled once per copy: each copy is its own static
# library whose code sits in the C++ namespace QZ_NS (kmv, kiv, kav, kev,
# kov, vaz). Sources open `namespace QZ_NS { ... }` after their includes.
#
#   qz_engine_copy(<library> NAMESPACE <ns> SOURCES <files...>
#                  [INCLUDES <dirs...>] [DEFINES <defs...>] [LIBS <libs...>])
function(qz_engine_copy lib)
  cmake_parse_arguments(E "" "NAMESPACE" "SOURCES;INCLUDES;DEFINES;LIBS" ${ARGN})
  if(NOT E_NAMESPACE)
    message(FATAL_ERROR "qz_engine_copy(${lib}): NAMESPACE is required")
  endif()
  add_library(${lib} STATIC ${E_SOURCES})
  target_compile_definitions(${lib} PRIVATE QZ_NS=${E_NAMESPACE} "QZ_NS_STR=\"${E_NAMESPACE}\"" ${E_DEFINES})
  target_include_directories(${lib} PRIVATE ${E_INCLUDES})
  # Engines see the base, the SDK and the host's public headers; programs
  # bring the runtime libraries.
  target_link_libraries(${lib} PUBLIC qz_headers_engine ${E_LIBS})
endfunction()

# The engine copies a local build makes: "all", or a list such as "kav;kev".
set(QZPORT_COPIES "all" CACHE STRING "Engine copies to build (all, or a list of copy names); CI builds all")

# Sets <out> to TRUE when copy <ns> is to be built.
function(qz_copy_wanted ns out)
  if(QZPORT_COPIES STREQUAL "all" OR ns IN_LIST QZPORT_COPIES)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Marks engine copies as part of every program qz_program makes, and checks
# each in CI: its strong definitions lie in its namespace, it has no data
# outside machine memory, and no weak definitions in its namespace.
#   qz_program_copies(<lib>...)
function(qz_program_copies)
  set(instrumented "")
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=" OR QZPORT_LIBFUZZER)
    set(instrumented --instrumented)
  endif()
  foreach(lib IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY QZ_PROGRAM_COPIES ${lib})
    if(BUILD_TESTING)
      add_test(NAME copy_check_${lib}
        COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check_copy.sh ${instrumented} $<TARGET_FILE:${lib}> ${lib})
      set_tests_properties(copy_check_${lib} PROPERTIES LABELS unit)
    endif()
  endforeach()
endfunction()

# A program: the one main, the start-up objects, the host with its launcher
# and every engine copy linked whole; only its row sets and ROM-fill table
# (from ROM_DIR or PAIRS, see qz_rom_data) set programs apart.
#   qz_program(<target> [ROM_DIR <dir>] [PAIRS <map> <rom> ...])
function(qz_program target)
  cmake_parse_arguments(P "" "ROM_DIR" "PAIRS" ${ARGN})
  add_executable(${target} ${CMAKE_SOURCE_DIR}/port/program/main.cpp)
  target_link_libraries(${target} PRIVATE qzstart qzruntime qzhostservices)
  get_property(copies GLOBAL PROPERTY QZ_PROGRAM_COPIES)
  qz_link_whole(${target} ${copies} qzgpu_select)
  # The renderer bridges install themselves from static constructors.
  qz_keep_bridges(${target})
  qz_machine_executable(${target})
  set(rom "")
  if(P_ROM_DIR)
    set(rom ROM_DIR "${P_ROM_DIR}")
  endif()
  if(P_PAIRS)
    list(APPEND rom PAIRS ${P_PAIRS})
  endif()
  qz_rom_data(${target} ${rom})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/port)
endfunction()

# An engine: its copies, their test programs, the least-body checks and the
# fuzz targets, from the engine's folder.
#   qz_engine(<engine> COPIES <ns|game code[+game code]|edition id|pilot label>...
#             SOURCES <files...> INCLUDES <dirs...> OVERLAYS <count>
#             [KIT <folder>] [TESTS <folder>] [TEST_SOURCES <files...>]
#             [TEST_INCLUDES <dirs...>] [WRAPS <file>] [COPIES_TESTS <folder>]
#             [TEST_FOLDERS <folders...>] [COMMAND_TABLE <table> <slots> <empty> <later>]
#             [KEPT_LEAST_BODIES <file>] [BENCH_ENV_CASES <filter|env>...]
#             [ENV_CASES <filter|env>...])
# KEPT_LEAST_BODIES lists the least bodies the first copy's tables may still
# hold (check_least_bodies.sh tables); with it every table is checked.
# BENCH_ENV_CASES run benchmarks of <engine>_bench in processes of their own,
# as qz_test_program's; ENV_CASES run cases of <engine>_tests so.
# The first copy carries the tests: the engine's test program <engine>_tests
# (and <engine>_bench) links it whole, with the kit's ROM of its game code;
# <engine>_copies_tests links every copy. The kit's folder sets
# <ENGINE>_KIT_DIR and the target <engine>_kit; without a kit the test
# programs carry no ROM data. The fuzz targets are the
# engine's rows of cmake/QzFuzzTargets.cmake, on the first copy.
function(qz_engine engine)
  cmake_parse_arguments(E "" "OVERLAYS;KIT;TESTS;WRAPS;COPIES_TESTS;KEPT_LEAST_BODIES"
    "COPIES;SOURCES;INCLUDES;TEST_SOURCES;TEST_INCLUDES;TEST_FOLDERS;COMMAND_TABLE;BENCH_ENV_CASES;ENV_CASES" ${ARGN})
  string(TOUPPER ${engine} ENGINE)
  set(built "")
  set(first "")
  foreach(spec IN LISTS E_COPIES)
    string(REPLACE "|" ";" f "${spec}")
    list(GET f 0 ns)
    list(GET f 1 code)
    list(GET f 2 edition)
    list(GET f 3 label)
    if(NOT first)
      set(first ${ns})
    endif()
    # A copy that plays two editions names both codes ("KXFE+KXGE"): the
    # second is QZ_GAME_CODE2, and the edition is chosen at run time ("-").
    string(REPLACE "+" ";" codes "${code}")
    list(GET codes 0 code)
    set(codes_${ns} ${codes})
    set(code_${ns} ${code})
    qz_copy_wanted(${ns} wanted)
    if(NOT wanted)
      continue()
    endif()
    set(defs "QZ_GAME_CODE=\"${code}\"")
    list(LENGTH codes ncodes)
    if(ncodes GREATER 1)
      list(GET codes 1 code2)
      list(APPEND defs "QZ_GAME_CODE2=\"${code2}\"")
    endif()
    if(NOT edition STREQUAL "-")
      list(APPEND defs QZ_EDITION=${edition} "QZ_LABEL=\"${label}\"")
    endif()
    qz_engine_copy(${ns} NAMESPACE ${ns} SOURCES ${E_SOURCES} INCLUDES ${E_INCLUDES} DEFINES ${defs})
    target_compile_options(${ns} PRIVATE -Werror=missing-declarations)
    qz_overlay_marks(${ns} OWNER ${ns} COUNT ${E_OVERLAYS})
    qz_program_copies(${ns})
    set(defs_${ns} QZ_NS=${ns} "QZ_NS_STR=\"${ns}\"" ${defs})
    list(APPEND built ${ns})
  endforeach()

  if(E_KIT)
    add_subdirectory(${E_KIT})
  endif()
  set(kit ${${ENGINE}_KIT_DIR})

  if(BUILD_TESTING AND first IN_LIST built AND E_TESTS)
    # The engine's tests run against the first copy, filled from the kit. Its
    # units carry the copy's definitions, which the machine memory's header
    # reads: a precompiled header of their own.
    qz_test_pch_kind(${engine} DEFINES ${defs_${first}})
    qz_test_program(${engine} DIR ${CMAKE_CURRENT_SOURCE_DIR}/${E_TESTS} PCH ${engine}
      LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,${first}>"
      BENCH_SOURCES ${E_TEST_SOURCES}
      BENCH_ENV_CASES ${E_BENCH_ENV_CASES}
      ENV_CASES ${E_ENV_CASES}
      SOURCES ${E_TEST_SOURCES})
    foreach(t ${engine}_tests ${engine}_bench)
      if(NOT TARGET ${t})
        continue()
      endif()
      target_include_directories(${t} PRIVATE ${E_INCLUDES} ${E_TEST_INCLUDES})
      target_compile_definitions(${t} PRIVATE ${defs_${first}})
      if(kit)
        qz_test_path(${t} ${ENGINE}_KIT ${kit})
        add_dependencies(${t} ${engine}_kit)
        qz_rom_data(${t} PAIRS ${kit}/${code_${first}}.map ${kit}/${code_${first}}.vhx)
      endif()
    endforeach()
    if(E_WRAPS)
      # The programs' linker wraps, each named as its header declares it.
      qz_link_wraps(${engine} LIST ${CMAKE_CURRENT_SOURCE_DIR}/${E_WRAPS} NAMESPACE ${first} COPY ${first}
                    PROGRAMS ${engine}_tests ${engine}_bench)
    endif()
    list(LENGTH built n)
    list(LENGTH E_COPIES all)
    if(E_COPIES_TESTS AND n EQUAL all AND n GREATER 1)
      # A small program on every copy: each edition fills its own tables.
      set(libs "")
      set(pairs "")
      foreach(ns IN LISTS built)
        list(APPEND libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ns}>")
        if(kit)
          foreach(c IN LISTS codes_${ns})
            list(APPEND pairs ${kit}/${c}.map ${kit}/${c}.vhx)
          endforeach()
        endif()
      endforeach()
      qz_test_program(${engine}_copies DIR ${CMAKE_CURRENT_SOURCE_DIR}/${E_COPIES_TESTS} LIBS ${libs})
      if(TARGET ${engine}_copies_tests)
        target_include_directories(${engine}_copies_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${E_TESTS} ${E_INCLUDES})
        if(kit)
          qz_test_path(${engine}_copies_tests ${ENGINE}_KIT ${kit})
          add_dependencies(${engine}_copies_tests ${engine}_kit)
          qz_rom_data(${engine}_copies_tests PAIRS ${pairs})
        endif()
      endif()
    endif()
  endif()

  if(BUILD_TESTING)
    foreach(folder IN LISTS E_TEST_FOLDERS)
      add_subdirectory(${folder})
    endforeach()
  endif()

  if(BUILD_TESTING AND first IN_LIST built AND E_COMMAND_TABLE)
    # The base command table names no least body but in the slots of the
    # commands a subsystem not built yet specifies; and the least bodies the
    # built units call, each with its caller, listed in one report.
    set(least ${PROJECT_SOURCE_DIR}/tools/check_least_bodies.sh)
    list(POP_FRONT E_COMMAND_TABLE table)
    add_test(NAME ${engine}_command_table_least_bodies
      COMMAND bash ${least} table $<TARGET_FILE:${first}> ${first}::${table} ${E_COMMAND_TABLE})
    add_test(NAME ${engine}_least_bodies_report
      COMMAND bash ${least} report ${CMAKE_CURRENT_BINARY_DIR}/least_bodies_${first}.txt $<TARGET_FILE:${first}>)
    set_tests_properties(${engine}_command_table_least_bodies ${engine}_least_bodies_report PROPERTIES LABELS unit)
  endif()

  if(BUILD_TESTING AND first IN_LIST built AND E_KEPT_LEAST_BODIES)
    # No process, command, step or application table and no gimmick row of
    # the built code holds a least body but the kept ones, and none of those
    # while its real definition is built.
    add_test(NAME ${engine}_tables_least_bodies
      COMMAND bash ${PROJECT_SOURCE_DIR}/tools/check_least_bodies.sh tables $<TARGET_FILE:${first}>
              ${CMAKE_CURRENT_SOURCE_DIR}/${E_KEPT_LEAST_BODIES})
    set_tests_properties(${engine}_tables_least_bodies PROPERTIES LABELS unit)
  endif()

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  get_property(fuzz_rows GLOBAL PROPERTY QZ_FUZZ_ROWS_IN_${folder})
  if(BUILD_TESTING AND first IN_LIST built AND fuzz_rows)
    # The readers of outside input, on the first copy.
    qz_fuzz_targets(LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,${first}>" INCLUDE_DIRS ${E_INCLUDES}
                    DEFINITIONS ${defs_${first}})
    # An entry whose row names the kit's folder (<ENGINE>_KIT) runs the game
    # over the kit: its program carries the kit's ROM data, as the tests do.
    if(kit)
      set(kit_programs "")
      foreach(name IN LISTS fuzz_rows)
        get_property(row GLOBAL PROPERTY QZ_FUZZ_ROW_${name})
        if(NOT row MATCHES "${ENGINE}_KIT=")
          continue()
        endif()
        if(TARGET fuzz_${name})
          list(APPEND kit_programs fuzz_${name})
        elseif(TARGET fuzz_replay_${engine})
          list(APPEND kit_programs fuzz_replay_${engine})
        endif()
      endforeach()
      list(REMOVE_DUPLICATES kit_programs)
      foreach(t IN LISTS kit_programs)
        add_dependencies(${t} ${engine}_kit)
        qz_rom_data(${t} PAIRS ${kit}/${code_${first}}.map ${kit}/${code_${first}}.vhx)
      endforeach()
    endif()
  endif()
endfunction()
