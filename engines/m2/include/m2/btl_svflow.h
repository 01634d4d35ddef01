// The battle server's flow: its work record and frames, the records and sets
// it keeps, the server command queue it fills, and the operations of the
// turn, from action order to experience and escape.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_state.h"
#include "m2/btl_main.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BtlMainWork;
struct VoskCon;
struct BattleVren;
struct BattleServer;
struct BattleParty;
struct BtlServerFlow;
struct PartyVsk;
struct VoskParty;
struct ServerClient;

enum : u32 {
  BTL_SVCMD_QUEUE_SIZE = 3000,
  // The largest u32, which cannot be mistaken for a position because real positions stay below
  // BTL_SVCMD_QUEUE_SIZE, 3000.
  BTL_SVCMD_NO_SLOT = 0xFFFFFFFFu,
  BTL_SET_MAX = 6,
  // The depth counts from 0 to BTL_FRAME_DEPTH_MAX, 6, which is why seven frames are needed.
  // Raising one constant without the other would leave a frame unused or let the depth run past
  // the array.
  BTL_FRAMES = 7,
  BTL_FRAME_DEPTH_MAX = 6,
  BTL_ACTION_MAX = 6,
  BTL_CLIENT_ACTIONS = 3,
  BTL_TURN_MAX = 9999,
  BTL_ESCAPE_TRIES_MAX = 30,
  // The flow's effectivenessCounts has entries 0 to 5, so this code must be filtered out before it
  // is used as an index there; it would land one past the end.
  BTL_EFF_NONE = 6,
  BTL_MOVE_TYPELESS = 17,
  // As a signed number this is -65536. Small negative arguments and 16-bit ids therefore never
  // match it, and it can close an argument list of varying length.
  BTL_MSG_END = 0xFFFF0000u,
};

// Action kinds of an action word (bits 0-3).
enum : u32 {
  // Zero, so an action word that was only cleared carries no action.
  BTL_ACTION_NONE = 0,
  BTL_ACTION_FIGHT = 1,
  BTL_ACTION_ITEM = 2,
  BTL_ACTION_SWITCH = 3,
  BTL_ACTION_ESCAPE = 4,
  BTL_ACTION_SHIFT = 5,
  BTL_ACTION_ROTATION = 6,
  BTL_ACTION_RECHARGE = 7,
  // The last kind, 8, still fits the four bits an action word gives to its kind, which can hold up
  // to 15. The bits above them carry the kind's own parameters, so mask the word before comparing
  // it with these values.
  BTL_ACTION_END = 8,
};

// flowResult codes, read by the server after each run.
enum : s32 {
  // Codes 1 and 2 match the two Prepare and Run pairs for switches declared further down: the
  // server collects new actions, then enters the flow again through the pair that fits the code.
  FLOW_RESULT_NONE = 0,
  FLOW_RESULT_MIDTURN_SWITCH = 1,
  FLOW_RESULT_FAINT_SWITCH = 2,
  FLOW_RESULT_PAUSE = 3,
  FLOW_RESULT_DECIDED = 4,
  FLOW_RESULT_ESCAPED = 5,
  FLOW_RESULT_CAUGHT = 6,
};

// Single-bit masks for the flow's flowFlags byte. Set them with OR and clear them with AND NOT,
// since the other bits belong to unrelated steps. Bit 7 is the only one without a name.
enum : u8 {
  FLOWF_SWITCHING_OUT = 0x01,
  FLOWF_WIN_MUSIC = 0x02,
  FLOWF_ESCAPE_MSG = 0x04,
  FLOWF_ONCE = 0x08,
  FLOWF_FAIL_SHOWN = 0x10,
  FLOWF_HEALBLOCK_SHOWN = 0x20,
  FLOWF_BIT6 = 0x40,
};

// ---- records and sets the flow keeps

// The server command queue: the write length, the read position and the
// command bytes.
struct BtlServerCmdQueue {
  // The length is also where the next byte is written. The order readPos <= length <= 3000 must
  // hold; when the two positions are equal there is nothing left to read.
  u32 length;
  u32 readPos;
  u8 buffer[BTL_SVCMD_QUEUE_SIZE];
};

// The client action record: three action words and a count per client.
struct BtlClientActions {
  // The first index is the client and the second its action. Only the first counts[client] words
  // mean anything, and a count can be 3 at most; with a count of 2, word 2 is left over from
  // before or unset.
  u32 words[4][BTL_CLIENT_ACTIONS];
  u8 counts[4];
};

// Up to six creatures, with their damage, a count, the largest count since
// clearing, an iteration index and the number of targets collected.
struct BtlVrenSet {
  // The five arrays run in parallel: entry i of each describes the creature in vrens[i]. Any step
  // that removes or reorders creatures must move the entries of the other arrays too, or damage
  // would be credited to the wrong one.
  BattleVren *vrens[BTL_SET_MAX];
  // Damage to the creature and damage to its substitute are kept apart, because effects such as
  // draining or reactions need to know which of the two was hit. Both are 16 bits wide, while
  // BtlVrenSet_AddDamage takes a u32.
  u16 hpDamage[BTL_SET_MAX];
  u16 subDamage[BTL_SET_MAX];
  u8 hitKind[BTL_SET_MAX];  // 0 none, 1 HP damage, 2 substitute damage
  u16 speedScratch[BTL_SET_MAX];
  u8 count;
  u8 countMax;
  // The position of the walk is stored in the set itself. Two nested walks over the same set would
  // share it and disturb each other; use BtlVrenSet_Get with an index of your own for the inner
  // one.
  u8 index;
  // Kept apart from count so that two kinds of empty set can be told apart. With two targets
  // collected and both removed since, count is 0 and numTargets 2; for a move that never had a
  // target both are 0.
  u8 numTargets;
};

// Each battle position: whether the style has it, its client and the
// creature on it (31 none); then each creature id's position (6 none).
struct BtlPosEntry {
  // Styles differ in how many positions they use, so test this before trusting client and id. The
  // array keeps its six entries in every style.
  u8 exists;
  u8 client;
  u8 id;
};
struct BtlPosTable {
  BtlPosEntry entries[6];
  // The reverse of entries, and the two must change together. With creature 7 on position 2,
  // entries[2].id is 7 and posOfVren[7] is 2; when it leaves they become 31 and 6. Neither empty
  // mark is a valid index into the other array (31 against 24 entries, 6 against 6), so check
  // before following one.
  u8 posOfVren[24];
  u8 pad[2];
};
static_assert(sizeof(BtlPosTable) == 44, "the position table");

// The ring bounds the memory and not the battle's length: the 121st move overwrites the first. A
// search for an old move can miss one that really was used.
enum : u32 { BTL_MOVEREC_MAX = 120, BTL_FAINTREC_TURNS = 4 };

// The last 120 moves used, a ring written at its index; move 0 is empty.
struct BtlMoveRecEntry {
  // The turn is stored with the move because the ring does not mark where a turn begins; whoever
  // looks for moves of the current turn compares this field.
  u32 turn;
  u16 move;
  u8 id;
  u8 succeeded;
};
struct BtlMoveRec {
  // Must stay below 120. As the ring is written here, the newest entry is the one before it, and
  // before entry 0 comes entry 119.
  u32 writeIndex;
  BtlMoveRecEntry entries[BTL_MOVEREC_MAX];
};

// Creature ids that fainted, per turn (0 = this turn), each with a handled mark.
struct BtlFaintRecTurn {
  // The number of entries used in both arrays below. Each has 24 places, one for every creature id
  // from 0 to 23.
  u8 count;
  // Goes by the position in the list and not by creature id: handled[i] belongs to ids[i].
  u8 handled[24];
  u8 ids[24];
};
struct BtlFaintRec {
  // Index 0 is the current turn and index 3 the oldest one kept. Starting a turn moves each list
  // one place on, and the list that was at 3 is lost, so an index held across that step names
  // another turn.
  BtlFaintRecTurn turns[BTL_FAINTREC_TURNS];
};

// The move as executed or as selected.
struct MoveParam {
  // The move carried out and the move chosen can differ, for instance when one move calls another.
  // Checks on what the player picked must read chosenMove, and checks on the effect must read
  // move.
  u16 move;
  u16 chosenMove;
  // Two types packed in one halfword; take it apart with VoskTypePair_GetType1 and
  // VoskTypePair_GetType2.
  u16 userTypes;
  u8 type;
  // Brings the first 7 bytes to 8, so that the three words that follow start aligned and the
  // record is exactly 20 bytes.
  u8 pad;
  u32 category;
  u32 targetKind;
  u32 flags;
};
static_assert(sizeof(MoveParam) == 20, "the move parameters");

struct BattleMoveEffectState {
  // Signed, unlike the u16 move ids elsewhere in this file, so comparing the two directly needs
  // care above 32767.
  s16 animMove;
  u8 userPos;
  u8 targetPos;
  u8 effectIndex;
  u8 flags;
};
static_assert(sizeof(BattleMoveEffectState) == 6, "the move effect state");

struct BtlFlowHitWork {
  // The planned number of hits and, beside it, the number already made. They must be kept apart
  // because a sequence can stop early, when the target faints or a hit misses, and messages then
  // need the hits that really landed.
  u8 hitCount;
  u8 hitsDone;
  u8 checkEachHit;
  u8 multiHit;
  u8 unused;
  u8 effectiveness;
};

struct BtlFlowStealWork {
  u8 stolen;
  u8 stealerId;
  u8 targetPos;
  u8 reserved[16];
};

struct BtlFlowReactionList {
  // Row i of the three arrays together is one reflection: who reflects, toward which position, and
  // whose move it was. There is room for six rows, one per battle position.
  u8 count;
  u8 reflectorIds[6];
  u8 targetPos[6];
  u8 userIds[6];
};

