# Mystery gift: its widgets, the card album and the gift card view.
set(M2_APP_MYSTERY
  src/application/mystery/mystery_widgets.cpp
  src/application/mystery/mystery_album.cpp
  src/application/mystery/mystery_card_view.cpp)
