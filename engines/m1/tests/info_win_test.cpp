// The information bar in the running game: a test process on the game's
// manager puts the bar on the sub screen's first layer and updates it each
// frame while the clock runs; the V-blank task draws the clock, icons and
// battery into the layer from the kit's tiles and colours, only what
// changed, and the bar leaves when the process ends.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "m1_test.h"
#include "m1/bg_sys.h"
#include "m1/info_win.h"
#include "m1/proc.h"
#include "m1/ui.h"
#include "m1/vram.h"
#include "m1/rtc_cache.h"
#include "m1kit.h"
#include "os/os_system.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_info_win_test {

constexpr u8 kLayer = 4, kPalette = 2;

// What the process plays: the clock of each frame, and the bar's layer
// after each pass's V-blank.
struct BarRun {
  std::vector<RTC_Time> clock;
  u32 frame = 0;
  bool exited = false;
  std::vector<std::vector<u16>> screens;
  s32 charOffset = 0;
};
BarRun gRun;

const u16 *Screen() { return QJL_BGSysGet()->layers[kLayer].buffer; }

int BarInit(QJL_Proc *, int *, void *, void *) {
  // The kit's banks give the sub screen its backgrounds.
  const QJL_BGSysVRAMBanks banks = m1test::KitRecord<QJL_BGSysVRAMBanks>(m1kit::KitVramBanks());
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(0);
  const QJL_BGSysLayerHeader h = m1test::LayerHeader(0x800, 0, 1);
  QJL_BGSysCreateBG(kLayer, &h, BGMODE_TEXT);
  sRTCCache.time = gRun.clock[0];
  InfoWin_Init(kLayer, kPalette, nullptr, 0);
  gRun.charOffset = info_win_sInstance->charOffset;
  return 1;
}
int BarMain(QJL_Proc *, int *, void *, void *) {
  gRun.frame++;
  if (gRun.frame >= gRun.clock.size()) return 1;
  sRTCCache.time = gRun.clock[gRun.frame];
  InfoWin_Update();
  return 0;
}
int BarExit(QJL_Proc *, int *, void *, void *) {
  InfoWin_Exit();
  QJL_BGSysReleaseBG(kLayer);
  QJL_BGSysFree();
  gRun.exited = true;
  return 1;
}
const PROC_FUNCTIONS kBarProc = {BarInit, BarMain, BarExit};

class InfoBar : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    KitTreeAtPowerOn();
    gRun = BarRun{};
  }
  // Runs the process over the clock, the layer kept after every pass.
  static void Play(std::vector<RTC_Time> clock) {
    gRun.clock = std::move(clock);
    VantorStartUp();
    GCTX_ProcMgrQueueProc(-1, &kBarProc, nullptr);
    for (u32 i = 0; i < gRun.clock.size() + 4 && !gRun.exited; i++) {
      QJLAppMainLoopPass();
      if (!gRun.exited && QJL_BGSysGet()) gRun.screens.emplace_back(Screen(), Screen() + 64);
    }
  }
  static u16 Tile(u32 tile) { return (u16)(gRun.charOffset + kPalette * 4096 + tile); }
  static u16 Colour(const std::vector<u16> &, u32 index) {
    u16 c;
    std::memcpy(&c, s_HW_DB_BG_PLTT + (kPalette * 16 + index) * 2, 2);
    return c;
  }
  static void ExpectBlock(const std::vector<u16> &s, u32 first, u32 x, u32 w, const char *what) {
    for (u32 y = 0; y < 2; y++)
      for (u32 i = 0; i < w; i++) EXPECT_EQ(s[y * 32 + x + i], Tile(first + i + 16 * y)) << what << " " << i << "," << y;
  }
  m1test::ResetCaught reset_;
};

TEST_F(InfoBar, TheClockShowsHoursAndMinutesAndTheColonBlinksWithTheSeconds) {
  Play({{9, 5, 1}, {9, 5, 1}, {9, 5, 2}, {23, 59, 2}, {23, 59, 2}});
  ASSERT_TRUE(gRun.exited);
  ASSERT_GE(gRun.screens.size(), 4u);
  struct Case { u32 pass; u32 tiles[5]; } cases[] = {
      {0, {15, 10, 11, 1, 6}},  // 9:05, the second odd
      {2, {15, 10, 15, 1, 6}},  // the colon off
      {3, {3, 4, 15, 6, 10}},   // 23:59
  };
  for (const Case &c : cases)
    for (u32 i = 0; i < 5; i++) {
      EXPECT_EQ(gRun.screens[c.pass][1 + i], Tile(c.tiles[i])) << "pass " << c.pass << " digit " << i;
      EXPECT_EQ(gRun.screens[c.pass][32 + 1 + i], Tile(c.tiles[i] + 16)) << "pass " << c.pass << " digit " << i;
    }
  EXPECT_EQ(info_win_sInstance, nullptr) << "the bar left with the process";
  // Without a bar, nothing happens.
  InfoWin_Update();
  InfoWin_Exit();
  EXPECT_FALSE(InfoWin_IsFlagSet(0xFFFF));
}

