// The party list's battle layer and form-change scene through the real
// list: the countdown's texts and its time-up, the partners' parties as the
// link hands them over, and the form scenes ending with the creature, the
// party, the bag and the shortcuts changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/play_time.h"
#include "m2/proc.h"
#include "m2/resort.h"
#include "m2/shortcut.h"
#include "m2/strbuf.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace vosk_list_test {
extern bool gRealList;
}

namespace vosk_list_battle_test {
bool gRecordTexts;
std::vector<u32> gTexts;
} // namespace vosk_list_battle_test

extern "C" {
kav::QJL_StrBuf *__real__ZN3kav24QJL_MsgDataLoadStrbufNewEPNS_11QJL_MsgDataEj(kav::QJL_MsgData *, u32);
kav::QJL_StrBuf *__wrap__ZN3kav24QJL_MsgDataLoadStrbufNewEPNS_11QJL_MsgDataEj(kav::QJL_MsgData *m, u32 id) {
  if (vosk_list_battle_test::gRecordTexts) vosk_list_battle_test::gTexts.push_back(id);
  return __real__ZN3kav24QJL_MsgDataLoadStrbufNewEPNS_11QJL_MsgDataEj(m, id);
}
}

namespace vosk_list_battle_test {

using namespace QZ_NS;

enum : u32 { SPECIES = 5, ITEM = 6, MOVE0 = 54, PP0 = 58, FATEFUL = 109, FORM = 111, HP = 160 };

class PartyListScenes : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    vosk_list_test::gRealList = true;
    gRecordTexts = false;
    gTexts.clear();
    gd_ = GSYS_GetGameData(&sys_);
    UseBagScreens();
    for (const char *a : {"a/0/7/5", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    hid_ = m2test::QuietInput();
    mgr_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
  }
  void TearDown() override {
    gRecordTexts = false;
    for (int f = 0; mgr_ && mgr_->current && f < 400; f++) {
      if (Work() && Work()->seq >= 2 && Work()->seq <= 12) VoskList_TimeUp(Work());
      if (!Frame()) break;
    }
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (param_) QJL_HeapFree(param_);
    mgr_ = nullptr;  // a case may set up again
    param_ = nullptr;
    for (VoskParty *p : partners_) QJL_HeapFree(p);
    partners_.clear();
    vosk_list_test::gRealList = false;
    CreatureGameSystemTest::TearDown();
  }
  static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
  static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  PartyVsk *Add(VoskParty *party, u16 species, u16 level = 20) {
    PartyVsk *c = VoskParty_NewVsk(species, level, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    return VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  }
  VoskParty *Party() { return GameData_GetParty(gd_); }
  VoskListWork *Work() { return mgr_->current ? (VoskListWork *)mgr_->current->work : nullptr; }
  VoskListParam *Param(u32 mode) {
    param_ = VoskListParam_Create(gd_, mode, Party(), GAMESYS_EVENT_HEAP);
    return param_;
  }
  void Open() {
    QJL_ProcMgrQueueProc(mgr_, -1, &VOSKLIST_PROC_FUNCTIONS, param_);
    for (int f = 0; f < 120 && !(Work() && Work()->seq == 2); f++) Frame();
    ASSERT_TRUE(Work() && Work()->seq == 2) << "the list reaches its selection";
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
  VoskParty *Partner(u32 creatures) {
    VoskParty *p = VoskParty_Create(GAMESYS_EVENT_HEAP);
    VoskParty_InitCore(p, 6);
    for (u32 i = 0; i < creatures; i++) Add(p, (u16)(1 + i % 3));
    partners_.push_back(p);
    return p;
  }
  // Runs the scene from its start to the list's closing message; false
  // when it does not come there.
  bool RunScene(VoskListWork *w, u32 kind, u8 arg) {
    w->demoKind = kind;
    w->demoArg = arg;
    w->seq = 14;
    for (int f = 0; f < m2test::kBattleFrames / 20; f++) {
      if (!Work()) return false;
      if (w->seq == 7) return true;
      Frame();
    }
    return false;
  }
  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  GameData *gd_ = nullptr;
  VoskListParam *param_ = nullptr;
  std::vector<VoskParty *> partners_;
};

// ---------------------------------------------------------------- the battle layer

// The countdown: minutes and seconds from 60 on, seconds alone below; the
// last drawn value keeps 8 bits, so above 255 seconds the digits are drawn
// again each time the last drawing has gone out.
TEST_F(PartyListScenes, TheCountdownReadsMinutesOrSecondsAndRedrawsAbove255) {
  struct Case {
    u16 seconds;
    u32 text;
    bool redrawn;
  } cases[] = {{61, 186, false}, {59, 187, false}, {300, 186, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.seconds);
    TearDown();
    SetUp();
    Add(Party(), 1), Add(Party(), 4);
    VoskListParam *p = Param(VOSK_LIST_MODE_BATTLE);
    p->showTimer = 1;
    p->timerSeconds = c.seconds;
    gRecordTexts = true;
    Open();
    for (int f = 0; f < 10; f++) Frame();
    gRecordTexts = false;
    u32 minutes = 0, seconds = 0;
    for (u32 id : gTexts) minutes += id == 186, seconds += id == 187;
    const u32 shown = c.text == 186 ? minutes : seconds, other = c.text == 186 ? seconds : minutes;
    EXPECT_EQ(other, 0u);
    if (c.redrawn) {
      EXPECT_GT(shown, 2u) << "drawn again every time it has gone out";
    } else {
      EXPECT_EQ(shown, 1u) << "drawn once";
    }
    EXPECT_EQ(Work()->shownSeconds, (u8)c.seconds);
    EXPECT_EQ(Work()->seq, 2) << "the selection goes on";
  }
}

// At 0 seconds, or when the caller declares the time over with the menu
// open, the list closes the menu and leaves with the confirm position.
TEST_F(PartyListScenes, TimeUpLeavesFromTheSelectionAndFromTheMenu) {
  for (bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "menu open" : "selection");
    TearDown();
    SetUp();
    Add(Party(), 1), Add(Party(), 4);
    VoskListParam *p = Param(VOSK_LIST_MODE_BATTLE);
    p->showTimer = 1;
    p->timerSeconds = 5;
    Open();
    if (menu) {
      Work()->seq = 6;
      Work()->subSeq = 0;
      Frame();
      ASSERT_EQ(Work()->seq, 6);
      EXPECT_EQ(Work()->menuDimmed, 1u);
      p->timeUp = 1;
    } else {
      p->timerSeconds = 0;
    }
    for (int f = 0; f < 200 && Frame(); f++) {
    }
    EXPECT_EQ(Work(), nullptr) << "the list has ended";
    EXPECT_EQ(p->position, (u32)VOSK_LIST_POS_CONFIRM);
  }
}

// The partners' parties come over the link: a count above 6 shows 6, a
// name longer than 16 characters is read to 16; layout 1 shows player 1
// alone, layout 2 three players.
TEST_F(PartyListScenes, PartnerPartiesAreReadWithinTheirBounds) {
  struct Case {
    const char *what;
    u32 layout, count;
    s32 forcedCount;
    u32 nameChars;
    std::vector<u32> shown;  // players with a display
  } cases[] = {
      {"one partner", 1, 4, -1, 5, {1}},
      {"a count of 7", 1, 6, 7, 5, {1}},
      {"a long name", 1, 2, -1, 40, {1}},
      {"three players", 2, 3, -1, 5, {0, 1, 2}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Add(Party(), 1);
    VoskListParam *p = Param(VOSK_LIST_MODE_BATTLE);
    p->showPartners = 1;
    p->partnerLayout = c.layout;
    p->timerSeconds = 100;
    std::vector<u16> name(c.nameChars, 'A');
    name.push_back(QJL_StrBufGetTerminator());
    for (u32 player = 0; player < 3; player++) {
      VoskParty *party = Partner(c.count);
      if (c.forcedCount >= 0) party->count = c.forcedCount;
      p->partners[player] = {party, name.data(), 0};
    }
    Open();
    for (int f = 0; f < 10; f++) Frame();
    for (u32 player = 0; player < 3; player++) {
      VoskListPartnerDisplay *d = Work()->partnerDisplays[player];
      const bool shown = std::find(c.shown.begin(), c.shown.end(), player) != c.shown.end();
      ASSERT_EQ(d != nullptr, shown) << player;
      if (!d) continue;
      u32 n = 0;
      for (VoskListPartnerVsk *v : d->creatures) n += v != nullptr;
      EXPECT_EQ(n, c.count > 6 ? 6u : c.count);
      EXPECT_EQ(d->pending, 0u) << "the name has gone out";
    }
  }
}

// ---------------------------------------------------------------- the form scenes

// The form items and the Sky form: the checks, the change, and the scene
// ending with the message; the creature index saw the form.
TEST_F(PartyListScenes, FormScenesChangeTheFormAndEndWithTheMessage) {
  PartyVsk *origin = Add(Party(), 487);
  PartyVsk *sky = Add(Party(), 492);
  PartyVsk *toggled = Add(Party(), 641);
  Set(origin, ITEM, 112);
  Set(sky, FATEFUL, 1);
  Param(VOSK_LIST_MODE_FIELD);
  Open();
  VoskListWork *w = Work();

  EXPECT_TRUE(VoskListDemo_CanBecomeOrigin(w, origin));
  EXPECT_FALSE(VoskListDemo_CanBecomeAltered(w, origin));
  VoskListDemo_SetOrigin(w, origin);
  EXPECT_EQ(Get(origin, FORM), 1u);
  EXPECT_FALSE(VoskListDemo_CanBecomeOrigin(w, origin)) << "already in its Origin form";
  w->cursor = 0, w->target = origin;
  ASSERT_TRUE(RunScene(w, 1, 0));
  EXPECT_EQ(w->particleSystems[0], nullptr) << "the particles are gone";
  EXPECT_EQ(w->afterMessage, &VoskList_MessageDoneSelect) << "mode 0 goes back to choosing";
  Set(origin, ITEM, 0);
  EXPECT_TRUE(VoskListDemo_CanBecomeAltered(w, origin));
  VoskListDemo_SetAltered(w, origin);
  EXPECT_EQ(Get(origin, FORM), 0u);

  EXPECT_TRUE(VoskListDemo_CanBecomeBeiseith(w, toggled));
  VoskListDemo_ToggleBeiseith(w, toggled);
  EXPECT_EQ(Get(toggled, FORM), 1u);
  VoskListDemo_ToggleBeiseith(w, toggled);
  EXPECT_EQ(Get(toggled, FORM), 0u);

  // The Sky form in the light hours of the season only (the cached clock
  // is the test's start hour; the check agrees with the season's hours).
  VoskListParam *p = w->param;
  const bool day = VoskListDemo_CanBecomeSky(w, sky);
  Set(sky, FATEFUL, 0);
  EXPECT_FALSE(VoskListDemo_CanBecomeSky(w, sky)) << "without the fateful encounter";
  Set(sky, FATEFUL, 1);
  if (day) {
    VoskListDemo_SetSky(w, sky);
    EXPECT_EQ(Get(sky, FORM), 1u);
    EXPECT_FALSE(VoskListDemo_CanBecomeSky(w, sky)) << "already in form 1";
    w->cursor = 1, w->target = sky;
    ASSERT_TRUE(RunScene(w, 3, 0));
    EXPECT_EQ(w->afterMessage, &VoskList_MessageDoneExit);
  }
  (void)p;
}

// A fusion with the partner before the fused creature: the partner goes
// into the save block, the party closes up, the cursor stays on the fused
// creature, its moves follow the form, the bag and shortcuts switch; then
// the separation is refused with a full party and, with room, undone.
TEST_F(PartyListScenes, FusionAndSeparationThroughTheScene) {
  PartyVsk *partner = Add(Party(), 644);
  PartyVsk *snygy = Add(Party(), 646);
  Set(snygy, MOVE0, 200);
  Set(snygy, MOVE0 + 1, 77);  // in neither row of the move table
  Set(snygy, PP0 + 1, 9);
  (void)partner;
  VoskListParam *p = Param(VOSK_LIST_MODE_FIELD);
  ASSERT_NE(p->flaeftMolythSave, nullptr);
  ASSERT_NE(p->bag, nullptr);
  BagSave_AddItem(p->bag, 600, 1);
  ShortcutSave_SetKeyItemRegistration(p->shortcutSave, 7, TRUE);
  Open();
  VoskListWork *w = Work();
  w->target = VoskParty_GetVsk(Party(), 1);
  EXPECT_EQ(VoskListDemo_CheckFuse(w), 0u);
  w->cursor = 0, w->secondCursor = 1;
  ASSERT_TRUE(RunScene(w, 4, 1));
  ASSERT_EQ(VoskParty_GetVskCount(Party()), 1u);
  PartyVsk *fused = VoskParty_GetVsk(Party(), 0);
  EXPECT_EQ(Get(fused, SPECIES), 646u);
  EXPECT_EQ(Get(fused, FORM), 2u);
  EXPECT_EQ(Get(fused, MOVE0), 202u);
  EXPECT_EQ(Get(fused, MOVE0 + 1), 77u);
  EXPECT_EQ(Get(fused, PP0 + 1), 9u) << "a move outside the table keeps its PP";
  EXPECT_EQ(w->cursor, 0);
  EXPECT_EQ(w->secondCursor, 0) << "the cursor stays on the fused creature";
  EXPECT_EQ(Get(FlaeftMolythSave_GetVsk(p->flaeftMolythSave), SPECIES), 644u);
  EXPECT_EQ(BagSave_GetItemCountByID(p->bag, 601), 1u);
  EXPECT_EQ(BagSave_GetItemCountByID(p->bag, 600), 0u);
  EXPECT_TRUE(ShortcutSave_IsRegistered(p->shortcutSave, 8));
  EXPECT_EQ(w->afterMessage, &VoskList_MessageDoneExit);

  // Fused already: no second fusion; a fainted one is refused too.
  w->target = fused;
  EXPECT_EQ(VoskListDemo_CheckFuse(w), 4u);
  // A full party refuses the separation.
  for (u32 i = 0; i < 5; i++) Add(Party(), 1);
  EXPECT_EQ(VoskListDemo_CheckSeparate(w), 5u);
  for (u32 i = 0; i < 5; i++) VoskParty_RemoveVsk(Party(), 1);
  EXPECT_EQ(VoskListDemo_CheckSeparate(w), 1u);
  Set(fused, PP0, 200);  // more than the form-0 move's maximum
  w->cursor = w->secondCursor = 0;
  w->seq = 2;
  ASSERT_TRUE(RunScene(w, 5, 2));
  ASSERT_EQ(VoskParty_GetVskCount(Party()), 2u);
  EXPECT_EQ(Get(VoskParty_GetVsk(Party(), 0), FORM), 0u);
  EXPECT_EQ(Get(VoskParty_GetVsk(Party(), 0), MOVE0), 200u);
  EXPECT_LE(Get(VoskParty_GetVsk(Party(), 0), PP0), 5u) << "the PP is capped to the new move";
  EXPECT_EQ(Get(VoskParty_GetVsk(Party(), 1), SPECIES), 644u);
  EXPECT_EQ(BagSave_GetItemCountByID(p->bag, 600), 1u);
  EXPECT_TRUE(ShortcutSave_IsRegistered(p->shortcutSave, 7));
}

// A fainted fused creature may not fuse.
TEST_F(PartyListScenes, AFaintedCreatureMayNotFuse) {
  PartyVsk *snygy = Add(Party(), 646);
  Set(snygy, HP, 0);
  Param(VOSK_LIST_MODE_FIELD);
  Open();
  Work()->target = VoskParty_GetVsk(Party(), 0);
  EXPECT_EQ(VoskListDemo_CheckFuse(Work()), 3u);
  Work()->target = nullptr;
  Add(Party(), 1);
  Work()->target = VoskParty_GetVsk(Party(), 1);
  EXPECT_EQ(VoskListDemo_CheckFuse(Work()), 2u);
}

} // namespace vosk_list_battle_test
