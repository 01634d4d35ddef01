// The trade station's second half: the creature moves and trade records,
// and the Upload screen's requests run in the station's own frame, offline
// (no request ever finishes) and with scripted service answers.
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "game_system_fixture.h"
#include "error_screen_keys.h"
#include "gx/gx_disp.h"
#include "hid_frames.h"
#include "m2/backup.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/box_save.h"
#include "m2/event_wifi.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/medal_box.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/record.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/world_trade.h"
#include "m2/world_trade_data.h"
#include "m2/world_trade_upload.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

using namespace QZ_NS;

namespace world_trade_upload_test {
// The service's answers by the step that reads them; none: the offline
// substitutes answer.
std::map<s32, s32> gWtUpAnswers;
bool gWtUpSaveFails = false;
// The fatal exits asked for and the error number of the last.
bool gWtUpCatchFatal = false;
int gWtUpFatals = 0;
s32 gWtUpFatalError = 0;
}  // namespace world_trade_upload_test

extern "C" {
s32 __real_XvwTr_IsFinished(void);
s32 __real_XvwTr_GetResult(void);
u32 __real__ZN3kav19GameData_UpdateSaveEPNS_8GameDataE(GameData *gd);
BOOL __real__ZN3kav18QJL_NetErrShowWifiEi(s32 message);
BOOL __wrap__ZN3kav18QJL_NetErrShowWifiEi(s32 message) {
  if (!world_trade_upload_test::gWtUpCatchFatal) return __real__ZN3kav18QJL_NetErrShowWifiEi(message);
  world_trade_upload_test::gWtUpFatals++;
  world_trade_upload_test::gWtUpFatalError = message;
  return FALSE;
}

static bool WtUpAnswered(s32 *result) {
  WorldTradeWork *w = WorldTrade_GetWork();
  if (!w) return false;
  auto it = world_trade_upload_test::gWtUpAnswers.find(w->sub_seq);
  if (it == world_trade_upload_test::gWtUpAnswers.end()) return false;
  *result = it->second;
  return true;
}
s32 __wrap_XvwTr_IsFinished(void) {
  s32 r;
  return WtUpAnswered(&r) ? 1 : __real_XvwTr_IsFinished();
}
s32 __wrap_XvwTr_GetResult(void) {
  s32 r;
  return WtUpAnswered(&r) ? r : __real_XvwTr_GetResult();
}
u32 __wrap__ZN3kav19GameData_UpdateSaveEPNS_8GameDataE(GameData *gd) {
  if (world_trade_upload_test::gWtUpSaveFails) return 3;
  return __real__ZN3kav19GameData_UpdateSaveEPNS_8GameDataE(gd);
}
}

namespace world_trade_upload_test {
namespace {

constexpr u32 kCardBytes = 0x80000;

std::string WtUpText(QJL_StrBuf *buf) {
  std::string out;
  for (const u16 *p = QJL_StrBufGetStringPtr(buf); *p != 0xFFFF; p++) out += (char)*p;
  return out;
}

class WtUpload : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    UseKitArchive("a/1/9/5");
    UseKitArchive("a/0/9/5");  // the station's graphics
    UseKitArchive("a/0/9/7");  // the species in name order
    hid_ = m2test::QuietInput();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    QJL_NetErrInit(GAMESYS_HEAP);
    saved_ = sys_.procMgr;
    sys_.procMgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    event_ = EventWorldTrade_Create(&sys_, nullptr, 0);
    call_ = ((WorldTradeEventWork *)GameEvent_GetData(event_))->call;
    gWtUpAnswers.clear();
    gWtUpSaveFails = false;
    gWtUpFatals = 0;
    gWtUpCatchFatal = true;
  }
  void TearDown() override {
    gWtUpAnswers.clear();
    gWtUpSaveFails = false;
    gWtUpCatchFatal = false;
    GameEvent_Free(event_);
    // A station left running goes with the machine's reset.
    if (!sys_.procMgr->current) QJL_ProcMgrFree(sys_.procMgr);
    sys_.procMgr = saved_;
    PORT_GameUnlock();
    CreatureGameSystemTest::TearDown();
  }
  VoskParty *Party() { return (VoskParty *)call_.partySave; }
  WorldTradeData *Block() { return (WorldTradeData *)call_.worldTrade; }
  void AddToParty(u16 species, u32 pid) {
    PartyVsk c{};
    VoskParty_CreateVsk(&c, species, 12, 0x1234, 0, pid);
    VoskParty_AddVsk(Party(), &c);
  }
  // A save the card commits, as the one a later operation must keep.
  void CommitSave() {
    GameData *gd = GSYS_GetGameData(&sys_);
    GameData_StartSave(gd);
    for (int i = 0; i < 5000 && GameData_UpdateSave(gd) != 2; i++) {
    }
  }
  // What the card holds, read by a fresh control (the station's blocks are
  // the old control's: nothing may run on them afterwards).
  SaveControl *Reload() {
    SaveControl_Free();
    return SaveControl_Create(7);
  }
  std::vector<u8> Card() {
    std::vector<u8> bytes(kCardBytes);
    EXPECT_TRUE(readFlashWaitSuccess(0, bytes.data(), kCardBytes, [](int) {}));
    return bytes;
  }
  // One frame; true when the fatal exit was asked for in it.
  bool Frame(u32 keys = 0) {
    const int fatals = gWtUpFatals;
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    NetDefine_Update();
    QJL_NetErrUpdate();
    QJL_ProcMgrUpdate(sys_.procMgr);
    QJL_WipeMain();
    QJL_SndUpdate();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    if (gWtUpFatals != fatals) {
      EXPECT_EQ(gWtUpFatalError, 41);
    }
    return gWtUpFatals != fatals;
  }
  // The station started as its field event does, its first screen
  // replaced by `screen` in `mode`, and that screen's Init run.
  WorldTradeWork *Start(u32 screen, u32 mode) {
    QJL_ProcMgrQueueProc(sys_.procMgr, WIFI_WORLD_TRADE_OVERLAY, &WORLDTRADE_PROC_FUNCTIONS, &call_);
    Frame();
    WorldTradeWork *w = WorldTrade_GetWork();
    if (!w) return nullptr;
    w->sub_process = (s32)screen;
    WorldTrade_SubProcessChange(w, screen, mode);
    Frame();
    // The screen's fade ends; the next frame runs its step.
    for (int i = 0; i < 100 && !QJL_WipeIsFinished(); i++) QJL_WipeMain();
    Frame();
    return w;
  }
  // Frames until the error screen shows or the step leaves `while_in`
  // (none: -1); the frames run.
  u32 RunUntilFatal(WorldTradeWork *w, u32 limit, bool *fatal) {
    *fatal = false;
    for (u32 f = 1; f <= limit; f++) {
      if (Frame()) {
        *fatal = true;
        return f;
      }
      if (WorldTrade_GetWork() != w) return f;
    }
    return limit;
  }
  GameEvent *event_ = nullptr;
  WorldTradeCall call_{};
  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *saved_ = nullptr;
};

