// The creature status screen opened from the storage box's summary on a
// tray with gaps: stepping skips the empty slots and stops at both ends,
// a page change grows and shrinks the mosaic over three frames each, the
// palette pulse runs with a period of 64 frames, and B hands the shown
// creature back to the box. Over a party: the first creature within the
// count, a party of one, the bar's touch buttons, mode 3 and the caller's
// request to close.
#include <filesystem>
#include <string>
#include <vector>

#include "box2_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "gx/gx_hw.h"
#include "m2/box2.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"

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

// ---------------------------------------------------------------- from the field

// The status screen over the game system with a party, queued with a
// parameter of the case's own (the field's application call runs it in
// its own cases).
class VStatusOnAParty : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/0/7/7", "a/0/8/2", "a/0/0/7", "a/0/0/2", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::QuietInput();
    gd_ = GSYS_GetGameData(&sys_);
  }
  // The party: a creature of each species, 0 for an egg.
  void Party(std::vector<u16> species) {
    using namespace QZ_NS;
    for (u16 sp : species) {
      PartyVsk *c = VoskParty_NewVsk(sp ? sp : 4, 20, 1, 0, 0, 0);
      const u32 egg = 1;
      if (!sp) VoskParty_SetParam(c, 76, &egg);
      VoskParty_AddVsk(GameData_GetParty(gd_), c);
      QJL_HeapFree(c);
    }
  }
  // One frame with these keys newly pressed and the stylus at (x, y) for it.
  void Frame(u32 keys = 0, int x = -1, int y = 0) {
    using namespace QZ_NS;
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    GCTX_HIDUpdate();
  }
  void Touch(u32 button) { Frame(0, kBarX[button], 176); }
  // The screen while it runs, or null.
  QZ_NS::VStatusWork *Screen() {
    using namespace QZ_NS;
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child)
      if (p->funcs.main == VSTATUS_PROC_FUNCTIONS.main && p->work) return (VStatusWork *)p->work;
    return nullptr;
  }
  // Frames until the screen takes input; null when it never does.
  QZ_NS::VStatusWork *Ready() {
    for (int f = 0; f < 300; f++) {
      QZ_NS::VStatusWork *w = Screen();
      if (w && w->state == QZ_NS::VSTATUS_STATE_RUNNING && !w->redrawing) return w;
      Frame();
    }
    return nullptr;
  }
  // Frames until the screen has gone; false when it stays.
  bool Gone() {
    for (int f = 0; f < 300; f++) {
      if (!sys_.procMgr || !sys_.procMgr->current) return true;
      Frame();
    }
    return false;
  }
  // The screen queued on a parameter over the party.
  void Open(QZ_NS::VStatusParam *p, u8 count, u8 index, u8 mode = QZ_NS::VSTATUS_MODE_NORMAL) {
    using namespace QZ_NS;
    *p = {};
    p->source = GameData_GetParty(gd_);
    p->gameData = gd_;
    p->sourceKind = VSTATUS_SOURCE_PARTY;
    p->count = count;
    p->index = index;
    p->mode = mode;
    p->result = 7;  // as the caller left it
    GSYS_QueueProc(&sys_, VSTATUS_OVERLAY_ID, &VSTATUS_PROC_FUNCTIONS, p);
  }
  static constexpr int kBarX[8] = {24, 56, 88, 136, 160, 184, 208, 232};  // the kit's bar
  QZ_NS::GameData *gd_ = nullptr;
};

// The first creature as given: past the count it is the first, and with
// no creature at all the screen closes at once as with B.
TEST_F(VStatusOnAParty, TheFirstCreatureIsTheIndexGivenWithinTheCount) {
  using namespace QZ_NS;
  Party({1, 4, 7});
  struct Case {
    u8 count, index;
    u16 shown;
  } cases[] = {{3, 1, 1}, {3, 2, 2}, {3, 3, 0}, {3, 200, 0}, {1, 0, 0}, {0, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << (int)c.count << ", index " << (int)c.index);
    VStatusParam p;
    Open(&p, c.count, c.index);
    if (c.count == 0) {
      ASSERT_TRUE(Gone());
      EXPECT_EQ(p.index, 0u);
      EXPECT_EQ(p.result, (u8)VSTATUS_RESULT_BACK);
      continue;
    }
    VStatusWork *w = Ready();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->index, c.shown);
    Frame(KEY_B);
    ASSERT_TRUE(Gone());
    EXPECT_EQ(p.index, c.shown);
    EXPECT_EQ(p.result, (u8)VSTATUS_RESULT_BACK);
  }
}

