// The avenue's system over a new game's avenue save block and the kit's
// archive 244: the views of the 40 records by kind, the slot grids, the
// seeded draws, popularity and ranks with their unlocks, shop experience,
// the shop kinds offered and the shop raffle.
#include <cstring>
#include <filesystem>

#include "m2_test.h"

#include "m2/dide_dovuvi.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/resort.h"
#include "m2/resort_sys.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"

namespace resort_sys_test {

using namespace QZ_NS;

// Most tests here write records straight into a fresh save block, create the system over those
// same records with Make, and compare its answers with what then stands in the save. The fixtures
// build on each other: AvenueSystem owns the save block, the second person list and the system,
// AvenueShops adds staffed shops, and the visit and entry fixtures extend that. Random outcomes
// are pinned by storing a seed in a record and either repeating the draw or searching for a seed
// that gives the wanted one. The slot grids are a snapshot, so a test that moves records by hand
// calls ResortSlots_Fill before reading them.
constexpr HeapID kHeap = 0;

// Gives a record a profile, which makes it non-empty.
void Occupy(DideDovuviProfile *p, u16 letter) {
  // Only the first letter and the version change, so a slot, row, seed or shop set earlier
  // survives. Tests can therefore occupy a record before or after setting its parameters.
  p->name[0] = letter;
  p->version = DIDE_VERSION_M2_A;
}

// The system points into block_, list2_ and work_, so all three have to outlive it. The second
// person list is no part of the save block; the fixture creates it on the heap and frees it.
class AvenueSystem : public m2test::M2Test {
 protected:
  // The game data must exist before the save block can be fetched from it, and the archive must be
  // in place before Make, because creating the system reads its tables from there. The explicit
  // init gives the tests the same empty records to start from.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/2/4/4");
    gd_ = StartGameData();
    block_ = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd_));
    DideDovuviSave_Init(block_);
    list2_ = DideDovuviPersonList_Create(kHeap, DIDE_PERSONS);
  }
  // The system goes first because its views point into list2_. The null check covers tests that
  // never call Make and the one that frees the system itself.
  void TearDown() override {
    if (sys_) ResortSys_Free(sys_);
    DideDovuviPersonList_Free(list2_);
    M2Test::TearDown();
  }
  // The members are filled by position, so the order here has to match the struct. A null second
  // list is valid input and leaves that list's views null.
  ResortSysSetup MakeSetup(bool withList2 = true) {
    return {getAddressOfBeginningOfOccupants(block_), DideDovuvi_GetPersonList(block_), withList2 ? list2_ : nullptr,
            DideDovuvi_GetEntryList(block_), DideDovuvi_GetInfo(block_)};
  }
  // The setup struct lives only for this call, but the system keeps the pointer to work_. Call it
  // once per test: a second call would overwrite sys_ and lose the first system's blocks.
  void Make(bool withList2 = true) {
    ResortSysSetup setup = MakeSetup(withList2);
    sys_ = ResortSys_Create(&setup, &work_, kHeap);
  }
  DideDovuviOccupants *Occupants() { return getAddressOfBeginningOfOccupants(block_); }
  DideDovuviPerson *Occupant(u32 i) { return DideDovuviOccupants_GetPerson(Occupants(), i); }
  DideDovuviInfo *Info() { return DideDovuvi_GetInfo(block_); }
  // Kinds are 0 occupants, 1 record holders, 2 the save's person list, 3 the second person list
  // and 4 entries. The index counts within its kind, so View(3, 1) is the second person of the
  // second list.
  ResortData *View(u32 kind, u32 index) { return ResortDatas_Get(ResortSys_GetDatas(sys_), kind, index); }
  // Reads the save block afresh, so it sees what the system stored. Parameter 2 is the rank and 3
  // the popularity; unlock n is announced at 7 + n and pending at 15 + n, so unlock 1 uses 8 and
  // 16.
  u32 InfoParam(u32 n) { return DideDovuvi_GetParam(Info(), n, nullptr); }

  GameData *gd_ = nullptr;
  DideDovuviSave *block_ = nullptr;
  DideDovuviPersonList *list2_ = nullptr;
  ResortWork work_{};
  ResortSys *sys_ = nullptr;
};

// ---------------------------------------------------------------- views and slots

TEST_F(AvenueSystem, ViewsLieOverTheSaveRecordsByKind) {
  Make();
  DideDovuviPersonList *list = DideDovuvi_GetPersonList(block_);
  DideDovuviEntryList *entries = DideDovuvi_GetEntryList(block_);
  // Kind and type are different numbers: the two person lists are kinds 2 and 3 but share type 2,
  // record holders are kind 1 with type 3, and entries are kind 4 with type 1.
  struct Case {
    u32 kind, index;
    const void *record;
    u32 type;
  } cases[] = {
      {0, 0, Occupant(0), 0},
      {0, 7, Occupant(7), 0},
      {1, 3, DideDovuviOccupants_GetRecord(Occupants(), 3), 3},
      {2, 5, DideDovuviPersonList_Get(list, 5), 2},
      {3, 7, DideDovuviPersonList_Get(list2_, 7), 2},
      {4, 11, DideDovuviEntryList_Get(entries, 11), 1},
  };
  for (const Case &c : cases) {
    ResortData *v = View(c.kind, c.index);
    ASSERT_NE(v, nullptr) << c.kind << "/" << c.index;
    EXPECT_EQ(v->record, c.record) << c.kind << "/" << c.index;
    EXPECT_EQ(ResortData_GetType(v), c.type);
    EXPECT_EQ(ResortData_GetKind(v), c.kind);
    EXPECT_EQ(ResortData_GetIndex(v), c.index);
    // The reverse search goes by the record's address, so the result must be the very same view
    // and not merely one with equal contents.
    EXPECT_EQ(ResortDatas_FindByPerson(ResortSys_GetDatas(sys_), c.record), v);
  }
  ResortDatas *datas = ResortSys_GetDatas(sys_);
  // Script group 2 runs through both person lists: index 9 is past the first list's 8, so it
  // becomes index 9 - 8 = 1 of kind 3. Index 16 is past both lists and gives null.
  EXPECT_EQ(ResortDatas_GetByScript(datas, 2, 9), View(3, 1)) << "the two lists as one of 16";
  EXPECT_EQ(ResortDatas_GetByScript(datas, 2, 3), View(2, 3));
  EXPECT_EQ(ResortDatas_GetByScript(datas, 3, 4), View(4, 4)) << "group 3 names the entries";
  EXPECT_EQ(ResortDatas_GetByScript(datas, 2, 16), nullptr);

  // A write through a view lands in the save block.
  Occupy(&Occupant(4)->profile, 'A');
  ResortData_SetParam(View(0, 4), 19, 33);
  EXPECT_EQ(joinAveTextHandler(Occupant(4), 19, nullptr), 33u);
  // Only occupant 4 is taken so far, so the first empty one is 0. Once 0 to 3 are filled as well,
  // the search has to step over 4 and reach 5.
  EXPECT_EQ(ResortDatas_FindEmpty(datas, 0), View(0, 0));
  for (u32 i = 0; i < 4; i++) Occupy(&Occupant(i)->profile, 'B');
  EXPECT_EQ(ResortDatas_FindEmpty(datas, 0), View(0, 5));
}

