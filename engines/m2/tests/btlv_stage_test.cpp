// The battle scenery: stage and field chosen from the background tables by
// season, variant and film-studio mode, rows past the tables, hiding, the
// triggered rotation animation, texture palette fades and the field's
// reload; the effect background's scroll, movements and wave per line.
#include "m2/btlv_stage.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "g3d/g3d_res.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "hw/sim_frame.h"

#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "m2/bg_sys.h"
#include "m2/btlv_bg.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_efftool.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/tcb.h"
#include "m2_test.h"

namespace btlv_stage_test {

using namespace QZ_NS;

// Actors in the order they were handed to the draw call while gWatchDraws is set. The cases only
// compare these pointers, so an entry left over from a deleted stage does no harm until the next
// clear.
std::vector<const QJL_G3DActor *> gDrawn;
bool gWatchDraws = false;

extern "C" {
// The linker's wrap option sends calls of the symbol to the __wrap_ name and keeps the original
// under __real_. The mangled text spells out the namespace and parameter types, so if the
// function's signature changes, both names must change with it.
void __real__ZN3kav17QJL_G3DSysDrawObjEPNS_12QJL_G3DActorEPKNS_16QJL_G3DObjStatusE(QJL_G3DActor *,
                                                                                  const QJL_G3DObjStatus *);
void __wrap__ZN3kav17QJL_G3DSysDrawObjEPNS_12QJL_G3DActorEPKNS_16QJL_G3DObjStatusE(QJL_G3DActor *a,
                                                                                  const QJL_G3DObjStatus *s) {
  // Recording comes before the real draw and leaves it untouched, so a watched frame runs as an
  // unwatched one does.
  if (gWatchDraws) gDrawn.push_back(a);
  __real__ZN3kav17QJL_G3DSysDrawObjEPNS_12QJL_G3DActorEPKNS_16QJL_G3DObjStatusE(a, s);
}
}

// The first colour of a scenery model's palette names the kit's model.
u16 FirstColour(const QJL_G3DRes *res) {
  // A missing model reads as 0, which no case here expects, so it fails the comparison instead of
  // crashing.
  if (!res) return 0;
  u16 c;
  std::memcpy(&c, QJL_G3DResGetTexPaletteData(res), 2);
  return c;
}

// A player's view whose battle start has made the effect system, with the
// kit's background tables at hand.
class Scenery : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    AddOwn(0, 1, m2test::KitStats{40, 20, 20, 20, 20, 20}, 40);
    const char *a = "a/1/5/1";
    std::filesystem::create_directories("a/1/5");
    // copy_file throws when the target exists, so an archive left by an earlier case is kept.
    if (!std::filesystem::exists(a)) std::filesystem::copy_file(m2test::Kit("/game/KXCO/") + a, a);
    m2test::ViewRig::UseScreens();
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    view_.Make(work_.get(), client_);
    // Watching starts only once the view is up, so its start-up draws are not recorded; the clear
    // drops what an earlier case left.
    gDrawn.clear();
    gWatchDraws = true;
  }
  void TearDown() override {
    gWatchDraws = false;
    // Dropping the view detaches it from the client, so it has to happen while the base class
    // still holds the client and its work.
    view_.Drop();
    BattleClientCase::TearDown();
  }
  static HeapID Heap() { return BtlvEffect_GetInstance()->heap; }
  // Runs the waiting V-blank tasks by hand, which lets a case look at the state between a frame's
  // main step and its V-blank.
  static void VBlank() { QJL_TCBMgrUpdate(QJL_VBlankGetTCBMgr()); }
  // One frame of the effect system, then its V-blank.
  static void Frame() {
    BtlvEffect_Main();
    VBlank();
  }
  BattleClient *client_ = nullptr;
  m2test::ViewRig view_;
};

