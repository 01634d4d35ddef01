// The effect script machine's particle commands on the real effect system:
// resources loaded once and uploaded in the vertical blank, emitters at
// their places and aimed at their targets, arcs and orbits frame by frame,
// and the limits of 16 resources and 16 motion works.
#include "m2/btlv_effvm_particle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "effect_script_builder.h"
#include "g3d/g3d_glb.h"
#include "hw/sim_frame.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_mcss.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/particle.h"
#include "m2/tcb.h"
#include "m2/vsk_data.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "romfix/splfix.h"

namespace btlv_effvm_particle_test {

using QZ_NS::BtlvEffvmWork;
using QZ_NS::SPLEmitter;
using m2kit::EffectScript;
using m2kit::ScriptArg;

constexpr u32 kEffects = 120, kResources = 20, kEmpty = kResources - 1;
constexpr s32 kOne = 4096, kRaise = 0x500;

// Two definitions: a point and a sphere with a level axis, a magnet and a
// convergence block.
romfix::Bytes Resource() {
  romfix::SplEmitterDef point;
  point.particleLife = 20;
  romfix::SplEmitterDef sphere;
  sphere.flags = 1;
  sphere.radius = 2048;
  sphere.length = 1024;
  sphere.speedAway = 64;
  sphere.speedAxis = 32;
  sphere.baseScale = 4096;
  sphere.particleLife = 10;
  sphere.axis[0] = 4096;
  sphere.axis[1] = 0;
  sphere.magnet = romfix::Bytes(16, 0);
  sphere.convergence = romfix::Bytes(16, 0);
  romfix::SplTextureDef texture;
  texture.param = 3 | 1u << 4 | 1u << 8;
  texture.image.assign(64, 1);
  texture.palette.assign(8, 0);
  return romfix::SplResource({point, sphere}, {texture});
}

class EffvmParticle : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    AddOwn(0, 1, m2test::KitStats{40, 20, 20, 20, 20, 20}, 40);
    AddOwn(6, 1, m2test::KitStats{40, 20, 20, 20, 20, 20}, 40);
    effects_.assign(kEffects, m2kit::EffectScriptEndFile());
    // Every member holds the resource but the last, which is empty.
    resources_.assign(kResources, Resource());
    resources_.back().clear();
  }
  void TearDown() override {
    SIM_VCountPin(-1);
    view_.Drop();
    for (const char *a : {"a/0/6/5", "a/0/6/6", "a/0/0/6"}) std::filesystem::remove(a);
    BattleClientCase::TearDown();
  }
  void Effect(u32 n, const EffectScript &s) { effects_.at(n - 561) = m2kit::EffectScriptFile({s}); }
  void Make() {
    std::filesystem::create_directories("a/0/6");
    std::filesystem::create_directories("a/0/0");
    ASSERT_TRUE(romfix::WriteFile("a/0/6/5", romfix::Varc({m2kit::EffectScriptEndFile()})));
    ASSERT_TRUE(romfix::WriteFile("a/0/6/6", romfix::Varc(effects_)));
    ASSERT_TRUE(romfix::WriteFile("a/0/0/6", romfix::Varc(resources_)));
    m2test::ViewRig::UseScreens();
    if (!std::filesystem::exists("a/0/0/4")) UseKitArchive("a/0/0/4");
    client_ = MakeClient(0, QZ_NS::CLIENT_KIND_PLAYER);
    view_.Make(work_.get(), client_);
    vm_ = QZ_NS::BtlvEffect_GetEffvm();
    ASSERT_NE(vm_, nullptr);
    QZ_NS::BtlvEffect_AddVoskel(sources_.at(0), 0);
    QZ_NS::BtlvEffect_AddVoskel(sources_.at(1), 1);
  }
  BtlvEffvmWork *W() const { return QZ_NS::BtlvEffvm_GetWork(vm_); }
  // The free bytes once a first script has run: the view frees what its
  // start left over in its first frames.
  u32 SettledFreeBytes() {
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 561 + kEffects - 1, nullptr);
    RunOut();
    for (int n = 0; n < 10; n++) Frame();
    return QZ_NS::QJL_HeapGetFreeSize(0);
  }
  // The effect system's frame, then the vertical blank with the scan line
  // at `line`.
  void Frame(int line = 195) const {
    QZ_NS::BtlvEffect_Main();
    SIM_VCountPin(line);
    QZ_NS::QJL_TCBMgrUpdate(QZ_NS::QJL_VBlankGetTCBMgr());
    SIM_VCountPin(-1);
  }
  // Frames until the script is paused or gone.
  void RunToPause() const {
    for (int n = 0; n < m2test::kBattleFrames && W()->script && !(W()->flags & QZ_NS::EFFVM_PAUSED); n++) Frame();
  }
  void RunOut() const {
    for (int n = 0; n < m2test::kBattleFrames && W()->script; n++) {
      if (W()->flags & QZ_NS::EFFVM_PAUSED) QZ_NS::BtlvEffvm_Resume(vm_);
      Frame();
    }
  }
  u32 Slot(s32 number) const { return QZ_NS::BtlvEffvm_FindParticleId(W(), number); }
  std::vector<SPLEmitter *> Emitters(s32 number = 0) const {
    std::vector<SPLEmitter *> out;
    const u32 s = Slot(number);
    if (s >= QZ_NS::BTLV_EFFVM_PARTICLES || !W()->particles[s]) return out;
    for (QZ_NS::SPLNode *n = W()->particles[s]->manager->activeEmitters.first; n; n = n->next)
      out.push_back((SPLEmitter *)n);
    return out;
  }
  static VEC_Vec Home(u32 pos) {
    VEC_Vec v;
    QZ_NS::BtlvMcss_GetDefaultPos(QZ_NS::BtlvEffect_GetMcss(), &v, pos);
    return v;
  }
  static VEC_Vec Magnet(const SPLEmitter *e) {
    const QZ_NS::SPLResource *r = e->resource;
    VEC_Vec v = {0, 0, 0};
    for (u32 i = 0; i < r->behaviorCount; i++)
      if (r->behaviors[i].kind == QZ_NS::SPL_BHV_MAGNET) std::memcpy(&v, r->behaviors[i].params, sizeof v);
    return v;
  }
  std::vector<romfix::Bytes> effects_, resources_;
  QZ_NS::BattleClient *client_ = nullptr;
  m2test::ViewRig view_;
  QZ_NS::BtlvEffvm *vm_ = nullptr;
};

