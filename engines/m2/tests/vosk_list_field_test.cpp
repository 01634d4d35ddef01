// The party list as the running field opens it: the field menu's
// application call over the kit's zone, the real list and the real bag
// driven by keys, and what reaches the save; and a facility's entry
// through the real list, whose entry order its caller reads.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "battle_game_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2/bag_save.h"
#include "m2/btl_inst_event.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/mail.h"
#include "m2/mail_sys.h"
#include "m2/qms_input.h"
#include "m2/qms_view.h"
#include "m2/record.h"
#include "m2/proc.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/text_rnd.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace vosk_list_test {
extern bool gRealList;
}
namespace bag_menu_seam {
extern std::vector<u32> gAnswers;  // the answers of the bag's menus, in order
}

namespace vosk_list_field_test {

using namespace QZ_NS;

constexpr u32 kSaveParty = 26;
constexpr u16 kPotion = 614, kPlainItem = 60;
constexpr int kFrames = m2test::kBattleFrames / 10;

class PartyListFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/0/2/4", "a/3/0/2", "a/0/8/9",
                          "a/0/9/0", "a/0/9/1", "a/0/9/2", "a/0/2/3", "a/0/0/5", "a/0/8/2", "a/0/8/7", "a/0/2/5",
                          "a/0/7/5", "a/0/0/7", "a/1/0/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVL_PersonalInit(0);
    QJL_TextRndInit(0);
    GCTX_HIDSetUsingTouch(FALSE);
    vosk_list_test::gRealList = true;
    gd_ = GSYS_GetGameData(&sys_);
    for (u16 species : {1, 4, 7}) {
      PartyVsk *c = VoskParty_NewVsk(species, 20, 1, 0, 0, 0);
      VoskParty_AddVsk(Party(), c);
      QJL_HeapFree(c);
    }
  }
  void TearDown() override {
    vosk_list_test::gRealList = false;
    bag_menu_seam::gAnswers.clear();
    m2test::HoldKeys(0);
    KitFieldProcess::TearDown();
  }
  VoskParty *Party() { return GameData_GetParty(gd_); }
  u32 Get(VoskParty *party, u32 i, u32 p) { return VoskParty_GetParam(VoskParty_GetVsk(party, i), p, nullptr); }
  u32 Get(u32 i, u32 p) { return Get(Party(), i, p); }
  void Put(u32 i, u32 p, u32 v) { VoskParty_SetParam(VoskParty_GetVsk(Party(), i), p, &v); }
  BagSaveData *Bag() { return GameData_GetBag(gd_); }

  QJL_Proc *Current() { return sys_.procMgr ? sys_.procMgr->current : nullptr; }
  bool Runs(const PROC_FUNCTIONS &f) { return Current() && Current()->funcs.main == f.main; }
  VoskListWork *List() {
    QJL_Proc *p = Current();
    return p && Runs(VOSKLIST_PROC_FUNCTIONS) && p->state == PROC_STATE_MAIN ? (VoskListWork *)p->work : nullptr;
  }
  bool ListAt(s32 seq) { return List() && List()->seq == seq; }

  // One frame of the game with the keys held.
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  void Press(u32 keys) { Tick(keys), Tick(); }
  // Frames until `done`, with the keys `keys` gives for each; false when
  // it never came.
  bool Until(const std::function<bool()> &done, const std::function<u32(int)> &keys = nullptr) {
    for (int f = 0; f < kFrames; f++) {
      if (done()) return true;
      Tick(keys ? keys(f) : 0u);
    }
    return done();
  }
  // A on the list's messages and `yes` on its questions until it stands in
  // `seq`, or has ended when `seq` is 21.
  bool Through(s32 seq, bool yes = true) {
    for (int f = 0; f < kFrames; f++) {
      VoskListWork *w = List();
      if (!w) {
        if (seq == 21) return true;
        Tick();
        continue;
      }
      if (w->seq == seq && seq != 7 && seq != 21) return true;
      if (w->seq == 9) {
        if (!yes) Press(KEY_DOWN);
        Press(KEY_A);
        continue;
      }
      Tick(w->seq == 7 && f % 2 ? (u32)KEY_A : 0u);
    }
    return false;
  }
  // Picks the creature at the cursor and chooses `id` in its menu.
  bool Choose(u16 id) {
    Press(KEY_A);
    if (!Until([&] { return List() && List()->menu->taskMenu; })) return false;
    VoskListMenu *m = List()->menu;
    u32 at = 0;
    while (at < m->count && m->ids[at] != id) at++;
    if (at == m->count) return false;
    for (u32 i = 0; i < at; i++) Press(KEY_DOWN);
    Press(KEY_A);
    // The menu flashes its choice, then closes.
    return Until([&] { return List() && List()->seq != 6; });
  }
  // The field menu's call of `first`, run with the player's part of each frame.
  bool Call(s32 first, const std::function<void()> &player, FieldProcLinkParam *r) {
    *r = {};
    r->system = &sys_;
    r->field = GSYS_GetField(&sys_);
    r->firstApp = first;
    r->argument = -1;
    r->outcome = -1;
    LoadFieldGlueOverlay();
    GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(r, GAMESYS_EVENT_HEAP));
    player();
    return Until([&] { return !GSYS_CheckNowEvent(&sys_); }, [&](int f) {
      return Runs(BAG_PROC_FUNCTIONS) && f % 2 ? (u32)KEY_B : 0u;
    });
  }
  // The bag's cursor on `item` in its pocket.
  void BagCursorOn(u16 item) {
    for (u32 pocket = 0; pocket < BAG_POCKET_NONE; pocket++) {
      u32 n = 0;
      BagItem *slots = BagSave_GetPocketItems(Bag(), pocket, &n);
      for (u32 i = 0; slots && i < n; i++)
        if (slots[i].id == item) {
          BagCursor_SetPocket(GameData_GetBagCursor(gd_), (u16)pocket);
          BagCursor_SetPocketPosition(GameData_GetBagCursor(gd_), (u16)pocket, (u16)i, 0);
          return;
        }
    }
    FAIL() << "item " << item << " is in no pocket";
  }
  // In the bag, A on the item at the cursor (every other frame) until the
  // list stands in its selection.
  bool BagToList() {
    return Until([&] { return ListAt(2); }, [&](int f) { return Runs(BAG_PROC_FUNCTIONS) && f % 2 ? (u32)KEY_A : 0u; });
  }
  // Saved through the game data; the party as both copies on the card hold it.
  std::vector<u32> SavedSpecies() {
    GameData_StartSave(gd_);
    u32 r = 0;
    for (u32 n = 0; n < 10000 && (n == 0 || r == SAVE_STEP_CONTINUE || r == SAVE_STEP_HEAD_WRITTEN); n++)
      r = GameData_UpdateSave(gd_);
    EXPECT_EQ(r, (u32)SAVE_STEP_DONE);
    std::vector<u32> species;
    for (u32 copy = 0; copy < 2; copy++) {
      VoskParty party;
      EXPECT_TRUE(SaveControl_ReadBlockCopy(GameData_GetSaveControl(gd_), kSaveParty, copy, &party, sizeof party));
      for (u32 i = 0; i < VoskParty_GetVskCount(&party); i++) species.push_back(Get(&party, i, 5));
    }
    return species;
  }
  GameData *gd_ = nullptr;
};

