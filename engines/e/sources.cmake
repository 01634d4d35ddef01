# Engine E's units, one a line, sorted (engines/e/CMakeLists.txt).
set(E_SOURCES
  port/pending_services.cpp
  port/qzgame.cpp
  port/vaz.cpp
  src/sound/sound.cpp
  src/sound/sound_init.cpp
  src/system/heap.cpp
  src/system/keypad.cpp
  src/system/main.cpp
  src/system/math_util.cpp
  src/system/overlay_manager.cpp
  src/system/qjx_rtc.cpp
  src/system/sys_task.cpp
  src/system/varc.cpp
  src/text/font.cpp
  src/text/string_util.cpp
)
