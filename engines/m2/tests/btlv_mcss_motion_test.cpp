// The battle sprites over time: motions of each kind and their replacement,
// circles, shakes and the side turn; blinks, status looks and idle
// animations of the living look.
#include "m2/btlv_mcss.h"

#include <functional>
#include <vector>

#include "fx/fx_vec.h"

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "m2/btl_client.h"
#include "m2/btlv_core.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effect_parts.h"
#include "m2/btlv_gauge.h"
#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/vsk.h"
#include "m2_test.h"

namespace btlv_mcss_motion_test {

using namespace QZ_NS;

// A case's draws (none: the engine's), the gauges' answers by position
// (kind 0: the real gauge) and the script kind the machine reports.
std::function<u32(u32)> gDraw;
u32 gKind[8];
u32 gBand[8];
bool gScripted = false;
s32 gScriptKind = -1;

extern "C" {
u32 __real__ZN3kav17QJL_RandomMTRangeEj(u32);
u32 __wrap__ZN3kav17QJL_RandomMTRangeEj(u32 limit) {
  return gDraw ? gDraw(limit) : __real__ZN3kav17QJL_RandomMTRangeEj(limit);
}
BOOL __real__ZN3kav25BtlvEffect_GetGaugeStatusEjPjS0_(u32, u32 *, u32 *);
BOOL __wrap__ZN3kav25BtlvEffect_GetGaugeStatusEjPjS0_(u32 pos, u32 *band, u32 *status) {
  if (pos >= 8 || !gKind[pos]) return __real__ZN3kav25BtlvEffect_GetGaugeStatusEjPjS0_(pos, band, status);
  *band = gBand[pos];
  *status = gKind[pos];
  return TRUE;
}
s32 __real__ZN3kav23BtlvEffvm_GetScriptKindEPNS_9BtlvEffvmE(BtlvEffvm *);
s32 __wrap__ZN3kav23BtlvEffvm_GetScriptKindEPNS_9BtlvEffvmE(BtlvEffvm *vm) {
  return gScripted ? gScriptKind : __real__ZN3kav23BtlvEffvm_GetScriptKindEPNS_9BtlvEffvmE(vm);
}
}

VEC_Vec V(FX_fx32 x, FX_fx32 y, FX_fx32 z) { return {x, y, z}; }
bool Same(const VEC_Vec &a, const VEC_Vec &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The effect system of a started view, its sprites remade for the style a
// case needs; frames run the effect system as the view does.
class Motion : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    UseKitArchive("a/0/0/4");
    AddOwn(0, 1, m2test::KitStats{40, 20, 20, 20, 20, 20}, 40);
    m2test::ViewRig::UseScreens();
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    view_.Make(work_.get(), client_);
    ASSERT_NE(BtlvEffect_GetInstance(), nullptr);
    gDraw = [](u32 limit) { return limit - 1; };  // no random blinks, no idle animations
    for (u32 &k : gKind) k = 0;
    gScripted = false;
  }
  void TearDown() override {
    gDraw = nullptr;
    for (u32 &k : gKind) k = 0;
    gScripted = false;
    view_.Drop();
    for (PartyVsk *c : creatures_) QJL_HeapFree(c);
    BattleClientCase::TearDown();
  }
  BtlvMcss *Make(s32 style, std::initializer_list<u32> positions) {
    BtlvEffect *e = BtlvEffect_GetInstance();
    e->setup.battleStyle = style;
    BtlvMcss_Delete(e->mcss);
    e->mcss = BtlvMcss_Create(style, e->tasks, e->heap);
    BtlvMcss_SetShadows(e->mcss, TRUE);
    BtlvMcss_SetFlatAll(e->mcss);
    for (u32 pos : positions) {
      PartyVsk *c = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);
      creatures_.push_back(c);
      BtlvMcss_AddVoskel(e->mcss, c, pos);
    }
    return e->mcss;
  }
  static void Frame() { BtlvEffect_Main(); }
  // Frames until the position is idle; the count, or -1 past the limit.
  static int FramesUntilIdle(BtlvMcss *m, u32 pos) {
    for (int n = 1; n <= m2test::kBattleFrames; n++) {
      Frame();
      if (!BtlvMcss_IsBusy(m, pos)) return n;
    }
    return -1;
  }
  static BtlvMcssSlot *SlotOf(BtlvMcss *m, u32 pos) {
    for (BtlvMcssSlot &s : m->slots)
      if (s.sprite && s.viewPos == pos) return &s;
    return nullptr;
  }
  static MCSS *Sprite(BtlvMcss *m, u32 pos) {
    BtlvMcssSlot *s = SlotOf(m, pos);
    return s ? s->sprite : nullptr;
  }
  static bool Blinking(BtlvMcss *m, u32 pos) { return (Sprite(m, pos)->flags & MCSS_FLIPV) != 0; }

  BattleClient *client_ = nullptr;
  m2test::ViewRig view_;
  std::vector<PartyVsk *> creatures_;
};