TEST_F(Scenery, StageModelsFollowSeasonStyleAndStudio) {
  struct Case {
    s32 style;
    u32 season, studio;
    u16 side0, side1;
    u16 anims;
    // Fixed point with 12 fraction bits: 4096 is 1.0, 4915 about 1.2 and 6144 is 1.5.
    FX_fx32 scale;
  } cases[] = {
      {0, 0, 0, 0x200, 0x300, 1, 4096},
      {1, 1, 0, 0x200, 0x300, 1, 4915},  // season 1 is empty: season 0 with its animations
      {2, 2, 0, 0x400, 0x500, 0, 6144},
      {0, 3, 1, 0x200, 0x300, 1, 4096},  // film studio: stage 27, season 3 empty
      {3, 2, 0, 0x100, 0x100, 1, 4096},  // rotation: model 353 on both sides
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.style * 10 + (s32)c.season);
    BtlvStage *s = BtlvStage_Create(c.style, 3, c.season, Heap(), c.studio);
    EXPECT_EQ(FirstColour(s->models[0]), c.side0);
    EXPECT_EQ(FirstColour(s->models[1]), c.side1);
    EXPECT_EQ(s->animCount, c.anims);
    EXPECT_EQ(s->place[1].scale.x, c.scale);
    EXPECT_NE(s->actors[0], nullptr);
    if (c.style == 3) {
      // 40960 is 10.0 and -61440 is -15.0: both sides use the same model, so their places tell
      // them apart.
      EXPECT_EQ(s->place[0].trans.z, 40960);
      EXPECT_EQ(s->place[1].trans.z, -61440);
      EXPECT_EQ(s->animLists, 1);
    }
    BtlvStage_Delete(s);
  }
}

TEST_F(Scenery, RowsPastTheTablesDrawNothingWithOneLine) {
  testing::internal::CaptureStderr();
  // Rows count from 0, so 32 is the first one past a table of 32, as field 1 is past a table of
  // one.
  BtlvStage *s = BtlvStage_Create(0, 32, 0, Heap(), 0);
  BtlvField *f = BtlvField_Create(0, 1, 0, Heap(), 0, 0, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("stage 32 is past the table's 32 rows"), std::string::npos) << err;
  EXPECT_NE(err.find("field 1 is past the table's 1 rows"), std::string::npos) << err;
  BtlvStage_Main(s);
  BtlvField_Main(f);
  BtlvStage_Draw(s);
  BtlvField_Draw(f);
  EXPECT_TRUE(gDrawn.empty());
  EXPECT_FALSE(BtlvStage_IsAnimating(s));
  // A fade must also be startable, and the next step survivable, when there is no model to fade.
  BtlvStage_StartPaletteFade(s, 0, 4, 0, 0);
  BtlvStage_Main(s);
  BtlvStage_Delete(s);
  BtlvField_Delete(f);
}

TEST_F(Scenery, HidingSidesAndTheField) {
  BtlvStage *s = BtlvEffect_GetStage();
  ASSERT_NE(s, nullptr);
  // Each case builds on the flags left by the ones before, so their order matters. Target 0 is
  // both stage sides, 1 the field, 3 and 4 a single side. After {0, TRUE} and {1, TRUE} nothing is
  // drawn, so {3, FALSE} brings back side 0 alone.
  struct Case {
    u32 target;
    BOOL flag;
    std::vector<int> drawn;  // 0, 1 the stage's sides, 2 the field
  } cases[] = {
      {4, TRUE, {0, 2}}, {4, FALSE, {0, 1, 2}}, {0, TRUE, {2}}, {1, TRUE, {}}, {3, FALSE, {0}}, {0, FALSE, {0, 1}},
      {1, FALSE, {0, 1, 2}},
  };
  BtlvField *f = BtlvEffect_GetInstance()->field;
  const QJL_G3DActor *actors[3] = {s->actors[0], s->actors[1], f->actor};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.target);
    BtlvEffect_SetVanish(c.target, c.flag);
    gDrawn.clear();
    BtlvEffect_Main();
    std::vector<int> seen;
    // Other actors of the frame are passed over. The indices are kept in draw order, so the
    // stage's sides must also be drawn before the field.
    for (const QJL_G3DActor *a : gDrawn)
      for (int i = 0; i < 3; i++)
        if (a == actors[i]) seen.push_back(i);
    EXPECT_EQ(seen, c.drawn);
  }
}

