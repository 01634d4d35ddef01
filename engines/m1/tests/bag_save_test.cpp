// The bag over the kit's item data: each pocket's order as items come and
// go, the most a slot holds, look-ups past a pocket's end, counts saved
// above the most; the item records by parameter, records past the
// archive, and the tables that item numbers index. Then the kit's saved
// game continued: its bag (and tournament block) read back, added to,
// saved and read again.
#include <vector>

#include "creature_test.h"
#include "m1_continued.h"
#include "m1/bag_save.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/qvl_item.h"
#include "m1/regulation.h"
#include "m1/save_control.h"
#include "m1/save_data.h"

using namespace QZ_NS;

namespace m1_bag_save_test {

// Exercises the bag first on a block held in memory, then inside a running game. The fixture
// starts each test with an empty bag and offers short calls to add, remove and list; the item data
// tests reuse it under another name. For the saved game, an event reads the bag into gBag, adds to
// it and saves, and the test compares gBag after the run. That test runs the event twice, and the
// saveResult left in gBag decides whether a run saves or only reads.
class Bag : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    BagSave_Init(&bag_);
  }
  // The pocket's filled slots in order, as (item, count).
  std::vector<std::pair<u16, u16>> Pocket(u32 pocket) {
    BagSlot *slots;
    u32 capacity;
    BagSave_GetPocketPtr(&bag_, pocket, &slots, &capacity);
    std::vector<std::pair<u16, u16>> r;
    // Empty slots are skipped, so a gap between two items would not show in the result; tests that
    // care about gaps look at bag_.slots themselves.
    for (u32 i = 0; i < capacity; i++)
      if (slots[i].item) r.push_back({slots[i].item, slots[i].count});
    return r;
  }
  BOOL Add(u16 item, u16 n) { return BagSave_AddItem(&bag_, item, n, 0); }
  BOOL Sub(u16 item, u16 n) { return BagSave_SubItem(&bag_, item, n, 0); }
  BagSaveData bag_;
};

using P = std::vector<std::pair<u16, u16>>;

TEST_F(Bag, NewKindsGoFirstInTheirPocketAndMoreOfAKindKeepsTheOrder) {
  ASSERT_TRUE(Add(1, 1));
  ASSERT_TRUE(Add(2, 1));
  ASSERT_TRUE(Add(3, 1));
  EXPECT_EQ(Pocket(BAG_POCKET_ITEMS), (P{{3, 1}, {2, 1}, {1, 1}}));
  ASSERT_TRUE(Add(1, 4));
  EXPECT_EQ(Pocket(BAG_POCKET_ITEMS), (P{{3, 1}, {2, 1}, {1, 5}}));
  ASSERT_TRUE(Add(17, 2));  // medicine
  ASSERT_TRUE(Add(428, 1));  // a key item
  EXPECT_EQ(Pocket(BAG_POCKET_MEDICINE), (P{{17, 2}}));
  EXPECT_EQ(Pocket(BAG_POCKET_KEY), (P{{428, 1}}));
  EXPECT_EQ(BagSave_GetPocketItemCount(&bag_, BAG_POCKET_ITEMS), 3u);
  // Slots are laid out in the block's order: key items from slot 310.
  EXPECT_EQ(bag_.slots[310].item, 428);
  // This is the medicine pocket's first slot, as its only item sits at the front.
  EXPECT_EQ(bag_.slots[502].item, 17);
}

TEST_F(Bag, BerriesKeepTheirIdOrderAndMachinesTheirNumberWithHiddenOnesLast) {
  for (u16 berry : {160, 150, 155}) ASSERT_TRUE(Add(berry, 1));
  EXPECT_EQ(Pocket(BAG_POCKET_BERRIES), (P{{150, 1}, {155, 1}, {160, 1}}));
  // The order is not by item id: 618 comes before 420. Its machine bit, 92, follows the 91 of item
  // 419, while the hidden machines come after both.
  for (u16 machine : {420, 618, 419, 328}) ASSERT_TRUE(Add(machine, 1));
  EXPECT_EQ(Pocket(BAG_POCKET_MACHINES), (P{{328, 1}, {419, 1}, {618, 1}, {420, 1}}));
}

