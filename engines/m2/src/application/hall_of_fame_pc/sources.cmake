# The hall-of-fame viewer of the PC.
set(M2_APP_HALL_OF_FAME_PC
  src/application/hall_of_fame_pc/hall_of_fame_pc_main.cpp
  src/application/hall_of_fame_pc/hall_of_fame_pc_seq.cpp
  src/application/hall_of_fame_pc/hall_of_fame_pc_ui.cpp
  src/application/hall_of_fame_pc/hall_of_fame_pc_obj.cpp
  src/application/hall_of_fame_pc/hall_of_fame_pc_bmp.cpp)
