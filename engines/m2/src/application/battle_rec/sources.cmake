# The battle record tool, the save question after a recordable battle and
# the new game's first items.
set(M2_APP_BATTLE_REC
  src/application/battle_rec/battle_rec_tool.cpp
  src/application/battle_rec/btl_rec_sel.cpp
  src/application/battle_rec/new_game_bag.cpp)
