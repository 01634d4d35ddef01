# The game-clear save scene.
set(M2_DEMO_GAME_CLEAR_SAVE
  src/demo/game_clear_save/game_clear_save.cpp)
