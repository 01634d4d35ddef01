// The trade-station negotiation: candidates' scores, the partner's crafted
// records, the friend list's steps, knob and drag, the screens' darkening
// and labels, the name check's offline answer, and the process run frame by
// frame by keys and touches without a network layer.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "error_screen_keys.h"
#include "m2/event_irc.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "kit_qxt_nego.h"
#include "kit_roster.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/game_system.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/wifi_list.h"
#include "m2/xnc_rap_common.h"
#include "m2/player_info.h"
#include "m2/qxt_nego.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/wipe.h"
#include "m2/snd.h"
#include "qvssnd/qvssnd_testing.h"
#include "xnc/xnc_offline.h"

// The word check's answer, when a test holds it (else the library's).
namespace qxt_nego_test {
int gQxtNegoCheckAnswer = -1;
}  // namespace qxt_nego_test
extern "C" {
s32 __real_XNC_CheckProfanityProcess(void);
s32 __wrap_XNC_CheckProfanityProcess(void) {
  const int held = qxt_nego_test::gQxtNegoCheckAnswer;
  return held >= 0 ? (s32)held : __real_XNC_CheckProfanityProcess();
}
}

void PORT_GameLock(void);
void PORT_GameUnlock(void);

namespace qxt_nego_test {

using namespace QZ_NS;

class QxtNego : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    // The screens' pictures and texts.
    for (const char *a : {"a/1/4/4", "a/0/3/1", "a/0/8/2", "a/0/2/3", "a/0/0/5", "a/0/0/2", "a/0/4/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    gd_ = GSYS_GetGameData(&sys_);
    std::memset(&param_, 0, sizeof param_);
    param_.gameData = gd_;
    param_.ownInfo = &own_;
    param_.peerInfo = &peer_;
    PlayerInfo_Copy(GetGameDataPlayerInfo(gd_), &own_);
    Party(2);
  }
  void TearDown() override {
    if (proc_) QJL_ProcFree(proc_);
    if (work_) FreeWork();
    CreatureGameSystemTest::TearDown();
  }
  void Party(u32 count) {
    VoskParty *party = GameData_GetParty(gd_);
    VoskParty_InitCore(party, 6);
    for (u32 i = 0; i < count; i++) {
      PartyVsk *c = VoskParty_NewVsk((u16)(1 + i), 20, 1, 0, 0, 1);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
  }
  void Roster(const std::vector<u8> &block) {
    std::memcpy(getKibletFriendListAddress(GameData_GetSaveControl(gd_)), block.data(), block.size());
  }
  void Roster(u32 count) {
    std::vector<m2kit::MetTrainer> met;
    for (u32 i = 0; i < count; i++) met.push_back({{'F'}, 0x100 + i, 0, 23, (u8)i, 0});
    Roster(m2kit::KibletListBlock(met, 0));
  }
  // A work record with its screens, for states run on their own.
  QxtNegoWork *Work() {
    QJL_HeapCreateChild(1, QXTNEGO_HEAP, QXTNEGO_HEAP_SIZE);
    work_ = (QxtNegoWork *)QJL_HeapAlloc(QXTNEGO_HEAP, sizeof(QxtNegoWork), TRUE);
    std::memset(work_, 0, sizeof *work_);
    work_->heapId = QXTNEGO_HEAP;
    work_->param = &param_;
    work_->gameData = gd_;
    work_->saveControl = GameData_GetSaveControl(gd_);
    work_->disp = QxtNegoDisp_Create(QXTNEGO_HEAP, gd_);
    work_->msg = QxtNegoMessage_Create(QXTNEGO_HEAP, QXTNEGO_MSG_FILE);
    work_->friendCursor = QXTNEGO_CURSOR_FRIEND_ROW;
    return work_;
  }
  void FreeWork() {
    QxtNegoMessage_FreeButton(work_->menuButton);
    QxtNegoMessage_FreeMenu(work_->menu);
    QxtNegoMessage_Free(work_->msg);
    QxtNegoDisp_Free(work_->disp);
    QJL_HeapFree(work_);
    work_ = nullptr;
    QJL_HeapDelete(QXTNEGO_HEAP);
  }
  void Start() { proc_ = QJL_ProcCreate(QXTNEGO_OVERLAY, &QXTNEGO_PROC_FUNCTIONS, &param_, GAMESYS_HEAP); }
  QxtNegoWork *Running() { return proc_ ? (QxtNegoWork *)proc_->work : nullptr; }
  void Frame() {
    GCTX_HIDUpdate();
    if (!done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  // Runs frames until the state is reached; the frames it took, or -1.
  int Until(QxtNegoState state, int max = 600) {
    for (int n = 0; n < max; n++) {
      if (Running() && Running()->state == state) return n;
      if (done_) return -1;
      Frame();
    }
    return -1;
  }
  // One key pressed for one frame, then released for one.
  void Press(u32 key) {
    m2test::HoldKeys(key);
    Frame();
    m2test::HoldKeys(0);
    Frame();
  }
  void Touch(int x, int y) {
    m2test::TouchAt(x, y);
    Frame();
    m2test::TouchAt(-1, 0);
    Frame();
  }
  GameData *gd_ = nullptr;
  QxtNegoParam param_{};
  PlayerInfo own_{}, peer_{};
  QJL_Proc *proc_ = nullptr;
  QxtNegoWork *work_ = nullptr;
  bool done_ = false;
};

// ---------------------------------------------------------------- scores

TEST_F(QxtNego, CandidatesScoreByLevelKindsRecentPartnersAndRoster) {
  Roster(m2kit::NegoRosterOfThree());
  QxtNegoWork *w = Work();
  w->ownId = 0x9999;
  param_.recentPartners[99] = 0x4444;
  struct Case {
    const char *what;
    s32 mode, level, myKind, wantKind, friendIndex;
    u32 friendId;
    QxtNegoCandidate c;
    s32 score;
  };
  const Case cases[] = {
      {"another level", 0, 2, 1, 2, 0, 0, {1, 2, 1, 0x4242, 0}, -1},
      {"both kinds equal", 0, 2, 1, 2, 0, 0, {2, 1, 2, 0x4242, 0}, 39},
      {"one equal, one any", 0, 2, 1, 2, 0, 0, {2, 1, 0, 0x4242, 0}, 29},
      {"both any", 0, 2, 0, 0, 0, 0, {2, 3, 4, 0x4242, 0}, 19},
      {"a real mismatch", 0, 2, 1, 2, 0, 0, {2, 3, 2, 0x4242, 0}, -21},
      {"a partner met this visit", 0, 2, 1, 2, 0, 0, {2, 1, 2, 0x4444, 0}, 0},
      {"any friend: a roster friend searching any friend", 1, 0, 0, 0, -1, 0, {4, -1, -1, 0x2222, 0}, 100},
      {"any friend: a roster friend searching for us", 1, 0, 0, 0, -1, 0, {0, -1, -1, 0x3333, 0x9999}, 100},
      {"any friend: a stranger", 1, 0, 0, 0, -1, 0, {4, -1, -1, 0x5555, 0}, -1},
      {"any friend: a roster friend searching someone else", 1, 0, 0, 0, -1, 0, {0, -1, -1, 0x2222, 0x1234}, -1},
      {"chosen friend: him", 1, 0, 0, 0, 1, 0x2222, {4, -1, -1, 0x2222, 0}, 100},
      {"chosen friend: another roster friend", 1, 0, 0, 0, 1, 0x2222, {4, -1, -1, 0x1111, 0}, -1},
  };
  for (const Case &c : cases) {
    w->mode = c.mode, w->level = c.level, w->myKind = c.myKind, w->wantKind = c.wantKind;
    w->friendIndex = c.friendIndex, w->friendId = c.friendId;
    EXPECT_EQ(QxtNego_ScoreCandidate(w, &c.c), c.score) << c.what;
  }
}

TEST_F(QxtNego, MatchKeysCarryTheModeTheAnyFriendLevelAndTheChosenFriend) {
  Roster(m2kit::NegoRosterOfThree());
  QxtNegoWork *w = Work();
  w->ownId = 0x9999, w->mode = 1, w->friendIndex = -1, w->level = 2, w->myKind = 3, w->wantKind = 1;
  QxtNego_FillMatchKeys(w);
  const u32 any[QXTNEGO_KEYS] = {0x9999, 1, 4, 3, 1, 0x20017, 1, 0};
  for (u32 k = 0; k < QXTNEGO_KEYS; k++) EXPECT_EQ(w->matchKeys[k].value, any[k]) << "key " << k;
  w->friendIndex = 2;
  QxtNego_FillMatchKeys(w);
  EXPECT_EQ(w->matchKeys[2].value, 2u);
  EXPECT_EQ(w->matchKeys[7].value, 0x3333u);
  EXPECT_EQ(w->friendId, 0x3333u);
}

// ---------------------------------------------------------------- the partner's records

TEST_F(QxtNego, CraftedRecordsFromThePartnerAreDropped) {
  QxtNegoWork *w = Work();
  void *own = NetHandle_GetOwn();
  std::vector<u8> big(300, 0xAB);
  struct Case {
    const char *what;
    u32 command;
    s32 sender;
    s32 size;
  };
  const Case cases[] = {
      {"a request of 9 bytes", 0x2200, 1, 9},  {"a request from this machine", 0x2200, 0, 8},
      {"a request from machine 5", 0x2200, 5, 8}, {"player info of 31 bytes", 0x2201, 1, 31},
      {"a phrase of 300 bytes", 0x2202, 1, 300}, {"a phrase from machine -1", 0x2202, -1, 12},
  };
  for (const Case &c : cases) {
    sQxtNegoCommands[c.command - QXTNEGO_CMD_BASE].recv(c.sender, c.size, big.data(), w, own);
    EXPECT_EQ(param_.peerRequest.level, 0u) << c.what;
    EXPECT_EQ(peer_.id, 0u) << c.what;
    EXPECT_EQ(w->peerTradeCount, 0u) << c.what;
  }
  EXPECT_EQ(QxtNego_GetPersonBuffer(1, w, 195), nullptr);
  EXPECT_EQ(QxtNego_GetPersonBuffer(0, w, QXTNEGO_PERSON_SIZE), nullptr);
  EXPECT_EQ(QxtNego_GetPersonBuffer(1, w, QXTNEGO_PERSON_SIZE), (void *)&w->peerPerson);

  const u8 request[8] = {3, 0, 0, 0, 2, 0, 0, 0};
  sQxtNegoCommands[0].recv(1, 8, request, w, own);
  EXPECT_EQ(param_.peerRequest.level, 3u);
  EXPECT_EQ(param_.peerRequest.kind, 2u);
  u8 phrase[12] = {1, 0, 2, 0, 3, 0, 4, 0, 0x39, 0x30, 0, 0};
  sQxtNegoCommands[2].recv(1, 12, phrase, w, own);
  EXPECT_EQ(w->peerTradeCount, 12345u);
  EXPECT_EQ(w->peerGreeting.id, 2u);
}

// ---------------------------------------------------------------- the name check

// The offline check answers "failed" at once: the wait ends, the name is
// replaced, the partner is stored for the other net id and, being of this
// engine, gets the avenue exchange.
TEST_F(QxtNego, TheOfflineNameCheckEndsTheWaitAndReplacesTheName) {
  QxtNegoWork *w = Work();
  peer_.name[0] = 'X', peer_.name[1] = 0xFFFF;
  peer_.id = 0x7777, peer_.version = 23;
  QxtNego_SetState(w, QxtNego_StateWaitNameCheck);
  w->state(w);
  EXPECT_EQ(w->state, QxtNego_StateSendPerson);
  const u16 replaced[7] = {'P', 'a', 'r', 't', 'n', 'e', 'r'};  // the kit's "Partner M" of file 101
  EXPECT_EQ(std::memcmp(peer_.name, replaced, sizeof replaced), 0);
  const PlayerInfo *stored = GameData_GetPlayerInfoByNetID(gd_, 1);
  EXPECT_EQ(stored->id, 0x7777u);
  EXPECT_EQ(std::memcmp(stored->name, replaced, sizeof replaced), 0);

  peer_.version = 12;  // another engine: no avenue person
  QxtNego_SetState(w, QxtNego_StateWaitNameCheck);
  w->state(w);
  EXPECT_EQ(w->state, QxtNego_StateShowPartner);
}

// A check that never finishes (answer 1, "checking") is given up on its
// 3600th frame and the name counts as flagged; a finished one keeps a name
// without bad words.
TEST_F(QxtNego, AWordCheckThatNeverFinishesEndsAfterItsLimit) {
  QxtNegoWork *w = Work();
  const u16 replaced[7] = {'P', 'a', 'r', 't', 'n', 'e', 'r'};
  const struct {
    int answer;
    u32 frames;
    bool kept;
  } cases[] = {{1, QXTNEGO_NAME_CHECK_FRAMES, false}, {2, 1, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "answer " << c.answer);
    peer_.name[0] = 'X', peer_.name[1] = 0xFFFF;
    peer_.version = 12;
    QxtNego_SetState(w, QxtNego_StateWaitNameCheck);
    w->checkFrames = 0;
    w->badWordCount = 0;
    gQxtNegoCheckAnswer = c.answer;
    u32 f = 0;
    while (w->state == QxtNego_StateWaitNameCheck && f < 5000) w->state(w), f++;
    gQxtNegoCheckAnswer = -1;
    EXPECT_EQ(f, c.frames);
    EXPECT_EQ(w->state, QxtNego_StateShowPartner);
    EXPECT_EQ(peer_.name[0] == 'X', c.kept);
    if (!c.kept) {
      EXPECT_EQ(std::memcmp(peer_.name, replaced, sizeof replaced), 0);
    }
  }
}

// ---------------------------------------------------------------- the friend list

TEST_F(QxtNego, ListStepsStopAtTheLastEntryAndScrollPastTheWindow) {
  struct Case {
    s32 count, row, top;
    bool down;
    u32 result;
    s32 rowAfter, topAfter;
  };
  const Case cases[] = {
      {1, 0, 0, true, 0, 0, 0},  {2, 0, 0, true, 1, 1, 0},  {2, 1, 0, true, 0, 1, 0}, {3, 2, 0, true, 0, 2, 0},
      {5, 2, 0, true, 2, 2, 1},  {5, 2, 2, true, 0, 2, 2},  {5, 0, 2, false, 2, 0, 1}, {5, 1, 0, false, 1, 0, 0},
      {5, 0, 0, false, 0, 0, 0},
  };
  QxtNegoWork *w = Work();
  for (const Case &c : cases) {
    QxtNegoList l = {c.count, c.row, c.top};
    const u32 r = c.down ? QxtNegoDisp_ScrollDown(w->disp, &l) : QxtNegoDisp_ScrollUp(w->disp, &l);
    EXPECT_EQ(r, c.result) << c.count << " entries, row " << c.row << ", top " << c.top;
    EXPECT_EQ(l.row, c.rowAfter);
    EXPECT_EQ(l.top, c.topAfter);
  }
}

TEST_F(QxtNego, TheKnobAndItsDrag) {
  QxtNegoWork *w = Work();
  struct Knob {
    s32 index, count, y;
  };
  for (const Knob &k : {Knob{0, 10, 26}, Knob{9, 10, 158}, Knob{4, 10, 26 + 4 * 132 / 9}, Knob{1, 2, 158}}) {
    QxtNegoDisp_SetKnob(w->disp, k.index, k.count);
    EXPECT_EQ(w->disp->knobY, k.y) << k.index << " of " << k.count;
  }
  struct Drag {
    s32 y, count, top;
  };
  const Drag drags[] = {
      {100, 3, 0},   {100, 2, 0},    {158, 10, 7},  {191, 10, 7}, {26, 10, 0},
      {92, 10, 4},   // (92 - 26) / (132 / 8) = 4
      {0, 32, 0},    // above the bar: held at 0, not -5
      {10, 32, 0},
  };
  for (const Drag &d : drags)
    EXPECT_EQ(QxtNegoDisp_DragKnob(w->disp, d.y, d.count), d.top) << "y " << d.y << ", " << d.count << " entries";
}

TEST_F(QxtNego, RosterCountsAreHeldAtThirtyTwoAndLooksPastFifteenShowLookZero) {
  Roster(40);
  EXPECT_EQ(QxtNego_RosterCount(gd_), 32);
  EXPECT_EQ(QxtNego_GetFriend(gd_, 32), nullptr);
  EXPECT_NE(QxtNego_GetFriend(gd_, 31), nullptr);
  EXPECT_EQ(QxtNego_GetFriendClamped(gd_, 99), QxtNego_GetFriend(gd_, 31));
  EXPECT_EQ(QxtNego_GetFriendClamped(gd_, -4), QxtNego_GetFriend(gd_, 0));

  Roster(m2kit::NegoRosterOfThree());
  QxtNegoWork *w = Work();
  qzasset_local_sequences_41378[0] = 3;
  QxtNegoDisp_SetFriendIcons(w->disp, gd_, 0);
  EXPECT_EQ(w->disp->friendLooks[0], 3);
  EXPECT_EQ(w->disp->friendLooks[2], 0);  // look 200
  EXPECT_EQ(w->disp->friendLooks[3], -1);
  QxtNegoDisp_ShowPartner(w->disp, 200);
  EXPECT_EQ(w->disp->figureSeq, 11u + 3u);
}

// ---------------------------------------------------------------- screens and texts

TEST_F(QxtNego, DarkeningKeepsTheFirstBackupAndGivesItBack) {
  QxtNegoWork *w = Work();
  u16 *bg = (u16 *)s_HW_DB_BG_PLTT;
  for (u32 i = 0; i < 256; i++) bg[i] = 0x7FFF;
  QxtNegoDisp_SetDim(w->disp, TRUE, 0);
  const u16 dark = bg[0];
  EXPECT_NE(dark, 0x7FFF);             // line 0 lies in mode 0's first range
  EXPECT_EQ(bg[16 * 6], 0x7FFF);       // line 6 in none
  QxtNegoDisp_SetDim(w->disp, TRUE, 1);
  EXPECT_EQ(bg[0], dark);              // darkened from the backup, not twice
  QxtNegoDisp_SetDim(w->disp, FALSE, 0);
  for (u32 i = 0; i < 256; i++) ASSERT_EQ(bg[i], 0x7FFF) << i;
  QxtNegoDisp_SetDim(w->disp, TRUE, 3);
  EXPECT_EQ(bg[0], 0x7FFF);            // mode 3 waits for the V-blank
  QJL_VBlankUpdate();
  EXPECT_EQ(bg[0], dark);
  QxtNegoDisp_SetDim(w->disp, FALSE, 0);
}

TEST_F(QxtNego, ALabelPastTheTwelfthSlotGetsSlotZeroAndDrawsNothing) {
  QxtNegoWork *w = Work();
  for (u32 i = 0; i < QXTNEGO_LABELS; i++) EXPECT_EQ(QxtNegoMessage_AddLabel(w->msg, 100 + i, 0, i, 8, 6), i);
  EXPECT_EQ(QxtNegoMessage_AddLabel(w->msg, 200, 0, 0, 8, 6), 0u);
  EXPECT_EQ(w->msg->windows[0].message, 100u);
  for (u32 pixels : {0u, 15u}) EXPECT_EQ(QxtNegoMessage_ButtonWidth(pixels), 2) << pixels;
  QxtNegoButton *b = QxtNegoMessage_CreateButton(w->msg, 18);  // one narrow letter
  EXPECT_EQ(b->width, 4);
  EXPECT_EQ(b->column, 14);
  ASSERT_NE(b->win, nullptr) << "the button is drawn";
  QxtNegoMessage_FreeButton(b);
  b = QxtNegoMessage_CreateButton(w->msg, 44);  // a long text widens it about the middle
  EXPECT_GT(b->width, 4);
  EXPECT_EQ(b->column + b->width / 2, 16);
  QxtNegoMessage_FreeButton(b);
}

// ---------------------------------------------------------------- the process

// Without a network layer: the search by criteria, A standing for the
// match, the exchange's sends and its wait skipped, the own record shown
// with trade count 2, and the process ending with result 2.
TEST_F(QxtNego, WithoutANetworkASearchByCriteriaMatchesOnAAndEndsWithResultTwo) {
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  EXPECT_EQ(param_.result, QXTNEGO_RESULT_IDLE);
  EXPECT_EQ(Running()->msg->mainWindow.message, 32u);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateSearchMenu), 0);
  Press(QXTNEGO_KEY_RIGHT);  // level 1
  for (int i = 0; i < 4; i++) Press(QXTNEGO_KEY_DOWN);  // held at the search button
  EXPECT_EQ(Running()->searchCursor, 5);
  EXPECT_EQ(Running()->level, 1);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateSearching), 0);
  EXPECT_EQ(param_.result, QXTNEGO_RESULT_BY_CRITERIA);
  EXPECT_NE(Running()->msg->cancelButton, nullptr);
  m2test::HoldKeys(QXTNEGO_KEY_A);
  Frame();
  m2test::HoldKeys(0);
  ASSERT_EQ(Running()->state, QxtNego_StateWaitMatched);
  int frames = 0;
  bool shownOwn = false;
  for (; !done_ && frames < 1200; frames++) {
    Frame();
    if (!done_ && Running()->state == QxtNego_StateWaitPartnerShown) {
      const QxtNegoWindow &count = Running()->msg->windows[22];
      shownOwn = count.words[0][4] == '2' && count.words[0][3] == '0';
    }
  }
  ASSERT_TRUE(done_);
  EXPECT_GE(frames, 540);  // the match, the partner and the greeting: 180 each
  EXPECT_TRUE(shownOwn);
  EXPECT_EQ(param_.result, QXTNEGO_RESULT_BY_CRITERIA);
  EXPECT_EQ(param_.recentIndex, 0);  // nobody was met
}

