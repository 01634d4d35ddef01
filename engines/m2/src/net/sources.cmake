# The network layer's units: the facade, the packet system and its queue.
set(M2_NET
  src/net/qjl_net.cpp
  src/net/net_system.cpp
  src/net/net_queue.cpp)