// ---------------------------------------------------------------- creature moves

TEST_F(WtUpload, ADepositLeavesThePartyOrTheBoxAndOnlyAStoringOneReachesTheBlock) {
  QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  const struct {
    u16 box_no;
    u32 store;
  } cases[] = {{255, 1}, {255, 0}, {4, 1}, {4, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.box_no << " store " << c.store);
    VoskParty_InitCore(Party(), 6);
    WorldTradeData_Init(Block());
    AddToParty(25, 0x100);
    AddToParty(133, 0x200);
    PartyVsk boxed{};
    VoskParty_CreateVsk(&boxed, 152, 30, 0x1234, 0, 0x300);
    BoxSaveAccessor_SetVsk(call_.boxes, 4, 7, VoskParty_GetBoxVsk(&boxed));
    WorldTradeData before;
    std::memcpy(&before, Block(), sizeof before);
    WorldTradeWork w{};
    w.param = &call_;
    w.box_no = c.box_no;
    w.box_pos = c.box_no == 255 ? 0 : 7;
    Upload_UploadVoskelDataDelete(&w, c.store);
    const u32 gone = c.box_no == 255 ? 25 : 152;
    EXPECT_EQ(WorldTradeData_GetFlag(Block()), c.store);
    if (c.store) {
      EXPECT_EQ(VoskParty_GetParam(WorldTradeData_GetVskPtr(Block()), 5, nullptr), gone);
    } else {
      EXPECT_EQ(std::memcmp(&before, Block(), sizeof before), 0) << "the block is left alone";
    }
    if (c.store) {
      EXPECT_EQ(VoskParty_GetParam(WorldTradeData_GetVskPtr(Block()), 158, nullptr), c.box_no == 255 ? 12u : 30u);
    }
    EXPECT_EQ(VoskParty_GetVskCount(Party()), c.box_no == 255 ? 1u : 2u);
    EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(Party(), 0), 5, nullptr), c.box_no == 255 ? 133u : 25u);
    EXPECT_EQ(BoxSaveAccessor_GetVskParam(call_.boxes, 4, 7, 5, nullptr), c.box_no == 255 ? 152u : 0u);
  }
  QJL_HeapDelete(WORLDTRADE_HEAP);
}

TEST_F(WtUpload, AReceivedCreatureGoesToThePartyOrTheFirstFreeBoxSlot) {
  QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  const struct {
    u32 members;
    bool traded, exchange;
    u32 box_no, box_pos;
  } cases[] = {{2, false, false, 255, 2}, {2, true, false, 255, 2}, {6, true, false, 0, 1}, {6, false, true, 0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.members << " members, traded " << c.traded << " exchange " << c.exchange);
    VoskParty_InitCore(Party(), 6);
    for (u32 i = 0; i < c.members; i++) AddToParty(25, 0x100 + i);
    BoxSaveAccessor_SetVsk(call_.boxes, 0, 0, VoskParty_GetBoxVsk(VoskParty_GetVsk(Party(), 0)));
    BoxSaveAccessor_ClearVsk(call_.boxes, 0, 1);
    WorldTradeData_Init(Block());
    WorldTradeData_SetFlag(Block(), 1);
    WorldTradeData_SetDepositTradeDate(Block(), 0x11111111);
    WorldTradeData_SetExchangeDate(Block(), 0x22222222);
    PartyVsk in{};
    VoskParty_CreateVsk(&in, 152, 20, 0x9999, 0, 0x777);
    const u32 friendship = 3;
    VoskParty_SetParam(&in, 9, &friendship);
    WorldTradeWork w{};
    w.param = &call_;
    if (c.exchange) Upload_ExchangeVoskelDataAdd(&w, &in);
    else Upload_DownloadVoskelDataAdd(&w, &in, 0, c.traded);
    EXPECT_EQ(w.recv_box_no, c.box_no);
    EXPECT_EQ(w.recv_box_pos, c.box_pos);
    const u32 want = c.traded || c.exchange ? 70u : 3u;
    const u32 got = c.box_no == 255 ? VoskParty_GetParam(VoskParty_GetVsk(Party(), c.box_pos), 9, nullptr)
                                    : BoxSaveAccessor_GetVskParam(call_.boxes, c.box_no, c.box_pos, 9, nullptr);
    EXPECT_EQ(got, want);
    EXPECT_EQ(WorldTradeData_GetFlag(Block()), c.exchange ? 1u : 0u) << "an exchange leaves the deposit alone";
    // The date substitute gives none: a written date reads 0.
    EXPECT_EQ(Block()->depositDate, c.traded ? 0u : 0x11111111u);
    EXPECT_EQ(Block()->exchangeDate, c.exchange ? 0u : 0x22222222u);
    BoxSaveAccessor_ClearVsk(call_.boxes, 0, 0);
    BoxSaveAccessor_ClearVsk(call_.boxes, 0, 1);
  }
  EXPECT_EQ(Upload_PackTradeDate(2026, 12, 31, 4), 0xEA0C1F04u);
  QJL_HeapDelete(WORLDTRADE_HEAP);
}

