// The battle effect system's operations that the upper-screen unit calls:
// gauges, creature and trainer sprites, effect scripts and their busy state.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BtlMainWork;
struct BattleVren;
struct PartyVsk;
struct PaletteFade;
struct QJL_TCBMgr;
struct QJL_TCB;
struct QJL_Font;
struct BtlvScu;
struct BtlvCamera;
struct BtlvEffvm;
struct BtlvMcss;
struct BtlvStage;
struct BtlvField;
struct BtlvClact;
struct BtlvGauge;
struct BtlvTimer;
struct BtlvBg;
struct BtlvBGauge;

// A move animation as the effect system takes it (view position 255: none).
struct BtlvMoveRequest {
  u16 move;
  u8 atkPos;
  u8 defPos;
  u32 animType;
  u32 variant;
  u32 extra;
};

enum : u32 {
  BTLV_EFFECT_TASKS = 32,
  BTLV_EFFECT_TRAINERS = 8,  // trainer slots of positions 8-15
  BTLV_EFFECT_ABILITIES = 8,
  BTLV_EFFECT_NO_POS = 255,
  BTLV_EFFECT_IDLE_OFF = 0,
  BTLV_EFFECT_IDLE_COMMAND = 2,
  BTLV_EFFECT_IDLE_WAIT_MSG = 3,
  BTLV_EFFECT_REQ_BUSY = 0x3FFFF,  // damage blinks, sprite changes, rotations
  BTLV_EFFECT_STATE_SHIFT = 18,
  BTLV_EFFECT_MUTE_SE = 1u << 26,
};

// What the effect system is made from.
struct BtlvEffectSetup {
  s32 battleStyle;
  s32 battleType;
  u32 bgType;
  u32 bgAttr;
  u8 weather;
  u8 season;
  u16 zone;
  u8 hour;
  u8 minute;
  s16 trainerClasses[4];  // the player, opponent 0, the player's partner, opponent 1
  s32 multi;
  BtlvScu *scu;
  BtlMainWork *mainModule;  // none for the companion-world catch
  u16 studioMode;
  u16 studioRule;
  s32 studioFlag;
};

typedef void (*BtlvEffectTaskEnd)(QJL_TCB *task);

struct BtlvEffectTaskSlot {
  QJL_TCB *task;
  BtlvEffectTaskEnd end;
  s32 group;
};

struct BtlvEffect {
  QJL_TCBMgr *tasks;
  void *taskMemory;
  BtlvEffectTaskSlot slots[BTLV_EFFECT_TASKS];
  BtlvEffvm *effvm;
  PaletteFade *fade;
  BtlvMcss *mcss;
  BtlvStage *stage;
  BtlvField *field;
  BtlvCamera *camera;
  BtlvClact *clact;
  BtlvGauge *gauge;
  BtlvBGauge *ballGauges[2];
  BtlvTimer *timer;
  BtlvBg *bg;
  QJL_TCB *vblankTask;
  BtlvEffectSetup setup;
  s32 busy;
  u32 requests;
  HeapID heap;
  s32 bgmChanged;
  s32 trainers[BTLV_EFFECT_TRAINERS];
  s32 abilities[BTLV_EFFECT_ABILITIES];
  s32 idleMode;
  s32 idlePhase;
  s32 idleCounter;
  s32 idleWait;
  s32 lastIdleEntry;
};

BtlvEffectSetup *BtlvEffect_Create(s32 style, s32 type, const void *fieldSituation, s32 multi,
                                   const s16 *trainerClasses, BtlMainWork *mainModule, BtlvScu *scu, HeapID heap);
