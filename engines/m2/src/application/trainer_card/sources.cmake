# The trainer card screen, its text and actors, its signature, and the badge case.
set(M2_APP_TRAINER_CARD
  src/application/trainer_card/trcard_screen.cpp
  src/application/trainer_card/trcard_bmp.cpp
  src/application/trainer_card/trcard_sign.cpp
  src/application/trainer_card/badge_view.cpp
  src/application/trainer_card/medal_info.cpp)
