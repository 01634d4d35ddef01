// The storage box over a real game's data: the process's start from the
// save (box counts, trays, unlocking, bad modes), the move rules, the data
// moves of ranges, and the release scan.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/vsk.h"

namespace box2_test {

using namespace QZ_NS;

class Box2 : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    boxes_ = GameData_GetBoxSaveAccessor(gd_);
    param_.gameData = gd_;
    param_.boxSave = boxes_;
    param_.party = GameData_GetParty(gd_);
    param_.mode = BOX2_MODE_ARRANGE;
    QJL_HeapCreateChild(1, BOX2_APP_HEAP, BOX2_APP_HEAP_SIZE);
    std::memset(&sys_, 0, sizeof sys_);
    std::memset(&app_, 0, sizeof app_);
    sys_.param = &param_;
    sys_.app = &app_;
    sys_.trayCount = 8;
    sys_.getTray = BOX2_TRAY_NONE;
  }
  void TearDown() override {
    QJL_HeapDelete(BOX2_APP_HEAP);
    M2Test::TearDown();
  }
  void Store(u32 box, u32 slot, u16 species) {
    BoxVsk c;
    QVL_CreateVsk(&c, species, 10, 1, 0, 0x100 + slot);
    ASSERT_TRUE(BoxSaveAccessor_SetVsk(boxes_, box, slot, &c));
  }
  void AddParty(u16 species) {
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0x200 + species, 0);
    VoskParty_AddVsk(param_.party, c);
    QJL_HeapFree(c);
  }
  u32 BoxSpecies(u32 box, u32 slot) { return BoxSaveAccessor_GetVskParam(boxes_, box, slot, BOX2_P_SPECIES, nullptr); }
  u32 PartySpecies(u32 i) { return VoskParty_GetParam(VoskParty_GetVsk(param_.party, i), BOX2_P_SPECIES, nullptr); }
  BoxMainSave *Header() { return (BoxMainSave *)SaveControl_GetBlockPtr(GameData_GetSaveControl(gd_), 0); }

  // One process start and end, as the process manager runs it; with
  // `frame`, one frame of the process between them.
  Box2SysWork StartAndEnd(int *mainResult, bool frame = true) {
    QJL_Proc *proc = QJL_ProcCreate(-1, &BOX2_PROC_FUNCTIONS, &param_, 0);
    int seq = 0;
    EXPECT_EQ(Box2Proc_Init(proc, &seq, &param_, nullptr), 1);
    Box2SysWork copy = *(Box2SysWork *)proc->work;
    if (frame) *mainResult = Box2Proc_Main(proc, &seq, &param_, proc->work);
    Box2Proc_Exit(proc, &seq, &param_, proc->work);
    QJL_ProcFree(proc);
    return copy;
  }

  GameData *gd_ = nullptr;
  BoxSaveAccessor *boxes_ = nullptr;
  Box2CallParam param_{};
  Box2SysWork sys_;
  Box2AppWork app_;
};

TEST_F(Box2, TheProcessStartsFromTheSave) {
  struct Case {
    u8 stored;        // boxes the save opens
    u32 filled;       // boxes 0 .. filled - 1 hold a creature
    u32 last;         // the last opened box
    u8 count, tray;   // as the box opens
  } cases[] = {
      {8, 8, 3, 16, 3},    // every open box holds one: eight more open
      {8, 7, 3, 8, 3},     // one empty box: the count stays
      {16, 16, 12, 24, 12},
      {24, 24, 23, 24, 23},  // all open: nothing more
      {13, 0, 2, 8, 2},      // a damaged count reads as the largest not above it
      {20, 0, 2, 16, 2},
      {3, 0, 2, 8, 2},       // and at least 8
      {8, 0, 12, 8, 0},      // a tray past the count starts at tray 0
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << (int)c.stored << " filled " << c.filled);
    for (u32 b = 0; b < 24; b++) BoxSaveAccessor_ClearVsk(boxes_, b, 0);
    Header()->openCount = 24;
    for (u32 b = 0; b < c.filled; b++) Store(b, 0, 1);
    Header()->openCount = c.stored;
    Header()->current = c.last;
    int ended = 0;
    const Box2SysWork w = StartAndEnd(&ended, false);
    EXPECT_EQ(w.trayCount, c.count);
    EXPECT_EQ(w.tray, c.tray);
    EXPECT_EQ(w.getTray, BOX2_TRAY_NONE);
    EXPECT_EQ(w.nextStep, (u32)BOX2_START_STEP);
    // the box leaves the tray on screen as the last opened one
    EXPECT_EQ(BoxSaveAccessor_GetLastOpenedBox(boxes_), c.tray);
  }
}