TEST_F(AvenueSystem, WithoutTheSecondListItsViewsAreNoneAndIterationStopsThere) {
  Make(false);
  ResortDatas *datas = ResortSys_GetDatas(sys_);
  // The views lie in one flat array in kind order: 8 occupants, 4 record holders and 8 list
  // persons come first, so the second list takes positions 20 to 27.
  for (u32 p = 20; p < 28; p++) EXPECT_EQ(datas->views[p], nullptr) << p;
  EXPECT_EQ(ResortDatas_GetByScript(datas, 2, 8), nullptr);
  EXPECT_EQ(ResortDatas_GetByScript(datas, 2, 15), nullptr);

  const u32 kinds[] = {2, 3, 4};
  // The iterator returns the view itself, so a null view looks the same as the end of the walk.
  // Kind 2 gives its 8 views, the first view of kind 3 is null, and the 12 entries after it are
  // not reached.
  ResortDataIter it = ResortDatas_StartIter(datas, kinds, 3);
  u32 seen = 0;
  while (ResortDatas_NextIter(datas, &it, kinds, 3)) seen++;
  EXPECT_EQ(seen, 8u) << "the absent list ends the walk before the entries";
}

TEST_F(AvenueSystem, SlotGridsPlaceNonEmptyViewsOfRowsOneAndTwo) {
  DideDovuviEntryList *entries = DideDovuvi_GetEntryList(block_);
  // The rows that are not placed test the limits: row 0 and row 3 hold nobody, 63 is the last
  // slot, and 64 and 200 lie past it.
  struct Case {
    u32 kind, index, row, slot;
    bool placed;
  } cases[] = {
      {0, 1, 1, 3, true},    {0, 2, 2, 10, true},  {0, 3, 0, 4, false}, {0, 4, 3, 5, false},
      {4, 0, 2, 63, true},   {4, 1, 2, 64, false}, {4, 2, 1, 200, false},
      {1, 0, 2, 20, true},
  };
  for (const Case &c : cases) {
    // The last branch stands for kind 4, since the table uses only kinds 0, 1 and 4. A case of
    // kind 2 or 3 would need its own branch here.
    void *record = c.kind == 0   ? (void *)Occupant(c.index)
                   : c.kind == 1 ? (void *)DideDovuviOccupants_GetRecord(Occupants(), c.index)
                                 : (void *)DideDovuviEntryList_Get(entries, c.index);
    Occupy((DideDovuviProfile *)record, 'C');  // every record starts with its profile
  }
  // An empty view never shows, whatever its slot says.
  DideDovuviPerson_SetParam(Occupant(6), 0, 7);
  // Occupant 6 asks for row 1, slot 7 but gets no profile; the IsEmpty check below looks at
  // exactly that place.
  DideDovuviPerson_SetParam(Occupant(6), 1, 1);
  Make();
  for (const Case &c : cases) {
    ResortData_SetParam(View(c.kind, c.index), 0, c.slot);
    ResortData_SetParam(View(c.kind, c.index), 1, c.row);
  }
  ResortSlots *slots = ResortSys_GetSlots(sys_);
  // Moving a record through its view does not touch the grids, so they have to be rebuilt before
  // they are read.
  ResortSlots_Fill(slots);
  for (const Case &c : cases) {
    // Rows and slots outside the grid cannot be looked up. These cases are checked afterwards at
    // the places a wrapped index would hit: 64 would land on 0 and 200 on 8.
    if (c.row >= 3 || c.slot >= 64) continue;
    EXPECT_EQ(ResortSlots_GetData(slots, c.row, c.slot), c.placed ? View(c.kind, c.index) : nullptr)
        << c.kind << "/" << c.index;
  }
  EXPECT_TRUE(ResortSlots_IsEmpty(slots, 1, 7));
  EXPECT_EQ(ResortSlots_GetData(slots, 2, 0), nullptr) << "slot 64 does not wrap";
  EXPECT_EQ(ResortSlots_GetData(slots, 1, 200 % 64), nullptr);
  for (u32 row = 0; row < 3; row++)
    for (u32 slot = 0; slot < 64; slot++)
      if (ResortSlots_GetData(slots, row, slot)) {
        // Row 0 exists in the grid, yet no view may stand in it, not even occupant 3, whose record
        // names row 0, slot 4.
        EXPECT_NE(row, 0u);
      }
  EXPECT_EQ(ResortSlots_FindEmpty(slots, 1), 0u);

  // Two views on one slot: the later kind wins.
  ResortData_SetParam(View(4, 0), 0, 3);
  ResortData_SetParam(View(4, 0), 1, 1);
  // This moves entry 0 onto occupant 1's place. The fill goes through the kinds in rising order,
  // so the entry overwrites the occupant in the grid while both records keep the place they name.
  ResortSlots_Fill(slots);
  EXPECT_EQ(ResortSlots_GetData(slots, 1, 3), View(4, 0));

  // A full row has no free slot.
  for (u32 s = 0; s < 64; s++) slots->rows[2].kind[s] = 0, slots->rows[2].index[s] = 0;
  // The row was filled with kind 0, index 0, which is a real reference to occupant 0. Zero
  // therefore does not mean free, and 0xFFFF is the answer when no slot is left.
  EXPECT_EQ(ResortSlots_FindEmpty(slots, 2), 0xFFFFu);
}

TEST_F(AvenueSystem, RollsRepeatFromTheRecordsSeed) {
  Make();
  ResortData *a = View(0, 0), *b = View(4, 2);
  ResortData_SetParam(a, 7, 0x12345678);
  ResortData_SetParam(b, 7, 0x0BADF00D);
  // A roll changes nothing in the record: the step count picks a position in the sequence started
  // by the seed, so equal arguments give equal results in whatever order the rolls are made.
  for (u32 steps : {0u, 3u, 25u}) {
    EXPECT_EQ(ResortData_Roll(a, steps, 100), ResortData_Roll(a, steps, 100));
    EXPECT_EQ(ResortData_Roll(a, steps, 100), DideDovuvi_RandomFromSeed(0x12345678, steps, 100));
    EXPECT_EQ(ResortData_Roll(a, steps, 0), DideDovuvi_RandomFromSeed(0x12345678, steps, 0)) << "range 0: all 32 bits";
    // A pair rolls from the sum of both seeds in 32 bits, here 0x12345678 + 0x0BADF00D =
    // 0x1DE24685, so swapping the two records would not change the result.
    EXPECT_EQ(ResortData_RollPair(a, b, steps, 7), DideDovuvi_RandomFromSeed(0x12345678u + 0x0BADF00Du, steps, 7));
  }
  EXPECT_LT(ResortData_Roll(b, 1, 5), 5u);
}

