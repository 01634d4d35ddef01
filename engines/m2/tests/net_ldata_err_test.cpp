// Large transfers over the loopback device (machine 0 gets its own packets
// back; machine 1's packets are crafted with the kit's writer), the
// changeover's collected addresses, and the communication error: recorded
// once, shown with the display put back, and the fatal screen that only the
// host's exit leaves.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "hw/sim_hw.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "qvssnd/qvssnd_testing.h"
#include "testsupport/child_process.h"
#include "m2_test.h"
#include "error_screen_keys.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_ldata.h"
#include "m2/net_packet.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "net_loopback.h"
#include "net_loopback_case.h"
#include "net_test_table.h"
#include "romfix/romfix.h"

// The error test holds this lock from before the sound starts until its last check. Its only
// ASSERT comes before the lock is taken, so no early return can skip the unlock.
void PORT_GameLock(void);
void PORT_GameUnlock(void);

int m2test::gErrScreenPressIn = -1;
std::function<void()> m2test::gErrScreenOnWait;
// The linker's wrap option sends calls of PORT_WaitIrq to the __wrap_ function, and the __real_
// name reaches the function itself. Both use the mangled name under extern "C", so the spelling
// must follow the real signature.
extern "C" void __real__Z12PORT_WaitIrqij(int clear, OSIrqMask mask);
extern "C" void __wrap__Z12PORT_WaitIrqij(int clear, OSIrqMask mask) {
  if (m2test::gErrScreenOnWait) m2test::gErrScreenOnWait();
  // Key bits are active low, so 0x3FF means nothing is held and clearing bit 0 presses that key.
  // The count drops after the test: set to 5, five waits write released keys, the sixth writes the
  // press and leaves -1, and from then on the register is left alone.
  if (m2test::gErrScreenPressIn >= 0) {
    u16 keys = 0x3FF;
    if (m2test::gErrScreenPressIn-- == 0) keys &= (u16)~1u;
    std::memcpy(s_ioreg9 + SIM_REG_KEYINPUT, &keys, 2);
  }
  __real__Z12PORT_WaitIrqij(clear, mask);
}

