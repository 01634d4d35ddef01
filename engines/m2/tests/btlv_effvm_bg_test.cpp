// The effect script commands of the upper screen's 2D side, run by scripts
// on the real effect system: the effect background and its restore, the
// blend, palette fades, palette animations from their files, the window
// wipe, the effect actors' slots and the gauges.
#include <vector>

#include "btlv_effvm_cmd_rig.h"
#include "effect_script_builder.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "kit_lz.h"
#include "m2/bg_sys.h"
#include "m2/btl_client_exp.h"
#include "m2/btlv_bg.h"
#include "m2/btlv_clact.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_gauge.h"
#include "m2/cl_act.h"
#include "m2/palette_fade.h"
#include "palette_anim_builder.h"
#include "romfix/romfix.h"

namespace btlv_effvm_bg_test {

using m2kit::EffectScript;
using m2kit::ScriptArg;

class EffvmBg : public m2test::EffvmCommandCase {
 protected:
  static u16 Reg(u32 at) { return GXi_Reg16(at); }
  static u16 *Unfaded() { return QZ_NS::PaletteFade_GetUnfadedBuffer(QZ_NS::BtlvEffect_GetPaletteFade(), 0); }
};

// The background loads its palette at colour 128 and saves layer 3's
// scroll; the end of the script puts the priority and the scroll back.
TEST_F(EffvmBg, TheEffectBackgroundLoadsAndTheEndPutsLayer3Back) {
  Effect(600, EffectScript().Cmd("LoadBg", {0u}).Cmd("WaitFrames", {2u}).Cmd("End"));
  Make();
  QZ_NS::QJL_BGSysMoveBG(3, 0, 5);
  QZ_NS::QJL_BGSysMoveBG(3, 3, 7);
  Start(600);
  Frame();
  EXPECT_TRUE(W()->flags & QZ_NS::EFFVM_BG3_CHANGED);
  EXPECT_EQ(QZ_NS::QJL_BGSysGetBGPriority(3), 1u);
  EXPECT_EQ(W()->savedBgX, 5);
  EXPECT_EQ(W()->savedBgY, 7);
  EXPECT_EQ(Unfaded()[129], 0x7FFF) << "the background's palette from member 2";
  RunOut();
  EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_BG3_CHANGED);
  EXPECT_EQ(QZ_NS::QJL_BGSysGetBGPriority(3), 0u);
  EXPECT_EQ(QZ_NS::QJL_BGSysGetBGOffsetX(3), 5);
  EXPECT_EQ(QZ_NS::QJL_BGSysGetBGOffsetY(3), 7);
}

// A scroll movement holds a wait of kind 5 until it has run its ticks.
TEST_F(EffvmBg, ABackgroundMoveHoldsItsWait) {
  Effect(600, EffectScript()
                  .Cmd("LoadBg", {0u})
                  .Cmd("BgMove", {1u, 8u, 0u, 6u, 0u, 1u})
                  .Cmd("Wait", {5u})
                  .Cmd("SetValue", {1u})
                  .Cmd("End"));
  Make();
  Start(600);
  int frames = 0;
  while (frames < 100 && W()->value == 0) {
    Frame();
    frames++;
    if (frames == 2) {
      EXPECT_TRUE(QZ_NS::BtlvBg_IsMoving(QZ_NS::BtlvEffect_GetBg()));
    }
  }
  EXPECT_GE(frames, 6) << "the move's six ticks";
  EXPECT_FALSE(QZ_NS::BtlvBg_IsMoving(QZ_NS::BtlvEffect_GetBg()));
}

// Blend 31 is the one the end of the script puts back; others use the
// operand as the second coefficient until then.
TEST_F(EffvmBg, TheAlphaBlendAndItsRestore) {
  const struct {
    u32 a;
    u16 control, alpha;
  } cases[] = {{31, 2 | 0x3D << 8 | 1 << 6, 31 | 7 << 8}, {8, 10 | 0x35 << 8 | 1 << 6, 31 | 8 << 8}};
  for (u32 i = 0; i < std::size(cases); i++)
    Effect(600 + i, EffectScript().Cmd("SetAlphaBlend", {0u, 0u, cases[i].a, 0u, 0u, 0u}).Cmd("WaitFrames", {1u}).Cmd("End"));
  Make();
  for (u32 i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(cases[i].a);
    Start(600 + i);
    Frame();
    EXPECT_EQ(Reg(GX_REG_BLDCNT), cases[i].control);
    EXPECT_EQ(Reg(GX_REG_BLDALPHA), cases[i].alpha);
    RunOut();
    EXPECT_EQ(Reg(GX_REG_BLDCNT), cases[0].control);
    EXPECT_EQ(Reg(GX_REG_BLDALPHA), cases[0].alpha);
    EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_BLEND_CHANGED);
  }
}

