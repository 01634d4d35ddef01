// The field's display requests, its fade task, its flash mask and its zoom
// task on the running field of the kit's continued game; and the flash's
// size animation on its own.
#include <cmath>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "m1_field_run.h"
#include "creature_test.h"
#include "m1_test.h"
#include "m1/bg_sys.h"
#include "m1/fade.h"
#include "m1/field_camera.h"
#include "m1/field_disp_control.h"
#include "m1/field_flash.h"
#include "m1/field_skill_map_eff.h"
#include "m1/fieldmap.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"
#include "m1/game_system.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_obj.h"

using namespace QZ_NS;

namespace m1_field_flash_test {

// The draws of the watched actor (the mask's), with the status they had.
std::vector<QJL_G3DObjStatus> g_draws;
// Null means nothing is recorded. It points at an actor the running field holds, so the test that
// sets it clears it again before its callback returns.
const QJL_G3DActor *g_watched = nullptr;

}  // namespace m1_field_flash_test

// The linker's --wrap option sends calls of this symbol to the __wrap_ function and keeps the
// original reachable as __real_. Both names carry the mangled C++ name, so a change to the
// function's namespace or parameters has to be repeated here; extern "C" keeps them from being
// mangled a second time.
extern "C" void __real__ZN3kmv17QJL_G3DSysDrawObjEPNS_12QJL_G3DActorEPKNS_16QJL_G3DObjStatusE(
    QJL_G3DActor *actor, const QJL_G3DObjStatus *status);
extern "C" void __wrap__ZN3kmv17QJL_G3DSysDrawObjEPNS_12QJL_G3DActorEPKNS_16QJL_G3DObjStatusE(
    QJL_G3DActor *actor, const QJL_G3DObjStatus *status) {
  // The status is copied by value, because the pointer need not stay valid after the call. The
  // test for a null actor keeps a null draw from matching while nothing is watched. The real draw
  // runs either way.
  if (actor && actor == m1_field_flash_test::g_watched) m1_field_flash_test::g_draws.push_back(*status);
  __real__ZN3kmv17QJL_G3DSysDrawObjEPNS_12QJL_G3DActorEPKNS_16QJL_G3DObjStatusE(actor, status);
}

