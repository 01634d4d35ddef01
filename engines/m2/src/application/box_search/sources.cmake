# The box search.
set(M2_APP_BOX_SEARCH
  src/application/box_search/box_search.cpp
  src/application/box_search/box_search_list.cpp)
