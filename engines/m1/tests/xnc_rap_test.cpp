// The online road over the offline library: the net system of an online
// kind runs the wrapper into its fatal state with the library's code, the
// packet channel's stop-and-wait rules, the error kinds and the retry count,
// the library's heaps and the applications' error check, the device's
// slots, the utility launch and the warning screen's keys.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "fnd/fnd_expheap.h"
#include "m1_net_test.h"
#include "m1/assert.h"
#include "m1/net_state.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"
#include "m1/xnc_rap.h"
#include "m1kit.h"
#include "m1/font.h"
#include "romfix/fontfix.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "xnc/xnc_offline.h"

namespace xnc_rap_test {

using namespace QZ_NS;

std::vector<std::string> *g_events;
u8 *g_user;
void *UserRecord(void *, void *) { return g_user; }
void OnAssert(const char *, int, const char *message, u32) { g_events->push_back(std::string("assert ") + message); }
void HostRecv(u32 id, const void *, u32 size) { g_events->push_back("host " + std::to_string(id) + " " + std::to_string(size)); }
void ClientRecv(u32 id, const void *, u32 size) {
  g_events->push_back("client " + std::to_string(id) + " " + std::to_string(size));
}

class XncRapTest : public m1test::M1NetTest {
 protected:
  void SetUp() override {
    M1NetTest::SetUp();
    g_events = &events_;
    QJL_DebugSetAssertFailCallback(OnAssert);
    XNC_ClearError();
    XNC_CreateUserData(user_);
    g_user = user_;
  }
  void TearDown() override {
    if (QJL_NetGetSys()) {
      QJL_NetExit(nullptr);
      for (int i = 0; i < 20 && QJL_NetGetSys(); i++) NetFrames(1);
    }
    XNCRap_Delete();
    if (XNCRapCommon_Exists()) XNCRapCommon_Delete();
    QJL_DebugSetAssertFailCallback(nullptr);
    XNC_ClearError();
    M1NetTest::TearDown();
  }
  // An online net system logging in over the offline library.
  void StartOnline() {
    QJL_NetInitParam p = NetRecord(NET_KIND_ONLINE);
    p.deviceHeapSize = 0x2000;
    p.getOnlineUserRecord = UserRecord;
    QJL_NetInit(&p, nullptr, nullptr);
    ASSERT_NE(QJL_NetGetSys(), nullptr);
    NetFrames(2);
    ASSERT_TRUE(NetState_StartWifiLogin());
    NetFrames(1);  // the device starts the wrapper
    ASSERT_TRUE(XNCRap_IsInitialized());
  }
  // The keys the warning's waits see, one step a frame.
  static inline std::vector<u32> g_keySteps;
  static inline size_t g_keyFrame;
  static inline std::vector<u8> g_shownChars;  // BG1's characters on the second frame
  static void KeysEachFrame() {
    const u32 keys = g_keyFrame < g_keySteps.size() ? g_keySteps[g_keyFrame] : 0;
    if (g_keyFrame == 1) {
      const u8 *chars = (const u8 *)G2_GetBG1CharPtr();
      g_shownChars.assign(chars, chars + 0x4000);
    }
    g_keyFrame++;
    PressKeys(keys);
  }
  alignas(4) u8 user_[64] = {};
  std::vector<std::string> events_;
};

TEST_F(XncRapTest, AnOnlineSystemEndsInTheFatalRoadWithTheLibrarysCodeAndItsExitRestoresTheOverlays) {
  QJL_OvlLoad(10);
  QJL_OvlLoad(11);
  StartOnline();
  EXPECT_FALSE(Loaded(10));
  EXPECT_TRUE(Loaded(9));
  EXPECT_TRUE(Loaded(13));
  NetFrames(4);
  ASSERT_TRUE(XNCRap_IsInitialized());
  EXPECT_TRUE(XNCRap_IsEnding());
  EXPECT_EQ(XNCRap_GetState(), 16u);
  const NetStateError *e = NetState_GetErrorInfo();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->code, -XNC_CODE_INET_FAILED) << "the record keeps the library's code negated";
  EXPECT_EQ(QJL_NetGetSys()->device->Update(0), XNC_CODE_INET_FAILED) << "reported on every step";
  EXPECT_NE(QJL_NetGetSys()->device->IsError(), 0);