namespace m1_field_flash_test {

class FieldFlashAnim : public m1test::CreatureTest {};

TEST_F(FieldFlashAnim, TheExpansionEndsExactlyOnItsLastFrameAndThenHolds) {
  FieldFlashAnimation a;
  FieldFlashAnimation_Init(&a);
  FieldFlashAnimation_Set(&a, FIELD_FLASH_SMALL_SCALE, FIELD_FLASH_EXPANDED_SCALE, 31, 31, 15);
  EXPECT_EQ(FieldFlashAnimation_GetScale(&a), FIELD_FLASH_SMALL_SCALE);
  // The update that reaches the end still answers FALSE: updates 1 to 15 move the animation, and
  // the 16th is the first to report that it is done.
  for (int f = 1; f <= 15; f++) EXPECT_FALSE(FieldFlashAnimation_Update(&a)) << f;
  EXPECT_EQ(FieldFlashAnimation_GetScale(&a), FIELD_FLASH_EXPANDED_SCALE);
  for (int f = 0; f < 3; f++) {
    EXPECT_TRUE(FieldFlashAnimation_Update(&a)) << "past the end it keeps answering done";
    EXPECT_EQ(FieldFlashAnimation_GetScale(&a), FIELD_FLASH_EXPANDED_SCALE);
    EXPECT_EQ(a.count, 15);
  }
}

// The change so far is truncated toward zero and then added to the start. From 31 to 0 over 4
// frames, the first step is -31 / 4 = -7.75, cut to -7, which gives 24; the next are -15, -23 and
// -31, giving 16, 8 and 0. An end of 264 is kept as the byte 8, so two frames give 4 and 8.
TEST_F(FieldFlashAnim, AlphaStepsTruncateTheEndIsTakenAsAByteAndNoFramesEndAtOnce) {
  struct Case {
    const char *what;
    s32 startAlpha, endAlpha;
    u32 frames;
    std::vector<u32> alphas;  // after each update until done
  } cases[] = {
      {"down over 4", 31, 0, 4, {24, 16, 8, 0}},
      {"the end as a byte", 0, 256 + 8, 2, {4, 8}},
      {"over no frames", 31, 5, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FieldFlashAnimation a;
    FieldFlashAnimation_Set(&a, 0x1000, 0x3000, c.startAlpha, c.endAlpha, c.frames);
    for (u32 want : c.alphas) {
      EXPECT_FALSE(FieldFlashAnimation_Update(&a));
      EXPECT_EQ(FieldFlashAnimation_GetAlpha(&a), want);
    }
    // With no frames the list above is empty, so this is the very first update: it must already
    // answer done and hold the end values, with no division by the frame count.
    EXPECT_TRUE(FieldFlashAnimation_Update(&a));
    EXPECT_EQ(FieldFlashAnimation_GetScale(&a), 0x3000) << "the end scale";
    EXPECT_EQ(FieldFlashAnimation_GetAlpha(&a), (u32)(u8)c.endAlpha);
  }
}

// Update, Draw and Free are called while no flash is held. They have no result to compare, so the
// test passes for them if they simply return.
TEST_F(FieldFlashAnim, AZoneWithoutFlashBitsHasNoFlash) {
  FieldSkillMapEff *e = FieldSkillMapEff_Create(0, 0);
  EXPECT_EQ(FieldSkillMapEff_GetFlash(e), nullptr);
  FieldSkillMapEff_Update(e);
  FieldSkillMapEff_Draw(e);
  FieldSkillMapEff_Free(e);
}

class FieldFlashRun : public m1test::FieldRunTest {
 protected:
  // The kit's save continued into zone A (dark) with its flash used or not.
  static std::vector<romfix::Bytes> Save(u8 flashUsed) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    save[28][114] = flashUsed;
    return save;
  }
};

TEST_F(FieldFlashRun, TheDarkZoneShowsTheSmallMaskOrOnceUsedTheExpandedOneAtOnce) {
  struct Case {
    u8 flashUsed;
    u32 state;
    FX_fx32 scale;
  } cases[] = {{0, FIELD_FLASH_SMALL, FIELD_FLASH_SMALL_SCALE}, {1, FIELD_FLASH_EXPANDED, FIELD_FLASH_EXPANDED_SCALE}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.flashUsed);
    FieldFlash *flash = nullptr;
    // The starting 99 and -1 match no case, so a run in which the callback never reads the flash
    // fails.
    u32 state = 99;
    FX_fx32 scale = -1;
    // The first callback gets the field before the counted frames, the second runs ahead of each
    // frame and the third after it; the last argument is the number of frames, counted from 0.
    RunMainFrames(
        Save(c.flashUsed), [&](Field *field) { flash = FieldSkillMapEff_GetFlash(Field_GetSkillMapEff(field)); },
        nullptr,
        [&](Field *, int) {
          if (!flash) return;
          state = FieldFlash_GetState(flash);
          scale = FieldFlashAnimation_GetScale(&flash->anim);
        },
        1);
    // The flash belongs to the field and is still read here after the run, so RestoreMachine has
    // to wait until these checks are done.
    ASSERT_NE(flash, nullptr) << "zone A is dark: the field holds a flash";
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(scale, c.scale);
    EXPECT_NE(flash->g3d->actor, nullptr) << "the mask's model was read";
    RestoreMachine();
  }
}

