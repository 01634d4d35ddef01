# The spin trade: its process, link commands, gathering, game and disc.
set(M2_APP_SPIN_TRADE
  src/application/spin_trade/spin_trade_proc.cpp
  src/application/spin_trade/spin_trade_comm.cpp
  src/application/spin_trade/spin_trade_receipt.cpp
  src/application/spin_trade/spin_trade_main.cpp
  src/application/spin_trade/spin_trade_disc.cpp
)
