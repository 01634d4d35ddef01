# The film studio: its run-time system and the film battle's screens.
set(M2_APP_ZURIDOVU
  src/application/zuridovu/zuridovu_system.cpp
  src/application/zuridovu/vskw_count.cpp
  src/application/zuridovu/vskw_book.cpp
  src/application/zuridovu/vskw_book_screen.cpp
  src/application/zuridovu/vskw_record_monitor.cpp)
