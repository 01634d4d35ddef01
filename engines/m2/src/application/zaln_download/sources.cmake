# The world tournament download.
set(M2_APP_ZALN_DOWNLOAD
  src/application/zaln_download/zaln_download.cpp)
