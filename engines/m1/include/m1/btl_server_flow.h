// The server flow: the record that computes each turn, and the services it
// gives the event handlers and the battle server.
#pragma once
#include "base/qz_types.h"
#include "m1/btl_action.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct BattleServer;
struct BattleVren;
struct BattleVrenDamageRecord;
struct BtlMainModule;
struct BtlServerFlow;
struct BattleEventItem;
struct VoskCon;

enum : u32 {
  // The queue has a fixed size and does not grow, so everything put between two
  // BtlServerCmdQueue_Init calls has to fit in 3000 bytes.
  BTL_SERVER_CMD_QUEUE_MAX = 3000,
  BTL_CLIENT_ACTIONS_MAX = 3,
};

// The display commands a flow run produced, in the order the clients play them.
struct BtlServerCmdQueue {
  // Writing and reading have separate positions in the same buffer, so the commands can be played
  // from the start after the flow has finished adding to the end.
  u32 size;
  u32 readPos;
  u8 buffer[BTL_SERVER_CMD_QUEUE_MAX];
};

// Count and four client ids (4 = empty).
struct BtlClientIDList {
  u32 count;
  u8 ids[4];
};
// Four bytes of count and four one-byte ids give 8 with no padding. BattleServer_GetClientIDList
// hands its result out through a void pointer, so the compiler would not notice a changed layout
// there.
static_assert(sizeof(BtlClientIDList) == 8);

// The actions each client chose for a round.
struct BtlClientActions {
  // Rows are clients and columns are that client's choices, with counts giving the used length of
  // each row. A recorder chunk's group can carry (60 - 3) / 4 = 14 actions, so code that fills a
  // row from a chunk has to stop at 3.
  BattleAction actions[4][BTL_CLIENT_ACTIONS_MAX];
  u8 counts[4];
};

// Flow results.
enum : u32 {
  // These values are what the Run functions below return and what the server picks its next round
  // from. Zero means an ordinary next turn, so a zeroed result field already reads as that case.
  BTL_FLOW_NEXT_TURN = 0,
  BTL_FLOW_MID_TURN_CHANGE = 1,
  BTL_FLOW_FAINT_CHANGE = 2,
  BTL_FLOW_CONTINUE = 3,
  BTL_FLOW_DECIDED = 4,
  BTL_FLOW_ESCAPED = 5,
  BTL_FLOW_CAUGHT = 6,
};

enum : u32 {
  // The limit is one action for each of the six positions; the flow's actionOrder array is
  // declared one entry longer than this.
  BTL_ACTION_ORDER_MAX = 6,
  BTL_FLOW_FRAMES = 7,
  BTL_FAINT_REC_TURNS = 4,
  // Valid positions are 0 to 5, so 6 is the first value that cannot index the position table.
  // Check for it before using a position as an index.
  BTL_FLOW_NO_POS = 6,
  // Battler ids index arrays of 24, so 31 can never be a real one. It is also the largest value
  // that fits the five target bits of a packed damage word.
  BTL_FLOW_NO_VREN = 31,
  BTL_FLOW_TURN_MAX = 9999,
  BTL_FLOW_ESCAPE_ATTEMPTS_MAX = 30,
};

// Flag bits of the flow.
enum : u8 {
  BTL_FLOW_FLAG_SWITCH_INTERRUPT = 1 << 0,
  BTL_FLOW_FLAG_VICTORY_BGM = 1 << 1,
  BTL_FLOW_FLAG_ESCAPE_MSG = 1 << 2,
  BTL_FLOW_FLAG_HANDLER_ONCE = 1 << 3,
  BTL_FLOW_FLAG_TARGET_DROPPED = 1 << 4,
  BTL_FLOW_FLAG_ITEM_BLOCKED = 1 << 5,
  // The mask is 0x08 | 0x10 = 0x18. The flag values stop at 1 << 5, so a u8 flags field has room
  // for two more bits before it must be widened.
  BTL_FLOW_FRAME_FLAGS = BTL_FLOW_FLAG_HANDLER_ONCE | BTL_FLOW_FLAG_TARGET_DROPPED,
};

// Server command ids the flow puts itself.
enum : u32 {
  BTL_SC_POS_COUNT = 41,
  BTL_SC_SET_MSG = 91,
  BTL_SC_ILLUSION_REFRESH = 42,
  BTL_SC_TURN_END_VREN = 46,
  BTL_SC_VICTORY_BGM = 85,
  BTL_SC_TURN_END_START = 86,
};

// Ends a message command's arguments.
enum : u32 { BTL_MSG_END = 0xFFFF0000u };

// Battlers that fainted, per turn (0 = this turn), each with a handled mark.
struct BtlFaintRecTurn {
  // ids and handled are parallel arrays: handled[i] belongs to ids[i], not to the battler whose id
  // is i. Only the first count entries have meaning.
  u8 count;
  u8 ids[24];
  u8 handled[24];
};
// The index is an age in turns, so BtlFaintRec_NextTurn has to move every record one place older
// and drop the one at index 3 before new faints are added at index 0.
struct BtlFaintRec {
  BtlFaintRecTurn turns[BTL_FAINT_REC_TURNS];
};

// The battler at each battle position: occupied flag, client, battler id;
// then the last position recorded for each battler id.
struct BtlPosVosk {
  // The three bytes of a row follow the order given above: entries[p][0] is the occupied flag,
  // entries[p][1] the client and entries[p][2] the battler id. Check the flag first, because 0 is
  // also a valid client and battler id.
  u8 entries[6][3];
  // This is indexed by battler id, not by position, so a battler that has left the field can still
  // be matched with the place it last stood.
  u8 lastPos[24];
};

// The move a battler executes: the move, the one it chose (the calling
// move of a called one), its types, damage category, target kind and flags.
struct BtlMoveParam {
  // move and chosenMove differ only for a called move. Code that cares about what the battler
  // picked has to read chosenMove, and code that cares about the effect has to read move.
  u16 move;
  u16 chosenMove;
  u16 userTypes;
  u8 moveType;
  u32 category;
  u32 targetKind;
  u32 flags;
};

// Two of these are bits for BtlMoveParam's flags and two are plain numbers. A move that is both
// called and reflected has flags 4 | 1 = 5. BTL_MOVE_TYPELESS is a value for moveType and must not
// be combined into flags, where 17 would set bit 0.
enum : u32 {
  BTL_MOVE_PARAM_REFLECTED = 1 << 0,
  BTL_MOVE_PARAM_CALLED = 1 << 2,
  BTL_MOVE_TYPELESS = 17,
  BTL_EFFECTIVENESS_VRENS = 24,
};

// One scheduled action. Sorting moves whole entries, so a pointer or index to an entry may refer
// to another battler's action after ActionOrder_Sort or ActionOrder_RecalcAndSort; search again
// rather than keep it.
struct ActionOrderWork {
  BattleVren *vren;
  BattleAction action;
  // The sort compares this one number instead of speed, priority and the rest separately. It is a
  // snapshot, so a change in speed has no effect on the order until the key is computed again.
  u32 key;
  u8 clientID;
  u8 done;
  u8 interruptItem;
};

// At most 6 battlers in order, with the damage each took.
struct BtlVrenSet {
  // Entry i of vrens, damage, substituteDamage and damageKind describes the same battler, so
  // removing or reordering battlers has to move all four arrays together. The set points at
  // battlers and does not own them.
  BattleVren *vrens[6];
  u16 damage[6];
  u16 substituteDamage[6];
  u8 damageKind[6];
  u8 count;
  u8 countMax;
  u8 numTargets;
  // The cursor for BtlVrenSet_GetNext is stored in the set itself. Two nested walks over the same
  // set would disturb each other; use BtlVrenSet_Get with a local index for the inner one.
  u8 index;
};

