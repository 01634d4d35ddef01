// Game folders for the end-to-end tests of the host programs.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

inline romfix::Bytes HostReadFile(const char *path) {
  std::ifstream f(path, std::ios::binary);
  return romfix::Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A game folder holding the image, its header.bin and the extraction marker,
// removed when the test program ends.
inline std::string HostGameFolder(const romfix::Bytes &rom, const char *prefix) {
  std::string dir = NewTempDir(prefix);
  romfix::WriteFile(dir + "/fixture.vhx", rom);
  romfix::WriteFile(dir + "/header.bin", romfix::Bytes(rom.begin(), rom.begin() + 512));
  romfix::WriteFile(dir + "/.qzport-extracted", romfix::Bytes{'1', '\n'});
  return dir;
}
