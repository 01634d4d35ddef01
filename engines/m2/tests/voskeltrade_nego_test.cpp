// The trade negotiation: the offer table of both sides through the running
// union-room variant and the partner's commands, the trade station's barred
// creatures, the signal markers, the offer cursor and picks, the decision
// flow from the finish question to the trade scene, the judging of both
// answers, the rebuild after a decline and the online name check.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "sound_system_fixture.h"

#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/regulation.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskeltrade_nego.h"
#include "m2/wipe.h"
#include "m2/xnc_rap_common.h"

using namespace QZ_NS;

namespace {

enum : u32 { NEGO_RAW = 220 };

class NegoBench : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    // The program always has its sound running: the scenes push the music.
    m2test::StartSoundLibrary();
    if (HasFatalFailure()) return;
    sound_ = true;
    gd_ = GSYS_GetGameData(&sys_);
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/1/9/5", "a/1/0/4", "a/1/0/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
  }
  void TearDown() override {
    if (proc_) {
      if (VoskelTradeWork *w = Running()) VoskelTrade_FadeOutToEnd(w);
      for (int i = 0; i < 200 && !done_; i++) Frame();
      QJL_ProcFree(proc_);
    }
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }

  PartyVsk Creature(u16 species) {
    PartyVsk c{};
    VoskParty_CreateVsk(&c, species, 10, 0x1234, 0, 0x5678);
    return c;
  }
  void FillParty(u32 n) {
    VoskParty *party = GameData_GetParty(gd_);
    for (u32 i = 0; i < n; i++) {
      PartyVsk c = Creature((u16)(1 + 3 * i));
      VoskParty_AddVsk(party, &c);
    }
  }

  // The variant started unlinked and run to its band.
  VoskelTradeWork *StartAtBand(const PROC_FUNCTIONS *funcs = &VOSKELTRADE_UNION_PROC_FUNCTIONS) {
    param_ = {};
    param_.gameData = gd_;
    proc_ = QJL_ProcCreate(0, funcs, &param_, GAMESYS_HEAP);
    Frame();
    VoskelTradeWork *w = Running();
    if (!w) return nullptr;
    Until([&] { return w->step == VoskelTrade_StepWaitKeyThenBrowse; });
    Press(KEY_A);
    return w->step == VoskelTrade_StepBrowseGrid ? w : nullptr;
  }

  void Frame() {
    GCTX_HIDUpdate();
    if (proc_ && !done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  void Press(u32 keys) {
    m2test::HoldKeys(keys);
    Frame();
    m2test::HoldKeys(0);
    Frame();
  }
  // A fresh key edge for a direct call, no frame of the process.
  void Edge(u32 keys) {
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    m2test::HoldKeys(0);
  }
  void TouchEdge(int x, int y) {
    m2test::TouchAt(-1, 0);
    GCTX_HIDUpdate();
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    m2test::TouchAt(-1, 0);
  }
  VoskelTradeWork *Running() { return proc_ && !done_ ? (VoskelTradeWork *)proc_->work : nullptr; }
  template <class F> int Until(F ok, int most = 400) {
    int n = 0;
    for (; !ok() && n < most && !done_; n++) Frame();
    return n;
  }
  // Frames, answering every menu and message with A, until the step is reached.
  bool AnswerUntil(VoskelTradeWork *w, VoskelTradeStep target, int most = 1500) {
    for (int n = 0; n < most && !done_; n++) {
      if (w->step == target) return true;
      m2test::HoldKeys(n % 8 == 0 ? (u32)KEY_A : 0u);
      Frame();
    }
    m2test::HoldKeys(0);
    return w->step == target;
  }
  void Deliver(VoskelTradeWork *w, u32 command, s32 from, const std::vector<u8> &payload) {
    const NetCommandRow &row = VoskelTrade_NetCommandTable()[command - VOSKELTRADE_CMD_BASE];
    const void *at = payload.empty() ? nullptr : payload.data();
    if (row.getBuffer) {
      void *place = row.getBuffer(from, w, (s32)payload.size());
      if (!place) return;
      std::memcpy(place, payload.data(), payload.size());
      at = place;
    }
    row.recv(from, (s32)payload.size(), at, w, NetHandle_GetOwn());
  }
  static std::vector<u8> Bytes(const PartyVsk &c) { return {(const u8 *)&c, (const u8 *)&c + NEGO_RAW}; }

  GameData *gd_ = nullptr;
  VoskelTradeParam param_{};
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
  bool sound_ = false;
};

// ---------------------------------------------------------------- the offer table

// Three own offers fill indexes 0-2 with copies of the creatures; a fourth
// replaces offer 2; the same creature twice changes nothing; a removal
// frees its copy and the band no longer marks it.
TEST_F(NegoBench, OffersFillThreeSlotsAndAFourthReplacesTheLast) {
  FillParty(4);
  VoskelTradeWork *w = StartAtBand();
  ASSERT_NE(w, nullptr);
  const s32 party = w->boxCount;
  EXPECT_FALSE(VosktradeNego_HasOffer(w));
  for (s32 slot = 0; slot < 3; slot++) ASSERT_TRUE(VosktradeNego_AddSelectedAsOffer(w, slot, party));
  for (u32 i = 0; i < 3; i++) {
    EXPECT_EQ(w->offerSlots[i], (s32)i);
    EXPECT_EQ(w->offerSlots[6 + i], party);
    ASSERT_NE(w->offerVrens[i], nullptr);
    EXPECT_EQ(std::memcmp(w->offerVrens[i], VoskParty_GetVsk(GameData_GetParty(gd_), i), NEGO_RAW), 0);
  }
  EXPECT_EQ(w->offerCardTimers[0], VOSKTRADENEGO_CARD_FRAMES);  // the fresh offer is shown large

  std::vector<s32> before(w->offerSlots, w->offerSlots + 12);
  EXPECT_TRUE(VosktradeNego_AddSelectedAsOffer(w, 1, party));  // already offered
  EXPECT_EQ(std::vector<s32>(w->offerSlots, w->offerSlots + 12), before);

  EXPECT_TRUE(VosktradeNego_AddSelectedAsOffer(w, 3, party));
  EXPECT_EQ(w->offerSlots[2], 3);
  EXPECT_EQ(std::memcmp(w->offerVrens[2], VoskParty_GetVsk(GameData_GetParty(gd_), 3), NEGO_RAW), 0);
  EXPECT_EQ(VosktradeNego_CountOwnOffers(w), 3u);
  EXPECT_EQ(VosktradeNego_FindOfferIndex(w, party, 3), 2);
  EXPECT_EQ(VosktradeNego_FindOfferIndex(w, party, 2), -1);
  // The party's columns: column 1 row 0 is slot 1, an own offer.
  EXPECT_TRUE(VosktradeNego_IsVrenOwnOffer(w, 1, 0));
  EXPECT_FALSE(VosktradeNego_IsVrenOwnOffer(w, 0, 1));  // slot 2 was replaced

  VosktradeNego_RemoveOffer(w, 0, 1);
  EXPECT_EQ(w->offerVrens[1], nullptr);
  EXPECT_FALSE(VosktradeNego_IsVrenOwnOffer(w, 1, 0));
  EXPECT_EQ(VosktradeNego_FindFreeOfferIndex(w, 0, 5, party), 1);
  VosktradeNego_ClearOfferSlots(w);
  EXPECT_FALSE(VosktradeNego_HasOffer(w));
  EXPECT_NE(w->offerVrens[0], nullptr);  // cleared, kept for reuse
  EXPECT_FALSE(VoskelTrade_IsVrenValid(w->offerVrens[0]));
}

// Confirming needs one offer with exactly two creatures in party and
// boxes together, two with more, and is never allowed with one.
TEST_F(NegoBench, ConfirmingNeedsOffersByTheCreaturesOwned) {
  struct Case {
    u32 creatures, offers;
    bool allowed;
  } cases[] = {{1, 1, false}, {2, 0, false}, {2, 1, true}, {3, 1, false}, {3, 2, true}, {6, 3, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.creatures) + " creatures, " + std::to_string(c.offers) + " offers");
    VoskParty_Init(GameData_GetParty(gd_));
    FillParty(c.creatures);
    VoskelTradeWork *w = StartAtBand();
    ASSERT_NE(w, nullptr);
    for (u32 i = 0; i < c.offers; i++) VosktradeNego_AddSelectedAsOffer(w, (s32)i, w->boxCount);
    EXPECT_EQ(VosktradeNego_CanConfirmOffers(w) != FALSE, c.allowed);
    VoskelTrade_FadeOutToEnd(w);
    Until([] { return false; });
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    done_ = FALSE;
  }
}

