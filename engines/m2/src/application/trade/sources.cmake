# The trade application: its frame, link commands, rounds and display set-up.
set(M2_APP_TRADE
  src/application/trade/voskel_trade.cpp
  src/application/trade/voskel_trade_net.cpp
  src/application/trade/voskel_trade_round.cpp
  src/application/trade/voskeltrade_2d.cpp
  src/application/trade/voskeltrade_2d_strip.cpp
  src/application/trade/vosktrade_save_msg.cpp
  src/application/trade/vosktrade_3d_scene.cpp
  src/application/trade/vosktrade_3d_sprites.cpp
  src/application/trade/trade_mcss_move.cpp
  src/application/trade/voskel_trade_demo_lead_in.cpp
  src/application/trade/voskel_trade_irc_demo.cpp
  src/application/trade/voskel_trade_demo.cpp
)
