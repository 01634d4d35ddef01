// The world tournament download offline: the login fails with its notice,
// the field's music comes back and the run ends there, without the
// download screen, the logout or the tournament list; the file check uses
// the downloaded tournaments' rules. The download screen as a process: its
// offline failure, a file handed over by the download module judged by its
// checksum and records, the module's errors, the function stack's bound
// and the background's palette cycle.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "error_screen_keys.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "kit_zaln_download.h"
#include "gx/gx_hw.h"
#include "m2/app_graphic.h"
#include "m2/app_params.h"
#include "m2/edition.h"
#include "m2/fade.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/net_common_download.h"
#include "m2/strbuf.h"
#include "m2/event_bsubway.h"
#include "m2/event_wifi.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/wifi_login.h"
#include "m2/wipe.h"
#include "m2/zaln.h"
#include "host/ovl.h"
#include "m2/zaln_download.h"
#include "qvssnd/qvssnd_testing.h"

namespace zaln_download_test {
namespace {

using namespace QZ_NS;

class ZalnWorldDownload : public m2test::CreatureGameSystemTest {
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
    QJL_ProcMgrFree(sys_.procMgr);
    sys_.procMgr = saved_;
    m2test::gErrScreenPressIn = -1;
    PORT_GameUnlock();
    CreatureGameSystemTest::TearDown();
  }
  bool Frame(u32 keys) {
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

TEST_F(ZalnWorldDownload, OfflineTheRunEndsAfterTheFailedLoginWithTheFieldsMusicBack) {
  ASSERT_TRUE(QJL_SndBGMPlay(2, 0xFFFF));  // the field's music
  for (int n = 0; n < 4; n++) QJL_SndUpdate();
  ASSERT_EQ(QJL_SndBGMGetID(), 2);
  ZalnDownloadCall call{&sys_, sys_.gameData};
  GSYS_QueueProc(&sys_, -1, &ZALN_DOWNLOAD_PROC_FUNCTIONS, &call);
  bool loginSeen = false, otherSeen = false, fieldMusicAside = false;
  u32 f = 0;
  for (; f < 3000; f++) {
    QJL_Proc *cur = sys_.procMgr->current;
    QJL_Proc *inner = nullptr;
    if (cur && cur->funcs.init == ZALN_DOWNLOAD_PROC_FUNCTIONS.init && cur->work)
      inner = ((ZalnDownloadWork *)cur->work)->seq.procMgr->current;
    const bool login = inner && inner->funcs.init == WIFILOGIN_PROC_FUNCTIONS.init;
    loginSeen |= login;
    fieldMusicAside |= login && QJL_SndBGMGetID() != 2;
    otherSeen |= inner && !login;
    u32 keys = 0;
    if (login && inner->work && ((WifiLoginWork *)inner->work)->menu)
      keys = ((WifiLoginWork *)inner->work)->msg->notice == 37 ? (u32)KEY_B : (u32)KEY_A;
    if (!Frame(keys) && !sys_.procMgr->current) break;
  }
  EXPECT_LT(f, 3000u);
  EXPECT_TRUE(loginSeen);
  EXPECT_TRUE(fieldMusicAside) << "the field's music is put aside for the login";
  EXPECT_FALSE(otherSeen) << "only the login runs offline";
  for (int n = 0; n < 30; n++) QJL_SndUpdate();
  EXPECT_EQ(QJL_SndBGMGetID(), 2);
  EXPECT_EQ(QJL_HeapGetSize(ZALN_DOWNLOAD_HEAP), 0u);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), free1_);
}

TEST_F(ZalnWorldDownload, TheFileCheckKeepsTheTournamentRules) {
  m2kit::ZalnDownload d;
  d.editionKind = 2;
  d.state = 2;
  d.id = 5;
  std::vector<uint8_t> r = m2kit::ZalnDownloadRecord(d);
  EXPECT_TRUE(ZalnDownloadTournament_IsValid(r.data()));
  EXPECT_TRUE(ZalnDownloadTournament_IsChecksumValid(r.data()));
  d.crcHigh = 1;
  r = m2kit::ZalnDownloadRecord(d);
  EXPECT_FALSE(ZalnDownloadTournament_IsChecksumValid(r.data()));
  EXPECT_FALSE(ZalnDownloadTournament_IsValid(r.data()));
  EXPECT_TRUE(ZalnDownloadTournament_IsForThisVersion(1));
  EXPECT_FALSE(ZalnDownloadTournament_IsForThisVersion(0));
}

// ---------------------------------------------------------------- the download screen

class ZalnDownloadScreen : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    for (const char *a : {"a/1/9/5", "a/1/4/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    hid_ = m2test::QuietInput();
    procs_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
    free1_ = QJL_HeapGetFreeSize(1);
    buffer_.assign(ZALN_DOWNLOAD_BUFFER, 0);
    param_ = {sys_.gameData, buffer_.data(), -1};
  }
  void TearDown() override {
    QJL_ProcMgrFree(procs_);
    CreatureGameSystemTest::TearDown();
  }
  void Frame(u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    running_ = QJL_ProcMgrUpdate(procs_) != 0;
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
  }
  ZalnDownloadNetWork *Work() {
    return procs_->current && procs_->current->work ? (ZalnDownloadNetWork *)procs_->current->work : nullptr;
  }
  void Start() {
    QJL_ProcMgrQueueProc(procs_, -1, &ZALN_DOWNLOAD_NET_PROC_FUNCTIONS, &param_);
    Frame();
    ASSERT_NE(Work(), nullptr);
  }
  // Frames until the screen's request is with the module.
  bool RunToRequest() {
    for (int n = 0; n < 300; n++) {
      ZalnDownloadNetWork *w = Work();
      if (w && NetCommonDownload_GetKind(w->handle) != NET_COMMON_DOWNLOAD_KIND_IDLE) return true;
      Frame();
    }
    return false;
  }
  // Frames, A now and then, until the process has ended; the message the
  // window showed last.
  bool RunToEnd(std::u16string *shown = nullptr) {
    for (int n = 0; n < 1200 && running_; n++) {
      if (ZalnDownloadNetWork *w = Work(); w && shown && w->msgWin) *shown = Text(w->msgWin->text);
      Frame(n % 6 == 5 ? (u32)KEY_A : 0u);
    }
    return !running_;
  }
  static std::u16string Text(QJL_StrBuf *buf) {
    const u16 *p = QJL_StrBufGetStringPtr(buf);
    return std::u16string(p, p + QJL_StrBufGetCharCount(buf));
  }
  static std::u16string Message(u32 number) {
    QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, ZALN_DOWNLOAD_NET_MSG_FILE, GAMESYS_HEAP);
    QJL_StrBuf *buf = QJL_MsgDataLoadStrbufNew(msg, number);
    const std::u16string out = Text(buf);
    QJL_StrBufFree(buf);
    QJL_MsgDataFree(msg);
    return out;
  }
  void ExpectAllGiven() {
    EXPECT_EQ(QJL_HeapGetSize(ZALN_DOWNLOAD_NET_HEAP), 0u);
    EXPECT_EQ(QJL_HeapGetFreeSize(1), free1_);
  }
  static m2kit::ZalnDownload Usable(uint16_t id, uint32_t kind) {
    m2kit::ZalnDownload d;
    d.editionKind = kind;
    d.state = 2;
    d.id = id;
    d.title = u"Kit cup";
    d.species = {1, 2};
    d.move = 33;
    return d;
  }
  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *procs_ = nullptr;
  u32 free1_ = 0;
  bool running_ = true;
  std::vector<u8> buffer_;
  ZalnDownloadNetParam param_{};
};

