// The trade application: the band's geometry, the link commands' receivers
// against a crafted partner, the survey registration of the partner's
// summary, the in-game trade through its event, the resume after an
// evolution and an unlinked round up to the band.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "sound_system_fixture.h"

#include "m2/box_save.h"
#include "m2/country.h"
#include "m2/field_trade.h"
#include "m2/font.h"
#include "m2/text_rnd.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace {

enum : u32 { RAW = 220, P_IS_EGG = 76 };

class TradeBench : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    // The program always has its sound running: the scenes push the music.
    m2test::StartSoundLibrary();
    if (HasFatalFailure()) return;
    sound_ = true;
    gd_ = GSYS_GetGameData(&sys_);
    // The font and window palettes, the window frames and the time icon.
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/1/9/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
  }
  void TearDown() override {
    FreeWork();
    if (proc_) {
      if (VoskelTradeWork *w = Running()) VoskelTrade_FadeOutToEnd(w);
      for (int i = 0; i < 200 && !done_; i++) Frame();
      QJL_ProcFree(proc_);
    }
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }

  // A work record as the init leaves it for the receivers: side and receive
  // buffers, no link.
  VoskelTradeWork *Work() {
    if (!w_) {
      w_ = (VoskelTradeWork *)QJL_HeapAlloc(GAMESYS_HEAP, sizeof(VoskelTradeWork), TRUE);
      for (PartyVsk *&p : w_->sideVrens) p = (PartyVsk *)QJL_HeapAlloc(GAMESYS_HEAP, RAW, TRUE);
      for (PartyVsk *&p : w_->recvVrens) p = (PartyVsk *)QJL_HeapAlloc(GAMESYS_HEAP, RAW, TRUE);
      w_->gameData = gd_;
    }
    return w_;
  }
  void FreeWork() {
    if (!w_) return;
    for (PartyVsk *p : w_->sideVrens) QJL_HeapFree(p);
    for (PartyVsk *p : w_->recvVrens) QJL_HeapFree(p);
    QJL_HeapFree(w_);
    w_ = nullptr;
  }
  // Hands a command to its row as the link layer does: a row with a buffer
  // routine gets its payload only where that routine says.
  void Deliver(u32 command, s32 from, const std::vector<u8> &payload) {
    const NetCommandRow &row = VoskelTrade_NetCommandTable()[command - VOSKELTRADE_CMD_BASE];
    const void *at = payload.empty() ? nullptr : payload.data();
    if (row.getBuffer) {
      void *place = row.getBuffer(from, w_, (s32)payload.size());
      if (!place) return;
      if (!payload.empty()) std::memcpy(place, payload.data(), payload.size());
      at = place;
    }
    row.recv(from, (s32)payload.size(), at, w_, NetHandle_GetOwn());
  }

  PartyVsk Creature(u16 species, bool egg = false) {
    PartyVsk c{};
    VoskParty_CreateVsk(&c, species, 10, 0x1234, 0, 0x5678);
    if (egg) {
      const u32 one = 1;
      VoskParty_SetParam(&c, P_IS_EGG, &one);
    }
    return c;
  }

  // One step of the event as the game system's current one; an event it
  // chains is dropped.
  BOOL StepEvent(GameEvent *event) {
    GSYS_SetNowEvent(&sys_, event);
    const BOOL done = event->callback(event, &event->seq, event->work);
    if (GameEvent *sub = GSYS_GetNowEvent(&sys_); sub && sub != event) GameEvent_Free(sub);
    GSYS_SetNowEvent(&sys_, nullptr);
    return done;
  }
  void Start(const PROC_FUNCTIONS *funcs, VoskelTradeParam *param) {
    proc_ = QJL_ProcCreate(0, funcs, param, GAMESYS_HEAP);
  }
  void Frame() {
    GCTX_HIDUpdate();
    if (proc_ && !done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  VoskelTradeWork *Running() { return proc_ && !done_ ? (VoskelTradeWork *)proc_->work : nullptr; }
  template <class F> int Until(F ok, int most = 300) {
    int n = 0;
    for (; !ok() && n < most && !done_; n++) Frame();
    return n;
  }

  GameData *gd_ = nullptr;
  VoskelTradeWork *w_ = nullptr;
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
  bool sound_ = false;
};

// ---------------------------------------------------------------- the band

TEST_F(TradeBench, ColumnsMapToBoxesSlotsAndPixels) {
  VoskelTradeWork *w = Work();
  w->boxCount = 3;
  struct Case {
    s32 column, row, box, slot, x;
  } cases[] = {
      {0, 0, 3, 0, 0},  {1, 0, 3, 1, 48},  {0, 2, 3, 4, 0},        {1, 3, 3, -1, 48},  // the party's two columns
      {2, 0, 0, 0, 96}, {7, 4, 0, 29, 226}, {8, 0, 1, 0, 256},    {19, 1, 2, 11, 546},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " row " + std::to_string(c.row));
    EXPECT_EQ(VoskelTrade_GetColumnBox(w, c.column), c.box);
    EXPECT_EQ(VoskelTrade_GetColumnSlot(w, c.column, c.row), c.slot);
    EXPECT_EQ(VoskelTrade_GetColumnX(w, c.column), c.x);
  }
  EXPECT_EQ(VoskelTrade_GetBoxEntry(w, 3, 5), &w->gridSlots[5]);
  EXPECT_EQ(VoskelTrade_GetBoxEntry(w, 1, 29), &w->gridSlots[6 + 30 + 29]);
  EXPECT_EQ(VoskelTrade_GetBoxEntry(w, 3, 6), nullptr);
  EXPECT_EQ(VoskelTrade_GetBoxEntry(w, -1, 0), nullptr);
  EXPECT_EQ(VoskelTrade_GetBoxEntry(w, 24, 0), nullptr);
  EXPECT_EQ(VoskelTrade_GetBoxVsk(w, 4, 0), nullptr);  // past the boxes
}

