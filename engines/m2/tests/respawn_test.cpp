// Respawn points over the kit's table, map-replace events, trainer script
// numbers and the flags of beaten trainers in a game's event work.
#include <cstring>

#include "m2_test.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/respawn.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/zone_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// While a case of this file runs: map-replace event 7 swaps with work
// 0x4010 = 3, and the running script's trainer slots are here.
bool gOn = false;
// Field order matters: 7 is the id the lookup is asked for, 0x4010 the work and 3 the value stored
// when the event is set.
const MapReplaceEvent kEvent7 = {0, 7, 0x4010, 3};
u8 gSlots[2][TRAINER_SLOT_BYTES];

} // namespace

extern "C" {
// The linker's wrap option sends calls of the plain symbol to the __wrap_ function and leaves the
// real one under __real_. The names spell out the mangled namespace and parameter types, so a
// changed signature needs both names changed, and extern "C" keeps them from being mangled again.
const MapReplaceEvent *__real__ZN3kav24MapReplace_GetEventByUIDEPNS_8GameDataEj(GameData *, u32);
u8 *__real__ZN3kav26ScriptWork_GetTrainerStateEPvj(void *, u32);
// With gOn false the call goes through to the real table, so cases outside this fixture are
// unaffected. With it true, every id but 7 has no event.
const MapReplaceEvent *__wrap__ZN3kav24MapReplace_GetEventByUIDEPNS_8GameDataEj(GameData *gd, u32 id) {
  if (!gOn) return __real__ZN3kav24MapReplace_GetEventByUIDEPNS_8GameDataEj(gd, id);
  return id == 7 ? &kEvent7 : nullptr;
}
// Slots 0 and 1 exist; a higher number gives null, which the last case relies on with slot 5.
u8 *__wrap__ZN3kav26ScriptWork_GetTrainerStateEPvj(void *work, u32 slot) {
  if (!gOn) return __real__ZN3kav26ScriptWork_GetTrainerStateEPvj(work, slot);
  return slot < 2 ? gSlots[slot] : nullptr;
}
}

namespace {

// gOn is raised before the game data is created and lowered after it is freed, so the whole life
// of gd_ runs with the replaced lookups. work_ belongs to gd_ and ends with it.
class Respawn : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gOn = true;
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
    work_ = GameData_GetEventWork(gd_);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    gOn = false;
    M2Test::TearDown();
  }
  GameData *gd_ = nullptr;
  EventWork *work_ = nullptr;
};

