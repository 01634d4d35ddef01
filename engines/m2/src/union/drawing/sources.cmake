# The drawing board: its commands, strokes and screen.
set(M2_UNION_DRAWING
  src/union/drawing/drawing_comm.cpp
  src/union/drawing/drawing.cpp
  src/union/drawing/drawing_proc.cpp
)
