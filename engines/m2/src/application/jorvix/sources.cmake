# Game sync: its menu, the process with its screens, downloads and receiving.
set(M2_APPLICATION_JORVIX
  src/application/jorvix/jorvix_download.cpp
  src/application/jorvix/jorvix_disp.cpp
  src/application/jorvix/jorvix.cpp
  src/application/jorvix/jorvix_receive.cpp
  src/application/jorvix/jorvix_menu.cpp
)
