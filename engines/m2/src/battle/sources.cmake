# The battle area: the battle process, its numbering, the creature
# containers, the local and link setup sequences, the work's queries, the
# return to the field, and the server flow's move sequence, execution,
# effect categories, damage and HP.
set(M2_BATTLE
  src/battle/btl_main.cpp
  src/battle/btl_pos.cpp
  src/battle/vosk_con.cpp
  src/battle/btl_setup_alone.cpp
  src/battle/btl_main_query.cpp
  src/battle/btl_setup_comm.cpp
  src/battle/event_battle_return.cpp
  src/battle/btl_svflow_calc.cpp
  src/battle/btl_svflow_hp.cpp
  src/battle/btl_svflow_damage.cpp
  src/battle/btl_svflow_fight.cpp
  src/battle/btl_svflow_exec.cpp
  src/battle/btl_svflow_effect.cpp)
