# The common download module: a block of data from delivery beacons or the
# download service, received while its caller keeps drawing.
set(M2_NET_DOWNLOAD
  src/net/download/net_common_download.cpp)
