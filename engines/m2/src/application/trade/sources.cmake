# The trade application: its frame, link commands, rounds and display set-up.
set(M2_APP_TRADE
  src/application/trade/voskel_trade.cpp
  src/application/trade/voskel_trade_net.cpp
  src/application/trade/voskel_trade_round.cpp
  src/application/trade/voskel_trade_band.cpp
  src/application/trade/voskel_trade_choice.cpp
  src/application/trade/vosktrade_3d_cube.cpp
  src/application/trade/voskeltrade_2d.cpp
  src/application/trade/voskeltrade_2d_strip.cpp
  src/application/trade/voskeltrade_2d_sprites.cpp
  src/application/trade/vosktrade_save_msg.cpp
  src/application/trade/voskeltrade_nego.cpp
  src/application/trade/voskeltrade_nego_flow.cpp
  src/application/trade/voskeltrade_nego_check.cpp
  src/application/trade/vosktrade_save_cards.cpp
  src/application/trade/vosktrade_save.cpp
)
