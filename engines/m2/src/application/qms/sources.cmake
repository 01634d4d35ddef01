# The sentence input: word tables and search, the controller, the areas' keys and touches, the view, its category panel, edit area, menu buttons and word window; the greeting sentence select.
set(M2_APP_QMS
  src/application/qms/qms_input_data.cpp
  src/application/qms/qms_input.cpp
  src/application/qms/qms_input_key.cpp
  src/application/qms/qms_view.cpp
  src/application/qms/qms_view_category.cpp
  src/application/qms/qms_view_edit.cpp
  src/application/qms/qms_view_menu.cpp
  src/application/qms/qms_view_wordwin.cpp
  src/application/qms/qms_select.cpp)
