include(GoogleTest)
# Every *_test.cpp in <dir> becomes its own test program over the host and
# the SDK (without the start-up object); every *_bench.cpp a benchmark that
# CI runs briefly to prove it works. Extra libraries follow LIBS.
#   qz_tests_in(<dir> [LIBS <libs...>] [ENV <NAME=value...>])
function(qz_tests_in dir)
  cmake_parse_arguments(T "" "" "LIBS;ENV" ${ARGN})
  set(common qzhost qzlauncher qzsdk qzromfix qzfl_write ${T_LIBS})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(n ${t} NAME_WE)
    add_executable(${n} ${t})
    target_link_libraries(${n} PRIVATE ${common} GTest::gtest_main GTest::gmock)
    qz_machine_executable(${n})
    gtest_discover_tests(${n} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit ENVIRONMENT "${T_ENV}")
  endforeach()
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
  foreach(b IN LISTS benches)
    get_filename_component(n ${b} NAME_WE)
    add_executable(${n} ${b})
    target_link_libraries(${n} PRIVATE ${common} benchmark::benchmark benchmark::benchmark_main)
    qz_machine_executable(${n})
    add_test(NAME ${n} COMMAND ${n} --benchmark_min_time=0.01)
    set_tests_properties(${n} PROPERTIES LABELS bench ENVIRONMENT "${T_ENV}")
  endforeach()
endfunction()

# One SDK family: every source in the folder, its headers public, its tests
# in tests/ beside it.
#   qz_sdk_family(<family> [LIBS <libs...>])
function(qz_sdk_family fam)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    return()  # a family with no sources yet
  endif()
  add_library(qvt_${fam} STATIC ${srcs})
  target_include_directories(qvt_${fam} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  # The SDK calls into the host and the host into the SDK: static libraries
  # may depend on each other, and the link line repeats them.
  target_link_libraries(qvt_${fam} PUBLIC qzhost_headers qzhost PkgConfig::SDL2 Threads::Threads ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY QZ_SDK_FAMILIES qvt_${fam})
  if(BUILD_TESTING AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    qz_tests_in(${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
endfunction()