TEST_F(AvenueSystem, CreateLoadsTheTablesAndFreeGivesBackEveryBlock) {
  // Counted after SetUp, so the save data and the second list are already included and the
  // difference is the system's blocks alone.
  const u16 before = QJL_HeapGetAllocationCount(kHeap);
  Make();
  EXPECT_EQ(ResortBinary_GetRowCount(ResortSys_GetRanks(sys_)), 4u);
  EXPECT_EQ(ResortBinary_GetRowCount(ResortSys_GetRaffles(sys_)), 2u);
  EXPECT_EQ(ResortBinary_GetRowCount(ResortSys_GetPersonTypes(sys_)), 5u);
  EXPECT_EQ(ResortBinary_GetRowCount(ResortSys_GetPosOffsets(sys_)), 8u);
  EXPECT_EQ(ResortBinary_GetRowCount(ResortSys_GetTexts(sys_)), 6u);
  EXPECT_EQ(ResortBinary_GetRowCount(ResortSys_GetShopOpenings(sys_)), 2u);
  EXPECT_EQ(ResortShopData_GetShopCount(ResortSys_GetShopData(sys_)), 72u);  // row 0, 70 by kind and level, the shop screen's row
  EXPECT_EQ(ResortSys_GetWork(sys_), &work_);
  ResortSys_Free(sys_);
  // Cleared so that TearDown does not free the system a second time.
  sys_ = nullptr;
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), before);
}

TEST_F(AvenueSystem, MissingMembersReadAsEmptyTables) {
  // The file must go before Make, which is when the tables are loaded.
  std::filesystem::remove("a/2/4/4");
  Make();
  EXPECT_EQ(ResortBinary_GetRowCount(ResortSys_GetRanks(sys_)), 0u);
  u16 rank = 0;
  // Code 2 is the answer for a rank that cannot climb; an empty ranks table gives it as well, so
  // the caller needs no special case. The raffle below likewise answers 0, no item.
  EXPECT_EQ(ResortSys_AddPopularity(sys_, gd_, 5, &rank), 2u) << "no ranks: already at the top";
  EXPECT_EQ(ResortData_RaffleShopItem(View(0, 0), ResortSys_GetRaffles(sys_), ResortSys_GetRanks(sys_), Info()), 0u);
}

// ---------------------------------------------------------------- rank and unlocks

TEST_F(AvenueSystem, PopularityClimbsOneRankAtATimeAndGrantsOneUnlock) {
  Make();
  // The codes are 0 for no climb, 1 for a plain climb, 2 for already at the top, 3 with an unlock,
  // 4 with a new title and 5 with both. In the second case 5 + 20 = 25 passes the 10 needed, and
  // the rank becomes 2 with popularity 0, not 15.
  struct Case {
    u32 rank, popularity, amount;
    bool allPending;
    u32 code, newRank, newPopularity;
  } cases[] = {
      {1, 0, 5, false, 0, 1, 5},      // below the row's 10
      {1, 5, 20, false, 3, 2, 0},     // up, surplus dropped, unlock 1, same title
      {2, 0, 10, true, 1, 3, 0},      // nothing left to unlock
      {4, 0, 10, true, 4, 5, 0},      // the title changes
      {4, 0, 10, false, 5, 5, 0},     // unlock and new title
      {19, 29, 1, true, 1, 20, 0},    // up to the top
      {20, 7, 100, false, 2, 20, 7},  // the top stays
  };
  for (const Case &c : cases) {
    // AddPopularity writes rank, popularity and pending unlocks into the save, so without a fresh
    // info block one case's result would leak into the next.
    DideDovuviInfo_Init(Info());
    DideDovuviInfo_SetParam(Info(), 2, c.rank);
    DideDovuviInfo_SetParam(Info(), 3, c.popularity);
    // With all eight pending flags set no unlock can be chosen, which isolates the codes that
    // speak of the climb and the title only.
    for (u32 f = 16; f <= 23; f++) DideDovuviInfo_SetParam(Info(), f, c.allPending);
    // The marker shows that the new rank is written on every outcome, including the codes where
    // nothing changes.
    u16 rank = 0xBEEF;
    EXPECT_EQ(ResortSys_AddPopularity(sys_, gd_, c.amount, &rank), c.code) << "rank " << c.rank;
    EXPECT_EQ(rank, c.newRank);
    EXPECT_EQ(InfoParam(2), c.newRank);
    EXPECT_EQ(InfoParam(3), c.newPopularity);
    if (c.code == 3 || c.code == 5) {
      EXPECT_EQ(InfoParam(16), 1u) << "unlock 1 pending";
    }
  }
  u16 rank = 0;
  // This relies on the last case of the table having left the rank at 20.
  EXPECT_EQ(ResortSys_AddPopularity(sys_, gd_, 50, &rank), 2u) << "a second call at the top";
}

TEST_F(AvenueSystem, UnlocksFollowTheirRanksConditionsAndRepeatFlags) {
  Make();
  DideDovuviInfo_SetParam(Info(), 2, 1);
  // Asking for an unlock does not mark it. The test sets the pending and announced flags itself,
  // so each answer depends only on the flags written before it.
  EXPECT_EQ(ResortSys_GetUnlockForRank(sys_, gd_, 1), 1u);
  DideDovuviInfo_SetParam(Info(), 16, 1);  // 1 pending
  // The search takes the lowest unlock that qualifies. Unlock 1 is blocked while pending, 2 to 4
  // ask for more than rank 1, and 5 has no rank to wait for.
  EXPECT_EQ(ResortSys_GetUnlockForRank(sys_, gd_, 1), 5u) << "2-4 need ranks 5, 10 and 13; 5 has no ranks row";
  EXPECT_EQ(ResortSys_GetUnlock(sys_, gd_), 1u);
  DideDovuviInfo_SetParam(Info(), 16, 0);
  DideDovuviInfo_SetParam(Info(), 8, 1);  // 1 announced, not repeatable
  // A single announcement is enough to rule out unlock 1, even with its pending flag cleared, so
  // rank 5 gives the next one.
  EXPECT_EQ(ResortSys_GetUnlockForRank(sys_, gd_, 5), 2u);
  for (u32 f : {9u, 10u, 11u, 12u}) DideDovuviInfo_SetParam(Info(), f, 1);  // 2-5 announced
  EXPECT_EQ(ResortSys_GetUnlockForRank(sys_, gd_, 20), 8u) << "6 wants flag 2400, 7 eight occupants";
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2400);
  EXPECT_EQ(ResortSys_GetUnlockForRank(sys_, gd_, 20), 6u);
  DideDovuviInfo_SetParam(Info(), 13, 1);  // 6 announced
  // Unlock 7 wants all eight occupants. Unlock 6 has to be announced first, or its lower number
  // would still win.
  for (u32 i = 0; i < DIDE_PERSONS; i++) Occupy(&Occupant(i)->profile, 'D');
  EXPECT_EQ(ResortSys_GetUnlockForRank(sys_, gd_, 20), 7u);
  DideDovuviInfo_SetParam(Info(), 14, 1);  // 7 announced
  DideDovuviInfo_SetParam(Info(), 15, 1);  // 8 announced, but it may repeat
  EXPECT_EQ(ResortSys_GetUnlockForRank(sys_, gd_, 20), 8u);
  DideDovuviInfo_SetParam(Info(), 23, 1);  // 8 pending
  // Repeating lifts only the announced check: while unlock 8 is pending it is not given again, and
  // 0 means there is nothing to unlock.
  EXPECT_EQ(ResortSys_GetUnlockForRank(sys_, gd_, 20), 0u);
}

