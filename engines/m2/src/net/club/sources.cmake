# The Wi-Fi club: its process and states, records and commands, room map, screens and menus.
set(M2_NET_CLUB
  src/net/club/wifi_p2p_match.cpp
  src/net/club/wifi_p2p_match_nego.cpp
  src/net/club/wifi_mcr.cpp
  src/net/club/wifi_p2p_match_menu.cpp
  src/net/club/wifi_p2p_match_view.cpp
  src/net/club/wifi_p2p_match_draw.cpp
  src/net/club/wifi_status.cpp
)
