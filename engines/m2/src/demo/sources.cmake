# The demo scenes' shared parts: the 3D demo's scene data and capture, and the
# graphics frame the scenes own.
set(M2_DEMO
  src/demo/cdemo/cdemo_script.cpp
  src/demo/demo3d_data.cpp
  src/demo/demo_graphic.cpp)
