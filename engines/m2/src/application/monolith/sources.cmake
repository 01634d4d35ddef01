# The monolith's units: the shell, then its screens.
set(M2_APP_MONOLITH
  src/application/monolith/monolith.cpp
  src/application/monolith/monolith_tool.cpp
  src/application/monolith/monolith_top.cpp
  src/application/monolith/monolith_power.cpp
  src/application/monolith/monolith_mission_select.cpp
  src/application/monolith/monolith_mission_info.cpp
)