// Offline the module can't start its file list: the screen opens on
// message 13 with its wait icon, shows message 37, waits for A, fades out
// and ends with nothing usable; the buffer is never written.
TEST_F(ZalnDownloadScreen, OfflineTheRequestFailsWithMessage37AndNothingUsable) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Text(Work()->msgWin->text), Message(ZALN_DOWNLOAD_MSG_CONNECTING));
  EXPECT_NE(Work()->msgWin->waitIcon, nullptr);
  // One file of the edition's attributes, chosen by the screen's chooser.
  ASSERT_TRUE(RunToRequest());
  const NetCommonDownloadListArgs &asked = Work()->handle->opArgs.list;
  EXPECT_EQ(asked.maxFiles, 1u);
  EXPECT_STREQ(asked.attr[0], "KXWT");
  EXPECT_STREQ(asked.attr[1], "cup");
  EXPECT_STREQ(asked.attr[2], "cup");
  EXPECT_EQ(asked.select, &ZalnDownloadNet_SelectFile);
  EXPECT_EQ(asked.expectedSize, (u32)ZALN_DOWNLOAD_FILE_SIZE);
  std::u16string shown;
  ASSERT_TRUE(RunToEnd(&shown));
  EXPECT_EQ(shown, Message(ZALN_DOWNLOAD_MSG_FAILED));
  EXPECT_EQ(param_.result, ZALN_DOWNLOAD_NOTHING_USABLE);
  EXPECT_EQ(buffer_, std::vector<u8>(ZALN_DOWNLOAD_BUFFER, 0));
  ExpectAllGiven();
}