// Mode 0 from the field menu: switch creature 0 with creature 2, leave by
// the back button; the field comes back and the saved party has the new
// order in both copies.
TEST_F(PartyListFromTheField, TheSwitchReachesTheSavedParty) {
  ASSERT_NE(Enter(), nullptr);
  FieldProcLinkParam r;
  bool swapped = false;
  ASSERT_TRUE(Call(FPL_APP_VOSK_LIST, [&] {
    ASSERT_TRUE(Until([&] { return ListAt(2); }));
    EXPECT_EQ(List()->param->mode, (u32)VOSK_LIST_MODE_FIELD);
    ASSERT_TRUE(Choose(3));
    ASSERT_TRUE(ListAt(3));
    Press(KEY_RIGHT), Press(KEY_RIGHT);
    Press(KEY_A);
    ASSERT_TRUE(Until([&] { return ListAt(2); }));
    swapped = true;
    Press(KEY_B);
  }, &r));
  ASSERT_TRUE(swapped);
  EXPECT_EQ(r.outcome, FPL_RESULT_CLOSE_MENU);
  EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
  EXPECT_EQ(SavedSpecies(), (std::vector<u32>{7, 4, 1, 7, 4, 1}));
}

// Give in the real bag opens the list with the item; the creature picked
// holds it, the bag has one less, and the chain goes back to the bag.
TEST_F(PartyListFromTheField, AGiveFromTheBagPutsTheItemOnTheChosenCreature) {
  ASSERT_TRUE(BagSave_AddItem(Bag(), kPlainItem, 2));
  BagCursorOn(kPlainItem);
  ASSERT_NE(Enter(), nullptr);
  bag_menu_seam::gAnswers = {0};  // an item with no use leads with give
  FieldProcLinkParam r;
  bool given = false;
  ASSERT_TRUE(Call(FPL_APP_BAG, [&] {
    ASSERT_TRUE(BagToList());
    EXPECT_EQ(List()->param->mode, (u32)VOSK_LIST_MODE_GIVE);
    EXPECT_EQ(List()->param->item, kPlainItem);
    Press(KEY_RIGHT);
    Press(KEY_A);
    ASSERT_TRUE(Through(21));
    given = true;
  }, &r));
  ASSERT_TRUE(given);
  EXPECT_EQ(Get(1, 6), kPlainItem);
  EXPECT_EQ(Get(0, 6), 0u);
  EXPECT_EQ(BagSave_GetItemCountByID(Bag(), kPlainItem), 1u);
  EXPECT_EQ(r.outcome, FPL_RESULT_BACK_TO_MENU) << "B in the bag it went back to";
}

