// The information bar: the clock's characters, the battery's read interval,
// the signal's pulse through the V-blank task, and no bar at all.
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_hw.h"
#include "kit_roster.h"
#include "m2_test.h"
#include "net_online_seen.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/bg_sys.h"
#include "m2/info_win.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/wih_xnc.h"
#include "m2/rtc_cache.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {
// The fixture builds a small archive, opens the bar on layer 0 and then steps frames, comparing
// screen cells and palette colours in memory with what the clock, battery and wireless state
// should give. Inputs are set directly in the RTC cache, the HID work and this variable. Zero here
// lets the real status through, so SetUp and TearDown both clear it to keep one test's status out
// of the next.
u32 gHubStatus = 0;
}

extern "C" u32 __real__ZN3kav16WihXnc_GetStatusEPNS_8WifiListE(WifiList *);
// The linker's --wrap option sends calls for the status here and keeps the original under the
// __real_ name. A forced status must be nonzero, since 0 selects the real one.
extern "C" u32 __wrap__ZN3kav16WihXnc_GetStatusEPNS_8WifiListE(WifiList *list) {
  return gHubStatus ? gHubStatus : __real__ZN3kav16WihXnc_GetStatusEPNS_8WifiListE(list);
}

namespace {

enum : u32 { SLOT = 3 };

class InfoBar : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    // 4096 bytes are 128 characters of 32 bytes, the count given to G2dChar below.
    romfix::Bytes chars(4096, 0x11);
    std::filesystem::create_directories("a/0/4");
    std::vector<u16> colours(16, 0x1234);
    ASSERT_TRUE(romfix::WriteFile(
        "a/0/4/9", romfix::Varc({romfix::G2dFile({romfix::G2dPltt(3, colours)}),
                                 romfix::G2dFile({romfix::G2dChar(1, 128, 3, chars)})})));
    static const char *paths[50];
    // Only index 49 names the archive written above; the other entries just fill the table.
    for (u32 i = 0; i < 50; i++) paths[i] = i == 49 ? "a/0/4/9" : "a/0/0/0";
    QJL_ArcSysInit(paths, 50);
    m2test::TextLayerZero();
    gHubStatus = 0;
  }
  void TearDown() override {
    InfoWin_Exit();
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    gHubStatus = 0;
    M2Test::TearDown();
  }
  static void Time(u32 h, u32 m, u32 s) { sRTCCache.time = {h, m, s}; }
  // Both halves are needed: the update marks what changed, and the V-blank task draws it and
  // clears the marks.
  static void Frame() {
    InfoWin_Update();
    QJL_VBlankUpdate();
  }
  static u16 Cell(u32 x, u32 row) { return QJL_BGSysIsScrHeapExists(0)[row * 32 + x]; }
  // A slot is 16 colours of 2 bytes, so colour 10 of slot 3 is read at byte 3 * 32 + 20 = 116.
  static u16 Colour(u32 i) {
    u16 c;
    std::memcpy(&c, s_HW_BG_PLTT + SLOT * 32 + i * 2, 2);
    return c;
  }
  u32 base_ = 0;
  // Keeps the character base that E() adds, so a test must open the bar before it uses E().
  void Open() {
    InfoWin_Init(0, SLOT, nullptr, 0);
    base_ = sInfoWin->charBase;
  }
  // The screen entry for the bar's character c, with the palette slot in the top four bits: base
  // 384 and c = 15 give 0x18F | 0x3000 = 0x318F.
  u16 E(u32 c) const { return (u16)((base_ + c) | SLOT << 12); }
};

TEST_F(InfoBar, ClockShowsTheTimeWithABlinkingColon) {
  Time(9, 5, 1);
  Open();
  EXPECT_EQ(base_, 384u) << "the tail of the layer's 512 characters";
  EXPECT_EQ(Cell(20, 0), E(15)) << "blank rows before the first redraw";
  EXPECT_EQ(Cell(20, 1), E(31));
  EXPECT_EQ(Colour(0), 0x1234) << "the bar's palette";
  Frame();
  // Digit d is character d + 1, and an hour below 10 gets a blank in place of its leading zero.
  // Each lower half lies 16 characters further on.
  const u32 top[] = {15, 10, 11, 1, 6};  // blank, 9, colon, 0, 5
  for (u32 i = 0; i < 5; i++) {
    EXPECT_EQ(Cell(1 + i, 0), E(top[i])) << i;
    EXPECT_EQ(Cell(1 + i, 1), E(top[i] + 16)) << i;
  }
  Time(9, 5, 2);
  Frame();
  EXPECT_EQ(Cell(3, 0), E(15)) << "the colon is hidden on even seconds";
  Time(12, 34, 2);
  Frame();
  EXPECT_EQ(Cell(1, 0), E(2));
  EXPECT_EQ(Cell(2, 0), E(3));
  EXPECT_EQ(sInfoWin->afternoon, 1u);
  EXPECT_EQ(sInfoWin->flags & INFOWIN_MARK_ALL, 0) << "the task clears what it drew";
}

