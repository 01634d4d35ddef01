// Least forms of what the battle client asks of the subsystems after it, one
// per operation. The trainer AI machine takes its creature's first usable
// move; the player's reply is replaced by a queued one on its way out (the
// sweep's hook). A playback answers from the recording. The lower screen's
// pages and the sub-screens answer what the tests queue for them, else what
// a player pressing A would choose. Views, exits and the playback's control
// finish at once.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/machine_mem.h"

#include "m2/btl_action.h"
#include "m2/btl_adapter.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_ai.h"
#include "m2/btl_client_replace.h"
#include "m2/btl_client_select.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/vsk.h"

namespace QZ_NS {

enum : u32 { SCRIPTED_TURNS = 16, SCRIPTED_BYTES = 24 };

// Scripted replies to the action selection, by client: byte 0 the length,
// then the reply's bytes; the tests queue them, the clients take them in
// order, battle after battle.
QZ_MACHBSS u8 gBtlScriptedReplies[BTL_CLIENTS][SCRIPTED_TURNS][SCRIPTED_BYTES];
QZ_MACHBSS u8 gBtlScriptedCount[BTL_CLIENTS];
QZ_MACHBSS u8 gBtlScriptedRead[BTL_CLIENTS];
QZ_MACHBSS static u8 sScripted[BTL_CLIENTS][SCRIPTED_BYTES];
// What client 0 was sent, as the tests' receive hook writes it.
QZ_MACHBSS u8 gBtlClientLog[0x8000];
QZ_MACHBSS u32 gBtlClientLogLength;

namespace {

void PutWord(BattleClient *client, u32 &count, u32 word) {
  if (count < BTL_CLIENT_ACTIONS) client->actions[count++] = word;
}

void Reply(BattleClient *client, u32 count) { BattleClient_SetReturnData(client, client->actions, count * 4); }

// The recording's next actions for the client. A time-out answers a null
// action and marks the game time up; a broken or exhausted recording
// cancels the playback.
BOOL AnswerFromRecording(BattleClient *client) {
  BtlRecReader *reader = client->recData;
  if (!reader || (client->flags & CLIENTFLAG_REC_CANCELED)) {
    client->flags |= CLIENTFLAG_REC_CANCELED;
    return TRUE;
  }
  u32 count = 0, chapter = 0;
  const u32 *actions = BtlRecReader_ReadActions(reader, client->clientId, &count, &chapter);
  if (count == 0) return TRUE;  // the client had nothing to choose
  const u32 kind = actions[0] & 0xF;
  if (kind == BTL_ACTION_REC_ERROR) {
    client->flags |= CLIENTFLAG_REC_CANCELED;
    return TRUE;
  }
  if (kind == BTL_ACTION_REC_TIMEOUT) {
    client->actions[0] = BTL_ACTION_NONE;
    Reply(client, 1);
    client->flags |= CLIENTFLAG_REC_TIME_UP;
    return TRUE;
  }
  u32 n = 0;
  for (u32 i = 0; i < count; i++) PutWord(client, n, actions[i]);
  if (n) Reply(client, n);
  return TRUE;
}

} // namespace

// ---- the player's selection
// Stand in for the film studio's selection: the ordinary one.
BOOL BattleClient_PlayerSelectActionStudio(BattleClient *client, u32 *step) {
  return BattleClient_PlayerSelectActionNormal(client, step);
}

// ---- the recorded battle's player
// Stand in for the playback's selection: the recording's actions.
BOOL RecPlaySelectAction(BattleClient *client, u32 *) { return AnswerFromRecording(client); }
// Stand in for the playback's replacements: the recording's actions.
BOOL BattleClient_RecPlaySelectChangeVosk(BattleClient *client, u32 *) { return AnswerFromRecording(client); }
// Stand in for the playback: the client answers from the recording.
void BattleClient_SetRecPlayData(BattleClient *client, BtlRecReader *reader) {
  client->kind = CLIENT_KIND_RECPLAY;
  client->recData = reader;
}
// Stand in for the playback: no chapter to skip to.
void BattleClient_StartChapterSkip(BattleClient *, u32) {}
// Stand in for the playback: no chapter skip to end.
void BattleClient_EndChapterSkip(BattleClient *) {}
// Stand in for the playback: never skipping.
BOOL BattleClient_IsChapterSkipping(const BattleClient *) { return FALSE; }
// Stand in for the playback's control: nothing to start with.
void RecPlayer_Init(RecPlayer *player) { std::memset(player, 0, sizeof *player); }
// Stand in for the playback's control: no input to read.
void RecPlayer_Update(RecPlayer *, BattleClient *) {}
// Stand in for the playback's control: no lock kept.
void RecPlayer_Unlock(RecPlayer *) {}
// Stand in for the playback's control: the lock is always free.
BOOL RecPlayer_TryLock(RecPlayer *) { return TRUE; }
// Stand in for the playback's control: no quit runs.
BOOL RecPlayer_IsQuitDone(const RecPlayer *) { return FALSE; }
// Stand in for the playback's control: no quit result.
u32 RecPlayer_GetResult(const RecPlayer *) { return 0; }
// Stand in for the playback's control: a quit is done at once.
BOOL RecPlayer_CheckQuitDone(const RecPlayer *) { return TRUE; }

// ---- the end of the battle
// Stand in for the trainer battle's end: done at once.
BOOL BattleClient_ExitTrainerBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the trainer battle's end in a playback: done at once.
BOOL BattleClient_RecPlayExitTrainerBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the facility battle's end: done at once.
BOOL BattleClient_ExitFacilityBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the facility battle's end in a playback: done at once.
BOOL BattleClient_RecPlayExitFacilityBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the won wild battle's end: done at once.
BOOL BattleClient_ExitWildBattleWin(BattleClient *, u32 *) { return TRUE; }
// Stand in for the lost wild battle's end: done at once.
BOOL BattleClient_ExitWildBattleLose(BattleClient *, u32 *) { return TRUE; }
// Stand in for the link battle's end: done at once.
BOOL BattleClient_ExitCommBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the link battle's end in a playback: done at once.
BOOL BattleClient_RecPlayExitCommBattle(BattleClient *, u32 *) { return TRUE; }
// Stand in for the time-up message: done at once.
BOOL BattleClient_ShowTimeUpMsg(BattleClient *, u32 *) { return TRUE; }

// ---- the film studio, the trainer AI, the recorder and the sweep hooks
// Stand in for the film studio: no audience.
void Studio_UpdateAudience(BattleClient *) {}
// Stand in for the trainer AI machine: it takes the first usable slot at its
// automatic target.
struct TrAIVM {
  BtlMainWork *mainModule;
  VoskCon *container;
  u8 flags[4];
  u32 pos;
  u32 slot;
  u32 target;
};
TrAIVM *TrAI_CreateVM(BtlMainWork *mainModule, BtlServerFlow *, VoskCon *container, u32, HeapID heap) {
  TrAIVM *vm = (TrAIVM *)QJL_HeapAlloc(heap, sizeof(TrAIVM), TRUE);
  vm->mainModule = mainModule;
  vm->container = container;
  return vm;
}
// Stand in for the trainer AI machine: frees it.
void TrAI_DeleteVM(TrAIVM *vm) { QJL_HeapFree(vm); }
// Stand in for the trainer AI machine: one decision for the creature at the position.
void TrAI_Setup(TrAIVM *vm, const u8 *flags, u32 battlePos) {
  std::memcpy(vm->flags, flags, sizeof vm->flags);
  vm->pos = battlePos;
}
// Stand in for the trainer AI machine: decided in its first call.
BOOL TrAI_Think(TrAIVM *vm) {
  vm->slot = 0;
  while (vm->slot < 4 && !vm->flags[vm->slot]) vm->slot++;
  if (vm->slot == 4) vm->slot = 0;
  BattleVren *v = VoskCon_GetPosVren(vm->container, vm->pos);
  MATHRandContext32 saved;
  vm->target = v ? DecideMoveTargetAutoForClient(vm->mainModule, vm->container, v, MoveGetID(v, vm->slot), &saved)
                 : (u32)BTL_POS_NONE;
  return FALSE;
}
// Stand in for the trainer AI machine: the slot it took.
u32 TrAI_GetChosenMove(const TrAIVM *vm) { return vm->slot; }
// Stand in for the trainer AI machine: the target it took.
u32 TrAI_GetChosenTarget(const TrAIVM *vm) { return vm->target; }
// Stand in for the sweep's reply hook: the reply goes to the adapter; the
// player's action reply gives way to one the tests queued.
BOOL PortSweep_Send(BattleClient *client, BtlAdapter *adapter, const void *reply, u32 length) {
  const u32 id = client->clientId;
  if (client->kind == CLIENT_KIND_PLAYER && client->proc == BattleClient_PlayerSelectAction && id < BTL_CLIENTS &&
      gBtlScriptedRead[id] < gBtlScriptedCount[id] && gBtlScriptedRead[id] < SCRIPTED_TURNS) {
    const u8 *scripted = gBtlScriptedReplies[id][gBtlScriptedRead[id]];
    const u32 n = scripted[0] < SCRIPTED_BYTES ? scripted[0] : SCRIPTED_BYTES - 1;
    std::memcpy(sScripted[id], scripted + 1, n);
    if (!BtlAdapter_SetReturnData(adapter, sScripted[id], n)) return FALSE;
    gBtlScriptedRead[id]++;
    return TRUE;
  }
  return BtlAdapter_SetReturnData(adapter, reply, length);
}
// Stand in for the sweep's party-list hook: the list opens.
void PortSweep_VoskList(BtlvCore *core, u32 listType, u32 posIndex, BOOL barred, VoskSelect *select) {
  BattleClientCmd_StartVoskList(core, listType, posIndex, barred, select);
}

// ---- the view
// Stand in for the message description: cleared, with its kind, id and the usual wait.
void Btlv_StringParam_Setup(Btlv_StringParam *param, u8 kind, u16 id) {
  std::memset(param, 0, sizeof *param);
  param->id = id;
  param->kindAndCount = kind & 0xF;
  param->wait = BTLV_STR_WAIT_DEFAULT;
}
// Stand in for the message description: one more argument while there is room.
void Btlv_StringParam_AddArg(Btlv_StringParam *param, s32 value) {
  const u32 count = param->kindAndCount >> 4;
  if (count >= BTLV_STR_ARGS) return;
  param->args[count] = value;
  param->kindAndCount = (u8)((param->kindAndCount & 0xF) | (count + 1) << 4);
}
// Stand in for the message description: its wait.
void Btlv_StringParam_SetWait(Btlv_StringParam *param, u8 wait) { param->wait = wait; }
// Stand in for the view's commands: nothing to start.
void BtlvCore_StartCommand(BtlvCore *, u32) {}
// Stand in for the view's commands: done at once.
BOOL BtlvCore_WaitCommand(BtlvCore *) { return TRUE; }
// Stand in for the view's timer: none made.
void BtlvCore_CreateTimer(BtlvCore *, u32, u32) {}
// Stand in for the view's timer: never up.
BOOL BtlvCore_IsTimeUp(BtlvCore *) { return FALSE; }
// Stand in for the view's waiting message: nothing shown.
void BtlvCore_EndWaitMsg(BtlvCore *) {}

// Stand in for the view's effects: done at once.
BOOL BtlvCore_WaitEffect(BtlvCore *) { return TRUE; }
// Stand in for the view's messages: done at once.
BOOL BtlvCore_WaitMsg(BtlvCore *) { return TRUE; }
// Stand in for the view: no move effect.
void BtlvCore_StartMoveEffect(BtlvCore *, u32, u32, u16, u32, u32) {}
// Stand in for the view: no sprite to hide.
void BtlvCore_SetVrenVisible(BtlvCore *, u32, BOOL) {}
// Stand in for the view: no damage effect.
void BtlvCore_StartDamage(BtlvCore *, u32, u32, u16) {}
// Stand in for the view: no damage effect.
void BtlvCore_StartDamagePlural(BtlvCore *, const u8 *, u32, u32, u16) {}
// Stand in for the view: no gauge.
void BtlvCore_StartHpGauge(BtlvCore *, u32) {}
// Stand in for the view: no gauge.
void BtlvCore_SetGaugeStatus(BtlvCore *, u32, u32) {}
// Stand in for the view: no message.
void BtlvCore_StartMsgStd(BtlvCore *, u32, const s32 *) {}
// Stand in for the view: no message.
void BtlvCore_StartMsgSet(BtlvCore *, u32, const s32 *) {}
// Stand in for the view: no message.
void BtlvCore_StartMsgMove(BtlvCore *, u32, u16) {}
// Stand in for the view: no sound.
void BtlvCore_SetMsgSE(BtlvCore *, u32) {}
// Stand in for the view: no sound.
void BtlvCore_PlaySE(BtlvCore *, u32) {}
// Stand in for the view: no music.
void BtlvCore_PlayBgm(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartStatEffect(BtlvCore *, u32, BOOL) {}
// Stand in for the view: no effect.
void BtlvCore_StartFaint(BtlvCore *, u32) {}
// Stand in for the view: no sprite.
void BtlvCore_ShowVren(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartSwitchOut(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartSwitchIn(BtlvCore *, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartEffect(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartEffectByPos(BtlvCore *, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartEffectBetweenPos(BtlvCore *, u32, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartItemEffect(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartSwap(BtlvCore *, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartBallEffect(BtlvCore *, u32, u16, u32, BOOL, BOOL) {}
// Stand in for the view: no effect.
void BtlvCore_StartRotation(BtlvCore *, u32, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartIllusionBreak(BtlvCore *, u32, BOOL) {}
// Stand in for the view: no effect.
void BtlvCore_StartFormChange(BtlvCore *, u32) {}
// Stand in for the view: no effect.
void BtlvCore_StartTransform(BtlvCore *, u32) {}
// Stand in for the view: no window.
void BtlvCore_HideMsgWindow(BtlvCore *) {}
// Stand in for the view: no window.
void BtlvCore_OpenAbilityWindow(BtlvCore *, u32) {}
// Stand in for the view: no window.
void BtlvCore_CloseAbilityWindow(BtlvCore *, u32) {}

// ---- experience
// Stand in for the experience display: the client's creature takes the
// experience as the server's did, levels and all, so both copies agree.
BOOL BattleClient_ScExpGain(BattleClient *client, u32 *, const s32 *args) {
  BattleVren *v = args[0] >= 0 && args[0] < (s32)BTL_VRENS ? GetVoskParam(client->container, (u32)args[0]) : nullptr;
  if (!v) return TRUE;
  u32 remaining = (u32)args[1];
  u8 info[32] = {};
  while (BattleVren_AddExp(v, &remaining, info)) {
  }
  return TRUE;
}
// Stand in for the sweep's command hook: the next command as read.
u32 PortSweep_ReadCmd(BattleClient *, BtlServerCmdQueue *queue, s32 *args) {
  return BtlServerCmdQueue_Read(queue, (u32 *)args);
}

// ---- the lower screen's pages and the sub-screens, for the selection
// What each page answers, first in first out, as the tests queue it:
// the command page 1 fight, 2 bag, 3 party, 4 run or back; the move page a
// slot (-1 back); the target page a position (-1 back); the yes/no page its
// answer; the bag an item | party index << 16 | cost << 24; the party list a
// party index (6 closes it). An answer of -2 holds the page open until the
// command timer runs out, which it then does. Without an answer a page
// chooses as A would: fight, the first move with PP (the next one when the
// page is resumed) at the foe's first position, the target offered, no item.
// The replacement questions have their own queues (below): yes/no buttons,
// rotation directions and party list choices; without those the yes/no page
// answers yes, except that the switch offer is declined, and the party list
// takes the first living members off the field.
enum : u32 { BTLV_PAGE_COMMAND, BTLV_PAGE_MOVE, BTLV_PAGE_TARGET, BTLV_PAGE_YESNO, BTLV_PAGE_BAG, BTLV_PAGE_PARTY,
             BTLV_PAGES, BTLV_PAGE_ANSWERS = 16, BTLV_MSG_LOG = 32 };
enum : s32 { BTLV_ANSWER_BACK = -1, BTLV_ANSWER_HOLD = -2, BTLV_ANSWER_NONE = -3 };
QZ_MACHBSS s32 gBtlvPageAnswers[BTLV_PAGES][BTLV_PAGE_ANSWERS];
QZ_MACHBSS u8 gBtlvPageAnswerCount[BTLV_PAGES];
QZ_MACHBSS u8 gBtlvPageAnswerRead[BTLV_PAGES];
QZ_MACHBSS u32 gBtlvPageOpened[BTLV_PAGES];  // how often each page opened
// The messages started or printed: kind << 16 | id, and the first two arguments.
QZ_MACHBSS u32 gBtlvMsgLog[BTLV_MSG_LOG][3];
QZ_MACHBSS u32 gBtlvMsgCount;
// What the replacement questions answer, first in first out: the yes/no
// buttons, the rotation directions and the party list's choices (255
// declines).
struct BtlViewAnswers {
  u8 values[8];
  u8 count;
  u8 read;
};
QZ_MACHBSS BtlViewAnswers gBtlYesNoAnswers;
QZ_MACHBSS BtlViewAnswers gBtlRotationAnswers;
QZ_MACHBSS BtlViewAnswers gBtlPartyListAnswers;

namespace {
QZ_MACHBSS s32 sPageResult[BTLV_PAGES];
QZ_MACHBSS u8 sHeld;           // a page is held open: the command timer runs out
QZ_MACHBSS BattleVren *sMoveUser;
QZ_MACHBSS u32 *sMoveAction;
QZ_MACHBSS u32 sMoveSlot;
QZ_MACHBSS VoskSelect *sListSelect;
QZ_MACHBSS u32 sListCursor;
QZ_MACHBSS u8 sListBarred;
QZ_MACHBSS u32 sListType;
QZ_MACHBSS u16 sYesNoFirst;

BOOL NextQueued(BtlViewAnswers &answers, u8 *out) {
  if (answers.read >= answers.count || answers.read >= sizeof answers.values) return FALSE;
  *out = answers.values[answers.read++];
  return TRUE;
}

// The list a client opens is always its own list command and select record
// (the selection's and the replacements' alike); the view would see the
// party through its client, which the stand-in is not given, so it goes from
// the select record back to the client that holds it.
static_assert(std::is_standard_layout_v<BattleClient>);
const VoskListCmd *ListOf(VoskSelect *select) {
  const u8 *client = (const u8 *)select - offsetof(BattleClient, partySelect);
  return (const VoskListCmd *)(client + offsetof(BattleClient, partyList));
}

BOOL CanListedBattle(VoskParty *party, u32 i) {
  PartyVsk *c = party && i < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, i) : nullptr;
  return c && !VoskParty_GetParam(c, 76, nullptr) && VoskParty_GetParam(c, 160, nullptr) > 0;
}

// The queued choices, else the first living members not on the field nor
// chosen already: one for a switch (list type 0), else as many as the list
// still asks for; a decline (255) ends the choosing.
void ChooseFromList(VoskSelect *select, u32 listType) {
  const VoskListCmd *request = ListOf(select);
  u8 taken[BTL_PARTY_MAX] = {};
  for (u32 k = 0; k < select->count && k < VOSK_SELECT_MAX; k++)
    if (select->indices[k] < BTL_PARTY_MAX) taken[select->indices[k]] = 1;
  const u32 wanted = listType == 0 ? 1 : select->maximum > select->count ? select->maximum - select->count : 0;
  for (u32 k = 0; k < wanted; k++) {
    u8 pick = 255;
    if (!NextQueued(gBtlPartyListAnswers, &pick)) {
      for (u32 i = 0; i < BTL_PARTY_MAX && pick == 255; i++)
        if (request->slotStates[i] != VOSK_SLOT_ON_FIELD && !taken[i] && CanListedBattle(request->party, i))
          pick = (u8)i;
    }
    if (pick >= BTL_PARTY_MAX) break;
    taken[pick] = 1;
    VoskSelect_Push(select, sListCursor + k, pick);
  }
}

s32 NextAnswer(u32 page) {
  gBtlvPageOpened[page]++;
  if (gBtlvPageAnswerRead[page] >= gBtlvPageAnswerCount[page] || gBtlvPageAnswerRead[page] >= BTLV_PAGE_ANSWERS)
    return BTLV_ANSWER_NONE;
  const s32 a = gBtlvPageAnswers[page][gBtlvPageAnswerRead[page]++];
  if (a == BTLV_ANSWER_HOLD) sHeld = 1;
  return a;
}

void LogMsg(const Btlv_StringParam *p) {
  if (gBtlvMsgCount >= BTLV_MSG_LOG) return;
  u32 *e = gBtlvMsgLog[gBtlvMsgCount++];
  e[0] = (u32)(p->kindAndCount & 0xF) << 16 | p->id;
  e[1] = (u32)p->args[0];
  e[2] = (u32)p->args[1];
}

// The move in the slot answered, else the first slot from `from` with PP.
void AnswerMove(s32 answer, u32 from) {
  u32 *action = sMoveAction;
  if (!action || !sMoveUser) return;
  if (answer == BTLV_ANSWER_BACK) {
    BattleAction_SetNull(action);
    return;
  }
  u32 slot = answer >= 0 ? (u32)answer : BTL_MOVE_SLOTS;
  for (u32 s = from; slot == BTL_MOVE_SLOTS && s < from + BTL_MOVE_SLOTS; s++)
    if (MoveGetID(sMoveUser, s % BTL_MOVE_SLOTS) && GetMovePP(sMoveUser, s % BTL_MOVE_SLOTS)) slot = s % BTL_MOVE_SLOTS;
  if (slot >= BTL_MOVE_SLOTS) slot = 0;
  sMoveSlot = slot;
  BattleAction_SetFightParam(action, MoveGetID(sMoveUser, slot), GetSideFromVrenID(GetVrenID(sMoveUser)) ^ 1);
}
} // namespace

// Stand in for the view's messages: noted, done at once.
void BtlvCore_StartMsg(BtlvCore *, const Btlv_StringParam *message) { LogMsg(message); }
// Stand in for the view's messages: noted, done at once.
void BtlvCore_PrintMsg(BtlvCore *, const Btlv_StringParam *message) { LogMsg(message); }
// Stand in for the view's messages: a message is always just done.
BOOL BtlvCore_IsMsgJustDone(BtlvCore *) { return TRUE; }
// Stand in for the trainer's message: none shown.
BOOL BtlvCore_StartMsgTrainer(BtlvCore *, u32, u32) { return FALSE; }
// Stand in for the waiting message: nothing shown.
void BtlvCore_StartWaitMsg(BtlvCore *) {}
// Stand in for the waiting message: done at once.
BOOL BtlvCore_IsWaitMsgDone(BtlvCore *) { return TRUE; }
// Stand in for the command page: the queued command, else fight.
void BtlvCore_StartCommandSelect(BtlvCore *, BattleVren *, u32, u32 *) {
  const s32 a = NextAnswer(BTLV_PAGE_COMMAND);
  sPageResult[BTLV_PAGE_COMMAND] = a == BTLV_ANSWER_NONE ? 1 : a;
}
// Stand in for the command page: its answer, 0 while held.
u32 BtlvCore_WaitCommandSelect(BtlvCore *) {
  return sPageResult[BTLV_PAGE_COMMAND] < 0 ? 0 : (u32)sPageResult[BTLV_PAGE_COMMAND];
}
// Stand in for the command page: closed.
void BtlvCore_StopCommandSelect(BtlvCore *) { sHeld = 0; }
// Stand in for the move page: the queued slot, else the first with PP.
void BtlvCore_StartMoveSelect(BtlvCore *, BattleVren *creature, u32 *action) {
  sMoveUser = creature;
  sMoveAction = action;
  const s32 a = NextAnswer(BTLV_PAGE_MOVE);
  sPageResult[BTLV_PAGE_MOVE] = a;
  if (a != BTLV_ANSWER_HOLD) AnswerMove(a, 0);
}
// Stand in for the rotation's move page: as the move page, for the front creature.
void BtlvCore_StartRotationSelect(BtlvCore *core, BattleParty *party, u32 *action) {
  BtlvCore_StartMoveSelect(core, BattleParty_GetVren(party, 0), action);
}
// Stand in for the move page taken up again: the queued slot, else the next with PP.
void BtlvCore_ResumeMoveSelect(BtlvCore *) {
  const s32 a = NextAnswer(BTLV_PAGE_MOVE);
  sPageResult[BTLV_PAGE_MOVE] = a;
  if (a != BTLV_ANSWER_HOLD) AnswerMove(a, sMoveSlot + 1);
}
// Stand in for the move page: done unless held.
BOOL BtlvCore_WaitMoveSelect(BtlvCore *) { return sPageResult[BTLV_PAGE_MOVE] != BTLV_ANSWER_HOLD; }
// Stand in for the move page: closed.
void BtlvCore_StopMoveSelect(BtlvCore *) { sHeld = 0; }
// Stand in for the target page: the queued position, else the target offered.
void BtlvCore_StartTargetSelect(BtlvCore *, BattleVren *, u32 *action) {
  const s32 a = NextAnswer(BTLV_PAGE_TARGET);
  sPageResult[BTLV_PAGE_TARGET] = a;
  if (a >= 0 && action) BattleAction_ChangeFightTargetPos(action, (u32)a);
}
// Stand in for the target page: 1 chosen, 2 back, 0 while held.
u32 BtlvCore_WaitTargetSelect(BtlvCore *) {
  const s32 a = sPageResult[BTLV_PAGE_TARGET];
  return a == BTLV_ANSWER_HOLD ? 0 : a == BTLV_ANSWER_BACK ? 2 : 1;
}
// Stand in for the target page: closed.
void BtlvCore_StopTargetSelect(BtlvCore *) { sHeld = 0; }
// Stand in for the lower screen: back to standby at once.
void BtlvCore_ResetScreen(BtlvCore *) {}
// Stand in for the lower screen: back to standby at once.
void BtlvCore_ResetScreenIfShown(BtlvCore *) {}
// Stand in for the lower screen: always idle.
BOOL BtlvCore_IsScreenIdle(BtlvCore *) { return TRUE; }
// Stand in for the lower screen's forced stop: the held page lets go.
void BattleClientCmd_ForceQuitInputNotify(BtlvCore *) { sHeld = 0; }
// Stand in for the lower screen's forced stop: done at once.
BOOL BattleClientCmd_ForceQuitInputWait(BtlvCore *) { return TRUE; }
// Stand in for the yes/no page: the queued answer, else yes; the switch
// offer (its first button UI text 6) is declined, so a battle goes on as it
// stands.
void BtlvCore_ShowYesNo(BtlvCore *, const Btlv_StringParam *first, const Btlv_StringParam *, BOOL) {
  sYesNoFirst = first ? first->id : 0;
  const s32 a = NextAnswer(BTLV_PAGE_YESNO);
  u8 queued = sYesNoFirst == 6 ? 1 : 0;
  NextQueued(gBtlYesNoAnswers, &queued);
  sPageResult[BTLV_PAGE_YESNO] = a == BTLV_ANSWER_NONE ? queued : a;
}
// Stand in for the yes/no page: answered unless held.
BOOL BtlvCore_PollYesNo(BtlvCore *, u8 *answer) {
  if (sPageResult[BTLV_PAGE_YESNO] < 0) return FALSE;
  *answer = (u8)sPageResult[BTLV_PAGE_YESNO];
  return TRUE;
}
// Stand in for the battle bag: the queued item, else none.
void BattleClientCmd_StartItemSelect(BtlvCore *, u32, u32, u32, BOOL, BOOL) {
  const s32 a = NextAnswer(BTLV_PAGE_BAG);
  sPageResult[BTLV_PAGE_BAG] = a == BTLV_ANSWER_NONE ? 0 : a;
}
// Stand in for the battle bag: closed unless held.
BOOL BtlvCore_WaitItemSelect(BtlvCore *) { return sPageResult[BTLV_PAGE_BAG] != BTLV_ANSWER_HOLD; }
// Stand in for the battle bag: closed with what it had.
void BtlvCore_QuitItemSelect(BtlvCore *) {
  sHeld = 0;
  if (sPageResult[BTLV_PAGE_BAG] == BTLV_ANSWER_HOLD) sPageResult[BTLV_PAGE_BAG] = 0;
}
// Stand in for the battle bag: the item chosen.
u16 BtlvCore_GetSelectedItem(BtlvCore *) { return (u16)(sPageResult[BTLV_PAGE_BAG] & 0xFFFF); }
// Stand in for the battle bag: the item's cost.
u8 BtlvCore_GetItemCost(BtlvCore *) { return (u8)((u32)sPageResult[BTLV_PAGE_BAG] >> 24); }
// Stand in for the battle bag: the creature it is used on.
u8 BtlvCore_GetSelectedPartyIndex(BtlvCore *) { return (u8)((u32)sPageResult[BTLV_PAGE_BAG] >> 16 & 0xFF); }
// Stand in for the battle bag: no move chosen.
u8 BtlvCore_GetSelectedMoveSlot(BtlvCore *) { return 0; }
// Stand in for the battle bag: no cursor kept.
void BtlvCore_SaveBagCursor(BtlvCore *) {}
// Stand in for the party list: the queued member; barred, none.
void BattleClientCmd_StartVoskList(BtlvCore *, u32 listType, u32 cursor, u32 barred, VoskSelect *select) {
  sListSelect = select;
  sListType = listType;
  sListCursor = cursor;
  sListBarred = barred ? 1 : 0;
  s32 a = NextAnswer(BTLV_PAGE_PARTY);
  if (barred && a != BTLV_ANSWER_HOLD && a != BTLV_ANSWER_NONE) a = BTL_PARTY_MAX;  // the list shows, but no switch is taken
  sPageResult[BTLV_PAGE_PARTY] = a;
  if (select) select->selecting = 1;
}
// Stand in for the party list: closed unless held, with the page's pick,
// else the replacement queue's choices or the first living members.
BOOL BattleClientCmd_WaitVoskSelect(BtlvCore *) {
  const s32 a = sPageResult[BTLV_PAGE_PARTY];
  if (a == BTLV_ANSWER_HOLD) return FALSE;
  VoskSelect *select = sListSelect;
  sListSelect = nullptr;
  sPageResult[BTLV_PAGE_PARTY] = BTLV_ANSWER_NONE;
  if (!select) return TRUE;
  select->selecting = 0;
  if (a >= 0 && a < (s32)BTL_PARTY_MAX) VoskSelect_Push(select, (u32)a, (u32)a);
  else if (a == BTLV_ANSWER_NONE && !sListBarred) ChooseFromList(select, sListType);
  return TRUE;
}
// Stand in for the party list: closed without a pick.
void BattleClientCmd_QuitVoskSelect(BtlvCore *) {
  sHeld = 0;
  if (sListSelect) sListSelect->selecting = 0;
  sListSelect = nullptr;
  sPageResult[BTLV_PAGE_PARTY] = BTLV_ANSWER_NONE;
}
// Stand in for the rotation page: nothing shown.
void BtlvCore_ShowRotationScreen(BtlvCore *) {}
// Stand in for the rotation page: the queued direction, else 1.
BOOL BtlvCore_PollRotationInput(BtlvCore *, u8 *direction) {
  if (!NextQueued(gBtlRotationAnswers, direction)) *direction = 1;
  return TRUE;
}
// Stand in for the rotation page: nothing to hide.
void BtlvCore_HideRotationScreen(BtlvCore *) {}
// Stand in for the move information: closed at once.
void BattleClientCmd_StartMoveInfoView(BtlvCore *, u32, u32) { sPageResult[BTLV_PAGE_PARTY] = BTLV_ANSWER_NONE; }
// Stand in for the film script: closed at once.
void BtlvCore_StartScenario(BtlvCore *, u32) {}
// Stand in for the film script: closed at once.
BOOL BtlvCore_WaitScenario(BtlvCore *) { return TRUE; }
// Stand in for the film script: nothing open.
void BtlvCore_QuitScenario(BtlvCore *) {}

// ---- the effect system, for the selection
// Stand in for the battle timer: the command timer runs out while a page is held.
BOOL BtlvEffect_IsTimeUp(u32 timer) { return timer == 1 && sHeld; }
// Stand in for the effect system: no trainer sprite.
void BtlvEffect_SetTrainer(u32, u32) {}
// Stand in for the effect system: no effect.
void BtlvEffect_Start(u32) {}
// Stand in for the view's music: nothing reserved.
void BtlvEffect_ReserveBgm(u32) {}
// Stand in for the view's music: no pinch music.
BOOL BtlvEffect_IsPinchBgm(void) { return FALSE; }
// Stand in for the view's music: none played.
void BtlvEffect_PlayBgm(u32) {}

} // namespace QZ_NS