struct BtlFlowDamageEntry {
  // Sixteen bits, so a single hit can store 65535 at most; larger results have to be limited
  // before they get here.
  u16 damage;
  // As an example, id 7 with effectiveness 3 and a critical hit is 7 + (3 << 5) + (1 << 13) =
  // 8295, or 0x2067. The five id bits cover 0 to 31, and the four-bit fields cover 0 to 15, so a
  // new effectiveness or endure code of 16 or more would spill into its neighbour.
  u16 flags;  // bits 0-4 id, 5-8 effectiveness, 9-12 endure cause, 13 critical, 14 fixed, 15 substitute
};
struct BtlFlowDamageList {
  // Direct hits and hits on a substitute share the six entries below and are told apart by bit 15
  // of an entry's flags. The separate counts let callers ask whether there was any of one kind
  // without walking the list.
  u8 directCount;
  u8 substituteCount;
  u8 count;
  u8 pad;
  BtlFlowDamageEntry entries[6];
};
static_assert(sizeof(BtlFlowDamageList) == 28, "a damage list");

// A message request that handlers fill.
struct BtlHandlerString {
  s16 id;
  // A request with low byte 1 and two arguments reads 0x0201, and one more argument adds 0x0100.
  // The count field could hold 127, but args has only nine places, so nine is the real limit.
  u16 kind;  // low byte kind, bits 8-14 argument count, bit 15 extended
  u32 args[9];
  s16 extra;
};

struct BtlFlowFrame {
  // A frame holds the working data of one move by value, so that a move started inside another
  // does not overwrite it. For each member down to damageLists the flow has a pointer, or an array
  // of pointers, of the same type; code works through those pointers and not on a frame directly.
  BtlVrenSet sets[7];
  BattleMoveEffectState effectState;
  MoveParam paramActual;
  MoveParam paramSelected;
  BtlFlowHitWork hitWork;
  BtlFlowStealWork stealWork;
  BtlFlowReactionList reflectList;
  BtlFlowDamageList damageLists[2];
  // This and the next two fields are not reached through pointers. They keep the outer move's
  // firstTargetPos and its "once" and "fail shown" flags, which the flow has as plain values,
  // while an inner move uses them.
  u8 savedFirstTargetPos;
  u8 savedOnce;
  u8 savedFailShown;
};

struct BtlFlowActionEntry {
  BattleVren *creature;
  u32 action;
  // A single number to sort by, made from the speed, special priority, move priority and action
  // class. It is a snapshot: when a speed changes during the turn the key is out of date until
  // ActionOrder_RecalcAndSort makes it anew.
  u32 key;
  u8 client;
  // Marks an action as dealt with while its entry stays in the order, so the indices of the other
  // entries do not shift.
  u8 done;
  u8 armed;
};

struct BtlFlowVrenIter {
  u8 client;
  u8 slot;
  u8 end;
  u8 rotation;
};

// Six entries, one per party index of the player's client.
struct BtlExpEntry {
  // Kept in full until it is paid out, as one award can cross several levels; BattleVren_AddExp
  // takes the remainder by pointer for that reason.
  u32 exp;
  u8 boosted;
  // One amount per stat, six stats, to be added together with the experience.
  u8 effort[6];
};

struct BtlServerFlow {
  BattleServer *server;
  BtlMainWork *mainModule;
  VoskCon *voskCon;
  BtlServerCmdQueue *cmdQueue;
  u32 turnCount;
  s32 flowResult;
  u32 bagMode;
  BtlMoveRec moveRec;
  BtlFaintRec faintRec;
  void *evoData;
  // This pointer, the three after it, targetSets, damageLists, paramActual and paramSelected all
  // refer to the current frame. A copy of one of them kept over BtlServerFlow_PushFrame or
  // BtlServerFlow_PopFrame still names the earlier frame; read them from the flow again
  // afterwards.
  BattleMoveEffectState *moveEffectState;
  BtlFlowStealWork *stealWork;
  BtlFlowReactionList *reflectList;
  BtlFlowHitWork *hitWork;
  BtlClientIDList escapedClients;
  u8 levelUpInfo[14];
  u8 emptyPosClients[5];
  u32 simDepth;
  u32 serialNo;
  u8 actionsBuilt;
  u8 turnEndStep;
  u8 firstTargetPos;
  u16 heapId;
  // The number of entries of actionOrder in use, with actionIndex as the place reached. Both live
  // in the flow and not on the stack, so a turn that stops for a switch can be taken up again.
  u8 actionCount;
  u8 actionIndex;
  u8 capturedPos;
  u8 revivedCount;
  // A byte is enough, because the tries are limited to BTL_ESCAPE_TRIES_MAX, 30.
  u8 escapeTries;
  u8 interruptCount;
  u8 multiHitTargetId;
  u8 flowFlags;
  // Creature ids waiting to act out of turn. Only the first interruptCount entries are valid, and
  // there are six places, one per battle position.
  u8 interruptIds[6];
  // A list of ids with revivedCount entries. The two arrays after it have the same size but are
  // indexed by creature id, so revivedIds[3] is some id while faintHandled[3] is about creature 3.
  u8 revivedIds[24];
  u8 faintHandled[24];
  u8 memberInPending[24];
  u8 switchCount[4];
  // One entry more than the six actions a turn can hold. The spare is no seventh action; loops end
  // at actionCount.
  BtlFlowActionEntry actionOrder[BTL_ACTION_MAX + 1];
  BtlVrenSet *targetSets[7];
  BtlFlowDamageList *damageLists[2];
  BtlFlowFrame frames[BTL_FRAMES];
  // Index of the frame in use, from 0 to 6. It also shows how deeply moves are nested at the
  // moment.
  u32 frameDepth;
  // Stands outside the frames, so it is not exchanged when a nested move begins.
  BtlVrenSet switchInSet;
  MoveParam *paramActual;
  MoveParam *paramSelected;
  BtlPosTable posTable;
  BtlHandlerString handlerString;
  BtlExpEntry expWork[6];
  BtlHandlerState handlerState;
  u16 lastMoveUsed;
  u32 obeyResult;
  // One counter for each effectiveness code from 0 to 5; see BTL_EFF_NONE for the code that must
  // not be counted here.
  u16 effectivenessCounts[6];
  // One code per creature id, 0 to 23, and not per target index. Removing a creature from the
  // target set therefore leaves the codes of the others in place.
  u32 effectivenessTable[24];
  u8 firstFightDone;
  u8 turnScratch[3];
  // Handlers lay their own structures over these bytes. The alignment of 8 suits any member up to
  // 64 bits wide, and a structure must fit in 320 bytes. The area is shared, so its contents last
  // only until the next request is built in it.
  alignas(8) u8 handlerWork[320];  // the handlers' scratch area
  s32 scriptedOutcome;
  u32 reservedCounter;
};

// ---- the flow's work and turn loop
BtlServerFlow *BtlServerFlow_Create(BattleServer *server, BtlMainWork *mainModule, VoskCon *voskCon,
                                    BtlServerCmdQueue *cmdQueue, u32 bagMode, HeapID heapId);
void BtlServerFlow_InitWork(BtlServerFlow *flow);
void BtlServerFlow_ResetSystem(BtlServerFlow *flow);
void BtlServerFlow_Delete(BtlServerFlow *flow);
BOOL BtlServerFlow_StartBattle(BtlServerFlow *flow);
// The server runs this before it asks the clients for actions, and passes what they answer to
// BtlServerFlow_RunTurn. The two switch pairs below work in the same way.
void BtlServerFlow_PrepareTurn(BtlServerFlow *flow);
// The answer is one of the FLOW_RESULT codes and decides what the server does next. A switch code
// means that the battle waits for further input and is not over.
s32 BtlServerFlow_RunTurn(BtlServerFlow *flow, const BtlClientActions *actions);
void BtlServerFlow_PrepareMidTurnSwitch(BtlServerFlow *flow);
s32 BtlServerFlow_RunMidTurnSwitch(BtlServerFlow *flow, const BtlClientActions *actions);
void BtlServerFlow_PrepareFaintSwitch(BtlServerFlow *flow);
s32 BtlServerFlow_RunFaintSwitch(BtlServerFlow *flow, const BtlClientActions *actions);
BOOL BtlServerFlow_TryEscape(BtlServerFlow *flow);
BOOL ServerControl_RunBagModeSetup(BtlServerFlow *flow);
BtlClientIDList *BtlServerFlow_GetClientIDList(BtlServerFlow *flow);
u8 ServerControl_GetChosenSlot(const BtlServerFlow *flow);
// Goes one frame deeper, which must not pass BTL_FRAME_DEPTH_MAX. Each push needs one pop on every
// way out, early returns included; otherwise the outer move would go on with the inner move's
// targets and damage lists. Weather, side effects and creature state are not part of a frame, so a
// pop does not undo changes to them.
void BtlServerFlow_PushFrame(BtlServerFlow *flow);
void BtlServerFlow_PopFrame(BtlServerFlow *flow);
void BtlServerFlow_SetFrame(BtlServerFlow *flow, u32 index, BOOL fresh);
BOOL ServerControl_CheckMatchup(BtlServerFlow *flow);
BOOL ServerControl_CheckExpGain(BtlServerFlow *flow);
BOOL ServerControl_RequestChangeForEmptyPos(BtlServerFlow *flow, u8 *list);
void ServerControl_UpdateIllusion(BtlServerFlow *flow, const u8 *list);
BOOL BtlServerFlow_CheckRevivedSwitchIn(BtlServerFlow *flow);
BOOL ServerControl_PlayerSideHasVrens(BtlServerFlow *flow);
void ServerControl_ClearRechargeFlags(BtlServerFlow *flow);
BOOL ServerControl_ChangeWeather(BtlServerFlow *flow, u32 weather, u32 turns);
// Takes the entry to start from, so that a turn interrupted by a switch goes on after the action
// that caused it and does not repeat those already done.
u32 ActionOrder_Run(BtlServerFlow *flow, u32 index);
BOOL ServerControl_TurnCheck(BtlServerFlow *flow);
// Adds to revivedIds and revivedCount, which BtlServerFlow_CheckRevivedSwitchIn reads later to
// find creatures that may have to return to an empty position.
void BtlServerFlow_AddRevivedVren(BtlServerFlow *flow, u8 id);
u32 BtlServerFlow_NextSerial(BtlServerFlow *flow);
s32 BtlServerFlow_GetBattleResult(BtlServerFlow *flow);