TEST_F(InfoBar, BatteryIsReadEvery61Frames) {
  Time(0, 0, 0);
  GCTX_HIDGetInstance()->batteryLevel = 5;
  Open();
  Frame();
  EXPECT_EQ(Cell(28, 0), E(138)) << "full battery: icon 5";
  EXPECT_EQ(Cell(29, 0), E(138) | 0x400) << "the right half mirrored";
  EXPECT_EQ(Cell(28, 1), E(154));
  EXPECT_EQ(Colour(13), 0x03FF);
  GCTX_HIDGetInstance()->batteryLevel = 2;
  // Init and the Frame() above count as updates 1 and 2, so this loop ends at 60 and the next
  // frame is the 61st.
  for (u32 f = 3; f <= 60; f++) Frame();  // the first update ran in Init
  EXPECT_EQ(sInfoWin->battery, 5) << "not read yet";
  Frame();
  EXPECT_EQ(sInfoWin->battery, 2) << "read on the 61st frame";
  EXPECT_EQ(Cell(28, 0), E(136)) << "any other level: icon 4";
}

TEST_F(InfoBar, SignalPulsesThroughGreys) {
  Time(0, 0, 0);
  Open();
  gHubStatus = 0x2 | 0x8;
  struct Expect {
    u32 pulse;
    u16 c10, c11;
  };
  auto grey = [](u32 g) { return (u16)(g | g << 5 | g << 10); };
  std::vector<u16> seen10;
  for (u32 f = 1; f <= 80; f++) {
    Frame();
    const u32 pulse = f % 80;
    ASSERT_EQ(sInfoWin->pulse, pulse) << f;
    if (pulse < 64) {
      // A triangle wave over 16 steps: p = 0 gives k = 0, p = 8 the peak of 8, p = 12 gives 4. At
      // k = 4 the greys are 12 and 20, at the peak 19 and 31, the 5-bit maximum. p is signed so
      // that p - 8 can go negative.
      const s32 p = pulse % 16, k = 8 - std::abs(p - 8);
      ASSERT_EQ(Colour(10), grey((u32)(k * 13 / 8 + 6))) << f;
      ASSERT_EQ(Colour(11), grey((u32)(k * 22 / 8 + 9))) << f;
    } else {
      ASSERT_EQ(Colour(10), 0x2108) << "the normal colours for the last 16 steps";
      ASSERT_EQ(Colour(11), 0x4210);
    }
  }
  EXPECT_EQ(Cell(19, 0), E(32));
  EXPECT_EQ(Cell(25, 1), E(32 + 6 + 16));
  // The loop ended with the pulse wrapped to 0, so a single frame at this rate must land on 2.
  GCTX_HIDSetUpdateRate(30);
  Frame();
  EXPECT_EQ(sInfoWin->pulse, 2) << "two steps a redraw at 30 updates a second";
  GCTX_HIDSetUpdateRate(60);
  gHubStatus = 0x2;  // nothing seen
  Frame();
  EXPECT_EQ(sInfoWin->flags & (INFOWIN_SIGNAL_ACTIVE | INFOWIN_SIGNAL_PULSE), 0);
  EXPECT_EQ(sInfoWin->pulse, 0);
  EXPECT_EQ(Colour(10), 0x2108);
  gHubStatus = 0x2 | 0x40;
  Frame();
  EXPECT_EQ(sInfoWin->commOn, 1u);
  EXPECT_EQ(Cell(13, 0), E(102)) << "the communication indicator on";
  EXPECT_EQ(Colour(8), 0x001F);
}

// Off a link the bar asks the access-point helper: a free hot spot it heard
// lights the communication indicator until the helper goes.
TEST_F(InfoBar, TheCommunicationIndicatorFollowsTheAccessPointHelper) {
  Time(0, 0, 0);
  QJL_OvlManagerInit(0, 20, 4, 4);
  net_online_test::gSeen = {};
  net_online_test::gSeen.on = true;
  Open();
  Frame();
  EXPECT_EQ(sInfoWin->commOn, 0u);
  WihXncWork *helper = WihXnc_Create(4, 0);
  ASSERT_NE(net_online_test::gSeen.collector, nullptr);
  const auto spot = m2kit::StationDesc(std::string((const char *)m2kit::kKitHotSpot, 8), false);
  // Calls the registered collector by hand with the hot spot's description, as if a scan had just
  // heard it.
  net_online_test::gSeen.collector(spot.data(), nullptr, 0, 0);
  Frame();
  EXPECT_EQ(sInfoWin->commOn, 1u);
  EXPECT_EQ(Cell(13, 0), E(102)) << "the communication indicator on";
  WihXnc_Destroy(helper);
  Frame();
  EXPECT_EQ(sInfoWin->commOn, 0u);
  // This state is global and outlives the fixture, so it is reset here as well as at the start.
  net_online_test::gSeen = {};
}

TEST_F(InfoBar, NothingWithoutABar) {
  // Without an Init both calls must do nothing, which TearDown relies on when a test has already
  // closed its bar.
  InfoWin_Update();
  InfoWin_Exit();
  EXPECT_EQ(sInfoWin, nullptr);
  const u32 free = QJL_HeapGetFreeSize(0);
  Open();
  InfoWin_Exit();
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free);
  // The same 128 characters land at 512 - 128 = 384 again only if Exit released them.
  EXPECT_EQ(QJL_BGSysAllocChar(0, 4096, TRUE), 384u) << "the characters are given back";
}

}  // namespace
