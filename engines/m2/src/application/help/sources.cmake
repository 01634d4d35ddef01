# The communication hub's help pages.
set(M2_APP_HELP
  src/application/help/qy_help.cpp
)