TEST_F(Box2, ButtonsAndModes) {
  struct Case {
    u32 mode;
    u8 search;
  } cases[] = {{0, 1}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}};
  for (const Case &c : cases) {
    param_.mode = c.mode;
    Box2Main_InitSettings(&sys_);
    EXPECT_EQ(sys_.searchButton, c.search) << c.mode;
    EXPECT_EQ(sys_.summaryButton, BOX2_BUTTON_HIDDEN);
    EXPECT_EQ(sys_.leaveButton, BOX2_BUTTON_SHOWN);
    EXPECT_EQ(sys_.returnButton, BOX2_BUTTON_SHOWN);
  }
  // A mode past the six ends the box at once with result 0.
  param_.mode = 6;
  param_.result = 7;
  int ended = 0;
  StartAndEnd(&ended);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(param_.result, 0u);
}

TEST_F(Box2, TouchDropAreas) {
  struct Case {
    s32 x, y;
    u32 pos;
  } cases[] = {{11, 40, 0}, {156, 40, 5}, {8, 158, 24}, {7, 40, 255}, {8, 159, 255}, {36, 64, 7}, {159, 100, 17}};
  for (const Case &c : cases) EXPECT_EQ(Box2Main_TrayVoskPutAreaCheck(c.x, c.y), c.pos) << c.x << "," << c.y;
  const Box2Rect table[6] = {{0, 9, 0, 10}, {10, 19, 0, 10}, {0, 9, 10, 20}, {10, 19, 10, 20}, {0, 9, 20, 30}, {10, 19, 20, 30}};
  EXPECT_EQ(Box2Main_PartyVoskPutAreaCheck(19, 29, table), 35u);
  EXPECT_EQ(Box2Main_PartyVoskPutAreaCheck(5, 10, table), 32u);
  EXPECT_EQ(Box2Main_PartyVoskPutAreaCheck(5, 30, table), 255u);
}

TEST_F(Box2, MoveRules) {
  // Party: a fighter, an egg-less fainted creature, and box creatures.
  AddParty(1);
  AddParty(4);
  u32 zero = 0;
  VoskParty_SetParam(VoskParty_GetVsk(param_.party, 1), BOX2_P_HP, &zero);
  Store(0, 0, 7);
  sys_.tray = 0;
  // Depositing the only creature able to fight is refused...
  EXPECT_FALSE(Box2Main_VoskMoveCheck(&sys_, 30, 5));
  EXPECT_EQ(app_.moveError, BOX2_MOVE_LAST_FIGHTER);
  // ...and so is sending it to another box through the list.
  EXPECT_FALSE(Box2Main_VoskMoveCheck(&sys_, 30, 37));
  EXPECT_EQ(app_.moveError, BOX2_MOVE_LAST_FIGHTER);
  // The fainted one may go.
  EXPECT_TRUE(Box2Main_VoskMoveCheck(&sys_, 31, 5));
  EXPECT_EQ(app_.moveError, BOX2_MOVE_OK);
  // In the battle box the same move is allowed; a locked battle box refuses all.
  param_.mode = BOX2_MODE_BATTLE_BOX;
  EXPECT_TRUE(Box2Main_VoskMoveCheck(&sys_, 30, 5));
  param_.battleBoxLocked = 1;
  EXPECT_FALSE(Box2Main_VoskMoveCheck(&sys_, 30, 5));
  EXPECT_EQ(app_.moveError, BOX2_MOVE_LOCKED);
  param_.mode = BOX2_MODE_ARRANGE;
  param_.battleBoxLocked = 0;
  // The list row of the tray on screen, and a full tray, are refused silently.
  sys_.listTop = 0;
  EXPECT_FALSE(Box2Main_VoskMoveCheck(&sys_, 0, 36));
  EXPECT_EQ(app_.moveError, BOX2_MOVE_TRAY);
  for (u32 s = 0; s < 30; s++) Store(1, s, 1);
  EXPECT_FALSE(Box2Main_VoskMoveCheck(&sys_, 0, 37));
  EXPECT_EQ(app_.moveError, BOX2_MOVE_TRAY);
  EXPECT_TRUE(Box2Main_VoskMoveCheck(&sys_, 0, 38));
}

