// A launcher core double whose answers each start-up case sets.
#pragma once

struct FakeLc {
  int flat = 0;
  int migrate = 1;
  int startMode = 0;
  int lastGame = -1;     // row index, or -1
  int hasRom = 0;
  int hasFiles = 0;
  int testFailures = 0;
  int inits = 0;         // LC_Init calls
  int imports = 0;       // LC_ImportRom calls
  int noDigests = 0;     // the rows carry no digest (a build made without them)
  int noGameData = 0;    // the engines' tables find no rows (a build made without the ROMs)
};
extern FakeLc gFakeLc;
