// The effect scripts' sprite commands on a started view: motions end on
// their targets while the script's sprite wait sees them busy, dividers of
// 0 from a script, lists that resolve to no sprite, hiding and its restore,
// and the side resume that waits for busy sprites.
#include <functional>
#include <string>
#include <vector>

#include "fx/fx_vec.h"

#include "m2/btlv_effect.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_mcss.h"
#include "m2/mcss.h"

#include "btl_view_log.h"
#include "btlv_effvm_rig.h"
#include "effect_script_builder.h"

namespace btlv_effvm_mcss_test {

using m2kit::EffectScript;
using QZ_NS::MCSS;

VEC_Vec V(FX_fx32 x, FX_fx32 y, FX_fx32 z) { return {x, y, z}; }
bool Same(const VEC_Vec &a, const VEC_Vec &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

class EffvmMcss : public m2test::EffvmViewCase {
 protected:
  static bool Busy(u32 pos) { return QZ_NS::BtlvMcss_IsBusy(Mcss(), pos) != 0; }
  static bool Holds(u32 pos, u32 kind) { return (Mcss()->busy[kind] & QZ_NS::BtlvEffect_PosBit(pos)) != 0; }
  // Sprites whose animation is paused blink only when a script says so.
  static EffectScript Still() { return EffectScript().Cmd("McssSetVanish", {18u, 1u}); }
  static bool Has(u32 pos, u64 flag) { return (Sprite(pos)->flags & flag) != 0; }
};

// Each motion on the attacker (code 14) over 6 frames: the sprite wait lasts
// at least as long, and the sprite ends on the motion's target.
TEST_F(EffvmMcss, MotionsEndOnTheirTargetsAndTheSpriteWaitSeesThemBusy) {
  using Read = std::function<VEC_Vec(MCSS *)>;
  const struct {
    const char *name;
    const char *command;
    std::vector<m2kit::ScriptArg> operands;
    Read read;
    VEC_Vec target;
    u32 kind;  // the busy mask it holds
  } cases[] = {
      {"move",
       "McssMoveXY",
       {14u, 4u, 8192u, (u32)-4096, 6u, 0u, 1u},
       [](MCSS *s) { return V(s->position.x, s->position.y, 0); },
       V(8192, -4096, 0),
       QZ_NS::BTLV_MCSS_BUSY_POSITION},
      {"scale",
       "McssScale",
       {14u, 1u, 5096u, 3096u, 6u, 0u, 1u},
       [](MCSS *s) { return s->scaleOffset; },
       V(5096, 3096, 4096),
       QZ_NS::BTLV_MCSS_BUSY_SCALE_OFFSET},
      {"shadow scale",
       "McssScaleTo",
       {14u, 4u, 1000u, 2000u, 6u, 0u, 1u},
       [](MCSS *s) { return s->shadowScaleOffset; },
       V(1000, 2000, 4096),
       QZ_NS::BTLV_MCSS_BUSY_SHADOW_SCALE_OFFSET},
      {"rotate",
       "McssRotate",
       {14u, 1u, 1000u, 6u, 0u, 1u},
       [](MCSS *s) { return V(s->rotation[0], s->rotation[1], s->rotation[2]); },
       V(0, 0, 1000),
       QZ_NS::BTLV_MCSS_BUSY_ROTATION},
      {"alpha",
       "McssAlpha",
       {14u, 1u, 7u, 6u, 0u, 1u},
       [](MCSS *s) { return V(QZ_NS::MCSS_GetAlpha(s), 0, 0); },
       V(7, 0, 0),
       QZ_NS::BTLV_MCSS_BUSY_ALPHA},
      {"mosaic",
       "McssMosaic",
       {14u, 1u, 8u, 6u, 0u, 1u},
       [](MCSS *s) { return V(QZ_NS::MCSS_GetMosaic(s), 0, 0); },
       V(8, 0, 0),
       QZ_NS::BTLV_MCSS_BUSY_LEVEL},
      // One turn of 6 frames and a shake of 6 frames come back to the place.
      {"circle",
       "McssCircle",
       {14u, 0u, 0u, 8192u, 8192u, 6u << 12, 0u, 1u << 12, 0u},
       [](MCSS *s) { return s->positionOffset; },
       V(0, 0, 0),
       QZ_NS::BTLV_MCSS_BUSY_POSITION},
      {"shake",
       "McssShake",
       {14u, 0u, 0u, 0x8000u << 12, 4096u, 6u},
       [](MCSS *s) { return s->positionOffset; },
       V(0, 0, 0),
       QZ_NS::BTLV_MCSS_BUSY_POSITION},
  };
  for (u32 i = 0; i < std::size(cases); i++) {
    Effect(600 + i, {Still()
                         .Cmd(cases[i].command, cases[i].operands)
                         .Cmd("WaitExternal")
                         .Cmd("Wait", {3u})
                         .Cmd("WaitExternal")
                         .Cmd("End")});
  }
  Make();
  for (u32 i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(cases[i].name);
    Start(600 + i);
    Run();
    EXPECT_TRUE(Holds(0, cases[i].kind)) << "started";
    Resume();
    const int frames = Run();
    EXPECT_GE(frames, 6);
    EXPECT_FALSE(Holds(0, cases[i].kind));
    EXPECT_TRUE(Same(cases[i].read(Sprite(0)), cases[i].target));
    EXPECT_FALSE(Holds(1, cases[i].kind)) << "only the listed position";
    Resume();
    Run();
  }
}

// A shake of 0 frames and a circle of 0 frames a turn divide by a script's
// 0 and still end; a circle of under one turn starts nothing.
TEST_F(EffvmMcss, ZeroDividersEndAndShortCirclesStartNothing) {
  Effect(600, {EffectScript().Cmd("McssShake", {14u, 1u, 100u, 5000u, 4096u, 0u}).Cmd("Wait", {3u}).Cmd("End")});
  Effect(601, {EffectScript()
                   .Cmd("McssCircle", {14u, 0u, 0u, 8192u, 8192u, 0u, 0u, 2u << 12, 0u})
                   .Cmd("Wait", {3u})
                   .Cmd("End")});
  Effect(602, {EffectScript()
                   .Cmd("McssCircle", {14u, 0u, 0u, 8192u, 8192u, 6u << 12, 0u, 4095u, 0u})
                   .Cmd("WaitExternal")
                   .Cmd("End")});
  Make();
  for (u32 e : {600u, 601u}) {
    SCOPED_TRACE(e);
    Start(e);
    EXPECT_LT(Run(), m2test::kBattleFrames);
    EXPECT_FALSE(Busy(0));
    EXPECT_TRUE(Same(Sprite(0)->positionOffset, V(0, 0, 0)));
  }
  Start(602);
  Run();
  EXPECT_FALSE(Busy(0));
  Resume();
  Run();
}

// Code 15 from position 0 lists position 255, which touches no sprite; a
// blink count of 0 blinks once; hide mode 5 brings back the saved hidden
// states even though its list is empty.
TEST_F(EffvmMcss, ListsWithoutASpriteAndTheHiddenStatesRestore) {
  Effect(600, {Still()
                   .Cmd("McssMoveXY", {15u, 4u, 8192u, 0u, 6u, 0u, 1u})
                   .Cmd("McssSetMode", {15u, 1u})
                   .Cmd("WaitExternal")
                   .Cmd("McssSetMode", {18u, 1u})
                   .Cmd("WaitExternal")
                   .Cmd("McssSetMode", {15u, 5u})
                   .Cmd("WaitExternal")
                   .Cmd("End")});
  const struct { u32 code, count; } blinks[] = {{15, 0}, {16, 0}, {16, 1}, {16, 2}};
  for (u32 i = 0; i < std::size(blinks); i++)
    Effect(601 + i, {Still().Cmd("McssBlink", {blinks[i].code, 2u, 3u, blinks[i].count}).Cmd("Wait", {3u}).Cmd("End")});
  Make();
  QZ_NS::BtlvMcss_SaveVanish(Mcss());
  Start(600);
  Run();
  for (u32 pos : {0u, 1u}) {
    EXPECT_FALSE(Busy(pos)) << pos;
    EXPECT_FALSE(Has(pos, QZ_NS::MCSS_HIDDEN)) << pos;
  }
  Resume();
  Run();
  EXPECT_TRUE(Has(0, QZ_NS::MCSS_HIDDEN));
  EXPECT_TRUE(Has(1, QZ_NS::MCSS_HIDDEN));
  Resume();
  Run();
  EXPECT_FALSE(Has(0, QZ_NS::MCSS_HIDDEN));
  EXPECT_FALSE(Has(1, QZ_NS::MCSS_HIDDEN));
  Resume();
  Run();
  int frames[std::size(blinks)];
  for (u32 i = 0; i < std::size(blinks); i++) {
    Start(601 + i);
    frames[i] = Run();
  }
  EXPECT_EQ(frames[1], frames[2]) << "a count of 0 blinks once";
  EXPECT_GT(frames[1], frames[0]) << "the empty list blinks nothing";
  EXPECT_GE(frames[3], frames[1] + 8) << "each more blink two toggles four frames apart";
}

// The side resume leaves a busy sprite paused and shadowless until its
// motion ends, then resumes its animation and shows its shadow; the
// script does not wait for it.
TEST_F(EffvmMcss, TheSideResumeWaitsForBusySprites) {
  Effect(600, {EffectScript()
                   .Cmd("SetYield", {0u})
                   .Cmd("McssSetVanish", {18u, 1u})
                   .Cmd("McssSetValue", {18u, 1u})
                   .Cmd("McssMoveXY", {14u, 4u, 8192u, 0u, 12u, 0u, 1u})
                   .Cmd("WaitSide", {0u})
                   .Cmd("WaitFrames", {2u})
                   .Cmd("WaitExternal")
                   .Cmd("Wait", {3u})
                   .Cmd("WaitFrames", {2u})
                   .Cmd("WaitExternal")
                   .Cmd("End")});
  Make();
  QZ_NS::BtlvMcss_SetShadows(Mcss(), TRUE);
  Start(600);
  Run();
  EXPECT_TRUE(Busy(0));
  EXPECT_TRUE(Has(0, QZ_NS::MCSS_PAUSED)) << "busy: left for later";
  EXPECT_TRUE(Has(0, QZ_NS::MCSS_NO_SHADOW));
  EXPECT_TRUE(Has(1, QZ_NS::MCSS_PAUSED)) << "the other side is not resumed";
  Resume();
  Run();
  EXPECT_FALSE(Has(0, QZ_NS::MCSS_PAUSED));
  EXPECT_FALSE(Has(0, QZ_NS::MCSS_NO_SHADOW));
  EXPECT_TRUE(Has(1, QZ_NS::MCSS_PAUSED));
  Resume();
  Run();
}

// The substitute image goes on the listed sprite and the gauge-hide
// command removes the defender's sprite.
TEST_F(EffvmMcss, TheSubstituteImageAndTheRemovedSprite) {
  Effect(600, {EffectScript().Cmd("McssEffect", {1u, 14u, 1u}).Cmd("GaugeHide", {16u}).Cmd("End")});
  Make();
  Start(600);
  Run();
  const u32 flags = QZ_NS::BtlvMcss_GetFlags(Mcss(), 0);
  EXPECT_TRUE(flags & QZ_NS::BTLV_MCSS_FLAG_SUBSTITUTE);
  EXPECT_TRUE(flags & QZ_NS::BTLV_MCSS_FLAG_SUBSTITUTE_IMAGE);
  EXPECT_TRUE(QZ_NS::BtlvMcss_Exists(Mcss(), 0));
  EXPECT_FALSE(QZ_NS::BtlvMcss_Exists(Mcss(), 1));
}

// A trainer type of -1 is the value register's; the code resolves to one
// position.
TEST_F(EffvmMcss, TrainerTypeMinusOneTakesTheValueRegister) {
  Effect(600, {EffectScript()
                   .Cmd("SetValue", {7u})
                   .Cmd("SetTrainer", {(u32)-1, 9u, 4096u, 0u, (u32)-4096})
                   .Cmd("SetTrainer", {3u, 14u, 0u, 0u, 0u})
                   .Cmd("End")});
  Make();
  m2test::View().seen.clear();
  m2test::View().on = true;
  Start(600);
  Run();
  m2test::View().on = false;
  const std::vector<std::string> want = {"trainer 7 9 at 4096 0 -4096", "trainer 3 0"};
  EXPECT_EQ(m2test::View().seen, want);
  m2test::View().seen.clear();
}

} // namespace btlv_effvm_mcss_test
