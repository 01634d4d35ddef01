# The sentence input: word tables and search, the controller, the areas' keys and touches, the view, its category panel and its word window.
set(M2_APP_QMS
  src/application/qms/qms_input_data.cpp
  src/application/qms/qms_input.cpp
  src/application/qms/qms_input_key.cpp
  src/application/qms/qms_view.cpp
  src/application/qms/qms_view_category.cpp
  src/application/qms/qms_select.cpp
  src/application/qms/qms_view_wordwin.cpp)
