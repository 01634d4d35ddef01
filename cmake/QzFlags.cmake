# Flags for every target. The console code relies on type punning and on
# wraparound; the software and GPU renderers are compared bit for bit, so
# floating-point contraction stays off everywhere.
add_compile_options(
  -Wall -Wextra -Wno-unused-parameter
  -fno-strict-aliasing -fwrapv -ffp-contract=off -fno-fast-math)

# The machine-memory regions are gathered by a linker-script fragment that
# GNU ld (bfd) inserts into its default script. bfd does no identical-code
# folding, so every engine copy keeps its own functions.
set(QZ_MACHINE_LD ${CMAKE_SOURCE_DIR}/port/machine.ld)
add_link_options(-fuse-ld=bfd LINKER:-T,${QZ_MACHINE_LD})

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
