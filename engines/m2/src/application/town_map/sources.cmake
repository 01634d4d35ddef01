# The town map: its place table and the application.
set(M2_TOWN_MAP
  src/application/town_map/town_map_data.cpp
  src/application/town_map/town_map.cpp)
