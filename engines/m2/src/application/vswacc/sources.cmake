# The companion world's account screen.
set(M2_APP_VSWACC
  src/application/vswacc/vswacc.cpp
  src/application/vswacc/vswacc_screen.cpp
)
