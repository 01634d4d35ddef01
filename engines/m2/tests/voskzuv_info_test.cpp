// The creature entry display over the kit: the registration's 15-frame
// wait, 120-frame reveal and slide, a seen-only creature without footprint
// and types, forms past the count, another language's texts and the
// two-form species, species outside the index, the double-buffered change
// of creature, hiding on the sub screen and the preloaded type icons.
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/voskzuv_info.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace voskzuv_info_test {

using namespace QZ_NS;

class EntryDisplay : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/0/4", "a/0/1/6", "a/1/5/7", "a/0/9/7", "a/1/6/5",
                          "a/2/2/9"})
      UseKitArchive(a);
    QVL_PersonalInit(0);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    g_QVLSpeciesNamesResident = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 90, 0);
    sWork = &frame_;
    VBlankTasks(&frame_);
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    BmpWin_InitAllocator(0);
    // Back, label and text frames of each engine; the sub back frame is
    // 256 x 512 for its idle picture.
    const u8 layers[6][3] = {{0, 31, 0}, {2, 30, 1}, {3, 29, 2}, {4, 30, 0}, {6, 29, 1}, {7, 28, 2}};
    for (const auto &l : layers) {
      QJL_BGSysHeader h{};
      h.screenBufferSize = l[0] == 4 ? 0x1000 : 0x800;
      h.screenSize = l[0] == 4 ? 2 : 1;
      h.screenBase = l[1];
      h.charBase = l[2];
      h.charAreaSize = 0x4000;
      QJL_BGSysCreateBG(l[0], &h, BG_MODE_TEXT);
    }
    ClActSysSetup s = {0, 0, 0, 192, 0, 64, 0, 64, 16, 48, 12, 12, 0, 0, 0};
    ClActSys_Create(&s, &banks, 0);
    unit_ = ClActUnit_Create(48, 0, 0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
  }
  void TearDown() override {
    if (info_) VoskzuvInfo_Free(info_);
    if (second_) VoskzuvInfo_Free(second_);
    QJL_FontFree(font_);
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    QJL_MsgDataFree(g_QVLSpeciesNamesResident);
    g_QVLSpeciesNamesResident = nullptr;
    sWork = nullptr;
    M2Test::TearDown();
  }
  VoskzuvInfo *Make(u32 species, u32 form, u32 caught, u32 kind, u32 screen) {
    return VoskzuvInfo_Create(0, species, form, 0, 0, 0, TRUE, caught, kind, screen, 0, unit_, font_, nullptr,
                              nullptr, nullptr, nullptr);
  }
  void Frame(VoskzuvInfo *info) {
    VoskzuvInfo_Update(info);
    QJL_VBlankUpdate();
  }
  // Frames until the display's texts are on the screen.
  void Settle(VoskzuvInfo *info) {
    for (int i = 0; i < 200; i++) Frame(info);
  }
  static std::vector<u8> Pixels(const BmpWin *w) {
    if (!w) return {};
    const QJL_Bitmap *b = BmpWin_GetBitmap(w);
    return std::vector<u8>(b->pixels, b->pixels + QJL_BitmapCalcPixelDataSize(b));
  }
  static bool Shown(const ClActor *a) { return a && ClActor_IsVisible(a); }
  static s16 X(const ClActor *a, u16 surface = 0) {
    s16 x, y;
    ClActor_GetSurfacePos(a, &x, &y, surface);
    return x;
  }
  static s16 Y(const ClActor *a, u16 surface = 0) {
    s16 x, y;
    ClActor_GetSurfacePos(a, &x, &y, surface);
    return y;
  }
  QJL_FrameWork frame_{};
  ClActUnit *unit_ = nullptr;
  QJL_Font *font_ = nullptr;
  VoskzuvInfo *info_ = nullptr, *second_ = nullptr;
};