// A file handed over by the module: a good checksum with one usable record
// among 12 is received (message 22); one without a usable record for this
// edition, or with a checksum word one off, is not (36); a time-out shows
// 38 and any other failure 37. The buffer holds the module's whole data
// area whenever the module reports a file, whatever the check decides.
TEST_F(ZalnDownloadScreen, AHandedOverFileIsJudgedByItsChecksumAndRecords) {
  const uint32_t other = kIsMorvane2 ? 0 : 1;
  std::vector<std::vector<uint8_t>> oneUsable(12, m2kit::ZalnDownloadRecord(Usable(7, other)));
  oneUsable[5] = m2kit::ZalnDownloadRecord(Usable(8, 2));
  const struct {
    const char *name;
    std::vector<uint8_t> file;
    u32 status;
    u32 message;
    s32 result;
  } cases[] = {
      {"one usable among 12", m2kit::ZalnDownloadFile(oneUsable), NET_COMMON_DOWNLOAD_RESULT_DONE,
       ZALN_DOWNLOAD_MSG_RECEIVED, ZALN_DOWNLOAD_RECEIVED},
      {"the other edition's only", m2kit::ZalnDownloadFile({m2kit::ZalnDownloadRecord(Usable(9, other))}),
       NET_COMMON_DOWNLOAD_RESULT_DONE, ZALN_DOWNLOAD_MSG_NOTHING_USABLE, ZALN_DOWNLOAD_NOTHING_USABLE},
      {"the file's checksum one off", m2kit::ZalnDownloadFile(oneUsable, false), NET_COMMON_DOWNLOAD_RESULT_DONE,
       ZALN_DOWNLOAD_MSG_NOTHING_USABLE, ZALN_DOWNLOAD_NOTHING_USABLE},
      {"timed out", m2kit::ZalnDownloadFile(oneUsable), NET_COMMON_DOWNLOAD_RESULT_TIMEOUT,
       ZALN_DOWNLOAD_MSG_TIMED_OUT, ZALN_DOWNLOAD_NOTHING_USABLE},
      {"no file offered", m2kit::ZalnDownloadFile(oneUsable), NET_COMMON_DOWNLOAD_RESULT_NO_FILE,
       ZALN_DOWNLOAD_MSG_FAILED, ZALN_DOWNLOAD_NOTHING_USABLE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(buffer_.begin(), buffer_.end(), 0);
    param_.result = -1;
    running_ = true;
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(RunToRequest());
    // What the service gave, in the module's data area, as its download ends.
    NetCommonDownloadWork *h = Work()->handle;
    std::memcpy(NetCommonDownload_GetData(h), c.file.data(), ZALN_DOWNLOAD_BUFFER);
    h->result = c.status;
    std::u16string shown;
    const bool ended = RunToEnd(&shown);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_EQ(shown, Message(c.message));
    EXPECT_EQ(param_.result, c.result);
    const bool received = c.status == NET_COMMON_DOWNLOAD_RESULT_DONE;
    EXPECT_EQ(buffer_, received ? std::vector<u8>(c.file.begin(), c.file.end()) : std::vector<u8>(ZALN_DOWNLOAD_BUFFER, 0));
    ExpectAllGiven();
  }
}

// The module's network status: an error is cleared and the frame does
// nothing else; a fatal one ends the screen at once with the connection
// error, so that the run logs in again.
TEST_F(ZalnDownloadScreen, TheModulesErrorsPauseTheFrameOrEndTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ZalnDownloadNetWork *w = Work();
  const u32 counter = ((ZalnDownloadStackEntry *)(w->stack + 1))[w->stack->depth].counter;
  const s32 depth = w->stack->depth;
  w->handle->status = NET_COMMON_DOWNLOAD_STATUS_ERROR;
  Frame();
  EXPECT_EQ(w->handle->status, (u32)NET_COMMON_DOWNLOAD_STATUS_FINE);
  EXPECT_EQ(w->stack->depth, depth);
  EXPECT_EQ(((ZalnDownloadStackEntry *)(w->stack + 1))[w->stack->depth].counter, counter) << "no step ran";
  w->handle->status = NET_COMMON_DOWNLOAD_STATUS_FATAL;
  for (int n = 0; n < 3 && running_; n++) Frame();
  EXPECT_FALSE(running_);
  EXPECT_EQ(param_.result, ZALN_DOWNLOAD_CONNECTION_ERROR);
  ExpectAllGiven();
}

// The background's cycle: row 4i is palette i's colours 4-10, row 4i + 3
// the next palette's (the last wraps to the first), rows 4i + 1 and + 2 in
// between; every second V-blank sends the current row to both screens'
// colours 4-10 and moves main BG0 7 pixels left.
TEST_F(ZalnDownloadScreen, ThePaletteCycleBlendsEachPaletteIntoTheNext) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ZalnDownloadNetBG &bg = Work()->bg;
  auto level = [](u16 c) { return c & 31; };
  for (u32 i = 0; i < ZALN_DOWNLOAD_CYCLE_BASES; i++) {
    SCOPED_TRACE(i);
    const u32 next = (i + 1) % ZALN_DOWNLOAD_CYCLE_BASES;
    for (u32 c = 4; c <= 10; c++) {
      EXPECT_EQ(bg.cycle[4 * i][c], bg.base[i][c]);
      EXPECT_EQ(bg.cycle[4 * i + 3][c], bg.base[next][c]);
    }
    const u32 a = level(bg.base[i][4]), b = level(bg.base[next][4]);
    const u32 lo = a < b ? a : b, hi = a < b ? b : a;
    for (u32 k : {1u, 2u}) {
      EXPECT_GE(level(bg.cycle[4 * i + k][4]), lo);
      EXPECT_LE(level(bg.cycle[4 * i + k][4]), hi);
    }
  }
  EXPECT_EQ(level(bg.base[3][4]), 31u) << "the kit's palette 3";
  EXPECT_GT(level(bg.cycle[1][4]), level(bg.cycle[0][4]));
  EXPECT_GT(level(bg.cycle[2][4]), level(bg.cycle[1][4]));
  const s16 row = bg.row;
  const s32 x = QJL_BGSysGetBGOffsetX(0);
  for (int n = 0; n < 4; n++) QJL_VBlankUpdate();
  EXPECT_EQ(bg.row, (s16)((row + 2) % ZALN_DOWNLOAD_CYCLE_ROWS));
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(0), x - 14);
  u16 main[7], sub[7];
  std::memcpy(main, s_HW_BG_PLTT + 8, sizeof main);
  std::memcpy(sub, s_HW_DB_BG_PLTT + 8, sizeof sub);
  for (u32 c = 0; c < 7; c++) {
    EXPECT_EQ(main[c], bg.cycle[row + 1][4 + c]) << c;
    EXPECT_EQ(sub[c], bg.cycle[row + 1][4 + c]) << c;
  }
}