// A party of one: both arrows show that there is nowhere to go, and
// neither the keys nor the arrows' buttons move.
TEST_F(VStatusOnAParty, APartyOfOneGoesNowhere) {
  using namespace QZ_NS;
  Party({1});
  VStatusParam p;
  Open(&p, 1, 0);
  VStatusWork *w = Ready();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ClActor_GetSequence(w->barActors[VSTATUS_BAR_UP]), 17u);
  EXPECT_EQ(ClActor_GetSequence(w->barActors[VSTATUS_BAR_DOWN]), 16u);
  Frame(KEY_UP);
  Frame(KEY_DOWN);
  Touch(VSTATUS_BAR_UP);
  Touch(VSTATUS_BAR_DOWN);
  EXPECT_EQ(w->index, 0u);
  EXPECT_EQ(w->redrawing, 0u);
  EXPECT_EQ(ClActor_GetSequence(w->barActors[VSTATUS_BAR_DOWN]), 16u);
  Frame(KEY_B);
  ASSERT_TRUE(Gone());
}

// The bar's buttons by touch: the tabs turn pages (the ribbon tab not for a
// creature without ribbons), the arrows step, the shortcut and close
// buttons only from the field menu, and back closes with result 1.
TEST_F(VStatusOnAParty, TheBarsButtonsByTouch) {
  using namespace QZ_NS;
  Party({1, 4});
  for (u32 fromMenu : {0u, 1u}) {
    SCOPED_TRACE(fromMenu ? "from the field menu" : "from elsewhere");
    VStatusParam p;
    Open(&p, 2, 0);
    p.fromFieldMenu = fromMenu;
    VStatusWork *w = Ready();
    ASSERT_NE(w, nullptr);
    Touch(VSTATUS_BAR_SKILL);
    EXPECT_EQ(w->page, (s32)VSTATUS_PAGE_SKILL);
    EXPECT_EQ(w->usingTouch, 1u);
    ASSERT_EQ(Ready(), w);
    Touch(VSTATUS_BAR_RIBBON);
    EXPECT_EQ(w->page, (s32)VSTATUS_PAGE_SKILL) << "no ribbon";
    Touch(VSTATUS_BAR_DOWN);
    ASSERT_EQ(Ready(), w);
    EXPECT_EQ(w->index, 1u);
    Touch(VSTATUS_BAR_INFO);
    ASSERT_EQ(Ready(), w);
    EXPECT_EQ(w->page, (s32)VSTATUS_PAGE_INFO);
    Touch(VSTATUS_BAR_SHORTCUT);
    EXPECT_EQ(w->shortcutRegistered[VSTATUS_PAGE_INFO], fromMenu);
    Touch(VSTATUS_BAR_CLOSE);
    EXPECT_EQ(w->state, fromMenu ? (u32)VSTATUS_STATE_CLOSING : (u32)VSTATUS_STATE_RUNNING);
    if (!fromMenu) Touch(VSTATUS_BAR_BACK);
    ASSERT_TRUE(Gone());
    EXPECT_EQ(p.result, fromMenu ? (u8)VSTATUS_RESULT_CLOSE : (u8)VSTATUS_RESULT_BACK);
    EXPECT_EQ(p.index, 1u);
    EXPECT_EQ(GameData_IsShortcutRegistered(gd_, 9), fromMenu != 0);
  }
}

// Mode 3 runs as mode 2 on the forget page and reads 3 again afterwards;
// the forget modes leave the shortcuts as they were.
TEST_F(VStatusOnAParty, ModeThreeRunsAsTwoAndReadsThreeAfterwards) {
  using namespace QZ_NS;
  Party({1, 4});
  VStatusParam p;
  Open(&p, 2, 1, VSTATUS_MODE_FORGET_ANY);
  p.fromFieldMenu = 1;
  p.learnMove = 33;
  VStatusWork *w = Ready();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(p.mode, (u8)VSTATUS_MODE_FORGET);
  EXPECT_EQ(w->forgetAnyMove, 1u);
  EXPECT_EQ(w->shownPage, (u32)VSTATUS_PAGE_FORGET);
  Frame(KEY_Y);
  EXPECT_EQ(w->shortcutRegistered[VSTATUS_PAGE_SKILL], 0u) << "Y on the forget page does nothing";
  Frame(KEY_B);
  ASSERT_TRUE(Gone());
  EXPECT_EQ(p.mode, (u8)VSTATUS_MODE_FORGET_ANY);
  EXPECT_EQ(p.index, 1u);
  for (u32 id : {9u, 10u, 11u}) EXPECT_FALSE(GameData_IsShortcutRegistered(gd_, id)) << id;
}

// The caller's request closes the screen with code 1; the screen writes no
// result of its own then.
TEST_F(VStatusOnAParty, TheCallersRequestClosesTheScreenAndLeavesTheResult) {
  using namespace QZ_NS;
  Party({1, 4});
  VStatusParam p;
  Open(&p, 2, 1);
  VStatusWork *w = Ready();
  ASSERT_NE(w, nullptr);
  p.exitRequest = 1;
  Frame();
  EXPECT_EQ(w->exitCode, 1u);
  EXPECT_NE(w->state, (u32)VSTATUS_STATE_RUNNING);
  ASSERT_TRUE(Gone());
  EXPECT_EQ(p.result, 7u) << "the caller's value stays";
  EXPECT_EQ(p.index, 1u);
}

}  // namespace vstatus_test
