// The creature status screen opened from the storage box's summary on a
// tray with gaps: stepping skips the empty slots and stops at both ends,
// a page change grows and shrinks the mosaic over three frames each, the
// palette pulse runs with a period of 64 frames, and B hands the shown
// creature back to the box.
#include <vector>

#include "box2_fixture.h"
#include "gx/gx_hw.h"
#include "m2/box2.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/vstatus.h"

namespace vstatus_test {

constexpr int kWithdraw = 54;

class VStatusFromTheBox : public m2test::Box2ScriptTest {
 protected:
  VStatusFromTheBox() {
    liftTouch_ = true;
    vblank_ = true;
  }
  // Opens the summary of tray slot `slot` in the withdraw mode and runs to
  // its first input frame.
  QZ_NS::VStatusWork *OpenOn(u32 slot) {
    TouchTo(slot, kWithdraw);
    Touch(36);
    for (int f = 0; f < 600; f++) {
      if (QZ_NS::VStatusWork *w = Summary()) return w;
      Frame();
    }
    return nullptr;
  }
  // Frames until the screen takes input again.
  QZ_NS::VStatusWork *Settle() {
    for (int f = 0; f < 60; f++) {
      if (QZ_NS::VStatusWork *w = Summary()) return w;
      Frame();
    }
    return nullptr;
  }
  static u8 MainMosaic() { return GXi_Reg8(GX_REG_MOSAIC); }
  static u8 SubMosaic() { return GXi_Reg8(GX_REG_SUB + GX_REG_MOSAIC); }
};

TEST_F(VStatusFromTheBox, StepsOverTheGapsStopsAtTheEndsAndHandsTheCreatureBackOnB) {
  using namespace QZ_NS;
  AddParty(1);
  for (u32 slot : {2u, 5u, 6u}) Store(0, slot, (u16)(3 + slot));
  Open(BOX2_MODE_WITHDRAW, kWithdraw);
  VStatusWork *w = OpenOn(2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->param->sourceKind, VSTATUS_SOURCE_BOX);
  EXPECT_EQ(w->index, 2u);
  EXPECT_EQ(w->shownPage, (u32)VSTATUS_PAGE_INFO);
  ASSERT_NE(w->boxAsParty, nullptr) << "the stored record in party form";
  // Up: nothing before slot 2 (0 and 1 are empty), the key is refused.
  Frame(KEY_UP);
  EXPECT_EQ(w->index, 2u);
  EXPECT_EQ(w->redrawing, 0u);
  // Down twice: 5 then 6, each drawn at once on the same page, no mosaic.
  const u32 expected[] = {5, 6, 6};
  for (u32 e : expected) {
    Frame(KEY_DOWN);
    EXPECT_EQ(w->mosaicState, (s32)VSTATUS_MOSAIC_NONE) << "same page: no mosaic";
    ASSERT_EQ(Settle(), w);
    EXPECT_EQ(w->index, e);
  }
  // B: result 1 and the index shown last reach the box's cursor.
  Frame(KEY_B);
  ASSERT_TRUE(RunTo(kWithdraw)) << "step " << Step();
  EXPECT_EQ(w_->cursorPos, 6u);
}

TEST_F(VStatusFromTheBox, APageChangeGrowsAndShrinksTheMosaicOverThreeFramesEach) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  Open(BOX2_MODE_WITHDRAW, kWithdraw);
  VStatusWork *w = OpenOn(0);
  ASSERT_NE(w, nullptr);
  // Left on page 0 is refused; Right turns to page 1 behind the mosaic.
  Frame(KEY_LEFT);
  EXPECT_EQ(w->page, (s32)VSTATUS_PAGE_INFO);
  Frame(KEY_RIGHT);
  ASSERT_EQ(w->page, (s32)VSTATUS_PAGE_SKILL);
  std::vector<u8> sizes;
  for (int f = 0; f < 7; f++) {
    Frame();
    sizes.push_back(MainMosaic());
    EXPECT_EQ(SubMosaic(), MainMosaic()) << "both engines";
  }
  // Horizontal n, vertical 2n: 1, 2, 3 growing, the draw at 3, then 2, 1, 0.
  EXPECT_EQ(sizes, (std::vector<u8>{0x21, 0x42, 0x63, 0x42, 0x21, 0x00, 0x00}));
  EXPECT_EQ(w->shownPage, (u32)VSTATUS_PAGE_SKILL);
  EXPECT_EQ(w->redrawing, 0u);
  // No ribbon: Right stops at page 1.
  Frame(KEY_RIGHT);
  EXPECT_EQ(w->page, (s32)VSTATUS_PAGE_SKILL);
  Frame(KEY_B);
  ASSERT_TRUE(RunTo(kWithdraw));
}

TEST_F(VStatusFromTheBox, ThePulseRunsOverSixtyFourFramesFromPaletteElevenToTwelve) {
  using namespace QZ_NS;
  AddParty(1);
  Store(0, 0, 4);
  Open(BOX2_MODE_WITHDRAW, kWithdraw);
  VStatusWork *w = OpenOn(0);
  ASSERT_NE(w, nullptr);
  // Run to the phase just before the sine's low point (0xC000): the next
  // frame mixes all of palette 11 and none of 12; 32 frames on, the reverse.
  while (w->palPhase != 0xBC00) Frame();
  Frame();
  EXPECT_EQ(w->palPhase, 0xC000);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(w->palOut12[i], w->palCopy11[i]) << i;
  for (int f = 0; f < 32; f++) Frame();
  EXPECT_EQ(w->palPhase, 0x4000);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(w->palOut12[i], w->palCopy12[i]) << i;
  // Colours 12-14 of palette 13 at the top: 10 brighter a channel, never past 31.
  for (u32 i = 12; i <= 14; i++)
    for (u32 shift : {0u, 5u, 10u}) {
      const u32 a = w->palCopy13[i] >> shift & 31, b = w->palOut13[i] >> shift & 31;
      EXPECT_EQ(b, a + 10 > 31 ? 31u : a + 10) << i << "/" << shift;
    }
  for (int f = 0; f < 64; f++) Frame();
  EXPECT_EQ(w->palPhase, 0x4000) << "a period of 64 frames";
  Frame(KEY_B);
  ASSERT_TRUE(RunTo(kWithdraw));
}

}  // namespace vstatus_test
