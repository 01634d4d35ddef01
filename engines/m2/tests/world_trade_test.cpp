// The trade station: the offline road from its start to the field, the
// outcomes of the service's start-up answers, the texts of service errors,
// the darkened palette and the print slots.
#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>
#include <gtest/gtest.h>
#include "error_screen_keys.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "m2/app_params.h"
#include "m2/bitmap.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/services.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/wifi_list.h"
#include "m2/wifi_login.h"
#include "m2/fade.h"
#include "m2/wordset.h"
#include "m2/wipe.h"
#include "m2/win_frame.h"
#include "m2/world_trade.h"
#include "m2/world_trade_data.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

using namespace QZ_NS;

namespace world_trade_test {
namespace {

TEST(WorldTradeFrame, TheDarkenedCopyHalvesEachChannel) {
  const struct {
    u16 in, out;
  } cases[] = {{0x7FFF, 0x3DEF}, {0x0000, 0x0000}, {0x001F, 0x000F}, {0x03E0, 0x01E0}, {0x7C00, 0x3C00}, {0x0421, 0}};
  for (const auto &c : cases) EXPECT_EQ(WorldTrade_DarkenColour(c.in), c.out) << std::hex << c.in;
}

TEST(WorldTradeEnter, ServiceErrorsChooseTheirTexts) {
  const struct {
    s32 code;
    u32 text;
  } cases[] = {{1, 166},  {2, 167},  {-15, 161}, {-14, 170}, {-13, 165}, {-12, 160}, {-11, 32},   {-10, 31},
               {-9, 30},  {-8, 29},  {-7, 28},   {-6, 27},   {-5, 163},  {-4, 164},  {-3, 162},   {-2, 169},
               {-1, 157}, {0, 159},  {-16, 159}, {3, 159},   {-5000, 159}, {-5005, 159}};
  for (const auto &c : cases) EXPECT_EQ(WorldTrade_ErrorMessageId(c.code), c.text) << c.code;
}

// result, profile answers -> outcome (0 ok, 1 service error, 2 fatal), error_code.
TEST(WorldTradeEnter, TheProfileAnswersLeadToTitleAServiceErrorOrTheFatalExit) {
  const struct {
    s32 result;
    u32 profile, mail, outcome;
    s32 code;
  } cases[] = {
      {0, 0, 0, 0, 0},        {0, 0, 1, 1, -5000},  {0, 0, 2, 1, -5001}, {0, 0, 3, 1, -5003}, {0, 0, 4, 2, 0},
      {0, 1, 9, 1, -5004},    {0, 2, 0, 1, -5005},  {0, 3, 0, 2, 0},     {-12, 0, 0, 1, -12}, {1, 0, 0, 1, 1},
      {-13, 0, 0, 2, 0},      {5, 0, 0, 2, 0},
  };
  for (const auto &c : cases) {
    WorldTradeWork w{};
    w.profile_result = c.profile;
    w.profile_mail_result = c.mail;
    EXPECT_EQ(WorldTrade_ProfileOutcome(&w, c.result), c.outcome) << c.result << " " << c.profile << " " << c.mail;
    EXPECT_EQ(w.error_code, c.code) << c.result << " " << c.profile << " " << c.mail;
  }
  WorldTradeWork w{};
  w.profile_mail_result = 2;
  WorldTrade_ProfileOutcome(&w, 0);
  EXPECT_EQ(WorldTrade_ErrorMessageId(w.error_code), 159u) << "(0, 2) shows the general text";
}

TEST(WorldTradeEnter, TheServerStateAcceptsOnlyZero) {
  for (s32 r : {1, 2, -15, -14, -12, -2, -1}) {
    WorldTradeWork w{};
    w.wait_icon = &w;
    EXPECT_EQ(WorldTrade_ServerStateOutcome(&w, r), 1u) << r;
    EXPECT_EQ(w.error_code, r);
    EXPECT_EQ(w.wait_icon, nullptr);
  }
  for (s32 r : {3, -3, -13, -16}) {
    WorldTradeWork w{};
    EXPECT_EQ(WorldTrade_ServerStateOutcome(&w, r), 2u) << r;
    EXPECT_EQ(w.error_code, 0);
  }
  WorldTradeWork w{};
  EXPECT_EQ(WorldTrade_ServerStateOutcome(&w, 0), 0u);
}

// Offline the connection fails at its wait: the callback gives up without a
// service request (any would stop the program) and starts over next time.
TEST(WorldTradeEnter, OfflineTheLoginCallbackFailsAtTheConnectionWait) {
  WorldTradeWork w{};
  EXPECT_EQ(Enter_LoginCallback(nullptr, &w), 2);
  EXPECT_EQ(w.login_step, 1u);
  EXPECT_EQ(Enter_LoginCallback(nullptr, &w), 2);
  EXPECT_EQ(w.login_step, 9u);
  EXPECT_EQ(Enter_LoginCallback(nullptr, &w), 1);
  EXPECT_EQ(w.login_step, 0u);
  EXPECT_EQ(w.error_code, 0);
}

// After a service error's message and the shutdown the callback holds for
// 61 frames before it reports the failure (login step 8 waits, 9 fails).
TEST(WorldTradeEnter, AServiceErrorWaitsSixtyOneFramesAfterTheShutdown) {
  WorldTradeWork w{};
  w.login_step = 8;
  w.error_wait_step = 4;
  u32 calls = 0;
  while (w.login_step == 8 && calls < 100) {
    EXPECT_EQ(Enter_LoginCallback(nullptr, &w), 2);
    calls++;
  }
  EXPECT_EQ(calls, 61u);
  EXPECT_EQ(w.login_step, 9u);
  EXPECT_EQ(Enter_LoginCallback(nullptr, &w), 1) << "then the login reports the failure";
}

TEST(WorldTradeFrame, OnlyTheEntryNamingItselfEndsTheStation) {
  WorldTradeWork w{};
  WorldTrade_SubProcessChange(&w, WT_SUB_ENTER, WT_MODE_RELOGIN);
  w.sub_process = WT_SUB_TITLE;
  WorldTrade_SubProcessUpdate(&w);
  EXPECT_EQ(w.sub_process, (s32)WT_SUB_ENTER);
  EXPECT_EQ(w.sub_process_old, (u32)WT_SUB_TITLE);
  EXPECT_EQ(w.sub_process_mode, (u32)WT_MODE_RELOGIN) << "the entry starts in the mode it was given";
}

class WorldTrade : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    UseKitArchive("a/1/9/5");
    hid_ = m2test::QuietInput();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    QJL_NetErrInit(GAMESYS_HEAP);
    saved_ = sys_.procMgr;
    sys_.procMgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    free1_ = QJL_HeapGetFreeSize(1);
  }
  void TearDown() override {
    if (!sys_.procMgr->current) QJL_ProcMgrFree(sys_.procMgr);
    sys_.procMgr = saved_;
    m2test::gErrScreenPressIn = -1;
    PORT_GameUnlock();
    CreatureGameSystemTest::TearDown();
  }
  bool Frame(u32 keys = 0) {
    if (m2test::gErrScreenPressIn < 0) m2test::gErrScreenPressIn = 3;
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    NetDefine_Update();
    QJL_NetErrUpdate();
    const bool running = QJL_ProcMgrUpdate(sys_.procMgr) != 0;
    QJL_WipeMain();
    QJL_SndUpdate();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running;
  }
  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *saved_ = nullptr;
  u32 free1_ = 0;
};