// Locations count from 1 and table entries from 0, so 82 is entry 81; 0, 83 and 0xFFFFFFFF take
// entry 0. Two entries share a zone: entry 81 gives main zone 340 and respawn zone 240.
TEST_F(Respawn, LocationsOutOfRangeFallBackToTheLeague) {
  const struct {
    u32 index, entry;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {82, 81}, {83, 0}, {0xFFFFFFFF, 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(RangeCheckTeleportZone(c.index), c.index >= 1 && c.index <= 82) << c.index;
    EXPECT_EQ(GetActualRespawnZoneIdx(c.index), c.entry) << c.index;
    EXPECT_EQ(GetRespawnZoneMainZone(c.index), 300 + c.entry / 2) << c.index;
    ZoneSpawnInfo info;
    // The filler makes a field that SetupTeleportZoneChange leaves unwritten fail its check.
    std::memset(&info, 0xCC, sizeof info);
    SetupTeleportZoneChange(c.index, &info);
    EXPECT_EQ(info.kind, 1u);
    EXPECT_EQ(info.zone, 200 + c.entry / 2) << c.index;
    EXPECT_EQ(info.warp, 0xFFFF);
    EXPECT_EQ(info.isRail, 0u);
    // Positions are 16 units a tile with 12 fraction bits. Entry 81 lies at x = 1296 and z = (90 -
    // 81) * 16 = 144, each shifted left by 12.
    EXPECT_EQ(info.pos.x, (s32)(c.entry * 16) << 12) << c.index;
    EXPECT_EQ(info.pos.y, 0);
    EXPECT_EQ(info.pos.z, (s32)((90 - c.entry) * 16) << 12) << c.index;
  }
}

TEST_F(Respawn, ZonesFindOnlyTheirMarkedLocations) {
  // Entry 2k of zone 200 + k is no location; entry 2k + 1 (location 2k + 2) is.
  EXPECT_EQ(GetRespawnLocationIndexForRespawnZone(200), 2u);
  // Here k is 40, so the entry is 81 and the location 82, the last one. A zone without a marked
  // location gives 0.
  EXPECT_EQ(GetRespawnLocationIndexForRespawnZone(240), 82u);
  EXPECT_EQ(GetRespawnLocationIndexForRespawnZone(241), 0u);
  EXPECT_EQ(GetRespawnLocationIndexForRespawnZone(300), 0u);

  // Town 303 serves entries 6 and 7, whose flags are 100 plus the entry. Just the marked entry 7
  // is discovered.
  SetTeleportZoneDiscover(gd_, 303);
  EXPECT_FALSE(EventWork_FlagGet(work_, 106)) << "entry 6 is not found by its town";
  EXPECT_TRUE(EventWork_FlagGet(work_, 107));
  SetTeleportZoneDiscover(gd_, 200);  // a zone that is no town: nothing
  for (u32 f = 100; f < 182; f++)
    EXPECT_EQ(EventWork_FlagGet(work_, f), f == 107) << f;
}

TEST_F(Respawn, MapReplaceEventsStoreTheirValueOrZero) {
  // The pointer goes straight into the event work, so the case sees each store without asking the
  // event functions.
  u16 *slot = EventWork_GetWkPtr(work_, 0x4010);
  EXPECT_EQ(GameData_SetEventMapReplace(gd_, 8, TRUE), nullptr);
  EXPECT_FALSE(GameData_IsMapReplaceEventSet(gd_, 8));
  EXPECT_EQ(GameData_SetEventMapReplace(gd_, 7, TRUE), slot);
  EXPECT_EQ(*slot, 3);
  EXPECT_TRUE(GameData_IsMapReplaceEventSet(gd_, 7));
  *slot = 5;  // another value is not the event's
  EXPECT_FALSE(GameData_IsMapReplaceEventSet(gd_, 7));
  // Clearing stores 0 whatever the work holds, here 5; it does not bring back an earlier value.
  GameData_SetEventMapReplace(gd_, 7, FALSE);
  EXPECT_EQ(*slot, 0);
}

// Trainer t has script 3000 + t, and 5000 + t as the second of a pair, so 3005 is trainer 5 and
// 5012 is trainer 12. Each case is also mapped back to its script.
TEST_F(Respawn, TrainerScriptsFlagsAndRematches) {
  const struct {
    u32 script, trainer;
    BOOL pair2;
  } cases[] = {{3000, 0, FALSE}, {3005, 5, FALSE}, {4999, 1999, FALSE}, {5000, 0, TRUE}, {5012, 12, TRUE}};
  for (const auto &c : cases) {
    EXPECT_EQ(GetNPCTrainerIDFromSCRID(c.script), c.trainer) << c.script;
    EXPECT_EQ(isTrainerScrIdDoublePair2(c.script), c.pair2) << c.script;
    EXPECT_EQ(c.pair2 ? GetPairMember2SCRIDFromTrainerID(c.trainer) : GetNormalSCRIDFromTrainerID(c.trainer), c.script);
  }
  for (u32 t : {5u, 10u, 120u, 121u}) setTrainerBattleFlag(work_, t);
  // A trainer's flag is 1520 plus the number, so trainer 5 has flag 1525.
  EXPECT_TRUE(EventWork_FlagGet(work_, 1525));
  // The reset clears the flags of 10 and 120 and leaves 5 and 121 set, so it goes by trainer and
  // does not wipe the whole range.
  resetRebattleTrainers(work_);
  EXPECT_TRUE(TrainerFlagGet(work_, 5));
  EXPECT_FALSE(TrainerFlagGet(work_, 10));
  EXPECT_FALSE(TrainerFlagGet(work_, 120));
  EXPECT_TRUE(TrainerFlagGet(work_, 121));
  clearTrainerBattleFlag(work_, 5);
  EXPECT_FALSE(TrainerFlagGet(work_, 5));
}

TEST_F(Respawn, ASightingFillsItsTrainerSlot) {
  u8 sighting[TRAINER_SIGHTING_BYTES];
  for (u32 i = 0; i < sizeof sighting; i++) sighting[i] = (u8)(i + 1);
  // Filling with 0xAA shows two things: the rest of slot 1 is really zeroed, and slot 0 is not
  // touched.
  std::memset(gSlots, 0xAA, sizeof gSlots);
  SetupTrainerClashSlot(nullptr, 1, sighting);
  EXPECT_EQ(std::memcmp(gSlots[1], sighting, sizeof sighting), 0);
  for (u32 i = TRAINER_SIGHTING_BYTES; i < TRAINER_SLOT_BYTES; i++) EXPECT_EQ(gSlots[1][i], 0) << i;
  EXPECT_EQ(gSlots[0][0], 0xAA);
  SetupTrainerClashSlot(nullptr, 5, sighting);  // no such slot: nothing
}

} // namespace