// What layer `layer` shows: the tile most of its screen entries hold
// (windows and the touch bar cover the rest), less the first character of
// the area its characters went to.
int NegoScreenTile(u32 layer, u32 area) {
  const u16 *scr = QJL_BGSysIsScrHeapExists(layer);
  if (!scr) return -1;
  std::vector<int> count(1024, 0);
  for (u32 i = 0; i < 32 * 24; i++) count[scr[i] & 0x3FF]++;
  int most = 0;
  for (int t = 1; t < 1024; t++)
    if (count[t] > count[most]) most = t;
  return most - (int)(area & 0xFFFF);
}
bool NegoInked(const BmpWin *w, u8 background) {
  const QJL_Bitmap *b = w ? BmpWin_GetBitmap((BmpWin *)w) : nullptr;
  if (!b) return false;
  const u8 *px = QJL_BitmapGetPixelData(b);
  for (u32 n = 0; n < QJL_BitmapCalcPixelDataSize(b); n++)
    if (px[n] != (u8)(background * 0x11)) return true;
  return false;
}

// The screens through a search by criteria: the main menu's pictures,
// palettes, cursor, texts and touch bar; the search menu's screens and six
// arrows; the searching screens with the figure running through its
// sequences; the partner standing still with his name and trade count; and
// nothing left of the pictures once the process has ended.
TEST_F(QxtNego, TheScreensDrawTheirPicturesAndTextsThroughASearch) {
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  QxtNegoDisp *d = Running()->disp;
  QxtNegoMessage *m = Running()->msg;
  EXPECT_EQ(NegoScreenTile(7, d->backChars), 17);
  EXPECT_EQ(NegoScreenTile(4, d->listChars), 18);
  EXPECT_EQ(NegoScreenTile(0, d->topChars), 12);
  G2dCharacterData *c = nullptr;
  void *file = QJL_G2DIOReadBGVCGR(144, 6, FALSE, &c, 0);
  ASSERT_NE(file, nullptr);
  const u8 *chars = (const u8 *)QJL_BGSysGetBGCharAddress(7) + (d->backChars & 0xFFFF) * 32;
  EXPECT_EQ(std::memcmp(chars, c->pRawData, c->szByte), 0) << "layer 7's characters";
  QJL_HeapFree(file);
  u16 touch[3], top[3];
  std::memcpy(touch, s_HW_DB_BG_PLTT, sizeof touch);
  std::memcpy(top, s_HW_BG_PLTT, sizeof top);
  EXPECT_EQ(touch[1], 0x7C00);
  EXPECT_EQ(touch[2], 0x4210);
  EXPECT_EQ(top[1], 0x001F);
  ASSERT_NE(d->cursor, nullptr);
  EXPECT_TRUE(ClActor_IsVisible(d->cursor));
  s16 x = 0, y = 0;
  ClActor_GetSurfacePos(d->cursor, &x, &y, 1);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, 64);
  EXPECT_NE(d->touchBarUi, nullptr);
  EXPECT_TRUE(NegoInked(m->mainWindow.bmp, 15)) << "the main message";
  EXPECT_TRUE(NegoInked(m->windows[0].bmp, 0) && NegoInked(m->windows[1].bmp, 0)) << "the two main buttons' labels";

  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateSearchMenu), 0);
  EXPECT_EQ(NegoScreenTile(4, d->listChars), 19);
  EXPECT_EQ(NegoScreenTile(6, d->listChars), 20);
  for (u32 i = 0; i < QXTNEGO_ARROW_SLOTS; i++) EXPECT_EQ(d->arrowActors[i] != nullptr, i < 6) << "arrow " << i;
  ASSERT_NE(Running()->menuButton, nullptr);
  EXPECT_NE(Running()->menuButton->win, nullptr) << "the search button";
  for (int i = 0; i < 4; i++) Press(QXTNEGO_KEY_DOWN);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateSearching), 0);
  EXPECT_EQ(NegoScreenTile(2, d->topChars), 14);
  EXPECT_EQ(NegoScreenTile(0, d->topChars), 13);
  EXPECT_EQ(NegoScreenTile(3, d->topChars), 16);
  ASSERT_NE(d->figure, nullptr);
  ASSERT_NE(d->searchEffect, nullptr);
  EXPECT_EQ(ClActor_GetSequence(d->searchEffect), 27);
  std::vector<u16> seen;
  for (int f = 0; f < 80; f++) {
    Frame();
    const u16 seq = ClActor_GetSequence(d->figure);
    if (seen.empty() || seen.back() != seq) seen.push_back(seq);
  }
  ASSERT_GE(seen.size(), 17u);
  EXPECT_EQ(seen[0], 11);
  for (size_t i = 1; i < seen.size(); i++) EXPECT_EQ(seen[i], seen[i - 1] == 26 ? 11 : seen[i - 1] + 1) << i;

  m2test::HoldKeys(QXTNEGO_KEY_A);
  Frame();
  m2test::HoldKeys(0);
  ASSERT_GE(Until(QxtNego_StateWaitPartnerShown, 1200), 0);
  EXPECT_EQ(NegoScreenTile(0, d->topChars), 15);
  EXPECT_EQ(ClActor_GetSequence(d->searchEffect), 28);
  EXPECT_EQ(ClActor_GetSequence(d->figure), 11 + QxtNegoDisp_Look(own_.unionView));
  EXPECT_FALSE(ClActor_IsAutoAnim(d->figure)) << "the partner stands still";
  EXPECT_TRUE(NegoInked(m->windows[24].bmp, 0)) << "the partner's name";
  EXPECT_TRUE(NegoInked(m->windows[22].bmp, 0)) << "the trade count";
  ASSERT_GE(Until(QxtNego_StateShowPhrase, 600), 0);
  Frame();
  EXPECT_NE(m->qmsDraw, nullptr) << "the greeting's sentence drawer";
  EXPECT_NE(m->windows[20].bmp, nullptr) << "the greeting's window";
  for (int n = 0; !done_ && n < 1200; n++) Frame();
  ASSERT_TRUE(done_);
  for (u32 l = 0; l < 8; l++) EXPECT_EQ(QJL_BGSysIsScrHeapExists(l), nullptr) << "layer " << l;
}

