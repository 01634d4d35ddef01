# The options application.
set(M2_APP_OPTIONS
  src/application/options/config_panel.cpp)
