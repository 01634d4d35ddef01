# The festival mission application: its result and log reader.
set(M2_APP_FMISSION
  src/application/fmission/fmission_logf_app.cpp)