namespace net_ldata_err_test {

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

using netloop::Frame;
using netloop::gAir;
using netloop::kNetHeap;
using netloop::kSend;
using netloop::Peer;

class NetLink : public netloop::LinkCase {
 protected:
  // Multiplying by 13 alone would repeat every 256 bytes, so i >> 8 raises each further block by
  // one. With seed 3, byte 0 is 3 and byte 256 is 4, and a piece stored 256 bytes off therefore
  // shows in the comparison.
  static Bytes Pattern(u32 n, u8 seed) {
    Bytes b(n);
    for (u32 i = 0; i < n; i++) b[i] = (u8)(seed + i * 13 + (i >> 8));
    return b;
  }
  // The size sits above a two-bit kind, so a size of 4000 is stored as 16000 plus the kind. A kind
  // above 3 would run into the size.
  static Bytes Header(u32 kind, u32 size) {
    Bytes h(4, 0);
    romfix::Put32(h, 0, (size << 2) | kind);
    return h;
  }
};

TEST_F(NetLink, ALargeBlockArrivesWhole) {
  NetLdata_Init(1, 0);
  const Bytes body = Pattern(20000, 3);
  Bytes into(20000, 0);
  NetLdata_SetRecvBuffer(20000, 0, 1, into.data());
  NetLdata_StartSend(body.data(), 20000, 1, FALSE);
  u32 f = 0;
  // The limit of 400 frames turns a lost piece into a failed assertion instead of an endless loop.
  for (; f < 400 && !NetLdata_IsRecvDone(0); f++) Frame();
  ASSERT_TRUE(NetLdata_IsRecvDone(0)) << "frames " << f;
  EXPECT_TRUE(NetLdata_IsSendDone());
  EXPECT_EQ(NetLdata_GetRecvSize(0), 20000u);
  // 113 pieces of 176 make 19888 bytes and a last one of 112 completes the block. The division
  // rounds down to 113, so this is a lower bound and frames spent on headers do not upset it.
  EXPECT_EQ(into, body);
  // At max send 192 and an empty ring each frame carries one piece of 176.
  EXPECT_GE(f, 20000u / 176);
  NetLdata_Exit();
}

TEST_F(NetLink, PiecesFollowTheRoomLeftInThePacket) {
  QJL_NetGetSys()->init.maxSendSize = 64;  // a budget of 48 a frame
  NetLdata_Init(1, 0);
  // Both sizes need two full pieces and a short one: 104 splits into 48, 48 and 8, and 100 into
  // 48, 48 and 4.
  for (u32 size : {104u, 100u}) {
    SCOPED_TRACE(size);
    const Bytes body = Pattern(size, (u8)size);
    Bytes into(size, 0);
    NetLdata_SetRecvBuffer(size, 0, 1, into.data());
    NetLdata_StartSend(body.data(), size, 1, FALSE);
    std::vector<u32> pieces;
    u32 had = 0;
    for (u32 f = 0; f < 30 && !NetLdata_IsRecvDone(0); f++) {
      Frame();
      const u32 now = NetLdata_GetRecvSize(0);
      // A piece is seen as growth of the received size between two frames, so frames that carry
      // only a header add no entry.
      if (now != had) pieces.push_back(now - had);
      had = now;
    }
    EXPECT_EQ(pieces, (std::vector<u32>{48, 48, size - 96}));
    EXPECT_EQ(into, body);
    // The vector behind this buffer dies at the end of the pass, so it is given back before the
    // next size registers its own.
    NetLdata_FreeRecvBuffer(0);
  }
  NetLdata_Exit();
}

TEST_F(NetLink, AStartAboveTheCapacityIsRefusedAndTheBufferKept) {
  NetLdata_Init(1, 0);
  // Only the first 100 bytes are registered, and the other 64 are guard. A first piece of 150
  // written by mistake would end at byte 149, still inside the vector, where the comparison finds
  // it.
  Bytes guarded(100 + 64, 0xEE);
  NetLdata_SetRecvBuffer(100, 1, 1, guarded.data());
  CaptureStderr();
  Frame(Peer(romfix::NetCommand(NET_LDATA_CMD_HEADER, 255, Header(NET_LDATA_START, 4000))));
  for (u32 i = 0; i < 4; i++) Frame(Peer(romfix::NetCommand(NET_LDATA_CMD_PIECE, 255, Pattern(150, (u8)i))));
  Frame(Peer(romfix::NetCommand(NET_LDATA_CMD_HEADER, 255, Header(NET_LDATA_END, 4000))));
  const std::string err = GetCapturedStderr();
  EXPECT_NE(err.find("exceeds its buffer of 100"), std::string::npos) << err;
  EXPECT_FALSE(NetLdata_IsRecvDone(1));
  EXPECT_EQ(NetLdata_GetRecvSize(1), 0u);
  EXPECT_EQ(guarded, Bytes(164, 0xEE)) << "nothing written, guard bytes intact";
  // A start that fits afterwards is taken; an end before all pieces leaves it incomplete.
  Frame(Peer(romfix::NetCommand(NET_LDATA_CMD_HEADER, 255, Header(NET_LDATA_START, 80))));
  // The announced 80 bytes come as 50 and 30. The end header after the first 50 must not complete
  // the transfer, while the same header after the other 30 does.
  Frame(Peer(romfix::NetCommand(NET_LDATA_CMD_PIECE, 255, Pattern(50, 1))));
  Frame(Peer(romfix::NetCommand(NET_LDATA_CMD_HEADER, 255, Header(NET_LDATA_END, 80))));
  EXPECT_FALSE(NetLdata_IsRecvDone(1));
  Frame(Peer(romfix::NetCommand(NET_LDATA_CMD_PIECE, 255, Pattern(30, 2))));
  Frame(Peer(romfix::NetCommand(NET_LDATA_CMD_HEADER, 255, Header(NET_LDATA_END, 80))));
  EXPECT_TRUE(NetLdata_IsRecvDone(1));
  EXPECT_EQ(guarded[100], 0xEE);
  NetLdata_Exit();
}

TEST_F(NetLink, TheChangeoverCollectsAddressesOnceAndIgnoresSlotsPastItsFour) {
  QJL_NetInitData init = QJL_NetGetSys()->init;
  const QJL_NetInitData *copy = NetIw_Start(&init, nullptr);
  EXPECT_EQ(copy->kind, NET_KIND_IRC);
  ASSERT_TRUE(NetIw_IsRunning());
  const u8 a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {6, 5, 4, 3, 2, 1};
  NetIw_AddCollectedMac(a);
  NetIw_AddCollectedMac(b);
  NetIw_AddCollectedMac(a);
  u8 got[6];
  ASSERT_TRUE(NetIw_GetCollectedMac(got, 1));
  EXPECT_EQ(0, std::memcmp(got, b, 6));
  // A received list whose first field runs past the slots adds its four at most.
  Bytes list(36, 0);
  romfix::Put32(list, 0, 200);
  // Each slot takes 8 bytes after the leading word, so the fourth starts at 28 and the list ends
  // at 36. The first bytes 0x40 to 0x43 make the addresses distinct. Two places are already held
  // by a and b, so the third of these is the fifth address.
  for (u32 s = 0; s < 4; s++) list[4 + s * 8] = (u8)(0x40 + s);
  NetIw_RecvCollectedMacs(1, 36, list.data(), nullptr, nullptr);
  EXPECT_EQ(NetState_GetError(), 1) << "a fifth address is the state machine's error 1";
  NetIw_FinishCollecting();  // outside its state: nothing
  EXPECT_TRUE(NetIw_IsRunning());
  NetIw_Free();
  EXPECT_FALSE(NetIw_IsRunning());
  // The error lives in shared state and would otherwise still be set for whatever runs next.
  NetState_ClearError();
}

// ---------------------------------------------------------------- the error

struct Display {
  u32 dispCnt;
  u16 bg1, bldMain, bldSub, backdrop;
  s32 brightMain, brightSub;
  u32 subLayers;
  Bytes chars, screen, pltt;
};

// The character and screen pointers follow from the display and BG1 settings in force at the call.
// A setting that was not put back can therefore also show up as different memory contents.
Display Snapshot() {
  Display d;
  d.dispCnt = GX_GetDispCnt();
  d.bg1 = G2_GetBG1Control();
  d.bldMain = GXi_Reg16(GX_REG_BLDCNT);
  d.bldSub = GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT);
  std::memcpy(&d.backdrop, s_HW_DB_BG_PLTT, 2);
  d.brightMain = GX_GetMasterBrightness();
  d.brightSub = GXS_GetMasterBrightness();
  d.subLayers = QJL_BGSysGetEnabledBGsB();
  const u8 *c = (const u8 *)G2_GetBG1CharPtr(), *s = (const u8 *)G2_GetBG1ScrPtr();
  d.chars.assign(c, c + 0x4000);
  d.screen.assign(s, s + 2048);
  d.pltt.assign(s_HW_BG_PLTT, s_HW_BG_PLTT + 32);
  return d;
}

