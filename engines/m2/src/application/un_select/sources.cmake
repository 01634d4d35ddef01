# The visitors' tower's floor selection.
set(M2_APP_UN_SELECT
  src/application/un_select/un_select.cpp)
