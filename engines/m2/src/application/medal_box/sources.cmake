# The medal box.
set(M2_APP_MEDAL_BOX
  src/application/medal_box/medal_box_app.cpp
  src/application/medal_box/medal_box_data.cpp
  src/application/medal_box/medal_box_disp.cpp
  src/application/medal_box/medal_box_seq.cpp)