// Offline the login fails before any service request: the station that
// the field's event starts ends through its entry without its title and
// with no error code, and the event reopens the field.
TEST_F(WorldTrade, OfflineTheFieldsEventEndsTheStationAtItsFailedLogin) {
  GameEvent *event = EventWorldTrade_Create(&sys_, GSYS_GetField(&sys_), 0);
  ASSERT_NE(event, nullptr);
  GSYS_SetNowEvent(&sys_, event);
  bool stationSeen = false, loginSeen = false, titleSeen = false;
  s32 code = -1;
  u32 mode = 0, f = 0;
  for (; f < 3000 && GSYS_CheckNowEvent(&sys_); f++) {
    WorldTradeWork *w = WorldTrade_GetWork();
    u32 keys = 0;
    if (w) {
      if (!stationSeen) mode = w->sub_process_mode;
      stationSeen = true;
      titleSeen |= w->sub_process == (s32)WT_SUB_TITLE;
      code = w->error_code;
      QJL_Proc *child = w->child_proc_manager ? w->child_proc_manager->current : nullptr;
      const bool login = child && child->funcs.init == WIFILOGIN_PROC_FUNCTIONS.init;
      loginSeen |= login;
      if (login && child->work && ((WifiLoginWork *)child->work)->menu)
        keys = ((WifiLoginWork *)child->work)->msg->notice == 37 ? (u32)KEY_B : (u32)KEY_A;
    }
    if (m2test::gErrScreenPressIn < 0) m2test::gErrScreenPressIn = 3;
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    NetDefine_Update();
    QJL_NetErrUpdate();
    GSYS_Update(&sys_);
    QJL_FadeUpdate();
    QJL_WipeMain();
    QJL_SndUpdate();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
  }
  EXPECT_LT(f, 3000u) << "the event ended";
  EXPECT_TRUE(stationSeen);
  EXPECT_EQ(mode, (u32)WT_MODE_LOGIN);
  EXPECT_TRUE(loginSeen);
  EXPECT_FALSE(titleSeen);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(WorldTrade_GetWork(), nullptr);
  EXPECT_EQ(QJL_HeapGetSize(WORLDTRADE_HEAP), 0u);
  EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field runs on";
}

// The deposit body: the creature as a party record (its form reset for the
// two species that change form), the trainer from the player info, the
// version and language, and the survey's figures.
TEST_F(WorldTrade, TheDepositBodyCarriesTheCreatureTheTrainerAndTheSurvey) {
  GameEvent *event = EventWorldTrade_Create(&sys_, nullptr, 0);
  WorldTradeCall call = ((WorldTradeEventWork *)GameEvent_GetData(event))->call;
  QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  PlayerInfo *info = call.playerInfo;
  const u16 name[8] = {0x41, 0x42, 0x43, 0xFFFF};
  copyTrainerName(info, name);
  setIDAsUInt(info, 0x12345678);
  PlayerInfo_SetCountryAndProvince(info, 7, 3);
  setTrainerGender(info, 1);
  PlayerInfo_SetUnionView(info, 5);
  RuderEdazuSurvey *survey = (RuderEdazuSurvey *)call.survey;
  survey->answer = 4;
  survey->countryCount = 9;
  survey->rating = 2;

  const struct {
    u16 species;
    u16 box;
    u8 form;
  } cases[] = {{492, 255, 0}, {646, 255, 0}, {492, 3, 0}, {25, 255, 1}, {25, 3, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.species << " in " << c.box);
    PartyVsk creature{};
    VoskParty_CreateVsk(&creature, c.species, 12, 0x12345678, 0, 0x777);
    const u32 form = 1;
    VoskParty_SetParam(&creature, 111, &form);
    WorldTradeWork w{};
    w.param = &call;
    w.box_no = c.box;
    w.select_vsk = c.box == 255 ? (void *)&creature : (void *)VoskParty_GetBoxVsk(&creature);
    XvwTrData record{};
    WorldTrade_PostVoskelBaseDataMake(&record, &w);
    PartyVsk *sent = (PartyVsk *)record.vsk;
    EXPECT_EQ(VoskParty_GetParam(sent, 5, nullptr), c.species);
    EXPECT_EQ(VoskParty_GetParam(sent, 111, nullptr), c.form);
    EXPECT_EQ(VoskParty_GetParam(&creature, 111, nullptr), c.form) << "the player's own creature changes too";
    EXPECT_EQ(VoskParty_GetParam(sent, 158, nullptr), 12u) << "a boxed creature comes as a party record";
    EXPECT_EQ(record.trainer_name[0], 0x41);
    EXPECT_EQ(record.trainer_name[3], 0xFFFF);
    EXPECT_EQ(record.trainer_id, 0x12345678u);
    EXPECT_EQ(record.country, 7);
    EXPECT_EQ(record.province, 3);
    EXPECT_EQ(record.trainer_gender, 1);
    EXPECT_EQ(record.union_view, 5);
    EXPECT_EQ(record.version, QZ_EDITION);
    EXPECT_EQ(record.language, 2);
    EXPECT_EQ(record.surveys, 4);
    EXPECT_EQ(record.country_count, 9);
    EXPECT_EQ(record.rating_level, 2);
    EXPECT_EQ(record.post_simple.species, 0) << "left to the caller";
  }
  QJL_HeapDelete(WORLDTRADE_HEAP);
  GameEvent_Free(event);
}

}  // namespace
}  // namespace world_trade_test

