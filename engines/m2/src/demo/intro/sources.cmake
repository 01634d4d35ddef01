# The new game's introduction: its messages, sprites, model and particles,
# and the process with its script machine.
set(M2_DEMO_INTRO
  src/demo/intro/intro_parts.cpp
  src/demo/intro/intro_proc.cpp)