BtlvEffect *BtlvEffect_GetInstance(void);
u32 BtlvEffect_PosBit(u32 pos);
void BtlvEffect_AddTask(QJL_TCB *task, BtlvEffectTaskEnd end, s32 group);
void BtlvEffect_EndTask(QJL_TCB *task);
void BtlvEffect_EndTaskGroup(s32 group);
BOOL BtlvEffect_GetMuteSE(void);
u32 BtlvEffect_GetAbility(u32 pos);
// A trainer sprite of the type at position 8-13, placed at (x, y, z) unless all are 0.
void BtlvEffect_SetTrainer(u32 trainerType, u32 viewPos, s32 x, s32 y, s32 z);
void BtlvEffect_DelTrainer(u32 pos);
s32 BtlvEffect_GetTrainerIndex(u32 pos);
void BtlvEffect_SetVoskelReverse(BOOL flag);
BtlvCamera *BtlvEffect_GetCamera(void);
BtlvMcss *BtlvEffect_GetMcss(void);
BtlvStage *BtlvEffect_GetStage(void);
BtlvEffvm *BtlvEffect_GetEffvm(void);
BtlvBg *BtlvEffect_GetBg(void);
s32 BtlvEffect_GetBattleStyle(void);
s32 BtlvEffect_GetBattleType(void);
BOOL BtlvEffect_IsMulti(void);
s32 BtlvEffect_GetTrainerType(u32 trainerIndex);
BtlMainWork *BtlvEffect_GetMainModule(void);
BtlvScu *BtlvEffect_GetScu(void);
// The core's screen-control unit is going: a running script ends while it is
// still there, and nothing reads it afterwards.
void BtlvEffect_ForgetScu(const BtlvScu *scu);

void BtlvEffect_AddGauge(BtlMainWork *work, BattleVren *creature, u32 viewPos);
void BtlvEffect_DelGauge(u32 viewPos);
void BtlvEffect_CalcGaugeHP(u32 viewPos, s32 hp);
void BtlvEffect_CalcGaugeHPAtOnce(u32 viewPos, s32 hp);
BOOL BtlvEffect_CheckExecuteGauge(void);
void BtlvEffect_SetNoPinchBgm(u32 flag);
void BtlvEffect_SetGaugeStatus(u32 status, u32 viewPos);
// Music the battle asks for: either ends the pinch music and keeps the
// gauges from switching to it again.
void BtlvEffect_PlayBgm(u32 bgm);
void BtlvEffect_PlayBgmNoPinch(u32 bgm);
BOOL BtlvEffect_IsPinchBgm(void);
void BtlvEffect_ReserveBgm(u32 bgm);
void BtlvEffect_AddVoskel(PartyVsk *data, u32 viewPos);
void BtlvEffect_DelVoskel(u32 viewPos);
void BtlvEffect_ChangeSprite(PartyVsk *data, u32 viewPos);
void BtlvEffect_StartChangeSprite(PartyVsk *data, u32 viewPos);
void BtlvEffect_StartDamage(u32 viewPos, u16 move);
void BtlvEffect_StartEffect23B(u32 viewPos);
void BtlvEffect_StartPos(u32 viewPos, u32 effect);
void BtlvEffect_StartMove(const BtlvMoveRequest *request);
BOOL BtlvEffect_IsBusy(void);
void BtlvEffect_ClearVoices(void);
void BtlvEffect_SetAbility(u32 pos, u16 ability);
void BtlvEffect_SetTimerVisible(u32 timer, BOOL visible, u32 flag);
// Timer 0 the game's clock, 1 the command selection's.
BOOL BtlvEffect_IsTimeUp(u32 timer);
PaletteFade *BtlvEffect_GetPaletteFade(void);
QJL_TCBMgr *BtlvEffect_GetTCBManager(void);
void BtlvEffect_SetMuteSE(BOOL mute);
void BtlvEffect_ReleaseVoices(void);
// The battle field layer's fades (target 1 the field), hiding and reload.
void BtlvEffect_StartPaletteFade(u32 target, u32 start, u32 end, u32 wait, u32 colour);
BOOL BtlvEffect_IsPaletteFading(u32 target);
void BtlvEffect_SetVanish(u32 target, BOOL vanish);
void BtlvEffect_ReloadField(u32 field);

} // namespace QZ_NS
