# The Wi-Fi club: its process and states, records and commands, room map, screens and menus.
set(M2_NET_CLUB
  src/net/club/wifi_status.cpp
)
