# The hall-of-fame demo: its sequence and services, and its 2D objects.
set(M2_DEMO_HALL_OF_FAME
  src/demo/hall_of_fame/hall_of_fame_demo_main.cpp
  src/demo/hall_of_fame/hall_of_fame_demo_obj.cpp)
