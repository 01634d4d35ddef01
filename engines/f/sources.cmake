# Engine F's units, one a line, sorted (engines/f/CMakeLists.txt).
set(F_SOURCES
  port/kovat.cpp
  port/pending_services.cpp
  port/qzgame.cpp
  src/system/application.cpp
  src/system/main.cpp)
