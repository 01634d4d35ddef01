# The festival mission application: its process, screens, result and log reader.
set(M2_APP_FMISSION
  src/application/fmission/fmission_app.cpp
  src/application/fmission/fmission_app_draw.cpp
  src/application/fmission/fmission_logf_app.cpp)