TEST_F(InfoBar, TheFirstVBlankDrawsEveryIconFromTheKitsTilesAndColours) {
  Play({{12, 0, 0}, {12, 0, 0}});
  ASSERT_FALSE(gRun.screens.empty());
  const std::vector<u16> &s = gRun.screens[0];
  // Blank tiles round the blocks, in the bar's palette.
  for (u32 x : {0u, 7u, 8u, 12u, 26u, 27u, 30u, 31u}) {
    EXPECT_EQ(s[x], Tile(15)) << x;
    EXPECT_EQ(s[32 + x], Tile(31)) << x;
  }
  ExpectBlock(s, m1kit::kInfoBarIcons[0], 9, 3, "notice");
  ExpectBlock(s, m1kit::kInfoBarIcons[6], 13, 6, "connection, state 0");
  ExpectBlock(s, 32, 19, 7, "signal");
  const u8 level = GCTX_HIDGetBatteryLevel();
  const u8 kIcon[6] = {0, 0, 1, 1, 2, 3};
  const u16 battery = m1kit::kInfoBarBatteryTiles[OS_IsRunOnQvw() ? kIcon[level] : level == 5 ? 5 : 4];
  EXPECT_EQ(s[28], Tile(battery));
  EXPECT_EQ(s[29], Tile(battery) | 0x400) << "mirrored";
  EXPECT_EQ(s[32 + 28], Tile(battery + 16));
  EXPECT_EQ(s[32 + 29], Tile(battery + 16) | 0x400);
  EXPECT_EQ(Colour(s, 6), m1kit::kInfoBarIcons[2]);
  EXPECT_EQ(Colour(s, 7), m1kit::kInfoBarIcons[3]);
  EXPECT_EQ(Colour(s, 8), m1kit::kInfoBarConnectionColours[0]);
  EXPECT_EQ(Colour(s, 9), m1kit::kInfoBarConnectionColours[1]);
  EXPECT_EQ(Colour(s, 10), m1kit::kInfoBarSignalColours[0]) << "no signal, no new beacon";
  EXPECT_EQ(Colour(s, 13), 0x7FFF);
  EXPECT_EQ(Colour(s, 1), 0x0421) << "the bar's palette file";
}

// The pulse of a pulsing signal, drawn by the V-blank task: 80 steps at 60
// updates a second, greys rising and falling every 8, the last 16 in the
// signal's first pair.
TEST_F(InfoBar, APulsingSignalRunsThroughEightyStepsEndingInTheFirstPair) {
  Heaps();
  QJL_HIDInit(0, 0);  // 60 updates a second, as the start-up makes it
  InfoWin w{};
  w.layer = kLayer;
  w.palette = kPalette;
  info_win_sInstance = &w;
  const auto grey = [](u32 g) { return (u16)(g | g << 5 | g << 10); };
  std::vector<u16> seen;
  for (u32 i = 0; i < 80; i++) {
    w.flags = INFOWIN_REQ_SIGNAL | INFOWIN_SIGNAL_SHOWN | INFOWIN_SIGNAL_PULSING;
    InfoWin_VBlankTask(nullptr, &w);
    u16 c;
    std::memcpy(&c, s_HW_DB_BG_PLTT + (kPalette * 16 + 10) * 2, 2);
    seen.push_back(c);
    EXPECT_FALSE(InfoWin_IsFlagSet(INFOWIN_REQ_SIGNAL)) << "the request is drawn";
  }
  EXPECT_EQ(seen[0], grey(7)) << "step 1";
  EXPECT_EQ(seen[7], grey(19)) << "step 8: the brightest";
  EXPECT_EQ(seen[15], grey(6)) << "step 16: the darkest";
  EXPECT_EQ(seen[62], grey(7)) << "step 63";
  for (u32 i = 63; i < 79; i++) EXPECT_EQ(seen[i], m1kit::kInfoBarSignalColours[0]) << "step " << i + 1;
  EXPECT_EQ(w.pulse, 0) << "wrapped after 80 steps";
  EXPECT_EQ(seen[79], grey(6)) << "step 80 is step 0 again";
  info_win_sInstance = nullptr;
}

} // namespace m1_info_win_test
