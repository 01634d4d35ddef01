# The tournament entrance's win record screen.
set(M2_APP_WIN_RECORD
  src/application/win_record/win_record.cpp)
