# The battle subway's records viewer.
set(M2_APP_SUBWAY_RECORDS
  src/application/subway_records/bsubway_records.cpp)
