# Engine F's units, one a line, sorted (engines/f/CMakeLists.txt).
set(F_SOURCES
  port/kovat.cpp
  port/pending_services.cpp
  port/qzgame.cpp
  src/system/application.cpp
  src/system/heap.cpp
  src/system/main.cpp
  src/system/math_util.cpp
  src/system/rtc.cpp
  src/system/sys_task.cpp
  src/system/system.cpp
  src/system/varc.cpp)
