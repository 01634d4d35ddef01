// The union room's situation machine: the player's own side of the room as
// one step machine (walking about, talking, asking, being asked, choosing
// and carrying out an activity, recovering from a network error, leaving at
// the counter), and the union command that runs what leaves the room's field.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"
#include "m2/colosseum_battle.h"
#include "m2/comm_entry_menu.h"
#include "m2/union_actor.h"
#include "m2/union_eff.h"
#include "m2/vosk_list.h"
#include "m2/vstatus.h"
#include "m2/voskel_trade.h"

namespace QZ_NS {

struct UnionWork;
struct UnionSituation;
struct UnionBeaconEntry;
struct Field;
struct GameSystem;
struct GameEvent;
struct GameData;
struct VoskParty;
struct PlayerInfo;
struct ColosseumWork;
struct CommEntryMenu;

enum : u8 {
  UNION_SITU_STEPS = 52,
  UNION_PHASE_BEGIN = 0,
  UNION_PHASE_RUN = 1,
  UNION_PHASE_END = 2,
};

// Activity codes of the situation, the beacon and the group's offer.
enum : u8 {
  UNION_ACT_NONE = 0,
  UNION_ACT_TALK = 1,
  UNION_ACT_CARD = 2,
  UNION_ACT_DRAW = 3,
  UNION_ACT_BATTLE_FIRST = 4,
  UNION_ACT_MULTI_FIRST = 20,
  UNION_ACT_MULTI_LAST = 23,
  UNION_ACT_TRADE = 24,
  UNION_ACT_SPIN_TRADE = 25,
  UNION_ACT_LEAVE = 26,
  UNION_ACT_RULE_MENU = 27,
  UNION_ACT_UNKNOWN = 255,
};

// Union commands (the rows of the command table).
enum : u32 {
  UNION_CMD_NONE = 0,
  UNION_CMD_TRAINER_CARD = 1,
  UNION_CMD_TRADE = 2,
  UNION_CMD_DRAWING = 3,
  UNION_CMD_SPIN_TRADE = 4,
  UNION_CMD_WARP_A = 5,
  UNION_CMD_WARP_B = 21,
  UNION_CMD_WARP_ROOM = 25,
  UNION_CMD_COLOSSEUM = 26,
  UNION_CMD_BATTLE = 27,
  UNION_CMD_COLOSSEUM_CARD = 28,
  UNION_CMD_QMS_SELECT = 29,
  UNION_CMD_ROWS = 30,
  UNION_CMD_KEEP_ACTIVITY = 27,
};

typedef BOOL (*UnionSituFunc)(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);

struct UnionSituStep {
  UnionSituFunc begin;
  UnionSituFunc run;
  UnionSituFunc end;
};

typedef BOOL (*UnionCommandFunc)(GameSystem *system, UnionWork *work, Field *field, void *param, GameEvent *event,
                                 GameEvent **next, u8 *step);

struct UnionCommandRow {
  UnionCommandFunc handler;
  u8 startActivity;
  u8 endActivity;
};

// The evolution demo's parameter as the trade prepares it.
struct UnionEvolutionParam {
  GameData *gameData;
  VoskParty *party;
  u16 species;
  u8 index;
  u8 condition;
  s32 first;
  s32 second;
};

// The trade command's parameter: the trade application's start record
// (result 1 resumes the trade after an evolution; the evolution it asks
// for; the trade's own party) and the evolution scene's parameter.
struct UnionTradeParam {
  VoskelTradeParam trade;
  UnionEvolutionParam *evolution;
};

// The drawing board's and spin trade's parameter: its first field takes
// the running application.
struct UnionAppParam {
  void *app;
  GameData *gameData;
  VoskParty *party;
  void *saveControl;
  void *records;
  u32 music;
};

// The colosseum's list-and-battle parameter: the party list with its link
// timing and selection order, the status screen it may open, the battle's
// setup and its player table; refused is set when the parties received
// make no battle.
struct UnionBattleListParam {
  VoskListParam list;
  VStatusParam status;
  ColosseumBattleArgs setup;
  BattlePlayers *players;
  u32 refused;
};

// ---------------------------------------------------------------- the runner

void UnionOneself_RunStep(UnionWork *work, Field *field);
BOOL UnionOneself_SetNextStep(UnionWork *work, u8 step);
BOOL UnionOneself_SetNextStepIfRunning(UnionWork *work, u8 step);
void UnionOneself_CheckEntries(UnionWork *work);
void UnionOneself_CheckParentEntry(UnionWork *work, UnionBeaconEntry *entry);
void UnionOneself_SetUpdateDisabled(UnionWork *work, Field *field, BOOL flag);
BOOL UnionOneself_CheckNetError(UnionWork *work);
BOOL UnionOneself_CheckNetErrorEnd(UnionWork *work);
GameEvent *UnionOneself_CreateCommandEvent(GameSystem *system, Field *field);
GameEvent *UnionOneself_ReturnFalse(GameSystem *system, Field *field);
u32 UnionOneself_GetPartnerGender(UnionWork *work);

// The activity steps (card, drawing and spin trade, trade, leave, recruit).
BOOL UnionOneself_StepCardRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepJoinRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepTradeRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepLeaveRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepRecruitRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
u32 UnionOneself_GetCardVersion(UnionWork *work, BOOL fromColosseum);
void UnionOneself_AddColosseumMember(void *work, const PlayerInfo *info, const u8 *mac);
void UnionOneself_RemoveColosseumMember(void *work, const PlayerInfo *info, const u8 *mac);

// The colosseum's steps.
BOOL UnionOneself_StepColosseumChildRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepColosseumParentRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepColosseumRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepColosseumSendRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepIdleColosseumBegin(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepIdleColosseumRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepColosseumSeatRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepColosseumLeaveRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepPartySelectRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepPartyWaitRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepPartySendRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepBattleListRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepQuitRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepColosseumEndRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);
BOOL UnionOneself_StepColosseumCardRun(UnionWork *work, UnionSituation *situ, Field *field, u8 *seq);

// ---------------------------------------------------------------- the command

void UnionCommand_Set(UnionWork *work, u32 command, void *param);
GameEvent *UnionCommand_CreateEvent(GameSystem *system, Field *field, UnionWork *work);
BOOL UnionMain_RunCommand(GameEvent *event, int *seq, void *data);

// The applications the commands start.
extern PROC_FUNCTIONS VOSKELTRADE_UNION_PROC_FUNCTIONS;
extern PROC_FUNCTIONS SPIN_TRADE_PROC_FUNCTIONS;

} // namespace QZ_NS
