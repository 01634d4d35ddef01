# The network layer's units: the facade, the packet system and its queue, the command tables, the handles, the state machine, large transfers, the changeover and the error screen.
set(M2_NET
  src/net/qjl_net.cpp
  src/net/net_system.cpp
  src/net/net_queue.cpp
  src/net/net_command.cpp
  src/net/net_handle.cpp
  src/net/net_state.cpp
  src/net/net_ldata.cpp
  src/net/net_iw.cpp
  src/net/net_err.cpp)