namespace world_trade_test {
namespace {

TEST(WorldTradeSubLcd, ALookPastTheSixteenAppearancesShowsTheLastAndANegativeOneTheFirst) {
  const struct {
    s32 in;
    u32 out;
  } cases[] = {{-1, 0}, {-128, 0}, {0, 0}, {7, 7}, {15, 15}, {16, 15}, {255, 15}};
  for (const auto &c : cases) EXPECT_EQ(SubLcd_FieldObjLook(c.in), c.out) << c.in;
  for (u32 i = 0; i < 7; i++) EXPECT_EQ(SubLcd_ObjAnimBase(i), 14 + 4 * i);
}

// The station's process started by hand with the screen the frame takes:
// offline every road out of the title ends through the logout.
class WorldTradeTitle : public WorldTrade {
 protected:
  void Start(s16 titleShown) {
    event_ = EventWorldTrade_Create(&sys_, nullptr, 0);
    call_ = ((WorldTradeEventWork *)GameEvent_GetData(event_))->call;
    QJL_ProcMgrQueueProc(sys_.procMgr, 214, &WORLDTRADE_PROC_FUNCTIONS, &call_);
    Frame();
    w_ = WorldTrade_GetWork();
    ASSERT_NE(w_, nullptr);
    w_->title_shown = titleShown;
    WorldTrade_SubProcessChange(w_, WT_SUB_TITLE, 0);
    WorldTrade_SubProcessUpdate(w_);
  }
  // Frames until `done` holds (true) or the bound is reached (false).
  template <class F> bool RunUntil(F done, u32 bound, u32 keys = 0) {
    for (u32 f = 0; f < bound; f++) {
      if (WorldTrade_GetWork() && done()) return true;
      if (!Frame(keys)) return false;
    }
    return false;
  }
  void Finish() {
    u32 f = 0;
    while (f++ < 3000 && Frame()) {
    }
    EXPECT_LT(f, 3000u) << "the station ended";
    EXPECT_EQ(WorldTrade_GetWork(), nullptr);
    EXPECT_EQ(QJL_HeapGetSize(WORLDTRADE_HEAP), 0u);
    GameEvent_Free(event_);
  }
  // From the box screen: its back button, then the title's quit.
  void LeaveFromBox() {
    Frame(KEY_B);
    ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_TITLE && w_->sub_seq == 2; }, 120));
    Frame(KEY_B);
    ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 7; }, 60));
    ASSERT_TRUE(RunUntil([&] { return w_->sub_seq != 7; }, 60, KEY_A));
    Finish();
  }
  GameEvent *event_ = nullptr;
  WorldTradeCall call_{};
  WorldTradeWork *w_ = nullptr;
};

TEST_F(WorldTradeTitle, TheFirstArrivalWalksInThenChecksTheDepositAndOfflineLogsOut) {
  Start(0);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_TITLE && w_->sub_seq == 0; }, 10));
  EXPECT_TRUE(RunUntil([&] { return w_->hero_work != nullptr; }, 10)) << "the walk-in runs";
  EXPECT_EQ(w_->title_shown, 1);
  u32 walked = 0;
  ASSERT_TRUE(RunUntil([&] { return walked++, w_->hero_demo_done != 0; }, 400));
  EXPECT_GT(walked, 100u) << "the trainer walks from above the screen to his place";
  EXPECT_EQ(w_->hero_work, nullptr);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_UPLOAD; }, 60));
  EXPECT_EQ(w_->sub_process_mode, 11u) << "the deposit is checked first";
  EXPECT_EQ(w_->sub_process_return, 1u);
  // Offline the check's request never finishes: its fatal exit is the
  // upload screen's own case. The station left running goes with the reset.
}

TEST_F(WorldTradeTitle, TheMenuRefusesASecondCheckWithinTheWaitAndBLeadsToTheQuitQuestion) {
  Start(1);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 2; }, 60)) << "the menu after the welcome";
  EXPECT_NE(w_->talk_win, nullptr);
  EXPECT_EQ(w_->title_cursor, 0);
  Frame(KEY_UP);
  EXPECT_EQ(w_->title_cursor, 0) << "no wrap-around";
  Frame(KEY_DOWN);
  EXPECT_EQ(w_->title_cursor, 1);
  Frame(KEY_DOWN);
  Frame(KEY_DOWN);
  EXPECT_EQ(w_->title_cursor, 2);
  Frame(KEY_UP);
  Frame(KEY_UP);
  EXPECT_EQ(w_->title_cursor, 0);

  // A deposit checked less than 3600 frames ago: message 40 and back.
  w_->deposited_flag = 1;
  w_->server_wait_frames = 500;
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 5; }, 60));
  u32 waited = 0;
  ASSERT_TRUE(RunUntil([&] { return waited++, w_->sub_seq == 2; }, 200));
  EXPECT_GE(waited, 46u);
  EXPECT_EQ(w_->sub_process_next, (u32)WT_SUB_TITLE) << "the service is not asked";
  EXPECT_GT(w_->server_wait_frames, 0);

  Frame(KEY_B);
  EXPECT_EQ(w_->title_cursor, 2) << "B moves to the third item first";
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 7; }, 60)) << "the quit question";
  EXPECT_NE(w_->touch_menu, nullptr);
  EXPECT_NE(GXi_Reg16(GX_REG_BLDCNT), 0) << "the menu darkens behind the question";
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 1 || w_->sub_seq == 8 || w_->sub_seq == 9; }, 60, KEY_A));
  EXPECT_EQ(w_->touch_menu, nullptr);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0) << "decided: the darkening is gone";
  EXPECT_EQ(w_->sub_process_next, (u32)WT_SUB_ENTER);
  EXPECT_EQ(w_->sub_process_mode, (u32)WT_MODE_LOGOUT);
  ASSERT_TRUE(RunUntil([&] { return w_->hero_demo_done != 0; }, 400)) << "the trainer walks out";
  Finish();
}

// The search screen stands on its own layers: its message window framed
// over the font palette, its condition and button windows made, and B's
// quit question opens its yes/no window (it had no layer before).
TEST_F(WorldTradeTitle, TheSearchScreensWindowsAreFramedAndItsQuitQuestionOpens) {
  Start(1);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 2; }, 60));
  w_->title_cursor = 1;
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_SEARCH && w_->sub_seq == 1; }, 120));
  ASSERT_NE(w_->talk_win, nullptr);
  for (u32 i = 16; i < 27; i++) EXPECT_NE(w_->wins[i], nullptr) << "window " << i;
  const u16 *scr = QJL_BGSysIsScrHeapExists(0);
  ASSERT_NE(scr, nullptr);
  const struct {
    u32 x, y, piece;
  } frame[] = {{1, 20, 0}, {2, 20, 1}, {29, 20, 2}, {1, 21, 3}, {29, 22, 5}, {1, 23, 6}, {29, 23, 8}};
  for (const auto &f : frame) {
    SCOPED_TRACE(testing::Message() << "frame piece " << f.piece);
    EXPECT_EQ(scr[f.y * 32 + f.x] & 0x3FF, WT_FRAME_CHAR + f.piece);
    EXPECT_EQ(scr[f.y * 32 + f.x] >> 12, WT_FRAME_PALETTE);
  }
  // The system window palette: the sub screen's line 1 carries it too.
  const u8 *font = s_HW_BG_PLTT + WT_WIN_PALETTE * 32;
  EXPECT_EQ(std::memcmp(font, s_HW_DB_BG_PLTT + 32, 32), 0);
  EXPECT_NE(std::memcmp(font, std::vector<u8>(32, 0).data(), 32), 0) << "the palette came from the font archive";

  Frame(KEY_B);
  ASSERT_TRUE(RunUntil([&] { return w_->touch_menu != nullptr; }, 60)) << "the quit question";
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_TITLE; }, 120, KEY_A));
  EXPECT_EQ(w_->wins[16], nullptr) << "the search's windows went with it";
  // The title's own loop is its cases' concern: the station goes with the reset.
}

// The menu's other roads, each to the screen it names.
struct WtTitleItem {
  u16 cursor, deposited;
  s16 wait;
  u32 next, mode, ret;
};

