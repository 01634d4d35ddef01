# The Wi-Fi notes: the process and mode select, the friend list, and the
# code and friend pages.
set(M2_APP_WIFI_NOTE
  src/application/wifi_note/wifi_note.cpp
  src/application/wifi_note/wifi_note_list.cpp
  src/application/wifi_note/wifi_note_pages.cpp
)