TEST_F(NetLink, AnErrorIsRecordedOnceAndItsScreenPutsTheDisplayBack) {
  // The screen's frames run the sound.
  ASSERT_TRUE(qvssndtest::UseRunner());
  UseKitArchive("snd/sound.bin");
  PORT_GameLock();
  QJL_SndInit();
  QJL_NetErrInit(1);
  NetState_RecordError(5, 0, 0, 1012);
  const s32 code = NetState_GetErrorInfo()->code;
  NetState_SetError(7);
  QJL_NetErrUpdate();
  EXPECT_EQ(QJL_NetErrCheck(), 2u) << "a local wireless error";
  EXPECT_EQ(gQJLNetErr.error, 7);
  // Clearing the first error lets the second one be raised in its own right, so the checks below
  // show that gQJLNetErr itself holds on to the first.
  NetState_ClearError();
  NetState_RecordError(9, 0, 0, 1010);
  NetState_SetError(3);
  QJL_NetErrUpdate();
  EXPECT_EQ(gQJLNetErr.error, 7) << "the first error's details stay";
  EXPECT_EQ(gQJLNetErr.code, code);
  EXPECT_FALSE(QJL_NetErrShow(0)) << "not shown until marked";

  // The values from here to the snapshot differ between the two screens where both have the
  // setting, so a restore that was left out or mixed the screens up is noticed.
  GX_SetBankForBG((GX_Bank)1);  // bank A; the screen borrows bank C
  GX_SetGraphicsMode(1, 3, 0);
  GX_SetVisiblePlane(0x1D);
  G2_SetBG1Control(2, 1, 5, 3, 0);
  GXi_Reg16(GX_REG_BLDCNT) = 0x0C41;
  GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT) = 0x1E82;
  const u16 backdrop = 0x1234;
  std::memcpy(s_HW_DB_BG_PLTT, &backdrop, 2);
  QJL_BGSysSetEnabledBGsB(0x0B);
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(-4);
  // The pointer is fetched only after the bank and BG1's control are set, because they decide
  // where it leads.
  u8 *c = (u8 *)G2_GetBG1CharPtr();
  for (u32 i = 0; i < 0x4000; i++) c[i] = (u8)(i * 3);
  for (u32 i = 0; i < 32; i++) s_HW_BG_PLTT[i] = (u8)(0x80 + i);
  const Display before = Snapshot();

  gQJLNetErr.state = 2;  // marked shown (this program wraps the marking)
  const u16 released = 0x3FF;
  std::memcpy(s_ioreg9 + SIM_REG_KEYINPUT, &released, 2);
  // The screen waits for a key, so without this countdown the call below would not come back. The
  // press arrives at the sixth wait, after several frames with all keys released.
  m2test::gErrScreenPressIn = 5;
  CaptureStderr();
  const BOOL shown = QJL_NetErrShow(0);
  const std::string err = GetCapturedStderr();
  // If the screen ended before the countdown ran out, later waits would go on overwriting the key
  // register.
  m2test::gErrScreenPressIn = -1;
  EXPECT_TRUE(shown) << err;
  EXPECT_NE(err.find("message 0 of file 102 (error 7)"), std::string::npos) << err;
  // The display, both blends included, is as it was.
  const Display after = Snapshot();
  EXPECT_EQ(after.dispCnt, before.dispCnt);
  EXPECT_EQ(after.bg1, before.bg1);
  EXPECT_EQ(after.bldMain, before.bldMain);
  EXPECT_EQ(after.bldSub, before.bldSub);
  EXPECT_EQ(after.backdrop, before.backdrop);
  EXPECT_EQ(after.brightMain, before.brightMain);
  EXPECT_EQ(after.brightSub, before.brightSub);
  EXPECT_EQ(after.subLayers, before.subLayers);
  EXPECT_TRUE(after.chars == before.chars);
  EXPECT_TRUE(after.screen == before.screen);
  EXPECT_TRUE(after.pltt == before.pltt);
  EXPECT_EQ(QJL_NetErrCheck(), 0u);
  EXPECT_TRUE(QJL_NetIsEnded()) << "the screen shut the network down";
  PORT_GameUnlock();
}