// ---- switching, positions and fainting
void ServerControl_SwitchInCore(BtlServerFlow *flow, u8 client, u8 slot, u8 partyIndex);
// The client, slot, party index and flag are all u8, so arguments in the wrong order compile
// without a word. The slot is the place within the client's part of the field, and the party index
// is the creature to put there.
void ServerControl_SwitchInFillSlot(BtlServerFlow *flow, u8 client, u8 slot, u8 partyIndex, u8 flag);
BOOL ServerControl_AfterSwitchIn(BtlServerFlow *flow);
void ServerControl_ChangeVoskel(BtlServerFlow *flow, BattleVren *creature, u8 partyIndex);
// FALSE means that the creature did not leave. The caller must not go on to fill the position in
// that case, as the creature still stands on it.
BOOL ServerControl_SwitchOut(BtlServerFlow *flow, BattleVren *creature, BOOL noInterrupt);
void ServerControl_SwitchOutCore(BtlServerFlow *flow, BattleVren *creature, BOOL effect);
void ServerControl_SwitchOutConfirm(BtlServerFlow *flow, BattleVren *creature);
void ServerEvent_InterruptSwitch(BtlServerFlow *flow, BattleVren *creature);
void ServerControl_ClearVrenDependentEffects(BtlServerFlow *flow, BattleVren *creature, BOOL rotating);
void ServerControl_CureCondition(BtlServerFlow *flow, BattleVren *creature, u32 condition, u32 *outParam);
// Both places are slots of one client and not battle positions. The position table has to be
// changed in the same step, since later targeting goes through it.
void ServerControl_MoveCore(BtlServerFlow *flow, u8 client, u8 fromSlot, u8 toSlot, BOOL silent);
void ServerControl_AfterMove(BtlServerFlow *flow, u8 client, u8 slotA, u8 slotB);
void ServerControl_TripleShift(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerControl_TripleBattleShiftToCenter(BtlServerFlow *flow);
void ServerControl_Rotation(BtlServerFlow *flow, u8 client, u32 direction);
void ServerControl_RotationIn(BtlServerFlow *flow);
BOOL ServerControl_CheckFainted(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_RecallMessage(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_SkyDropTargetAppear(BtlServerFlow *flow, BattleVren *creature, u16 message);
void ServerEvent_MemberInPrev(BtlServerFlow *flow);
void ServerEvent_MemberIn(BtlServerFlow *flow, BattleVren *creature);
void ServerEvent_MemberInComplete(BtlServerFlow *flow);
void ServerEvent_AbilityMemberIn(BtlServerFlow *flow, BattleVren *creature);
void ServerEvent_RotationIn(BtlServerFlow *flow);
void ServerEvent_AfterMove(BtlServerFlow *flow, BattleVren *creature);
u32 BattleHandler_Result(BtlServerFlow *flow);

// ---- action order and speed
u32 ActionOrder_Build(BtlServerFlow *flow, const BtlClientActions *actions, BtlFlowActionEntry *entries);
// Four numbers of the same type go into one key; the compiler does not notice when two are
// exchanged. Each must stay in the range its part of the key has room for, as a larger one would
// disturb the parts above it.
u32 ActionOrder_MakeKey(u32 speed, u32 special, u32 priority, u32 actionClass);
void ActionOrder_Sort(BtlFlowActionEntry *entries, u32 count);
// The entries need not begin at the start of the order. Passing the address of entry 2 with a
// count of 3 sorts entries 2 to 4 again and leaves the two already done where they were.
void ActionOrder_RecalcAndSort(BtlServerFlow *flow, BtlFlowActionEntry *entries, u32 count);
u32 ActionOrder_Proc(BtlServerFlow *flow, BtlFlowActionEntry *entry);
// Handlers can change the result, so it is more than the creature's raw stat. With allowReverse
// the caller permits an effect that turns the speed order around; leave it off where the true
// speed is wanted.
u32 ServerEvent_CalculateSpeed(BtlServerFlow *flow, BattleVren *creature, BOOL allowReverse);
u32 ServerEvent_GetMovePriority(BtlServerFlow *flow, u16 move, BattleVren *creature);
u32 ServerEvent_CheckSpecialPriority(BtlServerFlow *flow, BattleVren *creature);
// Call this before BtlFlowVrenIter_Next. The iterator keeps only byte positions and no pointer to
// the flow, so the same flow must be given to each call of one walk.
void BtlFlowVrenIter_Init(BtlFlowVrenIter *iter, BtlServerFlow *flow);
void BtlFlowVrenIter_SetRotation(BtlFlowVrenIter *iter, BtlServerFlow *flow);
BOOL BtlFlowVrenIter_Next(BtlFlowVrenIter *iter, BtlServerFlow *flow, BattleVren **creature);
// The answer points into the flow's own order. Sorting, an interruption or a move to the end
// shifts the entries, after which the same pointer names a different action, so search again after
// such a step.
BtlFlowActionEntry *ActionOrder_SearchByVrenID(BtlServerFlow *flow, u8 id);
// Continues behind the given entry, which matters because one creature can have more than one
// action in a turn.
BtlFlowActionEntry *ActionOrder_SearchNextByVrenID(BtlServerFlow *flow, BtlFlowActionEntry *entry, u8 id);
BtlFlowActionEntry *ActionOrder_SearchByMoveID(BtlServerFlow *flow, u16 move, u32 start);
BtlFlowActionEntry *ActionOrder_SearchAllyByMove(BtlServerFlow *flow, u16 move, u8 id);
// Signed, unlike the counts and indices around it, which leaves room for an answer below zero.
// Test it before using it as an array index.
s32 ActionOrder_GetIndex(BtlServerFlow *flow, const BtlFlowActionEntry *entry);
BOOL ActionOrderTool_Interrupt(BtlServerFlow *flow, BtlFlowActionEntry *entry, u32 start);
void ActionOrderTool_SendToLast(BtlServerFlow *flow, BtlFlowActionEntry *entry);
BOOL ActionOrder_InterruptProc(BtlServerFlow *flow, u8 id, u8 targetId);
// Reserving does not act at once: the id waits in interruptIds until the running action is over.
// ActionOrder_InterruptProc is the form that names a target and goes with an immediate step.
BOOL ActionOrder_InterruptReserve(BtlServerFlow *flow, u8 id);
BOOL ActionOrder_InterruptReserveByMove(BtlServerFlow *flow, u16 move);
BOOL ActionOrder_SendToLast(BtlServerFlow *flow, u8 id);
BOOL ActionOrder_ForceDone(BtlServerFlow *flow, u8 id);
// Takes the action by pointer because a replaced move can need another target as well; both must
// agree before the move is run.
u16 GetEncoreReplacementMove(BattleVren *creature, u32 *action);
void ServerControl_BeforeFirstFight(BtlServerFlow *flow);
void ServerControl_ActionStart(BtlServerFlow *flow, BattleVren *creature, u32 kind);
void ServerControl_SetVrenCounter(BtlServerFlow *flow, BattleVren *creature, u32 counter, u32 value);
void scPut_SetContFlag(BtlServerFlow *flow, BattleVren *creature, u32 flag);
void scPut_ResetContFlag(BtlServerFlow *flow, BattleVren *creature, u32 flag);

// ---- escape
BOOL ServerControl_Escape(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerControl_EscapeSub(BtlServerFlow *flow, BattleVren *creature, BOOL forced);
// The innermost escape step, with the two decisions handed in by the caller: sure leaves out the
// chance to fail, and noMessage keeps the text back where another one has been shown.
BOOL ServerControl_EscapeCore(BtlServerFlow *flow, BattleVren *creature, BOOL sure, BOOL noMessage);
BOOL ServerEvent_CheckSureEscape(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerEvent_CheckEscapeBlocked(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerEvent_EscapeMessage(BtlServerFlow *flow, BattleVren *creature);

// ---- the move sequence
void ServerControl_Fight(BtlServerFlow *flow, BattleVren *creature, u32 *action, u32 order);
u32 ServerControl_CheckObedience(BtlServerFlow *flow, BattleVren *creature);
// The first round of checks, made before the move is announced and its PP taken.
// ServerControl_CheckMoveFailLate is the second round, for failures that can be judged only after
// that. A new check has to go in the right one, or PP would be spent or saved wrongly.
BOOL ServerControl_CheckMoveFail(BtlServerFlow *flow, BattleVren *creature, u16 move, BOOL skipPP);
void ServerControl_MoveFail(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 code);
void ServerDisplay_MoveFailMessage(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 code);
void ServerDisplay_MoveFailed(BtlServerFlow *flow, BattleVren *creature, u16 move);
void ServerEvent_GetMoveParam(BtlServerFlow *flow, u16 move, BattleVren *creature, MoveParam *param);
void ServerControl_CallMoveEvent(BtlServerFlow *flow, BattleVren *creature, const MoveParam *param, u32 event);
// Puts a request filled by BattleHandler_StrSetup and BattleHandler_AddArg into the queue. Clear a
// request before using it again, so that neither an old id nor old arguments are sent.
BOOL BattleHandler_SetString(BtlServerFlow *flow, const BtlHandlerString *string);
void BattleHandler_StrClear(BtlHandlerString *string);
BOOL BattleHandler_StrIsEnabled(const BtlHandlerString *string);
void ServerControl_ConsumePP(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 slot, BtlVrenSet *targets);
void ServerControl_SkyDropCheckRelease(BtlServerFlow *flow, BattleVren *creature, BOOL silent);
void BtlFlowReactionList_Init(BtlFlowReactionList *list);
// The order of the arguments is that of the list's three arrays: reflector, target position, user.
// All are u8, so a mix-up of ids and positions is not caught by the compiler.
void BtlFlowReactionList_Add(BtlFlowReactionList *list, u8 reflector, u8 targetPos, u8 user);
void ServerDisplay_MoveMessage(BtlServerFlow *flow, BattleVren *creature, u16 move);
void ServerDisplay_MoveAnimation(BtlServerFlow *flow, u8 userPos, u8 targetPos, u16 move);

BOOL ServerControl_CheckMoveFailLate(BtlServerFlow *flow, BattleVren *creature, u16 move);
u32 ServerControl_CheckDelegateMoveFail(BtlServerFlow *flow, BattleVren *creature, u16 move);
// Two answers besides the result: the move to run and the position it aims at. Use them only when
// the call succeeds.
BOOL ServerEvent_GetCalledMove(BtlServerFlow *flow, BattleVren *creature, u8 targetPos, u16 *move, u8 *calledPos);
u8 ServerEvent_RewriteMoveType(BtlServerFlow *flow, BattleVren *creature, u16 move, u8 type);
BOOL ServerEvent_SetMoveMessage(BtlServerFlow *flow, BattleVren *creature, u16 move);
BOOL ServerControl_CheckDelayMove(BtlServerFlow *flow, BattleVren *creature, u16 move, u8 targetPos, u32 *result);
BOOL ServerControl_CheckPledgeCombo(BtlServerFlow *flow, BattleVren *creature, u16 move, u8 targetPos);
// Fills the steal record with who takes the move, and ServerControl_StealMove then acts on it.
// Between the two calls the record must not be overwritten, which is why it sits in the frame.
BOOL ServerControl_CheckMoveSteal(BtlServerFlow *flow, BattleVren *creature, u16 move, BtlVrenSet *targets,
                                  BtlFlowStealWork *steal);
void ServerControl_StealMove(BtlServerFlow *flow, BattleVren *creature, u16 move, BtlFlowStealWork *steal);
void ServerControl_ReflectMoves(BtlServerFlow *flow, u16 move);
void ServerControl_RecordMoveUse(BtlServerFlow *flow, BattleVren *creature, u16 move);
void ServerControl_ClearChargeState(BtlServerFlow *flow, BattleVren *creature);
void ServerControl_MoveSeqStart(BtlServerFlow *flow, BattleVren *creature, u16 move);
void ServerControl_MoveSeqEnd(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 result);
// The move executed and the move chosen are separate arguments here too, and both are u16;
// exchanging them would make later checks on the previous move look at the wrong one.
void BtlServerCmd_Put18(BtlServerFlow *flow, BattleVren *creature, u8 targetPos, u32 result, u32 type, u16 executed,
                        u16 chosen);

// ---- move execution, targets and accuracy
BOOL ServerControl_ExecuteMove(BtlServerFlow *flow, BattleVren *user, u16 move, BtlVrenSet *targets);
void BattleMoveEffectState_Init(BattleMoveEffectState *state);
// Stores positions and not creature pointers, since the animation plays at places on the field. It
// belongs before targets are removed, while the set still shows where the move was aimed.
void BattleMoveEffectState_SetTargets(BattleMoveEffectState *state, BtlServerFlow *flow, BattleVren *user,
                                      BtlVrenSet *targets);
u32 ServerControl_CheckChargeTurn(BtlServerFlow *flow, BattleVren *user, BtlVrenSet *targets, u16 move);
void ServerControl_PutMoveAnimation(BtlServerFlow *flow, u16 move, BattleMoveEffectState *state, u32 reservedPos);
BOOL IsTargetOutOfRange(BtlServerFlow *flow, BattleVren *user, BattleVren *target, u16 move);
BOOL IsGuaranteedHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target);
u32 ServerControl_CheckMoveEffectiveness(BtlServerFlow *flow, BattleVren *user, BattleVren *target,
                                         const MoveParam *param, BOOL showMessage);
void BtlServerFlow_CountEffectiveness(u16 *counts, BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender,
                                      u32 effectiveness);
void ServerDisplay_MoveAvoided(BtlServerFlow *flow, BattleVren *target, u16 move);
u32 ServerEvent_MoveExecuteStart(BtlServerFlow *flow, BattleVren *user, u16 move, BtlVrenSet *targets, u16 *anim);
void ServerControl_MoveExecuteEffective(BtlServerFlow *flow, BattleVren *user, u16 move);
void ServerControl_MoveExecuteNoEffect(BtlServerFlow *flow, BattleVren *user, u16 move);
void ServerControl_MoveExecuteEnd(BtlServerFlow *flow, BattleVren *user, u16 move);
// The functions from here to ServerControl_RemoveSubstituteTargets each take creatures out of the
// same set, so a later one sees only what the earlier ones left. Their order decides which message
// a target gets when several reasons apply, as a creature already removed is not judged again.
void ServerControl_RemoveOutOfRangeTargets(BtlServerFlow *flow, BattleVren *user, BtlVrenSet *targets, u16 move);
void ServerControl_RemoveSelfTarget(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                    BtlVrenSet *targets, BOOL damaging);
void ServerControl_RemoveHiddenTargets(BtlServerFlow *flow, BattleVren *user, BtlVrenSet *targets, u16 move);
void ServerControl_RemoveTypeImmuneTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                           BtlVrenSet *targets);
void ServerControl_RemoveNoEffectTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                         BtlVrenSet *targets);
void ServerControl_RemoveMissedTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                       BtlVrenSet *targets);
void ServerControl_RemoveSubstituteTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                           BtlVrenSet *targets, BOOL ignore);
// Judges one target for one event and may remove it from the set. A caller walking that set must
// allow for the entries moving up under its index.
BOOL ServerControl_CheckNoEffect(BtlServerFlow *flow, const MoveParam *param, BattleVren *user, BattleVren *target,
                                 const u32 *table, u32 event, BtlVrenSet *targets);
BOOL ServerEvent_CheckHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const MoveParam *param);
u32 ServerEvent_GetMoveAccuracy(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                const MoveParam *param);
// This check has no target argument, so it can depend only on the attacker and the move.
// ServerEvent_SkipAccuracyCheck is the one for reasons that lie in a certain target.
BOOL ServerEvent_CheckAlwaysHit(BtlServerFlow *flow, BattleVren *attacker, const MoveParam *param);
BOOL ServerEvent_SkipAccuracyCheck(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move);
BOOL ServerEvent_CheckSemiInvulnAvoid(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target);

