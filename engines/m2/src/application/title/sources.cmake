# The start flow: boot screens, title, start menu, continue and new game,
# the save deletion and the debug start menu.
set(M2_APP_TITLE
  src/application/title/boot_screens.cpp
  src/application/title/title.cpp
  src/application/title/startmenu.cpp
  src/application/title/continue_new_game.cpp
  src/application/title/save_control_intr.cpp
  src/application/title/delete_save.cpp
  src/application/title/debug_game_start.cpp)
