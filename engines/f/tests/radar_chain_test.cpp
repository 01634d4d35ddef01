// The creature radar on the kit's map A: the charge, the using task's
// scripts, where its rings put patches (grass at the player's height only),
// the continuation and shiny draws, stepping into a patch, the saved
// records and the chain's end when its patches leave the view.
#include "f/radar_chain.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"

#include "f/bag.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/special_encounters.h"
#include "f/wild_encounters.h"

#include "field_fixture.h"
#include "kit_fieldmap.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_radar_chain_test {

// The engine's generator's draw below n.
struct Lcg {
  u32 s;
  u16 Mod(u16 n) {
    if (n < 2) return 0;
    s = s * 1103515245u + 24691u;
    return (u16)((s >> 16) / (65535 / n + 1));
  }
};

// The seed whose next 16-bit value is `draw`.
u32 SeedBefore(u16 draw) {
  u32 inverse = 1103515245u;
  for (int i = 0; i < 5; i++) inverse *= 2 - 1103515245u * inverse;
  return (((u32)draw << 16) - 24691u) * inverse;
}
// A seed whose draw below n is `value`.
u32 SeedFor(u16 n, u16 value) { return SeedBefore((u16)(value * (65535 / n + 1))); }

constexpr s32 kX0 = fkit::kMapACellX * 32, kZ0 = fkit::kMapACellZ * 32;

// Whether map A's local tile is tall grass at the height of the flat half.
bool FlatGrass(s32 x, s32 z) {
  if (fkit::KitLandATile((u32)x, (u32)z) != 0x02) return false;
  return fkit::KitSlopeHeightAt((x * 16 + 8 - 256) * 4096) == 0;
}

class RadarChainTest : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    UseKitFile(PathOf(fkit::kEncounterDataArchive).c_str());
    gFieldLeastScriptCount = 0;
  }
  // On map A's local tile (x, z).
  void OnMapA(s32 x, s32 z) {
    ASSERT_NO_FATAL_FAILURE(LoadSaved({(s32)fkit::kMapA, -1, kX0 + x, kZ0 + z, 3}));
  }
  RadarChain *Chain() { return (RadarChain *)fieldSystem_->radarChain; }
  u8 *Charge() { return SpecialEncounter_GetRadarCharge(SaveData_GetSpecialEncounters(save_)); }
  RadarChainRecord *Records() { return SpecialEncounter_GetRadarChainRecords(SaveData_GetSpecialEncounters(save_)); }
  // A chain of `count` on every ring valid, at (x, z + ring).
  void AllValid(u32 count) {
    RadarChain_Clear(Chain());
    Chain()->count = count;
    Chain()->kind = 1;
    Chain()->active = 1;
    for (u32 i = 0; i < RADAR_RINGS; i++) Chain()->patches[i] = {kX0 + 12, kZ0 + 10 + (s32)i, 0, 1, 0, 0, nullptr, {}};
  }
};

TEST_F(RadarChainTest, TheChargeRisesOnlyWithTheRadarAndStopsAtFifty) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(9, 10));
  RadarChargeStep(fieldSystem_);
  EXPECT_EQ(*Charge(), 0);
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(save_), RADAR_ITEM, 1, HEAP_FIELD));
  for (int i = 0; i < 60; i++) RadarChargeStep(fieldSystem_);
  EXPECT_EQ(*Charge(), RADAR_FULL_CHARGE);
}

// Short of a charge the task tells the steps still needed and keeps the
// charge; charged where no grass qualifies it tells so, spends the charge
// and leaves no chain. Either way the objects move again and the task's
// word goes back to the heap.
TEST_F(RadarChainTest, TheUseTellsTheStepsStillNeededOrThatNoGrassShakes) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(3, 3));  // no grass within four tiles
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  struct Case {
    u8 charge;
    u16 script, steps;
  };
  for (const Case c : {Case{47, 8970, 3}, Case{0, 8970, 50}, Case{50, 8971, 0}}) {
    *Charge() = c.charge;
    u32 *state = (u32 *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(u32));
    *state = 0;
    ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, RefreshRadarChain, state), nullptr);
    std::set<u32> scripts;
    u16 steps = 0;
    for (u32 f = 0; f < 200 && fieldSystem_->task; f++) {
      Frame();
      if (fieldSystem_->task && fieldSystem_->task->func == FieldTask_RunScript) {
        ScriptManager *m = (ScriptManager *)FieldTask_GetEnv(fieldSystem_->task);
        scripts.insert(m->scriptId);
        steps = m->specialVars[0];
      }
    }
    EXPECT_EQ(fieldSystem_->task, nullptr);
    EXPECT_EQ(scripts, std::set<u32>{c.script}) << (int)c.charge;
    if (c.script == 8970) {
      EXPECT_EQ(steps, c.steps);
    }
    EXPECT_EQ(*Charge(), c.charge == 50 ? 0 : c.charge);
    EXPECT_FALSE(GetRadarChainActive(Chain()));
    EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(fieldSystem_->playerAvatar)));
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
  }
}