// ---------------------------------------------------------------- link commands

// Whatever a crafted partner sends outside the senders, sizes and indexes
// the commands carry leaves the whole work record as it was.
TEST_F(TradeBench, ACraftedPartnerChangesNothing) {
  VoskelTradeWork *w = Work();
  const std::vector<u8> record(RAW, 0x5A);
  struct Case {
    const char *what;
    u32 command;
    s32 from;
    std::vector<u8> payload;
  } cases[] = {
      {"select code from net id 2", VOSKELTRADE_CMD_SELECT, 2, {3}},
      {"select code from net id 7", VOSKELTRADE_CMD_SELECT, 7, {3}},
      {"select code of 0 bytes", VOSKELTRADE_CMD_SELECT, 1, {}},
      {"select code 9", VOSKELTRADE_CMD_SELECT, 1, {9}},
      {"select code 15", VOSKELTRADE_CMD_SELECT, 1, {15}},
      {"creature from net id 2", VOSKELTRADE_CMD_VREN, 2, record},
      {"creature of 1000 bytes", VOSKELTRADE_CMD_VREN, 1, std::vector<u8>(1000, 1)},
      {"creature of 1 byte", VOSKELTRADE_CMD_VREN, 1, {1}},
      {"offer from net id 7", VOSKELTRADE_CMD_OFFER0 + 2, 7, record},
      {"offer of 1000 bytes", VOSKELTRADE_CMD_OFFER0, 1, std::vector<u8>(1000, 1)},
      {"offer removal of index 5", VOSKELTRADE_CMD_REMOVE_OFFER, 1, {5, 0, 0, 0}},
      {"offer removal of index -1", VOSKELTRADE_CMD_REMOVE_OFFER, 1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"marker 4", VOSKELTRADE_CMD_MARKER, 1, {4}},
      {"colours of 1000 bytes", VOSKELTRADE_CMD_COLORS, 1, std::vector<u8>(1000, 7)},
      {"colours from net id 2", VOSKELTRADE_CMD_COLORS, 2, std::vector<u8>(726, 7)},
      {"status from net id 7", VOSKELTRADE_CMD_STATUS, 7, {2}},
      {"box count of 0 bytes", VOSKELTRADE_CMD_BOX_INFO, 1, {}},
      {"offer flag from net id 2", VOSKELTRADE_CMD_OFFER_FLAG0 + 1, 2, {1}},
      {"from-party flag from net id 7", VOSKELTRADE_CMD_FROM_PARTY, 7, {1}},
      {"scroll of 1000 bytes", VOSKELTRADE_CMD_SCROLL, 1, std::vector<u8>(1000, 1)},
      {"summary of 0 bytes", VOSKELTRADE_CMD_SUMMARY, 1, {}},
      {"acknowledgement from net id 2", VOSKELTRADE_CMD_ACK, 2, {}},
  };
  w->ackFlags = 0x01;
  std::vector<u8> before((const u8 *)w, (const u8 *)w + sizeof *w);
  std::vector<u8> sides[2];
  for (u32 i = 0; i < 2; i++) sides[i].assign((const u8 *)w->sideVrens[i], (const u8 *)w->sideVrens[i] + RAW);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Deliver(c.command, c.from, c.payload);
    EXPECT_EQ(std::memcmp(before.data(), w, sizeof *w), 0);
    for (u32 i = 0; i < 2; i++) EXPECT_EQ(std::memcmp(sides[i].data(), w->sideVrens[i], RAW), 0);
  }
}

