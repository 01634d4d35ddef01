# The musical: participants, programs, the prop table and its drawing, the link, and the stage.
set(M2_APP_MUSICAL
  src/application/musical/musical_system.cpp
  src/application/musical/musical_mcss.cpp
  src/application/musical/musical_draw.cpp
  src/application/musical/mus_comm.cpp
  src/application/musical/sta_acting.cpp
  src/application/musical/sta_act_script.cpp
  src/application/musical/sta_act_command.cpp
  src/application/musical/sta_act_vosk.cpp
  src/application/musical/sta_act_stage.cpp
  src/application/musical/sta_act_item.cpp
  src/application/musical/sta_act_audience.cpp
  src/application/musical/sta_act_button.cpp
  src/application/musical/dup_fitting_item.cpp
  src/application/musical/dup_fitting_rule.cpp
  src/application/musical/dup_fitting.cpp)
