// Creatures leaving the battlefield: recalled into their ball, or drawn
// into the ball that catches them. The creature is tinted with its ball's
// colour and shrinks away; the recall's ball flies back meanwhile.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

enum : u32 {
  kBalls = 17,
  kScaleFull = 256,
  kScaleStep = 32,
  kBallSound = 1798,
  kRecallThrowMode = 5,
};
enum : s32 { kPan = 117 };

// The colour a creature is tinted with while it leaves or enters its
// ball, by ball item.
QZ_MACHDATA u16 sFadeColors[kBalls];
QZ_ASSET(QZ_GAME_CODE, "battle_display_voskel_sFadeColors", sFadeColors, "u16")

u16 BallColor(u32 ball) { return ball < kBalls ? sFadeColors[ball] : 0; }
s32 PanOf(u32 battlerType) { return (battlerType & 1) ? kPan : -kPan; }

// One step of shrinking: false once the creature is gone (deleted, and
// the record's pointer cleared).
bool Shrink(BattlerData *data, s32 yOffset) {
  VoskelSprite *s = data->voskelSprite;
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, -(s32)kScaleStep);
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, -(s32)kScaleStep);
  VoskelSprite_CalcScaledYOffset(s, yOffset);
  if (VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X) > 0) return true;
  VoskelSprite_Delete(s);
  data->voskelSprite = nullptr;
  return false;
}

// ---------------------------------------------------------------- capture ball

struct CaptureBallTask {
  BattleDisplayTask head;
  u8 battlerType;
  u8 rise;
};

void Task_OpenCaptureBall(SysTask *task, void *param) {
  auto *t = (CaptureBallTask *)param;
  BattlerData *data = t->head.battlerData;
  if (t->head.state == 0 && data->voskelSprite) {
    VoskelSprite *s = data->voskelSprite;
    VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, -(s32)kScaleStep);
    VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, -(s32)kScaleStep);
    // The creature's own height above the ground, taken back as it goes.
    if (t->rise > 0) t->rise--, VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_Y, -1);
    if (VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X) > 0) return;
    VoskelSprite_Delete(s);
    data->voskelSprite = nullptr;
    t->head.state = 1;
    return;
  }
  BattleDisplay_EndTask(task, &t->head);
}

// ---------------------------------------------------------------- recall

struct RecallTask {
  BattleDisplayTask head;
  void *ballThrow;
  u8 battlerType;
  u8 yOffset;
  u16 ball;
  u32 substitute;
};

enum RecallState : u8 { RECALL_START, RECALL_FADE = 5, RECALL_SHRINK, RECALL_BALL, RECALL_DONE };

void StartRecallThrow(RecallTask *t) {
  BattleSystem *sys = t->head.battleSystem;
  BallThrowParams p;
  std::memset(&p, 0, sizeof p);
  p.kind = (t->battlerType & 1) ? (s32)BattlerData_BallThrowType(t->battlerType) : 0;
  p.heapId = HEAP_BATTLE;
  p.mode = kRecallThrowMode;
  p.battler = t->head.battler;
  p.ballItem = t->ball;
  p.flag1 = 1;
  p.spriteSystem = BattleSystem_GetSpriteSystem(sys);
  p.paletteData = BattleSystem_GetPaletteData(sys);
  t->ballThrow = ov12_02237728(&p);
}

void Task_ReturnVoskel(SysTask *task, void *param) {
  auto *t = (RecallTask *)param;
  BattlerData *data = t->head.battlerData;
  switch (t->head.state) {
    case RECALL_START:
      // Behind a substitute the battler shows the doll; it goes as the
      // creature does.
      if (t->substitute) data->behindSubstitute = 0;
      StartRecallThrow(t);
      if (data->voskelSprite) VoskelSprite_StartFade(data->voskelSprite, 0, 16, 0, BallColor(t->ball));
      Sound_PlayPannedEffect(kBallSound, PanOf(t->battlerType));
      t->head.state = RECALL_FADE;
      return;
    case RECALL_FADE:
      if (data->voskelSprite && VoskelSprite_IsFadeActive(data->voskelSprite)) return;
      t->head.state = RECALL_SHRINK;
      [[fallthrough]];
    case RECALL_SHRINK:
      if (data->voskelSprite && Shrink(data, t->yOffset)) return;
      t->head.state = RECALL_BALL;
      return;
    case RECALL_BALL:
      if (t->ballThrow && ov12_022377F8(t->ballThrow)) return;
      if (t->ballThrow) ov12_0223783C(t->ballThrow), t->ballThrow = nullptr;
      t->head.state = RECALL_DONE;
      return;
    default: BattleDisplay_EndTask(task, &t->head); return;
  }
}

u32 Word16(const u8 *p) { return (u32)(p[0] | p[1] << 8); }
u32 Word32(const u8 *p) { return Word16(p) | Word16(p + 2) << 16; }

}  // namespace

void BattleDisplay_InitTaskOpenCaptureBall(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (CaptureBallTask *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(CaptureBallTask));
  if (!t) return;
  t->battlerType = data->battlerType;
  t->rise = payload[1];
  if (VoskelSprite *s = data->voskelSprite) {
    VoskelSprite_StartFade(s, 0, 16, 0, BallColor(Word16(payload + 2)));
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SHADOW_SCALES, 1);
  }
  BattleDisplay_StartTask(Task_OpenCaptureBall, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskReturnVoskel(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (RecallTask *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(RecallTask));
  if (!t) return;
  t->battlerType = data->battlerType;
  t->yOffset = payload[1];
  t->ball = (u16)Word16(payload + 2);
  t->substitute = Word32(payload + 4);
  BattleDisplay_StartTask(Task_ReturnVoskel, &t->head, BATTLE_DISPLAY_PRIORITY);
}

}  // namespace QZ_NS
