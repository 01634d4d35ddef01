# The ROM data of a program: its row sets (generated source) and the
# ROM-fill table, written into the linked program's reserved section.
#
#   qz_rom_data(<target> [ROM_DIR <dir>] [PAIRS <map> <rom> ...])
#
# ROM_DIR holds the user's images: every <name>.map there goes with
# <name>.vhx beside it. Without any pair the program carries no game data.
function(qz_rom_data target)
  cmake_parse_arguments(R "" "ROM_DIR" "PAIRS" ${ARGN})
  set(pairs ${R_PAIRS})
  if(R_ROM_DIR)
    file(GLOB maps CONFIGURE_DEPENDS "${R_ROM_DIR}/*.map")
    foreach(m IN LISTS maps)
      get_filename_component(stem "${m}" NAME_WE)
      set(rom "${R_ROM_DIR}/${stem}.vhx")
      if(NOT EXISTS "${rom}")
        message(FATAL_ERROR "${m}: no ${stem}.vhx beside it")
      endif()
      list(APPEND pairs "${m}" "${rom}")
    endforeach()
  endif()
  if(NOT pairs)
    return()
  endif()
  set(args "")
  set(deps "")
  list(LENGTH pairs n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} m)
    list(GET pairs ${j} r)
    list(APPEND args --map "${m}" --rom "${r}")
    list(APPEND deps "${m}" "${r}")
  endforeach()
  set(gen "${CMAKE_CURRENT_BINARY_DIR}/${target}_rows.cpp")
  add_custom_command(OUTPUT "${gen}"
    COMMAND qzgen rows --out "${gen}" ${args}
    DEPENDS qzgen ${deps}
    COMMENT "Row sets of ${target}" VERBATIM)
  target_sources(${target} PRIVATE "${gen}")
  set(blob "${CMAKE_CURRENT_BINARY_DIR}/${target}.qzfl")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND qzgen qzfl --elf "$<TARGET_FILE:${target}>" --out "${blob}" ${args}
    COMMAND ${CMAKE_OBJCOPY} --update-section "qzfl=${blob}" "$<TARGET_FILE:${target}>"
    COMMENT "ROM-fill table of ${target}" VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${deps})
endfunction()