TEST_F(Scenery, RotationStageAnimatesOnlyWhenStarted) {
  BtlvStage *s = BtlvStage_Create(3, 0, 0, Heap(), 0);
  for (int i = 0; i < 5; i++) BtlvStage_Main(s);
  EXPECT_FALSE(BtlvStage_IsAnimating(s));
  BtlvStage_StartAnimation(s, 1, 0, 2048, 3);
  FX_fx32 before = 0, after = 0;
  QJL_G3DActorGetAnmFrame(s->actors[1], 0, &before);
  std::vector<int> busy;
  for (int i = 0; i < 4; i++) {
    // Sampled before each step: three steps are busy, and the fourth finds the animation stopped
    // and must not move it further.
    busy.push_back(BtlvStage_IsAnimating(s) ? 1 : 0);
    BtlvStage_Main(s);
  }
  QJL_G3DActorGetAnmFrame(s->actors[1], 0, &after);
  EXPECT_EQ(busy, (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(after - before, 3 * 2048) << "by its speed, for its frames";
  BtlvStage_Delete(s);
  // A looping animation ignores the start.
  BtlvStage *loop = BtlvStage_Create(0, 0, 0, Heap(), 0);
  BtlvStage_StartAnimation(loop, 0, 0, 4096, 10);
  EXPECT_FALSE(BtlvStage_IsAnimating(loop));
  BtlvStage_Delete(loop);
}

TEST_F(Scenery, PaletteFadeShowsEachLevelOnceAndEndsInTheColour) {
  // A fade takes (levels - 1) x (wait + 1) + 1 frames. From 0 to 16 with wait 1, sixteen levels
  // stay two frames each and the last needs one: 33. Equal start and end still take one frame.
  struct Case {
    u8 start, end, wait;
    int frames;  // the frame that shows the end level
  } cases[] = {{0, 16, 1, 33}, {16, 0, 0, 17}, {5, 5, 3, 1}};
  const u16 colour = 0x7FFF;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frames);
    BtlvStage *s = BtlvStage_Create(0, 0, 0, Heap(), 0);
    BtlvStage_StartPaletteFade(s, c.start, c.end, c.wait, colour);
    int frame = 0;
    // The cap keeps a fade that does not end from hanging the run; the frame count below then
    // fails.
    while (BtlvStage_IsPaletteFading(s) && frame < 200) {
      BtlvStage_Main(s);
      frame++;
    }
    EXPECT_EQ(frame, c.frames);
    const u16 *buf = s->fade.buffers[0];
    // Level 16 is wholly the fade colour, while level 0 gives the palette's own entry back.
    if (c.end == 16) {
      EXPECT_EQ(buf[3], colour);
    }
    if (c.end == 0) {
      EXPECT_EQ(buf[3], 0x203);
    }
    BtlvStage_Delete(s);
  }
  BtlvEffect_StartPaletteFade(2, 0, 8, 0, 0);
  EXPECT_TRUE(BtlvEffect_IsPaletteFading(0));
  EXPECT_TRUE(BtlvEffect_IsPaletteFading(1));
  // Levels 0 to 8 with no wait are nine frames.
  for (int i = 0; i < 9; i++) BtlvEffect_Main();
  EXPECT_FALSE(BtlvEffect_IsPaletteFading(4));
}

TEST_F(Scenery, FieldVariantsAndStudioRules) {
  // The last case asks for field 9, past the one-row table, so its colour shows that the rule
  // replaced the number. In 0x0100 the low byte is field 0 and the high byte 1, plus 3, is variant
  // 4, the same entry as the second case.
  struct Case {
    u32 number, variant, mode, rule;
    s32 flag;
    u16 colour, anims;
  } cases[] = {
      {0, 0, 0, 0, 0, 0x600, 1},
      {0, 4, 0, 0, 0, 0x700, 0},
      {0, 2, 0, 0, 0, 0x600, 0},       // an empty variant takes entry 0, without animations
      {9, 0, 2, 0x0100, 0, 0x700, 0},  // rule: field 0, variant 1 + 3
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.variant);
    BtlvField *f = BtlvField_Create(0, c.number, c.variant, Heap(), c.mode, c.rule, c.flag);
    EXPECT_EQ(FirstColour(f->model), c.colour);
    EXPECT_EQ(f->animCount, c.anims);
    BtlvField_Delete(f);
  }
}

TEST_F(Scenery, ReloadReachesTheScreenAtTheNextVBlank) {
  BtlvField *f = BtlvEffect_GetInstance()->field;
  ASSERT_EQ(FirstColour(f->model), 0x600);
  BtlvEffect_ReloadField(1 << 8 | 0);  // variant index 1: column 4
  // The model changes at once, but its texture is not uploaded until the V-blank task has run.
  EXPECT_EQ(FirstColour(f->model), 0x700);
  EXPECT_FALSE(QJL_G3DResIsTexUploadDone(f->model));
  VBlank();
  EXPECT_TRUE(QJL_G3DResIsTexUploadDone(f->model));
  EXPECT_EQ(f->uploadTask, nullptr);
  BtlvEffect_ReloadField(0);
  EXPECT_EQ(FirstColour(f->model), 0x600);
  EXPECT_EQ(f->animCount, 1);
}

// ---------------------------------------------------------------- background

