# The applications' display frame and its members.
set(M2_APP_GRAPHIC
  src/application/app_graphic/app_graphic.cpp)