// ---------------------------------------------------------------- shops

class AvenueShops : public AvenueSystem {
 protected:
  // Occupant i with a shop of kind 2 at a level, its row 1 + 20 + level.
  DideDovuviShop *Shop(u32 i, u32 level, u32 exp = 0) {
    Occupy(&Occupant(i)->profile, (u16)('E' + i));
    DideDovuviShop *s = DideDovuviPerson_GetShop(Occupant(i));
    // Field 0 is the shop's row, 1 its level, 2 its experience and 3 the bought bits. Each kind
    // has ten rows after row 0, so a row is 1 + 10 x kind + level; kind 2 at level 3 is row 24.
    DideDovuviShop_SetField(s, 0, 21 + level);
    DideDovuviShop_SetField(s, 1, level);
    DideDovuviShop_SetField(s, 2, exp);
    // Bought bits that are not zero, so that a level-up which clears them can be told from a call
    // that leaves them alone.
    DideDovuviShop_SetField(s, 3, 0xF0F0);
    return s;
  }
};

TEST_F(AvenueShops, ExperienceRaisesTheLevelAndTheShop) {
  Make();
  // The codes are 0 for no change, 1 for a level up, 2 for a level up with a new look and 3 for
  // already at the top. In the second case 5 + 20 passes 10, giving level 1, experience 0, row 22
  // and no bought bits; at level 9 even 500 leaves the experience at 3.
  struct Case {
    u32 level, exp, amount, code, newLevel, newExp, newShop, bought;
  } cases[] = {
      {0, 0, 5, 0, 0, 5, 21, 0xF0F0},   // below 10
      {0, 5, 20, 1, 1, 0, 22, 0},       // up, same look, surplus dropped
      {4, 0, 50, 2, 5, 0, 26, 0},       // level 5 looks different
      {9, 3, 500, 3, 9, 3, 30, 0xF0F0}, // the top
  };
  for (const Case &c : cases) {
    DideDovuviShop *s = Shop(0, c.level, c.exp);
    u16 level = 0xBEEF;
    EXPECT_EQ(ResortSys_AddShopExperience(Occupant(0), sys_, c.amount, &level), c.code) << "level " << c.level;
    EXPECT_EQ(level, c.newLevel);
    EXPECT_EQ(DideDovuviShop_GetField(s, 1), c.newLevel);
    EXPECT_EQ(DideDovuviShop_GetField(s, 2), c.newExp);
    EXPECT_EQ(DideDovuviShop_GetField(s, 0), c.newShop);
    EXPECT_EQ(DideDovuviShop_GetField(s, 3), c.bought);
  }
  EXPECT_EQ(InfoParam(27), 0u) << "the other occupants are empty";
}

TEST_F(AvenueShops, TheLastShopToTheTopSetsTheAllShopsFlag) {
  Make();
  for (u32 i = 1; i < DIDE_PERSONS; i++) Shop(i, 9);
  Shop(0, 8);
  // A value other than zero, so that its reset together with the all-shops flag can be seen below.
  DideDovuviInfo_SetParam(Info(), 26, 4);
  EXPECT_FALSE(ResortSys_AreAllShopsMaxLevel(sys_));
  u16 level = 0;
  // The check for all shops runs as part of this level-up: occupants 1 to 7 are at level 9
  // already, and this call brings the last one there.
  EXPECT_EQ(ResortSys_AddShopExperience(Occupant(0), sys_, 90, &level), 1u) << "levels 8 and 9 look alike";
  EXPECT_EQ(level, 9);
  EXPECT_TRUE(ResortSys_AreAllShopsMaxLevel(sys_));
  EXPECT_EQ(InfoParam(27), 1u);
  EXPECT_EQ(ResortSys_GetInfoFlag1b(sys_), 1u);
  EXPECT_EQ(InfoParam(26), 0u);

  // The question is answered from the records each time, so clearing one occupant turns it false
  // at once.
  DideDovuviPerson_Clear(Occupant(3));
  EXPECT_FALSE(ResortSys_AreAllShopsMaxLevel(sys_)) << "an empty occupant is not at the top";
}

TEST_F(AvenueShops, ShopKindsOfferedGrowWithTheRank) {
  Make();
  // The 7 in the high half must play no part. From grid row 3 the kind is (3 + column) % 7, so
  // column 0 gives kind 3 and column 1 kind 4.
  GetGameDataPlayerInfo(gd_)->id = 0x70003;  // low 16 bits 3: grid row 3
  struct Case {
    u32 rank, kind;
    bool flag13, offered;
  } cases[] = {
      {0, 3, false, true},  {0, 4, false, false},  // rank 0: column 0 only
      {1, 4, false, true},  {1, 5, false, false},  {8, 1, false, false},
      {9, 2, false, true},                         // column 6: (3 + 6) % 7
      {13, 6, false, true}, {40, 0, false, true},  // every kind
      {40, 5, false, false}, {0, 5, true, true},   // kind 5 is the flag's
  };
  for (const Case &c : cases) {
    DideDovuviInfo_SetParam(Info(), 2, c.rank);
    // Parameter 13 is also the announced flag of unlock 6. It alone decides on kind 5: set, it
    // offers the kind even at rank 0, and unset, not even rank 40 does.
    DideDovuviInfo_SetParam(Info(), 13, c.flag13);
    EXPECT_EQ(ResortSys_HasShopKind(sys_, gd_, c.kind), c.offered) << "rank " << c.rank << " kind " << c.kind;
  }
}

