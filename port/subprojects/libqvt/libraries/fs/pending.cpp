// Least forms of services that the file system calls before their own
// subsystems exist.
#include <cstdio>
#include <cstdlib>

#include "fs/fs_internal.h"

// The extraction dialog comes with the launcher window. Until then nothing
// can put the ROM's files into the game folder, and asking again would
// never end.
void SIM_ShowRomExtractionDialog(void) {
  std::fprintf(stderr, "qzport: the game folder holds no ROM files (no header.bin): extract a ROM image there\n");
  std::fflush(nullptr);
  std::exit(1);
}
