// The underground block: packed lists and their moves (with the placed
// goods following the PC's), the tunnels' records, the daily growth and
// seed, flag owners, the base by flag rank, record counters, the gift
// penalty, failed checks, and the block across a save and a reload.
#include <cstring>
#include <vector>

#include "qvssnd/qvssnd_testing.h"

#include "f/math_util.h"
#include "f/player.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/sound_system.h"
#include "f/underground.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_underground_test {

constexpr u32 kUgHeap = 0;

// The tests work on the block in place inside a fresh save, reading some fields directly where a
// getter would hide the stored form.
class UndergroundBlock : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    // The erased image has to be in place before SaveData_Init reads the save, so that the block
    // starts as a new game's.
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    ug_ = SaveData_GetUnderground(save_);
    // Cleared after the set-up, so a count in a test comes from that test's own calls.
    gAsserts = 0;
  }
  // Copies the first n PC slots by value, so the list from before a move can be compared with the
  // list after it.
  static std::vector<u32> Goods(const Underground *ug, u32 n) {
    std::vector<u32> v;
    for (u32 i = 0; i < n; i++) v.push_back(Underground_GetGoodAtSlotPC(ug, i));
    return v;
  }
  SaveData *save_ = nullptr;
  Underground *ug_ = nullptr;
};

TEST_F(UndergroundBlock, ANewGameBlockIsEmptyWithSpawningPending) {
  EXPECT_EQ(Underground_SaveSize(), 2484u);
  EXPECT_EQ(SecretBase_Size(), 148u);
  EXPECT_EQ(UndergroundRecord_Size(), 60u);
  EXPECT_EQ((void *)SaveData_GetSecretBase(save_), (void *)ug_);
  // The record lies inside the base: 80 + 60 = 140, within the base's 148 bytes. Code that clears
  // or copies a base has to take this into account.
  EXPECT_EQ((u8 *)SaveData_GetUndergroundRecord(save_) - (u8 *)ug_, 80);
  EXPECT_EQ(Underground_ShouldSpawnNewBuriedObjects(ug_), 1u);
  EXPECT_TRUE(Underground_HasPlayerNeverMined(ug_));
  EXPECT_EQ(Underground_GetGoodsCountPC(ug_), 0u);
  EXPECT_TRUE(Underground_CanExchangeGifts(save_));
  EXPECT_FALSE(SecretBase_IsActive(SaveData_GetSecretBase(save_)));
  Underground_SetHasMined(ug_);
  Underground_FlagSpawnedNewBuriedObjects(ug_);
  EXPECT_FALSE(Underground_HasPlayerNeverMined(ug_));
  EXPECT_EQ(Underground_ShouldSpawnNewBuriedObjects(ug_), 0u);
  // Both states share this byte. With the spawning done and the player having mined, one bit is
  // left set.
  EXPECT_EQ(ug_->spawnFlags, 0x10);
}

