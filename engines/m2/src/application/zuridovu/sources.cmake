# The film studio: its run-time system and the film battle's screens.
set(M2_APP_ZURIDOVU
  src/application/zuridovu/zuridovu_system.cpp)
# The film battle's scenario and choice screens.
list(APPEND M2_APP_ZURIDOVU
  src/application/zuridovu/b_scenario_main.cpp
  src/application/zuridovu/b_scenario_graphic.cpp
  src/application/zuridovu/b_choice_main.cpp)
# The film studio's count-down, movie book and record monitor.
list(APPEND M2_APP_ZURIDOVU
  src/application/zuridovu/vskw_count.cpp
  src/application/zuridovu/vskw_book.cpp
  src/application/zuridovu/vskw_book_screen.cpp
  src/application/zuridovu/vskw_record_monitor.cpp)
# The film studio's select screen, briefing and credits.
list(APPEND M2_APP_ZURIDOVU
  src/application/zuridovu/vskw_selectscreen.cpp
  src/application/zuridovu/vskw_selectscreen_proc.cpp
  src/application/zuridovu/vskw_briefing.cpp
  src/application/zuridovu/vskw_briefing_main.cpp
  src/application/zuridovu/vskw_briefing_credits.cpp)
# The display frame the film studio's screens share.
list(APPEND M2_APP_ZURIDOVU
  src/application/zuridovu/vskw_frame.cpp)