// Sets 0 and 1 of a frame have fixed roles. BTL_FRAME_SETS is the array length, not a set number,
// so valid set numbers are 0 to 6.
enum : u32 {
  BTL_FRAME_SET_TARGETS = 0,
  BTL_FRAME_SET_LIVE = 1,
  BTL_FRAME_SETS = 7,
};

// Battlers answering a move (stealing or reflecting it): each with the
// position it aims at and the user of the move it answers.
struct BtlFlowReactionList {
  // The three arrays share one index, and each has room for six entries, one for each battle
  // position. One battler's reaction is reacting[i] aiming at targetPos[i] in answer to users[i].
  u8 count;
  u8 reacting[6];
  u8 targetPos[6];
  u8 users[6];
};

// How the current move shows: the animation move (0: the executed one), its
// positions, the animation parameter, and flags (bit 0 effect issued, bit 1
// animation put).
struct BattleMoveEffectState {
  u16 animationMove;
  u8 attackerPos;
  u8 targetPos;
  u8 extra;
  u8 flags;
};

// The hits of the current damaging move.
struct BtlFlowHitWork {
  // hitCount is the planned number of hits and hitsDone the progress through them, so the work has
  // to survive the whole loop over one move's hits and be set up afresh for the next move.
  u8 hitCount;
  u8 hitsDone;
  u8 checkEachHit;
  u8 multiHit;
  u8 unused;
  u8 effectiveness;
};

// One side's damage for one hit: the packed word holds the target (bits 0-4),
// effectiveness (5-8), endure kind (9-12), critical (13), fixed (14) and
// substitute (15).
enum : u32 { BTL_DAMAGE_LIST_MAX = 3 };
// The fields fill the word exactly: 5 + 4 + 4 + 1 + 1 + 1 = 16 bits. Target 7 with effectiveness
// code 2 and a critical hit is 7 | (2 << 5) | (1 << 13) = 7 + 64 + 8192 = 8263, or 0x2047. No
// field can grow without widening the word.
struct BtlFlowDamageEntry {
  u16 damage;
  u16 word;
};
// Three entries are enough because a list covers one side only. entries is the used length, while
// directHits and substituteHits split the hits by who took them.
struct BtlFlowDamageList {
  u8 directHits;
  u8 substituteHits;
  u8 entries;
  BtlFlowDamageEntry entry[BTL_DAMAGE_LIST_MAX];
};

// One nesting level of action processing.
struct BtlFlowFrame {
  // Each nesting level has its own sets, so a move run inside another one cannot overwrite the
  // targets the outer move is still working through.
  BtlVrenSet sets[BTL_FRAME_SETS];
  // The flow has a single targetPos and a single flags byte. A nested action changes them in
  // place, so the outer level's values need somewhere to wait until the frame is popped.
  u8 savedTargetPos;
  u8 savedFlags;
  BtlMoveParam param;
  BtlMoveParam chosenParam;
  BtlFlowReactionList steal;
  BtlFlowReactionList reflect;
  BattleMoveEffectState effect;
};

// A message a handler hands the flow: id, kind (bits 0-7 type, 8-14 argument
// count, 15 sound) and up to eight arguments.
struct BattleHandlerStr {
  u16 id;
  // A message of type 1 with two arguments and a sound is 1 | (2 << 8) | (1 << 15) = 1 + 512 +
  // 32768 = 33281, or 0x8201. The seven count bits could express 127, but args holds 8, so the
  // count must never go above 8.
  u16 kind;
  u32 args[8];
};
// Two u16 fields and eight u32 arguments give 2 + 2 + 32 = 36 bytes with no padding between them.
static_assert(sizeof(BattleHandlerStr) == 36);

// The moves used in the battle, newest last, with turn, user and success.
enum : u32 { BTL_MOVEREC_MAX = 120 };
// The entry packs into 4 + 2 + 1 + 1 = 8 bytes. succeeded is separate from the act of recording,
// because a move is recorded before its outcome is known.
struct BtlMoveRecEntry {
  u32 turn;
  u16 move;
  u8 user;
  u8 succeeded;
};
struct BtlMoveRec {
  u32 writeIndex;
  BtlMoveRecEntry entries[BTL_MOVEREC_MAX];
};

// Walks the battlers on the field that have not fainted.
struct BtlFlowVrenIter {
  // The walk's whole state is in these four bytes and no battler pointer is held, so the iterator
  // can live on the caller's stack with nothing to release.
  u8 client;
  u8 slot;
  u8 end;
  u8 rotation;
};
static_assert(sizeof(BtlFlowVrenIter) == 4);

// The whole state of the turn computation is held by value here, apart from the pointers to its
// surroundings. frame points into this same object's frames array, so a byte copy of a flow would
// still point at the frames of the original.
struct BtlServerFlow {
  BattleServer *server;
  BtlMainModule *main;
  VoskCon *con;
  // This is the queue given to BtlServerFlow_Create, owned by the caller. Display commands go into
  // it as the turn is computed, so the order of the calls is the order the clients see.
  BtlServerCmdQueue *queue;
  u32 turnCount;
  u32 flowResult;
  u32 bagMode;
  BtlFaintRec faintRec;
  QJL_ArcTool *evolution;
  BtlClientIDList escaped;
  // refillCount is the used length of refillClients, which has one place for each of the four
  // clients, so a client must not be entered twice.
  u8 refillCount;
  u8 refillClients[4];
  u32 simulationDepth;
  u32 serial;
  u8 turnPrepared;
  u8 turnCheckStep;
  u8 targetPos;
  u16 heap;
  // actionCount is the used length of actionOrder and nextAction the place to go on from. Keeping
  // both in the flow lets a turn stop for a mid-turn switch and resume at the right action once
  // the replies are in.
  u8 actionCount;
  u8 nextAction;
  u8 caughtPos;
  u8 revivedCount;
  u8 revived[24];
  u8 escapeAttempts;
  u8 interruptCount;
  // Battler ids waiting to interrupt, with interruptCount as the used length. Six places allow for
  // each battler on the field once.
  u8 interrupt[6];
  u8 silentFaintVren;
  u8 flags;
  // faintHandled and memberInPending are indexed directly by battler id, so BTL_FLOW_NO_VREN (31)
  // must be filtered out before the lookup.
  u8 faintHandled[24];
  u8 memberInPending[24];
  u8 switchCount[4];
  // The seventh entry is beyond the six actions a round can hold. Code that counts or walks real
  // actions has to use actionCount, not the array length.
  ActionOrderWork actionOrder[BTL_ACTION_ORDER_MAX + 1];
  BtlFlowFrame frames[BTL_FLOW_FRAMES];
  // frameIndex and frame describe the same level twice, as a number and as a pointer. Change them
  // only together, through the push, pop and reset functions, or code using one will see a
  // different level from code using the other.
  u32 frameIndex;
  BtlFlowFrame *frame;
  BtlPosVosk posTable;
  u16 lastUsedMove;
  u32 obedience;
  // One effectiveness code for each battler id, used through the EffectivenessTable functions. It
  // is indexed by id and not by place in a target set, so it stays correct when targets are
  // removed from the set.
  u32 effectiveness[BTL_EFFECTIVENESS_VRENS];
  u8 beforeFightDone;
  BtlVrenSet switchIn;
  BtlMoveRec moveRec;
  BattleHandlerStr handlerStr;
  u16 effectivenessCounts[6];
  BtlFlowHitWork hitWork;
  u8 damageMove;
  // One list for each side that a hit can reach, because a move that strikes all around the user
  // can damage allies and opponents in the same hit.
  BtlFlowDamageList damageLists[2];
};

