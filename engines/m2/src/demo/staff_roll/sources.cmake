# The staff roll and its pictures.
set(M2_DEMO_STAFF_ROLL
  src/demo/staff_roll/staff_roll.cpp
  src/demo/staff_roll/staff_roll_picture.cpp)
