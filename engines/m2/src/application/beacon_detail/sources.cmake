# The beacon detail application: its process and its pages.
set(M2_APP_BEACON_DETAIL
  src/application/beacon_detail/beacon_detail.cpp
  src/application/beacon_detail/beacon_detail_sub.cpp)