TEST_F(AvenueShops, TheRaffleDrawsFromThePersonsSeed) {
  Make();
  ResortData *v = View(0, 1);
  Occupy(&Occupant(1)->profile, 'F');
  // Seeds whose first draw is just below, at and above the chance of 50.
  auto seedFor = [](u32 first) {
    // The loop has no upper limit and ends only when a seed fits, so the wanted draw has to lie
    // between 0 and 99.
    for (u32 seed = 1;; seed++)
      if (DideDovuvi_RandomFromSeed(seed, 0, 100) == first) return seed;
  };
  DideDovuviInfo_SetParam(Info(), 2, 1);
  ResortBinary *raffles = ResortSys_GetRaffles(sys_), *ranks = ResortSys_GetRanks(sys_);
  for (u32 first : {49u, 50u, 51u}) {
    const u32 seed = seedFor(first);
    ResortData_SetParam(v, 7, seed);
    const u32 b = DideDovuvi_RandomFromSeed(seed, 1, 100);
    // The draw at step 0 decides whether anything is won: 49 wins, 50 and 51 do not. The draw at
    // step 1 then picks the item in steps of ten, so b = 37 gives 50 + 3 = 53.
    EXPECT_EQ(ResortData_RaffleShopItem(v, raffles, ranks, Info()), first < 50 ? 50 + b / 10 : 0) << first;
    EXPECT_EQ(ResortData_RaffleShopItem(v, raffles, ranks, Info()), ResortData_RaffleShopItem(v, raffles, ranks, Info()));
  }
  // Rank 5 uses raffle row 1: 40 of its 50 weigh, so a draw past 40 wins nothing.
  DideDovuviInfo_SetParam(Info(), 2, 5);
  u32 prizes = 0, blanks = 0;
  for (u32 seed = 1; seed < 400; seed++) {
    // Row 1 wins on a first draw below 60. Seeds that lose there are skipped, so a 0 further down
    // can only come from the second draw.
    if (DideDovuvi_RandomFromSeed(seed, 0, 100) >= 60) continue;
    ResortData_SetParam(v, 7, seed);
    const u32 b = DideDovuvi_RandomFromSeed(seed, 1, 50);
    const u32 item = ResortData_RaffleShopItem(v, raffles, ranks, Info());
    // The second draw covers 0 to 49: 0 to 19 give item 70, 20 to 39 give item 71, and 40 to 49
    // fall past both weights and give nothing.
    EXPECT_EQ(item, b < 20 ? 70u : b < 40 ? 71u : 0u) << seed;
    (item ? prizes : blanks)++;
  }
  // Both counts must be above zero, or the loop would pass without having tried one of the two
  // outcomes.
  EXPECT_GT(prizes, 0u);
  EXPECT_GT(blanks, 0u);
}

// ---------------------------------------------------------------- visitors and visits

class AvenueVisits : public AvenueShops {
 protected:
  // The first seed from 1 whose draw at a step and range passes a test.
  template <typename F>
  static u32 SeedWhere(F ok) {
    // The search is bounded, unlike seedFor, so a condition no seed meets is reported as a failure
    // instead of hanging the test.
    for (u32 seed = 1; seed < 1000000; seed++)
      if (ok(seed)) return seed;
    ADD_FAILURE() << "no seed";
    return 0;
  }
  // The step keeps the decisions apart: 2 draws the tier, 3 the tier-0 row, 4 the own-kind chance,
  // 23 whom to meet and 25 the visit group. A test can fix one of them without changing what the
  // others mean.
  static u32 Draw(u32 seed, u32 step, u32 range) { return DideDovuvi_RandomFromSeed(seed, step, range); }
  // Rank 1's tiers: 40, 30, 20 and 10 percent.
  static u32 TierOf(u32 seed) {
    // The percentages are added up to limits of 40, 70 and 90. A draw of 75 is past 70 but below
    // 90 and gives tier 2.
    const u32 a = Draw(seed, 2, 100);
    return a < 40 ? 0 : a < 70 ? 1 : a < 90 ? 2 : 3;
  }
};

TEST_F(AvenueVisits, RecordRanksShareTiesAndSkipZero) {
  // The rank is the number of larger values, so two 50s share rank 0 and the 30 after them gets 2,
  // not 1. Rank 8 stands for not ranked, and 0x80000000 beats 7 because it is not read as
  // negative.
  struct Case {
    u32 values[4];
    u32 asked, rank;
  } cases[] = {
      {{50, 50, 30, 0}, 0, 0}, {{50, 50, 30, 0}, 1, 0}, {{50, 50, 30, 0}, 2, 2},
      {{50, 50, 30, 0}, 3, 8},  // zero is not ranked
      {{0, 0, 0, 0}, 0, 8},     {{5, 0x80000000u, 7, 0}, 1, 0},  // values compare unsigned
  };
  for (const Case &c : cases) {
    for (u32 i = 0; i < DIDE_PERSONS; i++) DideDovuviPerson_Clear(Occupant(i));
    for (u32 i = 0; i < 4; i++) {
      Occupy(&Occupant(i)->profile, 'G');
      // Parameter 56 + n holds record n, but a value counts only while this bit says the block is
      // there; clearing the bit below unranks occupant 0 although its value stays.
      Occupant(i)->bits |= 1u << 1;  // holds the first record block
      DideDovuviPerson_SetParam(Occupant(i), 56 + 2, c.values[i]);
    }
    EXPECT_EQ(ResortSys_GetRecordRank(Occupants(), Occupant(c.asked), 2), c.rank) << c.asked;
  }
  Occupant(0)->bits &= ~(1u << 1);
  EXPECT_EQ(ResortSys_GetRecordRank(Occupants(), Occupant(0), 2), 8u) << "without the block it is not among them";
  EXPECT_EQ(ResortSys_GetRecordRank(Occupants(), Occupant(1), 9), 8u);
}

TEST_F(AvenueVisits, PersonTypesComeFromTheTierAndTheOccupants) {
  Make();
  DideDovuviInfo_SetParam(Info(), 2, 1);
  // The player's own shop is of kind 3 (row 31).
  DideDovuviPerson_SetParam(DideDovuviOccupants_GetPlayerPerson(Occupants()), 19, 31);
  ResortData *v = View(4, 0);
  Occupy(&DideDovuviEntryList_Get(DideDovuvi_GetEntryList(block_), 0)->profile, 'V');
  // Changing only the seed lets the same visitor be asked again under other occupants, so a
  // different answer comes from the avenue and not from the draw.
  auto choose = [&](u32 seed) {
    ResortData_SetParam(v, 7, seed);
    return ResortSys_ChoosePersonType(v, sys_, gd_);
  };
  // Tier 0 takes one of its two rows unchecked.
  u32 seed = SeedWhere([](u32 s) { return TierOf(s) == 0; });
  EXPECT_EQ(choose(seed), 1 + Draw(seed, 3, 2));
  // Tier 1's one row wants an occupant of shop kind 2; without one, a tier-0 pick.
  seed = SeedWhere([](u32 s) { return TierOf(s) == 1; });
  EXPECT_EQ(choose(seed), 1 + Draw(seed, 3, 2));
  Shop(5, 0);  // kind 2
  // The seed is the one that just fell back to tier 0; the new kind-2 occupant alone turns the
  // answer into type 3.
  EXPECT_EQ(choose(seed), 3u);
  // Tier 3 has no row: row 1, which wants a kind-0 occupant, so a tier-0 pick.
  seed = SeedWhere([](u32 s) { return TierOf(s) == 3; });
  EXPECT_EQ(choose(seed), 1 + Draw(seed, 3, 2));
  // An occupant of the player's own kind: tier 2's 30 percent give row kind + 1.
  Occupy(&Occupant(6)->profile, 'H');
  // Row 31 is kind (31 - 1) / 10 = 3, the same as the player's shop.
  DideDovuviShop_SetField(DideDovuviPerson_GetShop(Occupant(6)), 0, 31);
  seed = SeedWhere([](u32 s) { return TierOf(s) == 2 && Draw(s, 4, 100) < 30; });
  EXPECT_EQ(choose(seed), 4u);
  seed = SeedWhere([](u32 s) { return TierOf(s) == 2 && Draw(s, 4, 100) >= 30; });
  // The answer is again 4 but by another way: the 30 percent chance failed, and the tier's own row
  // is taken because its condition holds. The next check removes the kind-3 occupant and so closes
  // both ways.
  EXPECT_EQ(choose(seed), 4u) << "row 4 itself wants the kind-3 occupant";
  DideDovuviShop_SetField(DideDovuviPerson_GetShop(Occupant(6)), 0, 41);  // kind 4
  EXPECT_EQ(choose(seed), 1 + Draw(seed, 3, 2)) << "no kind-3 occupant: no chance drawn, no match";
}