// Ids come from u8 fields that can hold BTL_FLOW_NO_VREN, so test for that value before asking for
// the battler.
BattleVren *GetBattleVren(BtlServerFlow *flow, u8 battler);

BtlServerFlow *BtlServerFlow_Create(BattleServer *server, BtlMainModule *main, VoskCon *con, BtlServerCmdQueue *queue,
                                    u32 bagMode, HeapID heap);
void BtlServerFlow_Delete(BtlServerFlow *flow);
BtlServerFlow *BtlServerFlow_ResetSystem(BtlServerFlow *flow);
BOOL BtlServerFlow_StartBattle(BtlServerFlow *flow);
// Each kind of round has a Prepare step and a Run step with the clients' replies in between.
// Prepare must come before the clients are asked, and Run gets the actions they sent back.
void BtlServerFlow_PrepareTurn(BtlServerFlow *flow);
// The result picks the next pair to use: 1 leads to the mid-turn switch functions, 2 to the faint
// switch functions, and 0 back to BtlServerFlow_PrepareTurn.
u32 BtlServerFlow_RunTurn(BtlServerFlow *flow, const BtlClientActions *replies);
void BtlServerFlow_PrepareMidTurnSwitch(BtlServerFlow *flow);
// The replies here are switch choices for a turn already in progress, not new turn actions, so
// this continues the saved action order instead of building one.
u32 BtlServerFlow_RunMidTurnSwitch(BtlServerFlow *flow, const BtlClientActions *replies);
void BtlServerFlow_PrepareFaintSwitch(BtlServerFlow *flow);
u32 BtlServerFlow_RunFaintSwitch(BtlServerFlow *flow, const BtlClientActions *replies);
BOOL BtlServerFlow_TryEscape(BtlServerFlow *flow);
u32 BtlServerFlow_GetBattleResult(BtlServerFlow *flow);
BtlClientIDList *BtlServerFlow_GetClientIDList(BtlServerFlow *flow);
BOOL ServerControl_RunBagModeSetup(BtlServerFlow *flow);
u8 ServerControl_GetChosenSlot(BtlServerFlow *flow);
BtlServerFlow *BtlServerFlow_InitWork(BtlServerFlow *flow);
// Every push needs one matching pop, on early exits too. With seven frames the valid indices are 0
// to 6, which bounds how deeply actions can call, steal or reflect one another.
void BtlServerFlow_PushFrame(BtlServerFlow *flow);
void BtlServerFlow_PopFrame(BtlServerFlow *flow);
// This returns to the outermost level whatever the current depth, so it belongs between turns;
// called inside a nested action, it would leave the outer levels with pops that no longer match.
void BtlServerFlow_ResetFrames(BtlServerFlow *flow);
BOOL ServerControl_CheckMatchup(BtlServerFlow *flow);
BOOL ServerControl_CheckExpGain(BtlServerFlow *flow);
BOOL ServerControl_PlayerSideHasVrens(BtlServerFlow *flow);
BOOL ServerControl_RequestChangeForEmptyPos(BtlServerFlow *flow);
BOOL BtlServerFlow_CheckRevivedSwitchIn(BtlServerFlow *flow);
void ServerControl_UpdateIllusion(BtlServerFlow *flow);
void ServerControl_PushBagModePositions(BtlServerFlow *flow);
BOOL ServerControl_TurnCheck(BtlServerFlow *flow);
// Takes the index to start from, so the same function can serve a fresh turn from 0 and a turn
// resumed part of the way through.
u32 ActionOrder_Run(BtlServerFlow *flow, u32 index);
void ServerControl_ClearRechargeFlags(BtlServerFlow *flow);
void ServerControl_MidTurnSwitchIn(BtlServerFlow *flow, const BtlClientActions *actions);
void BtlFlowVrenIter_Init(BtlFlowVrenIter *iter, BtlServerFlow *flow);
// The battler comes back through out and the return value says whether there was one. Initialise
// the iterator first, then call this until it returns FALSE, and do not use out after that.
BOOL BtlFlowVrenIter_Next(BtlFlowVrenIter *iter, BtlServerFlow *flow, BattleVren **out);
void BtlFlowVrenIter_SetRotation(BtlFlowVrenIter *iter, BtlServerFlow *flow);
BOOL BtlFlow_IsVrenAlive(const BattleVren *vren);

void BtlFaintRec_Init(BtlFaintRec *rec);
void BtlFaintRec_NextTurn(BtlFaintRec *rec);
void BtlFaintRec_Add(BtlFaintRec *rec, u8 battler);
u32 BtlFaintRec_GetCount(const BtlFaintRec *rec, u32 turn);
// turn is an age from 0 to 3, and index must be below BtlFaintRec_GetCount for the same turn. The
// handled functions use the same pair, so one loop over turn and index serves them all.
u8 BtlFaintRec_GetVrenID(const BtlFaintRec *rec, u32 turn, u32 index);
BOOL BtlFaintRec_IsHandled(const BtlFaintRec *rec, u32 turn, u32 index);
void BtlFaintRec_SetHandled(BtlFaintRec *rec, u32 turn, u32 index);
u8 BtlFaintRec_GetLastFainted(const BtlFaintRec *rec);
void BtlVrenSet_Clear(BtlVrenSet *set);
void BtlVrenSet_Add(BtlVrenSet *set, BattleVren *vren);
u32 BtlVrenSet_GetCount(const BtlVrenSet *set);
void BtlVrenSet_ResetIndex(BtlVrenSet *set);
BattleVren *BtlVrenSet_GetNext(BtlVrenSet *set);
BattleVren *BtlVrenSet_Get(const BtlVrenSet *set, u32 index);
// Later entries may close the gap, so an index-based loop that removes battlers has to allow for
// the next one arriving at the current index.
void BtlVrenSet_Remove(BtlVrenSet *set, BattleVren *vren);
u32 BtlVrenSet_GetCountMax(const BtlVrenSet *set);
BOOL BtlVrenSet_IsEmptyAfterTargeting(const BtlVrenSet *set);
// The number of targets is stored apart from the current count, so it can still tell how many
// battlers were aimed at after some have been removed.
void BtlVrenSet_SetNumTargets(BtlVrenSet *set, u32 count);
void BtlVrenSet_RemoveFainted(BtlVrenSet *set);

// The battlers a move affects, and its effectiveness on each.
BattleVren *GetOpposingVrenAt(BtlServerFlow *flow, u32 pos, u32 index);
BattleVren *GetAllyVrenAt(BtlServerFlow *flow, u32 pos);
u8 ServerEvent_DecideMoveTarget(BtlServerFlow *flow, BattleVren *user, const BtlMoveParam *param);
// Takes the target decided so far and returns the one to use, as RedirectMoveTarget does. The two
// can be chained, each receiving the other's result instead of the original target.
u8 ServerEvent_BaitMoveTarget(BtlServerFlow *flow, BattleVren *user, const BtlMoveParam *param, u8 target);
u8 RedirectMoveTarget(BtlServerFlow *flow, BattleVren *user, const BtlMoveParam *param, u8 target);
u32 GetCurseTargetPos(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *user, u32 userPos, u32 requested);
// requested is the position the action named, while decided is the result of the targeting events.
// Both are needed, because an event may override the request and the request still matters when it
// does not. The double and triple collectors take the same arguments.
u32 CollectTargetsSingle(BtlServerFlow *flow, BattleVren *user, u32 requested, const BtlMoveParam *param, u8 decided,
                         BtlVrenSet *set);
