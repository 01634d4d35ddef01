# The link application: its shell, its widget kit and its networking.
set(M2_APP_KEY_SYSTEM
  src/application/key_system/key_system.cpp
  src/application/key_system/key_system_ui.cpp
  src/application/key_system/key_system_net.cpp
  src/application/key_system/key_system_key.cpp
  src/application/key_system/data_convert.cpp
  src/application/key_system/key_system_flow.cpp)
# The radar transfer.
list(APPEND M2_APP_KEY_SYSTEM
  src/application/key_system/tirvel_data.cpp
  src/application/key_system/tirvel_flow.cpp
  src/application/key_system/tirvel_icons.cpp)
