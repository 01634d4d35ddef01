# The battle trial facility's certificate.
set(M2_APP_QRH_AWARD
  src/application/qrh_award/qrh_award.cpp)
