// The props scripts animate, in building B of the kit's continued game:
// the healing machine's tray filled ball by ball under its jingle, the
// hall-of-fame machine's slower, the elevator's ride and stop sounds, a
// marked prop's two animations, and a machine the map doesn't have.
#include <algorithm>

#include "e/map_prop.h"
#include "e/map_prop_script_animations.h"
#include "e/script.h"
#include "e/services.h"
#include "continued_field.h"
#include "e_test.h"
#include "script_ops.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_map_prop_script_animations_test {

constexpr u16 kA = 0x4080;

class ScriptedProps : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    etest::CopyKitArchives({ekit::kFieldScriptArchive, ekit::kMessageArchive});
    const Location at = {ekit::kMapB, -1, ekit::kMachinesX, ekit::kMachinesRow + 2, DIR_NORTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
    e_field_system_test::sSoundsHeard.clear();
    etest::gAsserts = 0;
  }
  // Script 9700 (bank 144) runs `script`; the passes it took, and the most
  // balls the field's own props held at once.
  std::pair<u32, u32> Run(const Script &script) {
    std::vector<romfix::Bytes> members(ekit::kCompanionScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kCompanionScriptBank] = romfix::ScriptFile(std::vector<Script>{script});
    EXPECT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
    SetVar(kA, 0);
    EXPECT_NE(StartMapSceneScript(fs_, ekit::kCompanionScript, nullptr), nullptr);
    u32 passes = 0, most = 0;
    while (Var(kA) == 0 && passes < 600) {
      MainLoopPass(), passes++;
      most = std::max(most, Balls());
    }
    EXPECT_EQ(Var(kA), 1) << "the script never went on";
    EXPECT_TRUE(etest::UntilFieldIdle(20));
    return {passes, most};
  }
  u32 Balls() {
    u32 n = 0;
    for (u32 i = 0; i < 32; i++)
      if (MapProp *p = MapPropManager_GetMapPropByIndex(fs_->mapProps, (u8)i))
        n += MapProp_IsActive(p) && MapProp_GetBuildModel(p) == ekit::kBallModel;
    return n;
  }
  u32 Heard(u16 sound) {
    return (u32)std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), sound);
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  void SetVar(u16 id, u16 value) { FieldSystem_VarSet(fs_, id, value); }
  FieldSystem *fs_ = nullptr;
};

// Each ball is placed with its sound and a 12-frame wait (15 for the hall
// of fame); a count of 0 still places one; the balls are gone afterwards.
TEST_F(ScriptedProps, TheTraysFillBallByBallAndEmptyAfterTheirAnimations) {
  struct Case {
    const char *command;
    u16 balls;
    u32 placed, wait;
  };
  for (const Case &c : {Case{"VoskCenAnim", 2, 2, 12}, Case{"VoskCenAnim", 0, 1, 12}, Case{"HallOfFameAnim", 3, 3, 15},
                        Case{"VoskCenAnim", 9, 6, 12}}) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.balls));
    e_field_system_test::sSoundsHeard.clear();
    const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
    const auto [passes, most] = Run(Script().Cmd(c.command, {c.balls}).Cmd("SetVar", {kA, 1}).Cmd("End"));
    EXPECT_EQ(most, c.placed);
    EXPECT_EQ(Heard(1533), c.placed);
    EXPECT_GE(passes, c.placed * c.wait);
    EXPECT_EQ(Balls(), 0u) << "every ball removed";
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
  }
}

// The elevator rides with its running sound, then stops it and plays the
// stop; a marked prop's animations load and play at once.
TEST_F(ScriptedProps, TheElevatorRidesThenStopsAndAMarkedPropPlays) {
  Run(Script().Cmd("ElevatorAnim", {1, 3}).Cmd("SetVar", {kA, 1}).Cmd("End"));
  EXPECT_EQ(Heard(1553), 1u);
  EXPECT_EQ(Heard(1521), 1u);
  // The kit's sound archive lacks the sequences, whose handles fail their
  // checks; the marked prop's commands add none.
  const u32 asserts = etest::gAsserts;
  Run(Script().Cmd("500", {5}).Cmd("501", {5}).Cmd("502", {5}).Cmd("SetVar", {kA, 1}).Cmd("End"));
  EXPECT_EQ(etest::gAsserts, asserts);
}

// On map A there is no machine: a failed check, nothing starts, and the
// script goes on.
class ScriptedPropsOnMapA : public etest::ContinuedOnMapA {};

TEST_F(ScriptedPropsOnMapA, AMachineTheMapLacksStartsNothing) {
  etest::gAsserts = 0;
  std::vector<romfix::Bytes> members(ekit::kCompanionScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kCompanionScriptBank] =
      romfix::ScriptFile(std::vector<Script>{Script().Cmd("VoskCenAnim", {2}).Cmd("ElevatorAnim", {0, 1}).Cmd("End")});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  ASSERT_NE(StartMapSceneScript(fs_, ekit::kCompanionScript, nullptr), nullptr);
  ASSERT_TRUE(UntilIdle(20));
  EXPECT_GE(etest::gAsserts, 2u) << "one for each machine";
  for (u32 i = 0; i < 32; i++) EXPECT_EQ(MapPropManager_GetMapPropByIndex(fs_->mapProps, (u8)i) != nullptr &&
                                             MapProp_IsActive(MapPropManager_GetMapPropByIndex(fs_->mapProps, (u8)i)),
                                         false);
}

} // namespace e_map_prop_script_animations_test