// The fatal screen waits for a reset but keeps the frame wait, so the
// host's exit frame ends the run there with 0.
TEST(NetErrFatal, TheExitFrameEndsARunOnTheFatalScreen) {
  // A child that reached this test would start a child of its own, and the variable set for it
  // below stops that.
  if (std::getenv("NET_ERR_FATAL_CHILD")) GTEST_SKIP();
  char self[PATH_MAX] = {};
  // readlink adds no terminator. The buffer starts as zeros and its last byte is held back, so the
  // path is always terminated.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  // The exit frame ends the child before its fixture cleans up, so it gets
  // a temporary folder of its own that this side removes.
  const char *base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the six X characters in place, which is why
  // it gets the string's own writable storage.
  std::string dir = std::string(base && *base ? base : "/tmp") + "/qznetfatal-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const ChildResult r = RunProgram(self,
                                   {"QZPORT_EXIT_FRAME=40", "NET_ERR_FATAL_CHILD=1",
                                    "GTEST_ALSO_RUN_DISABLED_TESTS=1", "TMPDIR=" + dir,
                                    "GTEST_FILTER=NetErrFatalChild.DISABLED_ShowsTheFatalScreen"},
                                   "/");
  // With an error code passed in, a folder that cannot be removed does not throw and hide the
  // child's result.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  EXPECT_TRUE(r.Exited(0)) << r.Code() << "\n" << r.out;
  // An exit code of 0 is not enough, since a filter that matches no test also ends with 0. The two
  // texts show that the screen was reached and that the exit frame ended the run.
  EXPECT_NE(r.out.find("the fatal communication error screen"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("qzport: exit-frame 40"), std::string::npos) << r.out;
}

class NetErrFatalChild : public M2Test {};
// The prefix keeps this test out of ordinary runs, where it would stay on the screen. The parent
// selects it by its full name and turns disabled tests on.
TEST_F(NetErrFatalChild, DISABLED_ShowsTheFatalScreen) {
  Heaps();
  QJL_HIDInit(0, 0);
  QJL_NetErrInit(1);
  QJL_NetErrShowFatal();
  ADD_FAILURE() << "the fatal screen returned";
}

} // namespace net_ldata_err_test