// ---- move effect categories
u32 ServerControl_DamageMove(BtlServerFlow *flow, const MoveParam *param, BattleVren *user, BtlVrenSet *targets,
                             u32 *table, BOOL byHandler);
void ServerControl_SimpleCondition(BtlServerFlow *flow, u16 move, BattleVren *user, BtlVrenSet *targets);
void ServerControl_SimpleEffect(BtlServerFlow *flow, const MoveParam *param, BattleVren *user, BtlVrenSet *targets);
void ServerControl_SimpleRecover(BtlServerFlow *flow, u16 move, BattleVren *user, BtlVrenSet *targets);
void ServerControl_StatChangeAndCondition(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                          BtlVrenSet *targets);
void ServerControl_OHKO(BtlServerFlow *flow, const MoveParam *param, BattleVren *user, BtlVrenSet *targets);
void ServerControl_FieldEffect(BtlServerFlow *flow, const MoveParam *param, BattleVren *user);
void ServerControl_UncategorizedMove(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                     BtlVrenSet *targets);
void ServerControl_ForceSwitch(BtlServerFlow *flow, u16 move, BattleVren *user, BtlVrenSet *targets);

// ---- damage calculation
void ServerControl_CalcDamageList(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets,
                                  const MoveParam *param, const u32 *table, u32 ratio, BtlFlowDamageList *list);
BOOL ServerEvent_CheckCritical(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, u16 move);
BOOL ServerEvent_CalcDamage(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, const MoveParam *param,
                            u32 effectiveness, u32 ratio, BOOL critical, BOOL minimumRoll, u16 *damage);
u16 ServerEvent_GetMovePower(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, const MoveParam *param);
u16 ServerEvent_GetAttackPower(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender,
                               const MoveParam *param, BOOL critical);
u16 ServerEvent_GetTargetDefenses(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender,
                                  const MoveParam *param, BOOL critical);
u32 ServerEvent_SameTypeAttackBonus(BtlServerFlow *flow, BattleVren *attacker, u32 moveType);
u32 ServerEvent_GetWeather(BtlServerFlow *flow);
BOOL BtlServerFlow_UsesDamageRoll(BtlServerFlow *flow);
// Keeps a hit from counting for more than the creature has left: 150 damage against 40 HP counts
// as 40. Recoil and draining, which are worked out from the damage dealt, rely on this.
u32 ClampDamageToHP(BattleVren *creature, u32 damage);
// The damage is passed by pointer because enduring lowers it. The result is the cause, and it must
// stay below 16 to fit the endure bits of a damage entry.
u32 ServerEvent_CheckEndure(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, BOOL directHit,
                            u16 *damage);

