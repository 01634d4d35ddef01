# The storage box.
set(M2_APP_BOX2
  src/application/box2/box2_main.cpp
  src/application/box2/box2_data.cpp
  src/application/box2/box2_info.cpp
  src/application/box2/box2_move.cpp
  src/application/box2/box2_icon_move.cpp
  src/application/box2/box2_key_move.cpp
  src/application/box2/box2_touch.cpp
  src/application/box2/box2_bg.cpp
  src/application/box2/box2_bmp.cpp
  src/application/box2/box2_frame.cpp
  src/application/box2/box2_obj.cpp
  src/application/box2/box2_ui.cpp
  src/application/box2/box2_seq.cpp
  src/application/box2/box2_withdraw.cpp)