  QJL_NetExit(nullptr);
  for (int i = 0; i < 20 && QJL_NetGetSys(); i++) NetFrames(1);
  EXPECT_EQ(QJL_NetGetSys(), nullptr);
  EXPECT_FALSE(XNCRap_IsInitialized());
  EXPECT_FALSE(XNCRapCommon_Exists());
  EXPECT_TRUE(Loaded(10));
  EXPECT_TRUE(Loaded(11));
  EXPECT_FALSE(Loaded(9));
  EXPECT_FALSE(Loaded(13));
}

TEST_F(XncRapTest, TheFatalRoadResetsToReadyAndAProfilelessInitStillMakesTheWrapper) {
  StartOnline();
  NetFrames(4);
  ASSERT_EQ(XNCRap_GetState(), 16u);
  EXPECT_TRUE(XNCRap_ResetToReady());
  EXPECT_TRUE(XNCRap_IsReady());
  EXPECT_EQ(XNCRap_GetStatus(), XNCRAP_STATUS_READY);
  XNCRap_Delete();

  std::memset(user_, 0, sizeof user_);  // profile id 0
  EXPECT_EQ(XNCRap_Init(user_, nullptr), 1);
  EXPECT_TRUE(XNCRap_IsInitialized());
}

TEST_F(XncRapTest, PacketsWaitForTheAcknowledgementAndKeepAlivesGoToVoiceChat) {
  StartOnline();
  XNCRap_SetRecvFuncs(HostRecv, ClientRecv);
  u8 data[253] = {};
  EXPECT_FALSE(XNCRap_Send(data, 253));
  ASSERT_TRUE(XNCRap_Send(data, 252));
  EXPECT_EQ(events_, std::vector<std::string>{"client 0 252"}) << "the sender receives its own packet";
  XNCRap_SendCallback(256, 0);
  EXPECT_FALSE(XNCRap_Send(data, 4)) << "no acknowledgement yet";
  EXPECT_TRUE(XNCRap_SendPacket(data, 4, 3)) << "an acknowledgement is not held back";
  XNCRap_SendCallback(8, 0);

  events_.clear();
  const u8 keepAlive[4] = {2, 1, 0, 0};
  XNCRap_RecvCallback(1, keepAlive, sizeof keepAlive);
  const u8 packet[8] = {1, 1, 9, 0, 5, 6, 7, 8};
  XNCRap_RecvCallback(1, packet, sizeof packet);
  XNCRap_RecvCallback(2, packet, sizeof packet);
  EXPECT_EQ(events_, (std::vector<std::string>{"host 1 4", "assert a packet from past the two connections"}));
  const u8 ack[4] = {3, 0, 0, 0};
  XNCRap_RecvCallback(1, ack, sizeof ack);
  EXPECT_TRUE(XNCRap_Send(data, 4));
}

TEST_F(XncRapTest, ErrorKindsAndTheRetriesOutsideTheReadyState) {
  struct Case {
    s32 code, type, kind;
  } cases[] = {{20101, 0, 1}, {23500, 0, 1}, {20108, 0, 2}, {20110, 0, 3}, {51250, 0, 4}, {50010, 0, 5},
               {51103, 0, 6}, {51399, 0, 6}, {52411, 0, 8}, {52404, 3, 11}, {80430, 0, 9}, {20500, 0, 0},
               {53100, 0, 0}, {9999, 0, 14}, {-50099, 6, 14}, {31000, 0, 12}, {40000, 1, 14}, {40000, 4, 11},
               {40000, 7, 15}};
  for (const Case &c : cases) EXPECT_EQ(XNCRap_GetErrorKind(c.code, c.type), c.kind) << c.code << " " << c.type;
  EXPECT_EQ(XNCRap_GetErrorKind(40000, 8), -1);

  StartOnline();
  NetFrames(4);  // the fatal state
  for (int i = 0; i < 120; i++) ASSERT_EQ(XNCRap_Connect(0, 2, FALSE), -1) << i;
  EXPECT_EQ(XNCRap_Connect(0, 2, FALSE), -3);
}