// A partner's offer that arrives while the screen has no text resources
// is kept, though its card is not written.
TEST_F(TradeBench, AnOfferArrivingWithoutTheScreensTextIsKept) {
  VoskelTradeWork *w = Work();
  PartyVsk peer = Creature(4);
  Deliver(VOSKELTRADE_CMD_OFFER0 + 1, 1, std::vector<u8>((const u8 *)&peer, (const u8 *)&peer + RAW));
  ASSERT_NE(w->offerVrens[VOSKELTRADE_OFFERS + 1], nullptr);
  EXPECT_EQ(std::memcmp(w->offerVrens[VOSKELTRADE_OFFERS + 1], &peer, RAW), 0);
  EXPECT_EQ(w->offerSlots[3 + 1], 1);
}

// Without a link this console is net id 0: its own echoes land on side 0,
// the partner's (net id 1) on side 1 or in the partner's entry.
TEST_F(TradeBench, CommandsLandBySenderAndSide) {
  VoskelTradeWork *w = Work();
  Deliver(VOSKELTRADE_CMD_SELECT, 0, {2});
  Deliver(VOSKELTRADE_CMD_SELECT, 1, {14});
  EXPECT_EQ(w->selectCode[0], 2);
  EXPECT_EQ(w->selectCode[1], 14);

  PartyVsk own = Creature(1), peer = Creature(4);
  auto bytes = [](const PartyVsk &c) { return std::vector<u8>((const u8 *)&c, (const u8 *)&c + RAW); };
  Deliver(VOSKELTRADE_CMD_VREN, 0, bytes(own));
  EXPECT_EQ(w->peerVrenArrived, 0);  // the own echo is no arrival
  EXPECT_EQ(w->ackFlags, 0);
  w->ackFlags = 0x01;
  Deliver(VOSKELTRADE_CMD_VREN, 1, bytes(peer));
  EXPECT_EQ(std::memcmp(w->sideVrens[0], &own, RAW), 0);
  EXPECT_EQ(std::memcmp(w->sideVrens[1], &peer, RAW), 0);
  EXPECT_EQ(w->peerVrenArrived, 2);
  EXPECT_EQ(w->ackFlags, 0x11);
  Deliver(VOSKELTRADE_CMD_ACK, 0, {});  // the own acknowledgement is not the partner's
  EXPECT_EQ(w->ackFlags, 0x11);
  Deliver(VOSKELTRADE_CMD_ACK, 1, {});
  EXPECT_EQ(w->ackFlags, 0x10);

  std::vector<u8> mine(726), theirs(726);
  for (u32 i = 0; i < 726; i++) mine[i] = (u8)(i % 9), theirs[i] = (u8)(i % 13);
  Deliver(VOSKELTRADE_CMD_COLORS, 0, mine);
  Deliver(VOSKELTRADE_CMD_COLORS, 1, theirs);
  EXPECT_EQ(std::memcmp(w->ownBoxColors, mine.data(), 726), 0);
  EXPECT_EQ(std::memcmp(w->peerBoxColors, theirs.data(), 726), 0);

  Deliver(VOSKELTRADE_CMD_STATUS, 0, {2});
  Deliver(VOSKELTRADE_CMD_STATUS, 1, {1});
  EXPECT_EQ(w->sideStatus[0], 2);
  EXPECT_EQ(w->sideStatus[1], 1);

  Deliver(VOSKELTRADE_CMD_OFFER_FLAG0 + 2, 0, {1});
  Deliver(VOSKELTRADE_CMD_OFFER_FLAG0 + 1, 1, {1});
  EXPECT_EQ(w->offerFromParty[2], 1u);
  EXPECT_EQ(w->offerFromParty[4], 1u);
  Deliver(VOSKELTRADE_CMD_FROM_PARTY, 1, {1});
  EXPECT_EQ(w->sideFromParty[0], 0u);
  EXPECT_EQ(w->sideFromParty[1], 1u);

  Deliver(VOSKELTRADE_CMD_BOX_INFO, 0, {9, 1});  // partner only
  EXPECT_EQ(w->peerBoxCount, 0);
  Deliver(VOSKELTRADE_CMD_BOX_INFO, 1, {200, 1});  // the count is capped at the 24 boxes drawn
  EXPECT_EQ(w->peerBoxCount, 24);
  EXPECT_EQ(w->peerMailboxFull, 1);
  EXPECT_EQ(w->peerScrollX, 24 * 160 + 16);
  Deliver(VOSKELTRADE_CMD_BOX_INFO, 1, {0, 0});
  EXPECT_EQ(w->peerScrollX, 16);
  Deliver(VOSKELTRADE_CMD_READY, 1, {7});
  EXPECT_EQ(w->negoCriteria[6], 7);
  Deliver(VOSKELTRADE_CMD_SCROLL, 1, {0x34, 0x12});
  EXPECT_EQ(w->peerScrollX, 0x1234);
}

