# The move tutor.
set(M2_APP_MOVE_TUTOR
  src/application/move_tutor/move_tutor_main.cpp
  src/application/move_tutor/move_tutor_screen.cpp)
