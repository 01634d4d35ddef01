// The subway train on the kit's field: its type's model read on first use,
// one animation bound at a time and played to its end, hidden on request;
// the saving figure beside the player, stepped in V-blank and kept on the
// screen; and the world tournament's rows by id.
#include "kit_field_fixture.h"

#include "m2/field_effects.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_helpers.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/field_player.h"
#include "m2/main.h"
#include "m2/tcb.h"

namespace field_helpers_test {

using namespace QZ_NS;

class SubwayTrain : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    effects_ = Field_GetFieldEffects(field_);
    const u32 kind = FLDEFF_KIND_BTRAIN;
    FieldEffects_Load(effects_, &kind, 1);
    ASSERT_TRUE(FieldEffects_IsLoaded(effects_, kind));
  }
  FieldEffects *effects_ = nullptr;
};

// The kit's animations run 3, 5, 7 and 9 frames.
TEST_F(SubwayTrain, OneAnimationPlaysToItsEndAndAnotherStartsFromItsFirstFrame) {
  const VEC_Vec at = {3 << 16, 0, 5 << 16};
  FldeffBtrain *train = FldeffBtrain_Start(effects_, 2, &at);
  ASSERT_NE(train, nullptr);
  BOOL ended = TRUE;
  EXPECT_EQ(FldeffBtrain_GetAnime(train, &ended), (u32)BTRAIN_ANIM_NONE);
  FieldEffects_UpdateObject((FldEffTask *)train);
  EXPECT_FALSE(ended);
  for (u32 anime : {1u, 3u}) {
    SCOPED_TRACE(anime);
    FldeffBtrain_SetAnime(train, anime);
    EXPECT_EQ(FldeffBtrain_GetAnime(train, &ended), anime);
    EXPECT_FALSE(ended);
    int frames = 0;
    for (; frames < 20; frames++) {
      FieldEffects_UpdateObject((FldEffTask *)train);
      FldeffBtrain_GetAnime(train, &ended);
      if (ended) break;
    }
    EXPECT_EQ(frames + 1, (int)(3 + 2 * anime)) << "ended on its last frame";
  }
  FldeffBtrain_SetAnime(train, 4);  // past the four: ignored
  EXPECT_EQ(FldeffBtrain_GetAnime(train, nullptr), 3u);
  FldeffBtrain_SetHidden(train, 1);
  FieldEffects_Draw(effects_);
  // A second train of the same type shares the kind's model; a type past
  // the eight shows nothing.
  EXPECT_NE(FldeffBtrain_Start(effects_, 2, &at), nullptr);
  EXPECT_EQ(FldeffBtrain_Start(effects_, BTRAIN_TYPES, &at), nullptr);
  FldeffBtrain_SetAnime(nullptr, 1);
  FldeffBtrain_SetHidden(nullptr, 1);
}

