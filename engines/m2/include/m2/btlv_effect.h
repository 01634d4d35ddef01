// The battle effect system's operations that the upper-screen unit calls:
// gauges, creature and trainer sprites, effect scripts and their busy state.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BtlMainWork;
struct BattleVren;
struct PartyVsk;
struct PaletteFade;
struct QJL_TCBMgr;

// A move animation as the effect system takes it (view position 255: none).
struct BtlvMoveRequest {
  u16 move;
  u8 atkPos;
  u8 defPos;
  u32 animType;
  u32 variant;
  u32 extra;
};

void BtlvEffect_AddGauge(BtlMainWork *work, BattleVren *creature, u32 viewPos);
void BtlvEffect_DelGauge(u32 viewPos);
void BtlvEffect_CalcGaugeHP(u32 viewPos, s32 hp);
void BtlvEffect_CalcGaugeHPAtOnce(u32 viewPos, s32 hp);
BOOL BtlvEffect_CheckExecuteGauge(void);
void BtlvEffect_SetNoPinchBgm(u32 flag);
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
