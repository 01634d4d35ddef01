# The in-game manual: its process and data, and its screens.
set(M2_APP_MANUAL
  src/application/manual/manual.cpp
  src/application/manual/manual_screens.cpp)
