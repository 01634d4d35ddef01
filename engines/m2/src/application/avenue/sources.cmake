# The avenue's system: its person views and slot grids, rank, shops and
# raffles, visitors and visits, entries, records and conversions.
set(M2_APP_AVENUE
  src/application/avenue/resort_data.cpp
  src/application/avenue/resort_sys.cpp
  src/application/avenue/resort_visit.cpp
  src/application/avenue/resort_entry.cpp
  src/application/avenue/resort_texts.cpp
  src/application/avenue/resort_shop.cpp
  src/application/avenue/resort_shop_screen.cpp)
