# The creature index.
set(M2_APP_VOSKZUV
  src/application/voskzuv/voskzuv.cpp
  src/application/voskzuv/voskzuv_common.cpp
  src/application/voskzuv/voskzuv_detail.cpp
  src/application/voskzuv/voskzuv_detail_info.cpp
  src/application/voskzuv/voskzuv_detail_touchbar.cpp
  src/application/voskzuv/voskzuv_detail_voice.cpp
  src/application/voskzuv/voskzuv_info.cpp
  src/application/voskzuv/voskzuv_info_icons.cpp
  src/application/voskzuv/voskzuv_list.cpp
  src/application/voskzuv/voskzuv_list_disp.cpp
  src/application/voskzuv/voskzuv_registration.cpp
  src/application/voskzuv/voskzuv_detail_graphic.cpp
  src/application/voskzuv/voskzuv_search.cpp
  src/application/voskzuv/voskzuv_search_engine.cpp
  src/application/voskzuv/voskzuv_search_disp.cpp
  src/application/voskzuv/voskzuv_search_main.cpp)
