// Files the build makes or keeps for a test program (a kit, another program,
// a folder of expected files), found from where the running program lies.
// The build names each by its path from the program (qz_test_path), so the
// units that name one compile the same in every checkout and a compiler
// cache shares them.
#pragma once
#include <string>

// <the running program's folder>/<relative>, made plain.
std::string BesideProgram(const char *relative);

// BesideProgram(relative), which must exist: when nothing is there, says
// which file is missing (`what`) and where it was looked for, and ends the
// program with status 2.
std::string BuildFile(const char *relative, const char *what);