// The partner's offers arrive by command: stored by their index, each to
// be acknowledged; a removal frees one; an index past the three or an own
// echo changes nothing; a second own offer waits for the acknowledgement.
TEST_F(NegoBench, ThePartnersOffersArriveAndLeaveByTheirIndex) {
  FillParty(2);
  VoskelTradeWork *w = StartAtBand();
  ASSERT_NE(w, nullptr);
  const PartyVsk theirs = Creature(25);
  Deliver(w, VOSKELTRADE_CMD_OFFER0 + 1, 1, Bytes(theirs));
  EXPECT_EQ(w->offerSlots[4], 1);
  EXPECT_EQ(w->offerSlots[10], 1);
  ASSERT_NE(w->offerVrens[4], nullptr);
  EXPECT_EQ(std::memcmp(w->offerVrens[4], &theirs, NEGO_RAW), 0);
  EXPECT_EQ(w->ackFlags & 0xF0, 0x10);
  EXPECT_EQ(w->offerCardTimers[1], VOSKTRADENEGO_CARD_FRAMES);
  Deliver(w, VOSKELTRADE_CMD_OFFER0, 0, Bytes(theirs));  // the own echo
  EXPECT_EQ(w->offerSlots[3], -1);

  std::vector<s32> before(w->offerSlots, w->offerSlots + 12);
  VosktradeNego_StoreRemoteOffer(w, 5, w->offerVrens[4]);
  VosktradeNego_RemoveOffer(w, 1, 3);
  EXPECT_EQ(std::vector<s32>(w->offerSlots, w->offerSlots + 12), before);

  Deliver(w, VOSKELTRADE_CMD_REMOVE_OFFER, 1, {1, 0, 0, 0});
  EXPECT_EQ(w->offerSlots[4], -1);
  EXPECT_EQ(w->offerVrens[4], nullptr);

  // Unacknowledged, a send is refused and the send buffer keeps its record.
  w->ackFlags = 0x01;
  std::vector<u8> buffer((const u8 *)w->recvVrens[2], (const u8 *)w->recvVrens[2] + NEGO_RAW);
  EXPECT_FALSE(VosktradeNego_SendOfferVren(w, &theirs, VOSKELTRADE_CMD_OFFER0));
  EXPECT_EQ(std::memcmp(w->recvVrens[2], buffer.data(), NEGO_RAW), 0);
}

