# The end screen.
set(M2_DEMO_THE_END
  src/demo/the_end/the_end.cpp)
