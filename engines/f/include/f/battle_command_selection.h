// Command selection: each battler's own menu walk, polled once a pass,
// and what it asks of the presentation side and the battle's rules.
#pragma once
#include "base/qz_types.h"
#include "f/battle_message.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;
struct BattlerData;

enum : u32 {
  // The menu walk's sub-states (selectState).
  SELECT_START = 0, SELECT_WAIT_COMMAND, SELECT_FIRST_TURN_WAIT, SELECT_MOVE_MENU, SELECT_WAIT_MOVE,
  SELECT_TARGET_MENU, SELECT_WAIT_TARGET, SELECT_BAG_MENU, SELECT_WAIT_BAG, SELECT_PARTY_MENU, SELECT_WAIT_PARTY,
  SELECT_RUN, SELECT_WAIT_RUN, SELECT_CHOSEN, SELECT_DONE, SELECT_WAIT_ALERT, SELECT_NO_MOVES_ALERT,
  SELECT_CLEAR_TOUCH_SCREEN,
};
enum : u32 {
  // What the walk marks chosen (the recording's fields).
  SELECT_FLAG_COMMAND = 0x1, SELECT_FLAG_MOVE = 0x2, SELECT_FLAG_TARGET = 0x4,
  // A menu's answer: none yet, back, else the choice from 1.
  SELECT_ANSWER_NONE = 0, SELECT_ANSWER_BACK = 255,
  // The presentation's menu commands.
  BTLIO_COMMAND_MENU = 14, BTLIO_MOVE_MENU = 15, BTLIO_TARGET_MENU = 16, BTLIO_BAG_MENU = 17, BTLIO_YES_NO_MENU = 19,
  BTLIO_ALERT_MESSAGE = 37, BTLIO_STOP_GAUGE_ANIMATION = 41, BTLIO_CLEAR_TOUCH_SCREEN = 47,
};

// The second battler of a side waits while the first still chooses.
BOOL SingleControllerForSide(BattleContext *ctx, u32 second, u32 first);
// Whether the move in the slot needs a target menu; without one `target`
// is filled.
BOOL BattleControllerPlayer_MustSelectTarget(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 battleType,
                                             u32 *range, u32 slot, u32 *target);
// The turn's commands into the battle recording.
void BattleSystem_RecordCommand(BattleSystem *sys, BattleContext *ctx);

void BattleSystem_SetCommandSelectionFlags(BattleSystem *sys, u32 flags);
void BattleSystem_LoadFightOverlay(BattleSystem *sys, u32 which);
void BattleSystem_SetStopRecording(BattleSystem *sys, u32 kind);
// 0 when this machine's player drives the battler.
u8 BattlerData_GetBootState(BattlerData *data);
BOOL BattleSystem_CanUseMove(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 slot, BattleMessage *message);
BOOL Move_IsGhostCurse(BattleContext *ctx, u32 move, u32 battler);
BOOL Battler_IsTrapped(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL Battler_IsTrappedMsg(BattleSystem *sys, BattleContext *ctx, u32 battler, BattleMessage *message);

void BattleController_EmitSetCommandSelection(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot);
void BattleController_EmitShowMoveSelectMenu(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleCommand_EmitShowTargetSelectMenu(BattleSystem *sys, BattleContext *ctx, u32 range, u32 battler);
void BattleController_EmitShowBagMenu(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitShowYesNoMenu(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 message, u32 kind,
                                        u32 move, u32 name);
void BattleController_EmitSetAlertMessage(BattleSystem *sys, u32 battler, BattleMessage message);
void BattleController_EmitStopGaugeAnimation(BattleSystem *sys, u32 battler);
void BattleController_EmitClearTouchScreen(BattleSystem *sys, u32 battler);

}  // namespace QZ_NS