// A partner's offer with a species past the tables is kept (the replies
// refuse it) but never drawn, and picking it draws nothing either.
TEST_F(NegoBench, AnOfferPastTheCreatureTablesIsKeptButNotDrawn) {
  FillParty(2);
  VoskelTradeWork *w = StartAtBand();
  ASSERT_NE(w, nullptr);
  PartyVsk bad = Creature(25);
  const u32 species = 900;
  VoskParty_SetParam(&bad, 5, &species);
  ASSERT_TRUE(VosktradeNego_IsBadRecord(&bad));
  Deliver(w, VOSKELTRADE_CMD_OFFER0 + 2, 1, Bytes(bad));
  EXPECT_EQ(w->offerSlots[5], 2);
  EXPECT_EQ(w->offerCardTimers[1], 0);
  VoskelTrade_SetState(w, VosktradeNego_StepBrowseOffersMain);
  ASSERT_TRUE(VosktradeNego_TrySelectOffer(w, 2));
  EXPECT_EQ(w->step, VosktradeNego_StepSendOfferIndex);
  EXPECT_FALSE(VosktradeNego_IsBadRecord(VoskParty_GetVsk(GameData_GetParty(gd_), 0)));
}

// Outside the trade station no creature is barred; inside, one with a
// listed flag, a legendary species or a changed form is.
TEST_F(NegoBench, TheTradeStationBarsFlaggedAndLegendaryCreatures) {
  auto *w = (VoskelTradeWork *)QJL_HeapAlloc(GAMESYS_HEAP, sizeof(VoskelTradeWork), TRUE);
  PartyVsk plain = Creature(25), flagged = Creature(25);
  const u32 one = 1;
  VoskParty_SetParam(&flagged, 125, &one);
  u32 legend = 0;
  for (u32 s = 1; s < 650 && !legend; s++)
    if (QVL_VskIsLegendNational(s)) legend = s;
  ASSERT_NE(legend, 0u);
  PartyVsk legendary = Creature((u16)legend);
  for (s32 mode : {TRADE_MODE_UNION, TRADE_MODE_WIFICLUB, TRADE_MODE_IRC}) {
    w->tradeMode = mode;
    EXPECT_FALSE(VoskelTrade_CanTradeVren(w, VoskParty_GetBoxVsk(&flagged)));
    EXPECT_FALSE(VoskelTrade_CanTradeVren(w, VoskParty_GetBoxVsk(&legendary)));
  }
  w->tradeMode = TRADE_MODE_QXT_NEGO;
  EXPECT_FALSE(VoskelTrade_CanTradeVren(w, VoskParty_GetBoxVsk(&plain)));
  EXPECT_TRUE(VoskelTrade_CanTradeVren(w, VoskParty_GetBoxVsk(&flagged)));
  EXPECT_TRUE(VoskelTrade_CanTradeVren(w, VoskParty_GetBoxVsk(&legendary)));
  QJL_HeapFree(w);
}

