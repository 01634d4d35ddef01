// The trainers on the battlefield: sliding in with their side's ground at
// the battle's start and playing their opening pose, throwing a ball in
// place or sliding off while the ball that sends their creature out is
// let go, sliding out of the screen and back in. Each keeps its own place
// and moves the trainer's sprite there when it has one. And the health
// boxes sliding in and out, each its own task's record.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_sprites.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/healthbox.h"
#include "f/player.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {

// The sides' grounds at rest; a trainer's steps, where it is off screen
// and where its prepared ball is let go; the player's background's scroll.
enum : s32 { kEnemyGroundX = 192, kPlayerGroundX = 64, kGroundStep = 8, kTrainerStep = 5 };
enum : s32 { kEnemyGoneX = 296, kPlayerGoneX = -39, kReleaseX = 160, kNotPlaced = 0x7FFF };
enum : s32 { kBackScroll = 132, kScrollStep = 4, kScrollSteps = 33 };
enum : u32 { kSlideWait = 28, kBackSprites = 10, kThrowFrames = 6, kReleaseFrame = 3, kThrowEndFrame = 4 };
enum : u32 { kAfterThrowWait = 8, kPartnerDelay = 12, kThrowSound = 1802, kLinkClassBase = 103, kThrowMode = 4 };
// The trainer's resources by battler type, on the sprite manager.
enum : u32 { kTrainerCharId = 20015, kTrainerPlttId = 20010, kTrainerCellId = 20007, kBallLayer = 3 };

// The ball's place beside the trainer on each frame of the throw, by the
// trainer's back picture; dx 0x7FFF: not placed on that frame.
QZ_MACHDATA s16 sTrainerThrowBallOffsets[kBackSprites][kThrowFrames][2];
QZ_ASSET(QZ_GAME_CODE, "battle_display_trainer_sTrainerThrowBallOffsets", sTrainerThrowBallOffsets, "s16")
// Where a trainer sliding back in starts, by side.
QZ_MACHDATA s16 gSlideTrainerInCoords[2][3];
QZ_ASSET(QZ_GAME_CODE, "battle_display_trainer_gSlideTrainerInCoords", gSlideTrainerInCoords, "s16")

// The balls of the throw kinds: thrown in place (kinds 1-4, any kind past
// 4 as 1) with their flight, their motion at release, the item and the
// sound; kind 0 lets the prepared ball go as the trainer slides off.
struct ThrowKind {
  u32 type, release, ball, sound;
};
constexpr ThrowKind kThrowKinds[5] = {{0, 0, 0, 0}, {15, 3, 5, 0}, {12, 0, 273, kThrowSound}, {13, 0, 274, kThrowSound},
                                      {15, 3, 272, 0}};

bool Enemy(u32 type) { return type & 1; }

s16 X(ManagedSprite *s, s16 otherwise) {
  if (!s) return otherwise;
  s16 x, y;
  ManagedSprite_GetPositionXY(s, &x, &y);
  return x;
}
void SetX(ManagedSprite *s, s16 x) {
  if (!s) return;
  s16 oldX, y;
  ManagedSprite_GetPositionXY(s, &oldX, &y);
  ManagedSprite_SetPositionXY(s, x, y);
}

// The trainer's resources of a battler type's slot.
void UnloadTrainer(BattleSystem *sys, u32 battlerType) {
  if (SpriteManager *manager = BattleSystem_GetSpriteManager(sys)) {
    SpriteManager_UnloadCharObjById(manager, (s32)(kTrainerCharId + battlerType));
    SpriteManager_UnloadPlttObjById(manager, (s32)(kTrainerPlttId + battlerType));
    SpriteManager_UnloadCellObjById(manager, (s32)(kTrainerCellId + battlerType));
    SpriteManager_UnloadAnimObjById(manager, (s32)(kTrainerCellId + battlerType));
  }
}

// The trainer's sprite and its five resources.
void DeleteTrainer(BattleSystem *sys, BattlerData *data) {
  if (!data->trainerSprite) return;
  Sprite_DeleteAndFreeResources(data->trainerSprite);
  data->trainerSprite = nullptr;
  UnloadTrainer(sys, data->battlerType);
}