TEST_F(Bag, ASlotHoldsOneMachineAndNineHundredNinetyNineOfOtherItems) {
  ASSERT_TRUE(Add(330, 1));
  EXPECT_FALSE(Add(330, 1)) << "a machine held";
  EXPECT_FALSE(BagSave_CheckAvailItemSpace(&bag_, 330, 1, 0));
  ASSERT_TRUE(Add(1, 1));
  // 1 + 999 would make 1000, and the whole amount is refused rather than filled up to 999. The
  // next line shows that nothing was added, since 998 more still fit.
  EXPECT_FALSE(Add(1, 999));
  ASSERT_TRUE(Add(1, 998));
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, 1, 0), 999u);
  EXPECT_FALSE(Add(1, 1));
  // An item whose pocket is none of the five is neither added nor counted.
  EXPECT_FALSE(Add(m1kit::kItemNoPocket, 1));
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, m1kit::kItemNoPocket, 0), 0u);
}

TEST_F(Bag, RemovingTheLastOfAnItemClosesTheGap) {
  for (u16 item : {1, 2, 3, 4}) ASSERT_TRUE(Add(item, 2));
  // One of two is left, so the item keeps its place in the order; only a count that reaches zero
  // frees the slot.
  ASSERT_TRUE(Sub(3, 1));
  EXPECT_EQ(Pocket(BAG_POCKET_ITEMS), (P{{4, 2}, {3, 1}, {2, 2}, {1, 2}}));
  EXPECT_FALSE(Sub(3, 2)) << "fewer held than asked";
  ASSERT_TRUE(Sub(3, 1));
  EXPECT_EQ(Pocket(BAG_POCKET_ITEMS), (P{{4, 2}, {2, 2}, {1, 2}}));
  // The items stood as 4, 3, 2, 1 in slots 0 to 3. With item 3 gone the later two move up one, and
  // slot 3 must be left with neither item nor count.
  EXPECT_EQ(bag_.slots[3].item, 0);
  EXPECT_EQ(bag_.slots[3].count, 0);
  EXPECT_FALSE(Sub(3, 1));
}

TEST_F(Bag, IndexHandlesEndAtThePocketsCapacity) {
  // The slot is the pocket's first slot plus the index: the berries start at 550, so index 63 is
  // slot 613 and index 64 is past their 64 slots. Pocket numbers end at 4, so 5 and 0xFFFFFFFF
  // give null.
  struct Case {
    u32 pocket, index;
    s32 slot;  // -1: none
  } cases[] = {{BAG_POCKET_ITEMS, 309, 309}, {BAG_POCKET_ITEMS, 310, -1}, {BAG_POCKET_KEY, 0, 310},
               {BAG_POCKET_BERRIES, 63, 613}, {BAG_POCKET_BERRIES, 64, -1}, {5, 0, -1}, {0xFFFFFFFF, 0, -1}};
  for (const Case &c : cases) {
    BagSlot *s = BagSave_GetItemIndexHandle(&bag_, c.pocket, c.index);
    EXPECT_EQ(s, c.slot < 0 ? nullptr : &bag_.slots[c.slot]) << c.pocket << " " << c.index;
  }
  EXPECT_EQ(BagSave_GetPocketItemCount(&bag_, 9), 0u);
}

TEST_F(Bag, ACountSavedAboveTheMostReadsAsTheMost) {
  // Written straight into the slot, because adding would never let a count go past 999.
  bag_.slots[0] = {4, 1200};
  bag_.slots[1] = {0, 7};  // a count without an item
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, 4, 0), 999u);
  EXPECT_TRUE(BagSave_CheckAmount(&bag_, 4, 999, 0));
  EXPECT_FALSE(BagSave_CheckAmount(&bag_, 4, 1000, 0));
  EXPECT_FALSE(Add(4, 1));
  ASSERT_TRUE(Sub(4, 1));
  // The removal starts from the capped 999, not from the stored 1200, which would have left 1199.
  EXPECT_EQ(bag_.slots[0].count, 998);
  sortItemBlocks(&bag_);
  EXPECT_EQ(bag_.slots[1].count, 0) << "compaction cleans counts without an item";
}

