# The online services' request wrapper, and the Wi-Fi login and logout.
set(M2_NET_ONLINE
  src/net/online/qhttp_rap.cpp
  src/net/online/wifi_login_disp.cpp
  src/net/online/wifi_login.cpp
  src/net/online/wifi_logout.cpp
)
