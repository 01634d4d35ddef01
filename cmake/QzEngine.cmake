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
  target_link_libraries(${target} PRIVATE qzstart qzruntime)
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
