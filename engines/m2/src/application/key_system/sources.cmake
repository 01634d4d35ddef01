# The link application: its shell and its widget kit.
set(M2_APP_KEY_SYSTEM
  src/application/key_system/key_system.cpp
  src/application/key_system/key_system_ui.cpp)
