# The code input application.
set(M2_APP_CODE_INPUT
  src/application/code_input/code_input.cpp)