u32 CollectTargetsDouble(BtlServerFlow *flow, BattleVren *user, u32 requested, const BtlMoveParam *param, u8 decided,
                         BtlVrenSet *set);
u32 CollectTargetsTriple(BtlServerFlow *flow, BattleVren *user, u32 requested, const BtlMoveParam *param, u8 decided,
                         BtlVrenSet *set);
BOOL RetargetFromFaintedFoe(BtlServerFlow *flow, u32 style, BattleVren *user, const BtlMoveParam *param,
                            u32 requested, BtlVrenSet *set);
void CollectMoveTargets(BtlServerFlow *flow, BattleVren *user, u32 requested, const BtlMoveParam *param,
                        BtlVrenSet *set);
// The table arrives as a bare pointer with no length, so the caller must supply
// BTL_EFFECTIVENESS_VRENS (24) entries, one for each battler id.
void EffectivenessTable_Init(u32 *table);
void EffectivenessTable_Set(u32 *table, u8 battler, u32 code);
u32 EffectivenessTable_Get(const u32 *table, u8 battler);
u32 EffectivenessTable_GetValue(const u32 *table, u8 battler);

void BtlMoveRec_Init(BtlMoveRec *rec);
void BtlMoveRec_Add(BtlMoveRec *rec, u16 move, u32 turn, u8 user);
// It works on the newest entry only, so it has to run after the move's own BtlMoveRec_Add and
// before any nested move adds another, or the success is credited to the wrong move.
void BtlMoveRec_MarkLastSucceeded(BtlMoveRec *rec);

// The small steps of a move's effect and the faint check.
void ServerDisplay_AddEffectAtPosition(BtlServerFlow *flow, BattleVren *vren, u32 effect);
void ServerDisplay_AddCondition(BtlServerFlow *flow, BattleVren *vren, u32 condition, Condition value);
void ServerDisplay_SkyDropTargetAppear(BtlServerFlow *flow, BattleVren *vren, u32 message);
void ServerDisplay_MustRecharge(BtlServerFlow *flow, BattleVren *vren);
BOOL ServerControl_CheckFainted(BtlServerFlow *flow, BattleVren *vren);

// Whether a battler may use its move this turn.
BOOL ServerEvent_CheckSleepPrevented(BtlServerFlow *flow, BattleVren *vren);
void ServerControl_CureStatus(BtlServerFlow *flow, BattleVren *vren, u32 status, BOOL message);
void ServerControl_CheckWakeUp(BtlServerFlow *flow, BattleVren *vren);
BOOL ServerEvent_CanUseMoveAsleep(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 cause);
BOOL ServerControl_CheckThaw(BtlServerFlow *flow, BattleVren *vren, u16 move);
// The result is a cause code and not a yes or no. The same code goes on to ServerControl_MoveFail,
// ServerEvent_MoveExecuteFail and ServerDisplay_MoveFailMessage, so the message fits the reason.
// eventId selects which round of checks is asked.
u32 ServerEvent_CheckMoveFail(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 eventId);
void ServerDisplay_Confused(BtlServerFlow *flow, BattleVren *vren);
void ServerDisplay_InLove(BtlServerFlow *flow, BattleVren *vren);
BOOL ServerControl_CheckConfusion(BtlServerFlow *flow, BattleVren *vren);
BOOL ServerControl_CheckAttract(BtlServerFlow *flow, BattleVren *vren);
void ServerControl_ConfusionDamage(BtlServerFlow *flow, BattleVren *vren);
void ServerEvent_MoveExecuteFail(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 cause);
void ServerDisplay_MoveFailMessage(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 cause);
void ServerControl_MoveFail(BtlServerFlow *flow, BattleVren *vren, u16 move, u32 cause);
BOOL ServerControl_CheckMoveFail(BtlServerFlow *flow, BattleVren *vren, u16 move, BOOL skipPP);

// The move sequence of a fight.
void BtlFlowReactionList_Clear(BtlFlowReactionList *list);
// The argument order differs from the field order: user comes before targetPos here, but users
// comes after targetPos in the struct. All three are u8, so the compiler will not notice if they
// are swapped.
void BtlFlowReactionList_Add(BtlFlowReactionList *list, u8 reacting, u8 user, u8 targetPos);
void ServerDisplay_MoveMessage(BtlServerFlow *flow, BattleVren *attacker, u16 move);
void ServerDisplay_MoveAnimation(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 targetPos);
void ServerDisplay_MoveFailed(BtlServerFlow *flow, BattleVren *vren, u16 move);
// Takes the queue instead of the flow, so it can only add a command and cannot read or change the
// battle.
void ServerCmd_PutMoveResult(BtlServerCmdQueue *queue, BattleVren *attacker, u32 targetPos, u32 result, u32 moveType,
                             u16 move, u16 chosen);
void ServerControl_MoveSeqStart(BtlServerFlow *flow, BattleVren *attacker, u16 move);
// Closes what ServerControl_MoveSeqStart opened for the same attacker and move. A path that leaves
// the sequence early still has to come through here with its result.
void ServerControl_MoveSeqEnd(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 result);
// The called move and its target come back through the two pointers; read them only when the
// return value says a move was found.
BOOL ServerEvent_GetCalledMove(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 targetPos, u16 *called,
                               u32 *calledPos);
BOOL ServerControl_CheckDelegateMoveFail(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param);
void ServerEvent_GetMoveParam(BtlServerFlow *flow, u16 move, BattleVren *user, BtlMoveParam *param);
// param is not const here, unlike in most of the functions that follow. It must run after
// ServerEvent_GetMoveParam has filled the parameters and before anything reads moveType, such as
// the immunity and damage steps.
void ServerEvent_RewriteMoveType(BtlServerFlow *flow, BattleVren *attacker, BtlMoveParam *param);
void ServerEvent_CallMoveEvent(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param, u32 eventId);
void ServerControl_CallMoveEvent(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param, u32 eventId);
BOOL ServerEvent_SetMoveMessage(BtlServerFlow *flow, BattleVren *attacker, u16 chosen, u16 move,
                                BattleHandlerStr *message);
// The target set is needed because the cost may depend on who is aimed at. For that reason PP is
// spent only once the targets have been collected, and ServerControl_ConsumePP takes the same set.
u32 ServerEvent_CalcPPDecrement(BtlServerFlow *flow, BattleVren *attacker, u32 slot, u16 move,
                                const BtlVrenSet *targets);
BOOL ServerControl_DecrementPPCore(BtlServerFlow *flow, BattleVren *vren, u32 slot, u32 amount);
BOOL ServerControl_DecrementPP(BtlServerFlow *flow, BattleVren *vren, u32 slot, u32 amount);
BOOL ServerControl_ConsumePP(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 slot, const BtlVrenSet *targets);
BOOL ServerControl_CheckMoveFailLate(BtlServerFlow *flow, BattleVren *attacker, u16 move);
void ServerControl_DelayMoveDecide(BtlServerFlow *flow, BattleVren *attacker);
BOOL ServerControl_CheckDelayMove(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 targetPos, u32 *moveUsed);
BOOL ServerControl_CheckPledgeCombo(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 targetPos);
// Fills steal with the battlers that answer the move but leaves targets unchanged, as the const
// shows. ServerControl_StealMove takes no list of its own, so the result has to reach it through
// the flow.
BOOL ServerControl_CheckMoveSteal(BtlServerFlow *flow, BattleVren *attacker, u16 move, const BtlVrenSet *targets,
                                  BtlFlowReactionList *steal);