TEST_F(Scenery, MovementsScrollLayerThree) {
  BtlvBg *bg = BtlvEffect_GetBg();
  // EFFTOOL_LINEAR takes a whole distance: 64 over 32 ticks is 2 a frame, from 20 to 84.
  // EFFTOOL_LINEAR2 takes a step per frame and runs one frame more than its ticks, so 2 ticks give
  // 13, 16, 19. Position 1 turns the horizontal step round: 7, 4, 1.
  struct Case {
    u32 position;
    s32 type, x, y, ticks;
    std::vector<s32> xs, ys;  // the scroll after each frame from (10, 20)
  } cases[] = {
      {0, EFFTOOL_LINEAR, 0, 64, 32, {}, {}},
      {1, EFFTOOL_LINEAR2, 3, 0, 2, {7, 4, 1}, {20, 20, 20}},
      {0, EFFTOOL_LINEAR2, 3, 0, 2, {13, 16, 19}, {20, 20, 20}},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.type * 10 + (s32)c.position);
    // The request reaches the layer at the V-blank, so each case starts from (10, 20) whatever the
    // last one left.
    BtlvBg_SetOffsetReq(bg, 10, 20);
    VBlank();
    ASSERT_EQ(QJL_BGSysGetBGOffsetY(3), 20);
    if (c.xs.empty())
      for (s32 i = 1; i <= 32; i++) {
        c.xs.push_back(10);
        c.ys.push_back(20 + 2 * i);
      }
    BtlvBg_StartMove(bg, c.position, c.type, c.x, c.y, c.ticks, 0, 1);
    EXPECT_TRUE(BtlvBg_IsMoving(bg));
    for (size_t i = 0; i < c.xs.size(); i++) {
      Frame();
      EXPECT_EQ(QJL_BGSysGetBGOffsetX(3), c.xs[i]) << i;
      EXPECT_EQ(QJL_BGSysGetBGOffsetY(3), c.ys[i]) << i;
    }
    EXPECT_FALSE(BtlvBg_IsMoving(bg));
  }
}

// The offset the H-blank programs for line `line`.
s32 LineOffset(u32 line, bool vertical) {
  SIM_VCountPin(line == 0 ? 191 : (int)line - 1);
  // Bit 1 of the display status is the H-blank flag, raised only while the handlers run.
  GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  QJL_HBlankTCBUpdate();
  GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
  SIM_VCountPin(-1);
  // Each layer has four bytes of offsets, so layer 3 is at 12, horizontal in the low half and
  // vertical in the high.
  const u32 r = GXi_Reg32(GX_REG_BG0OFS + 12);
  const u32 v = vertical ? (r >> 16) & 0x1FF : r & 0x1FF;
  // Moves the 9-bit value's sign bit to the top and back: 0x1FF becomes -1 and 7 stays 7.
  return (s32)(v << 23) >> 23;
}

TEST_F(Scenery, WaveRampsLineOffsetsAndEndsByItself) {
  BtlvBg *bg = BtlvEffect_GetBg();
  BtlvBg_SetOffsetReq(bg, 0, 0);
  VBlank();
  // Angle 90 per line: lines cycle 0, +a, 0, -a with the phase.
  BtlvBg_StartWave(bg, 0, 8 << 12, 90, 60, 3, 10);
  EXPECT_TRUE(BtlvBg_IsWaving(bg));
  std::vector<s32> peak;
  for (int frame = 0; frame < 60; frame++) {
    // The main step and V-blank are called apart here, unlike in Frame, so the line offsets are
    // read between them.
    BtlvEffect_Main();
    s32 most = 0;
    for (u32 line = 0; line < 4; line++) most = std::max(most, LineOffset(line, false));
    peak.push_back(most);
    VBlank();
  }
  EXPECT_EQ(peak[0], 0) << "flat at first";
  EXPECT_EQ(peak[5], 3);  // 0.8 x 5, whole part of a sine just under 1
  EXPECT_EQ(peak[10], 7) << "full from the ramp's end";
  EXPECT_EQ(peak[30], 7);
  EXPECT_LT(peak[58], peak[30]) << "flattening over the last frames";
  EXPECT_FALSE(BtlvBg_IsWaving(bg));
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(3), 0) << "the stored scroll is untouched";
  // Without a handler the register keeps its value from call to call, so equal readings prove the
  // wave is gone whatever that value is.
  const s32 last = LineOffset(0, false);
  for (u32 line = 1; line < 4; line++) EXPECT_EQ(LineOffset(line, false), last) << "no handler left";
}

} // namespace btlv_stage_test