TEST_F(WtUpload, ATradeCountsItsRecordAndGivesTheMedalOnlyForTheOtherEditionsPartners) {
  QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  RecordBlock *records = (RecordBlock *)call_.trainerCard;
  MedalBox *medals = SaveControl_GetMedalBox(call_.save);
  RuderEdazuSurvey *survey = (RuderEdazuSurvey *)call_.survey;
  const bool morvane = QZ_EDITION == 23;
  const struct {
    u8 version, country;
    bool medal;
  } cases[] = {{20, 0, morvane}, {21, 7, !morvane}, {22, 7, morvane}, {23, 7, !morvane}, {10, 7, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << (int)c.version << " country " << (int)c.country);
    MedalBox_Init(medals);
    const u32 before = RecordGet(records, 16);
    XvwTrData partner{};
    VoskParty_CreateVsk((PartyVsk *)partner.vsk, 152, 20, 0x9999, 0, 0x777);
    partner.version = c.version;
    partner.country = c.country;
    partner.province = 2;
    partner.trainer_id = 0x4242;
    partner.trainer_name[0] = 'P';
    partner.trainer_name[1] = 0xFFFF;
    WorldTradeWork w{};
    w.param = &call_;
    Upload_WifiHistoryDataSet(survey, &partner);
    Upload_MakeTradeExchangeInfo(&w, (PartyVsk *)partner.vsk, &partner, nullptr);
    EXPECT_EQ(RecordGet(records, 16), before + 1);
    EXPECT_EQ(MedalBox_GetMedalStatus(medals, 165) != 0, c.medal);
    EXPECT_EQ(RuderEdazu_GetRegionState(survey, c.country, 2), c.country ? 1u : 0u);
  }
  QJL_HeapDelete(WORLDTRADE_HEAP);
}

// ---------------------------------------------------------------- the Upload screen offline

// Offline no request finishes: each ends in the fatal error on its 3600th
// waiting frame, with the save on the card as it was.
TEST_F(WtUpload, OfflineEveryRequestEndsInTheFatalErrorAfterItsLimit) {
  const struct {
    u32 mode;
    s32 step, waits_in;
  } cases[] = {
      {7, UPLOAD_SEQ_UPLOAD_START, UPLOAD_SEQ_UPLOAD_RESULT},
      {8, UPLOAD_SEQ_DOWNLOAD_START, UPLOAD_SEQ_DOWNLOAD_RESULT},
      {9, UPLOAD_SEQ_EXCHANGE_START, UPLOAD_SEQ_EXCHANGE_RESULT},
      {11, UPLOAD_SEQ_SERVER_TRADE_CHECK, UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT},
  };
  AddToParty(25, 0x100);
  AddToParty(133, 0x200);
  const std::vector<u8> card = Card();
  WorldTradeWork *w = Start(WT_SUB_UPLOAD, 7);
  ASSERT_NE(w, nullptr);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    w->sub_process_mode = c.mode;
    w->box_no = 255;
    w->box_pos = 1;
    w->sub_seq = c.step;
    bool fatal = false;
    RunUntilFatal(w, 5000, &fatal);
    ASSERT_TRUE(fatal);
    EXPECT_EQ(w->sub_seq, c.waits_in);
    EXPECT_EQ(w->poll_frames, 3600) << "on the 3600th waiting frame";
    EXPECT_FALSE(Frame()) << "shown once";
  }
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 2u);
  EXPECT_EQ(WorldTradeData_GetFlag(Block()), 0u);
  EXPECT_TRUE(Card() == card) << "the card keeps its save";
}

// The requests' messages and the turning wait icon need the screen's own
// message window: four rows over the lower edge, framed.
TEST_F(WtUpload, TheUploadScreensMessageWindowIsFramedAndCarriesTheWaitIcon) {
  AddToParty(25, 0x100);
  AddToParty(133, 0x200);
  WorldTradeWork *w = Start(WT_SUB_UPLOAD, 11);
  ASSERT_NE(w, nullptr);
  for (int f = 0; f < 60 && w->sub_seq != UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT; f++) ASSERT_FALSE(Frame());
  ASSERT_EQ(w->sub_seq, UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT) << "waiting for the service";
  ASSERT_NE(w->talk_win, nullptr);
  EXPECT_EQ(BmpWin_GetPosY(w->talk_win), 19u);
  EXPECT_NE(w->time_icon, nullptr) << "the wait shows the icon";
  const u16 *scr = QJL_BGSysIsScrHeapExists(0);
  ASSERT_NE(scr, nullptr);
  EXPECT_EQ(scr[18 * 32 + 1], (u16)(WT_FRAME_PALETTE << 12 | WT_FRAME_CHAR)) << "the frame's corner";
  EXPECT_EQ(scr[23 * 32 + 29], (u16)(WT_FRAME_PALETTE << 12 | (WT_FRAME_CHAR + 8)));
}

