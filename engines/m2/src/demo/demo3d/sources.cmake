# The 3D demo: the process with its engine and the timed command system.
set(M2_DEMO_DEMO3D
  src/demo/demo3d/demo3d.cpp
  src/demo/demo3d/demo3d_cmd.cpp)
