# The communication hub on the lower screen: its panel, lamps, input, union room and power panels, the save report, the infrared menu, the still panels and dowsing.
set(M2_SUBSCREEN
  src/subscreen/beacon_view.cpp
  src/subscreen/beacon_view_sub.cpp
  src/subscreen/beacon_view_lines.cpp
  src/subscreen/fmission_log_fv.cpp
  src/subscreen/fmission_view.cpp
  src/subscreen/fmission_view_setup.cpp
  src/subscreen/report.cpp
  src/subscreen/union_subdisp.cpp
  src/subscreen/irc_menu.cpp
  src/subscreen/halox_sw.cpp
  src/subscreen/halox_sw_input.cpp
  src/subscreen/halox_lamp.cpp
  src/subscreen/halox_power.cpp
  src/subscreen/no_gear.cpp
  src/subscreen/dowsing.cpp
)
