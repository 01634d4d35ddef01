# The mystery gift application.
set(M2_APP_MYSTERY
  src/application/mystery/mystery_data.cpp
  src/application/mystery/mystery_net.cpp
)