// The partner's trainer summary joins the survey's visitors; a country and
// province that are no valid place of each other are dropped, and the
// survey then keeps no visitor for it.
TEST_F(TradeBench, ThePartnersSummaryKeepsOnlyAValidPlace) {
  Work();
  RuderEdazuSurvey *survey = getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(gd_));
  const u32 visitors = RuderEdazu_CountVisitors(survey);
  auto summary = [](u8 country, u8 province, u32 id) {
    RuderEdazuVisitor v{};
    v.info.id = id;
    v.info.version = 23;
    PlayerInfo_SetCountryAndProvince(&v.info, country, province);
    return std::vector<u8>((const u8 *)&v, (const u8 *)&v + sizeof v);
  };
  Deliver(VOSKELTRADE_CMD_SUMMARY, 1, summary(250, 77, 0x111));
  EXPECT_EQ(RuderEdazu_CountVisitors(survey), visitors);
  // A place the country tables call valid is kept.
  u32 country = 0, province = 0;
  for (u32 c = 1; c < 256 && !country; c++)
    for (u32 p = 0; p < 64 && !country; p++)
      if (Country_GetValidCountry(c, p, 0) == c && Country_GetValidRegion(c, p, 0) == p) country = c, province = p;
  if (!country) GTEST_SKIP() << "the country tables hold no place";
  Deliver(VOSKELTRADE_CMD_SUMMARY, 0, summary((u8)country, (u8)province, 0x222));  // the own echo is not registered
  EXPECT_EQ(RuderEdazu_CountVisitors(survey), visitors);
  Deliver(VOSKELTRADE_CMD_SUMMARY, 1, summary((u8)country, (u8)province, 0x333));
  ASSERT_EQ(RuderEdazu_CountVisitors(survey), visitors + 1);
}