TEST_F(XncRapTest, TheLibrarysHeapsGiveLargeBlocksOfTheOwnersCategoryToTheSubHeap) {
  QJL_HeapCreateChild(1, 16, 0x20000);
  const u32 before = QJL_HeapGetFreeSize(16);
  XNCRapCommon_Create(16, 0x8000);
  XNCRapCommon_SetSubHeapEx(7, 0x4000, 100, 16);
  void *atMinimum = XNCRapCommon_Alloc(7, 100, 4);
  void *above = XNCRapCommon_Alloc(7, 101, 4);
  void *otherCategory = XNCRapCommon_Alloc(8, 500, 4);
  ASSERT_TRUE(atMinimum && above && otherCategory);
  EXPECT_NE(QVS_FndGetGroupIDForMBlockExpHeap(atMinimum), 234);
  EXPECT_EQ(QVS_FndGetGroupIDForMBlockExpHeap(above), 234);
  EXPECT_NE(QVS_FndGetGroupIDForMBlockExpHeap(otherCategory), 234);
  // Ended with a block still out: 1006 and the sub-heap stays until the end.
  XNCRapCommon_EndSubHeap();
  XNCRapCommon_Free(7, above, 101);
  XNCRapCommon_Free(7, atMinimum, 100);
  XNCRapCommon_Free(8, otherCategory, 500);
  EXPECT_TRUE(events_.empty());
  XNCRapCommon_Delete();
  EXPECT_EQ(QJL_HeapGetFreeSize(16), before) << "the pending sub-heap went with the main one";
  QJL_HeapDelete(16);
  // With the offline library the start asks for no warning.
  EXPECT_EQ(XNCRapCommon_StartLibrary(1), 0);
  EXPECT_FALSE(XNCRapCommon_Exists());
}

TEST_F(XncRapTest, ASubHeapEndedWithABlockOutRecords1006AndTheCheckMarksItPending) {
  StartOnline();
  NetFrames(1);
  ASSERT_TRUE(QJL_NetIsInitialized());
  ASSERT_TRUE(XNCRapCommon_Exists());
  NetState_ClearWifiError();
  XNCRapCommon_SetSubHeap(3, 0x800, QJL_NetGetSys()->init.deviceHeap);
  void *b = XNCRapCommon_Alloc(3, 64, 4);
  ASSERT_NE(b, nullptr);
  XNCRapCommon_EndSubHeap();
  EXPECT_EQ(NetState_GetErrorInfo()->internal, (u32)XNCRAP_ERROR_HEAP);
  EXPECT_EQ(XNCRapCommon_CheckError(TRUE, FALSE), 2);
  XNCRapCommon_Free(3, b, 64);

  // A dropped connection: recovered (4) or quietly cleared (0).
  NetState_RecordError(0, 0, 0, XNCRAP_STATUS_DISCONNECTED);
  EXPECT_EQ(XNCRapCommon_CheckError(TRUE, TRUE), 4);
  NetState_RecordError(0, 0, 0, XNCRAP_STATUS_DISCONNECTED);
  EXPECT_EQ(XNCRapCommon_CheckError(TRUE, FALSE), 0);
  EXPECT_EQ(NetState_GetErrorInfo()->internal, 0u);
}