// Use in the real bag opens the list in mode 5: the potion heals the
// creature by its 20 and one leaves the bag; the list stays for the next
// one until B.
TEST_F(PartyListFromTheField, APotionFromTheBagHealsAndCountsDown) {
  ASSERT_TRUE(BagSave_AddItem(Bag(), kPotion, 2));
  BagCursorOn(kPotion);
  Put(0, 160, 1);
  ASSERT_NE(Enter(), nullptr);
  bag_menu_seam::gAnswers = {0};  // use
  FieldProcLinkParam r;
  bool used = false;
  ASSERT_TRUE(Call(FPL_APP_BAG, [&] {
    ASSERT_TRUE(BagToList());
    EXPECT_EQ(List()->param->mode, (u32)VOSK_LIST_MODE_USE_ITEM);
    EXPECT_EQ(List()->param->item, kPotion);
    Press(KEY_A);
    ASSERT_TRUE(Through(2)) << "the bag still holds one: back to the selection";
    used = true;
    EXPECT_EQ(List()->param->result, (u32)VOSK_LIST_RESULT_ITEM_DONE);
    Press(KEY_B);
  }, &r));
  ASSERT_TRUE(used);
  EXPECT_EQ(Get(0, 160), 21u);
  EXPECT_EQ(BagSave_GetItemCountByID(Bag(), kPotion), 1u);
}

