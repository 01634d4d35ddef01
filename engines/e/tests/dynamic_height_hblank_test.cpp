// The field's height areas, its shared horizontal blank and the poison
// wobble, on the managers the continued field map built for itself.
#include "e/hblank_system.h"

#include <algorithm>
#include <vector>

#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "hw/sim_frame.h"

#include "continued_field.h"
#include "e/field_step_checks.h"
#include "e/party.h"
#include "e/map_events.h"
#include "e/party_util.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/sys_task.h"
#include "e/terrain_collision.h"

namespace e_dynamic_height_hblank_test {

using namespace QZ_NS;
using etest::gAsserts;

constexpr FX_fx32 kTile = 0x10000;

class FieldHBlank : public etest::ContinuedOnMapA {
 protected:
  HBlankSystem *System() const { return fs_->mapData->hBlankSystem; }
  // The horizontal blank before line `line + 1` is drawn (191 before line 0).
  static s32 OffsetAtBlank(s32 line) {
    SIM_VCountPin(line);
    GXi_Reg16(GX_REG_DISPSTAT) |= 2;
    if (gSystem.hBlankCallback) gSystem.hBlankCallback(gSystem.hBlankArg);
    SIM_VCountPin(-1);
    return (s32)GXi_Reg32(GX_REG_BG0OFS);
  }
};

TEST_F(FieldHBlank, HeightAreasHoldTheirLastTileTheLowerIndexWinsAndTheFieldReadsThem) {
  void *m = fs_->terrainHeightPlates;
  ASSERT_NE(m, nullptr);
  ov01_021FB3E4(3, 5, 6, 3, 2, 0x30000, m);  // tiles 5-7 by 6-7
  ov01_021FB3E4(1, 7, 7, 4, 4, 0x50000, m);  // overlaps at (7, 7)
  struct Case {
    s32 x, z;
    BOOL found;
    u8 index;
  };
  for (const Case &c : {Case{5, 6, TRUE, 3}, Case{7, 6, TRUE, 3}, Case{8, 6, FALSE, 0}, Case{5, 8, FALSE, 0},
                        Case{7, 7, TRUE, 1}, Case{10, 10, TRUE, 1}, Case{11, 10, FALSE, 0}, Case{4, 6, FALSE, 0}}) {
    u8 index = 0xEE;
    EXPECT_EQ(ov01_021FB42C(c.x, c.z, m, &index), c.found) << c.x << "," << c.z;
    if (c.found) {
      EXPECT_EQ(index, c.index) << c.x << "," << c.z;
    }
  }
  // The field's own height query takes the lift over the flat block below.
  u8 source = 0;
  EXPECT_EQ(FieldSystem_CalcTerrainHeight(fs_, 0x30000, 5 * kTile + kTile / 2, 6 * kTile + kTile / 2, &source), 0x30000);
  EXPECT_EQ(source, 2);
  ov01_021FB4A0(3, 0x48000, m);
  EXPECT_EQ(ov01_021FB474(3, m), 0x48000);
  EXPECT_EQ(gAsserts, 0u);

  // Indices at or past the eight, a read of an area never set and a search
  // without an index are failed checks; the bad indices change nothing.
  testing::internal::CaptureStderr();
  ov01_021FB3E4(8, 0, 0, 40, 40, 0x70000, m);
  ov01_021FB4A0(200, 0x70000, m);
  EXPECT_EQ(ov01_021FB474(8, m), 0);
  EXPECT_EQ(ov01_021FB474(0, m), 0);  // inactive: its stored height
  EXPECT_FALSE(ov01_021FB42C(5, 6, m, nullptr));
  const std::vector<std::string> lines = etest::CheckLines(testing::internal::GetCapturedStderr());
  EXPECT_EQ(gAsserts, 5u);
  EXPECT_EQ(lines.size(), 4u);
  u8 index = 0;
  EXPECT_FALSE(ov01_021FB42C(0, 0, m, &index)) << "area 8 was never set";
  EXPECT_EQ(ov01_021FB474(3, m), 0x48000);
}

std::vector<int> sCalls;
void First(HBlankSlot *, void *data) { sCalls.push_back(*static_cast<int *>(data)); }

TEST_F(FieldHBlank, TwoUsersShareTheBlankInOrderAThirdGetsNoneAndIsNeverCalled) {
  HBlankSystem *system = System();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->running, 1);
  EXPECT_EQ(gSystem.hBlankArg, system) << "the field map starts its horizontal blank";
  int one = 1, two = 2, three = 3;
  sCalls.clear();
  HBlankSlot *a = ov01_021FB530(system, First, &one);
  HBlankSlot *b = ov01_021FB530(system, First, &two);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(ov01_021FB530(system, First, &three), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  OffsetAtBlank(20);
  EXPECT_EQ(sCalls, (std::vector<int>{1, 2}));
  ov01_021FB554(a);
  EXPECT_EQ(ov01_021FB530(system, First, &three), a) << "the freed slot is the first free again";
  sCalls.clear();
  OffsetAtBlank(21);
  EXPECT_EQ(sCalls, (std::vector<int>{3, 2}));

  // Stopped, the blank calls nobody; another owner's callback then keeps
  // the blank and the system still counts as running.
  HBlankSystem_Stop(system);
  EXPECT_EQ(system->running, 0);
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  ASSERT_TRUE(Main_SetHBlankIntrCB([](void *) {}, &one));
  HBlankSystem_Start(system);
  EXPECT_EQ(system->running, 1);
  EXPECT_EQ(gSystem.hBlankArg, &one);
  EXPECT_EQ(gAsserts, 2u);
  Main_SetHBlankIntrCB(nullptr, nullptr);
  HBlankSystem_Start(system);
  ov01_021FB554(a);
  ov01_021FB554(b);
}

TEST_F(FieldHBlank, APoisonStepWobblesTheSceneInBandsUpToThreePixelsAndEndsAtZero) {
  PoisonEffect *poison = fs_->mapData->poisonEffect;
  ASSERT_NE(poison, nullptr);
  // The fourth step with a poisoned lead.
  Vren *lead = Party_GetVrenByIndex(SaveArray_Party_Get(fs_->saveData), 0);
  const u32 poisoned = STATUS_POISON, hp = 20;
  SetVrenData(lead, VREN_STATUS, &poisoned);
  SetVrenData(lead, VREN_HP, &hp);
  *LocalFieldData_GetPoisonStepCounter(Save_LocalFieldData_Get(fs_->saveData)) = 3;
  EXPECT_FALSE(FieldSystem_ProcessStep(fs_));
  EXPECT_EQ(GetVrenData(lead, VREN_HP, nullptr), 19u);
  const u32 asserts = gAsserts;  // the sound layer, without its sequences, fails checks of its own
  EXPECT_EQ(poison->active, 1);
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1551), 1);
  // A second start while it runs is refused with a line and no sound.
  testing::internal::CaptureStderr();
  FieldSystem_DoPoisonEffect(poison);
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()).size(), 1u);
  EXPECT_EQ(gAsserts, asserts + 1);
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1551), 1);

  // The lines drawn after each vertical blank: the field's pass spans two,
  // and the swap at each shows the table written this pass, then the other.
  struct Seen {
    std::vector<s32> amplitudes;
    u32 mismatches = 0;
  } seen;
  SysTask *watch = SysTask_CreateOnVBlankQueue(
      [](SysTask *, void *data) {
        auto *w = static_cast<Seen *>(data);
        const s32 top = OffsetAtBlank(191), band = OffsetAtBlank(8), next = OffsetAtBlank(9), last = OffsetAtBlank(190);
        // Lines 0-9 go left, 10-19 right, and so on; line 191 is in the 19th band.
        if (top != band || next != -band || last != next || band > 0) w->mismatches++;
        w->amplitudes.push_back(-band);
      },
      &seen, 4096);
  u32 frames = 0;
  for (; frames < 20 && poison->active; frames++) MainLoopPass();
  SysTask_Destroy(watch);
  EXPECT_EQ(seen.mismatches, 0u);
  const std::vector<s32> expected = {0, 0, 1, 0, 2, 0, 3, 0, 2, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<s32>(seen.amplitudes.begin(), seen.amplitudes.begin() + std::min<size_t>(seen.amplitudes.size(), expected.size())), expected);
  EXPECT_FALSE(poison->active);
  EXPECT_EQ(frames, 8u);
  EXPECT_EQ(GXi_Reg32(GX_REG_BG0OFS), 0u);
  EXPECT_EQ(OffsetAtBlank(8), 0) << "the ended wobble's slot is free";
  EXPECT_EQ(System()->slots[0].used + System()->slots[1].used, 0);
  // It starts again once ended.
  FieldSystem_DoPoisonEffect(poison);
  EXPECT_EQ(poison->active, 1);
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1551), 2);
}

} // namespace e_dynamic_height_hblank_test
