# The tournament download application: its screens, slots and records.
set(M2_APP_T_DOWNLOAD
  src/application/t_download/t_download_save.cpp
  src/application/t_download/t_download_util.cpp
  src/application/t_download/t_download.cpp)
