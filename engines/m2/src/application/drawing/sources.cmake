# The drawing board's teardown: its windows, backgrounds and text buffers.
set(M2_APP_DRAWING
  src/application/drawing/drawing_free.cpp
)
