// A place-name letter over a real text sprite and the kit's font: measured
// and drawn, and flown to its target with the acceleration its speeds ask
// for, landing exactly on it.
#include <cstring>

#include "gx/gx_vram.h"
#include "kit_clact.h"
#include "m1_sprite_kit.h"
#include "m1_test.h"
#include "m1/bg_sys.h"
#include "m1/cl_act.h"
#include "m1/place_name_letter.h"
#include "m1/strbuf.h"
#include "m1/text_sprite.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_place_name_letter_test {

class PlaceNameLetterTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    for (u32 arc : {m1kit::kBgArchive, m1kit::kTextSpriteArchive, m1kit::kFontArchive})
      UseKitArchive(romfix::ArchivePath(arc).c_str());
    KitArchivePaths();
    m1test::StartKitClActSys(&banks_, &setup_);
    unit_ = ClActUnit_Create(8, 0, 0);
    sprites_ = BmpOam_Init(0, unit_);
    QJL_TextRndInit(1);
    font_ = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_STREAMED, 0, 0);
    // As the place-name display creates a letter: a 2 x 2 character
    // bitmap behind a hidden sprite, the character the terminator.
    std::memset(&letter_, 0, sizeof letter_);
    letter_.character = CHAR_EOM;
    letter_.bitmap = QJL_BitmapCreate(2, 2, 32, 0);
    const BmpOamActorHeader h{letter_.bitmap, 0, 0, 0, 0, 0, 0, 0, 0};
    letter_.sprite = BmpOam_ActorAdd(sprites_, &h);
    PlaceNameLetter_SetSpriteVisible(&letter_, FALSE);
  }
  void TearDown() override {
    BmpOam_ActorDel(letter_.sprite);
    QJL_BitmapFree(letter_.bitmap);
    QJL_FontFree(font_);
    BmpOam_Exit(sprites_);
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    M1Test::TearDown();
  }
  // Set up as the display does: font and character, measured, cleared, drawn, set moving.
  void Setup(const PlaceNameLetterSetup &s) {
    PlaceNameLetter_SetFont(&letter_, s.font);
    PlaceNameLetter_SetChar(&letter_, s.character);
    PlaceNameLetter_CalcSize(&letter_);
    PlaceNameLetter_ClearBitmap(&letter_);
    PlaceNameLetter_Draw(&letter_);
    PlaceNameLetter_SetMotion(&letter_, &s);
  }
  s16 SpriteX() const {
    s16 x = 0, y = 0;
    BmpOam_ActorGetPos(letter_.sprite, &x, &y);
    return x;
  }
  QJL_BGSysVRAMBanks banks_{};
  ClActSysSetup setup_{};
  ClActUnit *unit_ = nullptr;
  BmpOamSys *sprites_ = nullptr;
  QJL_Font *font_ = nullptr;
  PlaceNameLetter letter_;
};

TEST_F(PlaceNameLetterTest, TheLetterIsMeasuredAndDrawnInItsFont) {
  Setup({0, 0, 0, 0, 0, 0, 0, 0, font_, 'W'});
  QJL_StrBuf *s = QJL_StrBufCreate(2, 0);
  QJL_StrBufAppend(s, 'W');
  EXPECT_EQ(PlaceNameLetter_GetWidth(&letter_), QJL_FontGetBlockWidth(s, font_, 0));
  EXPECT_EQ(PlaceNameLetter_GetHeight(&letter_), QJL_FontGetBlockHeight(s, font_));
  QJL_StrBufFree(s);
  EXPECT_GT(PlaceNameLetter_GetWidth(&letter_), 0);
  u32 inked = 0;
  for (u32 i = 0; i < 4 * 32; i++) inked += letter_.bitmap->pixels[i] != 0;
  EXPECT_GT(inked, 0u);
  EXPECT_FALSE(PlaceNameLetter_IsMoving(&letter_)) << "set up, not yet moving";
}

TEST_F(PlaceNameLetterTest, TheMotionLandsOnTheTargetAndStopsOnlyWhenBothAxesAreDone) {
  // x: 0 to 100 from speed 10 to 0: acceleration -100 / 200, 20 frames.
  // y: start on its target, so it never moves.
  Setup({0, 40, 10, 3, 100, 40, 0, 0, font_, 'A'});
  EXPECT_EQ(letter_.accel.x, -0.5f);
  EXPECT_EQ(letter_.framesX, 20);
  EXPECT_EQ(letter_.accel.y, 0.0f);
  EXPECT_EQ(letter_.framesY, 0);
  PlaceNameLetter_UpdateMotion(&letter_);
  EXPECT_EQ(PlaceNameLetter_GetX(&letter_), 0) << "not moving: updates are ignored";
  PlaceNameLetter_SetMoving(&letter_);
  PlaceNameLetter_UpdateMotion(&letter_);
  const float first = 10.0f - 0.5f / m1kit::kPlaceNameLetterK;
  EXPECT_FLOAT_EQ(letter_.pos.x, first);
  EXPECT_EQ(SpriteX(), (s16)first);
  EXPECT_EQ(letter_.pos.y, 40.0f) << "the y axis is done at once";
  // Paused and resumed with the frames it had.
  PlaceNameLetter_ClearMoving(&letter_);
  PlaceNameLetter_UpdateMotion(&letter_);
  EXPECT_EQ(letter_.framesX, 19);
  PlaceNameLetter_SetMoving(&letter_);
  int frames = 1;
  while (PlaceNameLetter_IsMoving(&letter_) && frames < 100) {
    PlaceNameLetter_UpdateMotion(&letter_);
    frames++;
  }
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(letter_.pos.x, 100.0f) << "the last frame snaps to the target";
  EXPECT_EQ(SpriteX(), 100);
  EXPECT_TRUE(PlaceNameLetter_IsMoveDone(&letter_));
}

TEST_F(PlaceNameLetterTest, SpeedsThatGiveNoAccelerationOrAnEndlessCountStayDefined) {
  // The same start and end speed: no acceleration, so no frames either.
  Setup({0, 0, 5, 0, 50, 0, 5, 0, font_, 'A'});
  EXPECT_EQ(letter_.accel.x, 0.0f);
  EXPECT_EQ(letter_.framesX, 0);
  PlaceNameLetter_SetMoving(&letter_);
  PlaceNameLetter_UpdateMotion(&letter_);
  EXPECT_FALSE(PlaceNameLetter_IsMoving(&letter_));
  EXPECT_EQ(PlaceNameLetter_GetX(&letter_), 0);
  // A count far past the range (2e30 frames) reads the range's end.
  Setup({0, 0, 0, 0, 1e30f, 0, 1, 0, font_, 'A'});
  EXPECT_EQ(letter_.framesX, 0x7FFFFFFF);
}

}  // namespace m1_place_name_letter_test