// A palette fade runs in steps over frames and holds a wait of kind 6.
TEST_F(EffvmBg, APaletteFadeStepsAndHoldsItsWait) {
  Effect(600, EffectScript()
                  .Cmd("PaletteFade", {0u, 0u, 16u, 0u, 0x7FFFu})
                  .Cmd("Wait", {6u})
                  .Cmd("SetValue", {1u})
                  .Cmd("End"));
  Make();
  Start(600);
  int frames = 0;
  bool fading = false;
  while (frames < 200 && W()->value == 0) {
    Frame();
    fading = fading || QZ_NS::BtlvEffect_IsPaletteFading(0);
    frames++;
  }
  EXPECT_TRUE(fading);
  EXPECT_GT(frames, 3) << "more than one step";
  EXPECT_FALSE(QZ_NS::BtlvEffect_IsPaletteFading(0));
}

// Palette animations from their files: which colour palette row 8 shows in
// each frame after the command. Rows past 0xFF, 128 bytes or the member are
// not read; no rows ends at once; rows below 8 or past the palette file's
// two rows show nothing; long durations still end.
TEST_F(EffvmBg, PaletteAnimationsReadTheirFilesWithinBounds) {
  constexpr u16 kRed = 0x001F, kGreen = 0x03E0, kNone = 0x1234;
  struct Case {
    const char *name;
    romfix::Bytes file;
    u32 loops;
    std::vector<u16> shown;  // row 8's colour, frame by frame from the command's
  };
  romfix::Bytes cut = m2kit::PaletteAnimFile({8, 9}, {4, 4});
  cut.resize(2);  // the rows without their end; no durations
  const std::vector<Case> cases = {
      {"two steps", m2kit::PaletteAnimFile({8, 9}, {4, 4}), 1,
       {kNone, kRed, kRed, kRed, kGreen, kGreen, kGreen, kGreen}},
      {"loops 0 plays once", m2kit::PaletteAnimFile({9, 8}, {2, 2}), 0, {kNone, kGreen, kRed, kRed, kRed}},
      {"loops 2", m2kit::PaletteAnimFile({9, 8}, {2, 2}), 2, {kNone, kGreen, kRed, kGreen, kRed, kRed}},
      {"no rows", m2kit::PaletteAnimFile({}, {4}), 1, {kNone, kNone, kNone}},
      {"row below 8 and past the colours", m2kit::PaletteAnimFile({7, 10, 9}, {2, 2, 2}), 1,
       {kNone, kNone, kNone, kGreen, kGreen}},
      {"cut short", cut, 1, {kNone, kRed, kGreen, kGreen}},
  };
  std::vector<romfix::Bytes> members;
  std::vector<u16> palette(32);
  for (u32 i = 0; i < 32; i++) palette[i] = i < 16 ? kRed : kGreen;
  for (u32 i = 0; i < cases.size(); i++) {
    members.push_back(m2kit::LzLiterals(cases[i].file));
    members.push_back(romfix::G2dFile({romfix::G2dPltt(3, palette)}));
    Effect(600 + i, EffectScript()
                        .Cmd("SetYield", {0u})
                        .Cmd("BgPalAnim", {2 * i, cases[i].loops})
                        .Cmd("WaitFrames", {20u})
                        .Cmd("End"));
  }
  // Steps of 300 frames: past what an 8-bit counter can count, and still done.
  members.push_back(m2kit::LzLiterals(m2kit::PaletteAnimFile({8, 9}, {300, 300})));
  members.push_back(romfix::G2dFile({romfix::G2dPltt(3, palette)}));
  Effect(650, EffectScript().Cmd("BgPalAnim", {2 * (u32)cases.size(), 1u}).Cmd("Wait", {18u}).Cmd("End"));
  Make(&members);
  for (u32 i = 0; i < cases.size(); i++) {
    SCOPED_TRACE(cases[i].name);
    Unfaded()[128] = kNone;
    Start(600 + i);
    std::vector<u16> shown;
    for (size_t f = 0; f < cases[i].shown.size(); f++) {
      Frame();
      shown.push_back(Unfaded()[128]);
    }
    EXPECT_EQ(shown, cases[i].shown);
    EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_PAL_ANIM) << "the task has ended";
    RunOut();
  }
  Start(650);
  const int frames = RunOut();
  EXPECT_GT(frames, 299);
  EXPECT_LT(frames, 700);
}