// ---------------------------------------------------------------- motions

TEST_F(Motion, EachKindInterpolatesToItsTargetAndHoldsTheBusyBitMeanwhile) {
  // Over three frames; where the distance leaves a remainder a fourth,
  // clamped step lands on the target all the same.
  using Read = std::function<VEC_Vec(MCSS *)>;
  using Start = std::function<void(BtlvMcss *, const VEC_Vec &)>;
  const struct {
    const char *name;
    u32 mask;
    Start start;
    Read read;
    VEC_Vec target;
    int frames;
  } cases[] = {
      {"position", BTLV_MCSS_BUSY_POSITION,
       [](BtlvMcss *m, const VEC_Vec &t) { BtlvMcss_MovePosition(m, 0, BTLV_MCSS_MOVE_TO, &t, 3, 0, 1); },
       [](MCSS *s) { return s->position; }, V(1000, -2000, -13383), 3},
      {"scale offset", BTLV_MCSS_BUSY_SCALE_OFFSET,
       [](BtlvMcss *m, const VEC_Vec &t) { BtlvMcss_MoveScaleOffset(m, 0, 1, &t, 3, 0, 1); },
       [](MCSS *s) { return s->scaleOffset; }, V(5096, 3096, 4096), 4},
      {"scale", BTLV_MCSS_BUSY_SCALE,
       [](BtlvMcss *m, const VEC_Vec &t) { BtlvMcss_MoveScale(m, 0, 1, &t, 3, 0, 1); },
       [](MCSS *s) { return s->scale; }, V(1000, 1000, 4096), 4},
      {"shadow scale offset", BTLV_MCSS_BUSY_SHADOW_SCALE_OFFSET,
       [](BtlvMcss *m, const VEC_Vec &t) { BtlvMcss_MoveShadowScaleOffset(m, 0, 4, &t, 3, 0, 1); },
       [](MCSS *s) { return s->shadowScaleOffset; }, V(1000, 2000, 4096), 3},
      {"rotation", BTLV_MCSS_BUSY_ROTATION,
       [](BtlvMcss *m, const VEC_Vec &t) { BtlvMcss_MoveRotation(m, 0, 1, &t, 3, 0, 1); },
       [](MCSS *s) { return V(s->rotation[0], s->rotation[1], s->rotation[2]); }, V(0, 0, 1000), 4},
      {"alpha", BTLV_MCSS_BUSY_ALPHA,
       [](BtlvMcss *m, const VEC_Vec &t) { BtlvMcss_MoveAlpha(m, 0, 1, t.x, 3, 0, 1); },
       [](MCSS *s) { return V(MCSS_GetAlpha(s), 0, 0); }, V(7, 0, 0), 3},
      {"level", BTLV_MCSS_BUSY_LEVEL,
       [](BtlvMcss *m, const VEC_Vec &t) { BtlvMcss_MoveLevel(m, 0, 1, t.x, 3, 0, 1); },
       [](MCSS *s) { return V(MCSS_GetMosaic(s), 0, 0); }, V(8, 0, 0), 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    BtlvMcss *m = Make(0, {0, 1});
    c.start(m, c.target);
    EXPECT_TRUE(m->busy[c.mask] & 1);
    EXPECT_EQ(m->busy[c.mask] & 2, 0u) << "only its own position";
    EXPECT_TRUE(BtlvMcss_IsBusy(m, 0));
    EXPECT_FALSE(BtlvMcss_IsBusy(m, 1));
    EXPECT_EQ(FramesUntilIdle(m, 0), c.frames) << "one step a frame";
    EXPECT_TRUE(Same(c.read(Sprite(m, 0)), c.target));
    EXPECT_EQ(m->busy[c.mask], 0u);
  }
  // A wait of 2 takes a step every third frame; a sprite nobody stands on
  // starts nothing.
  BtlvMcss *m = Make(0, {0});
  VEC_Vec to;
  MCSS_GetScaleOffset(Sprite(m, 0), &to);
  to.x += 300;
  BtlvMcss_MoveScaleOffset(m, 0, 1, &to, 3, 2, 1);
  EXPECT_EQ(FramesUntilIdle(m, 0), 7);
  BtlvMcss_MoveScale(m, 1, 1, &to, 3, 0, 1);
  EXPECT_EQ(m->busy[BTLV_MCSS_BUSY_SCALE], 0u);
}

TEST_F(Motion, BouncesAndSwingsRunOutAndBackThenRestAtTheStart) {
  // Amplitude 10 over 2 frames per leg: steps of 5; side 1 mirrors x.
  const struct {
    s32 type;
    u32 pos;
    std::vector<FX_fx32> xs;  // x minus the start, frame by frame
  } cases[] = {
      {BTLV_MCSS_MOVE_SWING, 0, {5, 10, 5, 0, -5, -10, -5, 0}},
      {BTLV_MCSS_MOVE_SWING, 1, {-5, -10, -5, 0, 5, 10, 5, 0}},
      {BTLV_MCSS_MOVE_BOUNCE, 0, {5, 10, 5, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " position " << c.pos);
    BtlvMcss *m = Make(0, {0, 1});
    MCSS *s = Sprite(m, c.pos);
    const VEC_Vec start = s->position, amplitude = V(10, 0, 0);
    BtlvMcss_MovePosition(m, c.pos, c.type, &amplitude, 2, 0, 1);
    std::vector<FX_fx32> seen;
    for (size_t n = 0; n < c.xs.size(); n++) {
      Frame();
      seen.push_back(s->position.x - start.x);
    }
    EXPECT_EQ(seen, c.xs);
    EXPECT_TRUE(Same(s->position, start));
    EXPECT_FALSE(BtlvMcss_IsBusy(m, c.pos));
  }
}

TEST_F(Motion, PositionKindsSetAtOnceMoveRelativeBySideAndGoHome) {
  BtlvMcss *m = Make(0, {0, 1});
  VEC_Vec home0, home1;
  BtlvMcss_GetDefaultPos(m, &home0, 0);
  BtlvMcss_GetDefaultPos(m, &home1, 1);
  // Relative 16 forward: towards +x on side 0, -x on side 1.
  const VEC_Vec forward = V(16, 4, 0);
  BtlvMcss_MovePosition(m, 0, BTLV_MCSS_MOVE_RELATIVE, &forward, 2, 0, 1);
  BtlvMcss_MovePosition(m, 1, BTLV_MCSS_MOVE_RELATIVE, &forward, 2, 0, 1);
  EXPECT_EQ(FramesUntilIdle(m, 0), 2);
  EXPECT_TRUE(Same(Sprite(m, 0)->position, V(home0.x + 16, home0.y + 4, home0.z)));
  EXPECT_TRUE(Same(Sprite(m, 1)->position, V(home1.x - 16, home1.y + 4, home1.z)));
  // Set at once: no task, no generation.
  const VEC_Vec there = V(1, 2, 3);
  const u8 generation = m->generation[BTLV_MCSS_GEN_POSITION][0];
  BtlvMcss_MovePosition(m, 0, BTLV_MCSS_MOVE_SET, &there, 5, 0, 1);
  EXPECT_TRUE(Same(Sprite(m, 0)->position, there));
  EXPECT_FALSE(BtlvMcss_IsBusy(m, 0));
  EXPECT_EQ(m->generation[BTLV_MCSS_GEN_POSITION][0], generation);
  // Home over frames, and home at once.
  BtlvMcss_MovePosition(m, 0, BTLV_MCSS_MOVE_HOME, &there, 4, 0, 1);
  EXPECT_GE(FramesUntilIdle(m, 0), 4);
  EXPECT_TRUE(Same(Sprite(m, 0)->position, home0));
  BtlvMcss_MovePosition(m, 1, BTLV_MCSS_MOVE_HOME_AT_ONCE, &there, 4, 0, 1);
  EXPECT_TRUE(Same(Sprite(m, 1)->position, home1));
  EXPECT_FALSE(BtlvMcss_IsBusy(m, 1));
}

TEST_F(Motion, ANewerMotionReplacesTheOlderAndARemovedSpriteEndsItsMotion) {
  BtlvMcss *m = Make(0, {0, 1});
  MCSS *s = Sprite(m, 0);
  const VEC_Vec far = V(40960, 40960, 4096), near = V(8192, 8192, 4096);
  BtlvMcss_MoveScale(m, 0, 1, &far, 100, 0, 1);
  Frame();
  const VEC_Vec afterOne = s->scale;
  BtlvMcss_MoveScale(m, 0, 1, &near, 2, 0, 1);
  // The older task ends on its frame without a step; the newer takes one.
  Frame();
  EXPECT_TRUE(BtlvMcss_IsBusy(m, 0)) << "the busy bit stays for the newer";
  EXPECT_EQ(s->scale.x, afterOne.x + (near.x - afterOne.x) / 2);
  EXPECT_LE(FramesUntilIdle(m, 0), 2);
  EXPECT_TRUE(Same(s->scale, near));
  for (int n = 0; n < 50; n++) Frame();
  EXPECT_TRUE(Same(s->scale, near)) << "the older never comes back";

  const VEC_Vec to = V(0, 0, 5000);
  BtlvMcss_MoveRotation(m, 1, 1, &to, 100, 0, 1);
  BtlvMcss_Remove(m, 1);
  Frame();
  EXPECT_EQ(m->busy[BTLV_MCSS_BUSY_ROTATION], 0u);
}

TEST_F(Motion, ACircleOfOneTurnAndAShakeEndWhereTheyStarted) {
  BtlvMcss *m = Make(0, {0, 1});
  MCSS *s = Sprite(m, 0);
  // 8 frames per turn, a step every frame: the turn ends on frame 9.
  const BtlvMcssCircle circle = {nullptr, 0, 2 << 1, 3, 4096, 2048, 8, 0, 1, 0};
  BtlvMcss_MoveCircle(m, &circle);
  bool moved = false;
  int frames = 0;
  while (BtlvMcss_IsBusy(m, 0) && frames < m2test::kBattleFrames) {
    Frame();
    frames++;
    moved = moved || s->positionOffset.x != 0 || s->positionOffset.y != 0;
    EXPECT_EQ(s->positionOffset.z, 0) << "plane 2 is x and y";
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(frames, 8);
  EXPECT_TRUE(Same(s->positionOffset, V(0, 0, 0)));

  BtlvMcssShake shake = {};
  shake.pos = 0;
  shake.axis = 1;
  shake.speed = 0x2000 << 12;  // an eighth of a turn a frame
  shake.amplitude = 4096;
  shake.frames = 10;
  BtlvMcss_Shake(m, &shake);
  Frame();
  EXPECT_EQ(s->positionOffset.x, 0);
  EXPECT_NE(s->positionOffset.y, 0) << "axis 1 is y";
  EXPECT_EQ(FramesUntilIdle(m, 0), 9);
  EXPECT_TRUE(Same(s->positionOffset, V(0, 0, 0)));
  // No frames at all still ends.
  shake.frames = 0;
  BtlvMcss_Shake(m, &shake);
  EXPECT_EQ(FramesUntilIdle(m, 0), 1);
}

TEST_F(Motion, ASideTurnWaitsForIdleAnimationsThenTurnsTheSideToItsNewPlaces) {
  BtlvMcss *m = Make(3, {2, 4, 6, 3});
  BtlvMcssSlot *a = SlotOf(m, 2), *b = SlotOf(m, 4), *c = SlotOf(m, 6);
  // Position 4 plays an idle animation: chance now, and a wait of 30.
  gDraw = [](u32) { return 0u; };
  BtlvMcss_OnAnimationEnd((uintptr_t)(b - m->slots), 0);
  gDraw = [](u32 limit) { return limit - 1; };
  ASSERT_NE(b->task, nullptr);
  BtlvMcss_StartRotation(m, 0, 0, FALSE);
  EXPECT_TRUE(BtlvMcss_IsBusy(m, 3)) << "every position while the side turns";
  int waited = 0;
  const VEC_Vec before = a->sprite->position;
  while (b->task && waited < m2test::kBattleFrames) {
    Frame();
    waited++;
  }
  EXPECT_GT(waited, 20);
  EXPECT_TRUE(Same(a->sprite->position, before)) << "nothing turned while it waited";
  int frames = 0;
  while ((m->styleFlags & BTLV_MCSS_STYLE_SIDE_TURNING) && frames < m2test::kBattleFrames) {
    Frame();
    frames++;
    if (frames == 20) {
      EXPECT_EQ(a->sprite->position.y, 1638) << "on the circle";
    }
  }
  EXPECT_EQ(frames, 61) << "60 frames on the circle, then the new places";
  // The kit's targets: 2 -> 4, 4 -> 6, 6 -> 2; each at its new home.
  EXPECT_EQ(a->viewPos, 4u);
  EXPECT_EQ(b->viewPos, 6u);
  EXPECT_EQ(c->viewPos, 2u);
  VEC_Vec home;
  BtlvMcss_GetDefaultPos(m, &home, 4);
  EXPECT_TRUE(Same(a->sprite->position, home));
  EXPECT_EQ(SlotOf(m, 3)->viewPos, 3u) << "the other side stays";
  EXPECT_FALSE(BtlvMcss_IsBusy(m, 3));
}

// ---------------------------------------------------------------- living look

TEST_F(Motion, BlinksToggleTheImageAndANewerBlinkReplacesTheOlder) {
  BtlvMcss *m = Make(0, {0, 1});
  // Wait 4, once: the image shows for five frames.
  BtlvMcss_Blink(m, 0, BTLV_MCSS_BLINK_TASK, 4, 1);
  std::vector<bool> shown;
  for (int n = 0; n < 7; n++) {
    Frame();
    shown.push_back(Blinking(m, 0));
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, false, false}));
  EXPECT_FALSE(BtlvMcss_IsBusy(m, 0));
  // A second blink takes over: the first's toggles stop.
  BtlvMcss_Blink(m, 0, BTLV_MCSS_BLINK_TASK, 100, 1);
  Frame();
  BtlvMcss_Blink(m, 0, BTLV_MCSS_BLINK_TASK, 0, 1);
  Frame();
  EXPECT_FALSE(Blinking(m, 0)) << "the newer toggled it back";
  Frame();
  EXPECT_FALSE(Blinking(m, 0));
  EXPECT_FALSE(BtlvMcss_IsBusy(m, 0));
  // On and off at once; other types nothing.
  BtlvMcss_Blink(m, 1, BTLV_MCSS_BLINK_ON, 0, 0);
  EXPECT_TRUE(Blinking(m, 1));
  BtlvMcss_Blink(m, 1, 7, 0, 0);
  EXPECT_TRUE(Blinking(m, 1));
  BtlvMcss_Blink(m, 1, BTLV_MCSS_BLINK_OFF, 0, 0);
  EXPECT_FALSE(Blinking(m, 1));
  // A draw of 0 blinks a creature now and then, by itself.
  gDraw = [](u32 limit) { return limit == 100 ? 0u : limit - 1; };
  Frame();
  EXPECT_EQ(m->busy[BTLV_MCSS_BUSY_BLINK] & 3, 3u);
  Frame();
  EXPECT_TRUE(Blinking(m, 1));
}

TEST_F(Motion, StatusLooksTintFreezeLockAndSlowByTheGaugesStatus) {
  BtlvMcss *m = Make(0, {0, 1});
  BtlvMcssSlot *s = SlotOf(m, 0);
  gKind[0] = 1;
  Frame();
  EXPECT_TRUE(s->state & BTLV_MCSS_STATE_STATUS_LOOK);
  // The level steps once every 26 frames, 1 up to 12 and back down.
  std::vector<s32> levels;
  for (int n = 0; n < 26 * 14; n++) {
    Frame();
    if (n % 26 == 25) levels.push_back(s->statusLevel);
    if (n == 25) {
      EXPECT_NE(s->sprite->flags & MCSS_TINTED, 0u) << "tinted on the first change";
    }
    if (n == 24) {
      EXPECT_EQ(s->statusLevel, 0);
    }
  }
  EXPECT_EQ(levels, (std::vector<s32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 11, 10}));

  // Kind 2 freezes; kind 3 locks the blink image on against blinks and slows.
  const struct {
    u32 kind;
    bool frozen, locked;
    FX_fx32 speed;
  } kinds[] = {{2, true, false, 4096}, {3, false, true, 1365}, {5, false, false, 4096}};
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.kind);
    m = Make(0, {0, 1});
    s = SlotOf(m, 0);
    MCSS_SetAnimSpeed(s->sprite, 4096);
    gKind[0] = k.kind;
    Frame();
    BtlvMcss_Blink(m, 0, BTLV_MCSS_BLINK_OFF, 0, 0);
    BtlvMcss_Blink(m, 0, BTLV_MCSS_BLINK_TASK, 0, 3);
    Frame();
    EXPECT_EQ((s->sprite->flags & MCSS_FROZEN) != 0, k.frozen);
    EXPECT_EQ(Blinking(m, 0) && (s->state & BTLV_MCSS_STATE_BLINK_LOCK), k.locked);
    EXPECT_EQ(s->sprite->animSpeed, k.speed);
    // The status ends: all undone on the first frame without it.
    gKind[0] = 8;
    gBand[0] = 0;
    for (int n = 0; n < 8; n++) Frame();
    EXPECT_FALSE(s->state & (BTLV_MCSS_STATE_STATUS_LOOK | BTLV_MCSS_STATE_BLINK_LOCK));
    EXPECT_FALSE(Blinking(m, 0));
    EXPECT_FALSE(s->sprite->flags & MCSS_FROZEN);
    EXPECT_EQ(s->statusLevel, 0);
    EXPECT_EQ(s->sprite->animSpeed, 4096);
  }
  // Without a status, red health slows the creature down.
  gBand[0] = 2;
  Frame();
  EXPECT_EQ(s->sprite->animSpeed, 1365);
  // The substitute's image shows no look.
  gKind[0] = 2;
  s->flags |= BTLV_MCSS_FLAG_SUBSTITUTE_IMAGE;
  Frame();
  EXPECT_FALSE(s->sprite->flags & MCSS_FROZEN);
}