void ServerControl_StealMove(BtlServerFlow *flow, BattleVren *attacker, u16 move);
void ServerControl_ReflectMoves(BtlServerFlow *flow, u16 move);

// Services of the neighbouring parts the flow calls.
BOOL RollEffectChance(u32 percent);
// All four arguments are u32 and no battler is involved, so passing attack, level and defense in
// the wrong order compiles and only shows as a wrong number.
u32 CalcBaseDamage(u32 power, u32 attack, u32 level, u32 defense);
// A move's execution against its targets.
void BattleMoveEffectState_Init(BattleMoveEffectState *state);
// The positions are worked out from the target set, so call this after the targets are collected
// and before ServerControl_PutMoveAnimation uses the state.
void BattleMoveEffectState_SetTargets(BattleMoveEffectState *state, BtlServerFlow *flow, BattleVren *attacker,
                                      const BtlVrenSet *targets);
void ServerControl_PutMoveAnimation(BtlServerFlow *flow, u16 move, BattleMoveEffectState *state, u32 reserved);
BOOL IsPlayerVren(BtlServerFlow *flow, const BattleVren *vren);
void ServerControl_RecordMoveUse(BtlServerFlow *flow, BattleVren *attacker, u16 move);
// This and the two functions after it take the attacker as a battler id, unlike their neighbours,
// which take a pointer.
void ServerControl_MoveExecuteEffective(BtlServerFlow *flow, u8 attacker, u16 move);
void ServerControl_MoveExecuteNoEffect(BtlServerFlow *flow, u8 attacker, u16 move);
void ServerControl_MoveExecuteEnd(BtlServerFlow *flow, u8 attacker, u16 move);
u32 ServerEvent_MoveExecuteStart(BtlServerFlow *flow, BattleVren *attacker, u16 move, const BtlVrenSet *targets);
BOOL ServerControl_StartChargeTurn(BtlServerFlow *flow, BattleVren *attacker, u32 attackerPos, BtlVrenSet *targets,
                                   u16 move);
u32 ServerControl_CheckChargeTurn(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets, u16 move);
u8 BtlFlow_GetSkyDropTarget(const BattleVren *vren);
BOOL ServerControl_SkyDropCatch(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, BOOL *blocked);
BOOL IsGuaranteedHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target);
u32 ServerEvent_GetMoveAccuracy(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param);
BOOL ServerEvent_CheckHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param);
// Returns an effectiveness code to be stored in a table by battler id. display controls whether
// anything is shown, which lets the same calculation be asked as a plain question.
u32 ServerControl_CheckMoveEffectiveness(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                         const BtlMoveParam *param, BOOL display);
void BtlServerFlow_CountEffectiveness(u16 *counters, BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                      u32 code);
BOOL ServerControl_CheckNoEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                 BattleVren *target, const u32 *table, u32 eventId);
void ServerDisplay_MoveAvoided(BtlServerFlow *flow, BattleVren *target, u16 move);
BOOL IsTargetOutOfRange(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move);
// The Remove functions form a chain of filters: each takes away the targets it rules out, and the
// next one sees only those that are left. Their order decides which reason is shown when several
// apply to the same target.
void ServerControl_RemoveOutOfRangeTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                           BtlVrenSet *targets);
void ServerControl_RemoveSelfTarget(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                    BtlVrenSet *targets, BOOL damaging);
BOOL ServerEvent_CheckSemiInvulnAvoid(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target);
void ServerControl_RemoveHiddenTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                       BtlVrenSet *targets);
// The table is written here and only read by ServerControl_RemoveNoEffectTargets, where it is
// const. This filter therefore has to run first, or the later one would judge targets by codes
// from an earlier move.
void ServerControl_RemoveTypeImmuneTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                           BtlVrenSet *targets, u32 *table);
void ServerControl_RemoveNoEffectTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                         BtlVrenSet *targets, const u32 *table);
void ServerControl_RemoveMissedTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                       BtlVrenSet *targets);
void ServerControl_RemoveSubstituteTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                           BtlVrenSet *targets, BOOL full);

// Returns a place in the queue for a command whose arguments are not known yet. Hand the same
// place and the same command to BtlServerCmdQueue_PutReserved later; the command then plays before
// everything queued in between.
u32 SCQUE_RESERVE_Pos(BtlServerCmdQueue *queue, u32 command);
void BtlServerCmdQueue_PutReserved(BtlServerCmdQueue *queue, u32 pos, u32 command, ...);
u32 BtlCalc_ApplyAccuracyStage(u8 accuracy, u32 stage);
u32 GetTypeEffectivenessMultiplier(u32 a, u32 b);
u32 ServerEvent_CheckTypeEffectiveness(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, u32 moveType,
                                       u32 type);
BOOL ServerControl_CheckFloating(BtlServerFlow *flow, BattleVren *vren, BOOL countFlying);
void ServerControl_FloatingImmune(BtlServerFlow *flow, BattleVren *vren);
void ServerDisplay_DoesntAffect(BtlServerFlow *flow, BattleVren *vren);
// stdMessage and skipItemCheck are neighbouring BOOLs, so swapping them compiles without a
// warning. message carries a custom text as an alternative to the standard one.
void ServerControl_AddCondition(BtlServerFlow *flow, BattleVren *vren, BattleVren *source, u32 condition,
                                Condition value, BOOL stdMessage, BOOL skipItemCheck, BattleHandlerStr *message);
// delayed marks a hit that lands apart from the turn its move was chosen in.
// ServerControl_DamageAllTargets and ServerControl_DamageProcessEnd take the flag as well, but
// ServerControl_DamageMultiHit does not, so a delayed hit can only be reported through the first
// route.
void ServerControl_DamageMove(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                              BtlVrenSet *targets, u32 *table, BOOL delayed);
void ServerControl_SimpleCondition(BtlServerFlow *flow, u16 move, BattleVren *attacker, BtlVrenSet *targets);
void ServerControl_SimpleEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                BtlVrenSet *targets);
void ServerControl_SimpleRecover(BtlServerFlow *flow, u16 move, BattleVren *attacker, BtlVrenSet *targets);
void ServerControl_StatChangeAndCondition(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                          BtlVrenSet *targets);
void ServerControl_OHKO(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker, BtlVrenSet *targets);
void ServerControl_FieldEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker);
void ServerControl_UncategorizedMove(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                     BtlVrenSet *targets);
void ServerControl_ForceSwitch(BtlServerFlow *flow, u16 move, BattleVren *attacker, BtlVrenSet *targets);
// Only the condition's details come back through value. That value then goes with the condition
// number into ServerControl_MoveConditionCore, which does not work it out itself.
u32 BtlCalc_MakeMoveCondition(u32 param, BattleVren *attacker, Condition *value);
BOOL ServerControl_MoveConditionCore(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move,
                                     u32 condition, Condition value, BOOL showFailure);
BOOL ServerControl_ApplyMoveStatChanges(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                        BattleVren *target, BOOL extra);
BOOL ServerControl_ForceSwitchCore(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, BOOL forceMode1,
                                   BOOL *blocked);
