# The online data service: its client and its wrapper.
set(M2_APP_VOSK_NET
  src/application/vosk_net/vosk_net.cpp
  src/application/vosk_net/qdz_rap.cpp
)
