# The party list.
set(M2_APP_VOSK_LIST
  src/application/vosk_list/vosk_list.cpp
  src/application/vosk_list/vosk_list_disp.cpp
  src/application/vosk_list/vosk_list_main.cpp
  src/application/vosk_list/vosk_list_msg.cpp
  src/application/vosk_list/vosk_list_plate.cpp
  src/application/vosk_list/net_sync.cpp
  src/application/vosk_list/status_rcv.cpp
  src/application/vosk_list/vosk_list_battle.cpp
  src/application/vosk_list/vosk_list_demo.cpp)