// Each ring's patch lies on its square's edge around the player, and is
// valid exactly on tall grass at the player's height: grass up the slope
// east of the map's middle never is.
TEST_F(RadarChainTest, PatchesLieOnTheirRingsAndOnlyLevelGrassIsValid) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(14, 10));
  u32 valid = 0, raisedGrass = 0, failed = 0;
  std::set<std::pair<s32, s32>> outer;
  for (u32 seed = 0; seed < 400; seed++) {
    LCRNG_SetSeed(seed * 7919u);
    RadarChain_Clear(Chain());
    const BOOL active = RadarSpawnPatches(fieldSystem_, kX0 + 14, kZ0 + 10, Chain());
    EXPECT_EQ(GetRadarChainActive(Chain()), active);
    if (!active) {
      // A failed placement clears the chain, its patches with it.
      for (const RadarPatch &p : Chain()->patches) ASSERT_FALSE(p.valid);
      failed++;
      continue;
    }
    BOOL any = FALSE;
    for (u32 j = 0; j < RADAR_RINGS; j++) {
      const RadarPatch &p = Chain()->patches[j];
      const s32 dx = p.x - (kX0 + 14), dz = p.z - (kZ0 + 10);
      ASSERT_EQ(std::max(std::abs(dx), std::abs(dz)), 4 - (s32)j) << "seed " << seed << " ring " << j;
      if (j == 0) outer.insert({dx, dz});
      const bool expected = FlatGrass(p.x - kX0, p.z - kZ0);
      ASSERT_EQ(p.valid != 0, expected) << "seed " << seed << " tile " << p.x - kX0 << "," << p.z - kZ0;
      valid += expected;
      raisedGrass += fkit::KitLandATile((u32)(p.x - kX0), (u32)(p.z - kZ0)) == 0x02 && !expected;
      any |= p.valid;
    }
    EXPECT_TRUE(any);
  }
  EXPECT_GT(failed, 0u);
  EXPECT_GT(valid, 0u);
  EXPECT_GT(raisedGrass, 0u);
  EXPECT_EQ(outer.size(), 32u);  // the outer ring's 32 places all drawn
  EXPECT_EQ(gAsserts, 0u);
}

// A patch continues on a draw below its ring's chance: after a win 88,
// 68, 48, 28 from the outside in, after a capture 98, 78, 58 and never
// for the innermost. A patch off the chain is of kind 1 on a second draw
// of 50 or more.
TEST_F(RadarChainTest, EachRingContinuesByItsChanceForTheResult) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(14, 10));
  const u16 chances[2][RADAR_RINGS] = {{88, 68, 48, 28}, {98, 78, 58, 0}};
  for (u32 r = 0; r < 2; r++) {
    for (u32 ring = 0; ring < RADAR_RINGS; ring++) {
      for (s32 off : {-1, 0}) {
        const s32 draw = chances[r][ring] + off;
        if (draw < 0) continue;
        AllValid(0);
        for (u32 i = 0; i < RADAR_RINGS; i++) Chain()->patches[i].valid = i == ring;
        LCRNG_SetSeed(SeedFor(100, (u16)draw));
        SetupGrassPatches(fieldSystem_, r == 0 ? 1 : 4, Chain());
        const RadarPatch &p = Chain()->patches[ring];
        EXPECT_EQ(p.continues != 0, off < 0) << "result " << (r ? 4 : 1) << " ring " << ring << " draw " << draw;
        if (p.continues) {
          EXPECT_EQ(p.kind, 1);  // the chain's
        }
      }
    }
  }
  // Off the chain: the kind by the second draw.
  for (u16 second : {49, 50}) {
    AllValid(0);
    for (u32 i = 1; i < RADAR_RINGS; i++) Chain()->patches[i].valid = 0;
    // A first draw of 99 (no ring continues on it), then `second`.
    u32 seed = 0;
    for (;; seed++) {
      Lcg h{seed};
      if (h.Mod(100) == 99 && h.Mod(100) == second) break;
    }
    LCRNG_SetSeed(seed);
    SetupGrassPatches(fieldSystem_, 1, Chain());
    EXPECT_FALSE(Chain()->patches[0].continues);
    EXPECT_EQ(Chain()->patches[0].kind, second >= 50 ? 1 : 0);
    EXPECT_EQ(Chain()->patches[0].shiny, 0);
  }
}

