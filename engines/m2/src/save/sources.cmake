# The outside save (its code is overlay 331).
set(M2_SAVE
  src/save/save_outside.cpp)
