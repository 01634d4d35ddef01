# Mystery gift: its widgets, the card album, the gift card view, the gift
# checks, the gift network, the receive effect and the application's process.
set(M2_APP_MYSTERY
  src/application/mystery/mystery_widgets.cpp
  src/application/mystery/mystery_album.cpp
  src/application/mystery/mystery_card_view.cpp
  src/application/mystery/mystery_data.cpp
  src/application/mystery/mystery_net.cpp
  src/application/mystery/mystery_effect.cpp
  src/application/mystery/mystery_gift.cpp
)