TEST_F(EntryDisplay, RegistrationWaitsRevealsThenSlidesIn) {
  info_ = Make(4, 0, TRUE, VOSKZUV_INFO_KIND_REGIST, VOSKZUV_INFO_SCREEN_MAIN);
  ClActor *picture = info_->sprites[0];
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(X(picture), 50);
  EXPECT_EQ(Y(picture), 72);
  for (int i = 0; i < 5; i++) Frame(info_);
  EXPECT_EQ(info_->state, (u32)VOSKZUV_INFO_STATE_WAIT_START);  // nothing before Start
  VoskzuvInfo_Start(info_);
  for (int i = 0; i < 14; i++) Frame(info_);
  EXPECT_EQ(info_->state, (u32)VOSKZUV_INFO_STATE_WAIT);
  Frame(info_);
  EXPECT_EQ(info_->state, (u32)VOSKZUV_INFO_STATE_REVEAL);
  for (int i = 0; i < 119; i++) Frame(info_);
  EXPECT_EQ(info_->state, (u32)VOSKZUV_INFO_STATE_REVEAL);
  EXPECT_EQ(info_->revealBottom, 17);
  Frame(info_);
  EXPECT_EQ(info_->state, (u32)VOSKZUV_INFO_STATE_WAIT_READY);
  for (int i = 0; i < 10; i++) Frame(info_);
  EXPECT_FALSE(VoskzuvInfo_IsSlidingIn(info_));
  VoskzuvInfo_SetReady(info_);
  Frame(info_);
  EXPECT_TRUE(VoskzuvInfo_IsSlidingIn(info_));
  for (int i = 0; i < 78; i++) Frame(info_);
  EXPECT_EQ(X(picture), 128);
  EXPECT_EQ(Y(picture), 72);
  EXPECT_TRUE(VoskzuvInfo_IsSlidingIn(info_));
  Frame(info_);
  EXPECT_TRUE(VoskzuvInfo_IsDone(info_));
  VoskzuvInfo_FreeEntry(info_);
}

TEST_F(EntryDisplay, PictureOnlyKindWaitsForTheCry) {
  info_ = Make(4, 0, TRUE, VOSKZUV_INFO_KIND_PICTURE, VOSKZUV_INFO_SCREEN_MAIN);
  ASSERT_NE(info_->sprites[0], nullptr);
  EXPECT_EQ(X(info_->sprites[0]), 128);
  for (int i = 0; i < 5; i++) Frame(info_);
  EXPECT_EQ(info_->state, (u32)VOSKZUV_INFO_STATE_WAIT_CRY);
  VoskzuvInfo_RequestCry(info_);
  Frame(info_);
  EXPECT_TRUE(VoskzuvInfo_IsDone(info_));
}

// Caught or seen, on either engine: a seen creature's footprint and types
// stay hidden; a detail display on the main engine is 24 pixels higher.
TEST_F(EntryDisplay, CaughtAndSeenOnBothEngines) {
  struct Case {
    u32 caught, screen;
    s32 yOffset;
  } cases[] = {{TRUE, 0, -24}, {FALSE, 0, -24}, {TRUE, 1, 0}, {FALSE, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "caught " << c.caught << " screen " << c.screen);
    info_ = Make(4, 0, c.caught, VOSKZUV_INFO_KIND_DETAIL, c.screen);
    Settle(info_);
    EXPECT_EQ(info_->yOffset, c.yOffset);
    EXPECT_EQ(Shown(info_->footprints[0]), (bool)c.caught);
    u32 type1 = QVL_PersonalGetParam(info_->personal, PERSONAL_TYPE_1);
    const ClActor *icon = info_->typesPreloaded ? info_->allTypeActors[type1] : info_->typeActors[0][0];
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Shown(icon), (bool)c.caught);
    EXPECT_EQ(info_->typesPreloaded, (u32)(c.screen == 0));
    EXPECT_EQ(QJL_BGSysGetBGOffsetY(info_->textFrame), -c.yOffset);
    ASSERT_NE(info_->footprints[0], nullptr);
    EXPECT_EQ(Y(info_->footprints[0], (u16)c.screen), 88 + c.yOffset);
    EXPECT_EQ(info_->extraLoaded, (u32)(c.screen == 1));
    VoskzuvInfo_Free(info_);
    info_ = nullptr;
  }
}

TEST_F(EntryDisplay, SeenOnlyShowsTheUnknownTexts) {
  info_ = Make(4, 0, FALSE, VOSKZUV_INFO_KIND_DETAIL, 1);
  second_ = Make(5, 0, FALSE, VOSKZUV_INFO_KIND_DETAIL, 0);
  Settle(info_);
  Settle(second_);
  // Both print message 0 in height, weight and entry text; names differ.
  EXPECT_EQ(Pixels(info_->windows[2]), Pixels(second_->windows[2]));
  EXPECT_EQ(Pixels(info_->windows[3]), Pixels(second_->windows[3]));
  EXPECT_NE(Pixels(info_->windows[1]), Pixels(second_->windows[1]));
  VoskzuvInfo_SetVoskel(info_, 4, 0, 0, 0, 0, TRUE);
  Settle(info_);
  EXPECT_NE(Pixels(info_->windows[3]), Pixels(second_->windows[3]));
}