// The menu's item chosen; the screen it names starts in its mode. The box is
// left again; the search and the upload (whose check offline never
// finishes) are left running: the station goes with the reset.
class WorldTradeTitleItem : public WorldTradeTitle, public testing::WithParamInterface<WtTitleItem> {};

TEST_P(WorldTradeTitleItem, NamesItsScreen) {
  const WtTitleItem c = GetParam();
  Start(1);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 2; }, 60));
  w_->title_cursor = c.cursor;
  w_->deposited_flag = c.deposited;
  w_->server_wait_frames = c.wait;
  w_->result_view_ok = 1;
  WorldTrade_TimeIconAdd(w_);  // left on: the window's end takes it
  ASSERT_NE(w_->time_icon, nullptr);
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)c.next; }, 60));
  EXPECT_EQ(w_->time_icon, nullptr);
  WorldTrade_TimeIconDel(w_);
  EXPECT_EQ(w_->sub_process_mode, c.mode);
  EXPECT_EQ(w_->sub_process_return, c.ret);
  if (c.next == WT_SUB_SEARCH) {
    EXPECT_EQ(w_->result_view_ok, 0u);
  }
  if (c.next == WT_SUB_UPLOAD) {
    EXPECT_GT(w_->server_wait_frames, 3500);
  } else {
    EXPECT_EQ(w_->keep_sublcd, 1u) << "the sub screen carries over";
  }
  if (c.next == WT_SUB_BOX) {
    ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 1; }, 60));
    LeaveFromBox();
  }
}

INSTANTIATE_TEST_SUITE_P(Items, WorldTradeTitleItem,
                         testing::Values(WtTitleItem{0, 0, 0, WT_SUB_BOX, 5, 0}, WtTitleItem{1, 0, 0, WT_SUB_SEARCH, 13, 0},
                                         WtTitleItem{0, 1, 0, WT_SUB_UPLOAD, 11, 2}),
                         // Named, not printed: the struct's padding would make the name differ run to run.
                         [](const testing::TestParamInfo<WtTitleItem> &i) {
                           return std::string(i.param.next == WT_SUB_BOX      ? "box"
                                              : i.param.next == WT_SUB_SEARCH ? "search"
                                                                              : "upload");
                         });

}  // namespace
}  // namespace world_trade_test

namespace world_trade_test {
namespace {

TEST(WorldTradeBox, PagesCycleFromThePartyThroughTheBoxesAndBack) {
  const struct {
    u32 box;
    s32 delta;
    u32 count, out;
  } cases[] = {{255, 1, 1, 0}, {0, 1, 1, 255}, {255, -1, 1, 0}, {0, -1, 1, 255},
               {255, -1, 8, 7}, {3, 1, 8, 4},  {7, 1, 8, 255},  {3, -1, 8, 2}};
  for (const auto &c : cases)
    EXPECT_EQ(WorldTrade_BoxStep(c.box, c.delta, c.count), c.out) << c.box << " " << c.delta << " of " << c.count;
}

TEST(WorldTradeBox, AWishIsMetBySpeciesSexAndLevelBounds) {
  const struct {
    XvwTrWantSimple want;
    XvwTrPostSimple have;
    bool met;
  } cases[] = {
      {{25, 3, 0, 0, 0}, {25, 1, 50}, true},  {{25, 3, 0, 0, 0}, {25, 2, 1}, true},
      {{25, 3, 0, 0, 0}, {25, 3, 100}, true}, {{25, 1, 0, 0, 0}, {25, 2, 50}, false},
      {{25, 2, 0, 0, 0}, {25, 2, 50}, true},  {{25, 3, 0, 0, 0}, {26, 1, 50}, false},
      {{25, 3, 0, 0, 0}, {25, 1, 0}, false},  // an egg
      {{25, 3, 10, 20, 0}, {25, 1, 9}, false}, {{25, 3, 10, 20, 0}, {25, 1, 10}, true},
      {{25, 3, 10, 20, 0}, {25, 1, 20}, true}, {{25, 3, 10, 20, 0}, {25, 1, 21}, false},
      {{25, 3, 0, 20, 0}, {25, 1, 1}, true},   {{25, 3, 30, 0, 0}, {25, 1, 100}, true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(WorldTrade_WishIsMet(&c.want, &c.have), c.met)
        << c.want.sex << " " << (int)c.want.level_min << "-" << (int)c.want.level_max << " for " << c.have.species
        << " sex " << (int)c.have.sex << " level " << (int)c.have.level;
}

// From the title's first item into the box screen in deposit mode, with the
// creatures the case puts in the party and box 0.
class WorldTradeBoxScreen : public WorldTradeTitle {
 protected:
  void SetUp() override {
    WorldTradeTitle::SetUp();
    UseKitArchive("a/0/9/7");  // the species in name order
    UseKitArchive("a/0/9/5");  // the station's graphics
  }
  void EnterBox(std::initializer_list<u16> party, bool eggFirst = false) {
    Start(1);
    VoskParty *p = (VoskParty *)call_.partySave;
    VoskParty_InitCore(p, 6);
    bool first = true;
    for (u16 species : party) {
      PartyVsk c{};
      VoskParty_CreateVsk(&c, species, 20, 0x1234, 0, 0x55 + species);
      if (first && eggFirst) {
        const u32 on = 1;
        VoskParty_SetParam(&c, 76, &on);
      }
      first = false;
      VoskParty_AddVsk(p, &c);
    }
    PartyVsk boxed{};
    VoskParty_CreateVsk(&boxed, 7, 33, 0x1234, 0, 0x99);
    ASSERT_TRUE(BoxSaveAccessor_SetVsk(call_.boxes, 0, 0, VoskParty_GetBoxVsk(&boxed)));
    ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 2; }, 60));
    w_->title_cursor = 0;
    Frame(KEY_A);
    ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_BOX && w_->sub_seq == 1; }, 80));
    EXPECT_EQ(w_->sub_process_mode, 5u);
    EXPECT_EQ(w_->box_no, 255);
  }
};

TEST_F(WorldTradeBoxScreen, ThePartysLastCreatureAndEggsAreRefusedWithAMessage) {
  const struct {
    std::initializer_list<u16> party;
    bool egg;
  } cases[] = {{{25}, false}, {{25, 26}, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.party.size() << " egg " << c.egg);
    EnterBox(c.party, c.egg);
    EXPECT_EQ(w_->box_slot_data[0].species, 25);
    EXPECT_EQ(w_->box_slot_data[0].level, c.egg ? 0 : 20) << "an egg has level 0";
    EXPECT_EQ(w_->box_slot_data[c.party.size()].species, 0) << "slots past the party are empty";
    Frame(KEY_A);
    EXPECT_EQ(w_->sub_seq, 4) << "the refusal waits for a key";
    EXPECT_EQ(w_->sub_seq_next, 1u);
    Frame();
    EXPECT_EQ(w_->sub_seq, 4);
    Frame(KEY_A);
    EXPECT_EQ(w_->sub_seq, 1);
    EXPECT_EQ(w_->sub_process_next, (u32)WT_SUB_BOX) << "still on the page";
    LeaveFromBox();
  }
}