// A press on the hidden cursor plays its press sequence out of sight, and
// it counts as done once that sequence has stopped.
TEST_F(QxtNego, AHiddenCursorPlaysItsPressOutOfSight) {
  QxtNegoWork *w = Work();
  QxtNegoDisp *d = w->disp;
  ASSERT_NE(d->cursor, nullptr);
  QxtNegoDisp_SetCursor(d, nullptr, 0);
  QxtNegoDisp_Main(d);
  EXPECT_TRUE(ClActor_IsVisible(d->cursor));
  EXPECT_FALSE(QxtNegoDisp_IsCursorPressDone(d)) << "the idle sequence is no press";
  QxtNegoDisp_SetCursor(d, nullptr, QXTNEGO_CURSOR_HIDDEN);
  EXPECT_TRUE(QxtNegoDisp_PressCursor(d, QXTNEGO_CURSOR_HIDDEN));
  int frames = 0;
  for (; frames < 120 && !QxtNegoDisp_IsCursorPressDone(d); frames++) {
    QxtNegoDisp_Main(d);
    QJL_VBlankUpdate();
    EXPECT_FALSE(ClActor_IsVisible(d->cursor));
  }
  EXPECT_LT(frames, 120);
  EXPECT_EQ(ClActor_GetSequence(d->cursor), sQxtNegoDispCursors[QXTNEGO_CURSOR_HIDDEN][3]);
}

