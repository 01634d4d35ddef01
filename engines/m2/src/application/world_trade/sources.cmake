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
  src/application/world_trade/world_trade_records.cpp
  src/application/world_trade/world_trade_upload.cpp
  src/application/world_trade/world_trade_demo.cpp
  src/application/world_trade/world_trade_status.cpp
  src/application/world_trade/world_trade_search.cpp
  src/application/world_trade/world_trade_myvosk.cpp
  src/application/world_trade/world_trade_partner.cpp
)