void StartPose(ManagedSprite *s, u32 anim) {
  if (!s) return;
  ManagedSprite_SetAnim(s, anim);
  ManagedSprite_SetAnimateFlag(s, 1);
}

u32 Anims(ManagedSprite *s) { return s ? ManagedSprite_GetNumFrames(s) : 0; }

// ---------------------------------------------------------------- encounter

void Task_SetTrainerEncounter(SysTask *task, void *param) {
  auto *t = (BattleTrainerEncounter *)param;
  BattleSystem *sys = t->head.battleSystem;
  const u32 type = t->battlerType, battleType = BattleSystem_GetBattleType(sys);
  // The player's side's background comes back as its trainer slides in.
  if ((type == 0 || type == 2) && t->scrollCount < kScrollSteps && t->head.state >= 2) {
    if (BgConfig *bg = BattleSystem_GetBgConfig(sys)) Bg_SetOffset(bg, kBallLayer, BG_OP_ADD_X, kScrollStep);
    t->scrollCount++;
  }
  switch (t->head.state) {
    case 0:
      if (Anims(t->trainerSprite) > 2) ManagedSprite_SetAnim(t->trainerSprite, 2);
      t->wait = kSlideWait;
      t->head.state = 1;
      [[fallthrough]];
    case 1:
      if (--t->wait) return;
      t->head.state = 2;
      [[fallthrough]];
    case 2: {
      const bool same = battleType == 3 || battleType == 0x83 || battleType == 7 || (!Enemy(type) && battleType == 0x13);
      s32 x;
      if (Enemy(type)) {
        t->groundX = t->groundX < kEnemyGroundX ? (s16)(t->groundX + kGroundStep) : (s16)kEnemyGroundX;
        x = type == 1 || (type == 3 && same) ? t->groundX : type == 3 ? t->groundX + 24 : t->groundX - 16;
      } else {
        t->groundX = t->groundX > kPlayerGroundX ? (s16)(t->groundX - kGroundStep) : (s16)kPlayerGroundX;
        x = type == 0 || (type == 2 && same) ? t->groundX : type == 2 ? t->groundX - 24 : t->groundX + 16;
      }
      // The side's first trainer moves the patch; the second only follows.
      if (type < 4) BattleDisplay_PlaceTerrain(sys, type, t->groundX);
      SetX(t->trainerSprite, (s16)x);
      // A trainer whose place its ground never brings it to (another
      // machine may ask for any battler's entrance) stops with the ground.
      const bool reached = Enemy(type) ? x >= t->targetX : x <= t->targetX;
      if (!reached && t->groundX != (Enemy(type) ? kEnemyGroundX : kPlayerGroundX)) return;
      if (reached) SetX(t->trainerSprite, t->targetX);
      if (type < 4) {
        t->groundX = (s16)(Enemy(type) ? kEnemyGroundX : kPlayerGroundX);
        BattleDisplay_PlaceTerrain(sys, type, t->groundX);
      }
      if (!Enemy(type) || Anims(t->trainerSprite) < 2) {
        t->head.state = 4;
        return;
      }
      ManagedSprite_SetAnim(t->trainerSprite, 1);
      t->flags &= ~1u;
      t->head.state = 3;
      return;
    }
    case 3:
      if (t->trainerSprite && ManagedSprite_IsAnimated(t->trainerSprite) &&
          !BattleDisplay_AdvanceTrainerThrowAnim(t, t->trainerSprite))
        return;
      t->head.state = 4;
      [[fallthrough]];
    default: BattleDisplay_EndTask(task, &t->head); return;
  }
}

// ---------------------------------------------------------------- throw

struct ThrowTask {
  BattleDisplayTask head;
  u8 battlerType;
  u32 backSprite;
  u32 kind;
  u32 wait;
  u32 release;
  s16 x;
};

const s16 *BallOffset(const ThrowTask *t, u32 frame) {
  if (t->backSprite >= kBackSprites || frame >= kThrowFrames) return nullptr;
  const s16 *o = sTrainerThrowBallOffsets[t->backSprite][frame];
  return o[0] == kNotPlaced ? nullptr : o;
}