// ---------------------------------------------------------------- the frame

// Mirrors the field's sub-process event work: who runs, and with what.
struct SubprocCall {
  GameSystem *system;
  Field *field;
  s32 ovl;
  const PROC_FUNCTIONS *funcs;
  void *param;
};

// The in-game trade queues the infrared scene's variant with the player's
// creature on side 0 and the character's on side 1; the application plays
// it without a link, ends, frees its heaps, and the event puts the received
// creature into the party.
TEST_F(TradeBench, TheInGameTradeRunsTheInfraredSceneVariantAndTheCreatureJoinsTheParty) {
  for (const char *a : {"a/1/6/3", "a/1/0/4", "a/1/0/5"}) UseKitArchive(a);
  VoskParty *party = GameData_GetParty(gd_);
  PartyVsk mine = Creature(7);
  VoskParty_AddVsk(party, &mine);
  GameEvent *e = EventFieldTrade_Create(&sys_, 0, 0);
  ASSERT_FALSE(StepEvent(e));
  GSYS_SetNowEvent(&sys_, e);
  ASSERT_FALSE(e->callback(e, &e->seq, e->work));
  GameEvent *sub = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(sub, e);
  const SubprocCall call = *(const SubprocCall *)sub->work;
  GameEvent_Free(sub);
  GSYS_SetNowEvent(&sys_, nullptr);
  EXPECT_EQ(call.ovl, (s32)VOSKELTRADE_OVERLAY);
  ASSERT_EQ(call.funcs, &VOSKELTRADE_IRCDEMO_PROC_FUNCTIONS);
  auto *param = (VoskelTradeParam *)call.param;
  EXPECT_EQ(param->demoGameData, gd_);
  EXPECT_EQ(param->demoVrenA, VoskParty_GetVsk(party, 0));
  ASSERT_NE(param->demoVrenB, nullptr);
  const PartyVsk offered = *param->demoVrenB;

  Start(call.funcs, param);
  Frame();
  VoskelTradeWork *w = Running();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->tradeMode, TRADE_MODE_FIELD_DEMO);
  EXPECT_EQ(param->gameData, gd_);
  EXPECT_EQ(std::memcmp(w->sideVrens[0], &mine, RAW), 0);
  EXPECT_EQ(std::memcmp(w->sideVrens[1], &offered, RAW), 0);
  EXPECT_EQ(w->ownStatus, param->demoOwnStatus);
  EXPECT_EQ(w->peerStatus, param->demoPeerStatus);
  Until([] { return false; }, 2000);
  ASSERT_TRUE(done_);
  EXPECT_EQ(QJL_HeapGetSize(VOSKELTRADE_WORK_HEAP), 0u);  // heaps 145 and 31 are gone
  EXPECT_EQ(QJL_HeapGetSize(VOSKELTRADE_GFX_HEAP), 0u);

  EXPECT_TRUE(StepEvent(e) || StepEvent(e));
  EXPECT_EQ(std::memcmp(VoskParty_GetVsk(party, 0), &offered, RAW), 0);
  GameEvent_Free(e);
}