// One draw below max(8200 - 200 x count, 200) that must be 0; none at all
// for a chain of 0.
TEST_F(RadarChainTest, ShinyOddsNarrowWithTheChainToOneInTwoHundred) {
  struct Case {
    u32 count;
    u16 odds;
  };
  for (const Case c : {Case{1, 8000}, Case{10, 6200}, Case{39, 400}, Case{40, 200}, Case{999, 200}}) {
    const u16 width = (u16)(65535 / c.odds + 1);
    LCRNG_SetSeed(SeedBefore((u16)(width - 1)));
    EXPECT_TRUE(RadarChain_CheckPatchShiny(c.count)) << c.count;
    LCRNG_SetSeed(SeedBefore(width));
    EXPECT_FALSE(RadarChain_CheckPatchShiny(c.count)) << c.count;
  }
  LCRNG_SetSeed(SeedBefore(0));
  EXPECT_FALSE(RadarChain_CheckPatchShiny(0));
  EXPECT_EQ(LCRNG_GetSeed(), SeedBefore(0));
}

// The first patch battle picks the record and the chain's kind; a
// continuing patch counts up to 999 and reports its shiny; one off the
// chain sets a new kind. Off the patches nothing is asked.
TEST_F(RadarChainTest, SteppingIntoAPatchStartsContinuesOrRekindsTheChain) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(14, 10));
  AllValid(0);
  RadarChain *chain = Chain();
  chain->patches[0].kind = 0;
  chain->patches[1] = {kX0 + 15, kZ0 + 10, 1, 1, 1, 1, nullptr, {}};
  chain->patches[2].valid = 0;
  u32 kind = 7, cont = 7, shiny = 7;
  EXPECT_FALSE(VoskRadar_ShouldDoRadarEncounter(kX0 + 12, kZ0 + 12, fieldSystem_, chain, &kind, &cont, &shiny));
  EXPECT_EQ(cont, 0u);
  EXPECT_FALSE(RadarChain_WasPatchEncounter(chain));
  Records()[0] = {10, 5};
  // Fresh: record 1 (the first empty), the chain's kind the patch's.
  ASSERT_TRUE(VoskRadar_ShouldDoRadarEncounter(kX0 + 12, kZ0 + 10, fieldSystem_, chain, &kind, &cont, &shiny));
  EXPECT_EQ(kind, 0u);
  EXPECT_EQ(cont, 0u);
  EXPECT_TRUE(RadarChain_WasPatchEncounter(chain));
  EXPECT_FALSE(chain->fresh);
  EXPECT_EQ(chain->recordSlot, 1);
  SetRadarVren(chain, 25, 12);
  RadarChain_Increment(fieldSystem_);  // the wild code's count of 1
  EXPECT_EQ(Records()[1].chainLength, 1);
  // Continuing: counted, the shiny told, the kind kept.
  chain->kind = 1;
  ASSERT_TRUE(VoskRadar_ShouldDoRadarEncounter(kX0 + 15, kZ0 + 10, fieldSystem_, chain, &kind, &cont, &shiny));
  EXPECT_EQ(cont, 1u);
  EXPECT_EQ(shiny, 1u);
  EXPECT_EQ(GetChainCount(chain), 2);
  EXPECT_EQ(chain->kind, 1);
  // Off the chain: a new kind.
  ASSERT_TRUE(VoskRadar_ShouldDoRadarEncounter(kX0 + 12, kZ0 + 13, fieldSystem_, chain, &kind, &cont, &shiny));
  EXPECT_EQ(cont, 0u);
  EXPECT_EQ(chain->kind, 0);
  // The cap.
  chain->count = 998;
  for (int i = 0; i < 3; i++) VoskRadar_ShouldDoRadarEncounter(kX0 + 15, kZ0 + 10, fieldSystem_, chain, &kind, &cont, &shiny);
  EXPECT_EQ(GetChainCount(chain), 999);
  u16 species = 0, level = 0;
  GetRadarVren(chain, &species, &level);
  EXPECT_EQ(species, 25);
  EXPECT_EQ(level, 12);
  const u32 before = gAsserts;
  SetRadarVren(chain, 0, 5);
  EXPECT_EQ(gAsserts, before + 1);
}

