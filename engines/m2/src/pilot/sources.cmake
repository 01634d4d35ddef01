# The pilot area's units, in link order (engines/m2/CMakeLists.txt).
set(M2_PILOT
  src/pilot/map_fill.cpp
  src/pilot/rails.cpp
  src/pilot/special_places.cpp
  src/pilot/field_hooks.cpp
  src/pilot/story_hook.cpp)