void PlaceBall(void *ballThrow, ManagedSprite *trainer, const s16 *offset) {
  s16 x = 0, y = 0;
  if (trainer) ManagedSprite_GetPositionXY(trainer, &x, &y);
  BallThrow_SetPosition(ballThrow, (s16)(x + offset[0]), (s16)(y + offset[1]));
}

// Let go: the ball goes into its last motion and animates.
void Release(void *ballThrow) {
  ov12_02237E0C(ballThrow, 1);
  BallThrow_SetMotion(ballThrow, 0);
  ov12_02237E30(ballThrow, 1);
}

// A ball still held goes into the kind's flight.
void ThrowHeldBall(const ThrowTask *t, void *ballThrow) {
  if (!ballThrow || ov12_02237890(ballThrow) == t->release) return;
  BallThrow_SetMotion(ballThrow, t->release);
  ov12_02237E40(ballThrow, 1);
  ov12_02237E30(ballThrow, 1);
  if (t->release != 3) Sound_PlayEffect(kThrowSound);
}

BattlerData *PartnerData(BattleSystem *sys, u32 battler) {
  const u32 type = BattleSystem_GetBattleType(sys);
  if (!(type & BT_DOUBLE) || (type & BT_FOUR_PARTIES)) return nullptr;
  const u32 partner = BattleSystem_GetPartner(sys, battler);
  return partner != battler ? BattleSystem_GetBattlerData(sys, partner) : nullptr;
}

void Task_ThrowTrainerBall(SysTask *task, void *param) {
  auto *t = (ThrowTask *)param;
  BattleSystem *sys = t->head.battleSystem;
  BattlerData *data = t->head.battlerData;
  ManagedSprite *trainer = data->trainerSprite;
  switch (t->head.state) {
    case 0: {
      if (t->kind == 0) {
        t->head.state = 1;
        return;
      }
      const ThrowKind &k = kThrowKinds[t->kind];
      BallThrowParams p;
      std::memset(&p, 0, sizeof p);
      p.kind = (s32)k.type;
      p.heapId = HEAP_BATTLE;
      p.mode = kThrowMode;
      p.battler = t->head.battler;
      p.ballItem = (s32)k.ball;
      p.spriteSystem = BattleSystem_GetSpriteSystem(sys);
      p.paletteData = BattleSystem_GetPaletteData(sys);
      // The ball made ready for the send-out gives way: kept, its sprites
      // would stay drawn with nothing left to free them.
      if (data->ballThrow) ov12_0223783C(data->ballThrow);
      data->ballThrow = ov12_02237728(&p);
      if (data->ballThrow) {
        ov12_02237E34(data->ballThrow, 100);
        ov12_02237E40(data->ballThrow, 2);
        ov12_02237E30(data->ballThrow, 0);
      }
      StartPose(trainer, 1);
      t->head.state = 3;
      return;
    }
    case 3: {
      // Without a trainer to follow, the pose is over at once and the ball
      // is thrown from where it was made: held, it would never stop.
      const u32 f = trainer ? (u32)ManagedSprite_GetAnimationFrame(trainer) : (u32)kThrowEndFrame;
      if (!trainer) ThrowHeldBall(t, data->ballThrow);
      if (f == kThrowEndFrame) {
        t->wait = kAfterThrowWait;
        t->head.state = 4;
        return;
      }
      const s16 *o = BallOffset(t, f);
      if (!data->ballThrow || !o) return;
      PlaceBall(data->ballThrow, trainer, o);
      if (f == kReleaseFrame) ThrowHeldBall(t, data->ballThrow);
      return;
    }
    case 4:
      if (--t->wait) return;
      // A ball that stays is the send-out's to open.
      t->head.state = t->release == 3 ? 6 : 5;
      return;
    case 5:
      if (data->ballThrow && ov12_022377F8(data->ballThrow)) return;
      if (data->ballThrow) ov12_0223783C(data->ballThrow), data->ballThrow = nullptr;
      t->head.state = 6;
      return;
    case 1:
      if (Enemy(t->battlerType)) {
        t->x = (s16)(X(trainer, t->x) + kTrainerStep);
        SetX(trainer, t->x);
        void *ball = data->ballThrow;
        if (t->x >= kReleaseX && ball && ov12_02237890(ball) != 0) {
          ov12_02237E0C(ball, 1);
          BallThrow_SetMotion(ball, 0);
          if (BattlerData *partner = PartnerData(sys, t->head.battler); partner && partner->ballThrow) {
            ov12_02237E0C(partner->ballThrow, 1);
            BallThrow_SetMotion(partner->ballThrow, 0);
            BallThrow_SetStartDelay(partner->ballThrow, kPartnerDelay);
          }
        }
        if ((!ball || ov12_02237890(ball) == 0) && t->x >= kEnemyGoneX) {
          DeleteTrainer(sys, data);
          t->head.state = 6;
        }
        return;
      }
      StartPose(trainer, 1);
      t->head.state = 2;
      return;
    case 2: {
      t->x = (s16)(X(trainer, t->x) - kTrainerStep);
      SetX(trainer, t->x);
      const u32 f = trainer ? (u32)ManagedSprite_GetAnimationFrame(trainer) : (u32)kThrowFrames;
      const s16 *o = BallOffset(t, f);
      // With no trainer shown its ball is let go where it waits.
      if (void *ball = data->ballThrow; ball && !trainer && ov12_02237890(ball) != 0) {
        Release(ball);
        if (BattlerData *partner = PartnerData(sys, t->head.battler); partner && partner->ballThrow)
          Release(partner->ballThrow);
      }
      if (void *ball = data->ballThrow; ball && o) {
        ov12_02237E0C(ball, 1);
        PlaceBall(ball, trainer, o);
        if (f == kReleaseFrame && ov12_02237890(ball) != 0) {
          Release(ball);
          if (BattlerData *partner = PartnerData(sys, t->head.battler); partner && partner->ballThrow) {
            PlaceBall(partner->ballThrow, trainer, o);
            Release(partner->ballThrow);
          }
        }
      }
      if (t->x >= kPlayerGoneX) return;
      DeleteTrainer(sys, data);
      t->head.state = 6;
      return;
    }
    default: BattleDisplay_EndTask(task, &t->head); return;
  }
}