TEST_F(AvenueVisits, InterestInAShopGivesItsLineMessageAndAmount) {
  Make();
  DideDovuviShop *shop = Shop(2, 0);  // kind 2: type 3's group 0 (priority 1)
  DideDovuviEntry *entry = DideDovuviEntryList_Get(DideDovuvi_GetEntryList(block_), 1);
  Occupy(&entry->profile, 'I');
  ResortData *visitor = View(4, 1);
  // The base amount of 300 becomes 450; three quarters of that is 337.5, cut to 337, and double is
  // 900. A visitor without interest still gets a message and a line, but the amount is left
  // unwritten, as the 0xBEEF shows.
  struct Case {
    u32 type, entryKind, occupantSex, visitorSex;
    BOOL interested;
    u16 message, line, amount;
  } cases[] = {
      {3, 0, 0, 0, TRUE, 252, 430, 450},     // 300 x 1.5
      {3, 0, 1, 0, TRUE, 252, 530, 450},     // a female occupant's line
      {3, 4, 0, 0, TRUE, 252, 430, 337},     // three quarters
      {3, 5, 0, 0, TRUE, 0, 430, 900},       // double; the special texts' line
      {4, 0, 0, 0, FALSE, 256, 440, 0xBEEF}, // no kind-3 occupant
      {4, 0, 0, 1, FALSE, 257, 440, 0xBEEF},
  };
  for (const Case &c : cases) {
    ResortData_SetParam(visitor, 6, c.type);
    ResortData_SetParam(visitor, 31, c.entryKind);
    ResortData_SetParam(visitor, 2, c.visitorSex);
    DideDovuviPerson_SetParam(Occupant(2), 2, c.occupantSex);
    u16 message = 0xBEEF, line = 0xBEEF, amount = 0xBEEF;
    EXPECT_EQ(ResortSys_GetPersonVisit(visitor, Occupant(2), sys_, &message, &line, &amount), c.interested) << c.type;
    EXPECT_EQ(message, c.message) << c.type << "/" << c.entryKind;
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(amount, c.amount);
  }
  (void)shop;
}

TEST_F(AvenueVisits, VisitScoresAddTheGroupsBonusAndClamp) {
  Make();
  Shop(0, 0);  // kind 2
  ResortData *v = View(0, 0);
  ResortData_SetParam(v, 3, 0xFF);  // no union appearance: class 0
  // The points depend on the day of the week, so the clock cache is set here and not left to the
  // real date.
  sRTCCache.date.week = 3;
  DideDovuviInfo_SetParam(Info(), 5, 1);
  // Points: class 0 on day 3 (3) + row 1 + 4 x 2 on day 3 (9).
  EXPECT_EQ(ResortSys_GetVisitPoints(sys_, v), 12u);
  struct Case {
    s32 group, met;
    u32 score;
  } cases[] = {{0, 0, 12}, {0, 1, 17}, {0, 3, 2}, {1, 0, 100}, {2, 0, 0}, {0, 9, 12}};
  // Work value 9 is the visit group and 10 the number met. From 12 points, group 0 adds 5 after
  // one meeting and takes 10 away after three; group 1 ends at the upper limit 100 and group 2 at
  // the lower limit 0, and a count of 9 changes nothing.
  for (const Case &c : cases) {
    ResortWork_Set(&work_, 9, c.group);
    ResortWork_Set(&work_, 10, c.met);
    EXPECT_EQ(ResortSys_GetVisitScore(sys_, v), c.score) << c.group << "/" << c.met;
  }
}

TEST_F(AvenueVisits, AVisitPicksAGroupAndMeetsUnmetOccupantsInListOrder) {
  Make();
  ResortData *occupant = View(0, 2), *speaker = View(4, 0);
  // With a speaker seed of 0 the sum of both seeds is the occupant's own seed, so the expected
  // draws can be computed from that one alone.
  ResortData_SetParam(speaker, 7, 0);
  // Work values 11 to 18 are the met flags of occupants 0 to 7. They and the count start out stale
  // so that the choice of a group has to reset them.
  for (u32 i = 11; i <= 18; i++) ResortWork_Set(&work_, i, 1);
  ResortWork_Set(&work_, 10, 5);
  const u32 seed = SeedWhere([](u32 s) { return Draw(s, 25, 100) >= 50 && Draw(s, 25, 100) < 80; });
  ResortData_SetParam(occupant, 7, seed);
  ResortSys_ChooseVisitGroup(sys_, occupant, speaker);
  EXPECT_EQ(ResortWork_Get(&work_, 9), 1) << "the second group's 30 percent";
  EXPECT_EQ(ResortWork_Get(&work_, 10), 0);
  // The occupant's own flag stays set after the reset, which keeps him from being picked to meet
  // himself, while the count of meetings starts at 0.
  for (u32 i = 0; i < 8; i++) EXPECT_EQ(ResortWork_Get(&work_, 11 + i), i == 2 ? 1 : 0) << i;

  // Occupant 2 prefers 3 and 1, then 6.
  u16 met = 0xBEEF;
  ASSERT_TRUE(ResortSys_PickPersonToMeet(sys_, occupant, speaker, &met));
  EXPECT_EQ(met, Draw(seed, 23, 2) == 0 ? 3 : 1);
  // Picking somebody does not mark him; the flag and the count change only here. With 3 and 1 both
  // marked, the preferred list is used up and the next pick comes from the list after it.
  ResortSys_MarkMet(sys_, occupant, 3);
  ResortSys_MarkMet(sys_, occupant, 1);
  EXPECT_EQ(ResortWork_Get(&work_, 10), 2);
  ASSERT_TRUE(ResortSys_PickPersonToMeet(sys_, occupant, speaker, &met));
  EXPECT_EQ(met, 6);
  ResortSys_MarkMet(sys_, occupant, 6);
  EXPECT_FALSE(ResortSys_PickPersonToMeet(sys_, occupant, speaker, &met));
  ResortSys_MarkMet(sys_, occupant, 8);  // no such occupant
  // Index 8 is outside the eight flags, so neither a flag nor the count changes and it stays at 3.
  EXPECT_EQ(ResortWork_Get(&work_, 10), 3);

  // Occupant 7's first list fills its eight bytes: 6 twice and never the 7
  // of the list after it.
  ResortData *last = View(0, 7);
  // Flags 11 to 16 are set, so only occupants 6 and 7 are unmet. Occupant 7's own flag is left
  // clear on purpose, unlike after a group choice, so that he can be found.
  for (u32 i = 11; i <= 18; i++) ResortWork_Set(&work_, i, i < 17);
  // A scan that ran on into the next list would find the three candidates 6, 6 and 7, and a draw
  // of 2 would then give 7. This seed makes such an overrun visible.
  const u32 seed7 = SeedWhere([](u32 s) { return Draw(s, 23, 3) == 2; });
  ResortData_SetParam(last, 7, seed7);
  ASSERT_TRUE(ResortSys_PickPersonToMeet(sys_, last, speaker, &met));
  EXPECT_EQ(met, 6);
  ResortWork_Set(&work_, 17, 1);
  ASSERT_TRUE(ResortSys_PickPersonToMeet(sys_, last, speaker, &met));
  EXPECT_EQ(met, 7) << "then the second list";
}

