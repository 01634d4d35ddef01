# The bag application's units: engines/m2/CMakeLists.txt links them after
# the battle's; a new unit goes at the end.
set(M2_APP_BAG
  src/application/bag/item_menu.cpp
  src/application/bag/item_menu_sort.cpp
  src/application/bag/item_menu_action.cpp
  src/application/bag/item_menu_disp.cpp)
