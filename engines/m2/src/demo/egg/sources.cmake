# The egg hatching scene: its process and its view.
set(M2_DEMO_EGG
  src/demo/egg/egg_demo.cpp)
