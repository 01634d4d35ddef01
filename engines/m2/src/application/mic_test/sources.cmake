# The microphone test of the title and start menus.
set(M2_APP_MIC_TEST
  src/application/mic_test/mic_test.cpp)
