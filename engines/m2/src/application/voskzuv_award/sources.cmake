# The creature index diplomas.
set(M2_APP_VOSKZUV_AWARD
  src/application/voskzuv_award/voskzuv_award.cpp)
