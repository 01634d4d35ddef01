# The starter selection: its scene and its process.
set(M2_APP_VSEL
  src/application/vsel/vsel_scene.cpp
  src/application/vsel/vsel.cpp)
