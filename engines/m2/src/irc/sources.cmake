# Infrared battle matching: its exchange and its screen.
set(M2_IRC
  src/irc/irc_match_exchange.cpp
  src/irc/irc_match_screen.cpp
  src/irc/compatible_irc_sys.cpp
  src/irc/irc_app_bar.cpp
  src/irc/irc_compatible.cpp
  src/irc/irc_screen.cpp
  src/irc/irc_compat_menu.cpp
  src/irc/irc_rhythm_check.cpp
  src/irc/irc_sync_check.cpp
  src/irc/irc_compat_result.cpp
  src/irc/irc_ranking_list.cpp
  src/irc/irc_ranking.cpp
)