TEST_F(WorldTradeBoxScreen, GivingACreatureGoesToTheDepositScreenWithIt) {
  const struct {
    bool fromBox;
  } cases[] = {{false}, {true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fromBox ? "from box 0" : "from the party");
    EnterBox({25, 26});
    if (c.fromBox) {
      Frame(KEY_UP);
      EXPECT_EQ(w_->box_pos, 31);
      Frame(KEY_RIGHT);
      EXPECT_EQ(w_->box_no, 0) << "the next page after the party is box 0";
      EXPECT_EQ(w_->box_slot_data[0].species, 7);
      EXPECT_EQ(w_->box_slot_data[0].level, 33);
      Frame(KEY_DOWN);
      EXPECT_EQ(w_->box_pos, 0);
    }
    Frame(KEY_A);
    ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 8; }, 30)) << "what to do with it";
    EXPECT_NE(w_->touch_menu, nullptr);
    Frame(KEY_DOWN);
    ASSERT_TRUE(RunUntil([&] { return w_->sub_seq != 8; }, 60, KEY_A));
    ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_DEPOSIT; }, 60));
    EXPECT_EQ(w_->option_list, nullptr);
    BoxVsk *chosen = c.fromBox ? BoxSaveAccessor_GetVsk(call_.boxes, 0, 0)
                               : VoskParty_GetBoxVsk(VoskParty_GetVsk((VoskParty *)call_.partySave, 0));
    EXPECT_EQ(w_->select_vsk, (void *)chosen);
    EXPECT_EQ(w_->box_slot_data, nullptr) << "the page is freed on leaving";
    // B on the species groups: back to the box screen in deposit mode.
    ASSERT_TRUE(RunUntil([&] { return w_->input_work && w_->input_work->step == 7; }, 60));
    Frame(KEY_B);
    ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_BOX && w_->sub_seq == 1; }, 120));
    EXPECT_EQ(w_->sub_process_mode, 5u);
    EXPECT_EQ(w_->input_work, nullptr);
    EXPECT_EQ(w_->list_data, nullptr);
    LeaveFromBox();
  }
}

// The whole deposit from the title by keys: a party creature, a wish of a
// seen species by its headword, a sex and a level range, confirmed; the
// upload screen is handed the record, and offline its content check ends
// the road at a new login that fails.
TEST_F(WorldTradeBoxScreen, ADepositByKeysBuildsTheRecordWithTheWish) {
  EnterBox({25, 26});
  for (u32 species : {1u, 2u}) VoskZuv_SetSeenSex((VoskZuvSave *)call_.index, species, 0, FALSE);
  auto pressWhen = [&](u32 inputStep, u32 key) {
    ASSERT_TRUE(RunUntil([&] { return w_->input_work && w_->input_work->step == inputStep; }, 80)) << inputStep;
    Frame(key);
  };
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 8; }, 30));
  Frame(KEY_DOWN);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq != 8; }, 60, KEY_A));
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_DEPOSIT; }, 60));
  pressWhen(7, KEY_A);  // group 0, one headword: straight to its list
  ASSERT_TRUE(RunUntil([&] { return w_->input_work->step == 15; }, 80));
  EXPECT_EQ(w_->input_work->item_count, 2u) << "only the seen species of the headword";
  Frame(KEY_A);         // species 1: either sex
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 9; }, 80)) << "the sex question";
  EXPECT_EQ(w_->want_data.species, 1);
  EXPECT_EQ(w_->want_data.sex, 3);
  pressWhen(31, KEY_A);  // male
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 12; }, 80)) << "the level question";
  EXPECT_EQ(w_->want_data.sex, 1);
  pressWhen(34, KEY_DOWN);
  Frame(KEY_DOWN);
  Frame(KEY_A);  // row 2: levels 11-20
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 15; }, 80)) << "the confirmation";
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq != 15; }, 60, KEY_A));
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_UPLOAD; }, 60));
  EXPECT_EQ(w_->sub_process_mode, 7u);
  const XvwTrData &r = w_->upload_data;
  EXPECT_EQ(r.want_simple.species, 1);
  EXPECT_EQ(r.want_simple.sex, 1);
  EXPECT_EQ(r.want_simple.level_min, 11);
  EXPECT_EQ(r.want_simple.level_max, 20);
  EXPECT_EQ(r.post_simple.species, 25);
  EXPECT_EQ(r.post_simple.level, 20);
  EXPECT_EQ(VoskParty_GetParam((PartyVsk *)r.vsk, 5, nullptr), 25u);
  EXPECT_EQ(r.version, QZ_EDITION);
  // Offline the login fetched no service token: the content check is never
  // sent and ends as an HTTP error, the service's cancel runs to its limit
  // and the station logs in again, which fails; the creature stays.
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_ENTER; }, 4000));
  EXPECT_EQ(w_->sub_process_mode, (u32)WT_MODE_RELOGIN);
  EXPECT_EQ(VoskParty_GetVskCount((VoskParty *)call_.partySave), 2u);
  EXPECT_EQ(WorldTradeData_GetFlag((WorldTradeData *)call_.worldTrade), 0u);
  // The login's questions are answered as a player would.
  for (u32 f = 0; f < 3000; f++) {
    WorldTradeWork *w = WorldTrade_GetWork();
    if (!w) break;
    QJL_Proc *child = w->child_proc_manager ? w->child_proc_manager->current : nullptr;
    u32 keys = 0;
    if (child && child->funcs.init == WIFILOGIN_PROC_FUNCTIONS.init && child->work && ((WifiLoginWork *)child->work)->menu)
      keys = ((WifiLoginWork *)child->work)->msg->notice == 37 ? (u32)KEY_B : (u32)KEY_A;
    if (!Frame(keys)) break;
  }
  Finish();
}

// The page: an icon and its item mark for each party member, nothing past
// them; the cursor on the slot's place; in the sub screen the figures of
// the last results, as many as there are.
TEST_F(WorldTradeBoxScreen, ThePageShowsTheMembersIconsAndTheirMail) {
  EnterBox({25, 26});
  PartyVsk *second = VoskParty_GetVsk((VoskParty *)call_.partySave, 1);
  const u32 mail = 137;
  ASSERT_TRUE(QVL_ItemIsMail(mail));
  VoskParty_SetParam(second, 6, &mail);
  Frame(KEY_UP);
  Frame(KEY_LEFT);  // the party again, now with the mail
  Frame(KEY_RIGHT);
  Frame(KEY_DOWN);
  EXPECT_EQ(w_->box_no, 255);
  ASSERT_NE(w_->icon_actors[0], nullptr) << "the kit's graphics give the page its actors";
  EXPECT_TRUE(ClActor_IsVisible(w_->icon_actors[0]));
  EXPECT_TRUE(ClActor_IsVisible(w_->icon_actors[1]));
  EXPECT_FALSE(ClActor_IsVisible(w_->icon_actors[2]));
  EXPECT_FALSE(ClActor_IsVisible(w_->item_actors[0])) << "no item";
  EXPECT_TRUE(ClActor_IsVisible(w_->item_actors[1]));
  EXPECT_EQ(ClActor_GetSequence(w_->item_actors[1]), 41) << "the mail mark";
  s16 x = 0, y = 0;
  ClActor_GetSurfacePos(w_->cursor_actor, &x, &y, 0);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 48);

  for (u32 i = 0; i < 7; i++) w_->search_results[i].union_view = (u8)(i == 0 ? 20 : i);
  WorldTrade_SubLcdActorAdd(w_);
  WorldTrade_SubLcdMatchObjAppear(w_, 3, 0);
  for (u32 i = 0; i < 7; i++) {
    ASSERT_NE(w_->sublcd_actors[1 + i], nullptr);
    EXPECT_EQ(ClActor_IsVisible(w_->sublcd_actors[1 + i]), i < 3) << "figure " << i;
  }
  EXPECT_EQ(ClActor_GetSequence(w_->sublcd_actors[2]), 17 + 4 * 1) << "shown without walking on";
  WorldTrade_SubLcdMatchObjHide(w_);
  EXPECT_EQ(ClActor_GetSequence(w_->sublcd_actors[2]), 15 + 4 * 1) << "standing";
  LeaveFromBox();
}

