# The battle recorder.
set(M2_APP_BATTLE_RECORDER
  src/application/battle_recorder/br_main.cpp
  src/application/battle_recorder/br_proc_sys.cpp
  src/application/battle_recorder/br_util.cpp
  src/application/battle_recorder/br_sidebar.cpp
  src/application/battle_recorder/br_vosksearch.cpp
  src/application/battle_recorder/br_record.cpp
  src/application/battle_recorder/br_res.cpp
  src/application/battle_recorder/br_btn.cpp
  src/application/battle_recorder/br_ball.cpp
  src/application/battle_recorder/br_start_menu.cpp
  src/application/battle_recorder/br_rndmatch.cpp
  src/application/battle_recorder/br_btlsubway.cpp
  src/application/battle_recorder/br_bvsend.cpp
  src/application/battle_recorder/br_bvsave.cpp
  src/application/battle_recorder/br_musical.cpp)