// ---------------------------------------------------------------- slides

// A trainer's slide: where it is and where it stops.
struct SlideTask {
  BattleDisplayTask head;
  s16 x, targetX;
  u8 battlerType;
};

void Task_SlideTrainerOut(SysTask *task, void *param) {
  auto *t = (SlideTask *)param;
  BattlerData *data = t->head.battlerData;
  const bool enemy = Enemy(t->battlerType);
  if (t->head.state == 0) {
    t->x = (s16)(X(data->trainerSprite, t->x) + (enemy ? kTrainerStep : -kTrainerStep));
    SetX(data->trainerSprite, t->x);
    if (!data->trainerSprite || (enemy ? t->x >= kEnemyGoneX : t->x < kPlayerGoneX)) t->head.state = 1;
    return;
  }
  DeleteTrainer(t->head.battleSystem, data);
  BattleDisplay_EndTask(task, &t->head);
}

void Task_SlideTrainerIn(SysTask *task, void *param) {
  auto *t = (SlideTask *)param;
  if (t->head.state == 0) {
    const bool enemy = Enemy(t->battlerType);
    t->x = (s16)(t->x + (enemy ? -kTrainerStep : kTrainerStep));
    if (enemy ? t->x <= t->targetX : t->x >= t->targetX) t->x = t->targetX, t->head.state = 1;
    SetX(t->head.battlerData->trainerSprite, t->x);
    return;
  }
  BattleDisplay_EndTask(task, &t->head);
}

u32 Word16(const u8 *p) { return (u32)(p[0] | p[1] << 8); }
u32 Word32(const u8 *p) { return Word16(p) | Word16(p + 2) << 16; }

// ---------------------------------------------------------------- health boxes

// A box with nothing drawn has nothing to slide.
bool Slides(Healthbox *box) { return box->mainSprite != nullptr; }


void Task_SlideHealthBoxIn(SysTask *task, void *param) {
  auto *box = (Healthbox *)param;
  switch (box->taskState) {
    case 0:
      if (box->slideDelay > 0) {
        box->slideDelay--;
        return;
      }
      if (Slides(box)) HealthBox_Scroll(box, 0), HealthBox_Enable(box, 1);
      box->taskState = 1;
      return;
    case 1:
      if (Slides(box) && !(box->flags & HEALTHBOX_SCROLL_DONE)) return;
      box->taskState = 2;
      return;
    default: BattleDisplay_EndHealthBoxTask(task, box); return;
  }
}