// Offering for a partner's deposit (species 25 of any sex wanted, the
// partner's creature 7 holding mail), the box screen started in its offer
// mode with a full party: a party creature goes, a box creature would bring
// the mail into the full party and is refused, one that misses the wish
// only sounds.
struct WtOfferCase {
  bool fromBox;
  u16 slot;
  s32 seq;  // the step after A: 1 still choosing, 3 the question, 4 a refusal
};
class WorldTradeBoxOffer : public WorldTradeBoxScreen, public testing::WithParamInterface<WtOfferCase> {};

// Each road ends on the screen it names (the partner's or the upload's),
// left running: the station goes with the reset.
TEST_P(WorldTradeBoxOffer, ChecksTheWishAndTheMailForAFullParty) {
  const WtOfferCase c = GetParam();
  {
    SCOPED_TRACE(testing::Message() << (c.fromBox ? "box slot " : "party slot ") << c.slot);
    event_ = EventWorldTrade_Create(&sys_, nullptr, 0);
    call_ = ((WorldTradeEventWork *)GameEvent_GetData(event_))->call;
    VoskParty *p = (VoskParty *)call_.partySave;
    VoskParty_InitCore(p, 6);
    for (u16 species : {25, 26, 25, 25, 25, 25}) {
      PartyVsk m{};
      VoskParty_CreateVsk(&m, species, 20, 0x1234, 0, 0x100 + species);
      VoskParty_AddVsk(p, &m);
    }
    PartyVsk boxed{};
    VoskParty_CreateVsk(&boxed, 25, 33, 0x1234, 0, 0x99);
    ASSERT_TRUE(BoxSaveAccessor_SetVsk(call_.boxes, 0, 0, VoskParty_GetBoxVsk(&boxed)));
    QJL_ProcMgrQueueProc(sys_.procMgr, 214, &WORLDTRADE_PROC_FUNCTIONS, &call_);
    Frame();
    w_ = WorldTrade_GetWork();
    ASSERT_NE(w_, nullptr);
    w_->title_shown = 1;
    XvwTrData &partner = w_->search_results[0];
    PartyVsk theirs{};
    VoskParty_CreateVsk(&theirs, 7, 40, 0x777, 0, 0x42);
    const u32 mail = 137;
    VoskParty_SetParam(&theirs, 6, &mail);
    std::memcpy(partner.vsk, &theirs, sizeof partner.vsk);
    partner.want_simple = {25, 3, 0, 0, 0};
    w_->search_result_index = 0;
    w_->search_result_count = 1;
    WorldTrade_SubProcessChange(w_, WT_SUB_BOX, 6);
    WorldTrade_SubProcessUpdate(w_);
    ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 1; }, 80));
    EXPECT_EQ(w_->icon_transfer[1].palette, VoskIcon_GetPalette(26, 0, VoskParty_GetParam(VoskParty_GetVsk(p, 1), 110, nullptr), 0) + 5 + 3)
        << "a slot that misses the wish shows the darkened palette";
    if (c.fromBox) Frame(KEY_UP), Frame(KEY_RIGHT), Frame(KEY_DOWN);
    if (c.slot) Frame(KEY_RIGHT);
    Frame(KEY_A);
    if (c.seq == 1) {
      EXPECT_EQ(w_->sub_seq, 1) << "a creature that misses the wish is not taken";
      Frame(KEY_B);  // back to the partner screen
      ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_PARTNER; }, 80));
      EXPECT_EQ(w_->sub_process_mode, 17u);
      return;
    }
    ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 10; }, 40)) << "what to do with it";
    Frame(KEY_DOWN);
    ASSERT_TRUE(RunUntil([&] { return w_->sub_seq != 10; }, 60, KEY_A));
    if (c.seq == 4) {
      EXPECT_EQ(w_->sub_seq, 4) << "the mail would come into a full party";
      EXPECT_EQ(w_->sub_process_next, (u32)WT_SUB_BOX);
      Frame(KEY_A);
      EXPECT_EQ(w_->sub_seq, 1);
      Frame(KEY_B);
      ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_PARTNER; }, 80));
    } else {
      ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_UPLOAD; }, 60));
      EXPECT_EQ(w_->sub_process_mode, 9u);
      EXPECT_EQ(w_->upload_data.post_simple.species, 25);
      EXPECT_EQ(w_->upload_data.want_simple.species, 7) << "the exchange names the partner's creature";
      EXPECT_EQ(w_->upload_data.want_simple.level_min, 0);
      EXPECT_EQ(w_->search_result_count, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldTradeBoxOffer,
                         testing::Values(WtOfferCase{false, 0, 3}, WtOfferCase{false, 1, 1}, WtOfferCase{true, 0, 4}));

// A species whose sex is fixed skips the sex question.
TEST_F(WorldTradeBoxScreen, ASpeciesOfOneSexSkipsTheSexQuestion) {
  EnterBox({25, 26});
  VoskZuv_SetSeenSex((VoskZuvSave *)call_.index, 2, 0, FALSE);
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 8; }, 30));
  Frame(KEY_DOWN);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq != 8; }, 60, KEY_A));
  ASSERT_TRUE(RunUntil([&] { return w_->input_work && w_->input_work->step == 7; }, 80));
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->input_work->step == 15; }, 80));
  EXPECT_EQ(w_->input_work->item_count, 1u);
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 12; }, 80)) << "straight to the level question";
  EXPECT_EQ(w_->want_data.species, 2);
  EXPECT_EQ(w_->want_data.sex, 1) << "always male";
  // B on the levels goes back to the start, the sex being fixed.
  ASSERT_TRUE(RunUntil([&] { return w_->input_work->step == 34; }, 80));
  Frame(KEY_B);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 6; }, 120)) << "the species again";
  ASSERT_TRUE(RunUntil([&] { return w_->input_work->step == 7; }, 80));
  Frame(KEY_B);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_BOX && w_->sub_seq == 1; }, 120));
  LeaveFromBox();
}

}  // namespace
}  // namespace world_trade_test

