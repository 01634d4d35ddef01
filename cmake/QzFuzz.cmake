# Fuzz targets: every parser of outside input has an entry point
# LLVMFuzzerTestOneInput beside the library it tests, with a small corpus of
# seeds and of the inputs that once found a fault.
#
# In the normal build each target is linked with a replay main and CTest runs
# it over its corpus (label unit), so a fault found once stays mended. With
# clang and QZPORT_LIBFUZZER=ON (preset "fuzz") the whole tree is built with
# ASan and UBSan and each target is a libFuzzer program:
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

#   qz_fuzz_target(<name> SOURCES <sources...> CORPUS <dir> [LIBS <libs...>])
function(qz_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  set(exe fuzz_${name})
  get_filename_component(corpus ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${exe} ${F_SOURCES})
  target_link_libraries(${exe} PRIVATE ${F_LIBS} qzruntime qzromfix qztestsupport)
  qz_test_executable(${exe})
  if(QZPORT_LIBFUZZER)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    # -runs=0: only the corpus, as the normal build's replay does.
    add_test(NAME ${exe} COMMAND ${exe} -runs=0 ${corpus})
  else()
    target_sources(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/port/testsupport/fuzz_replay_main.cpp)
    add_test(NAME ${exe} COMMAND ${exe} ${corpus})
  endif()
  set_tests_properties(${exe} PROPERTIES LABELS unit)
endfunction()