// The file chooser takes the first entry that is not all zero; the stack
// takes no step past its capacity.
TEST_F(ZalnDownloadScreen, TheChooserAndTheStacksBound) {
  std::vector<u8> files(3 * NET_COMMON_DOWNLOAD_FILE_SIZE, 0);
  EXPECT_EQ(ZalnDownloadNet_SelectFile(files.data(), 3), 0u);
  files[2 * NET_COMMON_DOWNLOAD_FILE_SIZE + 175] = 1;
  EXPECT_EQ(ZalnDownloadNet_SelectFile(files.data(), 3), 2u);
  files[NET_COMMON_DOWNLOAD_FILE_SIZE] = 'a';
  EXPECT_EQ(ZalnDownloadNet_SelectFile(files.data(), 3), 1u);

  static int runs = 0;
  runs = 0;
  auto step = [](ZalnDownloadStack *, u32 *counter, void *) {
    runs++;
    (*counter)++;
  };
  ZalnDownloadStack *stack = ZalnDownloadStack_Create(ZALN_DOWNLOAD_STACK_DEPTH, nullptr, step, GAMESYS_HEAP);
  testing::internal::CaptureStderr();
  for (int n = 0; n < 6; n++) ZalnDownloadStack_Push(stack, step);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(stack->depth, 4);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  ZalnDownloadStack_Run(stack);
  EXPECT_EQ(runs, 1);
  for (int n = 0; n < 5; n++) ZalnDownloadStack_Pop(stack);
  EXPECT_TRUE(ZalnDownloadStack_IsEmpty(stack));
  ZalnDownloadStack_Free(stack);
}