// ---------------------------------------------------------------- markers

// A touch in the marker row picks marker (x - 8) / 24 and flashes it for
// 60 frames; x 103 is the last marker, x 104 or y 168 nothing; the
// partner's marker flashes on its own side.
TEST_F(NegoBench, MarkerTouchesFlashForSixtyFrames) {
  FillParty(2);
  VoskelTradeWork *w = StartAtBand();
  ASSERT_NE(w, nullptr);
  VoskelTrade_SetState(w, nullptr);  // the band's own polling stays out of it
  struct Case {
    int x, y;
    bool flashes;
  } cases[] = {{8, 144, true}, {103, 167, true}, {104, 150, false}, {50, 168, false}, {7, 150, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE("touch at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    w->markerTimers[0] = 0;
    TouchEdge(c.x, c.y);
    VosktradeNego_PollMarkerTouch(w);
    EXPECT_EQ(w->markerTimers[0], c.flashes ? VOSKTRADENEGO_MARKER_FRAMES : 0u);
  }
  TouchEdge(103, 150);
  VosktradeNego_PollMarkerTouch(w);
  for (int i = 0; i < 59; i++) VosktradeNego_TickMarkerTimers(w);
  EXPECT_EQ(w->markerTimers[0], 1);
  VosktradeNego_TickMarkerTimers(w);
  EXPECT_EQ(w->markerTimers[0], 0);
  Deliver(w, VOSKELTRADE_CMD_MARKER, 1, {3});
  EXPECT_EQ(w->markerTimers[1], VOSKTRADENEGO_MARKER_FRAMES);
  EXPECT_EQ(w->markerTimers[0], 0);
}

// ---------------------------------------------------------------- the offer browse

// The cursor wraps within its column of three and jumps columns by 3.
TEST_F(NegoBench, TheOfferCursorWrapsInItsColumn) {
  auto *w = (VoskelTradeWork *)QJL_HeapAlloc(GAMESYS_HEAP, sizeof(VoskelTradeWork), TRUE);
  QJL_HIDInit(0, 0);
  struct Case {
    s32 from;
    u32 key;
    s32 to;
  } cases[] = {{0, KEY_UP, 2},   {5, KEY_DOWN, 3},  {1, KEY_LEFT, 4}, {4, KEY_RIGHT, 1},
               {2, KEY_DOWN, 0}, {3, KEY_UP, 5},    {4, KEY_UP, 3},   {0, KEY_A, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from) + " key " + std::to_string(c.key));
    w->cursorChoice = c.from;
    Edge(c.key);
    EXPECT_EQ(VosktradeNego_PollOfferCursorKeys(w) != FALSE, c.from != c.to);
    EXPECT_EQ(w->cursorChoice, c.to);
  }
  // Positions 0-2 are the partner's entries 3-5, 3-5 the own 0-2.
  for (s32 p = 0; p < 6; p++) EXPECT_EQ(VosktradeNego_OfferEntry(p), (u32)(p < 3 ? p + 3 : p - 3));
  QJL_HeapFree(w);
}

// An empty partner slot or a zeroed copy is no pick; a partner offer
// becomes the side-0 creature and goes to the send buffer with its
// from-party flag; an own offer leads to the quit question.
TEST_F(NegoBench, PickingAPartnerOfferOrAnOwnOne) {
  FillParty(2);
  VoskelTradeWork *w = StartAtBand();
  ASSERT_NE(w, nullptr);
  VoskelTrade_SetState(w, VosktradeNego_StepBrowseOffersMain);
  w->cursorChoice = 4;
  EXPECT_FALSE(VosktradeNego_TrySelectOffer(w, 0));
  EXPECT_FALSE(VosktradeNego_TrySelectOffer(w, -1));
  EXPECT_EQ(w->cursorChoice, 4);
  EXPECT_EQ(w->step, VosktradeNego_StepBrowseOffersMain);

  const PartyVsk theirs = Creature(25);
  Deliver(w, VOSKELTRADE_CMD_OFFER0 + 1, 1, Bytes(theirs));
  Deliver(w, VOSKELTRADE_CMD_OFFER_FLAG0 + 1, 1, {1});
  VosktradeNego_StoreRemoteOffer(w, 2, w->recvVrens[2]);
  std::memset(w->offerVrens[5], 0, NEGO_RAW);  // present but no creature
  EXPECT_FALSE(VosktradeNego_TrySelectOffer(w, 2));

  ASSERT_TRUE(VosktradeNego_TrySelectOffer(w, 1));
  EXPECT_EQ(w->cursorChoice, 1);
  EXPECT_EQ(w->step, VosktradeNego_StepSendOfferIndex);
  EXPECT_EQ(std::memcmp(w->recvVrens[2], &theirs, NEGO_RAW), 0);
  EXPECT_EQ(VoskelTrade_GetSideValue(w, 0), 1u);

  VosktradeNego_AddSelectedAsOffer(w, 0, w->boxCount);
  VoskelTrade_SetState(w, VosktradeNego_StepBrowseOffersMain);
  ASSERT_TRUE(VosktradeNego_TrySelectOffer(w, 3));
  EXPECT_EQ(w->step, VosktradeNego_StepOpenQuitMenu);
}

// ---------------------------------------------------------------- the decision flow

// Unlinked from the finish question: both answer yes, the browse opens, the
// player picks the partner's offer, both accept and the trade scene starts.
TEST_F(NegoBench, BothAgreeFromTheFinishQuestionToTheTradeScene) {
  FillParty(3);
  VoskelTradeWork *w = StartAtBand();
  ASSERT_NE(w, nullptr);
  VosktradeNego_AddSelectedAsOffer(w, 0, w->boxCount);
  VosktradeNego_AddSelectedAsOffer(w, 1, w->boxCount);
  const PartyVsk theirs = Creature(25);
  Deliver(w, VOSKELTRADE_CMD_OFFER0, 1, Bytes(theirs));
  VoskelTrade_SetState(w, VosktradeNego_StepShowCancelMessage);
  ASSERT_TRUE(AnswerUntil(w, VosktradeNego_StepSendReady));
  EXPECT_EQ(w->selectCode[0], 10);
  EXPECT_EQ(w->sideStatus[0], 3);
  ASSERT_TRUE(AnswerUntil(w, VosktradeNego_StepBrowseOffersMain));
  EXPECT_EQ(w->cursorChoice, 0);
  EXPECT_EQ(w->offerSlots[0], 0);  // the offers are kept into the browse
  ASSERT_TRUE(AnswerUntil(w, VosktradeNego_StepOfferActionChoice));
  EXPECT_EQ(std::memcmp(w->recvVrens[2], &theirs, NEGO_RAW), 0);
  ASSERT_TRUE(AnswerUntil(w, VosktradeNego_StepOpenConfirmMenu));
  EXPECT_EQ(w->selectCode[0], 11);
  for (int n = 0; n < 1500 && !w->demoWork && !done_; n++) {
    m2test::HoldKeys(n % 8 == 0 ? (u32)KEY_A : 0u);  // the confirmation is answered yes
    Frame();
  }
  m2test::HoldKeys(0);
  EXPECT_NE(w->demoWork, nullptr);  // the scene plays
}

// The final answers judged: both done go on (to the name check at the trade
// station), both quitting end with result 3, one quitting shows who did.
TEST_F(NegoBench, TheFinalAnswersAreJudged) {
  FillParty(2);
  for (const PROC_FUNCTIONS *funcs : {&VOSKELTRADE_UNION_PROC_FUNCTIONS, &VOSKELTRADE_PROC_FUNCTIONS}) {
    const bool station = funcs == &VOSKELTRADE_PROC_FUNCTIONS;
    SCOPED_TRACE(station ? "trade station" : "union room");
    VoskelTradeWork *w = StartAtBand(funcs);
    ASSERT_NE(w, nullptr);
    struct Case {
      u8 own, partner;
      VoskelTradeStep next;
    } cases[] = {
        {10, 10, station ? VosktradeNego_StepBeginVrenCheckWipe : VosktradeNego_StepSendReady},
        {4, 10, VoskelTrade_StepShowWaitMessageA},
        {10, 4, VoskelTrade_StepShowWaitMessageA},
        {10, 0, VoskelTrade_StepShowWaitMessageA},
        {4, 4, VoskelTrade_WaitFadeOutToEnd},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(c.own) + " against " + std::to_string(c.partner));
      w->selectCode[0] = c.own, w->selectCode[1] = c.partner;
      w->browsing = 1;
      VosktradeNego_StepResolveFinalAgree(w);
      EXPECT_EQ(w->step, c.next);
      EXPECT_EQ(w->browsing, 0);
      if (c.next == VoskelTrade_StepShowWaitMessageA) {
        EXPECT_EQ(w->selectCode[0] | w->selectCode[1], 0);
        EXPECT_EQ(w->sideStatus[0] | w->sideStatus[1], 0);
      }
    }
    EXPECT_EQ(param_.result, TRADE_RESULT_DONE);
    Until([] { return false; });
    ASSERT_TRUE(done_);
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    done_ = FALSE;
  }
}