// A facility's entry through the real list under the kit's rule set 0 (one
// to three entrants): confirming with none is refused and the list stays;
// then creatures 2 and 0 are entered in that order and confirmed, and the
// caller reads the order and builds its party from it.
TEST_F(PartyListFromTheField, TheEntryOrderReachesTheFacilitysParty) {
  ASSERT_NE(Enter(), nullptr);
  VoskParty *dest = VoskParty_Create(GAMESYS_EVENT_HEAP);
  VoskParty_InitCore(dest, 3);
  u8 chosen[6] = {9, 9, 9, 9, 9, 9};
  u32 endMode = 99, second = 99;
  GSYS_SetNowEvent(&sys_, EventBtlInstVoskSelect_Create(&sys_, 0, VOSK_LIST_MODE_ENTRY, 0, Party(), chosen, &endMode,
                                                        &second, dest));
  ASSERT_TRUE(Until([&] { return ListAt(2); }));
  Regulation *reg = (Regulation *)List()->param->regulation;
  ASSERT_NE(reg, nullptr);
  ASSERT_EQ(Regulation_GetParam(reg, 2), 1u);
  ASSERT_EQ(Regulation_GetParam(reg, 3), 3u);
  auto confirm = [&] {
    for (int i = 0; i < 8 && List()->cursor != (s32)VOSK_LIST_POS_CONFIRM; i++) Press(KEY_DOWN);
    Press(KEY_A);
  };
  confirm();
  ASSERT_TRUE(Through(2)) << "none entered: refused";
  EXPECT_EQ(List()->entriesConfirmed, 0u);
  auto enter = [&](s32 place) {
    for (int i = 0; i < 8 && List()->cursor != place; i++) Press(KEY_RIGHT);
    ASSERT_TRUE(Choose(20));
    ASSERT_TRUE(Through(2));
  };
  enter(2);
  enter(0);
  confirm();
  ASSERT_TRUE(Until([&] { return !GSYS_CheckNowEvent(&sys_); }, [](int f) { return f % 2 ? (u32)KEY_A : 0u; }));
  EXPECT_EQ(chosen[0], 3);
  EXPECT_EQ(chosen[1], 1);
  EXPECT_EQ(chosen[2], 0);
  EXPECT_EQ(endMode, (u32)VOSK_LIST_POS_CONFIRM);
  ASSERT_EQ(VoskParty_GetVskCount(dest), 2u);
  EXPECT_EQ(Get(dest, 0, 5), 7u);
  EXPECT_EQ(Get(dest, 1, 5), 1u);
  QJL_HeapFree(dest);
}


