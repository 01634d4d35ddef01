# The message after a lost battle.
set(M2_DEMO_BATTLE_LOSE_MESSAGE
  src/demo/battle_lose_message/battle_lose_message.cpp)
