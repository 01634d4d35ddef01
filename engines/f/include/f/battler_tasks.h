// The requests a battler answers (commands 14-19) and the tasks of the
// battler kinds that answer them: the trainer AI, a recording played back,
// a link partner's machine, the wild creatures' rules of the safari and
// vid-aroz battles. Each task replies (a link partner's machine replies for
// it), reports the command done, frees its context and ends.
#pragma once
#include "base/qz_types.h"
#include "f/battle_link_recording.h"

namespace QZ_NS {

struct BattleSystem;
struct Healthbox;
struct Party;
struct SysTask;

// One battler's line of the target menu.
struct TargetSelectEntry {
  u8 partySlot;
  u8 flags;  // bits 0-1 gender shown, bit 2 the battler has HP
  u8 conditionKind;
  u8 reserved;
  u16 hp;
  u16 maxHP;
};

struct CommandSelectionRequest {
  BattleSystem *battleSystem;
  Healthbox *healthBox;
  u8 commandId, battler, state, step;
  s32 answer;  // the menu's, kept until it is replied
  u8 printer;  // the prompt's text printer
  u8 ownBallStatus[6], opponentBallStatus[6], expPercent[6];
  u8 partySlot;
  u16 moves[4];
  u8 pp[4], maxPP[4];
  u8 battlerType;
  u16 hp, maxHP;
  u8 conditionKind, disabledBattlers;
};

struct MoveSelectRequest {
  BattleSystem *battleSystem;
  Healthbox *healthBox;
  u16 moves[4];
  u8 pp[4], maxPP[4];
  u8 commandId, battler, battlerType, partySlot, state;
  u16 invalidMoves;  // a bit per move slot that can't be chosen
  s32 answer;
};

struct TargetSelectRequest {
  BattleSystem *battleSystem;
  Healthbox *healthBox;
  u8 commandId, battler, battlerType, state;
  TargetSelectEntry entries[4];
  u16 range;
  u8 lastChooser;
  s32 answer;
};

// The bag's request record and the party record it points to.
struct BattleBagContext;
struct BattlePartyContext;

struct BagRequestParty {
  Party *party;
};
struct BagRequestRecord {
  BagRequestParty *party;
  u8 partySlots[4];
};

struct BagMenuRequest {
  BattleSystem *battleSystem;
  BagRequestRecord *record;
  u8 commandId, battler, state, battlerType;
  u8 bothOpponentsPresent, opponentSemiInvulnerable, opponentBehindSubstitute;
  u8 partyOrder[24];
  u8 itemBlockTurns[4];
  // While the bag and party screens run, and what the item's showing
  // keeps: the saved cursor flag, the printer, the state after the
  // message and the wait.
  BattleBagContext *bagContext;
  BattlePartyContext *partyContext;
  u8 savedCursor, printerId, afterMessage, wait;
};

struct PartyMenuRequest {
  BattleSystem *battleSystem;
  u8 commandId, battler, state, listMode;
  u8 partySlots[4];
  s32 trapped;
  u16 reserved;
  u8 partnerChoice, absentBattlers;
  u8 partyOrder[24];
  BattlePartyContext *partyContext;  // while the party screen runs
  u8 savedCursor;
};

struct YesNoMenuRequest {
  BattleSystem *battleSystem;
  Healthbox *healthBox;
  u8 commandId, battler, state, menuType;
  u32 promptMessage;
  s32 param2;
  u16 param;
  s32 answer;
  u8 printer;
};

// Frees a bag request's records, the party list with them.
void BagMenuRequest_FreeRecord(BagMenuRequest *request);

void Task_TrainerSetCommandSelection(SysTask *task, void *param);
void Task_TrainerShowMoveSelectMenu(SysTask *task, void *param);
void Task_TrainerShowTargetSelectMenu(SysTask *task, void *param);
void Task_TrainerShowBagMenu(SysTask *task, void *param);
void Task_TrainerShowPartyMenu(SysTask *task, void *param);
void Task_TrainerShowYesNoMenu(SysTask *task, void *param);

void Task_RecordingSetCommandSelection(SysTask *task, void *param);
void Task_RecordingShowMoveSelectMenu(SysTask *task, void *param);
void Task_RecordingShowTargetSelectMenu(SysTask *task, void *param);
void Task_RecordingShowBagMenu(SysTask *task, void *param);
void Task_RecordingShowPartyMenu(SysTask *task, void *param);
void Task_RecordingShowYesNoMenu(SysTask *task, void *param);

void Task_LinkSetCommandSelection(SysTask *task, void *param);
void Task_LinkShowMoveSelectMenu(SysTask *task, void *param);
void Task_LinkShowTargetSelectMenu(SysTask *task, void *param);
void Task_LinkShowBagMenu(SysTask *task, void *param);
void Task_LinkShowPartyMenu(SysTask *task, void *param);
void Task_LinkShowYesNoMenu(SysTask *task, void *param);

void Task_VidArozVoskelSetCommandSelection(SysTask *task, void *param);
void Task_SafariVoskelSetCommandSelection(SysTask *task, void *param);

// The player's own answers, on the lower screen.
void Task_PlayerSetCommandSelection(SysTask *task, void *param);
void Task_PlayerShowMoveSelectMenu(SysTask *task, void *param);
void Task_PlayerShowTargetSelectMenu(SysTask *task, void *param);
void Task_PlayerShowBagMenu(SysTask *task, void *param);
void Task_PlayerShowPartyMenu(SysTask *task, void *param);
// Ends the bag and party screens the request opened and frees what they hold.
void BagMenuRequest_EndScreens(BagMenuRequest *request);
// Ends the party screen the request opened and frees what it holds.
void PartyMenuRequest_EndScreen(PartyMenuRequest *request);
void Task_PlayerShowYesNoMenu(SysTask *task, void *param);

// What the tasks ask of the display (the battler's next recorded byte is
// the recording's): the playback stopped for a bad byte (reason 1) or for
// want of data (reason 2).
void BattleDisplay_StopPlayback(BattleSystem *sys);
void BattleDisplay_StopPlaybackAlt(BattleSystem *sys);
// Ends the player's menu tasks of a battle that is ending, their contexts
// freed.
void BattleDisplay_EndPlayerMenus(BattleSystem *sys);

}  // namespace QZ_NS