// A partner's place that is not one of the tables' (a province its country
// lacks, a country past the list) shows entry 0 of both; resetting the
// screens twice in a row is harmless.
TEST_F(QxtNego, APlaceOutsideTheTablesShowsEntryZero) {
  QxtNegoWork *w = Work();
  PlayerInfo info = own_;
  const u16 zero[3] = {'0', '0', '0'};
  for (u8 country : {(u8)0, (u8)250}) {
    info.country = country;
    info.province = 7;
    QxtNegoMessage_PrintLocation(w->msg, &info);
    const QxtNegoWindow &place = w->msg->windows[19];
    EXPECT_EQ(std::memcmp(place.words[0], zero, sizeof zero), 0) << (int)country;
    EXPECT_EQ(std::memcmp(place.words[1], zero, sizeof zero), 0) << (int)country;
    EXPECT_TRUE(NegoInked(place.bmp, 0));
  }
  QxtNegoMessage_ClearLocation(w->msg);
  EXPECT_EQ(w->msg->windows[19].bmp, nullptr);
  QxtNegoDisp_Reset(w->disp);
  QxtNegoDisp_Reset(w->disp);
  EXPECT_EQ(NegoScreenTile(0, w->disp->topChars), 12);
}

// The trade then starts in its negotiation variant with the same record.
TEST_F(QxtNego, TheTradeReadsTheRecordInItsNegotiationVariant) {
  param_.result = QXTNEGO_RESULT_FRIEND;
  VoskelTradeParam trade{};
  trade.gameData = gd_;
  trade.negoParam = &param_;
  QJL_Proc *p = QJL_ProcCreate(194, &VOSKELTRADE_PROC_FUNCTIONS, &trade, GAMESYS_HEAP);
  QJL_ProcUpdate(p);
  VoskelTradeWork *t = (VoskelTradeWork *)p->work;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tradeMode, (s32)TRADE_MODE_QXT_NEGO);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(t->negoCriteria[i], -1) << i;
  QJL_ProcFree(p);
}

