# The link application: its shell, its widget kit and its networking.
set(M2_APP_KEY_SYSTEM
  src/application/key_system/key_system.cpp
  src/application/key_system/key_system_ui.cpp
  src/application/key_system/key_system_net.cpp
  src/application/key_system/key_system_key.cpp
  src/application/key_system/key_system_flow.cpp)