BOOL ServerControl_RecoverHPCheckFail(BtlServerFlow *flow, BattleVren *vren);
u32 ServerEvent_CalcMoveHealAmount(BtlServerFlow *flow, u16 move, BattleVren *vren);
BOOL ServerControl_RecoverHP(BtlServerFlow *flow, BattleVren *vren, u32 amount, BOOL showBlock);
// Returns a turn count to be passed on as turns when the weather is changed, so it has to be asked
// before ServerControl_ChangeWeatherCheck and ServerControl_ChangeWeatherCore.
u8 ServerEvent_IncreaseMoveWeatherTurns(BtlServerFlow *flow, u32 weather, BattleVren *attacker);
void ServerEvent_FieldEffectMove(BtlServerFlow *flow, BattleVren *attacker, u16 move);
BOOL ServerControl_ChangeWeatherCheck(BtlServerFlow *flow, u32 weather, u32 turns);
void ServerControl_ChangeWeatherCore(BtlServerFlow *flow, u32 weather, u32 turns);
BOOL ServerControl_Substitute(BtlServerFlow *flow, BattleVren *vren);
void ServerControl_SkillSwap(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets);
// There are two answers: the return value and failed. Set failed to a known value before the call,
// and do not take a FALSE return alone as a failed move.
BOOL ServerEvent_UncategorizedMove(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                   BtlVrenSet *targets, BOOL *failed);
void Condition_SetAddMessage(u32 condition, Condition value, BattleVren *vren, BattleHandlerStr *message);
void ServerEvent_ConditionConfirmed(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition,
                                    Condition value);
void ServerEvent_MoveStatusConfirmed(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition);
void ServerEvent_GastroAcidConfirmed(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker);
void ServerControl_CheckItemReaction(BtlServerFlow *flow, BattleVren *vren, u32 reason);
void ServerControl_DamageProcessStart(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param);
BOOL ServerEvent_CheckMultihitHits(BtlServerFlow *flow, BattleVren *attacker, u16 move, BtlFlowHitWork *hits);
void ServerControl_CheckDamageToRecover(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param,
                                        BtlVrenSet *targets);
u32 ServerControl_DamageMultiHit(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                 BtlVrenSet *targets, u32 *table);
u32 ServerControl_DamageAllTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                   BtlVrenSet *targets, u32 *table, u32 *reserved, BOOL delayed);
void ServerControl_CalcRecoil(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 damage);
// The closing half of ServerControl_DamageProcessStart. It needs the total damage and the set of
// battlers actually hit, so it can run only after the last hit of the move.
void ServerControl_DamageProcessEnd(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                    BtlVrenSet *damaged, u32 damage, BOOL delayed);
BOOL BtlFlowHitWork_IsMultiHit(const BtlFlowHitWork *hits);
BOOL BtlFlowHitWork_IsFirstHit(const BtlFlowHitWork *hits);
void BtlFlowHitWork_SetEffectiveness(BtlFlowHitWork *hits, u32 code);
u32 BtlFlowDamageList_GetCount(const BtlFlowDamageList *list);
u32 BtlFlowDamageList_GetTotalDamage(const BtlFlowDamageList *list);
// Writes one battler id for each entry to out, so the caller's buffer needs room for
// BTL_DAMAGE_LIST_MAX (3) bytes. The return value is how many were written.
u32 BtlFlowDamageList_GetVrens(const BtlFlowDamageList *list, u8 *out);
// This and BtlVrenSet_CopyOpponents split one target set in two as seen from vren. The source is
// const, so the full set is still there for the steps that need every target.
void BtlVrenSet_CopyAllies(const BtlVrenSet *from, BtlVrenSet *to, const BattleVren *vren);
void BtlVrenSet_CopyOpponents(const BtlVrenSet *from, BtlVrenSet *to, const BattleVren *vren);
u32 ServerControl_DamageList(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker, BtlVrenSet *side,
                             BtlFlowDamageList *list, BtlFlowHitWork *hits, u32 ratio, u32 flags);
u32 ServerControl_DamageListCore(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                 BtlVrenSet *side, BtlFlowDamageList *list, BtlFlowHitWork *hits, u32 ratio, u32 flags);
void ServerControl_CheckFireThaw(BtlServerFlow *flow, const BtlMoveParam *param, const BtlVrenSet *damaged);
// The damage formula, its parts and the list of one side.
void ServerControl_CalcDamageList(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *side,
                                  const BtlMoveParam *param, u32 *table, u32 ratio, BtlFlowDamageList *list);
BOOL ServerEvent_CheckCritical(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move);
// The damage comes back through out as a u16, separate from the BOOL result. ratio scales the
// damage, and minimumRoll asks for the lowest random result, which makes the answer repeatable for
// the same input.
BOOL ServerEvent_CalcDamage(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param,
                            u32 effectiveness, u32 ratio, BOOL critical, BOOL minimumRoll, u16 *out);
u16 ServerEvent_GetMovePower(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param);
u16 ServerEvent_GetAttackPower(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param,
                               BOOL critical);
u16 ServerEvent_GetTargetDefenses(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                  const BtlMoveParam *param, BOOL critical);
u32 ServerEvent_GetWeather(BtlServerFlow *flow);
u32 ServerEvent_SameTypeAttackBonus(BtlServerFlow *flow, BattleVren *attacker, u32 moveType);
// Damage can be larger than the HP that is left. Clamping keeps the later subtraction from going
// below zero and makes amounts based on damage dealt, such as drain, count only HP that was really
// lost.
u32 ClampDamageToHP(const BattleVren *vren, u32 damage);
BOOL ServerEvent_CheckFloating(BtlServerFlow *flow, BattleVren *vren, BOOL countFlying);
u32 ServerEvent_GetWeightRatio(BtlServerFlow *flow, BattleVren *vren);
u32 GetTypeEffectiveness(u32 moveType, u32 defenderType);
void Condition_CheckTypeImmunity(BtlServerFlow *flow, BattleVren *defender);
void Condition_CheckFloating(BtlServerFlow *flow, BattleVren *vren);
// Showing the hits and what follows each.
void ServerDisplay_Damage(BtlServerFlow *flow, const BtlMoveParam *param, u32 count, const u8 *effectiveness,
                          BattleVren *const *vrens, const u16 *damage);
void ServerDisplay_DecreaseHP(BtlServerFlow *flow, BattleVren *vren, u32 damage);
void ServerDisplay_EffectivenessMessage(BtlServerFlow *flow, u32 code);
// effectiveness and vrens are parallel arrays of count entries, so entry i of one must describe
// entry i of the other.
void ServerDisplay_EffectivenessMessageMulti(BtlServerFlow *flow, u32 count, const u8 *effectiveness,
                                             BattleVren *const *vrens, BOOL several);
void ServerDisplay_CriticalHitMessage(BtlServerFlow *flow, u32 count, const u8 *critical, BattleVren *const *vrens,
                                      BOOL several);
void BattleVrenDamageRecord_Init(BattleVrenDamageRecord *record, u16 move, u16 damage, u8 moveType, u8 attacker,
                                 u8 attackerPos);
void ServerControl_RecordDamage(BtlServerFlow *flow, u32 attackerPos, BattleVren *attacker, BattleVren *target,
                                const BtlMoveParam *param, u32 damage);
