# The creature index.
set(M2_APP_VOSKZUV
  src/application/voskzuv/voskzuv.cpp
  src/application/voskzuv/voskzuv_common.cpp)
