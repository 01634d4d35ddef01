// How the player's client closes a battle: the closing messages, the
// trainers' farewell lines, the music and the money, by how the battle ended.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleClient;
struct BtlvCore;
struct BtlvMcss;
struct QJL_StrBuf;

enum : u32 {
  EXIT_MSG_WIN_ONE = 44,
  EXIT_MSG_WIN_TWO = 45,
  EXIT_MSG_COMM_WIN = 48,
  EXIT_MSG_COMM_LOSE = 50,
  EXIT_MSG_COMM_DRAW = 52,
  EXIT_MSG_LOST = 54,
  EXIT_MSG_WILD_LOSS_MONEY = 55,
  EXIT_MSG_LOSS_MONEY = 56,
  EXIT_MSG_BLACKED_OUT = 57,
  EXIT_MSG_PRIZE = 58,
  EXIT_MSG_BONUS = 59,
  EXIT_MSG_TIME_UP = 183,
  EXIT_EFFECT_TRAINER_IN = 624,
  EXIT_EFFECT_TRAINER_OUT = 625,
  EXIT_TRAINER_SLOT = 9,
  EXIT_TRAINER_ANIM = 9,
  EXIT_TRAINER_LINE = 1,  // the trainer message kind said after a defeat
  EXIT_BGM_FADE_FRAMES = 30,
  EXIT_TYPE_NO_LOSS_SCENE = 256,
  EXIT_TYPE_NO_BONUS = 512,
};

// The received result as this client's side sees it: 1 won, 0 lost; a
// draw and the like pass unchanged.
u32 GetBattleResultForClient(BattleClient *client);
// Prepares the line of the player's opposing trainer of that index for the
// result in the view's message buffer: its own sentence when it has one,
// else its stored message; false when it has neither.
BOOL ShowTrainerWinLoseMsg(BattleClient *client, u32 result, u32 opponent);

// ---- view operations these sequences ask for
BOOL BtlvCore_StartMsgTrainer(BtlvCore *core, u32 trainerId, u32 kind);
void BtlvCore_CopyMsgStr(BtlvCore *core, const QJL_StrBuf *str);
void BtlvCore_StartMadeMsg(BtlvCore *core);
void BtlvEffect_SetTrainer(u32 trainerClass, u32 slot, s32 x, s32 y, s32 z);
BtlvMcss *BtlvEffect_GetMcss(void);
BOOL BtlvMcss_SetAnimation(BtlvMcss *mcss, u32 pos, u32 animation);
void BtlvEffect_Start(u32 effect);
BOOL BtlvEffect_IsBusy(void);

} // namespace QZ_NS