TEST_F(Bag, TheCursorKeepsPositionsAndTheShortcutTableNamesKeyItems) {
  BagCursor *c = BagCursor_Create(0);
  BagCursor_SetPocketPosition(c, 4, 3, 7);
  BagCursor_SetPocketPosition(c, 5, 9, 9);  // no such pocket
  u16 row, scroll;
  BagCursor_GetPocketPosition(c, 4, &row, &scroll);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(scroll, 7);
  BagCursor_GetPocketPosition(c, 5, &row, &scroll);
  // The two variables still held 3 and 7 from pocket 4, so zeros here mean that the getter writes
  // its outputs for a bad pocket too. The sum is taken as int and can't wrap, so it is 0 only if
  // both are.
  EXPECT_EQ(row + scroll, 0);
  const u16 rows[4] = {1, 2, 3, 4}, scrolls[4] = {5, 6, 7, 8};
  BagCursor_SetBattlePositions(c, rows, scrolls);
  BagCursor_GetBattlePocketPosition(c, 3, &row, &scroll);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(scroll, 8);
  BagCursor_SetBattleLastItem(c, 17, 2);
  EXPECT_EQ(BagCursor_GetBattleLastItem(c), 17);
  EXPECT_EQ(BagCursor_GetBattleLastPocket(c), 2);
  BagCursor_Free(c);
  // The key item two after the first answers 3, so these numbers count from 1.
  EXPECT_EQ(BagParam_GetShortcutIndex(m1kit::kKeyItemFirst + 2), 3u);
  EXPECT_EQ(BagParam_GetShortcutIndex(1), (u32)BAG_NO_SHORTCUT);
}

// ---------------------------------------------------------------- item data

using ItemData = Bag;