TEST_F(QxtNego, APartyOfOneOnlyRefusesAndQuittingEndsWithResultOne) {
  Party(1);
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  EXPECT_EQ(Running()->cannotTrade, 1);
  EXPECT_EQ(Running()->msg->mainWindow.message, 43u);
  Press(QXTNEGO_KEY_A);
  EXPECT_EQ(Running()->state, QxtNego_StateMainMenu);
  Press(QXTNEGO_KEY_UP | QXTNEGO_KEY_DOWN);  // two keys at once move nothing
  EXPECT_EQ(Running()->mainCursor, 0);
  Touch(240, 180);  // the return icon
  ASSERT_GE(Until(QxtNego_StateWaitExitConfirm), 0);
  Press(QXTNEGO_KEY_A);
  for (int n = 0; !done_ && n < 60; n++) Frame();
  EXPECT_TRUE(done_);
  EXPECT_EQ(param_.result, QXTNEGO_RESULT_IDLE);
}

// The return icon goes through the bar's own cycle: touched, its press
// played, then decided; meanwhile the bar holds the screen's input back.
TEST_F(QxtNego, TheReturnIconDecidesAfterItsPressThroughTheBar) {
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  QxtNegoDisp *d = Running()->disp;
  ASSERT_NE(d->touchBarUi, nullptr);
  m2test::TouchAt(240, 180);
  Frame();
  m2test::TouchAt(-1, 0);
  EXPECT_EQ(Running()->state, QxtNego_StateMainMenu) << "touched, not yet decided";
  EXPECT_TRUE(QxtNegoDisp_IsTouchBarHeld(d));
  ASSERT_GE(Until(QxtNego_StateOpenExitConfirm, 60), 1);
  EXPECT_EQ(Running()->msg->mainWindow.message, 42u);
  EXPECT_FALSE(QxtNegoDisp_IsTouchBarHeld(d)) << "the bar is idle again";
}