void Task_SlideHealthBoxOut(SysTask *task, void *param) {
  auto *box = (Healthbox *)param;
  if (box->taskState == 0) {
    if (Slides(box) && !(box->flags & HEALTHBOX_SCROLL_DONE)) return;
    box->taskState = 1;
    return;
  }
  BattleDisplay_EndHealthBoxTask(task, box);
  if (Slides(box)) HealthBox_Enable(box, 0);
}

}  // namespace

void BattleDisplay_StartHealthBoxTask(BattleSystem *sys, Healthbox *box, SysTaskFunc func) {
  box->task = SysTask_Start(func, box, BATTLE_DISPLAY_HEALTHBOX_PRIORITY);
  if (box->task) return;
  BattleController_EmitClearCommand(sys, box->battler, box->command);
}

void BattleDisplay_EndHealthBoxTask(SysTask *task, Healthbox *box) {
  BattleController_EmitClearCommand(box->battleSys, box->battler, box->command);
  box->task = nullptr;
  SysTask_Done(task);
}

void BattleDisplay_TakeHealthBoxData(Healthbox *box, BattleSystem *sys, BattlerData *data, const u8 *payload) {
  box->taskState = 0;
  box->battleSys = sys;
  box->battler = data->battler;
  box->kind = HealthBox_Type(data->battlerType, BattleSystem_GetBattleType(sys));
  box->command = payload[0];
  box->curHP = (s32)Word16(payload + 2);
  box->maxHP = (s32)Word16(payload + 4);
  box->hpChange = 0;
  box->level = payload[1];
  box->gender = (payload[7] >> 5) & 3;
  box->status = payload[7] & 0x1F;
  box->caughtSpecies = payload[7] >> 7;
  box->curExp = (s32)Word32(payload + 8);
  box->maxExp = (s32)Word32(payload + 12);
  box->partySlot = payload[6];
  box->ballCount = payload[16];
}

void BattleDisplay_InitTaskSlideHealthBoxIn(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  Healthbox *box = BattlerData_GetHealthBox(data);
  BattleDisplay_TakeHealthBoxData(box, sys, data, payload);
  box->slideDelay = payload[20];
  if (Slides(box)) {
    HealthBox_Enable(box, 0);
    HealthBox_DrawInfo(box, (u32)box->curHP, HEALTHBOX_ALL);
  }
  BattleDisplay_StartHealthBoxTask(sys, box, Task_SlideHealthBoxIn);
}

void BattleDisplay_InitTaskSlideHealthBoxOut(BattleSystem *sys, BattlerData *data) {
  Healthbox *box = BattlerData_GetHealthBox(data);
  box->taskState = 0;
  box->battleSys = sys;
  box->battler = data->battler;
  box->command = data->commandBuffer[0];
  if (Slides(box)) HealthBox_Scroll(box, 1);
  BattleDisplay_StartHealthBoxTask(sys, box, Task_SlideHealthBoxOut);
}

u8 BattleDisplay_GetLinkTrainerClass(BattleSystem *sys, u32 battler, u32 trainerClass) {
  if ((BattleSystem_GetBattleType(sys) & BT_LINK) && trainerClass <= 1) {
    const TrainerInfo *info = BattleSystem_GetTrainerInfo(sys, battler);
    if (info && TrainerInfo_GameCode(info) == 0) return (u8)(trainerClass + kLinkClassBase);
  }
  return (u8)trainerClass;
}

ManagedSprite *BattleDisplay_NewManagedSpriteTrainer(BattleSystem *sys, u32 positionIndex, u32 trainerClass,
                                                     u32 battlerType, s16 x, s16 y) {
  auto *system = (SpriteSystem *)BattleSystem_GetSpriteSystem(sys);
  SpriteManager *manager = BattleSystem_GetSpriteManager(sys);
  if (!system || !manager) return nullptr;
  ManagedSprite *s = SpriteSystem_NewManagedSpriteTrainer(system, manager, (PaletteData *)BattleSystem_GetPaletteData(sys),
                                                          x, y, trainerClass, (positionIndex & 1) ? 2 : 0, battlerType,
                                                          HEAP_BATTLE);
  // A picture whose resources are missing is never made: the trainer is
  // not shown, and what did load goes back.
  s = KeepMadeSprite(s);
  if (!s) UnloadTrainer(sys, battlerType);
  return s;
}