TEST_F(UndergroundBlock, BagsStayPackedOnRemoveAndRefuseWhenFull) {
  // Slot i gets id i + 1, so a shift or a gap shows in the values.
  for (u32 i = 1; i <= UG_BAG_SLOTS; i++) ASSERT_TRUE(Underground_TryAddTreasure(ug_, i));
  EXPECT_FALSE(Underground_TryAddTreasure(ug_, 99));
  EXPECT_EQ(Underground_RemoveTreasureAtSlot(ug_, 0), 1u);
  EXPECT_EQ(Underground_GetTreasureCount(ug_), 39u);
  // Taking slot 0 moves the other entries down by one: slot 0 now reads 2 and slot 38 reads 40.
  for (u32 i = 0; i < 39; i++) EXPECT_EQ(Underground_GetTreasureAtSlot(ug_, i), i + 2) << i;
  // The last slot must be zeroed after the shift, or id 40 would be in the bag twice.
  EXPECT_EQ(Underground_GetTreasureAtSlot(ug_, 39), 0u);
  // The sphere bag's sizes move with its types.
  Underground_TryAddSphere(ug_, 1, 10);
  Underground_TryAddSphere(ug_, 2, 20);
  Underground_TryAddSphere(ug_, 3, 30);
  EXPECT_EQ(Underground_RemoveSphereAtSlot(ug_, 0), 1u);
  // The bag holds types 2 and 3 at this point. Moving slot 1 to 0 puts the entry behind the one in
  // slot 0, where it already was, so the order does not change.
  Underground_MoveSphereInInventory(ug_, 1, 0);
  EXPECT_EQ(Underground_GetSphereCount(ug_), 2u);
  EXPECT_EQ(Underground_GetSphereTypeAtSlot(ug_, 0), 2u);
  EXPECT_EQ(Underground_GetSphereSizeAtSlot(ug_, 0), 20u);
  EXPECT_EQ(Underground_GetSphereTypeAtSlot(ug_, 1), 3u);
  EXPECT_EQ(Underground_GetSphereSizeAtSlot(ug_, 1), 30u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(UndergroundBlock, MovesInsertAfterTheTargetsOldEntry) {
  struct Case {
    // Moving 2 to 5 takes out good 3, closes the gap and puts it behind good 6, in slot 5. Moving
    // 5 to 2 puts good 6 behind good 3, so it ends in slot 3 and not in slot 2.
    u32 from, to;
    std::vector<u32> order;  // goods ids 1-8 in slots 0-7 before
  } cases[] = {
      {2, 5, {1, 2, 4, 5, 6, 3, 7, 8}},
      {5, 2, {1, 2, 3, 6, 4, 5, 7, 8}},
      {4, 4, {1, 2, 3, 4, 5, 6, 7, 8}},
      {0, 7, {2, 3, 4, 5, 6, 7, 8, 1}},
  };
  for (const Case &c : cases) {
    // Empties the bag so that ids 1 to 8 fall into slots 0 to 7 again for the next case.
    Underground_Init(ug_);
    for (u32 g = 1; g <= 8; g++) Underground_TryAddGoodBag(ug_, g);
    Underground_MoveGoodBag(ug_, c.from, c.to);
    std::vector<u32> got;
    for (u32 i = 0; i < 8; i++) got.push_back(Underground_GetGoodAtSlotBag(ug_, i));
    EXPECT_EQ(got, c.order) << c.from << " to " << c.to;
  }
}

TEST_F(UndergroundBlock, PlacedGoodsFollowTheirGoodsInThePC) {
  for (u32 g = 1; g <= 8; g++) Underground_TryAddGoodPC(ug_, 10 + g);  // slot s holds 11 + s
  struct Case {
    u32 from, to;
  } cases[] = {{2, 5}, {5, 2}};
  for (const Case &c : cases) {
    // Drops the placements of the previous case, whose slot numbers no longer fit the refilled
    // list.
    Underground_InitPlacedGoodSlots(ug_);
    // Base goods 1-4 stand on PC slots 2, 3, 5 and 6.
    const u32 slots[] = {2, 3, 5, 6};
    // The goods on these slots are 13, 14, 16 and 17. The first two cases of a move are covered on
    // both sides: slots inside the moved stretch and slot 6 outside it.
    for (u32 k = 0; k < 4; k++) Underground_AddPlacedGood(ug_, slots[k], k + 1);
    std::vector<u32> before = Goods(ug_, 8);
    Underground_MoveGoodPC(ug_, c.from, c.to);
    for (u32 k = 0; k < 4; k++) {
      // A placed entry stores the PC slot plus one, which leaves 0 for a base good that is not
      // placed. After the move from 2 to 5 the entries for slots 2, 3, 5 and 6 must name slots 5,
      // 2, 4 and 6.
      const u32 slot = ug_->placedGoods[k] - 1u;
      EXPECT_EQ(Underground_GetGoodAtSlotPC(ug_, slot), before[slots[k]]) << c.from << " to " << c.to << " good " << k;
    }
    // Puts the PC list back in its first order without touching the rest of the block.
    std::memset(ug_->pcGoods, 0, sizeof ug_->pcGoods);
    for (u32 g = 1; g <= 8; g++) Underground_TryAddGoodPC(ug_, 10 + g);
  }
  // A placed good cannot be removed; removing another renumbers the later ones.
  Underground_InitPlacedGoodSlots(ug_);
  // The return value is the id of the good on that slot: slot 4 holds 11 + 4 = 15.
  EXPECT_EQ(Underground_AddPlacedGood(ug_, 4, 1), 15u);
  EXPECT_TRUE(Underground_IsGoodAtSlotPlacedInBase(ug_, 4));
  // The refusal returns 0, counts one failed check and leaves the list at eight goods.
  EXPECT_EQ(Underground_RemoveGoodAtSlotPC(ug_, 4), 0u);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(Underground_GetGoodsCountPC(ug_), 8u);
  EXPECT_EQ(Underground_RemoveGoodAtSlotPC(ug_, 1), 12u);
  // Good 15 slid from slot 4 to slot 3 when slot 1 was taken out, so its entry drops from 5 to 4.
  // If it stayed at 5, the base would show the next good in the list.
  EXPECT_EQ(ug_->placedGoods[0], 4);
  EXPECT_EQ(Underground_GetGoodAtSlotPC(ug_, 3), 15u);
  Underground_RemovePlacedGood(ug_, 1);
  Underground_RemovePlacedGood(ug_, 16);  // ignored
  EXPECT_FALSE(Underground_IsGoodAtSlotPlacedInBase(ug_, 3));
  // Still the one from the refused removal: an index of 16 is ignored here without a failed check,
  // unlike in Underground_AddPlacedGood.
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(UndergroundBlock, DailyGrowthCapsAtNinetyNineAndMixesTheUncappedDays) {
  // A fixed seed makes the growth repeatable and lets the new seed be worked out below.
  ug_->seed = 0x2468ACE1;
  // Clears the pending state first, so that the later check shows the daily run set it again.
  Underground_FlagSpawnedNewBuriedObjects(ug_);
  Underground_SaveBuriedSphere(ug_, 1, 0, 5, 6, 20, 0);
  // Starts at 98, one short of the cap, so the growth must stop at 99 instead of running past it.
  Underground_SaveBuriedSphere(ug_, 5, 1, 5, 7, 20, 98);
  Underground_SaveBuriedSphere(ug_, 9, 2, 5, 8, 20, 40);  // a type past the tables does not grow
  // The state before any day has passed. It is copied back ahead of each later run, seed included,
  // so the runs draw the same random numbers.
  Underground capped = *ug_;
  Underground_HandleDailyEvents(save_, 150);
  EXPECT_EQ(Underground_GetBuriedSphereGrowthAtIndex(ug_, 1), 99u);
  EXPECT_EQ(Underground_GetBuriedSphereGrowthAtIndex(ug_, 2), 40u);
  // The seed takes in the full 150 days although the growth counts no more than 99 of them.
  EXPECT_EQ(Underground_GetRandomSeed(ug_), ARNG_Next(0x2468ACE1 + 150));
  EXPECT_EQ(Underground_ShouldSpawnNewBuriedObjects(ug_), 1u);
  // 99 days give the same growth from the same seed.
  Underground *block = SaveData_GetUnderground(save_);
  // Read before the snapshot is copied back over the block on the next line.
  const u32 grown = Underground_GetBuriedSphereGrowthAtIndex(ug_, 0);
  *block = capped;
  Underground_HandleDailyEvents(save_, 99);
  EXPECT_EQ(Underground_GetBuriedSphereGrowthAtIndex(ug_, 0), grown);
  // The growth matches the 150-day run but the seed does not, because the day counts mixed into it
  // differ.
  EXPECT_EQ(Underground_GetRandomSeed(ug_), ARNG_Next(0x2468ACE1 + 99));
  // One day grows a type-1 sphere by its fixed part plus at most its range.
  *block = capped;
  Underground_HandleDailyEvents(save_, 1);
  const u32 one = Underground_GetBuriedSphereGrowthAtIndex(ug_, 0);
  EXPECT_GE(one, (u32)fkit::kSphereGrowthPerDay[1]);
  // The random part runs from 0 to the range minus 1, hence the strict upper bound.
  EXPECT_LT(one, (u32)fkit::kSphereGrowthPerDay[1] + fkit::kSphereGrowthRange[1]);
  // No days, nothing.
  *block = capped;
  Underground_HandleDailyEvents(save_, 0);
  Underground_HandleDailyEvents(save_, -3);
  // Comparing the whole block also shows that the seed and the spawn flags were left alone.
  EXPECT_EQ(std::memcmp(block, &capped, sizeof capped), 0);
}

TEST_F(UndergroundBlock, TunnelRecordsPackTwelveBitCoordinates) {
  // 63 is the last index; the next test has 64 refused.
  Underground_SaveSpawnedTrap(ug_, 7, 63, 0xABC, 0x123);
  EXPECT_EQ(Underground_GetSpawnedTrapIDAtIndex(ug_, 63), 7u);
  EXPECT_EQ(Underground_GetSpawnedTrapXCoordAtIndex(ug_, 63), 0xABCu);
  EXPECT_EQ(Underground_GetSpawnedTrapZCoordAtIndex(ug_, 63), 0x123u);
  // Two 12-bit values in three bytes. 0xBC is the low byte of x, 0x1A has the top of x (0xA) in
  // its low half and the top of z (0x1) in its high half, and 0x23 is the low byte of z.
  const u8 packed[3] = {0xBC, 0x1A, 0x23};
  EXPECT_EQ(std::memcmp(ug_->spawnedTrapCoords[63], packed, 3), 0);
  Underground_RemoveSpawnedTrapAtIndex(ug_, 63);
  EXPECT_EQ(Underground_GetSpawnedTrapXCoordAtIndex(ug_, 63), 0u);
  // 63 is the index of a spawned trap, kept beside the coordinates of the placed one at index 15.
  Underground_SavePlacedTrap(ug_, 3, 15, 100, 200, 63);
  EXPECT_EQ(Underground_GetPlacedTrapSpawnedIndexAtIndex(ug_, 15), 63u);
  EXPECT_EQ(Underground_GetPlacedTrapZCoordAtIndex(ug_, 15), 200u);
  // Mining spots: the first free slot; one at 0, 0 stays free; full answers 0.
  EXPECT_EQ(Underground_TryAddMiningSpot(ug_, 0, 0), 0u);
  // Slot 0 is given out again because a spot at 0, 0 counts as free. The answer 0 therefore means
  // either slot 0 or a full list, and a caller cannot tell them apart from the value.
  EXPECT_EQ(Underground_TryAddMiningSpot(ug_, 4, 5), 0u);
  for (u32 i = 1; i < UG_MINING_SPOTS; i++) ASSERT_EQ(Underground_TryAddMiningSpot(ug_, 1, i), i);
  EXPECT_EQ(Underground_TryAddMiningSpot(ug_, 9, 9), 0u);
  EXPECT_EQ(Underground_GetMiningSpotZCoordAtIndex(ug_, 254), 254u);
  Underground_RemoveMiningSpotAtIndex(ug_, 7);
  // The removed spot is the one free slot, so the new one goes there and not to the end.
  EXPECT_EQ(Underground_TryAddMiningSpot(ug_, 9, 9), 7u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(UndergroundBlock, OutOfRangeIndicesFailTheCheckAndChangeNothing) {
  // A full copy, so that a write past one array into a neighbouring field would be noticed too.
  const Underground before = *ug_;
  struct Case {
    const char *what;
    // A row writes with the bad index where there is a setter, then reads it back; the answer must
    // be 0. The lambdas capture nothing and so convert to this plain pointer.
    u32 (*read)(Underground *);
  } cases[] = {
      {"spawned trap 64", [](Underground *u) { Underground_SaveSpawnedTrap(u, 1, 64, 1, 1); return Underground_GetSpawnedTrapIDAtIndex(u, 64); }},
      {"placed trap 16", [](Underground *u) { Underground_SavePlacedTrap(u, 1, 16, 1, 1, 1); return Underground_GetPlacedTrapIDAtIndex(u, 16); }},
      {"sphere 100", [](Underground *u) { Underground_SaveBuriedSphere(u, 1, 100, 1, 1, 1, 1); return Underground_GetBuriedSphereTypeAtIndex(u, 100); }},
      {"mining spot 255", [](Underground *u) { Underground_RemoveMiningSpotAtIndex(u, 255); return Underground_GetMiningSpotXCoordAtIndex(u, 255); }},
      {"treasure 10", [](Underground *) { return Underground_ConvertTreasureToBagItem(10); }},
      {"treasure 60", [](Underground *) { return Underground_ConvertTreasureToBagItem(60); }},
      {"placed index 0", [](Underground *u) { return Underground_AddPlacedGood(u, 0, 0); }},
      {"placed index 16", [](Underground *u) { return Underground_AddPlacedGood(u, 0, 16); }},
      {"bag slot 40", [](Underground *u) { return Underground_RemoveTrapAtSlot(u, 40); }},
      {"move to 40", [](Underground *u) { Underground_MoveGoodBag(u, 0, 40); return 0u; }},
      {"base index 32", [](Underground *u) { SecretBase_AddGoodAtIndex(&u->base, 32, 1, 1, 1); return SecretBase_GetGoodIDAtIndex(&u->base, 32); }},
      {"base x 32", [](Underground *u) { SecretBase_AddGoodAtIndex(&u->base, 3, 1, 32, 1); return 0u; }},
      {"owner 5", [](Underground *u) { return (u32)(Underground_GetRegisteredFlagOwnerInfo(u, kUgHeap, 5) != nullptr); }},
      {"null base", [](Underground *) { return SecretBase_GetEntranceXCoord(nullptr); }},
  };
  for (const Case &c : cases) {
    gAsserts = 0;
    EXPECT_EQ(c.read(ug_), 0u) << c.what;
    // At least one, not exactly one, because rows with both a write and a read can fail a check
    // twice.
    EXPECT_GE(gAsserts, 1u) << c.what;
    EXPECT_EQ(std::memcmp(ug_, &before, sizeof before), 0) << c.what;
  }
  // 11 and 59 are the ends of the accepted range, next to the refused 10 and 60.
  EXPECT_EQ(Underground_ConvertTreasureToBagItem(11), fkit::KitMiningItem(11));
  EXPECT_EQ(Underground_ConvertTreasureToBagItem(59), fkit::KitMiningItem(59));
}

TEST_F(UndergroundBlock, StepsPlatesAndTheOrbFlag) {
  for (u32 i = 0; i < 99; i++) Underground_IncrementStepCount(ug_);
  EXPECT_EQ(Underground_GetStepCount(ug_), 99u);
  // The hundredth step wraps the count to 0, so it runs from 0 to 99.
  Underground_IncrementStepCount(ug_);
  EXPECT_EQ(Underground_GetStepCount(ug_), 0u);
  Underground_SetPlateMined(ug_, 44);
  Underground_SetPlateMined(ug_, 59);
  Underground_SetPlateMined(ug_, 60);
  EXPECT_FALSE(Underground_HasPlateNeverBeenMined(ug_, 44));
  EXPECT_FALSE(Underground_HasPlateNeverBeenMined(ug_, 59));
  EXPECT_TRUE(Underground_HasPlateNeverBeenMined(ug_, 45));
  EXPECT_TRUE(Underground_HasPlateNeverBeenMined(ug_, 60));
  // Plate 44 is bit 0 and plate 59 is bit 15, giving 0x0001 + 0x8000. Setting 60 added no bit.
  EXPECT_EQ(ug_->minedPlates, 0x8001u);
  Underground_SetUnusedCollectedOrbFlag(ug_);
  EXPECT_EQ(ug_->collectedOrb, 1);
}

TEST_F(UndergroundBlock, FlagOwnersKeepTheFiveNewestDistinctIds) {
  TrainerInfo info = {};
  auto Register = [&](u32 id) {
    TrainerInfo_Init(&info);
    // The first character depends on the id, so a name stored with the wrong owner would be seen.
    // 0xFFFF ends the string.
    const u16 name[] = {(u16)(0x100 + id), 0xFFFF};
    TrainerInfo_SetName(&info, name);
    TrainerInfo_SetID(&info, id);
    TrainerInfo_SetLanguage(&info, 2);
    TrainerInfo_SetGameCode(&info, 11);
    Underground_StoreRegisteredFlagOwnerInfo(ug_, &info);
  };
  // An empty place answers null without a failed check, as the count at the end shows; an index of
  // 5 does fail one.
  EXPECT_EQ(Underground_GetRegisteredFlagOwnerInfo(ug_, kUgHeap, 0), nullptr);
  Register(501);
  Register(501);
  // The second 501 was recognised and did not take another place.
  EXPECT_EQ(ug_->nextOwner, 1);
  for (u32 id = 502; id <= 506; id++) Register(id);  // the sixth distinct overwrites 501
  for (u32 k = 0; k < 5; k++) {
    TrainerInfo *got = Underground_GetRegisteredFlagOwnerInfo(ug_, kUgHeap, k);
    ASSERT_NE(got, nullptr) << k;
    // Index 0 is the newest owner and higher ones go back in time: 506, 505, down to 502 at index
    // 4.
    EXPECT_EQ(TrainerInfo_ID(got), 506 - k);
    EXPECT_EQ(TrainerInfo_Name(got)[0], 0x100 + 506 - k);
    EXPECT_EQ(TrainerInfo_Language(got), 2u);
    EXPECT_EQ(TrainerInfo_GameCode(got), 11u);
    // The info is allocated on the heap passed in and belongs to the caller.
    Heap_Free(got);
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(UndergroundBlock, TheBaseFollowsTheFlagRank) {
  struct Case {
    // The ranks start at the captured counts listed or below them. The PC's good is the rank plus
    // one, and the boulders that cannot be removed fall from 16 to 0 while the goods limit stops
    // growing at 15.
    u32 captured, rank, pcGood, boulders, limit;
  } cases[] = {{0, 0, 1, 16, 10}, {1, 1, 2, 15, 12}, {3, 2, 3, 11, 15}, {10, 3, 4, 6, 15}, {50, 4, 5, 0, 15}};
  SecretBase *base = SaveData_GetSecretBase(save_);
  UndergroundRecord *record = SecretBase_GetUndergroundRecord(base);
  for (const Case &c : cases) {
    // The count sits in the low 20 bits. The 0xABC above it must not leak into the rank.
    record->words[14] = 0xABC00000u | c.captured;
    EXPECT_EQ(UndergroundRecord_GetFlagRank(record), c.rank) << c.captured;
    // Index 0 is the PC, whose id is worked out from the rank when it is read.
    EXPECT_EQ(SecretBase_GetGoodIDAtIndex(base, 0), c.pcGood) << c.captured;
    EXPECT_EQ(SecretBase_GetUnremovableBoulderCount(base), c.boulders) << c.captured;
    EXPECT_EQ(SecretBase_GetPlacedGoodsLimit(base), c.limit) << c.captured;
    EXPECT_EQ(UndergroundRecord_HasKovatBaseFlag(record), c.rank == 4) << c.captured;
  }
  EXPECT_EQ(SecretBase_GetGoodXCoordAtIndex(base, 0), 15u);
  EXPECT_EQ(SecretBase_GetGoodZCoordAtIndex(base, 0), 12u);
  SecretBase_AddGoodAtIndex(base, 0, 9, 1, 1);  // the PC is not stored
  SecretBase_AddGoodAtIndex(base, 3, 9, 4, 5);
  SecretBase_AddGoodAtIndex(base, 16, 99, 7, 0);
  // The id 99 is not kept: from 16 up the indices are boulders, which read as good 6 once both
  // coordinates are set.
  SecretBase_AddGoodAtIndex(base, 31, 99, 7, 8);
  EXPECT_EQ(SecretBase_GetGoodIDAtIndex(base, 3), 9u);
  EXPECT_EQ(SecretBase_GetGoodIDAtIndex(base, 16), 0u);  // a boulder needs both coordinates
  EXPECT_EQ(SecretBase_GetGoodIDAtIndex(base, 31), 6u);
  // Moves the good and leaves its id, 9, as it was.
  SecretBase_SetGoodCoordsAtIndex(base, 3, 10, 11);
  EXPECT_EQ(SecretBase_GetGoodIDAtIndex(base, 3), 9u);
  EXPECT_EQ(SecretBase_GetGoodZCoordAtIndex(base, 3), 11u);
  SecretBase_SetEntrance(base, 300, 400, 2);
  EXPECT_TRUE(SecretBase_IsActive(base));
  // Gives the record a count to lose. It lies within the base's bytes, so zeroing the base by its
  // full size would wipe it.
  UndergroundRecord_IncrementTimesBaseMoved(record);
  SecretBase_Clear(base);  // the record stays
  EXPECT_FALSE(SecretBase_IsActive(base));
  EXPECT_EQ(SecretBase_GetGoodIDAtIndex(base, 3), 0u);
  EXPECT_EQ(SecretBase_GetEntranceXCoord(base), 0u);
  EXPECT_EQ(UndergroundRecord_GetTimesBaseMoved(record), 1u);
  // Left over from the last row of the table above, which set the count to 50.
  EXPECT_EQ(UndergroundRecord_GetCapturedFlagCount(record), 50u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(UndergroundBlock, RecordCountersSaturateAndKeepTheTopBits) {
  UndergroundRecord *r = UndergroundRecord_Init(kUgHeap);
  ASSERT_NE(r, nullptr);
  for (u32 w : r->words) EXPECT_EQ(w, 0u);
  // One below the limit, so the first increment reaches 999999 and the second must do nothing. The
  // limit fits in 20 bits, and the 12 bits above it are not part of the counter.
  r->words[1] = 0xFFF00000u | 999998;
  UndergroundRecord_IncrementPeopleMet(r);
  UndergroundRecord_IncrementPeopleMet(r);
  EXPECT_EQ(UndergroundRecord_GetPeopleMet(r), 999999u);
  EXPECT_EQ(r->words[1] >> 20, 0xFFFu);
  struct Case {
    u32 start;
    s32 n;
    u32 after;
  } adds[] = {{999990, 5, 999995}, {999996, 5, 999999}, {3, 2000000, 999999}, {7, -2, 5}, {7, -9, 0}};
  // 999996 + 5 stops at 999999, and 7 - 9 stops at 0 instead of wrapping round to a huge unsigned
  // value.
  for (const Case &c : adds) {
    r->words[4] = 0x12300000u | c.start;
    UndergroundRecord_AddNumSpheresDug(r, c.n);
    EXPECT_EQ(UndergroundRecord_GetNumSpheresDug(r), c.after) << c.start << " + " << c.n;
    EXPECT_EQ(r->words[4] >> 20, 0x123u);
  }
  UndergroundRecord_SetTrainerScore(r, 0x7654321);
  // The setter cuts where the adders clamp: the low 20 bits of 0x7654321 are 0x54321.
  EXPECT_EQ(UndergroundRecord_GetTrainerScore(r), 0x54321u);
  Underground_AddNumNonFossilsDug(r, 4);
  UndergroundRecord_IncrementFlagsStolen(r);
  EXPECT_EQ(r->words[6], 4u);
  EXPECT_EQ(r->words[3], 1u);
  Heap_Free(r);
}

TEST_F(UndergroundBlock, LeavingWithoutClosingBarsGiftsForADayOfPlay) {
  Underground_SetGiftPenaltyPrimedFlag(save_);
  // Setting and clearing the flag is the normal pair round an exchange; a state update after it
  // finds nothing to punish.
  Underground_ClearGiftPenaltyPrimedFlag(save_);
  Underground_UpdateGiftPenaltyState(save_);
  EXPECT_TRUE(Underground_CanExchangeGifts(save_));  // closed normally
  Underground_SetGiftPenaltyPrimedFlag(save_);
  Underground_UpdateGiftPenaltyState(save_);  // a load while primed
  EXPECT_FALSE(Underground_CanExchangeGifts(save_));
  // 24 * 60 minutes, one day.
  EXPECT_EQ(ug_->penaltyMinutes, 1440u);
  Underground_ProgressGiftPenalty(save_, 1000, TRUE);  // the clock penalty stops the count
  // Negative time, as from a clock set back, is ignored and must not lengthen the penalty.
  Underground_ProgressGiftPenalty(save_, -5, FALSE);
  EXPECT_EQ(ug_->penaltyMinutes, 1440u);
  Underground_ProgressGiftPenalty(save_, 1000, FALSE);
  // 1440 - 1000 leaves 440 minutes, so the bar stays. The update must not start a new day's
  // penalty either, or the next 1000 minutes would not reach 0.
  Underground_UpdateGiftPenaltyState(save_);
  EXPECT_FALSE(Underground_CanExchangeGifts(save_));
  Underground_ProgressGiftPenalty(save_, 1000, FALSE);
  // 440 - 1000 stops at 0 instead of wrapping.
  EXPECT_EQ(ug_->penaltyMinutes, 0u);
  // Running out of minutes does not lift the bar by itself; the next state update does.
  EXPECT_FALSE(Underground_CanExchangeGifts(save_));
  Underground_UpdateGiftPenaltyState(save_);
  EXPECT_TRUE(Underground_CanExchangeGifts(save_));
}

// The reload goes through the program's entry, which sets the sound mode.
class UndergroundSaved : public UndergroundBlock {
 protected:
  void SetUp() override {
    UndergroundBlock::SetUp();
    // A fatal failure inside the helper would otherwise end just the helper, and the test would
    // run without its sound set up.
    ASSERT_NO_FATAL_FAILURE(ftest::StartSavedGameSound(save_, false));
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    UndergroundBlock::TearDown();
  }
};

TEST_F(UndergroundSaved, TheBlockComesBackAfterAReload) {
  Underground_TryAddGoodPC(ug_, 21);
  Underground_TryAddSphere(ug_, 4, 33);
  // The last index and the largest 12-bit x, so a block saved short or packed wrongly would show
  // here.
  Underground_SaveBuriedSphere(ug_, 2, 99, 0xFFF, 0x800, 12, 50);
  SecretBase_SetEntrance(SaveData_GetSecretBase(save_), 321, 654, 3);
  UndergroundRecord_IncrementCapturedFlagCount(SaveData_GetUndergroundRecord(save_));
  // Saved while primed, so that the update after the reload treats it as leaving without closing.
  Underground_SetGiftPenaltyPrimedFlag(save_);
  const u32 seed = Underground_GetRandomSeed(ug_);
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // Wipes the block in memory, so that the values checked below can have come from nowhere but the
  // save.
  Underground_Init(ug_);
  KovatSaveReload();
  gAsserts = 0;
  // Fetched again after the reload; save_ and ug_ were taken before it and are not used for the
  // checks.
  SaveData *save = SaveData_Ptr();
  Underground *ug = SaveData_GetUnderground(save);
  EXPECT_EQ(Underground_GetRandomSeed(ug), seed);
  EXPECT_EQ(Underground_GetGoodAtSlotPC(ug, 0), 21u);
  EXPECT_EQ(Underground_GetSphereSizeAtSlot(ug, 0), 33u);
  EXPECT_EQ(Underground_GetBuriedSphereXCoordAtIndex(ug, 99), 0xFFFu);
  EXPECT_EQ(Underground_GetBuriedSphereZCoordAtIndex(ug, 99), 0x800u);
  EXPECT_EQ(Underground_GetBuriedSphereGrowthAtIndex(ug, 99), 50u);
  EXPECT_EQ(SecretBase_GetEntranceZCoord(SaveData_GetSecretBase(save)), 654u);
  // One captured flag gives rank 1, whose PC is good 2, so the record came back along with the
  // base.
  EXPECT_EQ(SecretBase_GetGoodIDAtIndex(SaveData_GetSecretBase(save), 0), 2u);
  Underground_UpdateGiftPenaltyState(save);
  EXPECT_FALSE(Underground_CanExchangeGifts(save));
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_underground_test