void ExpectNear(const VEC_Vec &got, const VEC_Vec &want, s32 within, const char *what) {
  EXPECT_NEAR(got.x, want.x, within) << what;
  EXPECT_NEAR(got.y, want.y, within) << what;
  EXPECT_NEAR(got.z, want.z, within) << what;
}

// The load waits for the upload in the vertical blank's scan lines; the
// same number again loads nothing and doesn't wait; an empty member leaves
// its slot free; the delete and the script's end give back every byte.
TEST_F(EffvmParticle, ResourcesLoadOnceUploadInTheBlankAndFreeEverything) {
  Effect(600, EffectScript()
                  .Cmd("SetYield", {0u})
                  .Cmd("ParticleLoad", {0u})
                  .Cmd("SetValue", {1u})
                  .Cmd("ParticleLoad", {0u})
                  .Cmd("SetValue", {2u})
                  .Cmd("ParticleLoad", {kEmpty})
                  .Cmd("ParticleDelete", {0u})
                  .Cmd("SetValue", {3u})
                  .Cmd("End"));
  Effect(601, EffectScript().Cmd("ParticleLoad", {1u}).Cmd("WaitFrames", {2u}).Cmd("End"));
  Make();
  const u32 before = SettledFreeBytes();
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 600, nullptr);
  QZ_NS::BtlvEffect_Main();
  ASSERT_EQ(Slot(0), 0u);
  EXPECT_EQ(W()->emitterCounts[0], 2);
  EXPECT_TRUE(W()->flags & QZ_NS::EFFVM_PARTICLE_UPLOAD);
  for (int line : {100, 191, 201, 262}) {
    SIM_VCountPin(line);
    QZ_NS::QJL_TCBMgrUpdate(QZ_NS::QJL_VBlankGetTCBMgr());
    SIM_VCountPin(-1);
    QZ_NS::BtlvEffect_Main();
  }
  EXPECT_EQ(W()->value, 0) << "waiting: no upload outside lines 192-200";
  Frame(200);
  EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_PARTICLE_UPLOAD);
  for (int n = 0; n < 20 && W()->value < 2; n++) {
    QZ_NS::BtlvEffect_Main();  // no more blanks: the second load must not wait
  }
  EXPECT_EQ(W()->value, 2);
  RunOut();
  EXPECT_EQ(W()->value, 3);
  EXPECT_EQ(Slot(kEmpty), QZ_NS::BTLV_EFFVM_NO_PARTICLE) << "a member that isn't a resource leaves the slot free";
  for (s32 n : W()->particleNumbers) EXPECT_EQ(n, -1);
  EXPECT_GE(QZ_NS::QJL_HeapGetFreeSize(0), before);
  // Left to the script's end: the system and its work block.
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 601, nullptr);
  RunOut();
  EXPECT_EQ(QZ_NS::Particle_GetSystemCount(), 0u);
  EXPECT_GE(QZ_NS::QJL_HeapGetFreeSize(0), before);
}

