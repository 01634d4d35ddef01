// The field fade event on the kit's zone: each type and variant's planes,
// frames and the brightness it leaves, the long fade-in's rebuilt display,
// the script command's colour choice, and end to end through the script
// machine: the script waits for a fade out and a fade in, and the field's
// message layer stays lit throughout.
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/speed.h"
#include "kit_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/brightness.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/field_fade_event.h"
#include "m2/field_g3d.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/vm.h"

namespace field_fade_event_test {

using namespace QZ_NS;

// The blend brightness a screen shows: BLDY signed by the effect mode.
s32 Blend(bool sub) {
  const u32 base = sub ? (u32)GX_REG_SUB : 0u;
  const u16 control = GXi_Reg16(base + GX_REG_BLDCNT);
  const s32 y = GXi_Reg16(base + GX_REG_BLDY) & 0x1F;
  switch ((control >> 6) & 3) {
  case 2: return y;
  case 3: return -y;
  default: return 0;
  }
}
u32 BlendPlanes(bool sub) { return GXi_Reg16((sub ? (u32)GX_REG_SUB : 0u) + GX_REG_BLDCNT) & 0x3F; }

class FieldFade : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    SIM_UISettingSet("fadespeed", 0);
    QJL_FadeCreate(0);
    UseKitArchive("a/0/2/3");
    UseKitArchive("a/0/0/5");
    UseKitArchive("a/0/0/2");
    UseKitArchive("a/0/0/3");
    UseKitArchive("a/0/5/6");
    Open(0, 4, 4);
    FieldG2D_Prepare3DSurface(field_);
    BrightnessController_Reset(BRIGHT_BOTH);
  }
  void TearDown() override {
    if (GameEvent *ev = GSYS_GetNowEvent(&sys_)) {
      GSYS_SetNowEvent(&sys_, nullptr);
      GameEvent_Free(ev);
    }
    KitFieldTest::TearDown();
  }
  // The step function once a frame with the frame's brightness and fade
  // updates after it; the number of calls up to the one that ends it.
  int Run(FieldFadeEventWork *w, int limit = 200) {
    int step = 0;
    for (int calls = 1; calls <= limit; calls++) {
      if (FieldFadeEvent_Callback(nullptr, &step, w)) return calls;
      BrightnessController_Update();
      QJL_FadeUpdate();
    }
    return -1;
  }
};

TEST_F(FieldFade, EachTypeAndVariantFadesItsPlanesAndLeavesItsBrightness) {
  // Fade-outs leave the blend at -16 or 16; fade-ins end at normal with the
  // blend reset. The long fade-outs take the sub screen by master brightness.
  struct Case {
    u32 type, variant;
    s32 mainBlend, subBlend;
    u32 mainPlanes, subPlanes;
    s32 mainMaster, subMaster;
    int calls;  // two steps to start, then one a frame (a master step takes two)
  } cases[] = {
      {FIELD_FADE_OUT_BLACK, 0, -16, -16, 0x3D, 0x3D, 0, 0, 2 + 4},
      {FIELD_FADE_OUT_WHITE, 0, 16, 16, 0x3D, 0x3F, 0, 0, 2 + 4},
      {FIELD_FADE_IN_BLACK, 0, 0, 0, 0, 0, 0, 0, 2 + 6},
      {FIELD_FADE_IN_WHITE, 2, 0, 0, 0, 0, 0, 0, 2 + 6},
      {FIELD_FADE_OUT_BLACK, FIELD_FADE_LONG, -16, 0, 0x3D, 0, 0, -16, 2 + 32},
      {FIELD_FADE_OUT_WHITE, FIELD_FADE_LONG, 16, 0, 0x3D, 0, 0, 16, 2 + 32},
  };
  for (const Case &c : cases) {
    G2_BlendNone();
    G2S_BlendNone();
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    FieldFadeEventWork w{field_, c.type, c.variant};
    EXPECT_EQ(Run(&w), c.calls) << c.type << "/" << c.variant;
    EXPECT_EQ(Blend(false), c.mainBlend) << c.type << "/" << c.variant;
    EXPECT_EQ(Blend(true), c.subBlend) << c.type << "/" << c.variant;
    EXPECT_EQ(BlendPlanes(false), c.mainPlanes) << c.type << "/" << c.variant;
    EXPECT_EQ(BlendPlanes(true), c.subPlanes) << c.type << "/" << c.variant;
    EXPECT_EQ(GX_GetMasterBrightness(), c.mainMaster) << c.type << "/" << c.variant;
    EXPECT_EQ(GXS_GetMasterBrightness(), c.subMaster) << c.type << "/" << c.variant;
  }
}

TEST_F(FieldFade, AShortFadeInRunsFromDarkEvenOnALitScreen) {
  FieldFadeEventWork w{field_, FIELD_FADE_IN_BLACK, 0};
  int step = 0;
  std::vector<s32> seen;
  while (!FieldFadeEvent_Callback(nullptr, &step, &w) && seen.size() < 20) {
    seen.push_back(Blend(false));
    BrightnessController_Update();
    QJL_FadeUpdate();
  }
  // Lit until the fade starts at -16, then six frames up to normal.
  ASSERT_EQ(seen.size(), 1u + 6u);
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], -16);
  for (size_t i = 2; i < seen.size(); i++) EXPECT_GT(seen[i], seen[i - 1]) << i;
  EXPECT_EQ(Blend(false), 0);
}

