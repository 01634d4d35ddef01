# The network layer's units: the facade, the packet system and its queue, the command tables, the handles the state machine, the wireless device, pipe and helper, the online library start, the friend roster, the access-point helper and the beacon status.
set(M2_NET
  src/net/qjl_net.cpp
  src/net/net_system.cpp
  src/net/net_queue.cpp
  src/net/net_command.cpp
  src/net/net_handle.cpp
  src/net/net_state.cpp
  src/net/net_dev.cpp
  src/net/net_whpipe.cpp
  src/net/wih.cpp
  src/net/xnc_rap_common.cpp
  src/net/wifi_list.cpp
  src/net/wih_xnc.cpp
  src/net/beacon_status.cpp)
