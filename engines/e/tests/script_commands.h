// The command families' cases on the kit's continued game: map A's script
// 1 written with the kit's script writer and run to its end through the
// field's own script task, its variables read back.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "e/field_system.h"
#include "e/script.h"
#include "e/services.h"
#include "continued_field.h"
#include "e_test.h"
#include "script_ops.h"

namespace etest {

class ScriptCommands : public ContinuedOnMapA {
 protected:
  // Map A's script 1 is `script`, started as a scene would start it.
  void Start(const ekit::Script &script) {
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<ekit::Script>{script});
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
    ASSERT_NE(QZ_NS::StartMapSceneScript(fs_, 1, nullptr), nullptr);
  }
  void Run(const ekit::Script &script) {
    ASSERT_NO_FATAL_FAILURE(Start(script));
    ASSERT_TRUE(UntilIdle(400)) << "the script never ended";
  }
  u16 Var(u16 id) { return QZ_NS::FieldSystem_VarGet(fs_, id); }
  void SetVar(u16 id, u16 value) { QZ_NS::FieldSystem_VarSet(fs_, id, value); }
};

} // namespace etest