// ---------------------------------------------------------------- from the tournament's online counter

class ZalnDownloadFromTheCounter : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    UseBagScreens();
    for (const char *a : {"a/1/9/5", "a/0/0/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    QJL_NetErrInit(GAMESYS_HEAP);
  }
  void TearDown() override {
    m2test::gErrScreenPressIn = -1;
    m2test::HoldKeys(0);
    PORT_GameUnlock();
    KitFieldProcess::TearDown();
  }
  void Tick(u32 keys) {
    if (m2test::gErrScreenPressIn < 0) m2test::gErrScreenPressIn = 3;
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    NetDefine_Update();
    QJL_NetErrUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
};

// The counter's command runs the download in the online events' overlay
// over a closed field: offline only its login runs, and the field opens
// again with the overlay gone and the call record given back.
TEST_F(ZalnDownloadFromTheCounter, TheCommandsEventRunsTheDownloadUntilItsFailedLogin) {
  ASSERT_NE(Enter(), nullptr);
  const u32 eventFree = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  GSYS_SetNowEvent(&sys_, ZalnScreen_CreateOnlineDownload(&sys_));
  bool overlaySeen = false, loginSeen = false, fieldClosed = false, otherSeen = false;
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < 3000; frames++) {
    overlaySeen |= PortOvl_IsLoaded(ZALN_OVL_DOWNLOAD) != 0;
    fieldClosed |= GSYS_GetField(&sys_) == nullptr;
    QJL_Proc *cur = sys_.procMgr ? sys_.procMgr->current : nullptr;
    QJL_Proc *inner = nullptr;
    if (cur && cur->funcs.init == ZALN_DOWNLOAD_PROC_FUNCTIONS.init && cur->work)
      inner = ((ZalnDownloadWork *)cur->work)->seq.procMgr->current;
    const bool login = inner && inner->funcs.init == WIFILOGIN_PROC_FUNCTIONS.init;
    loginSeen |= login;
    otherSeen |= inner && !login;
    u32 keys = 0;
    if (login && inner->work && ((WifiLoginWork *)inner->work)->menu && frames % 2)
      keys = ((WifiLoginWork *)inner->work)->msg->notice == 37 ? (u32)KEY_B : (u32)KEY_A;
    Tick(keys);
  }
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the download never ended";
  EXPECT_TRUE(overlaySeen);
  EXPECT_TRUE(fieldClosed);
  EXPECT_TRUE(loginSeen);
  EXPECT_FALSE(otherSeen) << "only the login runs offline";
  EXPECT_FALSE(PortOvl_IsLoaded(ZALN_OVL_DOWNLOAD));
  EXPECT_EQ(QJL_HeapGetSize(ZALN_DOWNLOAD_HEAP), 0u);
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), eventFree) << "the call record was freed";
  Field *field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the field is open again";
  Leave(field);
}

} // namespace
} // namespace zaln_download_test
