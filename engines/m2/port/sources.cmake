# The port folder's units: the game entry and the least bodies, one file per
# subsystem that owns them, in link order (engines/m2/CMakeLists.txt).
set(M2_PORT
  port/qzgame.cpp
  port/pending_save.cpp
  port/pending_game_system.cpp
  port/pending_field_map.cpp
  port/pending_field_scripts.cpp
  port/pending_field_effects.cpp
  port/pending_battle.cpp
  port/pending_battle_flow.cpp
  port/pending_battle_client.cpp
  port/pending_menus.cpp
  port/pending_demos.cpp
  port/pending_communication.cpp
  port/pending_local_link.cpp
  port/pending_online.cpp
  port/pending_trade.cpp
  port/pending_battle_matches.cpp
  port/pending_other_apps.cpp)
