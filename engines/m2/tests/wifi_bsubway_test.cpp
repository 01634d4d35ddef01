// The battle subway's online mode on the offline library, run by the game
// system's process manager with the kit's texts: the login fails with the
// no-connection notice and the process ends with result 2, no view and no
// logout; and the error record's messages and online error numbers.
#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "error_screen_keys.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/app_params.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/subway_save.h"
#include "m2/wifi_bsubway.h"
#include "m2/wifi_login.h"
#include "m2/wipe.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

namespace wifi_bsubway_test {

using namespace QZ_NS;

TEST(WifiBSubwayError, ResultsPickTheirMessagesAndHttpStatusesTheirErrorNumbers) {
  const struct {
    s32 service;
    s32 check;
    u16 timeOut;
    u32 message;
  } messages[] = {{-1, 0, 0, 15}, {-2, 0, 0, 16}, {-3, 0, 0, 20}, {-4, 0, 0, 18}, {-6, 0, 0, 17},
                  {-7, 0, 0, 19}, {-5, 0, 0, 22}, {-9, 0, 0, 22}, {0, 1, 0, 23},  {0, 2, 0, 23},
                  {0, 0, 1, 16}};
  for (const auto &c : messages) {
    WifiBSubwayError e{};
    e.serviceResult = c.service;
    e.checkError = c.check;
    e.timeOut = c.timeOut;
    EXPECT_TRUE(WifiBSubwayError_IsError(&e));
    EXPECT_EQ(WifiBSubwayError_GetMessage(&e), c.message) << c.service << " " << c.check << " " << c.timeOut;
  }
  WifiBSubwayError none{};
  EXPECT_FALSE(WifiBSubwayError_IsError(&none));
  const struct {
    s32 status;
    u32 number;
  } http[] = {{400, 65}, {401, 66}, {408, 68}, {404, 67}, {500, 67}};
  for (const auto &c : http) {
    WifiBSubwayError e{};
    WifiBSubwayError_SetHttpError(&e, c.status);
    EXPECT_EQ(e.checkError, 3);
    EXPECT_EQ(WifiBSubwayError_ShowHttpError(&e), c.number) << c.status;
  }
  // The HTTP wait runs out on its 3,600th frame.
  WifiBSubwayError e{};
  WifiBSubwayError_StartHttp(&e);
  for (int i = 0; i < 3599; i++) WifiBSubwayError_CountHttp(&e);
  EXPECT_EQ(e.timeOut, 0);
  WifiBSubwayError_CountHttp(&e);
  EXPECT_EQ(e.timeOut, 1);
}

class WifiBSubway : public m2test::CreatureGameSystemTest {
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
    // A manager of the case's own, as the field's event hands the game's.
    saved_ = sys_.procMgr;
    sys_.procMgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    free1_ = QJL_HeapGetFreeSize(1);
  }
  void TearDown() override {
    QJL_ProcMgrFree(sys_.procMgr);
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

// Each job: the login asks, fails offline with its notice and is given up;
// the process ends with result 2, without its view or the logout.
TEST_F(WifiBSubway, OfflineEveryJobEndsAfterTheFailedLoginWithResultTwo) {
  for (u32 job : {0u, 1u, 2u}) {
    SCOPED_TRACE(job);
    WifiBSubwayParam p{job, &sys_, 9};
    ASSERT_EQ(QJL_HeapGetSize(WIFI_BSUBWAY_HEAP), 0u) << "heap 125 is free before the job";
    GSYS_QueueProc(&sys_, -1, &WIFI_BSUBWAY_PROC_FUNCTIONS, &p);
    bool loginSeen = false, viewSeen = false;
    u32 f = 0, step = 0;
    for (; f < 3000; f++) {
      QJL_Proc *cur = sys_.procMgr->current;
      const bool login = cur && cur->funcs.init == WIFILOGIN_PROC_FUNCTIONS.init;
      loginSeen |= login;
      if (cur && cur->funcs.init == WifiBSubway_ProcInit && cur->work) {
        const WifiBSubwayWork *w = (const WifiBSubwayWork *)cur->work;
        viewSeen |= w->view.active != 0;
        step = w->step;
        EXPECT_EQ(w->linkOpen, 0);
      }
      u32 keys = 0;
      if (login && cur->work && ((WifiLoginWork *)cur->work)->menu)
        keys = ((WifiLoginWork *)cur->work)->msg->notice == 37 ? (u32)KEY_B : (u32)KEY_A;
      if (!Frame(keys) && !sys_.procMgr->current) break;
    }
    EXPECT_LT(f, 3000u) << "at step " << step;
    EXPECT_TRUE(loginSeen);
    EXPECT_FALSE(viewSeen);
    EXPECT_EQ(p.result, 2u);
    EXPECT_FALSE(QJL_NetIsInitialized());
    EXPECT_EQ(QJL_HeapGetFreeSize(1), free1_);
  }
}

// The jobs run directly on a work record that the process's start made:
// offline the login fails before any of them, and every service request
// would stop the program.
class WifiBSubwayJob : public WifiBSubway {
 protected:
  void SetUp() override {
    WifiBSubway::SetUp();
    param_ = {WIFI_BSUBWAY_JOB_TRAINS, &sys_, 9};
    proc_ = QJL_ProcCreate(-1, &WIFI_BSUBWAY_PROC_FUNCTIONS, &param_, GAMESYS_HEAP);
    int seq = 0;
    ASSERT_EQ(WifiBSubway_ProcInit(proc_, &seq, &param_, nullptr), 1);
    w_ = (WifiBSubwayWork *)proc_->work;
    gd_ = GSYS_GetGameData(&sys_);
    // A refused write is counted, not shown on the save error screen.
    sCardFaults = 0;
    svsys->readError = svsys->writeError = [](int) { sCardFaults++; };
  }
  void TearDown() override {
    int seq = 0;
    WifiBSubway_ProcExit(proc_, &seq, &param_, w_);
    QJL_ProcFree(proc_);
    m2test::gCardResult = 0;
    WifiBSubway::TearDown();
  }
  BSubwayScoreData *Score() { return (BSubwayScoreData *)w_->scoreSave; }
  BSubwayWifiData *Online() { return (BSubwayWifiData *)w_->onlineSave; }
  u8 *Player(u32 i) { return w_->room.data + i * WIFI_BSUBWAY_PLAYER_SIZE; }
  u8 *Leader(u32 i) { return w_->room.data + 7 * WIFI_BSUBWAY_PLAYER_SIZE + i * WIFI_BSUBWAY_LEADER_SIZE; }
  WifiBSubwayParam param_{};
  QJL_Proc *proc_ = nullptr;
  WifiBSubwayWork *w_ = nullptr;
  GameData *gd_ = nullptr;
  static inline int sCardFaults = 0;
};

TEST_F(WifiBSubwayJob, ThePlayerRecordTakesTheOnlineTeamTheCheckedNameAndTheHubsSentences) {
  u8 team[BSUBWAY_TEAM_SIZE];
  for (u32 i = 0; i < sizeof team; i++) team[i] = (u8)(i * 7 + 1);
  BSubwayScoreData_SetTeam(Score(), 1, team);
  Score()->wifiScore = 2833;
  HaloxSave *hub = getHaloxDataBlkAddress(GameData_GetSaveControl(gd_));
  for (u32 n = 1; n <= 4; n++) {
    u8 sentence[8];
    std::memset(sentence, (int)(0x10 * n), sizeof sentence);
    HaloxPhrases_Set(hub, n, (const QMSData *)(const void *)sentence);
  }
  PlayerInfo *me = w_->player;
  const u16 name[8] = {0x41, 0x42, 0x43, 0xFFFF, 0, 0, 0, 0};
  copyTrainerName(me, name);
  setIDAsUInt(me, 0x12345678);
  setTrainerGender(me, 1);
  PlayerInfo_SetUnionView(me, 5);
  PlayerInfo_SetCountryAndProvince(me, 105, 3);
  std::memcpy(w_->upload.info, me, sizeof(PlayerInfo));  // as the name check copies it

  WifiBSubwayUpload_FillPlayer(&w_->upload, w_);
  const u8 *r = w_->upload.player;
  EXPECT_EQ(std::memcmp(r, team, sizeof team), 0);
  EXPECT_EQ(std::memcmp(r + 180, me->name, 16), 0);
  EXPECT_EQ(r[180], 0x41);
  EXPECT_EQ(r[196], 23);
  EXPECT_EQ(r[197], PLAYER_REGION_DEFAULT);
  EXPECT_EQ(r[198], 105);
  EXPECT_EQ(r[199], 3);
  EXPECT_EQ(r[200] | r[201] << 8 | r[202] << 16 | (u32)r[203] << 24, 0x12345678u);
  EXPECT_EQ(r[204], 0x40) << "the fourth sentence";
  EXPECT_EQ(r[212], 2) << "the gender in bit 1";
  EXPECT_EQ(r[213], 45) << "the kit's class of appearance 5";
  EXPECT_EQ(r[214], 0x10);
  EXPECT_EQ(r[222], 0x20);
  EXPECT_EQ(r[230], 0x30);
  EXPECT_EQ(r[238] | r[239] << 8, 2833);
}

// The service's room as it arrives: places that are no place for the
// record's region code and classes no appearance has are replaced before
// the trains and leaders are kept with their rank and room.
TEST_F(WifiBSubwayJob, ADownloadedRoomIsCheckedAndKeptWithItsRankAndRoom) {
  const struct {
    u8 region, country, province;
    u8 country2, province2;
  } places[] = {
      {2, 105, 3, 105, 3},   // a known place
      {2, 105, 0, 0, 0},     // a divided country needs its region
      {2, 105, 50, 0, 0},    // past its regions
      {1, 2, 0, 0, 0},       // the home region knows its own country only
      {2, 200, 0, 0, 0},     // not selectable
      {2, 255, 255, 0, 0},
      {2, 2, 0, 2, 0},
  };
  const u8 classes[] = {45, 40, 99, 0, 255, 55, 41};
  std::memset(w_->room.data, 0xA5, sizeof w_->room.data);
  for (u32 i = 0; i < 7; i++) {
    Player(i)[197] = places[i].region;
    Player(i)[198] = places[i].country;
    Player(i)[199] = places[i].province;
    Player(i)[213] = classes[i];
  }
  for (u32 i = 0; i < 30; i++) {
    Leader(i)[17] = places[i % 7].region;
    Leader(i)[18] = places[i % 7].country;
    Leader(i)[19] = places[i % 7].province;
  }
  w_->room.rank = 3;
  w_->room.number = 150;
  WifiBSubwayRoom_FixData(&w_->room);
  WifiBSubwayRoom_SavePlayers(&w_->room, w_->onlineSave);
  WifiBSubwayRoom_SaveLeaders(&w_->room, w_->onlineSave);

  const u8 keptClasses[] = {45, 40, 40, 40, 40, 55, 41};
  for (u32 i = 0; i < 7; i++) {
    SCOPED_TRACE(i);
    const u8 *t = Online()->players[i];
    EXPECT_EQ(t[198], places[i].country2);
    EXPECT_EQ(t[199], places[i].province2);
    EXPECT_EQ(t[213], keptClasses[i]);
    EXPECT_EQ(t[0], 0xA5) << "the rest is kept as it came";
  }
  for (u32 i = 0; i < 30; i++) {
    EXPECT_EQ(Online()->leaders[i][18], places[i % 7].country2) << i;
    EXPECT_EQ(Online()->leaders[i][19], places[i % 7].province2) << i;
    EXPECT_EQ(Online()->leaders[i][20], 0xA5) << i;
  }
  EXPECT_TRUE(BSubwayWifiData_HasPlayers(Online()));
  EXPECT_TRUE(BSubwayWifiData_HasLeaders(Online()));
  EXPECT_EQ(BSubwayWifiData_GetPlayerRank(Online()), 3u);
  EXPECT_EQ(BSubwayWifiData_GetPlayerRoom(Online()), 150u);
  EXPECT_EQ(BSubwayWifiData_GetLeaderRank(Online()), 3u);
  EXPECT_EQ(BSubwayWifiData_GetLeaderRoom(Online()), 150u);
  EXPECT_TRUE(BSubwayWifiData_GetRoomFlag(Online(), 3, 150, 0));
  EXPECT_FALSE(BSubwayWifiData_GetRoomFlag(Online(), 3, 149, 0));
}

// The validation answer: a status byte, three results and the signature.
TEST_F(WifiBSubwayJob, TheCheckAnswerAcceptsOnlyCleanCreaturesAndRenamesTheFlaggedOnesOnce) {
  const struct {
    u8 status;
    u8 flagged[3];
    bool second;
    u32 result;
    s32 checkError;
    bool signature;
  } cases[] = {
      {0, {0, 0, 0}, false, 1, 0, true}, {0, {0, 0, 0}, true, 1, 0, true},
      {0, {0, 1, 0}, false, 2, 0, true}, {0, {1, 0, 1}, true, 2, 1, true},
      {1, {0, 0, 1}, false, 2, 0, false}, {1, {0, 0, 0}, true, 2, 2, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << (int)c.status << " " << c.second);
    WifiBSubwayUpload &u = w_->upload;
    std::memset(u.player, 0x77, sizeof u.player);
    std::memset(u.signature, 0, sizeof u.signature);
    for (u32 i = 0; i < 3; i++) u.player[i * 60] = (u8)(1 + i), u.player[i * 60 + 1] = 0xF8;  // species 1-3, top bits set
    WifiBSubwayError e{};
    u8 answer[1 + 12 + 128] = {};
    answer[0] = c.status;
    for (u32 i = 0; i < 3; i++) answer[1 + 4 * i + 3] = c.flagged[i];
    for (u32 i = 0; i < 128; i++) answer[13 + i] = (u8)(i + 1);
    EXPECT_EQ(WifiBSubwayUpload_ReadCheckAnswer(&u, &e, answer, c.second), c.result);
    EXPECT_EQ(e.checkError, c.checkError);
    EXPECT_EQ(std::memcmp(u.signature, answer + 13, 128) == 0, c.signature);
    for (u32 i = 0; i < 3; i++) {
      u16 first;
      std::memcpy(&first, u.player + i * 60 + 34, 2);
      const bool renamed = c.flagged[i] && !(c.status == 0 && c.second);
      EXPECT_EQ(first != 0x7777, renamed) << "creature " << i;
      EXPECT_EQ(u.player[i * 60 + 34 + 22], 0x77) << "nothing past the nickname";
    }
  }
}

// A check whose request never reached the library finishes at once with
// status 0, an HTTP error, and leaves nothing behind.
TEST_F(WifiBSubwayJob, ACheckWithoutAnswerEndsAsAnHttpErrorAndFreesItsWrapper) {
  WifiBSubwayUpload &u = w_->upload;
  const u16 before = QJL_HeapGetAllocationCount(WIFI_BSUBWAY_HEAP);
  u.check = QHttpRap_Create(WIFI_BSUBWAY_HEAP, 1, &w_->token);
  EXPECT_EQ(WifiBSubwayUpload_WaitCheckVoskel(&u, &w_->error, FALSE), 2u);
  EXPECT_EQ(w_->error.checkError, 3);
  EXPECT_EQ(w_->error.httpStatus, 0);
  EXPECT_EQ(u.check, nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(WIFI_BSUBWAY_HEAP), before);
  EXPECT_EQ(WifiBSubwayUpload_WaitCheckVoskel(&u, &w_->error, TRUE), 2u) << "nothing left to wait for";
}

TEST_F(WifiBSubwayJob, TypedNumbersReadBasicAndFullWidthDigits) {
  const struct {
    std::u16string text;
    u32 number;
  } cases[] = {{u"7", 7}, {u"042", 42}, {u"\uFF11\uFF10\uFF10", 100}, {u"1\uFF19\uFF19", 199},
               {u"", 0},  {u"000", 0}, {u"9a9", 99}};
  for (const auto &c : cases) {
    CodeInParam *p = CodeInParam_Create(WIFI_BSUBWAY_HEAP, 1, 200, 3, std::array<u32, 3>{3, 0, 0}.data());
    for (char16_t ch : c.text) QJL_StrBufAppend(p->result, (u16)ch);
    w_->codeInput = p;
    EXPECT_EQ(WifiBSubway_GetCodeInNumber(w_), c.number) << c.number;
    WifiBSubway_FreeCodeIn(w_);
    EXPECT_EQ(w_->codeInput, nullptr);
  }
  EXPECT_EQ(WifiBSubway_GetCodeInNumber(w_), 0u) << "no input";
}

// After the room input: room 0 and rooms past the count are refused with
// message 4, a room already fetched today with message 2; counts of 100
// and more are shown with three digits.
TEST_F(WifiBSubwayJob, TheTrainDownloadRefusesRoomsOutOfRangeAndRoomsFetchedToday) {
  const struct {
    u16 count;
    u32 entered;
    bool fetched;
    u32 next;
  } cases[] = {{99, 0, false, 16}, {99, 100, false, 16}, {100, 0, false, 16}, {100, 101, false, 16},
               {100, 100, true, 14}, {99, 1, true, 14}, {200, 200, true, 14}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.entered);
    BSubwayWifiData_SetRoomFlag(Online(), 1, c.entered ? c.entered : 1, 0);
    if (!c.fetched) std::memset(Online()->roomFlags, 0, sizeof Online()->roomFlags);
    w_->room = {};
    w_->room.rank = 1;
    w_->room.count = c.count;
    w_->room.countReceived = 1;
    w_->entered = c.entered;
    w_->jobStep = 8;
    EXPECT_EQ(WifiBSubway_DownloadTrainMain(w_), 0u);
    EXPECT_EQ(w_->jobStep, c.next);
    EXPECT_EQ(w_->room.dataReceived, 0u);
    // The message, then back to the count (14) or the question (16).
    for (int f = 0; f < 4 && w_->jobStep != 2; f++) EXPECT_EQ(WifiBSubway_DownloadTrainMain(w_), 0u);
    EXPECT_EQ(w_->jobStep, 2u) << "without a dialog the question goes back to the input";
    EXPECT_EQ(WifiBSubwayRoom_GetCountDigits(&w_->room), c.count >= 100 ? 3u : 2u);
  }
  // The leaders: ranks past 1-10 and rooms past the count go to message 9.
  for (u32 rank : {0u, 11u}) {
    w_->entered = rank;
    w_->jobStep = 6;
    EXPECT_EQ(WifiBSubway_DownloadLeadersMain(w_), 0u);
    EXPECT_EQ(w_->jobStep, 19u) << rank;
  }
  w_->room.count = 5;
  for (u32 room : {0u, 6u}) {
    w_->entered = room;
    w_->jobStep = 13;
    EXPECT_EQ(WifiBSubway_DownloadLeadersMain(w_), 0u);
    EXPECT_EQ(w_->jobStep, 19u) << room;
  }
}

// Each job's save: the upload clears flag 1 of the scores before it saves;
// a save that fails ends any job on the upload error's message.
TEST_F(WifiBSubwayJob, EachJobSavesAndAFailedSaveIsTheUploadError) {
  const struct {
    const char *job;
    u32 (*main)(WifiBSubwayWork *);
    u32 start, saved;
  } jobs[] = {{"upload", WifiBSubway_UploadMain, 7, 9},
              {"trains", WifiBSubway_DownloadTrainMain, 10, 12},
              {"leaders", WifiBSubway_DownloadLeadersMain, 15, 17}};
  for (const auto &j : jobs) {
    for (const bool fail : {false, true}) {
      SCOPED_TRACE(testing::Message() << j.job << " " << fail);
      w_->error = {};
      w_->room = {};
      w_->room.rank = 2;
      w_->room.number = 7;
      w_->room.dataReceived = 1;
      BSubwayScoreData_SetFlag(Score(), 1, 1);
      BSubwayScoreData_SetFlag(Score(), 2, 1);
      w_->jobStep = j.start;
      EXPECT_EQ(j.main(w_), 0u);
      EXPECT_EQ(BSubwayScoreData_SetFlag(Score(), 1, 0), j.main == WifiBSubway_UploadMain ? 0u : 1u);
      EXPECT_EQ(BSubwayScoreData_SetFlag(Score(), 2, 0), 1u);
      EXPECT_EQ(w_->saving, 1);
      m2test::gCardResult = fail ? 1 : 0;
      int f = 0;
      for (; f < 20000 && w_->saving; f++) EXPECT_EQ(j.main(w_), 0u);
      m2test::gCardResult = 0;
      EXPECT_LT(f, 20000);
      if (!fail) {
        EXPECT_EQ(w_->jobStep, j.saved);
        EXPECT_FALSE(WifiBSubwayError_IsError(&w_->error));
        EXPECT_EQ(j.main(w_), 0u);
        EXPECT_EQ(j.main(w_), 1u) << "done";
      } else {
        EXPECT_EQ(w_->jobStep, j.saved - 1) << "the process takes the error from here";
        ASSERT_TRUE(WifiBSubwayError_IsError(&w_->error));
        EXPECT_EQ(WifiBSubwayError_GetMessage(&w_->error), 23u);
        EXPECT_GT(sCardFaults, 0);
      }
    }
  }
  EXPECT_TRUE(BSubwayWifiData_HasPlayers(Online()));
  EXPECT_EQ(BSubwayWifiData_GetLeaderRoom(Online()), 7u);
}

}  // namespace wifi_bsubway_test