TEST_F(Box2, RangesFitOrNot) {
  sys_.tray = sys_.getTray = 2;
  for (u32 s : {0u, 1u, 6u, 7u}) Store(2, s, 1);
  sys_.moveMode = 2;
  sys_.cursorPos = 0;
  app_.rangeWidth = app_.rangeHeight = 2;
  Box2Main_SetRangeFlags(&sys_);
  EXPECT_EQ(Box2Main_GetRangeCount(&app_), 4u);
  EXPECT_TRUE(Box2Main_RangePutCheck(&sys_, 2, 0));    // back where it was
  EXPECT_TRUE(Box2Main_RangePutCheck(&sys_, 2, 1));    // one right, over itself
  EXPECT_FALSE(Box2Main_RangePutCheck(&sys_, 2, 5));   // column 5 + 1 is past the row
  EXPECT_FALSE(Box2Main_RangePutCheck(&sys_, 2, 24));  // row 4 + 1 is past the tray
  Store(2, 3, 1);
  EXPECT_FALSE(Box2Main_RangePutCheck(&sys_, 2, 2));   // slot 3 is someone else's
  // Into a party of five, two cells don't fit.
  for (u16 s = 1; s <= 5; s++) AddParty(s);
  app_.rangeHeight = 1;
  Box2Main_SetRangeFlags(&sys_);
  EXPECT_FALSE(Box2Main_RangePutCheck(&sys_, 2, 35));
  EXPECT_FALSE(Box2Main_VoskMoveCheck(&sys_, 0, 35));
  EXPECT_EQ(app_.moveError, BOX2_MOVE_RANGE);
}

TEST_F(Box2, PartyRangeThroughTheListKeepsPartyOrder) {
  for (u16 s = 1; s <= 6; s++) AddParty(s);
  Store(3, 0, 99);
  sys_.tray = 0;
  sys_.listTop = 0;
  sys_.moveMode = 2;
  sys_.cursorPos = 31;
  app_.rangeWidth = 1;
  app_.rangeHeight = 2;  // party 1 and 3
  Box2MoveWork m{};
  m.fromPos = 31;
  m.toPos = 36 + 3;
  app_.moveWork = &m;
  Box2Main_VoskDataMove(&sys_);
  EXPECT_EQ(BoxSpecies(3, 0), 99u);
  EXPECT_EQ(BoxSpecies(3, 1), 2u);
  EXPECT_EQ(BoxSpecies(3, 2), 4u);
  ASSERT_EQ(VoskParty_GetVskCount(param_.party), 4u);
  const u32 want[4] = {1, 3, 5, 6};
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(PartySpecies(i), want[i]) << i;
}

TEST_F(Box2, TrayRangeOverItselfAndPartyDropAfterTheLast) {
  sys_.tray = sys_.getTray = 1;
  Store(1, 0, 10);
  Store(1, 1, 11);
  Store(1, 6, 12);
  sys_.moveMode = 2;
  sys_.cursorPos = 0;
  app_.rangeWidth = app_.rangeHeight = 2;
  Box2Main_SetRangeFlags(&sys_);
  Box2MoveWork m{};
  m.fromPos = 0;
  m.toPos = 1;
  app_.moveWork = &m;
  Box2Main_VoskDataMove(&sys_);
  EXPECT_EQ(BoxSpecies(1, 0), 0u);
  EXPECT_EQ(BoxSpecies(1, 1), 10u);
  EXPECT_EQ(BoxSpecies(1, 2), 11u);
  EXPECT_EQ(BoxSpecies(1, 7), 12u);
  // A party creature dropped after the last becomes the last.
  for (u16 s = 1; s <= 4; s++) AddParty(s);
  sys_.moveMode = 0;
  m.fromPos = 31;
  m.toPos = 35;
  Box2Main_VoskDataMove(&sys_);
  const u32 want[4] = {1, 3, 4, 2};
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(PartySpecies(i), want[i]) << i;
}

TEST_F(Box2, ReleaseScanNeverRefusesAndTakes49Calls) {
  AddParty(1);
  Store(0, 0, 5);
  sys_.tray = 0;
  sys_.cursorPos = 0;
  Box2Main_VoskFreeCreate(&sys_);
  u32 calls = 1;
  while (Box2Main_VoskFreeMoveCheck(&sys_)) calls++;
  EXPECT_EQ(calls, 49u);
  EXPECT_EQ(app_.releaseWork->moveBits, 0u);
  Box2Main_VoskFreeExit(&sys_);
  EXPECT_EQ(app_.releaseWork, nullptr);
}

} // namespace box2_test
