// What the tests watch: the 3D messages the library sends, the words it
// stages for the command port, and the stops it asks for.
#pragma once
#include <vector>

#include "base/qz_types.h"
#include "gx/g3.h"

namespace g2dtest {

struct Msg {
  u32 type;
  std::vector<s32> words;  // the packed parameters as 32-bit words
};

struct Staged {
  u32 opcode;
  u32 param;
};

std::vector<Msg> &Messages();
// The staged command-port words so far (the last one included), emptied.
std::vector<Staged> TakeStaged();

struct Terminated {};

}  // namespace g2dtest
