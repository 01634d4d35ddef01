// The touch bar: the band's rows, the 25-pixel hit square, the earlier of
// two overlapping icons, inactive and hidden icons, toggles that keep their
// state, and the one-frame reports around the press animation.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gx/gx_vram.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/touch_bar.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Runs the bar against a small archive built on disk, so pictures, palettes and sequence numbers
// are known. A test makes its bar with Make, drives it with Step and frees it itself, before
// TearDown deletes the actor unit the bar was given.
class Bar : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    hid_ = m2test::QuietInput();
    using namespace romfix;
    // 28 one-shot sequences of 3 frames; the band screen's entries are their index.
    std::vector<G2dSequence> seqs(28, G2dSequence{1, 0, {{0, 1}, {0, 1}, {0, 1}}});
    std::vector<u16> screen(32 * 24);
    // Values wrap at 64, the tile count of the band's character file, and leave the top four bits
    // zero. A palette number found there later was therefore put in by the bar.
    for (u32 i = 0; i < screen.size(); i++) screen[i] = (u16)(i & 0x3F);
    std::vector<Bytes> ui(30);
    ui[19] = G2dFile({G2dPltt(3, std::vector<u16>(48, 0x7FFF))});
    ui[20] = G2dFile({G2dChar(1, 2, 3, Bytes(64, 0x11))});
    for (u32 m = 0; m < 3; m++) {
      ui[21 + m] = G2dFile({G2dCebk({{0, {{{0x00, 0x0000, 0x0000}}}}})});
      ui[24 + m] = G2dFile({G2dAbnk(seqs)});
    }
    ui[27] = G2dFile({G2dPltt(3, std::vector<u16>(16, 0x001F))});
    ui[28] = G2dFile({G2dChar(1, 64, 3, Bytes(2048, 0x22))});
    ui[29] = G2dFile({G2dScrn(256, 192, 0, screen)});
    std::filesystem::create_directories("a/0/8");
    ASSERT_TRUE(WriteFile("a/0/8/2", Varc(ui)));
    static const char *paths[83];
    // Index 82 is the one entry that leads to the archive just written.
    for (u32 i = 0; i < 83; i++) paths[i] = i == 82 ? "a/0/8/2" : "a/0/0/0";
    QJL_ArcSysInit(paths, 83);
    m2test::TextLayerZero();
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks, 0);
    unit_ = ClActUnit_Create(8, 0, 0);
    // Starts from key use, so a test that finds the flag set knows the touch set it.
    GCTX_HIDSetUsingTouch(FALSE);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the unit goes before the actor system it was made
    // under.
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  TouchBar *Make(const std::vector<TouchBarItem> &items, u32 noBand = 1) {
    // The setup carries a bare pointer, so the items are copied into the fixture, where they
    // outlive the caller's temporary list.
    items_ = items;
    TouchBarSetup s = {items_.data(), (u32)items_.size(), unit_, 0, 5, 2, 0, noBand};
    return TouchBar_Create(&s, 0);
  }
  // One frame: these keys newly pressed, the finger at (x, y) or lifted.
  void Step(TouchBar *bar, u32 keys, int x = -1, int y = 0) {
    // This first update, with no key and no finger, makes the input after it a fresh press even
    // when the previous Step gave the same. The bar's own main runs once, after the second update.
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(hid_);
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
    TouchBar_Main(bar);
    ClActSys_Draw();
  }
  static TouchBarItem Custom(s32 id, s16 x, s16 y, s32 key = 0) {
    TouchBarItem it{};
    it.id = id;
    it.x = x;
    it.y = y;
    // Four different numbers, so the sequence an actor shows tells which state the icon is in.
    it.seqNormal = 1;
    it.seqInactive = 2;
    it.seqPressed = 3;
    it.seqOn = 4;
    it.key = key;
    it.se = 1500;
    return it;
  }
  QJL_HID *hid_ = nullptr;
  ClActUnit *unit_ = nullptr;
  std::vector<TouchBarItem> items_;
};

// Both edges count: an icon at 100 covers x 100 to 124, and at y 160 it covers 160 to 184. The
// point (124, 184) is in both squares and goes to icon 7; at x 125 icon 8 alone is left.
TEST_F(Bar, HitSquareAndTheEarlierOfTwo) {
  TouchBar *bar = Make({Custom(7, 100, 160), Custom(8, 110, 160)});
  // Each case from idle: the finger at x gives this icon id (or none).
  struct Case {
    int x, y;
    s32 id;
  } cases[] = {{124, 184, 7}, {125, 170, 8}, {99, 170, -1}, {134, 170, 8}, {135, 170, -1}, {115, 185, -1}};
  for (const Case &c : cases) {
    TouchBar_Reset(bar, 7);
    TouchBar_Reset(bar, 8);
    Step(bar, 0, c.x, c.y);
    EXPECT_EQ(TouchBar_GetTouched(bar), c.id) << c.x << "," << c.y;
  }
  TouchBar_Free(bar);
}

