# The globe.
set(M2_APP_NYTHIAV
  src/application/nythiav/nythiav.cpp)