void BattleDisplay_InitTaskSetTrainerEncounter(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (BattleTrainerEncounter *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(BattleTrainerEncounter));
  if (!t) return;
  const u32 type = data->battlerType < BATTLE_DISPLAY_TYPES ? data->battlerType : 0, side = type & 1;
  const u32 battleType = BattleSystem_GetBattleType(sys);
  t->battlerType = type;
  t->groundX = gEncounterCoords[side][0];
  BattleDisplay_PlaceTerrain(sys, type, t->groundX);
  // One trainer's two creatures share its place.
  const u32 position = (battleType & BT_FOUR_PARTIES) || ((battleType & BT_TWO_FOES) && side) ? type : side;
  const u32 trainerClass = BattleDisplay_GetLinkTrainerClass(sys, data->battler, Word16(payload + 2) & 0xFF);
  data->trainerSprite = BattleDisplay_NewManagedSpriteTrainer(sys, position, trainerClass, type,
                                                              gEncounterCoords[position][0], gEncounterCoords[position][1]);
  t->trainerSprite = data->trainerSprite;
  t->targetX = gBattlerEncounterX[position][0];
  if (type == 0 || type == 2)
    if (BgConfig *bg = BattleSystem_GetBgConfig(sys)) Bg_SetOffset(bg, kBallLayer, BG_OP_SUB_X, kBackScroll);
  BattleDisplay_StartTask(Task_SetTrainerEncounter, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskThrowTrainerBall(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (ThrowTask *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(ThrowTask));
  if (!t) return;
  t->battlerType = data->battlerType;
  t->kind = payload[1] > 4 ? 1 : payload[1];
  t->release = kThrowKinds[t->kind].release;
  t->x = X(data->trainerSprite, gBattlerEncounterX[data->battlerType & 1][0]);
  if (!Enemy(data->battlerType)) {
    const TrainerData *trainer = BattleSystem_GetTrainer(sys, data->battler);
    const u32 trainerClass = BattleDisplay_GetLinkTrainerClass(sys, data->battler, trainer ? trainer->trainerClass : 0);
    t->backSprite = SpriteSystem_TrainerClassBackSpriteIndex(trainerClass);
  }
  BattleDisplay_StartTask(Task_ThrowTrainerBall, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskSlideTrainerOut(BattleSystem *sys, BattlerData *data) {
  auto *t = (SlideTask *)BattleDisplay_NewTask(sys, data, data->commandBuffer[0], sizeof(SlideTask));
  if (!t) return;
  t->battlerType = data->battlerType;
  t->x = X(data->trainerSprite, 0);
  BattleDisplay_StartTask(Task_SlideTrainerOut, &t->head, BATTLE_DISPLAY_PRIORITY);
}

void BattleDisplay_InitTaskSlideTrainerIn(BattleSystem *sys, BattlerData *data, const u8 *payload) {
  auto *t = (SlideTask *)BattleDisplay_NewTask(sys, data, payload[0], sizeof(SlideTask));
  if (!t) return;
  const u32 side = data->battlerType & 1;
  // The end place is one of the side's two; another machine's number past
  // them takes the first.
  u32 position = Word16(payload + 4) | Word16(payload + 6) << 16;
  if (position > 1) position = 0;
  t->battlerType = data->battlerType;
  t->x = gSlideTrainerInCoords[side][0];
  t->targetX = gBattlerEncounterX[side][position];
  DeleteTrainer(sys, data);
  data->trainerSprite = BattleDisplay_NewManagedSpriteTrainer(sys, side, Word16(payload + 2), data->battlerType, t->x,
                                                              gSlideTrainerInCoords[side][1]);
  BattleDisplay_StartTask(Task_SlideTrainerIn, &t->head, BATTLE_DISPLAY_PRIORITY);
}

}  // namespace QZ_NS