// Restarted after an evolution, the application begins at the save notice
// and hands the start record's result back as 0.
TEST_F(TradeBench, AResumeAfterAnEvolutionBeginsAtTheSaveNotice) {
  VoskelTradeParam param{};
  param.result = TRADE_RESULT_EVOLVE;
  param.gameData = gd_;
  Start(&VOSKELTRADE_IRC_PROC_FUNCTIONS, &param);
  Frame();
  VoskelTradeWork *w = Running();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(param.result, 0u);
  EXPECT_EQ(w->step, VosktradeSave_StepSaveCancelNotice);
}

// ---------------------------------------------------------------- the round

// Unlinked, a round skips the icon loading and the synchronisation points,
// takes the partner's box count from its own, summarises the party (an egg
// as 650) and reaches the band; in the negotiation variants it waits for a
// key first.
TEST_F(TradeBench, AnUnlinkedRoundReachesTheBandWithItsSummaries) {
  VoskParty *party = GameData_GetParty(gd_);
  PartyVsk a = Creature(25), egg = Creature(4, true);
  VoskParty_AddVsk(party, &a);
  VoskParty_AddVsk(party, &egg);
  for (const PROC_FUNCTIONS *funcs : {&VOSKELTRADE_IRC_PROC_FUNCTIONS, &VOSKELTRADE_UNION_PROC_FUNCTIONS}) {
    const bool nego = funcs == &VOSKELTRADE_UNION_PROC_FUNCTIONS;
    SCOPED_TRACE(nego ? "union room" : "infrared");
    VoskelTradeParam param{};
    param.gameData = gd_;
    done_ = FALSE;
    Start(funcs, &param);
    Frame();
    VoskelTradeWork *w = Running();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->step, VoskelTrade_StepRestartNetSession);
    EXPECT_EQ(w->gridWidth, 160 * w->boxCount + 96);
    EXPECT_EQ(w->columnCount, 6 * w->boxCount + 2);
    const VoskelTradeStep band = nego ? VoskelTrade_StepWaitKeyThenBrowse : VoskelTrade_StepBrowseGrid;
    const int frames = Until([&] { return w->step == band; });
    EXPECT_LT(frames, 60 + w->boxCount);
    ASSERT_EQ(w->step, band);
    EXPECT_EQ(w->peerBoxCount, w->boxCount);
    EXPECT_EQ(w->peerScrollX, w->scrollX);  // unlinked, the band's scroll is the partner's too
    EXPECT_EQ(w->gridSlots[0].species, 25);
    EXPECT_EQ(w->gridSlots[1].species, VOSKELTRADE_EGG_SUMMARY);
    EXPECT_EQ(w->gridSlots[2].species, 0);  // an empty slot stays zero
    if (nego) {
      EXPECT_EQ(w->negoCriteria[2], 1);
      m2test::HoldKeys(KEY_A);
      Frame();
      m2test::HoldKeys(0);
      Frame();
      EXPECT_EQ(w->step, VoskelTrade_StepBrowseGrid);
    }
    // Both leave: the session fades out and ends.
    VoskelTrade_SetState(w, VoskelTrade_StepStartSync20);
    Until([&] { return false; });
    ASSERT_TRUE(done_);
    QJL_ProcFree(proc_);
    proc_ = nullptr;
  }
}

} // namespace

