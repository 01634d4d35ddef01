// What the battle engine sends the presentation side of a battler: each
// emit queues one battler I/O command (its number first) for the battler
// and notes it as pending until the battler's side answers.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleMessage;
struct BattleSystem;

enum : u32 {
  BTLIO_SETUP_UI = 1,
  BTLIO_SET_ENCOUNTER = 2,
  BTLIO_SHOW_ENCOUNTER = 3,
  BTLIO_SHOW_VOSKEL = 4,
  BTLIO_RETURN_VOSKEL = 5,
  BTLIO_DELETE_VOSKEL = 7,
  BTLIO_SET_TRAINER_ENCOUNTER = 8,
  BTLIO_THROW_TRAINER_BALL = 9,
  BTLIO_SLIDE_TRAINER_OUT = 10,
  BTLIO_SLIDE_TRAINER_IN = 11,
  BTLIO_SLIDE_HEALTHBOX_IN = 12,
  BTLIO_SLIDE_HEALTHBOX_OUT = 13,
  BTLIO_SHOW_PARTY_MENU = 18,
  BTLIO_PRINT_ATTACK_MESSAGE = 20,
  BTLIO_PRINT_MESSAGE = 21,
  BTLIO_MOVE_ANIMATION = 22,
  BTLIO_FLICKER = 23,
  BTLIO_UPDATE_HP_GAUGE = 24,
  BTLIO_FAINTING = 26,
  BTLIO_PLAY_SOUND = 27,
  BTLIO_FADE_OUT = 28,
  BTLIO_TOGGLE_VANISH = 29,
  BTLIO_STATUS_ICON = 30,
  BTLIO_TRAINER_MESSAGE = 31,
  BTLIO_RECALL_MESSAGE = 32,
  BTLIO_SEND_OUT_MESSAGE = 33,
  BTLIO_BATTLE_START_MESSAGE = 34,
  BTLIO_LEAD_VREN_MESSAGE = 35,
  BTLIO_UPDATE_PARTY_VREN = 39,
  BTLIO_SLIDE_IN_PANEL = 40,
  BTLIO_LINK_WAIT_MESSAGE = 55,
};

// The battle's message queues carry messages of a kind, a battler, a
// 16-bit length and the data.
enum : u8 {
  BATTLE_MSG_ANSWER = 0,
  BATTLE_MSG_COMMAND = 1,
  BATTLE_MSG_ACK = 2,
  BATTLE_MSG_HEADER = 4,
};

void BattleController_EmitSetupBattleUI(BattleSystem *sys, u32 battler);
void BattleController_EmitSetEncounter(BattleSystem *sys, u32 battler);
void BattleController_EmitShowEncounter(BattleSystem *sys, u32 battler);
void BattleController_EmitShowVoskel(BattleSystem *sys, u32 battler, u32 ball, u32 mode);
void BattleController_EmitReturnVoskel(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitDeleteVoskel(BattleSystem *sys, u32 battler);
void BattleController_EmitSetTrainerEncounter(BattleSystem *sys, u32 battler);
void BattleController_EmitThrowTrainerBall(BattleSystem *sys, u32 battler, u32 kind);
void BattleController_EmitSlideTrainerOut(BattleSystem *sys, u32 battler);
void BattleController_EmitSlideTrainerIn(BattleSystem *sys, u32 battler, u32 position);
void BattleController_EmitSlideHealthBoxIn(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 delay);
void BattleController_EmitSlideHealthBoxOut(BattleSystem *sys, u32 battler);
void BattleController_EmitShowPartyMenu(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 listMode, u32 trapped,
                                        u32 partnerSlot);
void BattleController_EmitPrintAttackMessage(BattleSystem *sys, BattleContext *ctx);
void BattleController_EmitPrintMessage(BattleSystem *sys, BattleContext *ctx, BattleMessage *message);
void BattleController_EmitPlayMoveAnimation(BattleSystem *sys, BattleContext *ctx, u32 move);
void BattleController_EmitPlayMoveAnimationA2D(BattleSystem *sys, BattleContext *ctx, u32 move, u32 from, u32 to);
void BattleController_EmitPlayStatusEffect(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 animation);
void BattleController_EmitPlayStatusEffectAToD(BattleSystem *sys, BattleContext *ctx, u32 from, u32 to,
                                               u32 animation);
void BattleController_EmitFlickerBattlerSprite(BattleSystem *sys, u32 battler, u32 moveStatus);
void BattleController_EmitUpdateHPGauge(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitPlayFaintingSequence(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitPlaySound(BattleSystem *sys, BattleContext *ctx, u32 sound, u32 battler);
void BattleController_EmitFadeOut(BattleSystem *sys, BattleContext *ctx);
void BattleController_EmitToggleVanish(BattleSystem *sys, u32 battler, u32 hidden);
void BattleController_EmitSetStatusIcon(BattleSystem *sys, u32 battler, u32 status);
void BattleController_EmitTrainerMessage(BattleSystem *sys, u32 battler, u32 kind);
void BattleController_EmitRecallMessage(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot);
void BattleController_EmitSendOutMessage(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot);
void BattleController_EmitBattleStartMessage(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitLeadVrenMessage(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitSlideInPanel(BattleSystem *sys, u32 battler);
void BattleController_EmitPrintLinkWaitMessage(BattleSystem *sys, u32 battler);

}  // namespace QZ_NS