namespace world_trade_test {
namespace {

// The input component alone, without a screen under it: the country groups,
// headwords and list by keys.
class WorldTradeInputAlone : public WorldTrade {
 protected:
  void SetUp() override {
    WorldTrade::SetUp();
    QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
    WorldTradeInputInit init{};
    init.wins = wins_;
    for (u32 i = 0; i < 3; i++)
      msgs_[i] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, 415 + 23 * (i == 2), WORLDTRADE_HEAP);
    init.msg_main = msgs_[0];
    init.msg_species = msgs_[1];
    init.msg_country = msgs_[2];
    in_ = WorldTrade_Input_Init(&init, 2, 1);
  }
  void TearDown() override {
    WorldTrade_Input_Exit(in_);
    for (QJL_MsgData *m : msgs_) QJL_MsgDataFree(m);
    QJL_HeapDelete(WORLDTRADE_HEAP);
    WorldTrade::TearDown();
  }
  // Frames until the component reaches `step` (then presses `key`) or answers.
  s32 Until(u32 step, u32 key = 0) {
    for (u32 f = 0; f < 200; f++) {
      const bool at = in_->step == step;
      const u32 k = at ? key : 0;
      QJL_HIDSetPressedKeys(hid_, k, k);
      QJL_HIDSetTypedKeys(hid_, k, k);
      const s32 r = WorldTrade_Input_Main(in_);
      QJL_HIDSetPressedKeys(hid_, 0, 0);
      QJL_HIDSetTypedKeys(hid_, 0, 0);
      if (r != WT_INPUT_RUNNING) return r;
      if (at) return WT_INPUT_RUNNING;
    }
    return -100;
  }
  BmpWin *wins_[WT_WINDOWS] = {};
  QJL_MsgData *msgs_[3] = {};
  WorldTradeInput *in_ = nullptr;
};

TEST_F(WorldTradeInputAlone, TheAnyCountryButtonAnswersZeroAtOnce) {
  WorldTrade_Input_Start(in_, WT_INPUT_COUNTRY);
  for (u32 k : {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT}) ASSERT_EQ(Until(19, k), WT_INPUT_RUNNING);
  EXPECT_EQ(in_->cursor, 10);
  ASSERT_EQ(Until(19, KEY_A), WT_INPUT_RUNNING);
  EXPECT_EQ(Until(999), 0);
  EXPECT_EQ(in_->head1, -2);
}

TEST_F(WorldTradeInputAlone, ACountryIsChosenByGroupHeadwordAndRow) {
  WorldTrade_Input_Start(in_, WT_INPUT_COUNTRY);
  ASSERT_EQ(Until(19, KEY_A), WT_INPUT_RUNNING);  // group 0
  ASSERT_EQ(Until(23, KEY_DOWN), WT_INPUT_RUNNING);
  ASSERT_EQ(Until(23, KEY_A), WT_INPUT_RUNNING);  // its second headword: countries 4-7
  ASSERT_EQ(Until(27), WT_INPUT_RUNNING);
  EXPECT_EQ(in_->item_count, 4u);
  ASSERT_EQ(Until(27, KEY_DOWN), WT_INPUT_RUNNING);
  ASSERT_EQ(Until(27, KEY_A), WT_INPUT_RUNNING);
  EXPECT_EQ(Until(999), 6) << "the list value: its place in the country list + 1";
  EXPECT_EQ(in_->nation_result, 6);
}

TEST_F(WorldTradeInputAlone, TheSexAndLevelListsAnswerTheirValuesOrCancel) {
  const struct {
    u32 kind, main;
    std::initializer_list<u32> keys;
    s32 result;
  } cases[] = {
      {WT_INPUT_SEX, 31, {KEY_DOWN, KEY_A}, 1},
      {WT_INPUT_SEX, 31, {KEY_UP, KEY_A}, -2},  // the back row wraps in
      {WT_INPUT_SEX, 31, {KEY_B}, -2},
      {WT_INPUT_LEVEL, 34, {KEY_RIGHT, KEY_A}, 4},  // the second page
      {WT_INPUT_LEVEL, 34, {KEY_LEFT, KEY_LEFT, KEY_DOWN, KEY_A}, 5},
      {WT_INPUT_LEVEL, 34, {KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_A}, -1},  // row 11 is past the 11 rows
      {WT_INPUT_LEVEL, 34, {KEY_B}, -2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " answer " << c.result);
    WorldTrade_Input_Start(in_, c.kind);
    s32 r = WT_INPUT_RUNNING;
    for (u32 k : c.keys) ASSERT_EQ(r = Until(c.main, k), WT_INPUT_RUNNING);
    r = Until(c.result == -1 ? c.main : 999);
    EXPECT_EQ(r, c.result == -1 ? WT_INPUT_RUNNING : c.result) << "a row past the list's end does nothing";
    if (c.result == -1) Until(c.main, KEY_B), Until(999);
  }
}

}  // namespace
}  // namespace world_trade_test

namespace world_trade_test {
namespace {

// The colours of a window's 4-bit bitmap between columns from and to.
std::set<u8> WtPageColours(BmpWin *win, u32 from, u32 to) {
  std::set<u8> out;
  if (!win) return out;
  const QJL_Bitmap *b = BmpWin_GetBitmap(win);
  const u8 *px = QJL_BitmapGetPixelData(b);
  const u32 w = QJL_BitmapGetWidth(b), h = QJL_BitmapGetHeight(b);
  for (u32 x = from; x < to && x < w; x++)
    for (u32 y = 0; y < h; y++) {
      const u8 byte = px[((y / 8) * (w / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      out.insert((u8)(x & 1 ? byte >> 4 : byte & 15));
    }
  return out;
}

// The level list's page window: the page, a slash 16 pixels in and the
// count 24 pixels in, drawn in the number font's colours (15, 14 on 8).
TEST_F(WorldTradeBoxScreen, TheLevelListsPageNumberIsDrawnInTheNumberFont) {
  EnterBox({25, 26});
  for (u32 species : {1u, 2u}) VoskZuv_SetSeenSex((VoskZuvSave *)call_.index, species, 0, FALSE);
  auto pressWhen = [&](u32 inputStep, u32 key) {
    ASSERT_TRUE(RunUntil([&] { return w_->input_work && w_->input_work->step == inputStep; }, 80)) << inputStep;
    Frame(key);
  };
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 8; }, 30));
  Frame(KEY_DOWN);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq != 8; }, 60, KEY_A));
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_DEPOSIT; }, 60));
  pressWhen(7, KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->input_work->step == 15; }, 80));
  Frame(KEY_A);
  pressWhen(31, KEY_A);
  pressWhen(34, KEY_RIGHT);
  for (int f = 0; f < 4; f++) Frame();
  EXPECT_EQ(w_->input_work->page, 1);
  BmpWin *page = w_->wins[4];
  ASSERT_NE(page, nullptr);
  const std::set<u8> number = WtPageColours(page, 0, 16), slash = WtPageColours(page, 16, 24),
                     count = WtPageColours(page, 24, 40);
  for (const std::set<u8> *part : {&number, &slash, &count}) {
    EXPECT_TRUE(part->count(15)) << "letters";
    for (u8 c : *part) EXPECT_TRUE(c == 8 || c == 14 || c == 15) << "colour " << (int)c;
  }
  // The station left running goes with the reset.
}

}  // namespace
}  // namespace world_trade_test

