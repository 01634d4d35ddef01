// Decorating capsules from the field: map A's script runs command 156 and
// the editor's and the party menu's frames are given their choices; the
// capsules land on the creatures chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "e/capsule_attach.h"
#include "e/field_app_launchers.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/seal_case.h"
#include "e/voskel.h"
#include "e/voskel_forms.h"
#include "script_commands.h"

using namespace QZ_NS;

namespace e_start_menu_test {
extern int sPartySlot;
}

namespace e_capsule_attach_test {
// One editor frame's choice: give capsule `capsule` to the slot the party
// menu then answers, or close (capsule < 0).
struct Choice {
  int capsule, slot;
};
std::deque<Choice> sChoices;
std::vector<CapsuleMenuArgs> sOpened;
std::vector<bool> sFieldRan;
} // namespace e_capsule_attach_test
namespace t = e_capsule_attach_test;

extern "C" {
BOOL __real__ZN3vaz16CapsuleMenu_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state);
BOOL __wrap__ZN3vaz16CapsuleMenu_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state) {
  auto *args = static_cast<CapsuleMenuArgs *>(app->args);
  t::sOpened.push_back(*args);
  t::sFieldRan.push_back(FieldSystem_IsFieldMapRunning(sFieldSysPtr));
  if (!t::sChoices.empty()) {
    const t::Choice c = t::sChoices.front();
    t::sChoices.pop_front();
    args->result = c.capsule >= 0 ? CAPSULE_MENU_GIVE : CAPSULE_MENU_CLOSE;
    if (c.capsule >= 0) args->selectedCapsule = (u8)c.capsule;
    e_start_menu_test::sPartySlot = c.slot;
  }
  return __real__ZN3vaz16CapsuleMenu_MainEPNS_14OverlayManagerEPj(app, state);
}
}

namespace {

class CapsuleAttach : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    t::sChoices.clear(), t::sOpened.clear(), t::sFieldRan.clear();
    // Capsules 0 and 3 of the case carry seals of their own.
    SealCase *box = Save_SealCase_Get(fs_->saveData);
    for (u32 c : {0u, 3u})
      for (u32 k = 0; k < CAPSULE_SEALS; k++) box->capsules[c].seals[k] = {(u8)(c + k + 1), (u8)(c * 10 + k), 7};
  }
  void TearDown() override {
    e_start_menu_test::sPartySlot = -1;
    ScriptCommands::TearDown();
  }
  void RunCapsules() { Run(ekit::Script().Cmd("LockAll").Cmd("156").Cmd("ReleaseAll").Cmd("End")); }
  Vren *Creature(u32 slot) { return Party_GetVrenByIndex(SaveArray_Party_Get(fs_->saveData), slot); }
  static std::vector<u8> Seals(Vren *v) {
    std::vector<u8> seals(CAPSULE_BYTES);
    GetVrenData(v, VREN_CAPSULE, seals.data());
    return seals;
  }
  std::vector<u8> CaseCapsule(u32 c) {
    const auto *p = reinterpret_cast<const u8 *>(SealCase_GetCapsuleI(Save_SealCase_Get(fs_->saveData), c));
    return {p, p + CAPSULE_BYTES};
  }
};

TEST_F(CapsuleAttach, ClosingTheEditorAtOnceLeavesAndRestoresTheOverworldChangingNothing) {
  const std::vector<u8> before = Seals(Creature(0));
  ASSERT_NO_FATAL_FAILURE(RunCapsules());
  ASSERT_EQ(t::sOpened.size(), 1u);
  const CapsuleMenuArgs &a = t::sOpened[0];
  EXPECT_FALSE(t::sFieldRan[0]) << "the editor runs in place of the overworld";
  EXPECT_EQ(a.partyCount, 2);
  EXPECT_EQ(a.creatures[0], Creature(0));
  EXPECT_EQ(a.creatures[1], Creature(1));
  EXPECT_EQ(a.creatures[2], nullptr);
  EXPECT_EQ(a.sealCase, Save_SealCase_Get(fs_->saveData));
  EXPECT_EQ(a.save, fs_->saveData);
  EXPECT_EQ(a.menuInputState, &fs_->menuInputState);
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_)) << "back on the field";
  for (u32 slot : {0u, 1u}) EXPECT_EQ(GetVrenData(Creature(slot), VREN_CAPSULE_INDEX, nullptr), 0u);
  EXPECT_EQ(Seals(Creature(0)), before);
}

// Capsule 0 to the second creature (index 1), capsule 3 cancelled in the
// party menu, capsule 3 again to the first, then closed.
TEST_F(CapsuleAttach, EachGivenCapsuleLandsOnTheChosenCreatureAndACancelChangesNone) {
  t::sChoices = {{0, 1}, {3, 7}, {3, 0}, {-1, -1}};
  ASSERT_NO_FATAL_FAILURE(RunCapsules());
  EXPECT_EQ(t::sOpened.size(), 4u) << "back to the editor after each choice";
  EXPECT_EQ(GetVrenData(Creature(1), VREN_CAPSULE_INDEX, nullptr), 1u);
  EXPECT_EQ(Seals(Creature(1)), CaseCapsule(0));
  EXPECT_EQ(GetVrenData(Creature(0), VREN_CAPSULE_INDEX, nullptr), 4u);
  EXPECT_EQ(Seals(Creature(0)), CaseCapsule(3));
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
}

// A capsule past the case or a slot past the party gives nothing.
TEST_F(CapsuleAttach, ACapsuleOrSlotOutsideWhatExistsGivesNothing) {
  t::sChoices = {{(int)SEAL_CASE_CAPSULES, 0}, {0, 5}, {-1, -1}};
  ASSERT_NO_FATAL_FAILURE(RunCapsules());
  EXPECT_EQ(t::sOpened.size(), 3u);
  for (u32 slot : {0u, 1u}) EXPECT_EQ(GetVrenData(Creature(slot), VREN_CAPSULE_INDEX, nullptr), 0u);
}

} // namespace