TEST_F(XncRapTest, TheDevicesInitTwiceIsRefusedAndItsErrorsAreRead) {
  StartOnline();
  const NetDev *dev = QJL_NetGetSys()->device;
  ASSERT_TRUE(XNCRapCommon_Exists());
  EXPECT_EQ(dev->Init(13, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(events_.empty()) << "no second heaps record";
  XNC_ClearError();
  EXPECT_EQ(dev->IsError(), 0);
  StubXnc_SetError(3, 0);
  EXPECT_EQ(dev->IsError(), -10000);
  XNC_ClearError();
  // Without the device, its end still deletes the heaps record.
  EXPECT_EQ(dev->Exit(nullptr), 1);
  EXPECT_FALSE(XNCRapCommon_Exists());
  EXPECT_EQ(dev->Exit(nullptr), 1);
}

TEST_F(XncRapTest, TheFieldsUtilityLaunchComesBackWithItsHeapAndOverlaysUndone) {
  QJL_OvlLoad(10);
  QJL_OvlLoad(11);
  const u32 parentFree = QJL_HeapGetFreeSize(1);
  int seq = 0;
  EXPECT_EQ(UtilityLaunch_FieldProc.init(nullptr, &seq, nullptr, nullptr), 1);
  EXPECT_TRUE(Loaded(107));
  EXPECT_TRUE(Loaded(9));
  EXPECT_FALSE(Loaded(10));
  EXPECT_EQ(UtilityLaunch_FieldProc.main(nullptr, &seq, nullptr, nullptr), 1);
  EXPECT_EQ(UtilityLaunch_FieldProc.end(nullptr, &seq, nullptr, nullptr), 1);
  EXPECT_FALSE(Loaded(107));
  EXPECT_FALSE(Loaded(9));
  EXPECT_TRUE(Loaded(10));
  EXPECT_TRUE(Loaded(11));
  EXPECT_EQ(QJL_HeapGetFreeSize(1), parentFree);
  EXPECT_NE(UtilityLaunch_MenuProc.end, UtilityLaunch_FieldProc.end);
}

TEST_F(XncRapTest, TheWarningWaitsForAFreshPressAndLeavesBg1Cleared) {
  UseKitArchive(romfix::ArchivePath(m1kit::kWarningArchive).c_str());
  UseKitArchive(romfix::ArchivePath(m1kit::kMessageArchive).c_str());
  UseKitArchive(romfix::ArchivePath(m1kit::kFontArchive).c_str());
  KitArchivePaths();
  QJL_TextRndInit(0);  // as the start-up does
  g_shownChars.clear();
  // A held through the first frames, released, pressed again.
  g_keySteps = {KEY_A, KEY_A, KEY_A, 0, 0, KEY_A};
  g_keyFrame = 0;
  PressKeys(KEY_A);
  OS_SetIrqFunction(OS_IE_V_BLANK, KeysEachFrame);
  OS_EnableIrqMask(OS_IE_V_BLANK);
  YTCUserInfoWarning_Show();
  OS_SetIrqFunction(OS_IE_V_BLANK, nullptr);
  EXPECT_GE(g_keyFrame, 6u) << "held A did not end it";
  // Message 16's first letters in the font's pixels over the window's
  // background 7: letters 4, shadows 11 (colour 0x1167), from character 32
  // in rows of 30 characters, each glyph at its left offset and advance.
  ASSERT_EQ(g_shownChars.size(), 0x4000u);
  const auto shown = [](u32 x, u32 y) {
    const u32 at = 32 * 32 + ((y / 8) * 30 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2;
    return x % 2 ? g_shownChars[at] >> 4 : g_shownChars[at] & 15;
  };
  std::vector<u8> expect(16 * 240, 7);  // drawn in order: later glyphs over earlier ones
  u32 pen = 0, inked = 0;
  for (char c : std::string("PLEASE")) {
    const u32 g = romfix::LetterFontGlyphOf((u8)c), left = g % 2;
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < 6; x++)
        if (const u8 px = romfix::LetterFontGlyphPixel(g, x, y)) expect[y * 240 + pen + left + x] = px == 1 ? 4 : 11;
    pen += g % 4 < 3 ? 5 + g % 4 : g % 8 == 3 ? 9 : g % 16 == 7 ? 10 : 8;
  }
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < pen; x++) {
      inked += expect[y * 240 + x] == 4;
      ASSERT_EQ(shown(x, y), expect[y * 240 + x]) << x << "," << y;
    }
  EXPECT_GT(inked, 30u);
  EXPECT_EQ(GX_GetDispCnt() & 0x1F00, 0u) << "no plane visible";
  const u8 *chars = (const u8 *)G2_GetBG1CharPtr();
  for (u32 i = 0; i < 0x4000; i++) ASSERT_EQ(chars[i], 0) << i;
  u16 first;
  std::memcpy(&first, s_HW_BG_PLTT, 2);
  EXPECT_EQ(first, 0x7FFF);
}

} // namespace xnc_rap_test