TEST_F(QxtNego, TheCriteriaAndSearchCursorOutliveLeavingTheSearchMenu) {
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateSearchMenu), 0);
  Press(QXTNEGO_KEY_UP);    // held at the level row
  EXPECT_EQ(Running()->searchCursor, 2);
  Press(QXTNEGO_KEY_LEFT);  // 0 wraps to 3
  EXPECT_EQ(Running()->level, 3);
  Press(QXTNEGO_KEY_DOWN);
  Press(QXTNEGO_KEY_LEFT);  // my kind 0 wraps to 4
  EXPECT_EQ(Running()->myKind, 4);
  Touch(240, 180);
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  EXPECT_TRUE(GCTX_HIDIsUsingTouch()) << "the bar's icon was touched";
  Press(QXTNEGO_KEY_A);  // back to keys only
  EXPECT_EQ(Running()->state, QxtNego_StateMainMenu);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateSearchMenu), 0);
  EXPECT_EQ(Running()->level, 3);
  EXPECT_EQ(Running()->myKind, 4);
  EXPECT_EQ(Running()->searchCursor, 3);
}

TEST_F(QxtNego, AnEmptyRosterShowsItsMessageFor120FramesAndGoesBack) {
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  Press(QXTNEGO_KEY_DOWN);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateWaitNoFriends), 0);
  EXPECT_EQ(Running()->msg->mainWindow.message, 29u);
  const int frames = Until(QxtNego_StateMainMenu);
  EXPECT_GE(frames, 119);
  EXPECT_LE(frames, 121);
  EXPECT_EQ(Running()->msg->mainWindow.message, 32u);
}

// Three roster entries: no knob, the cursor stops at the third, only rows
// with an entry react, and "anybody" confirmed searches with result 3.
TEST_F(QxtNego, AFriendSearchAmongThreeAndAnybodyConfirmed) {
  Roster(m2kit::NegoRosterOfThree());
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  Press(QXTNEGO_KEY_DOWN);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateFriendList), 0);
  QxtNegoWork *w = Running();
  EXPECT_EQ(w->list.count, 3);
  EXPECT_FALSE(w->disp->knobShown);
  for (int i = 0; i < 4; i++) Press(QXTNEGO_KEY_DOWN);
  EXPECT_EQ(w->friendCursor, 8);
  EXPECT_EQ(w->list.top, 0);
  Touch(245, 0);  // a drag at the bar's top: top stays 0
  EXPECT_EQ(w->list.top, 0);
  Press(QXTNEGO_KEY_START);
  ASSERT_GE(Until(QxtNego_StateWaitFriendConfirm), 0);
  EXPECT_EQ(w->friendIndex, -1);
  Press(QXTNEGO_KEY_B);  // no: back to the same place
  ASSERT_GE(Until(QxtNego_StateFriendList), 0);
  EXPECT_EQ(w->friendCursor, 8);
  Press(QXTNEGO_KEY_START);
  ASSERT_GE(Until(QxtNego_StateWaitFriendConfirm), 0);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateSearching), 0);
  EXPECT_EQ(param_.result, QXTNEGO_RESULT_FRIEND);
  Press(QXTNEGO_KEY_B);  // cancelled: back to the main menu, result kept
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  EXPECT_EQ(param_.result, QXTNEGO_RESULT_FRIEND);
}

// A page down from the top takes the cursor to the bottom row first (not
// counted) and then moves the list three entries; the knob follows and the
// slots show the entries from top - 2.
TEST_F(QxtNego, APageDownMovesTheCursorThenThreeEntries) {
  Roster(10);
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  Press(QXTNEGO_KEY_DOWN);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateFriendList), 0);
  QxtNegoWork *w = Running();
  EXPECT_TRUE(w->disp->knobShown);
  Press(QXTNEGO_KEY_R);
  EXPECT_EQ(w->friendCursor, 8);
  EXPECT_EQ(w->list.top, 3);
  EXPECT_EQ(w->disp->knobY, 26 + 5 * 132 / 9);
  const u16 id5[5] = {'0', '0', '2', '6', '1'};  // slot 4 shows entry 5, trainer id 0x105
  EXPECT_EQ(std::memcmp(w->msg->windows[13 + 4].words[1], id5, sizeof id5), 0);
  u32 drawn = 0;
  for (u32 slot = 0; slot < QXTNEGO_LIST_SLOTS; slot++) {
    const QxtNegoWindow &row = w->msg->windows[13 + slot];
    EXPECT_EQ(row.used && NegoInked(row.bmp, 0), row.used) << "row " << slot;
    drawn += row.used;
    EXPECT_NE(w->disp->friendIcons[slot], nullptr) << "figure " << slot;
  }
  EXPECT_GE(drawn, 5u) << "the visible rows and those beside them";
  ASSERT_NE(w->disp->listSprites[0], nullptr);
  s16 x = 0, y = 0;
  ClActor_GetSurfacePos(w->disp->listSprites[0], &x, &y, 1);
  EXPECT_EQ(y, w->disp->knobY) << "the knob sprite follows";
  Press(QXTNEGO_KEY_R);
  Press(QXTNEGO_KEY_R);
  EXPECT_EQ(w->list.top, 7);  // held at count - 3
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateWaitFriendConfirm), 0);
  EXPECT_EQ(w->friendIndex, 9);
}

