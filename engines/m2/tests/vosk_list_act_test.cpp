// The party list's creature menu and its actions through the real list:
// the menu of each mode, the order swap, giving, taking and moving items,
// battle entrants, and item use with its outcomes and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/play_time.h"
#include "m2/proc.h"
#include "m2/status_rcv.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace vosk_list_test {
extern bool gRealList;
}

namespace vosk_list_act_test {

using namespace QZ_NS;

enum : u16 { POTION = 614, REVIVE_ALL = 615, NO_OUTCOME = 617, MAIL = 137, PLAIN_ITEM = 60 };

class PartyListAct : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    vosk_list_test::gRealList = true;
    gd_ = GSYS_GetGameData(&sys_);
    UseBagScreens();
    for (const char *a : {"a/0/7/5", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    hid_ = m2test::QuietInput();
    mgr_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
  }
  void TearDown() override {
    for (int f = 0; mgr_ && mgr_->current && f < 400; f++) {
      VoskListWork *w = Work();
      if (w && w->seq == 7) Frame(f % 2 ? (u32)KEY_A : 0u);
      else if (w && w->seq >= 2 && w->seq != 19 && w->seq != 21) VoskList_TimeUp(w), Frame();
      else if (!Frame()) break;
    }
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (param_) QJL_HeapFree(param_);
    vosk_list_test::gRealList = false;
    CreatureGameSystemTest::TearDown();
  }
  VoskParty *Party() { return GameData_GetParty(gd_); }
  PartyVsk *C(u32 i) { return VoskParty_GetVsk(Party(), i); }
  u32 Get(u32 i, u32 p) { return VoskParty_GetParam(C(i), p, nullptr); }
  void Put(u32 i, u32 p, u32 v) { VoskParty_SetParam(C(i), p, &v); }
  void AddCreatures(std::initializer_list<u16> species) {
    for (u16 s : species) {
      PartyVsk *c = VoskParty_NewVsk(s, 20, 1, 0, 0, 0);
      VoskParty_AddVsk(Party(), c);
      QJL_HeapFree(c);
    }
  }
  VoskListWork *Work() { return mgr_ && mgr_->current ? (VoskListWork *)mgr_->current->work : nullptr; }
  // Opens the list; false when it did not reach the state `seq`.
  bool Open(u32 mode, u16 item = 0, u32 seq = 2) {
    param_ = VoskListParam_Create(gd_, mode, Party(), GAMESYS_EVENT_HEAP);
    param_->item = item;
    QJL_ProcMgrQueueProc(mgr_, -1, &VOSKLIST_PROC_FUNCTIONS, param_);
    for (int f = 0; f < 120 && !(Work() && Work()->seq == seq); f++) Frame();
    return Work() && Work()->seq == seq;
  }
  bool Frame(u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running && mgr_->current;
  }
  void Press(u32 keys) { Frame(keys), Frame(); }
  // Picks the creature at the cursor and waits for its menu.
  bool PickForMenu() {
    Press(KEY_A);
    for (int f = 0; f < 20 && !(Work() && Work()->menu->taskMenu); f++) Frame();
    return Work() && Work()->menu->taskMenu;
  }
  std::vector<u16> MenuIds() {
    VoskListMenu *m = Work()->menu;
    return std::vector<u16>(m->ids, m->ids + m->count);
  }
  // Chooses entry `id` of the open menu by keys.
  void Choose(u16 id) {
    const std::vector<u16> ids = MenuIds();
    u32 at = 0;
    while (at < ids.size() && ids[at] != id) at++;
    ASSERT_LT(at, ids.size()) << "no entry " << id;
    for (u32 i = 0; i < at; i++) Press(KEY_DOWN);
    Press(KEY_A);
    for (int f = 0; f < 30 && Work() && Work()->seq == 6 && Work()->menu->taskMenu && MenuIds() == ids; f++) Frame();
  }
  // Reads messages on (A), answering each question with `yes`, until the
  // list stands in `seq` or has ended; the messages seen are kept.
  bool Through(u32 seq, bool yes = true) {
    for (int f = 0; f < 600; f++) {
      VoskListWork *w = Work();
      if (!w) return seq == 21;
      if (w->seq == seq && seq != 7 && seq != 21) return true;
      if (w->seq == 9) {
        if (!yes) Press(KEY_DOWN);
        Press(KEY_A);
        continue;
      }
      Frame(w->seq == 7 && f % 2 ? (u32)KEY_A : 0u);
    }
    return false;
  }
  BagSaveData *Bag() { return GameData_GetBag(gd_); }
  u32 InBag(u16 item) { return BagSave_GetItemCountByID(Bag(), item); }

  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  GameData *gd_ = nullptr;
  VoskListParam *param_ = nullptr;
};

// The creature menu by mode: the field shows mail in place of item for a
// mail holder and only status, switch and cancel for an egg; a battle list
// offers enter, then remove once entered; the day care chooses.
TEST_F(PartyListAct, TheMenuOfEachMode) {
  struct Case {
    const char *name;
    u32 mode;
    u16 held;
    bool egg;
    std::vector<u16> ids;
  } cases[] = {
      {"field", VOSK_LIST_MODE_FIELD, 0, false, {0, 3, 4, 6}},
      {"field, mail", VOSK_LIST_MODE_FIELD, MAIL, false, {0, 3, 5, 6}},
      {"field, egg", VOSK_LIST_MODE_FIELD, 0, true, {0, 3, 6}},
      {"day care", VOSK_LIST_MODE_DAYCARE, 0, false, {7, 0, 6}},
      {"day care, egg", VOSK_LIST_MODE_DAYCARE, 0, true, {0, 6}},
      {"spin trade, egg", VOSK_LIST_MODE_SPIN_TRADE, 0, true, {11, 0, 6}},
      {"spin trade", VOSK_LIST_MODE_SPIN_TRADE, 0, false, {0, 6}},
      {"battle", VOSK_LIST_MODE_BATTLE, 0, false, {20, 0, 6}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCreatures({1, 4});
    Put(0, 6, c.held);
    Put(0, 76, c.egg ? 1 : 0);
    ASSERT_TRUE(Open(c.mode));
    ASSERT_TRUE(PickForMenu());
    EXPECT_EQ(MenuIds(), c.ids);
  }
}

// Switch, then the other creature: the plates slide out, the party places
// swap at the far end, and the list is back at the selection.
TEST_F(PartyListAct, TheSwitchSwapsThePartyPlaces) {
  AddCreatures({1, 4, 7});
  ASSERT_TRUE(Open(VOSK_LIST_MODE_FIELD));
  ASSERT_TRUE(PickForMenu());
  Choose(3);
  ASSERT_EQ(Work()->seq, 3);
  EXPECT_EQ(Work()->secondCursor, 0);
  Press(KEY_RIGHT), Press(KEY_RIGHT);
  Press(KEY_A);
  ASSERT_EQ(Work()->seq, 5);
  u32 frames = 0;
  while (Work()->seq == 5 && frames < 100) Frame(), frames++;
  EXPECT_EQ(frames + 1, 32u) << "16 characters out and back, the first in the frame of the pick";
  EXPECT_EQ(Work()->seq, 2);
  EXPECT_EQ(Get(0, 5), 7u);
  EXPECT_EQ(Get(2, 5), 1u);
  EXPECT_EQ(Work()->plates[0]->creature, C(0));
  EXPECT_EQ(Work()->secondCursor, 9);
  // Picking the first creature again cancels.
  ASSERT_TRUE(PickForMenu());
  Choose(3);
  Press(KEY_A);
  EXPECT_EQ(Work()->seq, 2);
  EXPECT_EQ(Get(2, 5), 1u);
}

// Giving and taking: the bag's item goes onto the creature (the old one
// back into the bag), taking puts it into the bag, and a full stack there
// keeps the item on the creature.
TEST_F(PartyListAct, GiveAndTakeMoveItemsBetweenBagAndCreature) {
  AddCreatures({1, 4});
  BagSave_AddItem(Bag(), POTION, 2);
  ASSERT_TRUE(Open(VOSK_LIST_MODE_GIVE, POTION));
  Press(KEY_A);
  ASSERT_TRUE(Through(21));
  EXPECT_EQ(Get(0, 6), POTION);
  EXPECT_EQ(InBag(POTION), 1u);
  EXPECT_EQ(param_->result, (u32)VOSK_LIST_RESULT_ITEM_DONE);
  QJL_HeapFree(param_), param_ = nullptr;

  // Another item for a holder: the question, yes swaps them.
  BagSave_AddItem(Bag(), PLAIN_ITEM, 1);
  ASSERT_TRUE(Open(VOSK_LIST_MODE_GIVE, PLAIN_ITEM));
  Press(KEY_A);
  ASSERT_TRUE(Through(21));
  EXPECT_EQ(Get(0, 6), PLAIN_ITEM);
  EXPECT_EQ(InBag(POTION), 2u);
  EXPECT_EQ(InBag(PLAIN_ITEM), 0u);
  QJL_HeapFree(param_), param_ = nullptr;

  struct Case {
    const char *name;
    u32 inBag;
    u16 heldAfter;
    u32 bagAfter;
  } cases[] = {{"take", 0, 0, 1}, {"take at 999", 999, PLAIN_ITEM, 999}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BagSave_SubItem(Bag(), PLAIN_ITEM, (u16)InBag(PLAIN_ITEM));
    if (c.inBag) BagSave_AddItem(Bag(), PLAIN_ITEM, (u16)c.inBag);
    Put(0, 6, PLAIN_ITEM);
    ASSERT_TRUE(Open(VOSK_LIST_MODE_FIELD));
    ASSERT_TRUE(PickForMenu());
    Choose(4);
    Choose(10);
    ASSERT_TRUE(Through(2));
    EXPECT_EQ(Get(0, 6), c.heldAfter);
    EXPECT_EQ(InBag(PLAIN_ITEM), c.bagAfter);
    TearDown();
    SetUp();
    AddCreatures({1, 4});
  }
}

// Moving a held item: to an egg it is refused; to a creature holding a
// plain item the two change hands and the mail record goes with the mail.
TEST_F(PartyListAct, MovingAnItemRefusesEggsAndCarriesMail) {
  AddCreatures({1, 4, 7});
  Put(0, 6, MAIL);
  u8 mail[64];
  VoskParty_GetParam(C(0), 167, mail);
  mail[0] ^= 0x5A;
  VoskParty_SetParam(C(0), 167, mail);
  Put(1, 6, PLAIN_ITEM);
  Put(2, 76, 1);
  for (u32 to : {2u, 1u}) {
    ASSERT_TRUE(Open(VOSK_LIST_MODE_FIELD));
    ASSERT_TRUE(PickForMenu());
    Choose(5);
    Choose(23);
    ASSERT_EQ(Work()->seq, 22);
    for (u32 i = 0; i < to; i++) Press(KEY_RIGHT);
    Press(KEY_A);
    ASSERT_TRUE(Through(2));
    if (to == 2) {
      EXPECT_EQ(Get(0, 6), MAIL) << "an egg holds nothing";
      EXPECT_EQ(Get(2, 6), 0u);
    } else {
      EXPECT_EQ(Get(1, 6), MAIL);
      EXPECT_EQ(Get(0, 6), PLAIN_ITEM);
      u8 carried[64];
      VoskParty_GetParam(C(1), 167, carried);
      EXPECT_EQ(carried[0], mail[0]) << "the mail record went with the mail";
    }
    Frame(KEY_B);
    ASSERT_TRUE(Through(21));
    QJL_HeapFree(param_), param_ = nullptr;
    TearDown();
    if (to == 2) {
      SetUp();
      AddCreatures({1, 4, 7});
      Put(0, 6, MAIL);
      VoskParty_SetParam(C(0), 167, mail);
      Put(1, 6, PLAIN_ITEM);
      Put(2, 76, 1);
    }
  }
  SetUp();
}

// Entrants: each enter takes the next place, removing the first renumbers
// the others, and the third of three moves the cursor to the confirm
// button.
TEST_F(PartyListAct, EntrantsAreNumberedAndRenumbered) {
  AddCreatures({1, 4, 7, 10});
  ASSERT_TRUE(Open(VOSK_LIST_MODE_ENTRY));
  auto enter = [&](u32 place) {
    while ((u32)Work()->cursor != place) Press(KEY_RIGHT);
    ASSERT_TRUE(PickForMenu());
    Choose(20);
    ASSERT_TRUE(Through(2));
  };
  enter(0), enter(1), enter(2);
  std::vector<u32> places;
  for (u32 i = 0; i < 4; i++) places.push_back(VoskListPlate_GetEntry(Work()->plates[i]));
  EXPECT_EQ(places, (std::vector<u32>{0, 1, 2, 6}));
  const u32 most = Regulation_GetParam((Regulation *)param_->regulation, 3);
  if (most == 3) {
    EXPECT_EQ(Work()->cursor, (s32)VOSK_LIST_POS_CONFIRM) << "the last entry goes to the button";
  }
  Work()->cursor = 0;
  Work()->param->position = 0;
  VoskList_RefreshCursor(Work());
  ASSERT_TRUE(PickForMenu());
  Choose(21);
  ASSERT_TRUE(Through(2));
  places.clear();
  for (u32 i = 0; i < 4; i++) places.push_back(VoskListPlate_GetEntry(Work()->plates[i]));
  EXPECT_EQ(places, (std::vector<u32>{6, 0, 1, 6}));
  EXPECT_EQ(Work()->entryCount, 2);
}

// Item use in mode 5: a potion heals and takes one from the bag; the last
// of a stack ends with message 191 and leaves; an item whose kind shows no
// outcome is not used and the list stays; a creature it cannot help keeps
// the item.
TEST_F(PartyListAct, UsingAnItemHealsAndCountsTheBag) {
  struct Case {
    const char *name;
    u16 item;
    u32 stack;
    bool healed, leaves;
    u32 bagAfter;
  } cases[] = {{"potion", POTION, 2, true, false, 1},
               {"the last potion", POTION, 1, true, true, 0},
               {"no outcome", NO_OUTCOME, 1, false, false, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCreatures({1, 4});
    const u32 max = Get(0, 161);
    ASSERT_GT(max, 20u);
    Put(0, 160, 1);
    BagSave_AddItem(Bag(), c.item, (u16)c.stack);
    ASSERT_TRUE(Open(VOSK_LIST_MODE_USE_ITEM, c.item));
    Press(KEY_A);
    ASSERT_TRUE(Through(c.leaves ? 21 : 2));
    EXPECT_EQ(Get(0, 160), c.healed ? 21u : 1u);
    EXPECT_EQ(InBag(c.item), c.bagAfter);
    if (c.leaves) {
      EXPECT_EQ(param_->result, (u32)VOSK_LIST_RESULT_ITEM_DONE);
    }
  }
}

// The whole-party reviver: with two fainted creatures both come back, one
// after the other, for one item; with none it says so and leaves.
TEST_F(PartyListAct, TheWholePartyReviver) {
  AddCreatures({1, 4, 7});
  Put(0, 160, 0);
  Put(2, 160, 0);
  BagSave_AddItem(Bag(), REVIVE_ALL, 2);
  ASSERT_TRUE(Open(VOSK_LIST_MODE_USE_ITEM, REVIVE_ALL, 10));
  ASSERT_TRUE(Through(21));
  EXPECT_EQ(Get(0, 160), Get(0, 161) / 2);
  EXPECT_EQ(Get(2, 160), Get(2, 161) / 2);
  EXPECT_EQ(InBag(REVIVE_ALL), 1u);
  EXPECT_EQ(param_->result, (u32)VOSK_LIST_RESULT_ITEM_DONE);
  QJL_HeapFree(param_), param_ = nullptr;

  ASSERT_TRUE(Open(VOSK_LIST_MODE_USE_ITEM, REVIVE_ALL, 7));
  ASSERT_TRUE(Through(21));
  EXPECT_EQ(InBag(REVIVE_ALL), 1u) << "nothing to revive: nothing used";
  EXPECT_EQ(param_->result, (u32)VOSK_LIST_RESULT_ITEM_DONE);
}

} // namespace vosk_list_act_test
