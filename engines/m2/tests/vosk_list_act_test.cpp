// The party list's creature menu and its actions through the real list:
// the menu of each mode, the order swap, giving, taking and moving items,
// battle entrants, and item use with its outcomes and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/play_time.h"
#include "m2/field_move.h"
#include "m2/proc.h"
#include "m2/regulation.h"
#include "m2/status_rcv.h"
#include "m2/strbuf.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace vosk_list_test {
extern bool gRealList;
}

namespace vosk_list_act_test {

using namespace QZ_NS;

enum : u16 {
  POTION = 614,
  REVIVE_ALL = 615,
  NO_OUTCOME = 617,
  MAIL = 137,
  PLAIN_ITEM = 60,
  LEVEL_ITEM = 573,
  MACHINE_0 = 328,  // teaches move 100; species 1 learns it
  MACHINE_1 = 329,  // species 1 does not learn it
};
enum : u32 { P_MOVE_0 = 54, P_LEVEL = 158, P_HP = 160, P_MAX_HP = 161 };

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
    shown_.clear();
    answers_.clear();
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
    mgr_ = nullptr;  // a case may set up again
    param_ = nullptr;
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
  bool Open(u32 mode, u16 item = 0, u32 seq = 2, const std::function<void(VoskListParam *)> &setup = nullptr) {
    param_ = VoskListParam_Create(gd_, mode, Party(), GAMESYS_EVENT_HEAP);
    param_->item = item;
    if (setup) setup(param_);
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
  // The text the message window streams now ("P<n>" for message n).
  std::string Streaming() {
    VoskListWork *w = Work();
    const QJL_StrBuf *t = w && w->message ? w->message->streamText : nullptr;
    return t ? std::string(t->chars, t->chars + t->length) : std::string();
  }
  // Reads messages on (A), answering each question with the next of
  // `answers_` (then `yes`), until the list stands in `seq` or has ended;
  // the messages seen are kept in `shown_`.
  bool Through(u32 seq, bool yes = true) {
    for (int f = 0; f < 600; f++) {
      VoskListWork *w = Work();
      if (!w) return seq == 21;
      if (w->seq == 7) {
        const std::string t = Streaming();
        if (!t.empty() && (shown_.empty() || shown_.back() != t)) shown_.push_back(t);
      }
      if (w->seq == seq && seq != 7 && seq != 21) return true;
      if (w->seq == 9) {
        bool y = yes;
        if (!answers_.empty()) y = answers_.front(), answers_.erase(answers_.begin());
        if (!y) Press(KEY_DOWN);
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
  std::vector<std::string> shown_;
  std::vector<bool> answers_;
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

// A level item: message 169, the level-up window with the gains then the
// new values (A after each), then the move of the new level (280 at 21).
// With a free slot it is learnt and the list is back for the next item;
// with four moves the forget question comes, and yes leaves for the status
// screen with result 5.
TEST_F(PartyListAct, ALevelItemShowsTheWindowAndTeachesTheLevelsMove) {
  struct Case {
    const char *name;
    bool freeSlot;
    std::vector<std::string> messages;
    u32 endSeq, result;
  } cases[] = {{"a free slot", true, {"P169", "P42"}, 2, VOSK_LIST_RESULT_ITEM_DONE},
               {"four moves", false, {"P169", "P33", "P40"}, 21, VOSK_LIST_RESULT_FORGET_BAG}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCreatures({1, 4});
    if (c.freeSlot) VoskParty_SetMove(C(0), 0, 3);
    const u32 level = Get(0, P_LEVEL), maxHp = Get(0, P_MAX_HP);
    BagSave_AddItem(Bag(), LEVEL_ITEM, 2);
    ASSERT_TRUE(Open(VOSK_LIST_MODE_USE_ITEM, LEVEL_ITEM));
    Press(KEY_A);
    ASSERT_TRUE(Through(13));
    bool window = false;
    u32 steps = 0;
    for (int f = 0; f < 200 && Work() && Work()->seq == 13 && Work()->subSeq < 6; f++) {
      const u32 step = Work()->subSeq;
      if (step == 2 || step == 5) {
        window |= Work()->levelWindow != nullptr;
        steps |= 1u << step;
      }
      Frame(f % 2 ? (u32)KEY_A : 0u);
    }
    EXPECT_TRUE(window) << "the window stands while the player reads it";
    EXPECT_EQ(steps, (1u << 2) | (1u << 5)) << "gains, then the values";
    ASSERT_TRUE(Through(c.endSeq));
    EXPECT_EQ(shown_, c.messages);
    EXPECT_EQ(Get(0, P_LEVEL), level + 1);
    EXPECT_GT(Get(0, P_MAX_HP), maxHp);
    EXPECT_EQ(param_->result, c.result);
    EXPECT_EQ(InBag(LEVEL_ITEM), 1u);
    if (c.freeSlot) {
      EXPECT_EQ(Get(0, P_MOVE_0 + 3), 280u);
      EXPECT_EQ(Work()->levelWindow, nullptr) << "freed once read";
    } else {
      EXPECT_EQ(param_->move, 280u) << "the move the status screen asks a slot for";
      EXPECT_EQ(param_->position, 0u);
    }
  }
}

// A level-up window still open when the list ends is freed with it: the
// list's heap is empty before it goes.
TEST_F(PartyListAct, AnOpenLevelWindowIsFreedAtTheEnd) {
  AddCreatures({1});
  BagSave_AddItem(Bag(), LEVEL_ITEM, 2);
  ASSERT_TRUE(Open(VOSK_LIST_MODE_USE_ITEM, LEVEL_ITEM));
  Press(KEY_A);
  ASSERT_TRUE(Through(13));
  for (int f = 0; f < 50 && Work()->subSeq != 2; f++) Frame();
  ASSERT_EQ(Work()->subSeq, 2u);
  ASSERT_NE(Work()->levelWindow, nullptr);
  const u32 free = QJL_HeapGetFreeSize(1);
  // The list's end as its process runs it, with the heap looked at before
  // it is deleted.
  VoskListWork *w = Work();
  VoskList_Exit(w);
  EXPECT_EQ(w->levelWindow, nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(VOSK_LIST_HEAP), 1u) << "the work alone is left";
  QJL_ProcReleaseSubsystem(mgr_->current);
  VoskListProc_DeleteHeap();
  EXPECT_GT(QJL_HeapGetFreeSize(1), free);
  QJL_ProcMgrFree(mgr_);
  mgr_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
}

// Machines in mode 6 on species 1: learnt into a free slot; refused when
// it cannot learn it (43) or knows it (44); with four moves the forget
// question, where yes leaves for the status screen (result 4) and no, then
// giving up, keeps the moves (39). Back from the status screen (mode 7)
// with slot 2 chosen, the move goes there.
TEST_F(PartyListAct, MachinesTeachOrAskWhatToForget) {
  struct Case {
    const char *name;
    u16 item;
    u16 slot0;  // 0: the creature's own
    bool freeSlot;
    std::vector<bool> answers;
    std::vector<std::string> messages;
    u32 result;
    u16 slot3;
  } cases[] = {
      {"a free slot", MACHINE_0, 0, true, {}, {"P42"}, VOSK_LIST_RESULT_ITEM_DONE, 100},
      {"cannot learn it", MACHINE_1, 0, true, {}, {"P43"}, VOSK_LIST_RESULT_ITEM_DONE, 0},
      {"knows it", MACHINE_0, 100, true, {}, {"P44"}, VOSK_LIST_RESULT_ITEM_DONE, 0},
      {"four moves: make room", MACHINE_0, 0, false, {true}, {"P33", "P40"}, VOSK_LIST_RESULT_FORGET, 7},
      {"four moves: give up", MACHINE_0, 0, false, {false, true}, {"P33", "P36", "P39"}, VOSK_LIST_RESULT_ITEM_DONE,
       7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCreatures({1});
    if (c.freeSlot) VoskParty_SetMove(C(0), 0, 3);
    if (c.slot0) VoskParty_SetMove(C(0), c.slot0, 0);
    ASSERT_TRUE(Open(VOSK_LIST_MODE_TEACH, c.item));
    EXPECT_EQ(param_->move, (u16)(100 + c.item - MACHINE_0)) << "the machine's move";
    answers_ = c.answers;
    Press(KEY_A);
    ASSERT_TRUE(Through(21));
    EXPECT_EQ(shown_, c.messages);
    EXPECT_EQ(param_->result, c.result);
    EXPECT_EQ(Get(0, P_MOVE_0 + 3), c.slot3);
  }

  TearDown();
  SetUp();
  AddCreatures({1});
  ASSERT_TRUE(Open(VOSK_LIST_MODE_LEARN, MACHINE_0, 7, [](VoskListParam *p) {
    p->move = 100;
    p->moveSlot = 2;
  }));
  ASSERT_TRUE(Through(21));
  EXPECT_EQ(shown_, (std::vector<std::string>{"P41", "P42"}));
  EXPECT_EQ(Get(0, P_MOVE_0 + 2), 100u);
  EXPECT_EQ(Get(0, P_MOVE_0 + 3), 7u);
  EXPECT_EQ(param_->result, (u32)VOSK_LIST_RESULT_ITEM_DONE);
}

// The field moves a creature knows are in its menu; the field's answer
// decides: fly allowed leaves with result 15, refused shows message 81 and
// stays. The moves' results as the menu reads them.
TEST_F(PartyListAct, AFieldMoveFromTheMenuLeavesOrIsRefused) {
  const u16 moves[] = {15, 57, 127, 70, 19, 148, 100, 91, 230, 448, 291, 208, 135, 1};
  for (u32 i = 0; i < 14; i++) EXPECT_EQ(VoskList_GetHMResult(moves[i]), i < 13 ? 11 + i : 0u) << moves[i];

  struct Case {
    const char *name;
    u16 flags;
    bool leaves;
  } cases[] = {{"allowed", 1u << 4, true}, {"not here", 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCreatures({1, 4});
    VoskParty_SetMove(C(0), 19, 1);
    FieldMovePossibilities here{};
    here.flags = c.flags;
    here.system = &sys_;
    ASSERT_TRUE(Open(VOSK_LIST_MODE_FIELD, 0, 2, [&](VoskListParam *p) { p->fieldContext = &here; }));
    ASSERT_TRUE(PickForMenu());
    EXPECT_EQ(MenuIds(), (std::vector<u16>{0, 17, 3, 4, 6})) << "slot 1's field move after status";
    Choose(17);
    ASSERT_TRUE(Through(c.leaves ? 21 : 2));
    if (c.leaves) {
      EXPECT_EQ(param_->result, (u32)VOSK_LIST_RESULT_FLY);
      EXPECT_EQ(param_->position, 0u);
    } else {
      EXPECT_EQ(shown_, std::vector<std::string>{"P81"});
    }
  }
}

// Sharing hit points (move 135): the giver gives a fifth of its maximum,
// no more than the receiver lacks; the bars run by three a frame for a
// change of 200 or more, else by one. A giver at a fifth or less, a full
// or fainted receiver, and the giver itself are refused.
TEST_F(PartyListAct, SharingHitPoints) {
  struct Case {
    const char *name;
    u32 giverMax, giverHp, receiverHp;
    s32 to;  // the receiver's place
    std::vector<std::string> messages;
    u32 giverAfter, receiverAfter;
    std::vector<s8> steps;
  } cases[] = {
      {"big giver", 1200, 1200, 10, 1, {"P45"}, 960, 250, {-3, 3}},
      {"small giver", 300, 300, 10, 1, {"P45"}, 240, 70, {-1, 1}},
      {"no more than lacking", 300, 300, 280, 1, {"P45"}, 280, 300, {-1, 1}},
      {"giver at a fifth", 300, 60, 10, 1, {"P117"}, 60, 10, {}},
      {"receiver full", 300, 300, 300, 1, {"P110"}, 300, 300, {}},
      {"receiver fainted", 300, 300, 0, 1, {"P110"}, 300, 0, {}},
      {"the giver itself", 300, 300, 10, 0, {"P110"}, 300, 10, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCreatures({1, 4});
    VoskParty_SetMove(C(0), 135, 0);
    Put(0, P_MAX_HP, c.giverMax), Put(0, P_HP, c.giverHp);
    Put(1, P_MAX_HP, 300), Put(1, P_HP, c.receiverHp);
    ASSERT_TRUE(Open(VOSK_LIST_MODE_FIELD, 0, 2, [](VoskListParam *p) { p->zoneId = 1; }));
    ASSERT_TRUE(PickForMenu());
    Choose(16);
    if (c.messages[0] != "P117") {
      ASSERT_EQ(Work()->seq, 4) << "choosing the receiver";
      if (c.to) Press(KEY_RIGHT);
      Press(KEY_A);
    }
    std::vector<s8> steps;
    for (int f = 0; f < 600 && Work() && Work()->seq != 7; f++) {
      if ((Work()->seq == 10 || Work()->seq == 11) && (steps.empty() || steps.back() != Work()->hpStep)) steps.push_back(Work()->hpStep);
      Frame();
    }
    ASSERT_TRUE(Through(2));
    EXPECT_EQ(shown_, c.messages);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(Get(0, P_HP), c.giverAfter);
    EXPECT_EQ(Get(1, P_HP), c.receiverAfter);
  }
}

// Confirming the entry under a regulation: too few (98 for two), a level
// sum past the cap (158) and a missing required species (160) are refused
// and the list stays; a fitting choice confirms.
TEST_F(PartyListAct, ConfirmingTheEntryIsRefusedByTheRegulation) {
  struct Case {
    const char *name;
    u32 fewest, levelSum, required;
    const char *message;
  } cases[] = {{"too few", 2, 0, 0, "P98"},
               {"past the level sum", 1, 30, 0, "P158"},
               {"without the required species", 1, 0, 99, "P160"},
               {"fits", 1, 0, 0, nullptr}};
  // The list holds the rules until the next case's set-up has ended it.
  std::vector<u8> rules(REGULATION_SIZE);
  Regulation *reg = (Regulation *)rules.data();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCreatures({1, 4, 7});
    std::fill(rules.begin(), rules.end(), 0);
    Regulation_SetParam(reg, REG_MIN_COUNT, c.fewest);
    Regulation_SetParam(reg, REG_LINEUP, 3);
    Regulation_SetParam(reg, REG_LEVEL_SUM, c.levelSum);
    Regulation_SetParam(reg, REG_SAME_ITEM, 1);
    Regulation_SetParam(reg, REG_REQUIRED_SPECIES, c.required);
    ASSERT_TRUE(Open(VOSK_LIST_MODE_ENTRY, 0, 2, [&](VoskListParam *p) { p->regulation = reg; }));
    // The cursor ends on place 0, from where down reaches the button.
    for (s32 place : {1, 0}) {
      if (c.fewest == 2 && place == 1) continue;
      for (int i = 0; i < 8 && Work()->cursor != place; i++) Press(KEY_RIGHT);
      ASSERT_TRUE(PickForMenu());
      Choose(20);
      ASSERT_TRUE(Through(2));
    }
    for (int i = 0; i < 8 && Work()->cursor != (s32)VOSK_LIST_POS_CONFIRM; i++) Press(KEY_DOWN);
    ASSERT_EQ(Work()->cursor, (s32)VOSK_LIST_POS_CONFIRM);
    Press(KEY_A);
    if (c.message) {
      ASSERT_TRUE(Through(2));
      EXPECT_EQ(shown_, std::vector<std::string>{c.message});
      EXPECT_EQ(Work()->entriesConfirmed, 0u);
    } else {
      EXPECT_EQ(Work()->entriesConfirmed, 1u);
      EXPECT_EQ(param_->position, (u32)VOSK_LIST_POS_CONFIRM);
      ASSERT_TRUE(Through(21));
      EXPECT_EQ(param_->entryOrder[0], 2);
      EXPECT_EQ(param_->entryOrder[1], 1);
    }
  }
  TearDown();
  SetUp();
}

} // namespace vosk_list_act_test