TEST_F(QxtNego, ARowWithoutAnEntryDoesNotReactToTouch) {
  Roster(2);
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  Press(QXTNEGO_KEY_DOWN);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateFriendList), 0);
  Touch(100, 120);  // row 2: no third entry
  EXPECT_EQ(Running()->state, QxtNego_StateFriendList);
  Touch(100, 70);   // row 1
  ASSERT_GE(Until(QxtNego_StateWaitFriendConfirm), 0);
  EXPECT_EQ(Running()->friendIndex, 1);
}

// ---------------------------------------------------------------- blinks and row frames

// The tile layer 4 holds at tile line `line` (column 5), less the start of
// the list's characters.
int NegoListLineTile(const QxtNegoDisp *d, u32 line) {
  const u16 *scr = QJL_BGSysIsScrHeapExists(4);
  return scr ? (int)(scr[line * 32 + 5] & 0x3FF) - (int)(d->listChars & 0xFFFF) : -1;
}

// Both blinks swing their 16 colours between their two runs of palette 1,
// one on each screen, every frame of the running process; once it has
// ended nothing writes those colours any more.
TEST_F(QxtNego, BothBlinksRunThroughTheProcessAndStopWithIt) {
  GfdVramTransferTask tasks[16] = {};
  QVS_GfdInitVramTransferManager(tasks, 16);
  G2dPaletteData *p = nullptr;
  void *file = QJL_G2DIOReadVCLR(144, 1, &p, 0);
  ASSERT_NE(file, nullptr);
  const u16 *colours = (const u16 *)p->pRawData;
  struct Run {
    const char *name;
    const u16 *at;
    const u16 *a, *b;
  } runs[] = {{"touch", (const u16 *)s_HW_DB_BG_PLTT + m2kit::kQxtNegoBlinkTouchFirst, colours, colours + 16},
              {"top", (const u16 *)s_HW_BG_PLTT + m2kit::kQxtNegoBlinkTopFirst, colours + 32, colours + 48}};
  auto frame = [&] {
    Frame();
    QVS_GfdDoVramTransfer();
  };
  Start();
  for (int n = 0; n < 600 && !(Running() && Running()->state == QxtNego_StateMainMenu); n++) frame();
  ASSERT_TRUE(Running() && Running()->state == QxtNego_StateMainMenu);
  ASSERT_NE(Running()->disp->blinkA, nullptr);
  ASSERT_NE(Running()->disp->blinkB, nullptr);
  for (const Run &r : runs) {
    bool sawA = false, sawB = false;
    std::vector<std::vector<u16>> seen;
    for (int f = 0; f < 64; f++) {
      frame();
      std::vector<u16> now(r.at, r.at + 16);
      sawA |= std::memcmp(r.at, r.a, 32) == 0;
      sawB |= std::memcmp(r.at, r.b, 32) == 0;
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_TRUE(sawA && sawB) << r.name << ": a full swing shows both runs";
    EXPECT_GT(seen.size(), 30u) << r.name << ": the colours change from frame to frame";
  }
  QJL_HeapFree(file);
  Touch(240, 180);  // the return icon, then yes to quitting
  ASSERT_GE(Until(QxtNego_StateWaitExitConfirm), 0);
  Press(QXTNEGO_KEY_A);
  for (int n = 0; !done_ && n < 600; n++) frame();
  ASSERT_TRUE(done_);
  std::vector<u16> last[2];
  for (int i = 0; i < 2; i++) last[i].assign(runs[i].at, runs[i].at + 16);
  for (int f = 0; f < 8; f++) frame();
  for (int i = 0; i < 2; i++) EXPECT_EQ(std::vector<u16>(runs[i].at, runs[i].at + 16), last[i]) << runs[i].name;
  QVS_GfdInitVramTransferManager(nullptr, 0);
}

// Whatever the screens allocate, freeing them gives back: the blinks and
// the row patterns read while the list is shown included.
TEST_F(QxtNego, FreeingTheScreensGivesBackTheBlinksAndTheRowPatterns) {
  Roster(5);
  QJL_HeapCreateChild(1, QXTNEGO_HEAP, QXTNEGO_HEAP_SIZE);
  const u16 before = QJL_HeapGetAllocationCount(QXTNEGO_HEAP);
  QxtNegoDisp *d = QxtNegoDisp_Create(QXTNEGO_HEAP, gd_);
  EXPECT_NE(d->blinkA, nullptr);
  EXPECT_NE(d->blinkB, nullptr);
  QxtNegoDisp_ShowFriendList(d, TRUE);
  EXPECT_NE(d->listScreen, nullptr);
  QxtNegoDisp_Main(d);
  QxtNegoDisp_Free(d);
  EXPECT_EQ(QJL_HeapGetAllocationCount(QXTNEGO_HEAP), before);
  QJL_HeapDelete(QXTNEGO_HEAP);
}

// The list's rows on layer 4: slot s's six lines from line 6 s on (the
// layer shows lines 9-32 at rest), the row frame where the slot has an
// entry and the blank row where it has none; a scroll moves the layer with
// the figures and the rows are redrawn for the new top; leaving the list
// brings the main screen back.
TEST_F(QxtNego, TheFriendRowsShowTheirFrameAndMoveWithTheList) {
  Roster(10);
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  Press(QXTNEGO_KEY_DOWN);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateFriendList), 0);
  QxtNegoWork *w = Running();
  QxtNegoDisp *d = w->disp;
  const int frame = m2kit::kQxtNegoRowFrameTile, blank = m2kit::kQxtNegoBlankRowTile;
  // Visible lines of the first and last of the window's neighbours: slot 1
  // (lines 9-11) and slot 5 (lines 30-31).
  auto expectEdges = [&](bool above, bool below, const char *where) {
    for (u32 line = 9; line < 12; line++)
      EXPECT_EQ(NegoListLineTile(d, line), above ? frame + (int)line - 6 : blank) << where << ", line " << line;
    for (u32 line = 12; line < 30; line++)
      EXPECT_EQ(NegoListLineTile(d, line), frame + (int)(line % 6)) << where << ", line " << line;
    for (u32 line = 30; line < 32; line++)
      EXPECT_EQ(NegoListLineTile(d, line), below ? frame + (int)line - 30 : blank) << where << ", line " << line;
  };
  expectEdges(false, true, "top of the list");

  Press(QXTNEGO_KEY_DOWN);
  Press(QXTNEGO_KEY_DOWN);
  m2test::HoldKeys(QXTNEGO_KEY_DOWN);  // the third moves the list
  Frame();
  m2test::HoldKeys(0);
  std::vector<s32> offsets;
  for (int f = 0; f < 10; f++) {
    Frame();
    offsets.push_back(QJL_BGSysGetBGOffsetY(4));
  }
  EXPECT_EQ(w->list.top, 1);
  EXPECT_NE(std::find(offsets.begin(), offsets.end(), 72 + 40), offsets.end()) << "layer 4 scrolled with the rows";
  EXPECT_EQ(offsets.back(), 72) << "and back at rest once the rows are redrawn";
  expectEdges(true, true, "one entry down");

  Press(QXTNEGO_KEY_R);
  Press(QXTNEGO_KEY_R);
  EXPECT_EQ(w->list.top, 7);
  expectEdges(true, false, "bottom of the list");

  Touch(240, 180);  // the touch bar's return icon
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  EXPECT_EQ(d->listScreen, nullptr) << "the patterns go with the list";
  EXPECT_EQ(NegoScreenTile(4, d->listChars), 18) << "the main screen is back on layer 4";
}

