// The battle's entry on the upper screen: the foes come into view or their
// trainers step in, the messages, the throws and the send-outs with their
// gauges, one of eleven sequences by the battle's style and type.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BtlvScu;
struct BtlvScuBallGauge;

enum : u32 {
  ENC_EFFECT_WILD_IN = 561,
  ENC_EFFECT_THROW = 562,
  ENC_EFFECT_THROW_PAIR = 563,
  ENC_EFFECT_PLAYER_OUT = 564,
  ENC_EFFECT_TRAINER_IN = 567,
  ENC_EFFECT_TRAINER_OUT = 568,
  ENC_EFFECT_FOES_OUT = 569,
  ENC_EFFECT_DEMO_THROW = 572,
  ENC_TRAINER_SLOT = 9,
  ENC_TRAINER_SLOT_A = 11,
  ENC_TRAINER_SLOT_B = 13,
  ENC_MSG_WAIT = 80,
  ENC_FADE_SPEED = 2,
  ENC_SIDE_PLAYER = 0,
  ENC_SIDE_FOE = 1,
  ENC_CLIENT_NONE = 4,
};

// The battle-setup flags that choose the wild creature's message.
enum : u32 {
  ENC_FLAG_WILD_MSG_6 = 0x4,
  ENC_FLAG_WILD_MSG_3 = 0x8,
  ENC_FLAG_WILD_MSG_5 = 0x10,
  ENC_FLAG_WILD_MSG_4 = 0x80,
  ENC_FLAG_WILD_MSG_200 = 0x2000,
};

// The send-out message for a count of creatures, by battle type.
u32 BtlvScu_GetSendOutMsg(BtlvScu *unit, u32 count);
// The message a wild creature is met with, by the battle-setup flags.
u32 BtlvScu_GetWildEncountMsg(BtlvScu *unit);
// The party-ball row of client A (and client B's first three after A's
// first three; 4 none) for a side.
void BtlvScu_SetupBallGauge(BtlvScu *unit, BtlvScuBallGauge *request, u32 clientA, u32 clientB, u32 side);
// Both screens fade in from the side the upper screen's brightness is on.
void BtlvScu_EncountFadeIn(u32 speed);

// ---- the shared steps of the table-driven sequences; each a small machine
// on the step counter, true at its end
BOOL BtlvScu_StepTrainerAppear(BtlvScu *unit, s32 *seq);
BOOL BtlvScu_StepTrainersAppear(BtlvScu *unit, s32 *seq);
BOOL BtlvScu_StepWildDoubleAppear(BtlvScu *unit, s32 *seq);
BOOL BtlvScu_StepEnemySendOutSingle(BtlvScu *unit, s32 *seq);
BOOL BtlvScu_StepPlayerSendOutSingle(BtlvScu *unit, s32 *seq);
BOOL BtlvScu_StepEnemySendOutDouble(BtlvScu *unit, s32 *seq);
BOOL BtlvScu_StepPlayerSendOutDouble(BtlvScu *unit, s32 *seq);
BOOL BtlvScu_StepEnemySendOutTriple(BtlvScu *unit, s32 *seq);
BOOL BtlvScu_StepPlayerSendOutTriple(BtlvScu *unit, s32 *seq);

// ---- effect system operations the entry asks for
void BtlvEffect_Start(u32 effect);
void BtlvEffect_SetTrainer(u32 trainerClass, u32 slot, s32 x, s32 y, s32 z);
void BtlvEffect_SetVoskAnimeSpeed(u32 slot, u32 speed);
void BtlvEffect_AddBallGauge(const BtlvScuBallGauge *request);
void BtlvEffect_DelBallGauge(u32 side);
BOOL BtlvEffect_IsBallGaugeBusy(u32 side);

} // namespace QZ_NS