TEST_F(Bar, ReportsTouchedThenDecidedForOneFrameEach) {
  TouchBar *bar = Make({Custom(7, 0, 160)});
  Step(bar, 0, 5, 165);
  EXPECT_EQ(TouchBar_GetTouched(bar), 7);
  EXPECT_EQ(TouchBar_GetDecided(bar), -1);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1500});
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  EXPECT_EQ(ClActor_GetSequence(bar->icons[0].actor), 3) << "the pressed sequence";
  std::vector<s32> decided;
  // The finger is already lifted here, so the decision comes from the press running out, not from
  // holding. Eight frames leave room for it without fixing which frame it falls on.
  for (int f = 0; f < 8; f++) {
    Step(bar, 0);
    EXPECT_EQ(TouchBar_GetTouched(bar), -1);
    decided.push_back(TouchBar_GetDecided(bar));
  }
  EXPECT_EQ(std::count(decided.begin(), decided.end(), 7), 1) << "decided for exactly one frame";
  EXPECT_FALSE(TouchBar_IsTouching(bar));
  TouchBar_Free(bar);
}

TEST_F(Bar, InactiveOrHiddenIconsIgnoreTouchAndKey) {
  TouchBar *bar = Make({Custom(7, 0, 160, KEY_X)});
  TouchBar_SetIconActive(bar, 7, FALSE);
  EXPECT_EQ(ClActor_GetSequence(bar->icons[0].actor), 2) << "inactive shows its sequence";
  // Key and finger come together, so a reaction to either one would fail the check.
  Step(bar, KEY_X, 5, 165);
  EXPECT_FALSE(TouchBar_IsTouching(bar));
  TouchBar_SetIconActive(bar, 7, TRUE);
  TouchBar_SetIconVisible(bar, 7, FALSE);
  Step(bar, KEY_X, 5, 165);
  EXPECT_FALSE(TouchBar_IsTouching(bar));
  TouchBar_SetIconVisible(bar, 7, TRUE);
  // Set beforehand, so that finding it cleared below proves the key press did it.
  GCTX_HIDSetUsingTouch(TRUE);
  Step(bar, KEY_X);
  EXPECT_EQ(TouchBar_GetTouched(bar), 7) << "its key triggers it";
  EXPECT_FALSE(GCTX_HIDIsUsingTouch()) << "and marks key use";
  TouchBar_Free(bar);
}

TEST_F(Bar, ToggleKeepsItsStateThroughInactive) {
  TouchBarItem toggle{};
  toggle.id = 6;  // built-in: sequences 24-27, a toggle
  toggle.x = 0;
  toggle.y = 160;
  TouchBar *bar = Make({toggle}, 0);
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[21 * 32 + 1] >> 12, 5) << "the band's rows in its palette";
  // The file's own entry here is 641 & 0x3F = 1, so a zero means this row was not copied.
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(0)[20 * 32 + 1], 0) << "only rows 21-23";
  Step(bar, 0, 3, 163);
  EXPECT_TRUE(TouchBar_IsIconPressed(bar, 6));
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1356 + 6});
  TouchBar_SetIconActive(bar, 6, FALSE);
  EXPECT_TRUE(TouchBar_IsIconPressed(bar, 6)) << "pressed while inactive";
  // Going inactive swaps the picture but leaves the stored on state alone.
  EXPECT_EQ(ClActor_GetSequence(bar->icons[0].actor), 25);
  TouchBar_SetIconActive(bar, 6, TRUE);
  EXPECT_TRUE(TouchBar_IsIconPressed(bar, 6));
  EXPECT_EQ(ClActor_GetSequence(bar->icons[0].actor), 27) << "shows seqOn";
  // Lets the first press run out, so the second touch meets an idle bar.
  for (int f = 0; f < 6; f++) Step(bar, 0);
  Step(bar, 0, 3, 163);
  EXPECT_FALSE(TouchBar_IsIconPressed(bar, 6)) << "touched again: off";
  TouchBar_Free(bar);
}

// Without the UI archive the built-in icons have nothing to draw with: the
// bar says so and works on without them.
TEST_F(Bar, AMissingUIArchiveLeavesTheBuiltInIconsOut) {
  // SetUp has already written the archive and registered its path, so it has to go before Make
  // loads from it.
  std::filesystem::remove("a/0/8/2");
  TouchBarItem back{}, close{};
  back.id = 1, back.x = 232, back.y = 168;
  close.id = 0, close.x = 200, close.y = 168;
  testing::internal::CaptureStderr();
  TouchBar *bar = Make({back, close});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("touch bar: the UI archive (archive 82) gave no icon files"), std::string::npos) << said;
  EXPECT_EQ(bar->icons[0].actor, nullptr);
  EXPECT_EQ(bar->icons[1].actor, nullptr);
  // The point lies inside the first icon's square, which starts at (232, 168), yet an icon without
  // an actor takes no touch.
  Step(bar, 0, 235, 170);
  EXPECT_EQ(TouchBar_GetTouched(bar), -1);
  // Showing the bar has to cope with icons whose actor is null.
  TouchBar_SetVisible(bar, TRUE);
  TouchBar_Free(bar);
}

}  // namespace