TEST_F(AvenueVisits, TheAvenueIsFullWithEightOccupants) {
  Make();
  for (u32 i = 0; i < 7; i++) Occupy(&Occupant(i)->profile, 'J');
  EXPECT_FALSE(ResortSys_IsFull(sys_));
  Occupy(&Occupant(7)->profile, 'J');
  EXPECT_TRUE(ResortSys_IsFull(sys_));
}

// ---------------------------------------------------------------- entries, records and conversions

class AvenueEntries : public AvenueShops {
 protected:
  // Made-up visitors take their names from the message file, so it is needed on top of the base
  // archive. The date is fixed because it is copied into each of them as parameters 21 to 23.
  void SetUp() override {
    AvenueShops::SetUp();
    UseKitArchive("a/0/0/3");  // the avenue's message file
    sRTCCache.date = {12, 5, 20, 0};
  }
  DideDovuviEntry *Entry(u32 i) { return DideDovuviEntryList_Get(DideDovuvi_GetEntryList(block_), i); }
  // Whether a text is the kit's one-letter-one-digit text, e.g. "N3".
  static bool Says(const u16 *text, char letter, char digit) { return text[0] == letter && text[1] == digit; }
};

TEST_F(AvenueEntries, AMadeUpVisitorComesFromItsTextGroup) {
  Make();
  DideDovuviPerson *own = DideDovuviOccupants_GetPlayerPerson(Occupants());
  // The whole greeting is filled, with no end mark, and each of the two texts gets a letter of its
  // own, so a mix-up between the three would show.
  for (u16 &c : own->profile.greeting) c = 'g';
  std::memset(own->data[5], 'x', 16);
  std::memset(own->data[6], 'y', 16);
  for (u32 serial = 0; serial < 3; serial++) {
    DideDovuviEntry e;
    ResortSys_MakeShopEntry(sys_, gd_, &e, 4, serial, kHeap);
    // The serial moves the draw along the info block's seed: serial 0 uses step 22 and serial 2
    // step 24, each giving one of three rows, 3 to 5.
    const u32 row = 3 + DideDovuviInfo_Random(Info(), serial + 22, 3);  // group 7 is rows 3-5
    EXPECT_TRUE(Says(e.profile.name, 'N', (char)('0' + row))) << serial;
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 31, nullptr), 4u);
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 3, nullptr), 10u);   // appearance 3 + key 7
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 2, nullptr), 1u);    // sex: key 7 & 1
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 14, nullptr), 1007u);
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 19, nullptr), 8u);
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 15, nullptr), 23u) << "the edition's own version";
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 16, nullptr), 2u);
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 21, nullptr), 12u);
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 22, nullptr), 5u);
    EXPECT_EQ(DideDovuviEntry_GetParam(&e, 23, nullptr), 20u);
    EXPECT_EQ(e.profile.greeting[0], 'g') << "a local visitor takes the player's greeting and texts";
    EXPECT_EQ(e.message1[0], 'x' | 'x' << 8);
    // Sixteen bytes are eight 16-bit characters, so index 7 is the last one and shows that the
    // text was copied to its end.
    EXPECT_EQ(e.message2[7], 'y' | 'y' << 8);
  }
  // Entry kind 5 reads group 1 (row 1) and keeps the row's own texts.
  DideDovuviEntry e;
  ResortSys_MakeShopEntry(sys_, gd_, &e, 5, 0, kHeap);
  EXPECT_TRUE(Says(e.profile.name, 'N', '1'));
  EXPECT_TRUE(Says(e.profile.greeting, 'H', 'i'));
  EXPECT_TRUE(Says(e.message1, 'A', '1'));
  // An entry kind with no text group (255) reads the "none" row.
  ResortSys_MakeShopEntry(sys_, gd_, &e, 9, 0, kHeap);
  // The same entry was filled by kind 5 just before, so these zeros show that old values are
  // overwritten. The entry kind and the version are still set.
  EXPECT_EQ(DideDovuviEntry_GetParam(&e, 19, nullptr), 0u);
  EXPECT_EQ(DideDovuviEntry_GetParam(&e, 14, nullptr), 0u);
  EXPECT_EQ(DideDovuviEntry_GetParam(&e, 31, nullptr), 9u);
  EXPECT_EQ(DideDovuviEntry_GetParam(&e, 15, nullptr), 23u);
}

