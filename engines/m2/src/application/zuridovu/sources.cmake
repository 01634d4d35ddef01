# The film studio: its run-time system and the film battle's screens.
set(M2_APP_ZURIDOVU
  src/application/zuridovu/zuridovu_system.cpp
  src/application/zuridovu/vskw_selectscreen.cpp
  src/application/zuridovu/vskw_selectscreen_proc.cpp
  src/application/zuridovu/vskw_briefing.cpp
  src/application/zuridovu/vskw_briefing_main.cpp
  src/application/zuridovu/vskw_briefing_credits.cpp)
