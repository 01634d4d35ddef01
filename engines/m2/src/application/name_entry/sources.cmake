# The name entry: the name box with its composition, and the word checks.
set(M2_APP_NAME_ENTRY
  src/application/name_entry/name_entry_box.cpp
  src/application/name_entry/name_entry_prof_word.cpp
  src/application/name_entry/name_entry_keyboard.cpp
  src/application/name_entry/name_entry.cpp)