TEST_F(ItemData, ParametersReadFromTheRecordAndPastTheArchiveFromItemZero) {
  // Values are compared as 32 bits, so a signed field arrives sign-extended: -2 reads as
  // 0xFFFFFFFE and the byte 0x80, -128, as 0xFFFFFF80.
  struct Case {
    u32 item, param, value;
  } cases[] = {
      {30, ITEM_PARAM_PRICE, 300}, {17, ITEM_PARAM_POCKET, 1}, {330, ITEM_PARAM_POCKET, 2}, {30, 12, 30},
      {m1kit::kItemStopsEvolution, ITEM_PARAM_HOLD_EFFECT, 64}, {6, 18, 6}, {6, 40, 6}, {6, 63, 0},
      {m1kit::kItemUnknownPart, 18, 0}, {m1kit::kItemBattlePart, 14, 1},
      // The battle part: flag bits, nibbles, signed stages.
      {5, 18, 1}, {5, 19, 0}, {5, 20, 1}, {5, 30, 3}, {5, 34, 0xA}, {5, 35, 7}, {5, 36, 0}, {5, 37, 1},
      {5, 48, 1}, {5, 51, 1}, {5, 52, 0xFFFFFFFE}, {5, 58, 9}, {5, 59, 8}, {5, 60, 0xFFFFFF80}, {5, 62, 2},
      // Record 626 lies past the archive, 0xFFFF past the last item.
      {626, 18, m1kit::kItemZeroByte}, {0xFFFF, 18, m1kit::kItemZeroByte}, {0xFFFF, ITEM_PARAM_PRICE, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(GetItemParam(c.item, c.param, 0), c.value) << c.item << " " << c.param;
}

TEST_F(ItemData, ItemNumbersIndexTheirTablesAndAnswerNonePastTheirRows) {
  // The calls run while the array is built, so a failure is named only by its row, counted from 0.
  // The answer for "none" differs by function: the machine bit and hidden machine number give 255,
  // the move and mail look-ups 0.
  struct Case {
    s64 value, expect;
  } cases[] = {
      {GetItemGraphicsDatID(0, 1), 1001}, {GetItemGraphicsDatID(0xFFFF, 2), 1002}, {GetItemGraphicsDatID(5, 1), 12},
      {GetItemGraphicsDatID(5, 2), 13}, {GetItemGraphicsDatID(9, 0), 9}, {GetItemGraphicsDatID(501, 3), 1501},
      {GetItemGraphicsDatID(501, 4), 1601}, {GetItemGraphicsDatID(5, 3), 0}, {GetItemGraphicsDatID(5, 5), 0},
      {QVL_ItemGetTMWazaID(328), 100}, {QVL_ItemGetTMWazaID(420), m1kit::kHiddenMoveFirst},
      {QVL_ItemGetTMWazaID(620), m1kit::KitMachineMove(100)}, {QVL_ItemGetTMWazaID(426), 0},
      {QVL_MoveIsHM(m1kit::kHiddenMoveFirst + 5), 1}, {QVL_MoveIsHM(100), 0},
      {QVL_ItemGetTMBitMask(419), 91}, {QVL_ItemGetTMBitMask(618), 92}, {QVL_ItemGetTMBitMask(425), 100},
      {QVL_ItemGetTMBitMask(1), 255}, {QVL_ItemGetHMID(421), 1}, {QVL_ItemGetHMID(419), 255},
      {QVL_ItemGetMaxStorageCount(330), 1}, {QVL_ItemGetMaxStorageCount(1), 999},
      {QVL_ItemIsMail(m1kit::kMailFirst + 11), 1}, {QVL_ItemGetMailID(m1kit::kMailFirst + 3), 3},
      {QVL_ItemGetMailID(1), 0}, {QVL_ItemGetMailItemID(11), m1kit::kMailFirst + 11}, {QVL_ItemGetMailItemID(12), 0},
      {QVL_ItemIsBerry(m1kit::kBerryFirst + 63), 1}, {QVL_ItemIsBerry(m1kit::kBerryFirst + 64), 0},
      {QVL_ItemGetVrensBallID(1), 25}, {QVL_ItemVrensBallConvID(25, 1), 1}, {QVL_ItemVrensBallConvID(26, 0), 0},
      {QVL_ItemVrensBallConvID(1, 2), 0}, {QVL_ItemIsNotSpecialVrensball(492), 0},
      {QVL_ItemIsNotSpecialVrensball(501), 1},
  };
  for (u32 i = 0; i < sizeof cases / sizeof cases[0]; i++) EXPECT_EQ(cases[i].value, cases[i].expect) << "case " << i;
}

TEST_F(ItemData, AnOpenHandleReadsTheSameRecords) {
  void *arc = QVL_ItemArcHandleCreate(0);
  for (u32 item : {5u, 626u, 0xFFFFu}) {
    // Both ways of reading return a heap block that the caller frees. For 626 and 0xFFFF the two
    // must also agree on the record used in place of a missing one.
    void *r = QVL_ItemArcHandleReadFile(arc, item, 0);
    void *s = QVL_ItemReadDataFile(item, 0, 0);
    EXPECT_EQ(std::memcmp(r, s, ITEM_RECORD_SIZE), 0) << item;
    QJL_HeapFree(r);
    QJL_HeapFree(s);
  }
  QJL_ArcToolFree((QJL_ArcTool *)arc);
  // An unknown second argument gives null, so there is no block to free.
  EXPECT_EQ(QVL_ItemReadDataFile(5, 3, 0), nullptr);
}

} // namespace m1_bag_save_test

// ---------------------------------------------------------------- the continued game

namespace m1_bag_save_test {

// What one run of the event saw, kept outside the event so that the test can read it afterwards.
// saveResult is also an input: zero when the run starts means add and save, anything else means
// read only.
struct BagRun {
  bool done = false;
  u32 saveResult = 0;
  std::vector<std::pair<u16, u16>> items, berries;
  u32 held4 = 0, machines = 0, key = 0, medicine = 0;
  BOOL added998 = FALSE, addedNew = FALSE;
  bool paramOk = false;
  s32 tournamentField = 0;
  BOOL tournamentCrc = FALSE;
};
BagRun gBag;

std::vector<std::pair<u16, u16>> Filled(BagSaveData *bag, u32 pocket) {
  std::vector<std::pair<u16, u16>> r;
  // The handle is null once i reaches the pocket's capacity, and that ends the loop; an empty slot
  // inside the pocket doesn't.
  for (u32 i = 0; BagSlot *s = BagSave_GetItemIndexHandle(bag, pocket, i); i++)
    if (s->item) r.push_back({s->item, s->count});
  return r;
}

// Reads the continued game's bag; the first time also adds to it and saves.
int SeeTheBag(GameEvent *event, int *seq, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  auto *bag = (BagSaveData *)GameData_GetBag(gd);
  if (*seq == 0) {
    // All of these are read before the two additions below, so they show the bag as it came from
    // the save.
    gBag.items = Filled(bag, BAG_POCKET_ITEMS);
    gBag.berries = Filled(bag, BAG_POCKET_BERRIES);
    gBag.held4 = BagSave_GetItemCountByID(bag, 4, 0);
    gBag.machines = BagSave_GetPocketItemCount(bag, BAG_POCKET_MACHINES);
    gBag.key = BagSave_GetItemCountByID(bag, 428, 0);
    gBag.medicine = BagSave_GetItemCountByID(bag, 17, 0);
    gBag.added998 = BagSave_AddItem(bag, 1, 1, 0);
    gBag.addedNew = BagSave_AddItem(bag, 2, 7, 0);
    // The bag screen's record: the game data's pieces and the caller's bytes.
    u8 caller[BAG_CALLER_DATA];
    // Byte i holds i + 1, so callerData[23] == 24 below shows that the bytes arrived in order.
    for (u32 i = 0; i < BAG_CALLER_DATA; i++) caller[i] = (u8)(i + 1);
    BagParam *param = BagParam_Create(gd, caller, 3, 0);
    gBag.paramOk = param->bag == bag && param->cursor == GameData_GetBagCursor(gd) && param->mode == 3 &&
                   param->playerInfo == GetGameDataPlayerInfo(gd) && param->callerData[23] == 24 &&
                   param->exState == 0;
    QJL_HeapFree(param);
    // The tournament block rides along: an entry's field and checksum.
    TournamentEntry *entry = TournamentBlock_GetEntry(getTournamentBlockAddress(GameData_GetSaveControl(gd)), 0);
    gBag.tournamentField = TournamentEntry_GetField(entry, 1);
    gBag.tournamentCrc = TournamentEntry_CheckCRC(entry);
    if (gBag.saveResult == 0) {
      // The field was read above, so this run reports the old value and the next one 0x5EED.
      TournamentEntry_SetField(entry, 1, 0x5EED);
      // The entry ends in a checksum of its first 350 bytes, low byte first: 0xABCD would be
      // stored as 0xCD, 0xAB. It has to be worked out after the field is set, or the check in the
      // next run would fail.
      const u16 crc = CRC16_350bytes(entry);
      entry->bytes[350] = (u8)crc, entry->bytes[351] = (u8)(crc >> 8);
      GameData_StartSave(gd);
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    }
    // The read-only run ends on its first call. Its additions stay in memory and are not saved.
    gBag.done = true;
    return GAME_EVENT_FINISHED;
  }
  gBag.saveResult = GameData_UpdateSave(gd);
  // The save advances by one update a call. Any result from SAVE_STEP_DONE up ends the event, and
  // the test then requires exactly SAVE_STEP_DONE.
  if (gBag.saveResult < SAVE_STEP_DONE) return GAME_EVENT_CONTINUE;
  gBag.done = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeSeeTheBag(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, SeeTheBag, 0); }

using ContinuedBag = m1test::ContinuedGame;

TEST_F(ContinuedBag, TheSavedBagReadsBackAndIsSavedAgain) {
  m1test::WriteSavedGame(m1test::SavedGame());
  gBag = BagRun{};
  Continue(MakeSeeTheBag, [] { return gBag.done; });
  ASSERT_TRUE(gBag.done);
  ASSERT_EQ(gBag.saveResult, SAVE_STEP_DONE);
  // The slots keep the raw 1200 for item 4, while held4, which comes from the count function, is
  // capped at 999.
  EXPECT_EQ(gBag.items, (P{{3, 5}, {1, 998}, {4, 1200}}));
  EXPECT_EQ(gBag.berries, (P{{149, 2}, {151, 1}}));
  EXPECT_EQ(gBag.held4, 999u) << "saved above the most";
  EXPECT_EQ(gBag.machines, 2u);
  EXPECT_EQ(gBag.key, 1u);
  EXPECT_EQ(gBag.medicine, 3u);
  EXPECT_TRUE(gBag.added998) << "998 + 1";
  EXPECT_TRUE(gBag.addedNew);
  EXPECT_TRUE(gBag.paramOk);
  EXPECT_EQ(gBag.tournamentField, 0);

  RestoreMachine();
  const u32 saved = gBag.saveResult;
  // Clears done as well, which would otherwise end the second run at once. The saved game is not
  // written anew, so this run reads what the first one saved.
  gBag = BagRun{};
  gBag.saveResult = saved;  // read only, this time
  Continue(MakeSeeTheBag, [] { return gBag.done; });
  ASSERT_TRUE(gBag.done);
  // Item 2 was a new kind and went to the front; item 1 went from 998 to 999 in its place.
  EXPECT_EQ(gBag.items, (P{{2, 7}, {3, 5}, {1, 999}, {4, 1200}}));
  EXPECT_FALSE(gBag.added998) << "999 + 1";
  EXPECT_EQ(gBag.tournamentField, 0x5EED);
  EXPECT_TRUE(gBag.tournamentCrc);
}

} // namespace m1_bag_save_test