namespace world_trade_test {
namespace {

// The colour index main layer 2 shows at screen pixel (x, y): its scroll,
// its map entry there and that tile's pixel.
u8 WtLayer2Pixel(u32 x, u32 y) {
  const u16 *map = QJL_BGSysIsScrHeapExists(2);
  const u8 *chars = (const u8 *)QJL_BGSysGetBGCharAddress(2);
  if (!map || !chars) return 0;
  const u32 lx = (x + (u32)QJL_BGSysGetBGOffsetX(2)) & 255, ly = (y + (u32)QJL_BGSysGetBGOffsetY(2)) & 255;
  const u16 e = map[(ly / 8) * 32 + lx / 8];
  const u32 px = e & 0x400 ? 7 - lx % 8 : lx % 8, py = e & 0x800 ? 7 - ly % 8 : ly % 8;
  const u8 byte = chars[(e & 0x3FF) * 32 + py * 4 + px / 2];
  return (u8)(px & 1 ? byte >> 4 : byte & 15);
}

// Pixels of the frame's panel (colour 1) within screen columns [from, to)
// of its 20 rows.
u32 WtFramePixels(u32 from, u32 to) {
  u32 n = 0;
  for (u32 y = 0; y < 160; y++)
    for (u32 x = from; x < to; x++) n += WtLayer2Pixel(x, y) == 1;
  return n;
}

// The input component's frame slides over the right half only: no frame
// pixel on the left half while it slides in or out, or while it is out with
// the layer on; and when the level list's windows go on the decision, the
// frame is whole again under them.
TEST_F(WorldTradeBoxScreen, TheInputFrameNeverShowsOnTheLeftAndIsRepaintedWhenItsWindowsGo) {
  EnterBox({25, 26});
  for (u32 species : {1u, 2u}) VoskZuv_SetSeenSex((VoskZuvSave *)call_.index, species, 0, FALSE);
  u32 slideFrames = 0;
  // Frames until the component reaches `step`, checking the left half each frame.
  auto runTo = [&](u32 step) {
    for (int f = 0; f < 120; f++) {
      if (w_->input_work && w_->input_work->step == step) return true;
      Frame();
      if (w_->input_work && (w_->input_work->step == 1 || w_->input_work->step == 4)) slideFrames++;
      EXPECT_EQ(WtFramePixels(0, 128), 0u) << "frame pixels on the left, step "
                                            << (w_->input_work ? (int)w_->input_work->step : -1);
    }
    return false;
  };
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 8; }, 30));
  Frame(KEY_DOWN);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq != 8; }, 60, KEY_A));
  ASSERT_TRUE(RunUntil([&] { return w_->sub_process == (s32)WT_SUB_DEPOSIT; }, 60));
  ASSERT_TRUE(runTo(7));
  EXPECT_GT(WtFramePixels(128, 256), 0u) << "the panel stands on the right half";
  Frame(KEY_A);  // group 0: out, then its list in
  ASSERT_TRUE(runTo(15));
  Frame(KEY_A);  // species 1
  ASSERT_TRUE(runTo(31));
  Frame(KEY_A);  // male
  ASSERT_TRUE(runTo(34));
  EXPECT_GT(slideFrames, 0u) << "the slides were watched";
  ASSERT_NE(w_->wins[0], nullptr) << "the level rows on the frame";
  EXPECT_LT(WtFramePixels(128, 256), 128u * 160u) << "the windows cover part of the frame";
  Frame(KEY_A);  // the first level row
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(w_->wins[i], nullptr) << "window " << i << " goes on the decision";
  EXPECT_EQ(w_->input_work->step, 3u) << "the press, with the frame still in";
  EXPECT_EQ(WtFramePixels(128, 256), 128u * 160u) << "the frame repainted where the windows were";
  EXPECT_EQ(WtFramePixels(0, 128), 0u);
  ASSERT_TRUE(RunUntil([&] {
    EXPECT_EQ(WtFramePixels(0, 128), 0u) << "frame pixels on the left while sliding out";
    return w_->sub_seq == 15;
  }, 80)) << "the confirmation";
  EXPECT_EQ(WtFramePixels(0, 256), 0u) << "the frame has gone";
}

// Back from the headword screen the group screen is rebuilt where the frame
// stands, the cursor on the group chosen: no slide out and in again.
TEST_F(WorldTradeBoxScreen, BackFromTheHeadwordsRebuildsTheGroupsOnTheStandingFrame) {
  EnterBox({25, 26});
  for (u32 species = 1; species <= 60; species++)
    VoskZuv_SetSeenSex((VoskZuvSave *)call_.index, species, 0, FALSE);
  Frame(KEY_A);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq == 8; }, 30));
  Frame(KEY_DOWN);
  ASSERT_TRUE(RunUntil([&] { return w_->sub_seq != 8; }, 60, KEY_A));
  ASSERT_TRUE(RunUntil([&] { return w_->input_work && w_->input_work->step == 7; }, 120));
  WorldTradeInput *in = w_->input_work;
  Frame(KEY_RIGHT);
  ASSERT_EQ(in->cursor, 1);
  ASSERT_TRUE(in->selectable[1]) << "group 1 has seen species";
  Frame(KEY_A);  // group 1: its three headwords
  ASSERT_TRUE(RunUntil([&] { return in->step == 11; }, 80)) << "the headword screen";
  ASSERT_GT(WtFramePixels(128, 256), 0u);
  Frame(KEY_B);
  u32 f = 0;
  for (; f < 10 && in->step != 7; f++) {
    s8 x = 0;
    BGWinFrame_GetPos(in->frame, 0, &x, nullptr);
    EXPECT_EQ(x, 16) << "frame " << f;
    EXPECT_FALSE(BGWinFrame_IsMoving(in->frame, 0)) << "frame " << f;
    EXPECT_FALSE(in->frame->slots[0].hidden) << "frame " << f;
    Frame();
  }
  EXPECT_LE(f, 1u) << "the groups are back at once";
  EXPECT_EQ(in->step, 7u);
  EXPECT_EQ(in->cursor, 1) << "on the group chosen before";
  for (u32 g = 0; g < 9; g++) EXPECT_NE(w_->wins[g], nullptr) << "group " << g << "'s label";
  EXPECT_GT(WtFramePixels(128, 256), 0u) << "the frame stands on the right half";
  EXPECT_EQ(WtFramePixels(0, 128), 0u);
  // The groups still work: the same group opens its headwords again.
  Frame(KEY_A);
  EXPECT_TRUE(RunUntil([&] { return in->step == 11 && in->head1 == 1; }, 80));
}

}  // namespace
}  // namespace world_trade_test