u32 ServerEvent_CalcFlinchChance(BtlServerFlow *flow, BattleVren *attacker, u16 move);
// chance is the figure from ServerEvent_CalcFlinchChance. Calculation and roll are separate, so
// the chance can be adjusted for the attacker before the target's own protection is asked about.
BOOL ServerEvent_CheckFlinch(BtlServerFlow *flow, BattleVren *target, u32 chance);
BOOL ServerControl_FlinchCore(BtlServerFlow *flow, BattleVren *target, u32 chance);
void ServerControl_DamageFlinch(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                BattleVren *target);
void ServerControl_DamageDrain(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                               BattleVren *target, u32 damage);
void ServerControl_DamageAddCondition(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                      BattleVren *target);
BOOL ServerEvent_RollStatDropEffectChance(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                          BattleVren *subject);
void ServerEvent_DamageAddEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                 BattleVren *subject);
void ServerControl_DamageAdditionalEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                          BattleVren *target, u32 damage, BOOL substitute);
// effectiveness comes before damage here, while ServerControl_DamageSubstitute takes damage first.
// Both are u32, so copying an argument list from one call to the other compiles with the two
// values exchanged.
void ServerControl_DamageReaction(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                  BattleVren *target, u32 effectiveness, u32 damage, BOOL critical, BOOL substitute);
u32 ServerControl_DamageSubstitute(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u32 damage,
                                   u32 effectiveness, BOOL critical, const BtlMoveParam *param);
void ServerControl_BreakSubstitute(BtlServerFlow *flow, BattleVren *vren);
// damage is both input and output: an endured hit is lowered in place. The returned kind is what
// ServerControl_Endure takes, and it has to stay below 16 to fit the four endure bits of a packed
// damage word.
u32 ServerEvent_CheckEndure(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, BOOL fromMove, u16 *damage);
void ServerDisplay_ConfusionDamage(BtlServerFlow *flow, BattleVren *vren, u32 damage);
void ServerControl_Endure(BtlServerFlow *flow, BattleVren *target, u32 kind);
u32 GetEnemyMaxLevel(BtlServerFlow *flow);
void ServerControl_ResetMoveEffectState(BtlServerFlow *flow);
BOOL ServerControl_ExecuteMove(BtlServerFlow *flow, BattleVren *attacker, u16 move, BtlVrenSet *targets);
void ServerControl_ClearChargeState(BtlServerFlow *flow, BattleVren *vren);
// Clear the message before a handler fills it, or arguments and the sound bit from an earlier
// message may be shown with the new one.
void BattleHandler_StrClear(BattleHandlerStr *message);
BOOL BattleHandler_SetString(BtlServerFlow *flow, const BattleHandlerStr *message);
// The arguments are variadic, so the compiler checks neither their number nor their types. Each
// call has to pass exactly what its command expects.
void BtlServerCmdQueue_Put(BtlServerCmdQueue *queue, u32 command, ...);
BOOL BtlServerCmdQueue_IsEmpty(const BtlServerCmdQueue *queue);
// Writes at most capacity entries and returns how many it made; that count, not capacity, is what
// the sort and the action loop have to use.
u8 ActionOrder_Build(BtlServerFlow *flow, const BtlClientActions *replies, ActionOrderWork *entries, u32 capacity);
u32 ActionOrder_Proc(BtlServerFlow *flow, ActionOrderWork *entry);
// Works on part of the order, so actions that have already run keep their places. With four
// actions and two done, first 2 and count 2 reorder only entries 2 and 3.
void ActionOrder_RecalcAndSort(BtlServerFlow *flow, u32 first, u32 count);
void ActionOrder_Sort(ActionOrderWork *entries, u32 count);
// The arguments add up to 16 + 8 + 8 + 8 = 40 bits but the key has 32, so they cannot all keep
// their full width. Widening the range of one of them means checking that it still fits its share.
u32 ActionOrder_MakeKey(u16 speed, u8 special, u8 priority, u8 actionClass);
// Returns a u32, but ActionOrder_MakeKey takes speed as a u16. The result must fit in 16 bits,
// with trickRoom already applied, or the upper bits are lost and a fast battler sorts as a slow
// one.
u32 ServerEvent_CalculateSpeed(BtlServerFlow *flow, BattleVren *vren, BOOL trickRoom);
u8 ServerEvent_GetMovePriority(BtlServerFlow *flow, u16 move, BattleVren *vren);
u8 ServerEvent_CheckSpecialPriority(BtlServerFlow *flow, BattleVren *vren);
void ServerControl_BeforeFirstFight(BtlServerFlow *flow);
u16 BattleAction_GetMove(BattleAction action);
u16 ActionOrder_GetMove(const ActionOrderWork *entry);
ActionOrderWork *ActionOrder_SearchByVrenID(BtlServerFlow *flow, u8 battler);
// Goes on from an entry found earlier, so a battler with more than one action can be followed
// through the order. The entry must still be in place, which means no sort between the two
// searches.
ActionOrderWork *ActionOrder_SearchNextByVrenID(BtlServerFlow *flow, const ActionOrderWork *entry, u8 battler);
ActionOrderWork *ActionOrder_SearchByMoveID(BtlServerFlow *flow, u16 move, u32 start);
ActionOrderWork *ActionOrder_SearchAllyByMove(BtlServerFlow *flow, u16 move, u8 battler);
u32 ActionOrder_GetIndex(BtlServerFlow *flow, const ActionOrderWork *entry);
s32 ActionOrderTool_Interrupt(BtlServerFlow *flow, const ActionOrderWork *entry, u32 start);
void ActionOrderTool_SendToLast(BtlServerFlow *flow, const ActionOrderWork *entry);
BOOL ActionOrder_InterruptReserve(BtlServerFlow *flow, u8 battler);
BOOL ActionOrder_InterruptReserveByMove(BtlServerFlow *flow, u16 move);
BOOL ActionOrder_SendToLast(BtlServerFlow *flow, u8 battler);
void ActionOrder_ForceDone(BtlServerFlow *flow, u8 battler);
BOOL ActionOrder_InterruptProc(BtlServerFlow *flow, u8 battler, u8 target);
u16 GetEncoreReplacementMove(const BattleVren *vren, BattleAction action);
// action is passed by pointer and is not const, so the fight can replace the chosen move, and the
// caller sees the replacement afterwards.
void ServerControl_Fight(BtlServerFlow *flow, BattleVren *attacker, BattleAction *action, u32 subPriority);
u32 ServerControl_CheckObedience(BtlServerFlow *flow, BattleVren *vren);
u32 UseBagItem(BtlServerFlow *flow, BattleVren *user, u16 item, u8 param, u32 targetIndex);
void ServerControl_SetVrenCounter(BtlServerFlow *flow, BattleVren *vren, u32 counter, u8 value);
void scPut_SetContFlag(BtlServerFlow *flow, BattleVren *vren, u32 flag);
void scPut_ResetContFlag(BtlServerFlow *flow, BattleVren *vren, u32 flag);
// The argument list carries no count, so every call must end with BTL_MSG_END, even when the
// message takes no arguments. Without it, the function reads past the arguments that were passed.
void BtlServerCmdQueue_PutMsg(BtlServerCmdQueue *queue, u32 command, u32 message, ...);
BOOL MoveEvent_AddItem(u8 battler, u16 move, u32 speed);
// Removal is by battler and move, so it needs the same pair that MoveEvent_AddItem was given. If
// the battler's move has changed in between, pass the old one.
void MoveEvent_RemoveItem(u8 battler, u16 move);
BOOL DoesBattleVrenExist(const BtlPosVosk *table, u8 battler);
BOOL ServerControl_ChangeWeather(BtlServerFlow *flow, u32 weather, u32 turns);
BOOL ServerControl_GainExpFromFainted(BtlServerFlow *flow, u8 fainted);
void ServerControl_CommPlayerSupportHeal(BtlServerFlow *flow);
// Fills the set that the turn-end checks taking a BtlVrenSet go through. The order is fixed at
// this point, so speed changes during those checks do not reorder them.
void StoreBattleVrensSpeedOrder(BtlServerFlow *flow, BtlVrenSet *set);
BOOL ServerControl_TurnCheckWeather(BtlServerFlow *flow, BtlVrenSet *set);
BOOL ServerControl_TurnCheckEvent(BtlServerFlow *flow, BtlVrenSet *set, u32 eventId);
BOOL ServerControl_TurnCheckConditions(BtlServerFlow *flow, BtlVrenSet *set);
void ServerControl_TurnCheckSideEffects(BtlServerFlow *flow);
void ServerControl_TurnCheckFieldEffects(BtlServerFlow *flow);
void RegisterZuvVren(BtlMainModule *main, u32 battler);
void SideEffectsInit(void);
void BtlPosVosk_Init(BtlPosVosk *table, BtlMainModule *main, VoskCon *con, u32 style);
// Writes the empty positions of one client to out and returns how many there are; entries beyond
// that count are not set.
u32 BtlPosVosk_GetEmptyPositions(const BtlPosVosk *table, u32 client, u8 *out);