TEST_F(Motion, IdleAnimationsFollowSomeAnimationEndsAndNeverDuringAMoveScript) {
  BtlvMcss *m = Make(0, {0});
  BtlvMcssSlot *s = SlotOf(m, 0);
  const uintptr_t slot = (uintptr_t)(s - m->slots);
  // Draws that are never 0 play no idle animation until the countdown
  // reaches 1: the third end plays one, whatever the draw.
  std::vector<u32> limits;
  gDraw = [&](u32 limit) {
    limits.push_back(limit);
    return limit - 1;
  };
  BtlvMcss_OnAnimationEnd(slot, 0);
  BtlvMcss_OnAnimationEnd(slot, 0);
  EXPECT_EQ(s->task, nullptr);
  BtlvMcss_OnAnimationEnd(slot, 0);
  ASSERT_NE(s->task, nullptr);
  EXPECT_EQ(limits, (std::vector<u32>{3, 2, 1}));
  EXPECT_EQ((s->state & BTLV_MCSS_STATE_IDLE_MASK) >> BTLV_MCSS_STATE_IDLE_SHIFT, 3u);
  // The wait is drawn from the kit's waits (index 2: 90 frames).
  int frames = 0;
  while (s->task && frames < m2test::kBattleFrames) {
    Frame();
    frames++;
  }
  EXPECT_EQ(frames, 91);
  EXPECT_TRUE(s->sprite->mcAnim.animCtrl.bActive) << "the whole picture moves again";

  // A move script loaded: no idle animation, and a running one stops.
  gScripted = true;
  gScriptKind = 0;
  gDraw = [](u32) { return 0u; };
  BtlvMcss_OnAnimationEnd(slot, 0);
  EXPECT_EQ(s->task, nullptr);
  gScriptKind = 1;
  BtlvMcss_OnAnimationEnd(slot, 0);
  ASSERT_NE(s->task, nullptr) << "an effect's script lets it play";
  Frame();
  gScriptKind = 0;
  Frame();
  EXPECT_EQ(s->task, nullptr);
}

TEST_F(Motion, ASpriteWithoutIdleNodesRestartsItsAnimationInstead) {
  BtlvMcss *m = Make(0, {1});
  BtlvMcssSlot *s = SlotOf(m, 1);
  // The kit's front of species 1 with 255 idle nodes (member 700).
  MCSSLoadInfo info = s->loadInfo;
  info.quadFile = 700;
  BtlvMcss_ReloadSprite(m, 1, &info);
  BtlvMcss_SetSubstitute(m, 1, FALSE, FALSE);
  ASSERT_EQ(MCSS_GetIdleNodeCount(s->sprite), 255);
  gDraw = [](u32) { return 0u; };
  // Ends come by themselves as the looping animation runs.
  bool restarted = false;
  for (int n = 0; n < 200 && !restarted; n++) {
    Frame();
    restarted = (s->state & BTLV_MCSS_STATE_RESTART) != 0;
    EXPECT_EQ(s->task, nullptr) << "never an idle animation";
  }
  ASSERT_TRUE(restarted);
  Frame();
  EXPECT_FALSE(s->state & BTLV_MCSS_STATE_RESTART) << "the next frame restarts it";
  EXPECT_EQ(s->task, nullptr);
}

} // namespace btlv_mcss_motion_test