TEST_F(FieldFlashRun, TheMaskIsDrawnAtTheEyeFlattenedByALevelViewAndDrawnAtAlphaZeroButNotAtScaleZero) {
  struct Case {
    const char *what;
    VEC_Vec target;
    FX_fx32 scale;
    u32 alpha;
    bool drawn;
    // The height follows the sine of the downward angle. A level view gives 0. With the eye at
    // height 100 and the target at 36, 64 away, the angle is 45 degrees, and 2896 / 4096 is its
    // sine: 12288 * 2896 / 4096 = 8688.
    FX_fx32 yScale;
  } cases[] = {
      {"looking level", {0, 100 * 4096, 64 * 4096}, 0x3000, 0, true, 0},
      {"looking down at 45 degrees", {0, 36 * 4096, 64 * 4096}, 0x3000, 31, true, FX_Mul(0x3000, 2896)},
      {"scale 0", {0, 36 * 4096, 64 * 4096}, 0, 31, false, 0},
  };
  const VEC_Vec eye = {0, 100 * 4096, 0};
  std::vector<std::vector<QJL_G3DObjStatus>> draws;
  std::vector<int> alphas;
  RunMainFrames(
      Save(0), [](Field *) {}, nullptr,
      [&](Field *field, int n) {
        if (n != 0) return;
        FieldFlash *flash = FieldSkillMapEff_GetFlash(Field_GetSkillMapEff(field));
        ASSERT_NE(flash, nullptr);
        g_watched = flash->g3d->actor;
        for (const Case &c : cases) {
          g_draws.clear();
          // The draw is given no camera, so the eye and target have to be set and flushed before
          // it for the case's view to count.
          QJL_G3DCameraSetLookatPos(field->g3dCamera, &eye);
          QJL_G3DCameraSetLookatTarget(field->g3dCamera, &c.target);
          QJL_G3DCameraFlush(field->g3dCamera);
          FieldFlashG3D_Draw(flash->g3d, c.scale, c.alpha);
          draws.push_back(g_draws);
          const G3dModel *m = QJL_G3DMdlGetEngineModel(flash->g3d->model)->resMdl;
          // The alpha is read from the model's first material straight after the draw, since the
          // next case draws the same model and may overwrite it.
          alphas.push_back(QVS_G3dMdlGetMdlAlpha(m, 0));
          EXPECT_EQ(QVS_G3dMdlGetMdlLightEnableFlag(m, 0), 0) << "unlit";
        }
        // Stops the recording before the frame goes on, so the field's own later draws of the mask
        // are not taken for a case's.
        g_watched = nullptr;
      },
      1);
  // A failed ASSERT inside the callback leaves just the callback, not the test. This check stops
  // the test before the indexing below would read empty lists.
  ASSERT_EQ(draws.size(), std::size(cases));
  EXPECT_EQ(alphas[0], 0) << "alpha 0 still drawn, at 0";
  EXPECT_EQ(alphas[1], 31);
  for (size_t i = 0; i < draws.size(); i++) {
    const Case &c = cases[i];
    SCOPED_TRACE(c.what);
    ASSERT_EQ(draws[i].size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const QJL_G3DObjStatus &s = draws[i][0];
    EXPECT_EQ(s.trans.y, eye.y) << "at the eye";
    EXPECT_EQ(s.scale.x, c.scale);
    // The sine comes from fixed-point camera vectors, so a difference of up to 8 / 4096 is
    // allowed. The depth below is a constant 4.0, whatever scale the case asks for.
    EXPECT_NEAR(s.scale.y, c.yScale, 8);
    EXPECT_EQ(s.scale.z, 4 * 4096);
  }
}

TEST_F(FieldFlashRun, TheExpansionRequestedRunsInItsFrameAndEndsOnTheSixteenthUpdate) {
  std::vector<u32> states;
  std::vector<FX_fx32> scales;
  FieldFlash *flash = nullptr;
  RunMainFrames(
      Save(0), [&](Field *field) { flash = FieldSkillMapEff_GetFlash(Field_GetSkillMapEff(field)); },
      [&](Field *, int n) {
        // Requested ahead of frame 2, so the update in that same frame has to take the command;
        // the samples start with that frame.
        if (n == 2) FieldFlash_RequestState(flash, FIELD_FLASH_CMD_EXPAND);
      },
      [&](Field *, int n) {
        if (n < 2) return;
        states.push_back(FieldFlash_GetState(flash));
        scales.push_back(FieldFlashAnimation_GetScale(&flash->anim));
      },
      20);
  // Frames 2 to 19 of the 20 give 18 samples, and index i holds the state after update i + 1.
  ASSERT_EQ(states.size(), 18u);
  EXPECT_EQ(states[0], FIELD_FLASH_EXPANDING) << "the command and the first step in one update";
  EXPECT_GT(scales[0], FIELD_FLASH_SMALL_SCALE);
  for (int i = 1; i < 15; i++) {
    EXPECT_EQ(states[i], FIELD_FLASH_EXPANDING) << i;
    EXPECT_GT(scales[i], scales[i - 1]) << i;
  }
  // The loop above also covers index 14, so the state is still EXPANDING at full size. It changes
  // one update later, when the animation first answers that it is done.
  EXPECT_EQ(scales[14], FIELD_FLASH_EXPANDED_SCALE) << "full size on the 15th update";
  EXPECT_EQ(states[15], FIELD_FLASH_EXPANDED) << "the 16th reports the end";
  EXPECT_EQ(states[17], FIELD_FLASH_EXPANDED);
}

TEST_F(FieldFlashRun, DisplayRequestsWaitForTheVBlankAndApplyOnce) {
  Field *seen = nullptr;
  u16 blendBefore = 0, alphaAfter = 0, blendAfter = 0;
  u8 shownBefore = 0, shownAfter = 0;
  s32 subBrightness = 0;
  // Starts at the value that fails, so the check below also shows that the requesting callback
  // ran.
  bool clearedBeforeVBlank = true;
  RunMainFrames(
      m1test::SavedGame(), [&](Field *field) { seen = field; },
      [&](Field *field, int n) {
        if (n != 1) return;
        FieldDispControl *c = FieldG2D_GetDispControl(field);
        ASSERT_NE(c, nullptr);
        blendBefore = GXi_Reg16(GX_REG_BLDCNT);
        shownBefore = QJL_BGSysGetEnabledBGsA();
        FieldDispControl_ReqSetAlphaA(c, 2, 4, 3, 9);
        FieldDispControl_ReqAdjustAlphaA(c, 5, 6);  // replaces the first
        // Asks for the opposite of layer 1's present state, so the request is a visible change
        // whether the layer was on or off.
        FieldDispControl_ReqSetBGEnabled(c, 1, (shownBefore >> 1 & 1) ^ 1);
        FieldDispControl_ReqSetBGEnabled(c, 2, FIELD_DISP_NO_LAYER_REQUEST);
        FieldDispControl_ReqSetMasterBrightnessB(c, -7);
        clearedBeforeVBlank = c->operationA == FIELD_DISP_NONE;
      },
      [&](Field *field, int n) {
        if (n == 1) {
          alphaAfter = GXi_Reg16(GX_REG_BLDALPHA);
          blendAfter = GXi_Reg16(GX_REG_BLDCNT);
          shownAfter = QJL_BGSysGetEnabledBGsA();
          subBrightness = GXS_GetMasterBrightness();
          const FieldDispControl *c = FieldG2D_GetDispControl(field);
          EXPECT_EQ(c->operationA, FIELD_DISP_NONE) << "cleared once applied";
          EXPECT_EQ(c->brightnessBPending, 0);
          for (u8 layer : c->layers) EXPECT_EQ(layer, FIELD_DISP_NO_LAYER_REQUEST);
          // Plants a value other than the applied 5 | 6 << 8 = 0x0605. If the next V-blank applied
          // the request again, it would overwrite it.
          GXi_Reg16(GX_REG_BLDALPHA) = 0x0101;
        } else if (n == 2) {
          EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 0x0101) << "applied once, not again";
        }
      },
      3);
  ASSERT_NE(seen, nullptr);
  EXPECT_FALSE(clearedBeforeVBlank) << "nothing is applied before the V-blank";
  EXPECT_EQ(alphaAfter, 5 | 6 << 8) << "only the adjustment";
  EXPECT_EQ(blendAfter, blendBefore) << "the replaced request's blend never applied";
  EXPECT_EQ(shownAfter & 2, (shownBefore & 2) ^ 2) << "layer 1 toggled";
  EXPECT_EQ(shownAfter & 4, shownBefore & 4) << "255 asks nothing";
  EXPECT_EQ(subBrightness, -7);
}