// A form not below the form count shows form 0; the kit's species 3 has
// three forms, 487 and 492 two.
TEST_F(EntryDisplay, FormsPastTheCountShowFormZero) {
  struct Case {
    u32 species, form, shown;
  } cases[] = {{3, 2, 2}, {3, 3, 0}, {487, 1, 1}, {487, 2, 0}, {492, 1, 1}, {4, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.species << " form " << c.form);
    info_ = Make(c.species, c.form, TRUE, VOSKZUV_INFO_KIND_DETAIL, 1);
    EXPECT_EQ(info_->form, c.shown);
    VoskzuvInfo_Free(info_);
    info_ = nullptr;
  }
}

// The game language's height follows the form chain (487 form 1 is entry
// 650); other languages use entry 494 for it, and the species above 493
// stay in the game's language.
TEST_F(EntryDisplay, OtherLanguageAndTheTwoFormSpecies) {
  info_ = Make(487, 1, TRUE, VOSKZUV_INFO_KIND_DETAIL, 1);
  second_ = Make(487, 0, TRUE, VOSKZUV_INFO_KIND_DETAIL, 0);
  Settle(info_);
  Settle(second_);
  const std::vector<u8> gameForm = Pixels(info_->windows[2]);
  EXPECT_NE(gameForm, Pixels(second_->windows[2]));
  VoskzuvInfo_SetLanguage(info_, 1);
  VoskzuvInfo_SetLanguage(second_, 1);
  Settle(info_);
  Settle(second_);
  const std::vector<u8> otherForm = Pixels(info_->windows[2]);
  EXPECT_NE(otherForm, gameForm);
  EXPECT_NE(otherForm, Pixels(second_->windows[2]));
  // The language's type icons come from the type-name picture (colour 9).
  ASSERT_NE(info_->typeActors[info_->typeSet][0], nullptr);
  EXPECT_TRUE(Shown(info_->typeActors[info_->typeSet][0]));
  EXPECT_FALSE(Shown(info_->typeActors[info_->typeSet ^ 1][0]));
  VoskzuvInfo_SetLanguage(info_, VOSKZUV_INFO_GAME_LANGUAGE);
  Settle(info_);
  EXPECT_EQ(Pixels(info_->windows[2]), gameForm);
  // 494 has no other language: asking for one prints the game's.
  VoskzuvInfo_SetVoskelInLanguage(second_, 494, 0, 0, 0, 0, TRUE, 1);
  Settle(second_);
  const std::vector<u8> in1 = Pixels(second_->windows[3]);
  VoskzuvInfo_SetVoskel(second_, 494, 0, 0, 0, 0, TRUE);
  Settle(second_);
  EXPECT_EQ(Pixels(second_->windows[3]), in1);
}

TEST_F(EntryDisplay, SpeciesOutsideTheIndexShowNothing) {
  for (u32 species : {0u, 650u, 700u, 0xFFFFu}) {
    SCOPED_TRACE(species);
    info_ = Make(species, 0, TRUE, VOSKZUV_INFO_KIND_DETAIL, 1);
    Settle(info_);
    EXPECT_EQ(info_->sprites[0], nullptr);
    EXPECT_EQ(info_->footprints[0], nullptr);
    EXPECT_EQ(info_->typeActors[0][0], nullptr);
    EXPECT_EQ(Pixels(info_->windows[1]), std::vector<u8>(Pixels(info_->windows[1]).size(), 0));
    VoskzuvInfo_SetVoskel(info_, 4, 0, 0, 0, 0, TRUE);
    EXPECT_NE(info_->sprites[1], nullptr);
    VoskzuvInfo_SetVoskel(info_, species, 0, 0, 0, 0, TRUE);
    EXPECT_EQ(info_->sprites[0], nullptr);
    EXPECT_FALSE(Shown(info_->sprites[1]));
    VoskzuvInfo_Free(info_);
    info_ = nullptr;
  }
}

// Each change fills the other slot and hides the old one; the change after
// that frees it.
TEST_F(EntryDisplay, ChangesSwitchSlots) {
  info_ = Make(4, 0, TRUE, VOSKZUV_INFO_KIND_DETAIL, 1);
  ClActor *first = info_->sprites[0], *firstPrint = info_->footprints[0];
  ASSERT_NE(first, nullptr);
  ASSERT_NE(firstPrint, nullptr);
  VoskzuvInfo_SetVoskel(info_, 2, 0, 0, 0, 0, TRUE);
  EXPECT_EQ(info_->spriteSlot, 1u);
  EXPECT_EQ(info_->footprintSlot, 1u);
  EXPECT_EQ(info_->typeSet, 1u);
  EXPECT_EQ(info_->sprites[0], first);
  EXPECT_FALSE(Shown(first));
  EXPECT_FALSE(Shown(firstPrint));
  EXPECT_TRUE(Shown(info_->sprites[1]));
  EXPECT_TRUE(Shown(info_->footprints[1]));
  VoskzuvInfo_SetVoskel(info_, 4, 0, 0, 0, 0, FALSE);
  EXPECT_EQ(info_->spriteSlot, 0u);
  EXPECT_TRUE(Shown(info_->sprites[0]));
  EXPECT_FALSE(Shown(info_->footprints[0]));  // seen only
  EXPECT_FALSE(Shown(info_->sprites[1]));
}