class SaveAnime : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    if (!std::filesystem::exists("a/1/9/7")) UseKitArchive("a/1/9/7");
    Open(0, 4, 4);
    // Layer 3 as the field's upper screen keeps it: a 16-colour text layer.
    QJL_BGSysHeader layer = {0, 0, 0x800, 0, 1, 0, 29, 2, 0x4000, 0, 3, 0, 0};
    ASSERT_TRUE(QJL_BGSysCreateBG(3, &layer, BG_MODE_TEXT));
  }
  static void VBlanks(int n) {
    for (int i = 0; i < n; i++) QJL_TCBMgrUpdate(QJL_VBlankGetTCBMgr());
  }
  // The colour of the window's pixel at the picture's centre.
  static u8 Centre(FieldSaveanime *a) {
    const QJL_Bitmap *b = BmpWin_GetBitmap(a->window);
    const u32 x = a->offsetX + 16, y = a->offsetY + 16;
    const u8 *tile = QJL_BitmapGetPixelData(b) + ((y / 8) * (QJL_BitmapGetWidth(b) / 8) + x / 8) * 32;
    const u8 pair = tile[(y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? pair >> 4 : pair & 0xF;
  }
};

// The kit's steps show frames 0, 1, 2, 1 until V-blanks 4, 8, 12 and 16;
// frame f is filled with colour f + 1.
TEST_F(SaveAnime, TheFramesStepInVBlankAndLoopFromTheStart) {
  FieldSaveanime *a = FieldSaveanime_Create(kFieldHeap, field_);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->window, nullptr) << "a window on layer 3";
  EXPECT_EQ(BmpWin_GetBGIndex(a->window), 3u);
  EXPECT_EQ(BmpWin_GetPalette(a->window), 9u);
  EXPECT_TRUE(a->offsetX > -8 && a->offsetX < 8) << a->offsetX;
  EXPECT_TRUE(a->offsetY > -8 && a->offsetY < 8) << a->offsetY;
  EXPECT_EQ(Centre(a), 1) << "frame 0 drawn before it is shown";
  VBlanks(4);
  EXPECT_EQ(Centre(a), 1) << "not running before the start";
  FieldSaveanime_Start(a);
  const struct {
    int vblanks;
    u32 step;
    u8 colour;
  } steps[] = {{3, 0, 1}, {1, 1, 2}, {4, 2, 3}, {4, 3, 2}, {4, 0, 1}, {4, 1, 2}};
  for (const auto &s : steps) {
    VBlanks(s.vblanks);
    EXPECT_EQ(a->step, s.step);
    EXPECT_EQ(Centre(a), s.colour) << "step " << s.step;
  }
  FieldSaveanime_Stop(a);
  EXPECT_EQ(a->task, nullptr);
  VBlanks(8);
  EXPECT_EQ(a->step, 1u) << "stopped";
  FieldSaveanime_Delete(a);
  FieldSaveanime_Delete(nullptr);
  EXPECT_EQ(FieldSaveanime_Create(kFieldHeap, nullptr), nullptr) << "no field, no figure";
  FieldSaveanime_Stop(nullptr);
}

// Wherever the player stands, the window's characters stay on the layer.
TEST_F(SaveAnime, TheWindowIsClampedOntoTheScreen) {
  FieldPlayer *player = Field_GetPlayer(field_);
  VEC_Vec home;
  FieldPlayer_GetWPos(player, &home);
  const FX_fx32 far = 40 * kTile;
  bool seenLeft = false, seenRight = false;
  for (const VEC_Vec &off : {VEC_Vec{far, 0, far}, VEC_Vec{-far, 0, -far}, VEC_Vec{far, 0, -far}, VEC_Vec{0, 0, 0}}) {
    const VEC_Vec at = {home.x + off.x, home.y, home.z + off.z};
    FieldPlayer_SetWPos(player, &at);
    FieldSaveanime *a = FieldSaveanime_Create(kFieldHeap, field_);
    ASSERT_NE(a->window, nullptr);
    EXPECT_LE(BmpWin_GetPosX(a->window), 31);
    EXPECT_LE(BmpWin_GetPosY(a->window), 24);
    seenLeft |= BmpWin_GetPosX(a->window) == 0;
    seenRight |= BmpWin_GetPosX(a->window) == 31;
    FieldSaveanime_Delete(a);
  }
  EXPECT_TRUE(seenLeft && seenRight) << "both edges reached, held on the layer";
}

// The kit's tables, loaded by the case's own fixture.
class QWTInfo : public m2test::M2Test {};

TEST_F(QWTInfo, IdsOutsideOneToFifteenReadTheRowOfFour) {
  const struct {
    u32 id, row;
  } cases[] = {{1, 1}, {4, 4}, {15, 15}, {0, 4}, {16, 4}, {255, 4}};
  for (const auto &c : cases) {
    const QWTTournamentInfo *info = GetQWTTournamentInfo(c.id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->typeNameMsg, 100 + c.row) << c.id;
    EXPECT_EQ(info->points[3], 4 * c.row) << c.id;
  }
}

} // namespace field_helpers_test