namespace {

// ---------------------------------------------------------------- messages and menus

// A message drawn at once is printed at once; closing the window or the
// menu when none is open does nothing; the cancel key picks the back item
// (message 5), which the list places last.
TEST_F(TradeBench, MessagesAndMenusOfTheTradeScreens) {
  VoskelTradeParam param{};
  param.gameData = gd_;
  Start(&VOSKELTRADE_IRC_PROC_FUNCTIONS, &param);
  Frame();
  VoskelTradeWork *w = Running();
  ASSERT_NE(w, nullptr);
  VoskelTrade_SetState(w, VoskelTrade_StepBrowseGrid);
  VosktradeSave_OpenMessageWindowAtPos(w, TRUE, 1);
  ASSERT_NE(w->msgWindow, nullptr);
  EXPECT_TRUE(VosktradeSave_IsMessagePrintDone(w));
  VosktradeSave_ShowTimeIcon(w);
  EXPECT_NE(w->waitIcon, nullptr);
  VosktradeSave_CloseMessageWindow(w);
  EXPECT_EQ(w->msgWindow, nullptr);
  EXPECT_EQ(w->waitIcon, nullptr);
  VosktradeSave_CloseMessageWindow(w);
  VosktradeSave_CloseTaskMenu(w);
  EXPECT_EQ(w->taskMenu, nullptr);

  const u32 items[] = {3, 5};
  VosktradeSave_OpenTaskMenu(w, items, 2);
  ASSERT_NE(w->taskMenu, nullptr);
  EXPECT_EQ(w->taskMenu->items[0].type, APPTASKMENU_PLAIN);
  EXPECT_EQ(w->taskMenu->items[1].type, APPTASKMENU_BACK);
  for (int i = 0; i < 30; i++) Frame();  // the menu takes input after its opening frames
  m2test::HoldKeys(KEY_B);
  Frame();
  m2test::HoldKeys(0);
  EXPECT_LT(Until([&] { return AppTaskMenu_IsFlashFinished(w->taskMenu) != FALSE; }), 120);
  EXPECT_EQ(AppTaskMenu_GetCursorPos(w->taskMenu), 1);
  VosktradeSave_CloseTaskMenu(w);
  EXPECT_EQ(w->taskMenu, nullptr);
  VosktradeSave_CloseTaskMenu(w);
}

} // namespace

namespace {

// ---------------------------------------------------------------- the strip's colour codes

// One box a step, then the party, which reports the table done; an empty
// slot is 0, an egg 2 (species 490) or 9, any other creature its body
// colour + 1; a step past the party does nothing.
TEST_F(TradeBench, ColourCodesOneBoxAStepThenTheParty) {
  VoskelTradeWork *w = Work();
  w->boxAccessor = GameData_GetBoxSaveAccessor(gd_);
  w->party = GameData_GetParty(gd_);
  w->boxCount = 2;
  PartyVsk plain = Creature(25), egg490 = Creature(490, true), egg = Creature(4, true), boxed = Creature(7);
  for (PartyVsk *c : {&plain, &egg490, &egg}) VoskParty_AddVsk(w->party, c);
  BoxSaveAccessor_InsertVskCore(w->boxAccessor, 1, VoskParty_GetBoxVsk(&boxed));
  std::memset(w->ownBoxColors, 0xEE, sizeof w->ownBoxColors);
  EXPECT_FALSE(Vosktrade2D_BuildMarkingTablesFrom(w, 0));
  EXPECT_FALSE(Vosktrade2D_BuildMarkingTablesFrom(w, 1));
  EXPECT_TRUE(Vosktrade2D_BuildMarkingTablesFrom(w, 2));
  EXPECT_FALSE(Vosktrade2D_BuildMarkingTablesFrom(w, 3));
  const u8 *party = &w->ownBoxColors[VOSKELTRADE_COLOR_PARTY_AT];
  EXPECT_EQ(party[0], QVL_PersonalGetParamSingle(25, 0, 33) + 1);
  EXPECT_EQ(party[1], 2);
  EXPECT_EQ(party[2], 9);
  EXPECT_EQ(party[3], 0);
  EXPECT_EQ(party[5], 0);
  EXPECT_EQ(w->ownBoxColors[30], QVL_PersonalGetParamSingle(7, 0, 33) + 1);  // box 1, its first slot
  for (u32 i = 0; i < 30; i++) EXPECT_EQ(w->ownBoxColors[i], 0) << "box 0 slot " << i;
  EXPECT_EQ(w->ownBoxColors[60], 0xEE);  // box 2 is no box of this console's
}

} // namespace
