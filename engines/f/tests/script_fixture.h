// Scripts a case writes for the field to run: the common file of the
// case's archive 10, started by id 2000 + n.
#pragma once
#include <vector>

#include "fkit.h"
#include "romfix/romfix.h"
#include "script_ops.h"

namespace ftest {

inline bool WriteCommonScripts(const std::vector<fkit::FieldScript> &scripts) {
  std::vector<romfix::Bytes> members(fkit::kScriptMembers, romfix::Bytes{0});
  members[211] = romfix::ScriptFile(scripts);
  return romfix::WriteFile("a/0/1/0", romfix::Varc(members));
}

}  // namespace ftest