TEST_F(FieldFade, ALongFadeInFromAFadedScreenRebuildsTheDisplayAndClearsTheBlend) {
  FieldFadeEventWork out{field_, FIELD_FADE_OUT_BLACK, FIELD_FADE_LONG};
  ASSERT_GT(Run(&out), 0);
  ASSERT_EQ(Blend(false), -16);
  // An application showed layer 3 and left its own set-up.
  const u32 layers = QJL_BGSysGetEnabledBGsA() | 8u;
  QJL_BGSysSetEnabledBGsA(layers);
  FieldFadeEventWork in{field_, FIELD_FADE_IN_BLACK, FIELD_FADE_LONG};
  int step = 0;
  EXPECT_FALSE(FieldFadeEvent_Callback(nullptr, &step, &in));
  // Both screens black at once, the layers shown kept through the reset.
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(GXS_GetMasterBrightness(), -16);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA(), layers);
  BrightnessController_Update();
  QJL_FadeUpdate();
  int calls = 2;
  for (; !FieldFadeEvent_Callback(nullptr, &step, &in) && calls < 100; calls++) {
    BrightnessController_Update();
    QJL_FadeUpdate();
  }
  EXPECT_EQ(calls, 2 + 32);
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  EXPECT_EQ(GXS_GetMasterBrightness(), 0);
  // Without the reset the main screen would stay at -16 under a lit master.
  EXPECT_EQ(Blend(false), 0);
  EXPECT_EQ(Blend(true), 0);
}

TEST_F(FieldFade, AnUnknownTypeNeverStarts) {
  FieldFadeEventWork w{field_, 4, 0};
  EXPECT_EQ(Run(&w, 30), -1);
  EXPECT_EQ(Blend(false), 0);
}

TEST_F(FieldFade, TheFadeInCommandTakesBlackOnlyForOne) {
  GameEvent *script = GameEvent_Create(&sys_, nullptr, [](GameEvent *, int *, void *) { return FALSE; }, 0);
  GSYS_SetNowEvent(&sys_, script);
  ScriptWork *work = ScriptWork_Create(kFieldHeap, &sys_, script, 5, 0);
  FieldScriptEnvInit init{0, 5, 0, 0, work};
  FieldScriptEnv *env = CreateFieldScriptEnv(&init, kFieldHeap);
  VMInitParam vp{256, 64, nullptr, 0, nullptr, 0, 1000};
  VM *vm = VM_Create(kFieldHeap, &vp);
  struct Case {
    u16 colour, variant;
    u32 type;
  } cases[] = {{1, 1, FIELD_FADE_IN_BLACK}, {0, 0, FIELD_FADE_IN_WHITE}, {2, 7, FIELD_FADE_IN_WHITE}};
  for (const Case &c : cases) {
    u8 code[16] = {(u8)c.colour, (u8)(c.colour >> 8), (u8)c.variant, (u8)(c.variant >> 8)};
    vm->scriptData = code;
    vm->scriptSize = sizeof code;
    VM_LoadScript(vm, code);
    EXPECT_EQ(Scrcmd_Fade_CallFieldFadeIn(vm, env), 1u) << c.colour;
    GameEvent *fade = GSYS_GetNowEvent(&sys_);
    ASSERT_NE(fade, script) << c.colour;
    const FieldFadeEventWork *w = (const FieldFadeEventWork *)GameEvent_GetData(fade);
    EXPECT_EQ(w->field, field_);
    EXPECT_EQ(w->type, c.type) << c.colour;
    EXPECT_EQ(w->variant, c.variant) << c.colour;
    GameEvent_Free(fade);
    GSYS_SetNowEvent(&sys_, script);
  }
  VM_Free(vm);
  FreeFieldScriptEnv(env);
  ScriptWork_Free(work);
}

TEST_F(FieldFade, AScriptWaitsForItsFadeOutAndInWithTheMessageLayerLit) {
  GameEvent *ev = EventScriptCall_Create(&sys_, 2012, nullptr);
  ASSERT_NE(ev, nullptr);
  GSYS_SetNowEvent(&sys_, ev);
  u16 *done = EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(&sys_)), 0x4022);
  *done = 0;
  s32 darkest = 0;
  int doneAt = -1;
  bool ended = false;
  for (int frame = 0; frame < 120 && !ended; frame++) {
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    EXPECT_FALSE(Field_CallRoutines(&sys_, field_));
    ended = GSYS_GetNowEvent(&sys_) && GSYS_UpdateEvents_game(&sys_);
    BrightnessController_Update();
    QJL_FadeUpdate();
    if (Blend(false) < darkest) darkest = Blend(false);
    if (Blend(false) != 0) {
      EXPECT_EQ(BlendPlanes(false) & 2, 0u);  // the message layer
    }
    if (doneAt < 0 && *done == 1) {
      doneAt = frame;
      EXPECT_EQ(Blend(false), 0);
      EXPECT_EQ(GX_GetMasterBrightness(), 0);
      EXPECT_EQ(GXS_GetMasterBrightness(), 0);
    }
  }
  ASSERT_TRUE(ended);
  EXPECT_EQ(darkest, -16);
  // The script went on only after the quick fade out and the long fade in.
  EXPECT_GE(doneAt, 4 + 32);
}

} // namespace field_fade_event_test
