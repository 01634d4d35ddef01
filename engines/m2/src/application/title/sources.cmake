# The start flow: boot screens, title, start menu, continue and new game.
set(M2_APP_TITLE
  src/application/title/boot_screens.cpp
  src/application/title/title.cpp
  src/application/title/startmenu.cpp
  src/application/title/continue_new_game.cpp
  src/application/title/save_control_intr.cpp)
