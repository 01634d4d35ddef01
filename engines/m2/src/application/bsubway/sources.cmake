# The battle subway's online mode.
set(M2_APP_BSUBWAY
  src/application/bsubway/wifi_bsubway.cpp
  src/application/bsubway/wifi_bsubway_jobs.cpp
  src/application/bsubway/wifi_bsubway_view.cpp
)
