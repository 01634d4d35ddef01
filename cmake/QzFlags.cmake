# Flags for every target. The console code relies on type punning and on
# wraparound; the software and GPU renderers are compared bit for bit, so
# floating-point contraction stays off everywhere.
add_compile_options(
  -Wall -Wextra -Wno-unused-parameter
  -fno-strict-aliasing -fwrapv -ffp-contract=off -fno-fast-math)

# CI turns warnings into errors. Outside headers come in as system include
# folders (imported targets), which give no warnings, so this holds for the
# project's own code only.
option(QZPORT_WERROR "Treat warnings in the project's sources as errors" OFF)
if(QZPORT_WERROR)
  add_compile_options(-Werror)
endif()

# The machine-memory regions are gathered by a linker-script fragment that
# the linker inserts into its default script; bfd and lld place it alike.
# lld links the programs faster. No identical-code folding, so every engine
# copy keeps its own functions.
set(QZPORT_LINKER lld CACHE STRING "Linker of the programs: lld or bfd")
set_property(CACHE QZPORT_LINKER PROPERTY STRINGS lld bfd)
set(QZ_MACHINE_LD ${CMAKE_SOURCE_DIR}/port/machine.ld)
if(QZPORT_LINKER STREQUAL "lld")
  add_link_options(-fuse-ld=lld LINKER:--icf=none)
elseif(QZPORT_LINKER STREQUAL "bfd")
  add_link_options(-fuse-ld=bfd)
else()
  message(FATAL_ERROR "QZPORT_LINKER: lld or bfd, not ${QZPORT_LINKER}")
endif()
add_link_options(LINKER:-T,${QZ_MACHINE_LD})

# Links libraries whole, so units that only hold registration constructors stay.
function(qz_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# An executable that carries machine memory: relink when the fragment changes.
function(qz_machine_executable target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QZ_MACHINE_LD})
endfunction()
