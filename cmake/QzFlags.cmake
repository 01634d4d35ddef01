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

# The static libraries a target links, directly or through any library it
# links (link groups, whole archives and link-only entries included), in
# the order first met. Imported targets and plain flags are left out.
#   qz_static_link_closure(<out-var> <target>...)
function(qz_static_link_closure out)
  set(queue ${ARGN})
  set(seen "")
  set(found "")
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND found ${t})
    endif()
    set(items "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND items ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND items ${iface})
    endif()
    foreach(item IN LISTS items)
      # $<LINK_ONLY:x>, $<LINK_LIBRARY:FEATURE,x,...>, $<LINK_GROUP:FEATURE,x,...>
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      string(REGEX REPLACE "^\\$<LINK_(LIBRARY|GROUP):[A-Za-z_]+,(.*)>$" "\\2" item "${item}")
      string(REPLACE "," ";" names "${item}")
      foreach(n IN LISTS names)
        if(n MATCHES "^::@" OR n MATCHES "[$<>]")
          continue()
        endif()
        if(TARGET ${n})
          get_target_property(alias ${n} ALIASED_TARGET)
          if(alias)
            set(n ${alias})
          endif()
          list(APPEND queue ${n})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