// The record a new chain takes: the first empty, else the shortest, ties
// going to the later of 0 and 1 and to 2 over either.
TEST_F(RadarChainTest, ANewChainTakesTheFirstEmptyOrTheShortestRecord) {
  struct Case {
    RadarChainRecord r[3];
    u8 slot;
  };
  const Case cases[] = {
      {{{1, 9}, {0, 0}, {0, 0}}, 1}, {{{0, 0}, {1, 1}, {0, 0}}, 0}, {{{1, 5}, {1, 3}, {1, 4}}, 1},
      {{{1, 3}, {1, 3}, {1, 4}}, 1}, {{{1, 3}, {1, 4}, {1, 3}}, 2}, {{{1, 4}, {1, 3}, {1, 3}}, 2},
      {{{1, 2}, {1, 3}, {1, 4}}, 0}, {{{1, 7}, {1, 7}, {1, 7}}, 2},
  };
  for (const Case &c : cases) EXPECT_EQ(RadarChain_GetLowestRecordSlot(c.r), c.slot);
}

// The chain's own record grows with it and follows it through the sort;
// a record longer than the chain is left alone.
TEST_F(RadarChainTest, TheChainsRecordFollowsItThroughTheSort) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(14, 10));
  RadarChain *chain = Chain();
  RadarChain_Clear(chain);
  Records()[0] = {30, 6}, Records()[1] = {31, 4}, Records()[2] = {32, 2};
  chain->recordSlot = RadarChain_GetLowestRecordSlot(Records());
  ASSERT_EQ(chain->recordSlot, 2);
  SetRadarVren(chain, 40, 9);
  chain->count = 2;
  RadarChain_Increment(fieldSystem_);  // 3: over the record of 2
  EXPECT_EQ(Records()[2].chainLength, 3);
  EXPECT_EQ(Records()[2].species, 40);
  RadarChain_Increment(fieldSystem_);  // 4: ties record 1, sorted behind it
  RadarChain_Increment(fieldSystem_);  // 5: passes it
  EXPECT_EQ(Records()[0].chainLength, 6);
  EXPECT_EQ(Records()[1].chainLength, 5);
  EXPECT_EQ(Records()[1].species, 40);
  EXPECT_EQ(Records()[2].species, 31);
  EXPECT_EQ(chain->recordSlot, 1);
  for (int i = 0; i < 3; i++) RadarChain_Increment(fieldSystem_);  // 8: to the top
  EXPECT_EQ(Records()[0].chainLength, 8);
  EXPECT_EQ(Records()[0].species, 40);
  EXPECT_EQ(Records()[1].species, 30);
  EXPECT_EQ(chain->recordSlot, 0);
  EXPECT_EQ(gAsserts, 0u);
}

// In view the patches stay; once none is, the chain ends and the field's
// music comes back. A running field task holds the check off.
TEST_F(RadarChainTest, TheChainEndsWhenEveryPatchLeavesTheView) {
  ASSERT_NO_FATAL_FAILURE(OnMapA(14, 10));
  u32 seed = 0;
  do {
    LCRNG_SetSeed(++seed);
    RadarChain_Clear(Chain());
  } while (!RadarSpawnPatches(fieldSystem_, kX0 + 14, kZ0 + 10, Chain()));
  ASSERT_EQ(FieldBGM_GetEffective(fieldSystem_, fkit::kMapA), FIELD_BGM_RADAR_CHAIN);
  // A camera above and behind the player, looking at him.
  const VEC_Vec player = *PlayerAvatar_GetPos(fieldSystem_->playerAvatar);
  const VEC_Vec up = {0, 4096, 0}, above = {player.x, player.y + 160 * 4096, player.z + 160 * 4096};
  QVS_G3dGlbPerspective(FX_SinIdx(0x1000), FX_CosIdx(0x1000), 4096 * 4 / 3, 4096, 4096 * 1024);
  QVS_G3dGlbLookAt(&above, &up, &player);
  VoskRadar_ClearIfAllOutOfView(fieldSystem_);
  ASSERT_TRUE(GetRadarChainActive(Chain()));
  // Turned away, to look far off north.
  const VEC_Vec north = {player.x, player.y, player.z - 4000 * 4096}, nearer = {player.x, player.y + 4096, player.z - 1000 * 4096};
  QVS_G3dGlbLookAt(&nearer, &up, &north);
  ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, [](FieldTask *) -> BOOL { return TRUE; }, nullptr), nullptr);
  VoskRadar_ClearIfAllOutOfView(fieldSystem_);
  EXPECT_TRUE(GetRadarChainActive(Chain()));
  FieldTask_Run(fieldSystem_);
  ASSERT_EQ(fieldSystem_->task, nullptr);
  VoskRadar_ClearIfAllOutOfView(fieldSystem_);
  EXPECT_FALSE(GetRadarChainActive(Chain()));
  EXPECT_TRUE(Chain()->fresh);
  EXPECT_NE(FieldBGM_GetEffective(fieldSystem_, fkit::kMapA), FIELD_BGM_RADAR_CHAIN);
}

}  // namespace f_radar_chain_test