TEST_F(EntryDisplay, HideBringsTheIdlePictureOnTheSubScreen) {
  info_ = Make(4, 0, TRUE, VOSKZUV_INFO_KIND_DETAIL, 1);
  Settle(info_);
  VoskzuvInfo_Hide(info_);
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(4), -256);
  EXPECT_FALSE(Shown(info_->sprites[0]));
  EXPECT_FALSE(Shown(info_->footprints[0]));
  // A change while hidden stays hidden.
  VoskzuvInfo_SetVoskel(info_, 2, 0, 0, 0, 0, TRUE);
  EXPECT_FALSE(Shown(info_->sprites[1]));
  EXPECT_FALSE(Shown(info_->footprints[1]));
  VoskzuvInfo_Show(info_);
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(4), 0);
  EXPECT_TRUE(Shown(info_->sprites[1]));
  EXPECT_TRUE(Shown(info_->footprints[1]));
}

// The back frame drifts one pixel every fourth frame.
TEST_F(EntryDisplay, BackgroundDrifts) {
  info_ = Make(4, 0, TRUE, VOSKZUV_INFO_KIND_DETAIL, 1);
  const s32 x = QJL_BGSysGetBGOffsetX(4);
  for (int i = 0; i < 12; i++) Frame(info_);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(4), x + 3);
}

// Two creatures sharing a type on a preloaded display keep that icon on
// screen and move it only when its place changes. The kit's species n has
// types n % 17 and n % 13: 3 is {3}, 292 {3, 6}, 29 {12, 3}.
TEST_F(EntryDisplay, PreloadedIconsStayAndMove) {
  info_ = Make(3, 0, TRUE, VOSKZUV_INFO_KIND_DETAIL, 0);
  ASSERT_TRUE(info_->typesPreloaded);
  EXPECT_EQ(info_->shownType1, 3u);
  EXPECT_EQ(info_->shownType2, (u8)VOSKZUV_TYPE_NONE);
  ClActor *icon = info_->allTypeActors[3];
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(X(icon), 168);
  EXPECT_EQ(Y(icon), 84 - 24);
  VoskzuvInfo_SetVoskel(info_, 292, 0, 0, 0, 0, TRUE);
  EXPECT_TRUE(Shown(icon));
  EXPECT_EQ(X(icon), 168);
  EXPECT_TRUE(Shown(info_->allTypeActors[6]));
  EXPECT_EQ(X(info_->allTypeActors[6]), 208);
  VoskzuvInfo_SetVoskel(info_, 29, 0, 0, 0, 0, TRUE);
  EXPECT_EQ(info_->shownType1, 12u);
  EXPECT_EQ(info_->shownType2, 3u);
  EXPECT_TRUE(Shown(icon));
  EXPECT_EQ(X(icon), 208);
  EXPECT_FALSE(Shown(info_->allTypeActors[6]));
  EXPECT_EQ(X(info_->allTypeActors[12]), 168);
  // A seen-only creature hides them.
  VoskzuvInfo_SetVoskel(info_, 3, 0, 0, 0, 0, FALSE);
  EXPECT_FALSE(Shown(icon));
}

// The registration's glow sends colours 1-5 of background palette 1.
TEST_F(EntryDisplay, GlowRunsOnlyForRegistration) {
  info_ = Make(4, 0, TRUE, VOSKZUV_INFO_KIND_REGIST, 0);
  for (int i = 0; i < 32; i++) Frame(info_);  // half a period: at the first end
  EXPECT_EQ(info_->glowColours[0], 0x0001);
  for (int i = 0; i < 32; i++) Frame(info_);  // a whole one: at the second
  EXPECT_EQ(info_->glowColours[0], 0x7C01);
  EXPECT_EQ(info_->glowColours[4], 0x7C05);
  second_ = Make(4, 0, TRUE, VOSKZUV_INFO_KIND_DETAIL, 1);
  for (int i = 0; i < 32; i++) Frame(second_);
  EXPECT_EQ(second_->glowAngle, 0);
  VoskzuvInfo_FreeEntry(info_);
}

}  // namespace voskzuv_info_test
