# The party list.
set(M2_APP_VOSK_LIST
  src/application/vosk_list/vosk_list.cpp
  src/application/vosk_list/vosk_list_disp.cpp
  src/application/vosk_list/net_sync.cpp)
