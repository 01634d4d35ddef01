# The evolution scene: its process, the pieces spiral, the burst effect and the view.
set(M2_DEMO_EVOLUTION
  src/demo/evolution/evolution_demo_pieces.cpp
  src/demo/evolution/evolution_demo_effect.cpp
  src/demo/evolution/evolution_demo_view.cpp
  src/demo/evolution/evolution_demo.cpp)
