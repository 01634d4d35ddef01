# The start flow: boot screens, title and start menu.
set(M2_APP_TITLE
  src/application/title/boot_screens.cpp
  src/application/title/title.cpp
  src/application/title/startmenu.cpp)