// A mail written from the bag: give on design 2's stationery opens the list,
// the creature picked has nothing held, so the writer opens; both preset
// sentences get their words and the mail its stamp through the sentence
// input, finish writes it, and the creature holds it with its stationery,
// in the saved party too.
TEST_F(PartyListFromTheField, AMailWrittenFromTheBagGoesToTheCreature) {
  for (const char *a : {"a/1/5/3", "a/0/4/2"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  const u16 stationery = (u16)QVL_ItemGetMailItemID(2);
  ASSERT_TRUE(BagSave_AddItem(Bag(), stationery, 1));
  BagCursorOn(stationery);
  ASSERT_NE(Enter(), nullptr);
  bag_menu_seam::gAnswers = {0};  // give: the kit's stationery has no field use
  auto writer = [&]() -> MailSysWork * {
    return Runs(MAILSYS_PROC_FUNCTIONS) && Current()->state == PROC_STATE_MAIN ? (MailSysWork *)Current()->work
                                                                               : nullptr;
  };
  auto child = [&]() -> QJL_Proc * { return writer() && writer()->procs ? writer()->procs->current : nullptr; };
  auto screen = [&]() -> MailSysScreen * {
    QJL_Proc *c = child();
    return c && c->work && c->funcs.main == MailSys_EditMain && ((MailSysScreen *)c->work)->state == 3 ? (MailSysScreen *)c->work
                                                                                            : nullptr;
  };
  auto input = [&]() -> QMSInputWork * {
    QJL_Proc *c = child();
    QMSInputWork *w = c && c->funcs.main == QMSInput_Main ? (QMSInputWork *)c->work : nullptr;
    return w && w->mainProc && !w->subProc ? w : nullptr;
  };
  // A key in the sentence input, then frames until its view is idle.
  auto key = [&](u32 k) {
    Press(k);
    for (int f = 0, idle = 0; f < kFrames && idle < 4; f++) {
      Tick();
      QJL_Proc *c = child();
      const QMSInputWork *w = c && c->funcs.main == QMSInput_Main ? (QMSInputWork *)c->work : nullptr;
      idle = w && (w->subProc || !QMSIView_WaitCommandAll(w->view)) ? 0 : idle + 1;
    }
  };
  // From the mail screen's cursor on `item`, into the input, the keys, and
  // back on the screen.
  auto edit = [&](u32 item, std::initializer_list<u32> keys) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(Until([&] { return screen() != nullptr; }));
    while (screen()->cursor != item) Press(KEY_DOWN);
    Press(KEY_A);
    ASSERT_TRUE(Until([&] { return input() != nullptr; }));
    for (u32 k : keys) key(k);
    ASSERT_TRUE(Until([&] { return screen() != nullptr; })) << (void *)input() << " " << (void *)child() << " " << (writer() ? writer()->step : 99);
  };
  FieldProcLinkParam r;
  bool written = false;
  ASSERT_TRUE(Call(FPL_APP_BAG, [&] {
    ASSERT_TRUE(BagToList());
    EXPECT_EQ(List()->param->mode, (u32)VOSK_LIST_MODE_GIVE);
    Press(KEY_A);  // creature 0, holding nothing
    ASSERT_TRUE(Until([&] { return screen() != nullptr; })) << "the mail writer";
    EXPECT_EQ(screen()->edit->design, 2);
    edit(0, {KEY_A, KEY_A, KEY_A, KEY_START, KEY_A});
    edit(1, {KEY_A, KEY_A, KEY_A, KEY_DOWN, KEY_A, KEY_A, KEY_A, KEY_START, KEY_A});
    edit(3, {KEY_A, KEY_A, KEY_A, KEY_START, KEY_A});
    const MailSysEdit *e = screen()->edit;
    EXPECT_NE(e->sentences[0].words[0], 0xFFFF);
    EXPECT_NE(e->sentences[1].words[1], 0xFFFF);
    EXPECT_NE(e->stampWord, 0xFFFF);
    Press(KEY_START);
    Press(KEY_A);  // finish
    ASSERT_TRUE(Until([&] { return !writer(); }));
    written = true;
    // The list again hands the stationery over; B leaves it and the bag.
    ASSERT_TRUE(Until([&] { return !GSYS_CheckNowEvent(&sys_); }, [&](int f) {
      const bool leave = (List() && List()->seq == 2) || Runs(BAG_PROC_FUNCTIONS);
      return f % 2 ? (leave ? (u32)KEY_B : (u32)KEY_A) : 0u;
    }));
  }, &r));
  ASSERT_TRUE(written);
  MailData held;
  VoskParty_GetParam(VoskParty_GetVsk(Party(), 0), 167, &held);
  EXPECT_EQ(held.design, 2);
  EXPECT_EQ(((const QMSData *)held.sentences[0])->type, 5);
  EXPECT_EQ(((const QMSData *)held.sentences[1])->id, 2);
  EXPECT_NE(((const QMSData *)held.sentences[1])->words[1], 0xFFFF);
  EXPECT_NE(held.stampWord, 0xFFFF);
  EXPECT_EQ(Get(0, 6), stationery) << "the stationery is held with it";
  EXPECT_EQ(BagSave_GetItemCountByID(Bag(), stationery), 0u);
  EXPECT_EQ(RecordGet((RecordBlock *)GameData_GetRecords(gd_), MAIL_PLAY_RECORD), 1u);
  SavedSpecies();
  VoskParty saved;
  ASSERT_TRUE(SaveControl_ReadBlockCopy(GameData_GetSaveControl(gd_), kSaveParty, 0, &saved, sizeof saved));
  MailData savedMail;
  VoskParty_GetParam(VoskParty_GetVsk(&saved, 0), 167, &savedMail);
  EXPECT_EQ(std::memcmp(&savedMail, &held, sizeof held), 0) << "the save holds the mail";
}

}  // namespace vosk_list_field_test