// A wipe of direction 0 opens a line at top and bottom every (wait + 1)
// frames for its steps, window 1 covering the rows' right edge; it hides
// the windows at its end unless kept, and a wipe of no steps still ends.
TEST_F(EffvmBg, AWindowWipeOpensLineByLine) {
  const u32 h = 0 << 8 | 255, v = 96 << 8 | 96, planes = 0x13 | 0x1F << 8;
  Effect(600, EffectScript().Cmd("QueueCommands", {0u, h, v, planes, 3u, 1u, 0u}).Cmd("Wait", {17u}).Cmd("End"));
  Effect(601, EffectScript().Cmd("QueueCommands", {0u, h, v, planes, 1u, 0u, 1u}).Cmd("Wait", {17u}).Cmd("End"));
  Effect(602, EffectScript().Cmd("QueueCommands", {0u, h, v, planes, 0u, 0u, 0u}).Cmd("Wait", {17u}).Cmd("End"));
  Make();
  Start(600);
  std::vector<u16> tops;
  for (int f = 0; f < 8; f++) {
    Frame();
    tops.push_back(Reg(GX_REG_WIN0V));
  }
  const u16 a = 95 << 8 | 97, b = 94 << 8 | 98, c = 93 << 8 | 99;
  EXPECT_EQ(tops, (std::vector<u16>{a, a, b, b, c, c, c, c}));
  EXPECT_EQ(Reg(GX_REG_WIN0H), 0 << 8 | 255);
  EXPECT_EQ(Reg(GX_REG_WIN1H), 1 << 8 | 0) << "window 1 from column 1 to the edge";
  EXPECT_EQ(Reg(GX_REG_WININ) & 0x3F3F, 0x13 | 0x13 << 8);
  EXPECT_EQ(Reg(GX_REG_WINOUT) & 0x3F, 0x1F);
  EXPECT_EQ(GX_GetVisibleWnd() & 3u, 0u) << "hidden at the end";
  EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_WIPE);
  RunOut();
  Start(601);
  EXPECT_LT(RunOut(), 10);
  EXPECT_EQ(GX_GetVisibleWnd() & 3u, 3u) << "kept";
  Start(602);
  EXPECT_LT(RunOut(), 10) << "no steps ends after its first";
}

// Effect actors take the actors' three places; a fourth, a slot past 3
// and commands on empty slots do nothing; the end deletes them.
TEST_F(EffvmBg, CellActorSlots) {
  EffectScript s;
  for (u32 slot : {0u, 1u, 2u, 3u, 4u}) s.Cmd("ClactAdd", {slot, 3u, 14u, 0u, 0u, 0u, 0u});
  s.Cmd("ClactMove", {4u, 1u, 8u, 0u, 2u, 0u, 1u})
      .Cmd("ClactDelete", {4u})
      .Cmd("ClactDelete", {3u})
      .Cmd("WaitExternal")
      .Cmd("ClactDelete", {1u})
      .Cmd("BallAdd", {3u, 14u, 0u, 0u, 0u, 0u})
      .Cmd("WaitExternal")
      .Cmd("End");
  Effect(600, s);
  Make();
  QZ_NS::BtlvClact *c = (QZ_NS::BtlvClact *)QZ_NS::BtlvEffect_GetClact();
  ASSERT_NE(c, nullptr);
  Start(600);
  for (int f = 0; f < 20 && !(W()->flags & QZ_NS::EFFVM_PAUSED); f++) Frame();
  EXPECT_EQ(std::vector<s32>(W()->clacts, W()->clacts + 4), (std::vector<s32>{0, 1, 2, -1}));
  for (u32 i = 0; i < QZ_NS::BTLV_CLACT_SLOTS; i++) EXPECT_NE(c->slots[i].actor, nullptr);
  QZ_NS::BtlvEffvm_Resume(vm_);
  Frame();
  for (int f = 0; f < 20 && !(W()->flags & QZ_NS::EFFVM_PAUSED); f++) Frame();
  EXPECT_EQ(std::vector<s32>(W()->clacts, W()->clacts + 4), (std::vector<s32>{0, -1, 2, 1})) << "the ball in the freed place";
  QZ_NS::BtlvEffvm_Resume(vm_);
  RunOut();
  EXPECT_EQ(std::vector<s32>(W()->clacts, W()->clacts + 4), (std::vector<s32>{-1, -1, -1, -1}));
  for (u32 i = 0; i < QZ_NS::BTLV_CLACT_SLOTS; i++) EXPECT_EQ(c->slots[i].actor, nullptr);
}