// A 17th resource is refused with one line; the 16 loaded stay usable.
// (3 is ball-themed and would load as another number.)
TEST_F(EffvmParticle, ASeventeenthResourceIsRefused) {
  const std::vector<u32> numbers = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  EffectScript s;
  s.Cmd("SetYield", {0u});
  for (u32 n : numbers) s.Cmd("ParticleLoad", {n});
  s.Cmd("EmitterAdd", {16u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}).Cmd("WaitExternal").Cmd("End");
  Effect(600, s);
  Make();
  const u32 before = SettledFreeBytes();
  testing::internal::CaptureStderr();
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 600, nullptr);
  RunToPause();
  const std::string log = testing::internal::GetCapturedStderr();
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(Slot((s32)numbers[i]), i);
  EXPECT_EQ(Slot(17), QZ_NS::BTLV_EFFVM_NO_PARTICLE);
  EXPECT_EQ(Emitters(16).size(), 1u);
  size_t lines = 0;
  for (size_t at = log.find("particle resource (17)"); at != std::string::npos; at = log.find("particle resource (17)", at + 1))
    lines++;
  EXPECT_EQ(lines, 1u) << log;
  RunOut();
  EXPECT_GE(QZ_NS::QJL_HeapGetFreeSize(0), before);
}

// Emitters stand at their origins (raised 0.3125 in z, lifted by the y
// offset), aim at their targets, and take the script's factors; an index
// past the resource's emitters makes none.
TEST_F(EffvmParticle, EmittersStandAtTheirPlacesAndAimAtTheirTargets) {
  const u32 k2 = 2 * kOne, kHalf = kOne / 2;
  Effect(600, EffectScript()
                  .Cmd("SetYield", {0u})
                  .Cmd("ParticleLoad", {0u})
                  .Cmd("EmitterAdd", {0u, 1u, 9u, 11u, 0x800u, 0u, 0u, k2, k2, kHalf, k2})
                  .Cmd("WaitExternal")
                  .Cmd("End"));
  Effect(601, EffectScript()
                  .Cmd("SetYield", {0u})
                  .Cmd("ParticleLoad", {0u})
                  .Cmd("EmitterAdd", {0u, 1u, 9u, 8u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})  // aims at its own origin
                  .Cmd("EmitterAdd", {0u, 2u, 9u, 11u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
                  .Cmd("EmitterAdd", {0u, 0xFFFFFFFFu, 9u, 11u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
                  .Cmd("EmitterAdd", {5u, 0u, 9u, 11u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})  // not loaded
                  .Cmd("WaitExternal")
                  .Cmd("End"));
  Effect(602, EffectScript()
                  .Cmd("SetYield", {0u})
                  .Cmd("ParticleLoad", {0u})
                  .Cmd("EmitterAddAt", {0u, 0u, 0x1000u, 0x2000u, 0x3000u, 0u, 0u, 0u, 0x100u, 0u, 0u, 0u, 0u, 0u, 0u})
                  .Cmd("EmitterAdd", {0u, 0u, 14u, 14u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
                  .Cmd("EmitterAdd", {0u, 0u, 18u, 18u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
                  .Cmd("WaitExternal")
                  .Cmd("End"));
  Make();
  const VEC_Vec atk = Home(0), def = Home(1);

  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 600, nullptr);
  RunToPause();
  std::vector<SPLEmitter *> e = Emitters();
  ASSERT_EQ(e.size(), 1u);
  // The update that ran after the creation moves nothing: the position
  // is the emitter's own.
  ExpectNear(e[0]->position, {atk.x, atk.y + 0x800, atk.z + kRaise}, 0, "at the attacker");
  ExpectNear(Magnet(e[0]), {def.x - atk.x, def.y - atk.y, def.z - atk.z}, 0, "towards the defender");
  {
    const VEC_Vec v = {def.x - atk.x, 0, def.z - atk.z};
    VEC_Vec want;
    VEC_Normalize(&v, &want);
    const VEC_Vec got = {e[0]->axis.x, e[0]->axis.y, e[0]->axis.z};
    EXPECT_GT(VEC_DotProduct(&got, &want), kOne * 99 / 100) << "the level axis turned to the defender";
  }
  EXPECT_EQ(e[0]->radius, 4096);
  EXPECT_EQ(e[0]->length, 2048);
  EXPECT_EQ(e[0]->particleLife, 20);
  EXPECT_EQ(e[0]->baseScale, 2048);
  EXPECT_EQ(e[0]->speedAway, 128);
  EXPECT_EQ(e[0]->speedAxis, 64);
  RunOut();

  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 601, nullptr);
  RunToPause();
  e = Emitters();
  ASSERT_EQ(e.size(), 1u) << "indexes 2 and -1 and resource 5 make none";
  ExpectNear(Magnet(e[0]), {0, 0, 0}, 0, "no magnet target");
  EXPECT_EQ(e[0]->axis.x, 4096) << "axis unchanged";
  EXPECT_EQ(e[0]->radius, 2048) << "factor 0 keeps the radius";
  RunOut();

  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 602, nullptr);
  RunToPause();
  e = Emitters();
  ASSERT_EQ(e.size(), 3u);  // newest first
  VEC_Vec side;
  QZ_NS::BtlvMcss_GetDefaultPosForStyle(&side, 2, 1);
  ExpectNear(e[0]->position, {side.x, side.y, side.z + 0x1A00 + kRaise}, 0, "code 18");
  ExpectNear(e[1]->position, {side.x, side.y, side.z + kRaise}, 0, "code 14");
  ExpectNear(e[2]->position, {0x1000, 0x2000 + 0x100, 0x3000 + kRaise}, 0, "coordinates");
  RunOut();
}

// An emitter on every defender: in a double battle a move of target kind 5
// with no single defender makes one emitter at the opposite side's
// single-battle place.
TEST_F(EffvmParticle, EmittersOnEveryDefenderFollowTheTargetKind) {
  Effect(600, EffectScript()
                  .Cmd("SetYield", {0u})
                  .Cmd("ParticleLoad", {0u})
                  .Cmd("EmitterAdd", {0u, 0u, 11u, 11u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
                  .Cmd("WaitExternal")
                  .Cmd("End"));
  Make();
  const struct {
    s32 style;
    u32 attacker, defender, kind;
    std::vector<u32> at;
  } cases[] = {
      {1, 0, 255, 5, {1}}, {1, 1, 255, 5, {0}}, {0, 0, 255, 0, {1}}, {0, 0, 255, 8, {0, 1}}, {0, 0, 1, 8, {1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " attacker " << c.attacker << " kind " << c.kind);
    QZ_NS::BtlvEffect_GetInstance()->setup.battleStyle = c.style;
    QZ_NS::BtlvEffvmParam p;
    QZ_NS::BtlvEffvmParam_Clear(&p);
    p.bytes[0] = (u8)c.kind;
    QZ_NS::BtlvEffvm_Start(vm_, c.attacker, c.defender, 600, &p);
    RunToPause();
    std::vector<SPLEmitter *> e = Emitters();
    ASSERT_EQ(e.size(), c.at.size());
    for (size_t i = 0; i < e.size(); i++) {
      const VEC_Vec h = Home(c.at[e.size() - 1 - i]);
      ExpectNear(e[i]->position, {h.x, h.y, h.z + kRaise}, 0, "on the defender");
    }
    RunOut();
  }
  QZ_NS::BtlvEffect_GetInstance()->setup.battleStyle = 0;
}

// Arcs from the attacker to the defender: kinds 1 and 4 are straight,
// kind 2 rises by its height in the middle, kind 3 stops at about 85 % of
// the way; 0 frames never move.
TEST_F(EffvmParticle, ArcsCarryTheEmitterFromOriginToTarget) {
  const struct {
    u32 kind, frames;
    double end;     // share of the way at the end
    bool rises;
  } cases[] = {{1, 8, 1.0, false}, {2, 8, 1.0, true}, {3, 8, 0.853, true}, {4, 8, 1.0, false}, {1, 0, 0.0, false}};
  for (u32 i = 0; i < std::size(cases); i++)
    Effect(600 + i, EffectScript()
                        .Cmd("SetYield", {0u})
                        .Cmd("ParticleLoad", {0u})
                        .Cmd("EmitterMove", {0u, 0u, cases[i].kind, 9u, 11u, 0u, cases[i].frames * kOne, 0x2000u, 0u,
                                             0u, 0u})
                        .Cmd("WaitExternal")
                        .Cmd("End"));
  Make();
  const VEC_Vec atk = Home(0), def = Home(1);
  for (u32 i = 0; i < std::size(cases); i++) {
    const auto &c = cases[i];
    SCOPED_TRACE(c.kind);
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, (uint16_t)(600 + i), nullptr);
    RunToPause();
    std::vector<SPLEmitter *> e = Emitters();
    ASSERT_EQ(e.size(), 1u);
    s32 highest = e[0]->position.y;
    for (int f = 0; f < 60; f++) {
      Frame();
      highest = std::max(highest, e[0]->position.y);
    }
    // Kind 4 starts at the target and runs the same distance on in the
    // direction of the origin point.
    const VEC_Vec a = {atk.x, atk.y, atk.z + kRaise}, d = {def.x, def.y, def.z + kRaise};
    const VEC_Vec from = c.kind == 4 ? d : a;
    VEC_Vec to = d;
    if (c.kind == 4) {
      VEC_Vec unit;
      VEC_Normalize(&a, &unit);
      const double k = (double)VEC_Distance(&a, &d) / kOne;
      to = {d.x + (s32)(unit.x * k), d.y + (s32)(unit.y * k), d.z + (s32)(unit.z * k)};
    }
    const VEC_Vec want = {from.x + (s32)((to.x - from.x) * c.end), from.y + (s32)((to.y - from.y) * c.end),
                          from.z + (s32)((to.z - from.z) * c.end)};
    EXPECT_NEAR(e[0]->position.x, want.x, 96);
    EXPECT_NEAR(e[0]->position.z, want.z, 96);
    // Kind 3 stops before its arc comes down again.
    if (c.kind != 3) {
      EXPECT_NEAR(e[0]->position.y, want.y, 96);
    }
    const s32 line = std::max(from.y, to.y);
    if (c.rises)
      EXPECT_GT(highest, line + 0x1000);
    else
      EXPECT_LE(highest, line + 16);
    QZ_NS::BtlvEffvm_Resume(vm_);
    RunOut();
  }
}

// An orbit around the stage origin: a quarter turn a step, the pause after
// a lap; an odd centre code turns the other way; flat orbits get the flat
// camera and behind the stage origin half size.
TEST_F(EffvmParticle, OrbitsCircleTheirCentreAndPauseAfterALap) {
  const u32 rx = 0x2000, rz = 0x1000;
  for (u32 code : {4u, 5u})
    Effect(600 + code - 4, EffectScript()
                               .Cmd("SetYield", {0u})
                               .Cmd("ParticleLoad", {0u})
                               .Cmd("OrbitEmitters", {0u, 0u, code, rx, rz, 0x800u, 4u, 0u, 0u, 2u})
                               .Cmd("WaitExternal")
                               .Cmd("End"));
  Effect(602, EffectScript()
                  .Cmd("SetYield", {0u})
                  .Cmd("ParticleLoad", {0u})
                  .Cmd("OrbitEmittersAlt", {0u, 0u, 2u, rx, rz, 0u, 4u, 0u, 0u, 0u})
                  .Cmd("OrbitEmittersAlt", {0u, 0u, 0u, rx, rz, 0u, 4u, 0u, 0u, 0u})
                  .Cmd("WaitExternal")
                  .Cmd("End"));
  Make();
  const s32 y = 0x800;
  for (u32 code : {4u, 5u}) {
    SCOPED_TRACE(code);
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, (uint16_t)(600 + code - 4), nullptr);
    RunToPause();
    std::vector<SPLEmitter *> e = Emitters();
    ASSERT_EQ(e.size(), 1u);
    const s32 s = code == 4 ? 1 : -1;
    // The update in the frame that made it took the first step.
    const VEC_Vec steps[] = {{s * (s32)rx, y, 0},  {0, y, -(s32)rz}, {-s * (s32)rx, y, 0}, {0, y, (s32)rz},
                             {s * (s32)rx, y, 0},  {s * (s32)rx, y, 0}, {s * (s32)rx, y, 0}, {0, y, -(s32)rz}};
    for (const VEC_Vec &want : steps) {
      ExpectNear(e[0]->position, want, 2, "step");
      Frame();
    }
    EXPECT_EQ(QZ_NS::Particle_GetCamera(W()->particles[Slot(0)]), nullptr);
    QZ_NS::BtlvEffvm_Resume(vm_);
    RunOut();
  }
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 602, nullptr);
  RunToPause();
  EXPECT_NE(QZ_NS::Particle_GetCamera(W()->particles[Slot(0)]), nullptr);
  std::vector<SPLEmitter *> e = Emitters();
  ASSERT_EQ(e.size(), 2u);
  const VEC_Vec atk = Home(0), def = Home(1);
  EXPECT_EQ(e[0]->baseScale, atk.z < 0 ? 2048 : 4096) << "around the attacker";
  EXPECT_EQ(e[1]->baseScale, def.z < 0 ? 2048 : 4096) << "around the defender";
  RunOut();
}

// Arcs and orbits share 16 motion works a script: the 17th is refused and
// makes no emitter.
TEST_F(EffvmParticle, ASeventeenthMotionWorkIsRefused) {
  EffectScript s;
  s.Cmd("SetYield", {0u}).Cmd("ParticleLoad", {0u});
  for (int n = 0; n < 15; n++) s.Cmd("EmitterMove", {0u, 0u, 1u, 9u, 11u, 0u, 4u * kOne, 0u, 0u, 0u, 0u});
  s.Cmd("OrbitEmitters", {0u, 0u, 4u, 0x1000u, 0x1000u, 0u, 4u, 0u, 0u, 0u});
  s.Cmd("EmitterMove", {0u, 0u, 1u, 9u, 11u, 0u, 4u * kOne, 0u, 0u, 0u, 0u});
  s.Cmd("OrbitEmitters", {0u, 0u, 4u, 0x1000u, 0x1000u, 0u, 4u, 0u, 0u, 0u});
  s.Cmd("WaitExternal").Cmd("End");
  Effect(600, s);
  Make();
  const u32 before = SettledFreeBytes();
  testing::internal::CaptureStderr();
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 600, nullptr);
  RunToPause();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(W()->workCount, 16);
  EXPECT_EQ(Emitters().size(), 16u);
  EXPECT_NE(log.find("arc not made"), std::string::npos) << log;
  EXPECT_NE(log.find("orbit not made"), std::string::npos) << log;
  RunOut();
  EXPECT_EQ(W()->workCount, 0);
  EXPECT_GE(QZ_NS::QJL_HeapGetFreeSize(0), before);
}

// Ball-themed numbers follow the ball source's ball; a ball of 0 or past
// 25 counts as 4.
TEST_F(EffvmParticle, BallThemedNumbersFollowTheBall) {
  Make();
  W()->ballSource = 8;
  // The kit's items 1-25 are balls 1-25.
  const struct {
    u32 item;
    s32 number, mapped;
  } cases[] = {{0, 3, 6},    {0, 29, 32},  {0, 46, 58},  {0, 5, 5},     {1, 3, 3},   {1, 29, 29},  {1, 49, 49},
               {16, 29, 32}, {24, 29, 32}, {25, 29, 45}, {25, 47, 143}, {15, 29, 43}, {26, 3, 6}, {26, 48, 60}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " number " << c.number);
    W()->param.bytes[12] = (u8)c.item;
    W()->param.bytes[13] = (u8)(c.item >> 8);
    EXPECT_EQ(QZ_NS::BtlvEffvm_GetBallParticleId(W(), c.number), c.mapped);
  }
  // Source 9: the attacker sprite's ball; any other the ball of the
  // sprite at that position.
  const s32 ball = (s32)QZ_NS::BtlvMcss_GetBall(QZ_NS::BtlvEffect_GetMcss(), 1);
  W()->ballSource = 1;
  EXPECT_EQ(QZ_NS::BtlvEffvm_GetBallParticleId(W(), 3), ball == 0 || ball > 25 ? 6 : 2 + ball);
}

// Seen through the flat camera's view (8 by 6 units), the screen's plane
// shows a point where the projection puts it.
TEST_F(EffvmParticle, TheProjectionMatchesTheFlatCamera) {
  Make();
  QVS_G3dGlbOrthoW(3 * kOne, -3 * kOne, -4 * kOne, 4 * kOne, kOne, 512 * kOne, kOne);
  const VEC_Vec eye = {0, 0, 0}, up = {0, kOne, 0}, at = {0, 0, -kOne};
  QVS_G3dGlbLookAt(&eye, &up, &at);
  const struct {
    VEC_Vec point, offset;
  } cases[] = {{{2 * kOne, kOne, -8 * kOne}, {0, 0, 0}}, {{-4 * kOne, 0, -2 * kOne}, {kOne, 3 * kOne, 0}}};
  for (const auto &c : cases) {
    VEC_Vec p = c.point;
    QZ_NS::BtlvEffvm_ProjectToScreen(&p, &c.offset);
    EXPECT_NEAR(p.x, c.point.x + c.offset.x, 8);
    EXPECT_NEAR(p.y, c.point.y + c.offset.y, 8);
  }
}

} // namespace btlv_effvm_particle_test
