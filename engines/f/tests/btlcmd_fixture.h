// Script commands run one by one as a subscript of a running battle; the
// jumps they take leave a marker the case reads.
#pragma once
#include <utility>

#include "f/battle_script.h"

#include "battle_fixture.h"

namespace ftest {

class CommandTest : public BattleScriptTest {
 protected:
  static constexpr u32 kMarker = 56;  // a free script variable
  static constexpr u32 kMember = 400;
  // Runs the commands as a subscript, then reads the marker the jumps leave:
  // 1, 2 or 3 for jump A, B or C, 4 when none was taken.
  static u32 Run(QZ_NS::BattleSystem *sys, QZ_NS::BattleContext *ctx) {
    *QZ_NS::BattleScript_VarAddress(sys, ctx, kMarker) = 0;
    EXPECT_LE(RunScript(sys, ctx, QZ_NS::BATTLE_SCRIPT_SUBSCRIPTS, kMember), 100u);
    return *QZ_NS::BattleScript_VarAddress(sys, ctx, kMarker);
  }
  static Script Marked(Script s) {
    return s.Op("UpdateVar", {QZ_NS::BTLOP_SET, kMarker, 4})
        .Op("End")
        .Label("a")
        .Op("UpdateVar", {QZ_NS::BTLOP_SET, kMarker, 1})
        .Op("End")
        .Label("b")
        .Op("UpdateVar", {QZ_NS::BTLOP_SET, kMarker, 2})
        .Op("End")
        .Label("c")
        .Op("UpdateVar", {QZ_NS::BTLOP_SET, kMarker, 3})
        .Op("End");
  }
  void Commands(Script s) { WriteScripts(1, {{kMember, std::move(s)}}); }
};

}  // namespace ftest