TEST_F(AvenueEntries, SpecialVisitorsAndRecordHoldersAreAdded) {
  Make();
  DideDovuviPerson *own = DideDovuviOccupants_GetPlayerPerson(Occupants());
  DideDovuviPerson_SetParam(own, 19, 44);
  PlayerInfo *player = GetGameDataPlayerInfo(gd_);
  struct Case {
    u32 key, kind, shop;
    char nameDigit;
  } entries[] = {
      {1, 6, 2, '1'},  // the last of key 1's two entry types
      {0, 4, 44, '0'}, // key 0 runs the player's own shop
      {9, 255, 0, 0},  // a missing key: no entry type, the "none" row
  };
  for (const Case &c : entries) {
    for (u32 i = 0; i < DIDE_ENTRIES; i++) DideDovuviEntry_Clear(Entry(i));
    EXPECT_TRUE(ResortSys_AddEntryOrRecord(sys_, player, 1, c.key, kHeap));
    // Tries entry 0 first and falls back on entry 1. A kind other than zero marks the filled one,
    // which works because none of the expected kinds is 0.
    DideDovuviEntry *e = Entry(0)->kind ? Entry(0) : Entry(1);
    EXPECT_EQ(DideDovuviEntry_GetParam(e, 31, nullptr), c.kind & 0xFF) << c.key;
    EXPECT_EQ(DideDovuviEntry_GetParam(e, 19, nullptr), c.shop);
    if (c.nameDigit) {
      EXPECT_TRUE(Says(e->profile.name, 'N', c.nameDigit));
    }
  }
  EXPECT_FALSE(ResortSys_AddEntryOrRecord(sys_, player, 2, 1, kHeap)) << "only targets 1 and 3";

  // Record holders: place from the last of key 2's types, the first free
  // slot of row 2, the first empty holder.
  Occupy(&DideDovuviOccupants_GetRecord(Occupants(), 0)->profile, 'R');
  DideDovuviRecord_SetParam(DideDovuviOccupants_GetRecord(Occupants(), 0), 1, 2);  // at row 2, slot 0
  // The holder was placed by hand, so the grid has to learn of it first; otherwise slot 0 would
  // still count as free and be given out again.
  ResortSlots_Fill(ResortSys_GetSlots(sys_));
  EXPECT_TRUE(ResortSys_AddEntryOrRecord(sys_, player, 3, 2, kHeap));
  DideDovuviRecord *r = DideDovuviOccupants_GetRecord(Occupants(), 1);
  EXPECT_TRUE(Says(r->profile.name, 'N', '2'));
  EXPECT_EQ(DideDovuviRecord_GetParam(r, 31, nullptr), 3u);
  EXPECT_EQ(DideDovuviRecord_GetParam(r, 0, nullptr), 1u);
  EXPECT_EQ(DideDovuviRecord_GetParam(r, 1, nullptr), 2u);
  EXPECT_EQ(ResortSlots_GetData(ResortSys_GetSlots(sys_), 2, 1), View(1, 1)) << "the slots are rebuilt";

  for (u32 i = 2; i < DIDE_RECORDS; i++) Occupy(&DideDovuviOccupants_GetRecord(Occupants(), i)->profile, 'S');
  const DideDovuviOccupants before = *Occupants();
  EXPECT_FALSE(ResortSys_AddEntryOrRecord(sys_, player, 3, 1, kHeap)) << "all four holders taken";
  EXPECT_EQ(std::memcmp(&before, Occupants(), sizeof before), 0);
}

TEST_F(AvenueEntries, ConversionsCopyIntoAFreeSlotAndAnEmptyRecord) {
  Make();
  DideDovuviPersonList *list = DideDovuvi_GetPersonList(block_);
  DideDovuviPerson *visitor = DideDovuviPersonList_Get(list, 3);
  Occupy(&visitor->profile, 'L');
  visitor->profile.trainerId = 0x4242;
  Occupy(&Occupant(0)->profile, 'O');
  DideDovuviPerson_SetParam(Occupant(0), 0, 0);
  DideDovuviPerson_SetParam(Occupant(0), 1, 1);
  ResortSlots *slots = ResortSys_GetSlots(sys_);
  ResortSlots_Fill(slots);

  // A list person becomes occupant 1 on the street's first free slot.
  EXPECT_EQ(ResortSys_MakeData(sys_, View(2, 3), 0), 1u);
  EXPECT_EQ(Occupant(1)->profile.name[0], 'L');
  EXPECT_EQ(joinAveTextHandler(Occupant(1), 0, nullptr), 1u);
  EXPECT_EQ(joinAveTextHandler(Occupant(1), 1, nullptr), 1u);
  EXPECT_EQ(joinAveTextHandler(Occupant(1), 14, nullptr), 0x4242u);
  EXPECT_FALSE(DideDovuviPerson_IsEmpty(visitor)) << "the source stays";
  EXPECT_EQ(ResortSlots_GetData(slots, 1, 1), View(0, 1));

  // An entry becomes record holder 0 inside, its place its holder's index.
  DideDovuviEntry *e = Entry(2);
  Occupy(&e->profile, 'T');
  DideDovuviEntry_SetParam(e, 31, 5);
  EXPECT_EQ(ResortSys_MakeData(sys_, View(4, 2), 3), 0u) << "holder 0 is the index";
  DideDovuviRecord *r = DideDovuviOccupants_GetRecord(Occupants(), 0);
  EXPECT_EQ(r->profile.name[0], 'T');
  // A record holder is put in row 2, and the entry's own parameter 31, set to 5 above, is replaced
  // by the holder's index, 0.
  EXPECT_EQ(DideDovuviRecord_GetParam(r, 1, nullptr), 2u);
  EXPECT_EQ(DideDovuviRecord_GetParam(r, 31, nullptr), 0u);
  EXPECT_EQ(ResortSys_MakeData(sys_, View(4, 2), 3), 1u) << "the next one goes to holder 1";

  // No empty occupant, or no free slot: nothing is made.
  for (u32 i = 2; i < DIDE_PERSONS; i++) Occupy(&Occupant(i)->profile, 'P');
  // Since 0 could also mean occupant 0, only an unchanged copy of all occupants proves that the
  // refused call wrote nothing.
  DideDovuviOccupants before = *Occupants();
  EXPECT_EQ(ResortSys_MakeData(sys_, View(2, 3), 0), 0u);
  EXPECT_EQ(std::memcmp(&before, Occupants(), sizeof before), 0);
  DideDovuviPerson_Clear(Occupant(7));
  // Occupant 7 is free again, so the slots are now the only obstacle. They are filled in the grid
  // itself and not through records, and a rebuild at this point would empty them again.
  for (u32 s = 0; s < 64; s++) slots->rows[1].kind[s] = 2, slots->rows[1].index[s] = 0;
  before = *Occupants();
  EXPECT_EQ(ResortSys_MakeData(sys_, View(2, 3), 0), 0u) << "the street is full";
  EXPECT_EQ(std::memcmp(&before, Occupants(), sizeof before), 0);
}

TEST_F(AvenueEntries, AnOccupantMadeAgainKeepsItsSlotLevelAndVariation) {
  Make();
  Shop(4, 3);  // kind 2, level 3: row 24
  DideDovuviPerson_SetParam(Occupant(4), 0, 9);
  DideDovuviPerson_SetParam(Occupant(4), 1, 1);
  DideDovuviPerson_SetParam(Occupant(4), 19, 41);  // it chose kind 4
  DideDovuviPerson_SetParam(Occupant(4), 18, 0);
  // An occupant made into an occupant is rebuilt in place: the result is its own index 4 and not
  // the first empty occupant, 0.
  EXPECT_EQ(ResortSys_MakeData(sys_, View(0, 4), 0), 4u);
  DideDovuviShop *s = DideDovuviPerson_GetShop(Occupant(4));
  // The kind comes from the chosen row, (41 - 1) / 10 = 4, and the level from the old shop, so the
  // new row is 1 + 40 + 3 = 44.
  EXPECT_EQ(DideDovuviShop_GetField(s, 0), 44u) << "kind 4 at level 3";
  EXPECT_EQ(DideDovuviShop_GetField(s, 1), 3u);
  // Slot 9 is kept although slot 0 of the street is free, so no new slot is looked for.
  EXPECT_EQ(joinAveTextHandler(Occupant(4), 0, nullptr), 9u);
  EXPECT_EQ(joinAveTextHandler(Occupant(4), 18, nullptr), 0u) << "its stay is put back";
}

}  // namespace resort_sys_test