// Row patterns whose header claims more lines than the file holds draw
// empty rows and read nothing past the entries.
TEST_F(QxtNego, RowPatternsShorterThanTheirHeaderDrawEmptyRows) {
  Roster(5);
  QxtNegoWork *w = Work();
  QxtNegoDisp *d = w->disp;
  alignas(4) u8 pattern[G2DIO_SCREEN_ENTRIES_AT + 32 * 12 * 2] = {};
  pattern[0] = 0, pattern[1] = 1;   // 256 pixels wide
  pattern[2] = 192, pattern[3] = 0; // 24 lines claimed, 12 held
  const u32 bytes = 32 * 12 * 2;
  std::memcpy(pattern + G2DIO_SCREEN_SIZE_AT, &bytes, 4);
  for (u32 i = 0; i < 32 * 12; i++) pattern[G2DIO_SCREEN_ENTRIES_AT + 2 * i] = 0x33;
  d->listScreen = pattern;
  QxtNegoDisp_DrawListRows(d, gd_, -2);
  const u16 *scr = QJL_BGSysIsScrHeapExists(4);
  ASSERT_NE(scr, nullptr);
  for (u32 line = 0; line < 32; line++) ASSERT_EQ(scr[line * 32] & 0x3FF, d->listChars & 0xFFFF) << line;
  d->listScreen = nullptr;
}

// ---------------------------------------------------------------- offline, with the online layer up

// The online layer runs, so the search asks the matchmaking service, which
// the offline library refuses: error 1009, the checker's disconnect, and
// the main menu after three frames of recovery with result 1 (quitting from
// the main menu is the offline case above).
class QxtNegoOnline : public QxtNego {
 protected:
  static constexpr HeapID kNetHeap = 94, kWifiHeap = 95;
  void SetUp() override {
    QxtNego::SetUp();
    // The error screen waits with the sound running.
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    locked_ = true;
    QJL_SndInit();
    std::memset(&list_, 0, sizeof list_);
    XNCRapCommon_ResetUserData(list_.userData);
    QJL_NetInitData init;
    init.baseHeap = 1;
    init.netHeap = kNetHeap;
    init.wifiHeap = kWifiHeap;
    init.wifiHeapSize = 0x20000;
    init.maxConnect = 2;
    init.maxSendSize = 64;
    init.kind = NET_KIND_WIFI;
    init.getUserDataEx = [](void *work, void *) -> void * { return ((QxtNegoOnline *)work)->list_.userData; };
    init.getFriendData = [](void *work) -> void * { return ((QxtNegoOnline *)work)->list_.friends; };
    ASSERT_NE(QJL_NetInit(&init, nullptr, this), 0);
    QJL_NetErrInit(GAMESYS_HEAP);
    const NetDev *dev = QJL_NetGetSys()->device;
    ASSERT_TRUE(dev->Init(kNetHeap, QJL_NetGetSys(), nullptr, this));
    dev->Begin(nullptr);
    NetState_StartWifiLogin();
    for (int n = 0; n < 30; n++) NetDefine_Update();
    // The offline login's own failure is cleared as the shutdown sequence
    // clears it, so the search's error is the one seen.
    NetSystem_ClearError();
    NetState_ClearWifiError();
    NetState_ClearError();
    QJL_NetErrClear();
  }
  void TearDown() override {
    if (proc_) QJL_ProcFree(proc_), proc_ = nullptr;
    sNetDevWifiTable.End(nullptr);
    m2test::gErrScreenPressIn = -1;
    if (locked_) PORT_GameUnlock();
    QxtNego::TearDown();
  }
  WifiList list_;
  bool locked_ = false;
};

TEST_F(QxtNegoOnline, ARefusedSearchEndsWithError1009AndTheMainMenuThreeFramesLater) {
  ASSERT_TRUE(QJL_NetIsInitialized());
  Start();
  ASSERT_GE(Until(QxtNego_StateMainMenu), 0);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateSearchMenu), 0);
  for (int i = 0; i < 3; i++) Press(QXTNEGO_KEY_DOWN);
  Press(QXTNEGO_KEY_A);
  ASSERT_GE(Until(QxtNego_StateStartSearch), 0);
  // The search records 1009 and stays; the frame's error update reports it,
  // and the error screen is closed with A.
  m2test::gErrScreenPressIn = 3;
  int frames = 0;
  for (; frames < 30 && !Running()->recovering; frames++) {
    Frame();
    QJL_NetErrUpdate();
    if (!Running()->recovering) {
      ASSERT_EQ(Running()->state, QxtNego_StateStartSearch) << "frame " << frames;
    }
  }
  ASSERT_TRUE(Running()->recovering);
  EXPECT_EQ(param_.result, QXTNEGO_RESULT_IDLE);
  EXPECT_EQ(QJL_NetErrCheck(), 0u);
  int waited = 0;
  for (; waited < 10 && Running()->state == QxtNego_StateOpenMainMenu; waited++) Frame();
  EXPECT_EQ(waited, 4);  // three frames of recovery, then the menu
  EXPECT_EQ(Running()->state, QxtNego_StateMainMenu);
  EXPECT_FALSE(Running()->recovering);
}

} // namespace qxt_nego_test
