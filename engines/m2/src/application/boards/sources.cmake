# The route map board and the undersea tunnel board.
set(M2_APP_BOARDS
  src/application/boards/boards.cpp)