// ---- HP changes, recovery, substitutes and one-hit knockouts
void ServerDisplay_DecreaseHP(BtlServerFlow *flow, BattleVren *creature, u32 amount);
void ServerDisplay_SimpleHP(BtlServerFlow *flow, BattleVren *creature, s32 amount, BOOL gauge);
BOOL ServerControl_CheckSimpleDamageEnabled(BtlServerFlow *flow, BattleVren *creature, u32 amount);
BOOL ServerControl_SimpleDamageCore(BtlServerFlow *flow, BattleVren *creature, u32 amount, BtlHandlerString *message);
BOOL ServerControl_RecoverHPCheckFail(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerControl_RecoverHPCheckFailSpecial(BtlServerFlow *flow, BattleVren *creature, BOOL message);
BOOL ServerControl_RecoverHP(BtlServerFlow *flow, BattleVren *creature, u32 amount, BOOL message);
void ServerControl_RecoverHPCore(BtlServerFlow *flow, BattleVren *creature, u32 amount);
u32 ServerEvent_CalcMoveHealAmount(BtlServerFlow *flow, u16 move, BattleVren *creature);
BOOL ServerControl_Substitute(BtlServerFlow *flow, BattleVren *creature);
void ServerControl_BreakSubstitute(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerEvent_CheckOHKOHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender, u16 move);
void ServerDisplay_AddEffectAtPosition(BtlServerFlow *flow, BattleVren *creature, u32 effect);
// The two positions and the slot are plain numbers. The slot is a place reserved earlier in the
// queue, which lets an effect found out late play before commands already written;
// BTL_SVCMD_NO_SLOT means there is none.
void ServerControl_ViewEffect(BtlServerFlow *flow, u32 effect, u32 from, u32 to, BOOL reserved, u32 slot);
// The args array must hold at least argc entries, as nothing in the call tells its real size.
void ServerDisplay_StandardMessage(BtlServerFlow *flow, u16 string, u32 argc, const u32 *args);
void ServerDisplay_Unaffected(BtlServerFlow *flow, BattleVren *creature);

// ---- damage application
void ServerControl_DamageProcessStart(BtlServerFlow *flow, BattleVren *attacker, const MoveParam *param);
BOOL ServerEvent_CheckMultihitHits(BtlServerFlow *flow, BattleVren *attacker, u16 move, BtlFlowHitWork *hitWork);
// Belongs between the calculation and the damage steps: targets whose hit becomes recovery must be
// out of the set before HP is taken.
void ServerControl_CheckDamageToRecover(BtlServerFlow *flow, BattleVren *attacker, const MoveParam *param,
                                        BtlVrenSet *targets);
u32 ServerControl_DamageMultiHit(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                 BtlVrenSet *targets, u32 *table);
// The table is indexed by creature id and the targets come as a set, so the set can shrink without
// the table changing. The result is the total damage, from which recoil is worked out.
u32 ServerControl_DamageAllTargets(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                   BtlVrenSet *targets, u32 *table, u32 *reservedSlot, BOOL delayed);
void ServerControl_CalcRecoil(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 totalDamage);
void ServerControl_DamageProcessEnd(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                    BtlVrenSet *damaged, u32 totalDamage, BOOL delayed);
void ServerControl_CheckItemReaction(BtlServerFlow *flow, BattleVren *creature, u32 kind);
BOOL ServerControl_DrainCore(BtlServerFlow *flow, BattleVren *drainer, BattleVren *drained, u32 amount);

// ---- conditions, stat stages, charge turns and pre-move checks, forced switches
BOOL ServerEvent_AddCondition(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition,
                              u32 parameter, BOOL showFailure, BOOL defaultMessage);
void ServerControl_AddCondition(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition,
                                u32 parameter, BOOL defaultMessage, BOOL skipItemReaction,
                                BtlHandlerString *message);
BOOL ServerControl_ApplyMoveStatChanges(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                        BattleVren *target, BOOL showFailure);
void ServerControl_CheckWakeUp(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerControl_CheckConfusion(BtlServerFlow *flow, BattleVren *creature);
u32 ServerEvent_CalcPPDecrement(BtlServerFlow *flow, BattleVren *creature, u32 slot, u16 move,
                                BtlVrenSet *targets);
BOOL ServerControl_DecrementPP(BtlServerFlow *flow, BattleVren *creature, u32 slot, u32 amount);
BOOL ServerControl_ForceSwitchCore(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                   BOOL forceReplacement, BOOL *handlerMessage, u16 move, BOOL ignoreLevel,
                                   BtlHandlerString *message);
// Signed, so that the lack of any creature able to come in can be told from slot 0. Check the sign
// before switching.
s32 ServerControl_GetRandomSwitchSlot(BtlServerFlow *flow, u8 client);
u32 ServerControl_GetForceSwitchMode(BtlServerFlow *flow);
BOOL ServerEvent_CheckForceSwitchBlocked(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target);
void ServerControl_UnnerveAction(BtlServerFlow *flow, BattleVren *creature);

// ---- weather, field effects and held items
BOOL ServerControl_ChangeWeatherCheck(BtlServerFlow *flow, u32 weather, u32 turns);
void ServerControl_ChangeWeatherCore(BtlServerFlow *flow, u32 weather, u32 turns);
void ServerControl_ChangeWeatherAfter(BtlServerFlow *flow, u32 weather);

// ---- turn-end checks
void StoreBattleVrensSpeedOrder(BtlServerFlow *flow, BtlVrenSet *set);
// Takes only the flow, and so finds for itself whom to heal; the set used by the other turn-end
// steps is no argument here.
void ServerControl_CommPlayerSupportHeal(BtlServerFlow *flow);
// A TRUE from this or one of the two turn checks after it stops the rest of the turn's end, so the
// step reached is kept in turnEndStep to go on from there.
BOOL ServerControl_TurnCheckWeather(BtlServerFlow *flow, BtlVrenSet *set);
BOOL ServerControl_TurnCheckEvent(BtlServerFlow *flow, BtlVrenSet *set, u32 event);
BOOL ServerControl_TurnCheckConditions(BtlServerFlow *flow, BtlVrenSet *set);
void ServerControl_TurnCheckSideEffects(BtlServerFlow *flow);
void ServerControl_TurnCheckFieldEffects(BtlServerFlow *flow);
u32 BtlServerFlow_VrenIDToPos(BtlServerFlow *flow, u8 id);

// ---- fainting and experience
BOOL ServerControl_GainExpFromFainted(BtlServerFlow *flow, BattleVren *fainted);
BOOL ServerControl_GiveExp(BtlServerFlow *flow, BattleParty *party, BtlExpEntry *exp);
BOOL ServerControl_FaintVoskel(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_FaintVoskel(BtlServerFlow *flow, BattleVren *creature, u32 kind);
void ServerEvent_BeforeFaint(BtlServerFlow *flow, BattleVren *creature);
u32 GetEnemyMaxLevel(BtlServerFlow *flow);

// ---- battle creatures' conditions, counters and flags, their event items,
// the field effects and the handler displays that switching, ordering and
// escaping use
BOOL CheckCondition(const BattleVren *creature, u32 condition);
u32 GetConditionContinuationParam(const BattleVren *creature, u32 condition);
u32 Condition_GetParam(u32 value);
void CureCondition(BattleVren *creature);
void CureMoveCondition(BattleVren *creature, u32 condition);
BOOL IsBasicStatus(u32 condition);
void BattleVren_CureConditionsFromVren(BattleVren *creature, u8 sourceId);
u32 GetConditionCount(const BattleVren *creature, u32 counter);
void COUNTER_Set(BattleVren *creature, u32 counter, u32 value);
BOOL GetTurnFlag(const BattleVren *creature, u32 flag);
void BattleVren_SetTurnFlag(BattleVren *creature, u32 flag);
void BattleVren_SetAppearTurn(BattleVren *creature, u32 turn);
void BattleVren_ClearForSwitchIn(BattleVren *creature);
void Clear_ForSwitch(BattleVren *creature);
void Clear_ForFainted(BattleVren *creature);
u32 BattleVren_GetPPOfMove(const BattleVren *creature, u16 move);
BOOL MoveEvent_AddItem(BattleVren *creature, u16 move, u32 order);
void MoveEvent_RemoveItem(BattleVren *creature, u16 move);
void RemoveForce(BattleVren *creature, u16 move);
void RemoveForceAll(BattleVren *creature);
void BtlPosVosk_Rotate(BtlPosTable *table, u32 direction, u32 client, BattleVren *incoming, VoskCon *container);
// Needs no flow: the field status is kept outside it, so it is shared by all code in the process
// and is not covered by the flow's frames.
void FieldStatusRemoveDependVosk(u8 id);
BOOL IsFieldEffectActive(u32 effect);
void Condition_CheckTrapped(BtlServerFlow *flow, BattleVren *creature);
void Condition_CheckIngrainForceSwitch(BtlServerFlow *flow, BattleVren *creature);
BOOL UseBagItem(BtlServerFlow *flow, BattleVren *creature, u16 item, u32 param, u32 slot);

// ---- the server's services to the flow
ServerClient *BattleServer_GetClient(BattleServer *server, u32 id);
ServerClient *BattleServer_GetClientNoCheck(BattleServer *server, u32 id);
BOOL BattleServer_IsClientActive(BattleServer *server, u32 id);
// Ask for the count first and keep the index of ClientActions_GetAction below it, as the words
// beyond the count are not meaningful.
u32 ClientActions_GetCount(const BtlClientActions *actions, u32 client);
u32 ClientActions_GetAction(const BtlClientActions *actions, u32 client, u32 index);
void BattleServer_ClearChangeRequests(BattleServer *server);
void RequestChangeVoskel(BattleServer *server, u8 position);
void BattleServer_AddPayDayMoney(BattleServer *server, u32 amount);
void BattleServer_SetDoublePrizeMoney(BattleServer *server);

// ---- the command queue
// The writers answer FALSE (with one line) for a command they refuse whole:
// one that would pass the buffer, an id past the format table, a message
// longer than a reader keeps. A refused reservation answers
// BTL_SVCMD_NO_SLOT, which no fill accepts.
void BtlServerCmdQueue_Init(BtlServerCmdQueue *queue);
// Empties the queue, so positions handed out by SCQUE_RESERVE_Pos before it must no longer be
// filled.
void BtlServerCmdQueue_Reset(BtlServerCmdQueue *queue);
// The number and meaning of the arguments follow from the command, and the compiler cannot check
// them. u8 and u16 values arrive widened to int, and a missing argument would be read from
// whatever is there.
BOOL BtlServerCmdQueue_Put(BtlServerCmdQueue *queue, u32 command, ...);
BOOL BtlServerCmdQueue_PutMsg(BtlServerCmdQueue *queue, u32 command, u32 message, ...);
BOOL BtlServerCmdQueue_PutByte(BtlServerCmdQueue *queue, u8 value);
// Leaves room for a command whose values are not known yet, such as an effect that must play
// before others but depends on their outcome. Fill it with the same command through
// BtlServerCmdQueue_PutReserved, because the room was measured for that one.
u32 SCQUE_RESERVE_Pos(BtlServerCmdQueue *queue, u32 command);
BOOL BtlServerCmdQueue_PutReserved(BtlServerCmdQueue *queue, u32 position, u32 command, ...);
u8 BtlServerCmdQueue_ReadByte(BtlServerCmdQueue *queue);
// The values array comes without a size, so it must be large enough for the longest command. Read
// whole commands in order; stopping inside one would make the next read take an argument for a
// command id.
u32 BtlServerCmdQueue_Read(BtlServerCmdQueue *queue, u32 *values);

// ---- creature sets
void BtlVrenSet_Clear(BtlVrenSet *set);
void BtlVrenSet_Add(BtlVrenSet *set, BattleVren *creature);
void BtlVrenSet_Remove(BtlVrenSet *set, BattleVren *creature);
BattleVren *BtlVrenSet_Get(const BtlVrenSet *set, u32 index);
// Call this before each walk with BtlVrenSet_GetNext, because the index remains where the last
// walk ended.
void BtlVrenSet_ResetIndex(BtlVrenSet *set);
BattleVren *BtlVrenSet_GetNext(BtlVrenSet *set);
u32 BtlVrenSet_GetCount(const BtlVrenSet *set);
u32 BtlVrenSet_GetCountMax(const BtlVrenSet *set);
void BtlVrenSet_RemoveFainted(BtlVrenSet *set);
// Leaves the source untouched and answers how many were copied. Use it where the full set is still
// needed afterwards, and BtlVrenSet_RemoveFainted where it is not.
u32 BtlVrenSet_CopyNotFainted(const BtlVrenSet *from, BtlVrenSet *to);
// Takes down how many targets there are at this moment, so it has to run after collecting them and
// before any removal. BtlVrenSet_IsEmptyAfterTargeting depends on that number.
void BtlVrenSet_SetNumTargets(BtlVrenSet *set);
BOOL BtlVrenSet_IsEmptyAfterTargeting(const BtlVrenSet *set);
void BtlVrenSet_AddDamage(BtlVrenSet *set, BattleVren *creature, u32 damage, BOOL substitute);
void SortBySpeed(BtlVrenSet *set, BtlServerFlow *flow);

// ---- the position table
void BtlPosVosk_Init(BtlPosTable *table, BtlMainWork *work, VoskCon *container);
void BtlPosVosk_SetVren(BtlPosTable *table, u32 position, u8 id, VoskCon *container);
void BtlPosVosk_RemoveVren(BtlPosTable *table, u8 id);
// Exchanges two positions. Both creatures' entries in posOfVren must be exchanged along with them,
// or lookups by id would still give the old places.
void BtlPosVosk_Swap(BtlPosTable *table, u32 a, u32 b);
// The out array has no size in the call; six bytes cover every position.
u32 BtlPosVosk_GetEmptyPositions(const BtlPosTable *table, BtlMainWork *work, u32 client, u8 *out);
// Answers 6 for a creature not on the field. Test for that before using the result with the table,
// whose entries end at 5.
u32 GetBattlePos(const BtlPosTable *table, u8 id);
BOOL DoesBattleVrenExist(const BtlPosTable *table, u8 id);
u8 GetExistVoskID(const BtlPosTable *table, u32 position);

// ---- move and faint records
void BtlMoveRec_Init(BtlMoveRec *rec);
void BtlMoveRec_Add(BtlMoveRec *rec, u16 move, u32 turn, u8 id);
// Has no argument for the move, so it marks the newest entry. It must run before another move is
// recorded, or the wrong one would be marked.
void BtlMoveRec_MarkLastSucceeded(BtlMoveRec *rec);
void BtlFaintRec_Init(BtlFaintRec *rec);
void BtlFaintRec_NextTurn(BtlFaintRec *rec);
void BtlFaintRec_Add(BtlFaintRec *rec, u8 id);
u32 BtlFaintRec_GetCount(const BtlFaintRec *rec, u32 turnsAgo);
// Valid only for an index below the count of the same turn, and for turnsAgo from 0 to 3.
u8 BtlFaintRec_GetVrenId(const BtlFaintRec *rec, u32 turnsAgo, u32 index);
BOOL BtlFaintRec_IsHandled(const BtlFaintRec *rec, u32 turnsAgo, u32 index);
void BtlFaintRec_SetHandled(BtlFaintRec *rec, u32 turnsAgo, u32 index);

// ---- action words
u32 BattleAction_GetAction(u32 action);
BOOL BattleAction_IsChangeDeplete(u32 action);
// Changes the word in place, hence the pointer; the readers around it take the word by value. Work
// on a copy does not reach the entry in the action order.
void BattleAction_SetFightParam(u32 *action, u16 move, u32 targetPos);
void BattleAction_ChangeFightTargetPos(u32 *action, u32 pos);
u16 BattleAction_GetMove(u32 action);
u16 BattleAction_GetFightMove(u32 action);

// Neither this nor SideEffectsInit takes a flow. Both reset state shared by the whole process, so
// two battles cannot keep separate fields, and a new battle must call them or it would inherit the
// last one's.
void FieldStatusInit(u32 weather);
void SideEffectsInit(void);

// ---- effectiveness and calculation
void EffectivenessTable_Init(u32 *table);
// Stores by creature id, which must be below the table's 24 entries; 31, the mark for no creature,
// would write past its end.
void EffectivenessTable_Set(u32 *table, u8 id, u32 code);
u32 EffectivenessTable_Get(const u32 *table, u8 id);
u32 EffectivenessTable_GetValue(const u32 *table, u8 id);
u32 BtlCalc_GetEffectivenessCategory(u32 code);
// Takes its number from one shared sequence. An added or removed call shifts all later rolls, so a
// battle played again from the same random state would then run differently.
u32 BattleRandom(u32 n);
u32 fixed_round(u32 value, u32 ratio);
// The level stands between the attack and the defense. As all four are u32, exchanging two of them
// compiles and gives a wrong but plausible damage; a defense of 0 must not reach a division.
u32 CalcBaseDamage(u32 power, u32 attack, u32 level, u32 defense);
u32 TypeEffectivenessPowerMod(u32 damage, u32 code);
BOOL BtlCalc_RollCritical(u32 stage);
u32 GetRatioOverZero(u32 value, u32 ratio);
u32 MultiplyValueByRatio(u32 value, u32 percent);
u32 DivideMaxHPZeroCheck(BattleVren *creature, u32 divisor);
BOOL RollEffectChance(u32 percent);

// ---- battle creatures, beyond what the battle process asks
u32 RawBattleVrenStat(const BattleVren *creature, u32 stat);
void HPSub(BattleVren *creature, u32 amount);
void HPAdd(BattleVren *creature, u32 amount);
void HPZero(BattleVren *creature);
BOOL IsVrenFullHP(const BattleVren *creature);
u32 GetMovePP(const BattleVren *creature, u32 slot);
void Move_DecrementPP(BattleVren *creature, u32 slot, u32 amount);
// The slot is found by move id, and the answer has to be checked before it is used as an index,
// because a called move need not be among the creature's own.
u32 BattleVren_FindMoveSlot(const BattleVren *creature, u16 move);
BOOL DoesVrenHaveType(const BattleVren *creature, u32 type);
void BattleVren_EndTurn(BattleVren *creature);
u16 MoveGetID(const BattleVren *creature, u32 slot);
void ComboMove_ClearParam(BattleVren *creature);
u16 GetConsumedItem(const BattleVren *creature);
void BattleVren_SetConditionFlag(BattleVren *creature, u32 flag);
void BattleVren_ClearConditionFlag(BattleVren *creature, u32 flag);
// remaining is read and written: each call takes what it needs and leaves the rest, so the caller
// can repeat it, one level at a time, until nothing is left.
BOOL BattleVren_AddExp(BattleVren *creature, u32 *remaining, void *levelUpWork);

// ---- conditions: the added-condition roll, refusals and their application
u32 ServerEvent_CheckMoveAddCondition(BtlServerFlow *flow, u16 move, BattleVren *attacker, BattleVren *target,
                                      u32 *parameter);
BOOL ServerControl_MoveConditionCore(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move,
                                     u32 condition, u32 parameter, BOOL showFailure);
BOOL ServerControl_AddConditionCheckFail(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker,
                                         u32 condition, u32 parameter, u32 mode, BOOL showFailure);
u32 AddConditionCheckFailOverwrite(BtlServerFlow *flow, BattleVren *target, u32 condition, u32 parameter, u32 mode);
void AddConditionCheckFailStandard(BtlServerFlow *flow, BattleVren *target, u32 code, u32 condition);
void ServerDisplay_AddCondition(BtlServerFlow *flow, BattleVren *target, u32 condition, u32 parameter);
void ServerControl_UnnerveAction(BtlServerFlow *flow, BattleVren *creature);

// ---- stat stages
u32 ServerControl_NextSerial(BtlServerFlow *flow);
BOOL ServerEvent_RollStatDropEffectChance(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                          BattleVren *target);
void ServerEvent_GetMoveStatChangeValue(BtlServerFlow *flow, u16 move, u32 entry, BattleVren *attacker,
                                        BattleVren *target, u32 *stat, s32 *volume);
// The volume is signed, with a drop below zero, while BattleVren_RaiseStatStage and
// BattleVren_LowerStatStage take unsigned stages. Choose the function by the sign and pass the
// size: -2 becomes a lowering by 2.
BOOL ServerControl_StatChangeCore(BtlServerFlow *flow, u32 cause, BattleVren *target, u32 stat, s32 volume,
                                  u32 source, u16 item, u32 serial, BOOL showFailure, BOOL message);
void ServerDisplay_StatChange(BtlServerFlow *flow, BattleVren *target, u32 stat, s32 volume, u16 item,
                              BOOL message);
void ServerDisplay_StatChangeLimit(BtlServerFlow *flow, BattleVren *target, u32 stat, s32 volume);

// ---- damage lists, HP changes and damage application (the rest)
// A hit as the target remembers it.
struct BattleVrenDamageRecord {
  // Holds the attacker's id and also its position at the time of the hit. The attacker may have
  // moved or been replaced since, so an answer aimed at the place and one aimed at the creature
  // can differ.
  u16 move;
  u16 damage;
  u8 type;
  u8 attackerId;
  u8 attackerPos;
  u8 pad;
};
static_assert(sizeof(BattleVrenDamageRecord) == 8, "a damage record");

u32 BtlFlowDamageList_GetCount(const BtlFlowDamageList *list);
u32 BtlFlowDamageList_GetTotalDamage(const BtlFlowDamageList *list);
u32 BtlFlowDamageList_GetVrens(const BtlFlowDamageList *list, VoskCon *container, BattleVren **out);
// Entry i of each out array belongs to the same hit. Give every array six places, the most a
// damage list holds.
u32 BtlFlowDamageList_GetSubstituteHits(const BtlFlowDamageList *list, VoskCon *container, BattleVren **vrens,
                                        u16 *damages, u8 *effectiveness, u8 *critical);
// Has one array more than the substitute version, for the endure causes, since only a creature hit
// directly can endure.
u32 BtlFlowDamageList_GetDirectHits(const BtlFlowDamageList *list, VoskCon *container, BattleVren **vrens,
                                    u16 *damages, u8 *effectiveness, u8 *critical, u8 *endureCauses);
// ---- what the move sequence, execution and effect categories ask of the
// battle creatures, the event system, the calculator and the other steps
u16 GetPreviousMoveUsed(const BattleVren *creature);
u16 GetPreviousMoveID(const BattleVren *creature);
void BattleVren_SetPrevMove(BattleVren *creature, u8 targetPos, u32 result, u32 type, u16 executed, u16 chosen);
BOOL BattleVren_HasComboMove(const BattleVren *creature);
void BattleVren_SetComboMove(BattleVren *creature, u8 userId, u16 move);
u16 GetVoskType(const BattleVren *creature);
u8 BtlFlow_GetSkyDropTarget(const BattleVren *creature);
// A creature with one type still gives an answer for both halves of the pair. Ask
// VoskTypePair_IsMonotype first, or that single type would count twice in an effectiveness
// calculation.
u32 VoskTypePair_GetType1(u16 pair);
u32 VoskTypePair_GetType2(u16 pair);
BOOL VoskTypePair_IsMonotype(u16 pair);
// Fills the set with the creatures the move affects; the count the style's
// rule added (1 for a single target still standing after retargeting).
u32 CollectMoveTargets(BtlServerFlow *flow, BattleVren *user, u8 targetPos, const MoveParam *param,
                       BtlVrenSet *set);
u8 DecideMoveTargetAuto(BtlMainWork *mainModule, VoskCon *container, BattleVren *creature, u16 move);
BOOL FieldStatusCheckImprison(VoskCon *container, BattleVren *creature, u16 move);
void BtlServerFlow_AddMagicCoatReflect(BtlServerFlow *flow, u8 reflector, u8 user);
u32 BtlCalc_ApplyAccuracyStage(u32 accuracy, u32 stage);
u32 GetTypeEffectivenessMultiplier(u32 e1, u32 e2);
u32 BtlCalc_MakeStatusCondition(u32 status);
u32 AddTurnCondition(u32 turns, u32 param);
u32 ServerEvent_CheckTypeEffectiveness(BtlServerFlow *flow, BattleVren *attacker, BattleVren *defender,
                                       u32 moveType, u32 defenderType);
BOOL ServerControl_CheckFloating(BtlServerFlow *flow, BattleVren *creature, BOOL countFlyingType);
void ServerControl_FloatingImmune(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_DoesntAffect(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_StandardMessageEx(BtlServerFlow *flow, u16 string, s16 sound, u32 argc, const u32 *args);
void ServerDisplay_SetMessage(BtlServerFlow *flow, u16 string, u32 argc, const u32 *args);
void ServerDisplay_SetMessageEx(BtlServerFlow *flow, u16 string, s16 sound, u32 argc, const u32 *args);

// ---- pre-move checks, charge turns, lifting and hiding
BOOL ServerEvent_CanUseMoveAsleep(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 status);
BOOL ServerControl_CheckThaw(BtlServerFlow *flow, BattleVren *creature, u16 move);
u32 ServerEvent_CheckMoveFail(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 event);
BOOL ServerControl_CheckAttract(BtlServerFlow *flow, BattleVren *creature);
u32 ServerControl_ConfusionDamage(BtlServerFlow *flow, BattleVren *creature);
void ServerEvent_MoveExecuteFail(BtlServerFlow *flow, BattleVren *creature, u16 move, u32 cause);
void ServerControl_CureStatus(BtlServerFlow *flow, BattleVren *creature, u32 status, BOOL message);
void ServerDisplay_Confused(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_InLove(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerEvent_CheckChargeFail(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets);
BOOL ServerEvent_CheckChargeSkip(BtlServerFlow *flow, BattleVren *attacker, u16 move);
BOOL ServerControl_StartChargeTurn(BtlServerFlow *flow, BattleVren *attacker, u8 attackerPos,
                                   BtlVrenSet *targets, u16 move);
void ServerEvent_ChargeSkipFixed(BtlServerFlow *flow, BattleVren *attacker);
BOOL ServerEvent_ChargeRelease(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets);
// hidden and failShown are answers. When failShown is set the failure message is already out, and
// the caller must not show a second one.
BOOL ServerEvent_ChargeStart(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets, u16 move,
                             u32 *hidden, BOOL *failShown);
void ServerEvent_ChargeStartFixed(BtlServerFlow *flow, BattleVren *attacker);
BOOL ServerControl_SkyDropCatch(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, BOOL *failShown);
BOOL ServerControl_HideTurnCancel(BtlServerFlow *flow, BattleVren *creature, u32 flag);

// ---- weather, field effects, ability swaps and held items (the rest)
u32 ServerEvent_IncreaseMoveWeatherTurns(BtlServerFlow *flow, u32 weather, BattleVren *user);
void ServerEvent_FieldEffectMove(BtlServerFlow *flow, BattleVren *user, u16 move);
BOOL ServerControl_FieldEffectCore(BtlServerFlow *flow, u32 effect, u32 parameter, BOOL addDependant);
void ServerControl_SkillSwap(BtlServerFlow *flow, BattleVren *user, BtlVrenSet *targets);
// Comes before the ability changes and names both the old and the new one;
// ServerEvent_ChangeAbilityAfter comes when the change is done. The old ability's handlers can be
// reached only through the first.
void ServerEvent_ChangeAbilityBefore(BtlServerFlow *flow, u32 id, u32 oldAbility, u32 newAbility);
void ServerEvent_ChangeAbilityAfter(BtlServerFlow *flow, u32 id);
BOOL ServerEvent_UncategorizedMove(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                   BtlVrenSet *targets, BOOL *flag);
BOOL ServerControl_UseHeldItem(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerEvent_CheckHeldItemFail(BtlServerFlow *flow, BattleVren *creature, u16 item);
void ServerEvent_EquipItem(BtlServerFlow *flow, BattleVren *creature);
void ServerControl_ChangeHeldItem(BtlServerFlow *flow, BattleVren *creature, u16 item, BOOL usedUp);
void ServerEvent_ItemSetDecide(BtlServerFlow *flow, BattleVren *creature, u16 item);
void ServerEvent_ItemSetFixed(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_SetTurnFlag(BtlServerFlow *flow, BattleVren *creature, u32 flag);
u32 ServerEvent_GetWeightRatio(BtlServerFlow *flow, BattleVren *creature);

// ---- turn end (the rest)
s32 ServerEvent_CheckWeatherDamage(BtlServerFlow *flow, BattleVren *creature, u32 weather, s32 damage);
void ServerControl_WeatherDamage(BtlServerFlow *flow, BattleVren *creature, u32 weather, s32 damage);
void ServerControl_ConditionDamage(BtlServerFlow *flow, BattleVren *creature, u32 condition, u32 damage);

// ---- what the conditions, stages, turn end and experience ask of the
// battle creatures, the handlers, the calculator and the field status
enum : u32 { BVS_ATTACK = 8, BVS_DEFENSE = 9, BVS_BASE_ABILITY = 16, BVS_FORM = 19, BTL_SEMI_INVULN_NONE = 16 };
// The same typedef stands in btl_side_effect.h. Repeating it is allowed only while both name
// exactly the same type, so change the two together.
typedef void (*SideEffectEndFunc)(u32 side, u32 kind, BtlServerFlow *flow);
typedef void (*FieldEffectEndFunc)(u32 effect, BtlServerFlow *flow);

BOOL CheckCondition(const BattleVren *creature, u32 condition);
void SetMoveCondition(BattleVren *creature, u32 condition, u32 parameter);
void CureCondition(BattleVren *creature);
void CureMoveCondition(BattleVren *creature, u32 condition);
u32 GetConditionContinuationParam(const BattleVren *creature, u32 condition);
u32 Condition_GetParam(u32 value);
u32 GetDisabledMove(const BattleVren *creature, u32 condition);
BOOL BattleVren_TickSleep(BattleVren *creature);
BOOL BattleVren_TickConfusion(BattleVren *creature);
// Answers two things besides its result: the condition's parameter and whether it has just ended.
// The parameter is handed over because it can no longer be read from the creature once the
// condition is gone.
BOOL BattleVren_TickCondition(BattleVren *creature, u32 condition, u32 *parameter, BOOL *cured);
BOOL GetTurnFlag(const BattleVren *creature, u32 flag);
void BattleVren_SetTurnFlag(BattleVren *creature, u32 flag);
void BattleVren_SetConditionFlag(BattleVren *creature, u32 flag);
void BattleVren_ClearConditionFlag(BattleVren *creature, u32 flag);
BOOL GetAdditionalConditionFlag(const BattleVren *creature, u32 flag);
void COUNTER_Set(BattleVren *creature, u32 counter, u32 value);
u32 GetConditionCount(const BattleVren *creature, u32 counter);
u32 BattleVren_GetSemiInvulnFlag(const BattleVren *creature);
BOOL IsStatChangeValid(const BattleVren *creature, u32 stat, s32 volume);
u32 BattleVren_RaiseStatStage(BattleVren *creature, u32 stat, u32 stages);
u32 BattleVren_LowerStatStage(BattleVren *creature, u32 stat, u32 stages);
BOOL IsSubstituteActive(const BattleVren *creature);
void BattleVren_SetSubstituteHP(BattleVren *creature, u32 hp);
u16 BattleVren_GetSubstituteHP(const BattleVren *creature);
void Move_SetUsed(BattleVren *creature, u32 slot);
void SetItem(BattleVren *creature, u16 item);
void ConsumeItem(BattleVren *creature, u16 item);
void ChangeAbility(BattleVren *creature, u32 ability);
void ChangeForm(BattleVren *creature, u32 form);
BOOL IsSkillSwapExcludedAbility(u32 ability);
// Starts a request by setting its kind and id. BattleHandler_AddArg then appends arguments one by
// one, nine at most, and their order must be the one the message text expects.
void BattleHandler_StrSetup(BtlHandlerString *string, u32 kind, u32 id);
void BattleHandler_AddArg(BtlHandlerString *string, u32 value);
void BattleHandler_StrClear(BtlHandlerString *string);
BOOL BattleHandler_StrIsEnabled(const BtlHandlerString *string);
void BtlCalc_MakeMoveCondition(u16 data, BattleVren *user, u32 *out);
u32 MakeConditionDependVosk(u32 id);
u32 Condition_GetVrenID(u32 parameter);
BOOL Condition_IsBadlyPoisoned(u32 parameter);
void Condition_SetAddMessage(u32 condition, u32 parameter, const BattleVren *creature, BtlHandlerString *record);
void Condition_SetDamageMessage(BtlHandlerString *record, const BattleVren *creature, u32 condition);
u32 GetConditionByIndex(u32 index);
void Condition_EndTurnEffect(BattleVren *creature, u32 condition, u32 parameter, BOOL cured, BtlServerFlow *flow);
s32 BtlCalc_GetWeatherDamage(const BattleVren *creature, u32 weather);
u32 BtlCalc_PackVrenIDs(const u8 *ids);
u32 AddExpAndEVs(BtlServerFlow *flow, BattleParty *party, BattleVren *fainted, BtlExpEntry *exp);
void SideEffectsEndTurn(SideEffectEndFunc callback, BtlServerFlow *flow);
u32 GetFieldWeather(void);
u32 FieldStatusGetWeatherTurns(void);
void FieldStatusSetWeather(u32 weather, u32 turns);
u32 FieldStatusDecWeatherTurns(void);
BOOL FieldStatusAddEffect(u32 effect, u32 parameter);
BOOL FieldStatusAddDependVosk(u32 effect, u32 id);
void FieldStatusTurnCheck(FieldEffectEndFunc callback, BtlServerFlow *flow);
void GameBeaconSys_SendDefeatMission(u32 species, BOOL flagA, BOOL flagB);
void ServerControl_Endure(BtlServerFlow *flow, BattleVren *creature, u32 cause);
u32 ServerControl_OHKOSubstitute(BtlServerFlow *flow, BattleVren *defender, const MoveParam *param, u32 category);
void ServerControl_OHKOSuccess(BtlServerFlow *flow, BattleVren *defender, const MoveParam *param, u32 category);
void ServerControl_OHKOSurvived(BtlServerFlow *flow, BattleVren *defender, const MoveParam *param, u32 category,
                                u32 cause, u32 damage);
BOOL BtlFlowHitWork_IsMultiHit(const BtlFlowHitWork *hitWork);
BOOL BtlFlowHitWork_IsFirstHit(const BtlFlowHitWork *hitWork);
void BtlFlowHitWork_SetEffectiveness(BtlFlowHitWork *hitWork, u32 code);
// Applies the list to the targets and passes the hit record along, so that messages can wait for
// the last hit of a move with several. The ratio and the flags are both u32 and stand next to each
// other; take care not to exchange them.
u32 ServerControl_DamageList(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker, BtlVrenSet *targets,
                             BtlFlowDamageList *list, BtlFlowHitWork *hitWork, u32 ratio, u32 flags);
void ServerControl_Endure(BtlServerFlow *flow, BattleVren *creature, u32 cause);
BOOL ServerControl_FlinchCore(BtlServerFlow *flow, BattleVren *target, u32 chance);
void ServerControl_DamageReaction(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const MoveParam *param,
                                  u32 effectiveness, u32 damage, BOOL critical, BOOL substitute);

// What damage asks of the other steps: the accuracy check, added
// conditions, stat changes and status cures.
BOOL ServerEvent_CheckHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const MoveParam *param);
u32 ServerEvent_CheckMoveAddCondition(BtlServerFlow *flow, u16 move, BattleVren *attacker, BattleVren *target,
                                      u32 *parameter);
BOOL ServerControl_MoveConditionCore(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move,
                                     u32 condition, u32 parameter, BOOL showFailure);
BOOL ServerEvent_RollStatDropEffectChance(BtlServerFlow *flow, const MoveParam *param, BattleVren *attacker,
                                          BattleVren *target);
void ServerControl_CureStatus(BtlServerFlow *flow, BattleVren *creature, u32 status, BOOL message);

// What damage asks of the battle creatures, the sets, the queue and the calculator.
u32 GetBoostFromStatStage(u32 value, u32 stage);
u32 WeatherPowerMod(u32 weather, u32 type);
u32 BtlCalc_RollHitCount(u32 maximum);
u32 GetFieldWeather(void);
void FieldStatusSetWeather(u32 weather, u32 turns);
BOOL CheckCondition(const BattleVren *creature, u32 condition);
BOOL GetTurnFlag(const BattleVren *creature, u32 flag);
void BattleVren_SetTurnFlag(BattleVren *creature, u32 flag);
u32 BattleVren_RaiseStatStage(BattleVren *creature, u32 stat, u32 stages);
u32 BattleVren_LowerStatStage(BattleVren *creature, u32 stat, u32 stages);
u32 BattleVren_GetCritStage(const BattleVren *creature);
BOOL IsSubstituteActive(const BattleVren *creature);
u16 BattleVren_GetSubstituteHP(const BattleVren *creature);
void BattleVren_SetSubstituteHP(BattleVren *creature, u32 hp);
// The damage goes in and comes back through the pointer, as a substitute can take no more than its
// own HP: 60 damage against a substitute with 25 left counts as 25.
BOOL BattleVren_DamageSubstitute(BattleVren *creature, u16 *damage);
void BattleVren_AddDamageRecord(BattleVren *creature, const BattleVrenDamageRecord *record);
// The amount is written through out, and the result tells whether the creature is in the set at
// all. That keeps "took no damage" apart from "was not a target".
BOOL BtlVrenSet_GetTotalDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out);
BOOL BtlVrenSet_GetHpDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out);
// Copies into a set of the caller's and answers the count, so the original keeps its order and its
// walk index. Out must be a different set from the source.
u32 BtlVrenSet_CopyAllies(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out);
u32 BtlVrenSet_CopyOpponents(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out);
void ServerControl_DamageReaction(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                  const MoveParam *param, u32 effectiveness, u32 damage, BOOL critical,
                                  BOOL substitute);

} // namespace QZ_NS
