# The battle area: the battle process, its numbering, the creature
# containers, the local setup sequences, the work's queries, and the server
# flow's move sequence, move execution and move effect categories.
set(M2_BATTLE
  src/battle/btl_main.cpp
  src/battle/btl_pos.cpp
  src/battle/vosk_con.cpp
  src/battle/btl_setup_alone.cpp
  src/battle/btl_main_query.cpp
  src/battle/btl_svflow_fight.cpp
  src/battle/btl_svflow_exec.cpp
  src/battle/btl_svflow_effect.cpp
  src/battle/btl_server.cpp
  src/battle/btl_server_flow.cpp)