// Offline the name check answers 3, never 2: after 3601 frames it gives
// error -5, its text, and a new login.
TEST_F(WtUpload, OfflineTheNameCheckEndsWithItsErrorAndANewLogin) {
  WorldTradeWork *w = Start(WT_SUB_UPLOAD, 7);
  ASSERT_NE(w, nullptr);
  w->sub_seq = UPLOAD_SEQ_NAME_CHECK_START;
  u32 f = 0;
  for (; f < 5000 && w->error_code == 0; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(w->error_code, -5);
  EXPECT_EQ(w->poll_frames, 3601);
  Frame();
  EXPECT_EQ(w->sub_process_next, (u32)WT_SUB_ENTER);
  EXPECT_EQ(w->sub_process_mode, (u32)WT_MODE_RELOGIN);
  EXPECT_EQ(WtUpText(w->expand_buf), "W163");
}

// The content check before a deposit (mode 7) or an exchange (mode 9),
// from the screen's first step: offline the login never fetched a service
// token, so the check is never sent and reads as done with status 0. That
// is an HTTP error: its network error is shown, the service is cancelled
// (which offline never answers) and the station logs in again; nothing is
// deposited and the card keeps its save.
class WtUploadContentCheck : public WtUpload, public testing::WithParamInterface<u32> {};

TEST_P(WtUploadContentCheck, OfflineEndsAsAnHttpErrorAndANewLogin) {
  const u32 mode = GetParam();
  AddToParty(25, 0x100);
  AddToParty(133, 0x200);
  CommitSave();
  const std::vector<u8> card = Card();
  m2test::gErrScreenPressIn = 3;
  gQJLNetErr.message = 0;
  WorldTradeWork *w = Start(WT_SUB_UPLOAD, mode);
  ASSERT_NE(w, nullptr);
  std::memcpy(w->upload_data.vsk, VoskParty_GetVsk(Party(), 1), sizeof w->upload_data.vsk);
  w->box_no = 255;
  w->box_pos = 1;
  u32 f = 0;
  for (; f < 200 && w->sub_seq != UPLOAD_SEQ_CANCEL_WAIT; f++) ASSERT_FALSE(Frame());
  ASSERT_EQ(w->sub_seq, UPLOAD_SEQ_CANCEL_WAIT);
  EXPECT_EQ(gQJLNetErr.message, 67) << "an HTTP status other than 200";
  EXPECT_EQ(w->http_work, nullptr) << "the request is freed";
  EXPECT_EQ(std::memcmp(w->trade_vsk, w->upload_data.vsk, sizeof w->upload_data.vsk), 0) << "the offered creature is kept";
  EXPECT_EQ(w->error_code, 0);
  EXPECT_EQ(w->sub_process_next, (u32)WT_SUB_ENTER);
  EXPECT_EQ(w->sub_process_mode, (u32)WT_MODE_RELOGIN);
  // The cancel's own limit ends the service without the fatal error.
  for (f = 0; f < 4000 && w->sub_seq == UPLOAD_SEQ_CANCEL_WAIT; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(f, 3600u);
  for (f = 0; f < 200 && w->sub_process != (s32)WT_SUB_ENTER; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(w->sub_process, (s32)WT_SUB_ENTER) << "a new login";
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 2u);
  EXPECT_EQ(WorldTradeData_GetFlag(Block()), 0u);
  EXPECT_EQ(gWtUpFatals, 0);
  m2test::gErrScreenPressIn = -1;
  EXPECT_TRUE(Card() == card) << "the card keeps its save";
}

INSTANTIATE_TEST_SUITE_P(DepositAndExchange, WtUploadContentCheck, testing::Values(7u, 9u));

// ---------------------------------------------------------------- answered requests

// Answers the steps do not look for, and a confirmed deposit: only the
// confirmed one reaches the save a fresh load of the card finds.
struct WtUpAnswerCase {
  const char *name;
  std::map<s32, s32> answers;
  bool save_fails, fatal;
  s32 stop_at;
  u32 next, members;
};
class WtUploadAnswers : public WtUpload, public testing::WithParamInterface<WtUpAnswerCase> {};

TEST_P(WtUploadAnswers, OnlyAConfirmedDepositReachesTheCard) {
  const WtUpAnswerCase &c = GetParam();
  AddToParty(25, 0x100);
  AddToParty(133, 0x200);
  CommitSave();
  const std::vector<u8> before = Card();
  WorldTradeWork *w = Start(WT_SUB_UPLOAD, 7);
  ASSERT_NE(w, nullptr);
  w->box_no = 255;
  w->box_pos = 1;
  w->sub_seq = UPLOAD_SEQ_UPLOAD_START;
  gWtUpAnswers = c.answers;
  gWtUpSaveFails = c.save_fails;
  bool fatal = false;
  for (u32 f = 0; f < 4000 && !fatal && w->sub_seq != c.stop_at; f++) fatal = Frame();
  EXPECT_EQ(fatal, c.fatal);
  if (!c.fatal) {
    ASSERT_FALSE(Frame());
    EXPECT_EQ(w->sub_process_next, c.next);
  }
  auto finish = c.answers.find(UPLOAD_SEQ_UPLOAD_FINISH_RESULT);
  if (!c.fatal && finish != c.answers.end() && finish->second != 0) {
    EXPECT_EQ(w->error_code, finish->second);
    EXPECT_EQ(WtUpText(w->expand_buf), finish->second == -12 ? "W160" : "W164");
  }
  EXPECT_FALSE(GameData_CheckEventsPaused(GSYS_GetGameData(&sys_))) << "no save is left running";
  gWtUpAnswers.clear();
  gWtUpSaveFails = false;
  // Without a prepared save nothing is written; a cancelled prepared save
  // leaves the card's last commit as what a load finds (below).
  if (c.members == 2 && finish == c.answers.end()) {
    EXPECT_TRUE(Card() == before) << "the card's save bytes are unchanged";
  }
  SaveControl *card = Reload();
  VoskParty *party = (VoskParty *)SaveControl_GetVoskPartySave(card);
  EXPECT_EQ(VoskParty_GetVskCount(party), c.members);
  EXPECT_EQ(WorldTradeData_GetFlag(SaveControl_GetWorldTradeData(card)), c.members == 1 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    WtUp, WtUploadAnswers,
    testing::Values(
        WtUpAnswerCase{"confirmed", {{UPLOAD_SEQ_UPLOAD_RESULT, 0}, {UPLOAD_SEQ_UPLOAD_FINISH_RESULT, 0}}, false, false,
                       UPLOAD_SEQ_END, WT_SUB_DEMO, 1},
        WtUpAnswerCase{"save_fails", {{UPLOAD_SEQ_UPLOAD_RESULT, 0}}, true, true, -1, 0, 2},
        WtUpAnswerCase{"finish_minus12", {{UPLOAD_SEQ_UPLOAD_RESULT, 0}, {UPLOAD_SEQ_UPLOAD_FINISH_RESULT, -12}}, false,
                       false, UPLOAD_SEQ_RETURN_TITLE_MESSAGE, WT_SUB_TITLE, 2},
        WtUpAnswerCase{"finish_minus4", {{UPLOAD_SEQ_UPLOAD_RESULT, 0}, {UPLOAD_SEQ_UPLOAD_FINISH_RESULT, -4}}, false,
                       false, UPLOAD_SEQ_RETURN_TITLE_MESSAGE, WT_SUB_TITLE, 2},
        WtUpAnswerCase{"unlisted_result", {{UPLOAD_SEQ_UPLOAD_RESULT, -3}}, false, true, -1, 0, 2}),
    [](const testing::TestParamInfo<WtUpAnswerCase> &i) { return std::string(i.param.name); });

TEST_F(WtUpload, AConfirmedDepositCountsItsRecordAndLeadsToItsDemo) {
  AddToParty(25, 0x100);
  AddToParty(133, 0x200);
  WorldTradeWork *w = Start(WT_SUB_UPLOAD, 7);
  ASSERT_NE(w, nullptr);
  w->box_no = 255;
  w->box_pos = 1;
  w->sub_seq = UPLOAD_SEQ_UPLOAD_START;
  gWtUpAnswers = {{UPLOAD_SEQ_UPLOAD_RESULT, 0}, {UPLOAD_SEQ_UPLOAD_FINISH_RESULT, 0}};
  bool fatal = false;
  for (u32 f = 0; f < 2000 && !fatal && w->sub_process_next != WT_SUB_DEMO; f++) fatal = Frame();
  EXPECT_FALSE(fatal);
  EXPECT_EQ(w->sub_process_next, (u32)WT_SUB_DEMO);
  EXPECT_EQ(w->sub_process_mode, 7u);
  EXPECT_EQ(w->deposited_flag, 1u);
  EXPECT_EQ(VoskParty_GetParam(WorldTradeData_GetVskPtr(Block()), 5, nullptr), 133u);
  EXPECT_EQ(RecordGet((RecordBlock *)call_.trainerCard, 28), 1u);
}

// A creature that must come back to a full card stays on the service.
TEST_F(WtUpload, ATakeBackOrGiveBackWithoutRoomKeepsTheDeposit) {
  for (u32 i = 0; i < 6; i++) AddToParty(25, 0x100 + i);
  while (BoxSaveAccessor_GetAvailableBoxCount(call_.boxes) < BOX_COUNT) BoxSaveAccessor_UnlockMoreBoxes(call_.boxes);
  for (u32 b = 0; b < BOX_COUNT; b++)
    for (u32 s = 0; s < BOX_SLOTS; s++)
      BoxSaveAccessor_SetVsk(call_.boxes, b, s, VoskParty_GetBoxVsk(VoskParty_GetVsk(Party(), 0)));
  const struct {
    u32 mode;
    s32 step, answer_step, answer;
  } cases[] = {{8, UPLOAD_SEQ_DOWNLOAD_START, UPLOAD_SEQ_DOWNLOAD_RESULT, 0},
               {11, UPLOAD_SEQ_SERVER_TRADE_CHECK, UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT, -3}};
  WorldTradeWork *w = Start(WT_SUB_UPLOAD, 8);
  ASSERT_NE(w, nullptr);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    PartyVsk kept{};
    VoskParty_CreateVsk(&kept, 152, 20, 0x1234, 0, 0x900);
    WorldTradeData_SetVsk(Block(), &kept);
    WorldTradeData_SetFlag(Block(), 1);
    w->sub_process_mode = c.mode;
    w->sub_seq = c.step;
    gWtUpAnswers = {{c.answer_step, c.answer}};
    for (u32 f = 0; f < 30 && w->sub_seq != UPLOAD_SEQ_MESSAGE_WAIT_BUTTON; f++) ASSERT_FALSE(Frame());
    EXPECT_EQ(w->sub_seq, UPLOAD_SEQ_MESSAGE_WAIT_BUTTON);
    EXPECT_EQ(WtUpText(w->expand_buf), "W35");
    EXPECT_EQ(WorldTradeData_GetFlag(Block()), 1u) << "the card still counts the deposit";
    EXPECT_EQ(VoskParty_GetVskCount(Party()), 6u);
    gWtUpAnswers.clear();
  }
}


// ---------------------------------------------------------------- the Search screen

// Offline the search never finishes: twice the other requests' limit.
TEST_F(WtUpload, OfflineASearchEndsInTheFatalErrorAfter7200Frames) {
  WorldTradeWork *w = Start(WT_SUB_SEARCH, 13);
  ASSERT_NE(w, nullptr);
  w->search_key.species = 25;
  w->sub_seq = SEARCH_SEQ_SEARCH_CHECK;
  bool fatal = false;
  RunUntilFatal(w, 9000, &fatal);
  ASSERT_TRUE(fatal);
  EXPECT_EQ(w->sub_seq, SEARCH_SEQ_SERVER_RESULT);
  EXPECT_EQ(w->poll_frames, 7200);
  EXPECT_EQ(w->last_search & 0xFFFF, 25u) << "the key sent is remembered";
}

// What a search check refuses, and what it lets through.
TEST_F(WtUpload, TheSearchCheckRefusesNoSpeciesAndARepeatedKey) {
  WorldTradeWork *w = Start(WT_SUB_SEARCH, 13);
  ASSERT_NE(w, nullptr);
  const XvwTrWantSimple sent = {25, 3, 11, 20, 0};
  std::memcpy(&w->last_search, &sent, 4);
  std::memcpy(&w->last_search_levels, &sent.level_max, 2);
  w->last_search_country = 0;
  const struct {
    XvwTrWantSimple key;
    u32 country;
    const char *text;
    s32 next;
  } cases[] = {
      {{0, 3, 0, 0, 0}, 0, "W12", SEARCH_SEQ_MAIN},
      {{25, 3, 11, 20, 0}, 0, "W39", SEARCH_SEQ_MAIN},
      {{25, 3, 11, 20, 9}, 0, "W39", SEARCH_SEQ_MAIN},
      {{25, 3, 11, 20, 0}, 7, "W13", SEARCH_SEQ_SERVER_QUERY},
      {{25, 1, 11, 20, 0}, 0, "W13", SEARCH_SEQ_SERVER_QUERY},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    w->search_key = c.key;
    w->search_country = c.country;
    w->sub_seq = SEARCH_SEQ_SEARCH_CHECK;
    ASSERT_FALSE(Frame());
    EXPECT_EQ(WtUpText(w->expand_buf), c.text);
    EXPECT_EQ(w->sub_seq_next, (u32)c.next);
  }
}

// A quick answer still waits for the search sound; a refused search may
// be sent again at once.
TEST_F(WtUpload, SearchResultsWaitForTheSoundAndARefusalAllowsTheSameSearch) {
  WorldTradeWork *w = Start(WT_SUB_SEARCH, 13);
  ASSERT_NE(w, nullptr);
  w->search_key = {25, 3, 0, 0, 0};
  w->sub_seq = SEARCH_SEQ_SEARCH_CHECK;
  gWtUpAnswers = {{SEARCH_SEQ_SERVER_RESULT, 3}};
  u32 f = 0;
  for (; f < 400 && w->sub_seq != SEARCH_SEQ_RESULT_MESSAGE_WAIT; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(w->search_result_count, 3);
  EXPECT_GE(f, 118u) << "the results wait for the search sound";
  Frame();
  EXPECT_EQ(WtUpText(w->expand_buf), "W36");
  const u16 *buttons = QJL_BGSysIsScrHeapExists(1);
  ASSERT_NE(buttons, nullptr);
  auto viewPalette = [&] { return buttons[2 * 32 + 17] >> 12; };
  EXPECT_EQ(viewPalette(), 0) << "results: the view button can be pressed";

  gWtUpAnswers = {{SEARCH_SEQ_SERVER_RESULT, -12}};
  w->search_key = {26, 3, 0, 0, 0};
  w->sub_seq = SEARCH_SEQ_SEARCH_CHECK;
  for (f = 0; f < 400 && w->sub_seq != SEARCH_SEQ_QUERY_FAILURE; f++) ASSERT_FALSE(Frame());
  Frame();
  EXPECT_EQ(WtUpText(w->expand_buf), "W44");
  EXPECT_EQ(w->search_result_count, 0);
  EXPECT_EQ(viewPalette(), 2) << "no results: the view button is greyed";
  w->sub_seq = SEARCH_SEQ_SEARCH_CHECK;
  Frame();
  EXPECT_EQ(WtUpText(w->expand_buf), "W13") << "the same conditions go again";
}

// Results counted while their view is not allowed would leave the screen
// faded out: from the Title they are dropped.
TEST_F(WtUpload, EnteringTheSearchFromTheTitleDropsResultsThatCannotBeViewed) {
  const struct {
    u32 mode, view_ok;
    s32 count;
  } cases[] = {{13, 0, 0}, {13, 1, 4}, {15, 0, 4}};
  WorldTradeWork *w = Start(WT_SUB_SEARCH, 13);
  ASSERT_NE(w, nullptr);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " view " << c.view_ok);
    w->sub_process_mode = c.mode;
    w->result_view_ok = c.view_ok;
    w->search_result_count = 4;
    WorldTrade_Search_Init(w, 0);
    EXPECT_EQ(w->search_result_count, c.count);
  }
}

// The wanted species comes from the input lists by keys: a species of
// either sex leaves the sex open, one of a fixed sex sets it; B on the
// groups keeps the species chosen before. Each ends back on the screen.
TEST_F(WtUpload, TheSpeciesListSetsTheSearchedSpeciesOrCancelsBack) {
  for (u32 species : {1u, 2u}) VoskZuv_SetSeenSex((VoskZuvSave *)call_.index, species, 0, FALSE);
  WorldTradeWork *w = Start(WT_SUB_SEARCH, 13);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->input_work, nullptr);
  auto until = [&](auto done, u32 limit) {
    for (u32 f = 0; f < limit; f++) {
      if (done()) return true;
      EXPECT_FALSE(Frame());
    }
    return done();
  };
  auto toMain = [&] { return until([&] { return w->sub_seq == SEARCH_SEQ_MAIN; }, 120); };
  const struct {
    std::vector<u32> list_keys;  // on the species list; none: B on the groups
    u16 species;
    u8 sex;
  } cases[] = {
      {{KEY_A}, 1, 3},
      {{KEY_DOWN, KEY_A}, 2, 1},
      {{}, 2, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "species " << c.species);
    ASSERT_TRUE(toMain());
    EXPECT_EQ(w->search_cursor_column, 0);
    EXPECT_EQ(w->search_cursor_left, 0);
    Frame(KEY_A);
    ASSERT_TRUE(until([&] { return w->sub_seq == SEARCH_SEQ_SPECIES_WAIT && w->input_work->step == 7; }, 120));
    if (c.list_keys.empty()) {
      Frame(KEY_B);
    } else {
      Frame(KEY_A);  // group 0, one headword: straight to its list
      ASSERT_TRUE(until([&] { return w->input_work->step == 15; }, 120));
      EXPECT_EQ(w->input_work->item_count, 2u);
      for (u32 k : c.list_keys) Frame(k);
    }
    ASSERT_TRUE(toMain());
    EXPECT_EQ(w->search_key.species, c.species);
    EXPECT_EQ(w->search_key.sex, c.sex);
  }
}

