# The link battle's team selection of the Wi-Fi club.
set(M2_APP_BATTLE_SELECT
  src/application/battle_select/battle_select.cpp)
