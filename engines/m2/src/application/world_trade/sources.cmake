# The trade station: its frame, the entry, the print work and the wish routines.
set(M2_APP_WORLD_TRADE
  src/application/world_trade/world_trade.cpp
  src/application/world_trade/world_trade_enter.cpp
  src/application/world_trade/world_trade_print.cpp
  src/application/world_trade/world_trade_deposit.cpp
  src/application/world_trade/world_trade_sublcd.cpp
  src/application/world_trade/world_trade_title.cpp
  src/application/world_trade/world_trade_box.cpp
  src/application/world_trade/world_trade_input.cpp
)