// Refusing at the trade question (both refuse, alone) returns to the offer
// browse with the answers cleared and the offers kept.
TEST_F(NegoBench, ARefusalReturnsToTheOfferBrowse) {
  FillParty(3);
  VoskelTradeWork *w = StartAtBand();
  ASSERT_NE(w, nullptr);
  VosktradeNego_AddSelectedAsOffer(w, 0, w->boxCount);
  VoskelTrade_SetState(w, VosktradeNego_StepShowWaitMessageB);
  ASSERT_TRUE(AnswerUntil(w, VosktradeNego_StepWaitKeyAfterReplies, 300));
  EXPECT_EQ(w->selectCode[0] | w->selectCode[1], 0);
  ASSERT_TRUE(AnswerUntil(w, VosktradeNego_StepBrowseOffersMain, 300));
  EXPECT_EQ(w->offerSlots[0], 0);
}

// The replies: the partner's reason is tested before the own, and a bad
// record is named from each side's view (99 against 100).
TEST_F(NegoBench, TheRepliesNameTheReasonOfEachSide) {
  struct Case {
    u32 own, partner, message;
  } cases[] = {
      {13, 5, 97},  {5, 13, 98},  {13, 7, 99},  {7, 13, 100},  {13, 8, 100}, {8, 13, 99},
      {13, 6, 97},  {6, 13, 112}, {14, 14, 152}, {14, 13, 151}, {5, 5, 97},  {13, 0, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(VosktradeNego_ReplyMessage(c.own, c.partner), c.message) << c.own << " against " << c.partner;
}

// In the union room a wait message goes on once printed; at the trade
// station it lasts at least 120 frames.
TEST_F(NegoBench, WaitsLastTwoSecondsOnlyAtTheTradeStation) {
  FillParty(2);
  for (const PROC_FUNCTIONS *funcs : {&VOSKELTRADE_UNION_PROC_FUNCTIONS, &VOSKELTRADE_PROC_FUNCTIONS}) {
    const bool station = funcs == &VOSKELTRADE_PROC_FUNCTIONS;
    SCOPED_TRACE(station ? "trade station" : "union room");
    VoskelTradeWork *w = StartAtBand(funcs);
    ASSERT_NE(w, nullptr);
    VoskelTrade_SetState(w, VosktradeNego_StepBeginFinalWait);
    const int frames = Until([&] { return w->step == VosktradeNego_StepOpenFinalAgreeMenu; });
    ASSERT_EQ(w->step, VosktradeNego_StepOpenFinalAgreeMenu);
    if (station) EXPECT_GE(frames, 120);
    else EXPECT_LT(frames, 120);
    VoskelTrade_FadeOutToEnd(w);
    Until([] { return false; });
    QJL_ProcFree(proc_);
    proc_ = nullptr;
    done_ = FALSE;
  }
}

// A declined pick shows who declined, waits 120 frames, rebuilds the whole
// scene and starts the round over with empty offers.
TEST_F(NegoBench, ADeclineRebuildsTheSceneAndStartsOverWithoutOffers) {
  FillParty(3);
  VoskelTradeWork *w = StartAtBand();
  ASSERT_NE(w, nullptr);
  VosktradeNego_AddSelectedAsOffer(w, 0, w->boxCount);
  VoskelTrade_SetState(w, VosktradeNego_StepBeginDeclineConfirm);
  ASSERT_TRUE(AnswerUntil(w, VosktradeNego_StepWaitMessageThenWipe, 200));
  EXPECT_EQ(w->selectCode[0], 0);
  const int frames = Until([&] { return w->step != VosktradeNego_StepWaitMessageThenWipe; });
  EXPECT_GE(frames, 110);
  ASSERT_TRUE(AnswerUntil(w, VoskelTrade_StepWaitKeyThenBrowse, 600));
  for (s32 s : w->offerSlots) EXPECT_EQ(s, -1);
  EXPECT_NE(w->msgData, nullptr);
}

// In the trade station a decline after more than two checks ends the trade.
TEST_F(NegoBench, ADeclineAfterTwoChecksEndsTheTradeStationTrade) {
  FillParty(2);
  VoskelTradeWork *w = StartAtBand(&VOSKELTRADE_PROC_FUNCTIONS);
  ASSERT_NE(w, nullptr);
  w->checkRetries = 3;
  w->selectCode[0] = 12;
  VoskelTrade_SetState(w, VosktradeNego_StepResolveConfirm);
  Until([&] { return w->step != VosktradeNego_StepResolveConfirm; });
  EXPECT_EQ(w->step, VoskelTrade_WaitFadeOutToEnd);
  EXPECT_EQ(param_.result, TRADE_RESULT_DONE);
}

// ---------------------------------------------------------------- the name check

TEST_F(NegoBench, TheCheckResultsAndTheirMessages) {
  struct Fail {
    s32 status;
    u8 result;
  } fails[] = {{400, 240}, {401, 241}, {408, 242}, {500, 255}, {0, 255}, {200, 255}};
  for (const Fail &f : fails) EXPECT_EQ(VosktradeNego_FailedCheckResult(f.status), f.result) << f.status;
  struct Case {
    u8 own, partner;
    u32 message;
  } cases[] = {{0, 0, 0},     {240, 0, 159}, {241, 0, 160}, {242, 1, 161}, {255, 0, 162},
               {0, 241, 162}, {1, 240, 162}, {1, 0, 145},   {0, 1, 144},   {1, 1, 144}};
  for (const Case &c : cases)
    EXPECT_EQ(VosktradeNego_CheckMessage(c.own, c.partner), c.message) << (int)c.own << " and " << (int)c.partner;
}

// A first answer of status 1 with results (0, 5) renames only the second
// of the partner's offers; a second status 1 is final.
TEST_F(NegoBench, AFlaggedAnswerRenamesOnlyTheFlaggedOffers) {
  FillParty(2);
  VoskelTradeWork *w = StartAtBand(&VOSKELTRADE_PROC_FUNCTIONS);
  ASSERT_NE(w, nullptr);
  PartyVsk first = Creature(25), second = Creature(4);
  u16 nick[11] = {0x100, 0x101, 0x102, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  for (PartyVsk *c : {&first, &second}) {
    VoskParty_SetParam(c, 116, nick);
    VoskParty_SetParam(c, 142, nick);
  }
  ASSERT_TRUE(QVL_VskIsNicknamed(VoskParty_GetBoxVsk(&second)));
  VosktradeNego_StoreRemoteOffer(w, 0, &first);
  VosktradeNego_StoreRemoteOffer(w, 2, &second);
  const u8 answer[] = {1, 0, 0, 0, 0, 0, 0, 0, 5};
  EXPECT_TRUE(VosktradeNego_ReadCheckAnswer(w, answer));
  EXPECT_EQ(w->ownCheckResult, 1);
  EXPECT_EQ(w->namesReplaced, 1);
  EXPECT_EQ(std::memcmp(w->offerVrens[3], &first, NEGO_RAW), 0);
  EXPECT_FALSE(QVL_VskIsNicknamed(VoskParty_GetBoxVsk(w->offerVrens[5])));
  u16 trainer[16] = {};
  VoskParty_GetParam(w->offerVrens[5], 142, trainer);
  EXPECT_NE(trainer[0], 0x100);
  EXPECT_FALSE(VosktradeNego_ReadCheckAnswer(w, answer));
  EXPECT_EQ(w->ownCheckResult, 1);
}

// Offline the request can't be sent: the poll ends it as failure 255, frees
// what it held and, unlinked, shows message 162 and starts over; the third
// check before a trade ends the trade before any request.
TEST_F(NegoBench, AnOfflineCheckFailsAndTheThirdEndsTheTrade) {
  FillParty(2);
  XNCRapCommon_Create(GAMESYS_HEAP, 0x2000);
  VoskelTradeWork *w = StartAtBand(&VOSKELTRADE_PROC_FUNCTIONS);
  ASSERT_NE(w, nullptr);
  const PartyVsk theirs = Creature(25);
  VosktradeNego_StoreRemoteOffer(w, 0, const_cast<PartyVsk *>(&theirs));
  VoskelTrade_SetState(w, VosktradeNego_StepBeginVrenCheckWipe);
  Until([&] { return w->step == VosktradeNego_StepPollVrenCheck; });
  ASSERT_EQ(w->step, VosktradeNego_StepPollVrenCheck);
  EXPECT_EQ(w->checkRetries, 1);
  EXPECT_NE(w->onlineRequest, nullptr);
  Until([&] { return w->step == VosktradeNego_StepWaitMessageThenWipe; });
  ASSERT_EQ(w->step, VosktradeNego_StepWaitMessageThenWipe);
  EXPECT_EQ(w->ownCheckResult, 255);
  EXPECT_EQ(w->onlineRequest, nullptr);

  // An open request ended by the online layer's error.
  VosktradeNego_StepStartVrenCheck(w);
  ASSERT_NE(w->onlineRequest, nullptr);
  VosktradeNego_AbortHttpRequestCallback(w, 0, 0, 0);
  EXPECT_EQ(w->onlineRequest, nullptr);

  w->checkRetries = 2;
  VoskelTrade_SetState(w, VosktradeNego_StepBeginVrenCheckWipe);
  Until([&] { return w->step != VosktradeNego_StepBeginVrenCheckWipe && w->step != VosktradeNego_StepRetryVrenCheck; });
  EXPECT_EQ(w->step, VoskelTrade_WaitFadeOutToEnd);
  EXPECT_EQ(w->onlineRequest, nullptr);
  EXPECT_EQ(param_.result, TRADE_RESULT_DONE);
  Until([] { return false; });
  QJL_ProcFree(proc_);
  proc_ = nullptr;
  XNCRapCommon_Delete();
}

} // namespace
