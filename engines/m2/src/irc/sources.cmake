# Infrared battle matching: its exchange and its screen.
set(M2_IRC
  src/irc/irc_match_exchange.cpp
  src/irc/irc_match_screen.cpp
)
