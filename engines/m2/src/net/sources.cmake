# The network layer's units: the facade, the packet system and its queue, the command tables, the handles, the state machine, large transfers, the changeover, the error screen, the wireless and infrared devices, the wireless pipe and helper, and the game beacon.
set(M2_NET
  src/net/qjl_net.cpp
  src/net/net_system.cpp
  src/net/net_queue.cpp
  src/net/net_command.cpp
  src/net/net_handle.cpp
  src/net/net_state.cpp
  src/net/net_dev.cpp
  src/net/net_irc.cpp
  src/net/net_whpipe.cpp
  src/net/wih.cpp
  src/net/game_beacon.cpp
  src/net/game_beacon_sys.cpp
  src/net/game_beacon_broadcast.cpp
  src/net/net_ldata.cpp
  src/net/net_iw.cpp
  src/net/net_err.cpp)