// ---------------------------------------------------------------- the own-deposit screen

// B leaves without the service; a deposit holding mail cannot come back to
// a full party; otherwise yes takes it back through the service.
struct WtUpMyVoskCase {
  const char *name;
  u32 members, item;
  std::vector<u32> keys;
  u32 next, mode;
  const char *text;
};
class WtUploadMyVosk : public WtUpload, public testing::WithParamInterface<WtUpMyVoskCase> {};

TEST_P(WtUploadMyVosk, TheOwnDepositIsTakenBackOnlyWhereItCanGo) {
  const WtUpMyVoskCase &c = GetParam();
  for (u32 i = 0; i < c.members; i++) AddToParty(25, 0x100 + i);
  PartyVsk kept{};
  VoskParty_CreateVsk(&kept, 152, 20, 0x1234, 0, 0x900);
  VoskParty_SetParam(&kept, 6, &c.item);
  WorldTradeData_SetVsk(Block(), &kept);
  WorldTradeData_SetFlag(Block(), 1);
  WorldTradeWork *w = Start(WT_SUB_MYVOSK, 3);
  ASSERT_NE(w, nullptr);
  // The menus take a key once shown and answer once their flash ends.
  for (u32 k : c.keys) {
    for (int f = 0; f < 30; f++) ASSERT_FALSE(Frame());
    ASSERT_FALSE(Frame(k));
  }
  for (int f = 0; f < 30; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(w->sub_process_next, c.next);
  EXPECT_EQ(w->sub_process_mode, c.mode);
  EXPECT_EQ(WtUpText(w->expand_buf), c.text);
  EXPECT_EQ(w->keep_fade, c.next == WT_SUB_UPLOAD ? 1u : 0u);
  EXPECT_EQ(WorldTradeData_GetFlag(Block()), 1u) << "nothing is sent from this screen";
}

INSTANTIATE_TEST_SUITE_P(
    WtUp, WtUploadMyVosk,
    testing::Values(WtUpMyVoskCase{"B", 1, 0, {KEY_B}, WT_SUB_TITLE, 0, ""},
                    WtUpMyVoskCase{"second_row", 1, 0, {KEY_A, KEY_DOWN, KEY_A}, WT_SUB_TITLE, 0, "W5"},
                    WtUpMyVoskCase{"mail_full_party", 6, 137, {KEY_A, KEY_A}, WT_SUB_MYVOSK, 3, "W42"},
                    WtUpMyVoskCase{"mail_with_room", 5, 137, {KEY_A, KEY_A, KEY_A}, WT_SUB_UPLOAD, 8, "W6"},
                    WtUpMyVoskCase{"no_mail_full_party", 6, 0, {KEY_A, KEY_A, KEY_A}, WT_SUB_UPLOAD, 8, "W6"}),
    [](const testing::TestParamInfo<WtUpMyVoskCase> &i) { return std::string(i.param.name); });

TEST(WtUpMyVoskMarks, TheSexMarkColours) {
  EXPECT_EQ(MyVosk_SexMarkColor(1), 5312);
  EXPECT_EQ(MyVosk_SexMarkColor(2), 3200);
  EXPECT_EQ(MyVosk_SexMarkColor(3), 0);
  EXPECT_EQ(MyVosk_SexMarkColor(0), 0);
}
// ---------------------------------------------------------------- the partner screen

// The keys lead only to results below the count; the one on show and a
// negative figure do nothing; B slides back to the search.
TEST_F(WtUpload, ThePartnerScreenSwitchesOnlyToResultsThatExist) {
  WorldTradeWork *w = Start(WT_SUB_PARTNER, 17);
  ASSERT_NE(w, nullptr);
  w->search_result_count = 3;
  const struct {
    s32 from;
    u32 key;
    s32 to;
  } cases[] = {{0, KEY_LEFT, 0}, {0, KEY_RIGHT, 1}, {2, KEY_RIGHT, 2}, {2, KEY_LEFT, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
    w->search_result_index = c.from;
    w->partner_switch = 0;
    w->sub_seq = 1;
    WorldTrade_SubProcessChange(w, WT_SUB_PARTNER, 17);
    ASSERT_FALSE(Frame(c.key));
    EXPECT_EQ(w->search_result_index, c.to);
    EXPECT_EQ(w->partner_switch, c.to != c.from ? 1 : 0);
    EXPECT_EQ(w->sub_seq, c.to != c.from ? 2 : 1);
  }
  w->search_result_index = 1;
  w->partner_switch = 0;
  for (s32 i : {1, -1, 3, 7}) Partner_DecidePartner(w, i);
  EXPECT_EQ(w->search_result_index, 1);
  EXPECT_EQ(w->partner_switch, 0);
  w->sub_seq = 1;
  ASSERT_FALSE(Frame(KEY_B));
  for (int f = 0; f < 40 && w->sub_process_next != WT_SUB_SEARCH; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(w->sub_process_next, (u32)WT_SUB_SEARCH);
  EXPECT_EQ(w->sub_process_mode, 15u);
  EXPECT_EQ(w->slide_offset, 16);
}

// ---------------------------------------------------------------- the status call and the demo

// The status screen gets the party's count or a whole box, and the Box
// screen's cursor follows the creature last shown.
TEST_F(WtUpload, TheStatusCallShowsThePartyOrABoxAndReturnsToTheLastCreature) {
  AddToParty(25, 0x100);
  AddToParty(133, 0x200);
  AddToParty(152, 0x300);
  QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  const struct {
    u16 box_no, box_pos;
    u8 kind, count, last;
  } cases[] = {{255, 1, 1, 3, 2}, {5, 17, 2, 30, 29}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.box_no);
    WorldTradeWork w{};
    w.param = &call_;
    w.box_no = c.box_no;
    w.box_pos = c.box_pos;
    w.sub_process = WT_SUB_STATUS;
    w.sub_process_mode = 6;
    w.child_proc_manager = QJL_ProcMgrCreate(WORLDTRADE_HEAP);
    EXPECT_EQ(WorldTrade_Status_Init(&w, 0), WT_STEP_FADE_IN);
    VStatusParam *p = (VStatusParam *)w.child_param;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sourceKind, c.kind);
    EXPECT_EQ(p->count, c.count);
    EXPECT_EQ(p->index, c.box_pos);
    EXPECT_EQ(p->mode, 1);
    EXPECT_EQ(w.sublcd_readd, 1u);
    w.child_proc_state = 1;
    EXPECT_EQ(WorldTrade_Status_Main(&w, 0), WT_SEQ_STAY);
    w.child_proc_state = 0;
    EXPECT_EQ(WorldTrade_Status_Main(&w, 0), WT_SEQ_END);
    EXPECT_EQ(w.sub_process_next, (u32)WT_SUB_BOX);
    EXPECT_EQ(w.sub_process_mode, 6u);
    p->index = c.last;
    WorldTrade_Status_End(&w, 0);
    EXPECT_EQ(w.box_pos, c.last);
    EXPECT_EQ(w.child_param, nullptr);
    WorldTrade_ExitGraphics(&w);
  }
}

// After the trade scene: a deposit never checks an evolution; a creature
// received back checks it once, only when it is another creature.
TEST_F(WtUpload, TheDemoChecksAnEvolutionOnlyForAnotherCreatureAndOnce) {
  QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  PartyVsk kept{};
  VoskParty_CreateVsk(&kept, 152, 20, 0x1234, 0, 0x900);
  WorldTradeData_SetVsk(Block(), &kept);
  const struct {
    u32 mode;
    u16 species;
    u32 pid, evolve_check, after;
  } cases[] = {{7, 152, 0x900, 1, 1}, {8, 152, 0x900, 1, 1}, {8, 152, 0x901, 1, 0}, {8, 25, 0x900, 1, 0}, {8, 25, 0x900, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " species " << c.species);
    WorldTradeWork w{};
    w.param = &call_;
    w.sub_process_mode = c.mode;
    w.evolve_check = c.evolve_check;
    VoskParty_CreateVsk((PartyVsk *)w.upload_data.vsk, c.species, 20, 0x1234, 0, c.pid);
    w.sub_seq = 0;
    EXPECT_EQ(WorldTrade_Demo_Main(&w, 0), WT_SEQ_END);
    EXPECT_EQ(w.sub_process_next, (u32)WT_SUB_TITLE);
    EXPECT_EQ(w.evolve_check, c.after);
  }
}

// After an evolution the creature is stored where the received one went.
TEST_F(WtUpload, AnEvolvedCreatureIsStoredInPlaceOfTheReceivedOne) {
  QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  AddToParty(25, 0x100);
  AddToParty(133, 0x200);
  WorldTradeWork w{};
  w.param = &call_;
  w.sub_process_mode = 8;
  w.sub_seq = 1;
  w.recv_box_no = 255;
  w.recv_box_pos = 1;
  VoskParty_CreateVsk((PartyVsk *)w.upload_data.vsk, 153, 21, 0x1234, 0, 0x901);
  EXPECT_EQ(WorldTrade_Demo_Main(&w, 0), WT_SEQ_END);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(Party(), 1), 5, nullptr), 153u);
  EXPECT_EQ(w.sub_process_next, (u32)WT_SUB_UPLOAD);
  EXPECT_EQ(w.sub_process_mode, 12u);
  w.sub_process_mode = 8;
  w.recv_box_no = 2;
  w.recv_box_pos = 4;
  BoxSaveAccessor_SetVsk(call_.boxes, 2, 4, VoskParty_GetBoxVsk(VoskParty_GetVsk(Party(), 0)));
  w.sub_seq = 1;
  EXPECT_EQ(WorldTrade_Demo_Main(&w, 0), WT_SEQ_END);
  u32 box = 0, slot = 0;
  bool found = false;
  for (box = 0; box < 8 && !found; box++)
    for (slot = 0; slot < BOX_SLOTS && !found; slot++)
      found = BoxSaveAccessor_GetVskParam(call_.boxes, box, slot, 5, nullptr) == 153;
  EXPECT_TRUE(found) << "in the first free slot";
  EXPECT_NE(BoxSaveAccessor_GetVskParam(call_.boxes, 2, 4, 5, nullptr), 25u) << "the received one's slot is cleared";
}

