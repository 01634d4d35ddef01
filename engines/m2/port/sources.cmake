# The port folder's units: the game entry and the least bodies, in link order
# (engines/m2/CMakeLists.txt).
set(M2_PORT
  port/qzgame.cpp
  port/pending_services.cpp)
