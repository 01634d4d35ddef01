# The port folder's units: the game entry and the least bodies, one file per
# subsystem that owns them, in link order (engines/m2/CMakeLists.txt).
set(M2_PORT
  port/qzgame.cpp
  port/pending_battle.cpp
  port/pending_battle_client.cpp
  port/pending_communication.cpp
  port/pending_local_link.cpp)