// The save after the trade scene (mode 12): the wireless icon goes to the
// upper screen wherever the partner screen left it, and the save is
// committed before the station returns to its title.
TEST_F(WtUpload, TheSaveAfterTheDemoShowsTheIconAboveAndCommits) {
  AddToParty(25, 0x100);
  CommitSave();
  AddToParty(133, 0x200);
  WmIcon_SetScreen(FALSE, GAMESYS_HEAP);  // as the partner screen leaves it
  WorldTradeWork *w = Start(WT_SUB_UPLOAD, 12);
  ASSERT_NE(w, nullptr);
  for (u32 f = 0; f < 30 && w->sub_process_next != WT_SUB_TITLE; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(w->sub_process_next, (u32)WT_SUB_TITLE);
  EXPECT_EQ(WtUpText(w->expand_buf), "W154");
  const u32 select = GX_GetDispSelect();
  for (s32 s : {0, 1}) {
    GX_SetDispSelect(s);
    EXPECT_EQ(WmIcon_GetEngine(), (u32)(s == 0 ? WMICON_ENGINE_SUB : WMICON_ENGINE_MAIN))
        << "on the upper screen, display selection " << s;
  }
  GX_SetDispSelect(select);
  for (u32 f = 0; f < 400 && w->sub_process != (s32)WT_SUB_TITLE; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(w->sub_process, (s32)WT_SUB_TITLE);
  SaveControl *card = Reload();
  EXPECT_EQ(VoskParty_GetVskCount((VoskParty *)SaveControl_GetVoskPartySave(card)), 2u) << "the save was committed";
}

// The deposit check's answers: a deposit gone from the service comes back
// (-3) or is lost (-4) with a save of its own; one the card already took
// back is deleted there; a traded one brings its creature.
struct WtUpCheckCase {
  const char *name;
  std::map<s32, s32> answers;
  u32 block_flag, deposited;
  s32 stop_at;
  u32 members, block_after;
  const char *text;
};
class WtUploadCheck : public WtUpload, public testing::WithParamInterface<WtUpCheckCase> {};

TEST_P(WtUploadCheck, TheDepositCheckSettlesTheCardWithTheService) {
  const WtUpCheckCase &c = GetParam();
  AddToParty(25, 0x100);
  PartyVsk kept{};
  VoskParty_CreateVsk(&kept, 152, 20, 0x1234, 0, 0x900);
  WorldTradeData_SetVsk(Block(), &kept);
  WorldTradeData_SetFlag(Block(), c.block_flag);
  WorldTradeWork *w = Start(WT_SUB_UPLOAD, 11);
  ASSERT_NE(w, nullptr);
  w->sub_process_return = 1;
  w->deposited_flag = (u16)c.deposited;
  VoskParty_CreateVsk((PartyVsk *)w->upload_data.vsk, 153, 21, 0x7777, 0, 0x999);
  w->upload_data.is_traded = 1;
  w->upload_data.country = 0;
  w->sub_seq = UPLOAD_SEQ_SERVER_TRADE_CHECK;
  gWtUpAnswers = c.answers;
  for (u32 f = 0; f < 600 && w->sub_seq != c.stop_at; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(w->sub_seq, c.stop_at);
  EXPECT_EQ(VoskParty_GetVskCount(Party()), c.members);
  EXPECT_EQ(WorldTradeData_GetFlag(Block()), c.block_after);
  if (*c.text) {
    EXPECT_EQ(WtUpText(w->expand_buf), c.text);
  }
  EXPECT_EQ(w->deposited_flag, 0u) << "the service holds no deposit any more";
  if (c.stop_at == UPLOAD_SEQ_END) {
    EXPECT_EQ(w->sub_process_next, (u32)WT_SUB_DEMO);
    EXPECT_EQ(w->sub_process_mode, 8u);
    EXPECT_EQ(w->keep_fade, 1u);
    EXPECT_EQ(w->evolve_check, 1u);
    EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(Party(), 1), 5, nullptr), 153u);
    EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(Party(), 1), 9, nullptr), 70u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    WtUp, WtUploadCheck,
    testing::Values(
        WtUpCheckCase{"gone_given_back", {{UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT, -3}}, 1, 1,
                      UPLOAD_SEQ_MESSAGE_WAIT_BUTTON, 2, 0, "W2"},
        WtUpCheckCase{"gone_lost", {{UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT, -4}}, 1, 1, UPLOAD_SEQ_MESSAGE_WAIT_BUTTON,
                      1, 0, "W3"},
        WtUpCheckCase{"already_taken_back",
                      {{UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT, 0}, {UPLOAD_SEQ_SERVER_DOWNLOAD_RESULT, 0}}, 0, 1,
                      UPLOAD_SEQ_SERVER_VOSK_DELETE_WAIT, 1, 0, ""},
        WtUpCheckCase{"traded",
                      {{UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT, 1}, {UPLOAD_SEQ_DOWNLOAD_EX_FINISH_RESULT, 0}}, 1, 1,
                      UPLOAD_SEQ_END, 2, 0, ""}),
    [](const testing::TestParamInfo<WtUpCheckCase> &i) { return std::string(i.param.name); });

}  // namespace
}  // namespace world_trade_upload_test