TEST_F(FieldFlashRun, TheFadeTaskHoldsTheFadeFlagUntilTheFadeEndsOrOneFrameWithoutWaiting) {
  struct Case {
    const char *what;
    u32 kind, white, noWait;
    // Master brightness runs from -16, fully black, through 0, normal, to 16, fully white.
    s32 endBrightness;
    bool runningAtEnd;
  } cases[] = {
      {"out to black", FIELD_FADE_OUT, 0, 0, -16, false},
      {"quick out to white", FIELD_FADE_QUICK_OUT, 1, 0, 16, false},
      {"in from black", FIELD_FADE_IN, 0, 0, 0, false},
      {"out without waiting", FIELD_FADE_OUT, 0, 1, -16, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    int flagFrames = 0, endFrame = -1;
    bool running = false;
    RunMainFrames(
        m1test::SavedGame(), [](Field *) {},
        [&](Field *field, int n) {
          if (n == 1) FieldFadeTCB_Start(Field_GetGameSystem(field), field, c.kind, c.white, c.noWait);
        },
        [&](Field *field, int n) {
          if (n < 1 || endFrame >= 0) return;
          // Watches for the first frame after which the flag is down and notes at that moment
          // whether the fade still runs; later frames are ignored through endFrame. Without
          // waiting, the flag is up after frame 1 and down after frame 2 while the fade goes on.
          if (Field_GetFadeFlag(field)) {
            flagFrames++;
          } else {
            endFrame = n;
            running = QJL_FadeIsRunning();
          }
        },
        80);
    EXPECT_GE(flagFrames, 1) << "set from the start";
    ASSERT_GE(endFrame, 0) << "the task ended";
    EXPECT_EQ(running, c.runningAtEnd);
    if (c.noWait) EXPECT_EQ(endFrame, 2) << "ends on its second frame";
    else EXPECT_GT(endFrame, 2) << "waits for the fade";
    // Lets a fade that outlasted the run finish before its end brightness is read. The limit of 40
    // keeps a fade that never ends from hanging the test.
    for (int f = 0; f < 40 && QJL_FadeIsRunning(); f++) QJL_VBlankUpdate();
    EXPECT_EQ(GX_GetMasterBrightness(), c.endBrightness);
    RestoreMachine();
  }
}

// Does nothing when run; it exists to occupy task slots.
void Idle(QJL_TCB *, void *) {}

TEST_F(FieldFlashRun, WithEveryTaskSlotTakenNoFadeOrZoomStartsAndNothingIsLeftBehind) {
  bool ran = false;
  RunMainFrames(
      m1test::SavedGame(), [](Field *) {},
      [&](Field *field, int n) {
        if (n != 1) return;
        std::vector<QJL_TCB *> fillers;
        while (QJL_TCB *t = QJL_TCBMgrAddTask(Field_GetTCBMgr(field), Idle, nullptr, 9)) fillers.push_back(t);
        // Counted after the fillers are in, so the difference shows just what the two refused
        // starts leave allocated.
        const u16 fadeHeap = QJL_HeapGetAllocationCount(4), fieldHeap = QJL_HeapGetAllocationCount(field->heapId);
        FieldFadeTCB_Start(Field_GetGameSystem(field), field, FIELD_FADE_OUT, 0, 0);
        EXPECT_EQ(Field_GetFadeFlag(field), 0u) << "a fade wait would never end";
        EXPECT_EQ(QJL_HeapGetAllocationCount(4), fadeHeap);
        EXPECT_EQ(FieldCameraZoomTCB_Create(field, 4, 0x1000), nullptr);
        EXPECT_EQ(QJL_HeapGetAllocationCount(field->heapId), fieldHeap);
        // The slots are given back inside the callback, before the field runs on and may need
        // them.
        for (QJL_TCB *t : fillers) QJL_TCBRemove(t);
        ran = true;
      },
      [](Field *, int) {}, 2);
  // The checks sit inside the callback, so without this the test would pass even if it never
  // reached frame 1.
  EXPECT_TRUE(ran);
}

TEST_F(FieldFlashRun, TheZoomTaskEasesOutToItsTargetAndEnds) {
  struct Case {
    u16 frames;
    // The share is the square root of the time passed, fast at first and slower toward the end.
    // Over 8 frames there are nine calls, from 0 to 8 eighths: the third is at sqrt(2 / 8) = 0.5,
    // or 0x10000 of the 0x20000. Over 0 frames the single call goes straight to the target.
    std::vector<double> shares;  // of the way, after each main frame
  } cases[] = {{8, {0, std::sqrt(1 / 8.0), 0.5, std::sqrt(3 / 8.0), std::sqrt(0.5), std::sqrt(5 / 8.0),
                    std::sqrt(6 / 8.0), std::sqrt(7 / 8.0), 1}},
               {0, {1}}};
  const FX_fx32 change = 0x20000;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frames);
    std::vector<FX_fx32> zooms;
    FX_fx32 start = 0;
    const size_t calls = c.shares.size();
    RunMainFrames(
        m1test::SavedGame(), [](Field *) {},
        [&](Field *field, int n) {
          FieldCamera *camera = Field_GetCameraSystem(field);
          if (n == 1) {
            // Read before the task is created, because the change is relative to the zoom at that
            // moment.
            start = FieldCamera_CoordsGetZoom(camera);
            ASSERT_NE(FieldCameraZoomTCB_Create(field, c.frames, change), nullptr);
          }
          // Once ended, nothing writes the zoom again.
          if (n == (int)calls + 1) FieldCamera_CoordsSetZoom(camera, 0x12345);
        },
        [&](Field *field, int n) {
          if (n >= 1) zooms.push_back(FieldCamera_CoordsGetZoom(Field_GetCameraSystem(field)));
        },
        (int)calls + 3);
    // Sampling starts at frame 1. For 8 frames there are 9 calls and 12 main frames, hence 11
    // samples: nine from the task, then two after the marker 0x12345 was written.
    ASSERT_EQ(zooms.size(), calls + 2);
    for (size_t i = 0; i < calls; i++)
      EXPECT_NEAR(zooms[i], start + c.shares[i] * change, 1.0) << "call " << i;
    // The steps on the way may be off by one from rounding, but the last has to land exactly, or
    // repeated zooms would drift.
    EXPECT_EQ(zooms[calls - 1], start + change) << "the target exactly";
    EXPECT_EQ(zooms[calls], 0x12345) << "the task has ended";
    RestoreMachine();
  }
}

}  // namespace m1_field_flash_test