// Gauges hidden and shown by side and by the attacker; placement moves only
// the listed gauges, by 128 for mode 2 and -16 for others, negated for an
// odd position.
TEST_F(EffvmBg, GaugesShowHideAndMove) {
  Effect(600, EffectScript().Cmd("Gauge", {0u, 2u}).Cmd("WaitExternal").Cmd("Gauge", {1u, 3u}).Cmd("WaitExternal").Cmd("End"));
  Effect(601, EffectScript().Cmd("Gauge", {3u, 3u}).Cmd("WaitExternal").Cmd("Gauge", {2u, 3u}).Cmd("WaitExternal").Cmd("End"));
  Make();
  QZ_NS::BtlvGauge *set = QZ_NS::BtlvEffect_GetInstance()->gauge;
  auto x = [&](u32 pos) { return QZ_NS::ClActor_GetPosAxis(set->gauges[pos].parts[QZ_NS::BTLV_GAUGE_PART_HP], 0); };
  auto visible = [&](u32 pos) { return (set->gauges[pos].flags & QZ_NS::BTLV_GAUGE_VISIBLE) != 0; };
  auto pause = [&] {
    QZ_NS::BtlvEffvm_Resume(vm_);
    Frame();
    for (int f = 0; f < 20 && !(W()->flags & QZ_NS::EFFVM_PAUSED); f++) Frame();
  };
  ASSERT_TRUE(visible(0));
  ASSERT_TRUE(visible(1));
  Start(600, 1, 0);
  pause();
  EXPECT_FALSE(visible(0));
  EXPECT_FALSE(visible(1));
  pause();
  EXPECT_FALSE(visible(0));
  EXPECT_TRUE(visible(1)) << "the attacker's";
  QZ_NS::BtlvEffvm_Resume(vm_);
  RunOut();
  const s16 x0 = x(0);
  Start(601, 1, 0);
  pause();
  const s16 narrow = x(1);
  pause();
  EXPECT_EQ(x(1), narrow - 144) << "an odd attacker's gauge: +16, then -128 from its place";
  EXPECT_EQ(x(0), x0) << "only the attacker's";
  QZ_NS::BtlvEffvm_Resume(vm_);
  RunOut();
}

// The reader keeps to the file and to each list's room.
TEST(EffvmPalAnimFile, ListsStayInTheirRoom) {
  QZ_NS::BtlvEffvmPalAnim a{};
  romfix::Bytes full(128, 8);
  for (int i = 0; i < 130; i++) full.push_back(3), full.push_back(0);
  EXPECT_EQ(QZ_NS::BtlvEffvm_ReadPalAnim(&a, full.data(), (u32)full.size()), 128u);
  EXPECT_EQ(a.durations[127], 3);
  QZ_NS::BtlvEffvmPalAnim b{};
  const romfix::Bytes two = {9, 8};
  EXPECT_EQ(QZ_NS::BtlvEffvm_ReadPalAnim(&b, two.data(), 2), 2u);
  EXPECT_EQ(b.durations[0], 0);
  const struct {
    u32 row, colours;
    s32 first;
  } rows[] = {{7, 256, -1}, {8, 16, 0}, {9, 16, -1}, {9, 32, 16}, {23, 256, 240}, {24, 256, -1}};
  for (const auto &r : rows) EXPECT_EQ(QZ_NS::BtlvEffvm_PalAnimColour(r.row, r.colours), r.first) << r.row;
}

} // namespace btlv_effvm_bg_test
