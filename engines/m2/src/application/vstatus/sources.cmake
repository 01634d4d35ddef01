# The creature status screen.
set(M2_APP_VSTATUS
  src/application/vstatus/vstatus.cpp
  src/application/vstatus/vstatus_disp.cpp
  src/application/vstatus/vsta_oam.cpp
  src/application/vstatus/vstatus_info.cpp
  src/application/vstatus/vstatus_skill.cpp
  src/application/vstatus/vsta_ribbon.cpp
  src/application/vstatus/vsta_sub.cpp)
