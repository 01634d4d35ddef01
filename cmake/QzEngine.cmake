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
