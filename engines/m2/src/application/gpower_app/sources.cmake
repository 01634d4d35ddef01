# The pass power application of the lower screen.
set(M2_APP_GPOWER_APP
  src/application/gpower_app/gpower_app.cpp)