void BtlServerCmdQueue_Init(BtlServerCmdQueue *queue);
void BtlClientIDList_Add(BtlClientIDList *list, u32 client);
// Takes the set first and the flow second, the reverse of most functions here.
void SortBySpeed(BtlVrenSet *set, BtlServerFlow *flow);
void BtlPosVosk_SetVren(BtlPosVosk *table, u32 pos, u8 battler, VoskCon *con);
void BtlPosVosk_RemoveVren(BtlPosVosk *table, u8 battler);
void BtlPosVosk_Swap(BtlPosVosk *table, u32 posA, u32 posB);
void BtlPosVosk_Rotate(BtlPosVosk *table, u32 direction, u32 client, BattleVren *incoming, VoskCon *con);
u32 GetBattlePos(const BtlPosVosk *table, u8 battler);
u32 BtlPosVosk_GetPosOfVren(const BtlPosVosk *table, u8 battler);
u32 BtlCalc_GetFrontPosCount(u32 style);
u32 DecideMoveTargetAuto(BtlMainModule *main, VoskCon *con, BattleVren *vren, u16 move);
BattleEventItem *AbilityEvent_AddItem(BattleVren *vren);
void AbilityEvent_RemoveItem(BattleVren *vren);
// Sleep and wake let a battler that rotates away keep its handler registered but silent. Removing
// and adding it again would lose whatever state the handler holds. The item functions below follow
// the same pattern.
void AbilityEvent_ItemRotationSleep(BattleVren *vren);
void AbilityEvent_ItemRotationWake(BattleVren *vren);
BattleEventItem *ItemEvent_AddItem(BattleVren *vren);
void ItemEvent_RemoveItem(BattleVren *vren);
void ItemEvent_ItemRotationSleep(BattleVren *vren);
void ItemEvent_ItemRotationWake(BattleVren *vren);
void RemoveForce(BattleVren *vren, u16 move);
void RemoveForceAll(BattleVren *vren);
void Condition_CheckTrapped(BtlServerFlow *flow, BattleVren *vren);
u32 BattleHandler_Result(BtlServerFlow *flow);
void ServerEvent_BeforeFaint(BtlServerFlow *flow, BattleVren *vren);
void ServerControl_SkyDropCheckRelease(BtlServerFlow *flow, BattleVren *vren, BOOL silent);
void ServerControl_UnnerveAction(BtlServerFlow *flow, BattleVren *vren);

// Switching, rotation, shifts and escape.
void ServerEvent_MemberInPrev(BtlServerFlow *flow);
void ServerEvent_MemberIn(BtlServerFlow *flow, BattleVren *vren);
void ServerEvent_MemberInComplete(BtlServerFlow *flow);
void ServerEvent_AbilityMemberIn(BtlServerFlow *flow, BattleVren *vren);
void ServerEvent_RotationIn(BtlServerFlow *flow);
void ServerEvent_AfterMove(BtlServerFlow *flow, BattleVren *vren);
BOOL ServerEvent_CheckSureEscape(BtlServerFlow *flow, BattleVren *vren);
BOOL ServerEvent_CheckEscapeBlocked(BtlServerFlow *flow, BattleVren *vren);
BOOL ServerEvent_EscapeMessage(BtlServerFlow *flow, BattleVren *vren);
void ServerControl_SwitchInCore(BtlServerFlow *flow, u32 client, u32 slot, u32 partyIndex);
// Takes the same client, slot and party index as ServerControl_SwitchInCore, plus display, which
// decides how the entrance is shown.
void ServerControl_SwitchInFillSlot(BtlServerFlow *flow, u32 client, u32 slot, u32 partyIndex, u32 display);
// This takes only the flow, so it covers the battlers that came in as a group. Call it once all
// slots are filled, so that no entry effect runs while a position is still empty.
BOOL ServerControl_AfterSwitchIn(BtlServerFlow *flow);
void ServerDisplay_RecallMessage(BtlServerFlow *flow, BattleVren *vren);
void ServerControl_ChangeVoskel(BtlServerFlow *flow, BattleVren *vren, u32 partyIndex);
void AddSwitchOutInterrupt(BtlServerFlow *flow, u8 battler);
u32 ServerEvent_InterruptSwitch(BtlServerFlow *flow, BattleVren *vren);
// noInterrupt suppresses moves that strike a battler as it leaves. The BOOL result has to be
// checked, because the battler may faint before it gets out, and the replacement must then not
// follow as a normal switch.
BOOL ServerControl_SwitchOut(BtlServerFlow *flow, BattleVren *vren, BOOL noInterrupt);
void ServerControl_SwitchOutConfirm(BtlServerFlow *flow, BattleVren *vren);
void ServerControl_SwitchOutCore(BtlServerFlow *flow, BattleVren *vren, u32 effect);
void ServerControl_ClearVrenDependentEffects(BtlServerFlow *flow, BattleVren *vren, BOOL rotation);
void ServerControl_CureCondition(BtlServerFlow *flow, BattleVren *vren, u32 condition, Condition *out);
void ServerControl_Rotation(BtlServerFlow *flow, u32 client, u32 direction);
void ServerControl_RotationIn(BtlServerFlow *flow);
void ServerControl_MoveCore(BtlServerFlow *flow, u32 client, u32 slotA, u32 slotB, BOOL silent);
void ServerControl_AfterMoveCore(BtlServerFlow *flow, BattleVren *vren);
// Takes the same client and slots as ServerControl_MoveCore and runs after it, when the position
// table already shows the new places.
void ServerControl_AfterMove(BtlServerFlow *flow, u32 client, u32 slotA, u32 slotB);
void ServerControl_TripleShift(BtlServerFlow *flow, BattleVren *vren);
void ServerControl_TripleBattleShiftToCenter(BtlServerFlow *flow);
BOOL ServerControl_Escape(BtlServerFlow *flow, BattleVren *vren);
BOOL ServerControl_EscapeSub(BtlServerFlow *flow, BattleVren *vren, BOOL force);
// The innermost of the three escape functions. It has separate switches for the blocked check and
// the message event, where ServerControl_EscapeSub has the single force argument and
// ServerControl_Escape has none.
BOOL ServerControl_EscapeCore(BtlServerFlow *flow, BattleVren *vren, BOOL skipBlockedCheck, BOOL skipMessageEvent);

} // namespace QZ_NS
