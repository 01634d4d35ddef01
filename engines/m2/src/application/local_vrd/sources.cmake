# The video-call device's process in the field and its pieces.
set(M2_APP_LOCAL_VRD
  src/application/local_vrd/local_vrd_sys.cpp
  src/application/local_vrd/local_vrd_graphic.cpp
  src/application/local_vrd/local_vrd_util.cpp
  src/application/local_vrd/local_vrd_chara.cpp
  src/application/local_vrd/local_vrd_menu.cpp
  src/application/local_vrd/local_vrd_person.cpp
  src/application/local_vrd/local_vrd_call_data.cpp
  src/application/local_vrd/local_vrd_secret.cpp
  src/application/local_vrd/local_vrd_script.cpp
  src/application/local_vrd/local_vrd_vsk_select.cpp
  src/application/local_vrd/local_vrd_call_select.cpp
  src/application/local_vrd/local_vrd_callers.cpp
  src/application/local_vrd/local_vrd_call_mode.cpp)
