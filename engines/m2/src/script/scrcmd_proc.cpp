// Commands that start applications from a script and read their answers
// back: natively awaited overlay processes (bag, awards, maps, starter
// selection, monolith), field subprocess events (mail box, move tutor, the
// storage box, the town map, the video-call device), phrase and name input,
// the end-of-game sequence and the gimmick-state writers of overlay 90.
#include <cstring>

#include "m2/face_up.h"
#include "m2/field_name_entry.h"
#include "m2/app_params.h"
#include "m2/battle_box.h"
#include "m2/calendar.h"
#include "m2/demo3d_event.h"
#include "m2/event_game_clear.h"
#include "m2/event_wifi.h"
#include "m2/evolution.h"
#include "m2/field_events.h"
#include "m2/field_proc_link.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_power_event.h"
#include "m2/halox_save.h"
#include "m2/local_vrd.h"
#include "m2/ovl.h"
#include "m2/pass_power.h"
#include "m2/play_time.h"
#include "m2/qms_data.h"
#include "m2/qms_iparam.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/monolith.h"
#include "m2/field_ui_events.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/town_map.h"
#include "m2/trainer_card.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Starts applications and events for a script and carries their answers into script variables. One
// path queues an overlay process, keeps a ScrCmdOverlayWait in the script's user heap slot and
// polls WaitScrCmdOverlayProcess until the process has ended. The other hands the script work an
// event, often a field subprocess whose callback reads the answers. Where answers must be copied
// back, a heap context carries the variable pointers, because the command has returned before the
// answer exists. The native waits share one user heap slot, so only one can be pending for a
// script.
enum : u32 {
  APP_HEAP = 4,
  OVL_BAG = 142,
  OVL_MONOLITH = 143,
  OVL_TOWNMAP = 144,
  OVL_NDEMO = 155,
  OVL_QMS_INPUT = 185,
  OVL_MAILBOX = 215,
  OVL_BOX = 255,
  OVL_MOVE_TUTOR = 258,
  OVL_VOCARIND = 259,
  OVL_NYTHIAV = 312,
  OVL_REGIONAL_AWARD = 314,
  OVL_NATIONAL_AWARD = 315,
  OVL_STARTER_SELECT = 316,
  OVL_SUBWAY_MAP = 317,
  OVL_OSZWICK_BOARD = 318,
  OVL_ZONE_GIMMICK = 90,
  OVL_WIFI_BATTLE = 2,
  OVL_BATTLE_VIDEO = 3,
  SUB_EVENT_NDEMO = 7,
  // In this mode the box works on a temporary party, so CallPC and its finish callback must both
  // test for it.
  BOX_MODE_BATTLE_BOX = 4,
  // The party list's result that makes script_evo check for an evolution by item instead of by
  // level.
  EVO_RETURN_ITEM_USED = 8,
  EVO_STAGE_ITEM = 3,
  EVO_STAGE_LEVEL = 4,
  EVO_TRIGGER_LEVEL = 0,
  EVO_TRIGGER_ITEM = 3,
  PHRASE_KIND_WORD = 0,
  PHRASE_KIND_PAIR = 1,
  PHRASE_KIND_SENTENCE = 2,
  PHRASE_INPUT_GREETING = 5,
  PHRASE_INPUT_THANKS = 6,
  PHRASE_INPUT_HAPPY = 15,
  VOCARIND_NORMAL = LOCAL_VRD_MODE_SCRIPT,
  VOCARIND_SECRET = LOCAL_VRD_MODE_SECRET,
  VSK_PARAM_SPECIES = 5,
  VSK_PARAM_GENDER = 110,
  VSK_PARAM_FORM = 111,
};

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static ScriptWork *Work(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }
static Field *FieldOf(FieldScriptEnv *env) {
  GameSystem *gs = GS(env);
  return gs ? GSYS_GetField(gs) : nullptr;
}
// Null variables are skipped and values cut to 16 bits, so callers need no check of their own.
static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}
static void *Alloc(u32 size, BOOL clear) { return QJL_HeapAlloc(APP_HEAP, size, clear); }
static void FreeIf(void *p) {
  if (p) QJL_HeapFree(p);
}

// Waits for the event when there is one; the script stops for this frame
// either way.
static u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(Work(env), event);
  return SCRCMD_WAIT;
}

// An application over the field; `onEnd` reads its answers and frees its
// records when it ends. The script waits.
static u32 CallSubprocess(FieldScriptEnv *env, s32 overlay, const PROC_FUNCTIONS *funcs, void *param,
                          FieldSubprocessCallback onEnd, void *context) {
  return CallEvent(
      env, EventFieldSubprocessCall_CreateWithCallback(GS(env), FieldOf(env), overlay, funcs, param, onEnd, context));
}

// ---------------------------------------------------------------- the overlay wait

void CreateScrCmdOverlayProcess(VM *vm, FieldScriptEnv *env, s32 overlayId, const PROC_FUNCTIONS *procFunctions,
                                void *param, ScrCmdOverlayReturn onReturn, void *context) {
  // Room for three 8-byte pointers: the parameter, the context and the return function.
  ScrCmdOverlayWait *wait = (ScrCmdOverlayWait *)QJL_HeapAlloc(APP_HEAP, 24, TRUE);
  wait->param = param;
  wait->context = context;
  wait->onReturn = onReturn;
  GSYS_QueueProc(GS(env), overlayId, procFunctions, param);
  *ScriptWork_GetUserHeapPtr(Work(env)) = wait;
  VM_SetNativeCallback(vm, WaitScrCmdOverlayProcess);
}

int WaitScrCmdOverlayProcess(VM *, FieldScriptEnv *env) {
  // Any state other than 0 means the process manager is still busy, so the script is held for
  // another poll.
  if (GSYS_GetProcMgrState(GS(env)) != 0) return 0;
  ScriptWork *work = Work(env);
  ScrCmdOverlayWait *wait = (ScrCmdOverlayWait *)ScriptWork_GetUserHeap(work);
  if (wait) {
    if (wait->onReturn) {
      // A return function takes over both pointers and must free them itself; without one, the
      // parameter and context are freed here.
      wait->onReturn(wait);
    } else {
      FreeIf(wait->param);
      FreeIf(wait->context);
    }
  }
  ScriptWork_FreeUserHeap(work);
  return 1;
}

static u32 OverlayProcess(VM *vm, FieldScriptEnv *env, s32 overlay, const PROC_FUNCTIONS *funcs, void *param,
                          ScrCmdOverlayReturn onReturn = nullptr, void *context = nullptr) {
  CreateScrCmdOverlayProcess(vm, env, overlay, funcs, param, onReturn, context);
  return SCRCMD_WAIT;
}

// ---------------------------------------------------------------- bag and mail box

struct BagContext {
  u16 *chosen;
  u16 *item;
};

// Runs as the return function of the bag, so it has to free the context and the parameter. Any
// nonzero result counts as chosen, and the item is stored whether or not something was chosen.
void CallBag_ReadResult(ScrCmdOverlayWait *wait) {
  BagContext *c = (BagContext *)wait->context;
  if (c && wait->param) {
    const BagParam *bag = (const BagParam *)wait->param;
    Store(c->chosen, bag->result != 0 ? 1 : 0);
    Store(c->item, (u16)bag->item);
  }
  FreeIf(wait->context);
  FreeIf(wait->param);
}

u32 Scrcmd_Proc_CallBag(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  u16 *chosen = ScriptReadVar(vm, env);
  u16 *item = ScriptReadVar(vm, env);
  // Script mode 0 opens bag mode 4, mode 1 opens mode 5 and any other value opens mode 0.
  const u32 bagMode = mode == 0 ? 4 : mode == 1 ? 5 : 0;
  BagContext *c = (BagContext *)Alloc(16, TRUE);
  c->chosen = chosen;
  c->item = item;
  BagParam *param = BagParam_Create(GD(env), nullptr, bagMode, APP_HEAP);
  return OverlayProcess(vm, env, OVL_BAG, &BAG_PROC_FUNCTIONS, param, CallBag_ReadResult, c);
}

struct MailboxContext {
  MailboxParam *param;
  u16 *result;
};

// Only a result of exactly 1 is reported as 1. The parameter is freed here, but not the context,
// which the subprocess event frees after the callback.
void CallMailbox_ReadResult(void *context) {
  MailboxContext *c = (MailboxContext *)context;
  Store(c->result, c->param->result == 1 ? 1 : 0);
  FreeIf(c->param);
}

u32 Scrcmd_Proc_CallMailbox(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  MailboxParam *param = (MailboxParam *)Alloc(16, FALSE);
  param->gameData = GD(env);
  // The block is not cleared by the allocation, so the result needs a start value in case the
  // application never sets one.
  param->result = 0;
  MailboxContext *c = (MailboxContext *)Alloc(16, TRUE);
  c->param = param;
  c->result = result;
  return CallSubprocess(env, OVL_MAILBOX, &MAILBOX_PROC_FUNCTIONS, param, CallMailbox_ReadResult, c);
}

// ---------------------------------------------------------------- awards, maps, starters, monolith

struct AwardParam {
  GameData *gameData;
  u32 value;
};
struct TunnelBoardParam {
  GameSystem *gameSystem;
  u64 value;
};

u32 Scrcmd_Proc_CallVoskzuvDiploma(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  // Kinds 0 and 1 build the same parameter and differ only in the application; 2 and 3 each take
  // their own shape. None passes a return function, so the wait frees the parameter.
  switch (kind) {
  case 0:
  case 1: {
    GameBeacon_BroadcastVoskzuvComplete();
    AwardParam *p = (AwardParam *)Alloc(16, TRUE);
    p->gameData = GD(env);
    p->value = value;
    return kind == 0 ? OverlayProcess(vm, env, OVL_REGIONAL_AWARD, &REGIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS, p)
                     : OverlayProcess(vm, env, OVL_NATIONAL_AWARD, &NATIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS, p);
  }
  case 2: {
    void **p = (void **)Alloc(8, TRUE);
    *p = GetGameDataPlayerInfo(GD(env));
    return OverlayProcess(vm, env, OVL_SUBWAY_MAP, &SUBWAY_MAP_PROC_FUNCTIONS, p);
  }
  case 3: {
    TunnelBoardParam *p = (TunnelBoardParam *)Alloc(16, TRUE);
    p->gameSystem = GS(env);
    p->value = value;
    return OverlayProcess(vm, env, OVL_OSZWICK_BOARD, &OSZWICK_BOARD_PROC_FUNCTIONS, p);
  }
  // An unknown kind starts nothing and only gives up this frame.
  default:
    return SCRCMD_WAIT;
  }
}

u32 Scrcmd_Proc_callVosk3Select(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  // The application gets the variable's address and there is no return function, so the answer has
  // to be written through that pointer while the process runs.
  u16 **p = (u16 **)Alloc(16, TRUE);
  *p = result;
  return OverlayProcess(vm, env, OVL_STARTER_SELECT, &VselProcFunctions, p);
}

u32 Scrcmd_Proc_CallMonolith(VM *vm, FieldScriptEnv *env) {
  MonolithParam *p = (MonolithParam *)Alloc(56, TRUE);
  p->gameSystem = GS(env);
  RudaRoziSave_GetSpecialFlags(getRudaRoziBlockAddress(GameData_GetSaveControl(GD(env))), p->specialFlags);
  p->on = 1;
  return OverlayProcess(vm, env, OVL_MONOLITH, &MONOLITH_PROC_FUNCTIONS, p);
}

// ---------------------------------------------------------------- events and plain frames

u32 Scrcmd_Proc_FieldClose(VM *, FieldScriptEnv *env) {
  return CallEvent(env, CreateFieldCloseEvent(GS(env), FieldOf(env)));
}

u32 Scrcmd_Proc_RTFreeUserHeap(VM *, FieldScriptEnv *env) {
  ScriptWork_FreeUserHeap(Work(env));
  return SCRCMD_WAIT;
}

u32 Scrcmd_Proc_Nop(VM *, FieldScriptEnv *) { return SCRCMD_WAIT; }

u32 Scrcmd_Proc_Call3DDemo(VM *vm, FieldScriptEnv *env) {
  const u16 demo = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  // The value is narrowed to 8 bits: 258 would arrive as 2.
  return CallEvent(env, Event3DDemo_Create(GS(env), ScriptWork_GetEvent(Work(env)), demo, (u8)value, FALSE));
}

u32 Scrcmd_Proc_NetConnectWiFiBattle(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  const u16 flag = ScriptReadAny(vm, env);
  WifiBattleMatchArgs args{};
  args.field = FieldOf(env);
  args.mode = 1;
  args.source = flag == 1 ? 1 : 0;
  // Kinds 15 to 19 become 0 to 4, so 17 gives 2; everything else falls back to 0.
  args.kind = kind >= 15 && kind <= 19 ? kind - 15u : 0u;
  return CallEvent(env, GameEvent_CreateOverlayDelegate(GS(env), OVL_WIFI_BATTLE, EventWifiBattleMatch_CreateFromArgs,
                                                        &args));
}

u32 Scrcmd_Proc_NetConnectBattleVideo(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  WifiFieldArgs args{};
  args.field = FieldOf(env);
  // Kind 0 asks for value 1 and every other kind for value 2.
  args.value = kind != 0 ? 2 : 1;
  return CallEvent(env, GameEvent_CreateOverlayDelegate(GS(env), OVL_BATTLE_VIDEO, EventBattleVideo_CreateFromArgs,
                                                        &args));
}

// The gimmick-state writers live in the zone gimmick overlay: loaded for
// the one call.
u32 Scrcmd_Proc_GimmickSetFerrowickFlags(VM *vm, FieldScriptEnv *env) {
  // Both variables are inputs here, although they are read as variable references; a missing one
  // counts as 0.
  u16 *first = ScriptReadVar(vm, env);
  u16 *second = ScriptReadVar(vm, env);
  QJL_OvlLoad(OVL_ZONE_GIMMICK);
  GimmickState_SetFerrowickFlags(GS(env), first ? *first : 0, second ? *second : 0);
  QJL_OvlUnload(OVL_ZONE_GIMMICK);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Proc_GimmickSetFerrowickGym(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  QJL_OvlLoad(OVL_ZONE_GIMMICK);
  GimmickState_SetFerrowickGym(GS(env), value);
  QJL_OvlUnload(OVL_ZONE_GIMMICK);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Proc_GimmickResetKeslaeka(VM *, FieldScriptEnv *env) {
  QJL_OvlLoad(OVL_ZONE_GIMMICK);
  GimmickState_ResetKeslaeka(GS(env));
  QJL_OvlUnload(OVL_ZONE_GIMMICK);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- the move tutor

struct MoveReminderContext {
  MoveReminderProcessData *data;
  u16 *result;
};

void MoveReminder_ReadResult(void *context) {
  MoveReminderContext *c = (MoveReminderContext *)context;
  Store(c->result, c->data->cancelled == 1 ? 1 : 0);
  // The list came from VoskParty_GetRememberableMoves and is freed here; clearing the pointer
  // keeps MoveReminderProcessData_Free from being handed a freed list.
  FreeIf(c->data->moves);
  c->data->moves = nullptr;
  MoveReminderProcessData_Free(c->data);
}

u32 Scrcmd_Proc_MoveReminderCallMoveSelect(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  VoskParty *party = GameData_GetParty(GD(env));
  // An empty or absent slot would hand the tutor no creature: nothing is
  // learned, so the script hears that the player gave up.
  PartyVsk *creature = slot < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, slot) : nullptr;
  // A slot past the party's count gives no creature and an empty slot gives species 0; both are
  // caught before anything is allocated, so there is nothing to free.
  if (!creature || VoskParty_GetParam(creature, VSK_PARAM_SPECIES, nullptr) == 0) {
    Store(result, 1);
    return SCRCMD_WAIT;
  }
  MoveReminderProcessData *data = MoveReminderProcessData_Create(APP_HEAP);
  data->creature = creature;
  data->playerInfo = GetGameDataPlayerInfo(GD(env));
  data->summaryArg = nullptr;
  data->gameSystem = GS(env);
  data->moves = VoskParty_GetRememberableMoves(creature, APP_HEAP);
  data->movesLength = MOVE_REMINDER_LIST_LENGTH;
  data->msgSet = 1;
  data->cancelled = 0;
  MoveReminderContext *c = (MoveReminderContext *)Alloc(16, TRUE);
  c->data = data;
  c->result = result;
  return CallEvent(env, EventFieldSubprocessTransition_CreateWithCallback(GS(env), FieldOf(env), OVL_MOVE_TUTOR,
                                                                          &MoveTutorProcFunctions, data,
                                                                          MoveReminder_ReadResult, c));
}

// ---------------------------------------------------------------- phrase selection

struct PhraseSelectWork {
  u16 mode;
  u16 *first;
  u16 *second;
  u16 *done;
  QMSIParam *param;
  u32 greetingSlot;
  u32 save;
};
// The event is created with a fixed 48 bytes. The mode padded to 8, four pointers of 8 and two
// 4-byte numbers fill exactly that, so a further field needs the number in CallPhraseSelect raised
// as well.
static_assert(sizeof(PhraseSelectWork) <= 48, "the phrase selection work");

// Three steps: 0 checks that there is a parameter, 1 queues the input process, and the step after
// it reads the answer, frees the parameter and ends the event. Returning FALSE keeps the event
// alive for the next step.
static BOOL EventPhraseSelect_Callback(GameEvent *event, int *seq, void *data) {
  PhraseSelectWork *w = (PhraseSelectWork *)data;
  switch (*seq) {
  case 0:
    // Modes above 5 get no parameter, so the event ends at once and the done variable stays 0.
    if (!w->param) return TRUE;
    *seq = 1;
    return FALSE;
  case 1:
    GSYS_QueueProcAsEvent(event, OVL_QMS_INPUT, &QMS_INPUT_PROC_FUNCTIONS, w->param);
    *seq = 2;
    return FALSE;
  default:
    break;
  }
  // After a cancel no answer is stored, and done keeps the 0 set by CallPhraseSelect. The
  // parameter is freed either way.
  if (!QMSIParam_IsCanceled(w->param)) {
    if (w->mode == 5) {
      u16 words[2] = {0, 0};
      QMSIParam_GetWords(w->param, words);
      Store(w->first, words[0]);
      Store(w->second, words[1]);
    } else if (w->mode == 4) {
      Store(w->first, QMSIParam_GetWord(w->param));
      // A single word fills only the first variable; clearing the second removes what an earlier
      // input left there.
      Store(w->second, 0);
    } else {
      QMSData sentence{};
      QMSIParam_GetSentence(w->param, &sentence);
      SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(GameEvent_GetGameSystem(event)));
      // The sentence goes into the save as a whole, while the script gets just words 0 and 1 of
      // it.
      HaloxPhrases_Set(HaloxPhrases_GetBlock(save), w->greetingSlot, &sentence);
      Store(w->first, sentence.words[0]);
      Store(w->second, sentence.words[1]);
    }
    Store(w->done, 1);
  }
  QMSIParam_Free(w->param);
  w->param = nullptr;
  return TRUE;
}

u32 Scrcmd_PhraseSelect_CallPhraseSelect(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  u16 *first = ScriptReadVar(vm, env);
  u16 *second = ScriptReadVar(vm, env);
  u16 *done = ScriptReadVar(vm, env);
  Store(done, 0);
  GameEvent *event = GameEvent_Create(GS(env), nullptr, EventPhraseSelect_Callback, 48);
  PhraseSelectWork *w = (PhraseSelectWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->mode = mode;
  w->first = first;
  w->second = second;
  w->done = done;
  SaveControl *save = GameData_GetSaveControl(GD(env));
  if (mode <= 3) {
    // Modes 0 to 3 edit the greeting slots 1 to 4, so mode 2 edits slot 3.
    w->greetingSlot = mode + 1u;
    w->save = 1;
    w->param = QMSIParam_Create(PHRASE_KIND_SENTENCE, 0, nullptr, 0, save, 1);
    QMSData start{};
    // The input opens with the phrase now in the save, so the player edits it rather than starting
    // from nothing.
    HaloxPhrases_Get(HaloxPhrases_GetBlock(save), w->greetingSlot, &start);
    QMSIParam_SetSentence(w->param, &start);
  } else if (mode == 4 || mode == 5) {
    w->param = QMSIParam_Create(mode == 4 ? PHRASE_KIND_WORD : PHRASE_KIND_PAIR, 0, nullptr, 0, save, 1);
  }
  return CallEvent(env, event);
}

// ---------------------------------------------------------------- name entry

NameEntryParam *setupNameEntry(HeapID heap, u32 mode, u16 number, u16 formAndGender, u32 maxLength,
                               const QJL_StrBuf *initialName, void *gameInfo) {
  // The block starts cleared, so the creature and the default text stay null unless one of the
  // wrappers below sets them.
  NameEntryParam *p = (NameEntryParam *)QJL_HeapAlloc(heap, 96, TRUE);
  p->mode = mode;
  p->number = number;
  p->formAndGender = formAndGender;
  p->maxLength = maxLength;
  p->gameInfo = gameInfo;
  p->flags = mode == NAME_ENTRY_MODE_FLAGGED ? 3 : 0;
  // The buffer size does not depend on maxLength, so a caller's limit has to fit in
  // NAME_ENTRY_BUFFER.
  p->name = QJL_StrBufCreate(NAME_ENTRY_BUFFER, heap);
  if (initialName) QJL_StrBufCopy(p->name, initialName);
  return p;
}

NameEntryParam *setupVoskelNameEntry(HeapID heap, PartyVsk *creature, u32 maxLength, const QJL_StrBuf *initialName,
                                     void *gameInfo) {
  u16 number = 0;
  u16 formAndGender = 0;
  if (creature) {
    number = (u16)VoskParty_GetParam(creature, VSK_PARAM_SPECIES, nullptr);
    // Form sits in the low byte and gender in the high byte: form 3 with gender 1 gives 0x0103.
    // Both are masked so that neither can spill into the other.
    formAndGender = (u16)((VoskParty_GetParam(creature, VSK_PARAM_FORM, nullptr) & 0xFF) |
                          (VoskParty_GetParam(creature, VSK_PARAM_GENDER, nullptr) & 0xFF) << 8);
  }
  NameEntryParam *p = setupNameEntry(heap, NAME_ENTRY_MODE_CREATURE, number, formAndGender, maxLength, initialName,
                                     gameInfo);
  p->creature = creature;
  return p;
}

NameEntryParam *voskelNameEntry(HeapID heap, PartyVsk *creature, u32 maxLength, const QJL_StrBuf *initialName,
                                void *defaultText, void *extraData, u32 extraValue, void *gameInfo) {
  NameEntryParam *p = setupVoskelNameEntry(heap, creature, maxLength, initialName, gameInfo);
  p->defaultText = defaultText;
  p->extraData = extraData;
  p->extraValue = extraValue;
  return p;
}


// ---------------------------------------------------------------- the evolution demo's parameter

void *script_evo(FieldProcLinkWork *work, s32, s32 skip, void *linkParam) {
  if (skip != 0) return nullptr;
  GameData *gd = GSYS_GetGameData(work->request->system);
  VoskParty *party = GameData_GetParty(gd);
  // The work's own slot and item are only defaults. When a party list parameter is handed in, its
  // choice replaces them, and its result also picks the kind of check.
  u32 slot = work->partyPos;
  u32 returnMode = 0;
  u16 item = work->item;
  if (linkParam) {
    const VoskListParam *list = (const VoskListParam *)linkParam;
    slot = list->position;
    returnMode = list->result;
    item = list->item;
  }
  PartyVsk *creature = VoskParty_GetVsk(party, slot);
  const u32 season = GameData_GetSeason(gd);
  u32 method = 0;
  u16 species;
  // Result 8 means an item was used: stage 3 is noted and the check gets the item. Anything else
  // notes stage 4 and checks by level, with the zone in the same argument place.
  if (returnMode == EVO_RETURN_ITEM_USED) {
    work->chainMode = EVO_STAGE_ITEM;
    species = CheckEvolveSpecies(party, creature, EVO_TRIGGER_ITEM, item, season, &method, APP_HEAP);
  } else {
    work->chainMode = EVO_STAGE_LEVEL;
    const u16 zone = GameData_GetPlayerState(gd)->zoneId;
    species = CheckEvolveSpecies(party, creature, EVO_TRIGGER_LEVEL, zone, season, &method, APP_HEAP);
  }
  // This block is not cleared, so each field the demo reads has to be set before the return.
  EvolutionDemoParam *p = (EvolutionDemoParam *)Alloc(32, FALSE);
  p->gameData = gd;
  p->party = party;
  p->species = species;
  p->slot = (u8)slot;
  p->method = (u8)method;
  p->first = 1;
  p->second = 1;
  return p;
}

// ---------------------------------------------------------------- the close-up talk demo's end

BOOL EventNDemoEnd_Callback(GameEvent *event, int *seq, void *) {
  // The first step chains the closing event and returns FALSE; the next step, which comes after
  // that event, drops the sub-event and unloads the overlay. With no closing event the second step
  // still follows, so the overlay is unloaded all the same.
  if (*seq == 0) {
    GameEvent *sub = EventFaceUpEnd_Create(GameEvent_GetGameSystem(event));
    if (sub) GameEvent_ChainNext(event, sub);
    *seq = 1;
    return FALSE;
  }
  FieldScriptSubEvent_Unregister(SUB_EVENT_NDEMO);
  QJL_OvlUnload(OVL_NDEMO);
  return TRUE;
}

// The immediate counterpart of EventNDemoEnd_Callback: it frees the close-up directly, with no
// closing event to wait for, and then drops the sub-event and unloads the overlay in the same
// call.
BOOL FieldScriptSubEventFinish_NDemo(void *data, u32 *) {
  FieldScriptSubEventFinishWork *w = (FieldScriptSubEventFinishWork *)data;
  Field *field = w && w->gameSystem ? GSYS_GetField(w->gameSystem) : nullptr;
  FaceUp_FreeNow(field);
  FieldScriptSubEvent_Unregister(SUB_EVENT_NDEMO);
  QJL_OvlUnload(OVL_NDEMO);
  return TRUE;
}

// ---------------------------------------------------------------- field processes

u32 Scrcmd_ProcFld_CallRecordSystem(VM *vm, FieldScriptEnv *env) {
  // Not used, but it must be read so that the result variable comes from the right operand.
  ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  return CallEvent(env, Scrcmd_CreateSubProcEvent(GS(env), 1, result));
}

struct BoxContext {
  GameData *gameData;
  u16 *result;
  BoxParam *param;
};

static void ScrcmdProcFld_FinishOv170Event(void *context) {
  BoxContext *c = (BoxContext *)context;
  BoxParam *p = c->param;
  // Only the battle box party was made for this call, so only it is written back and freed. In the
  // other modes the pointer is the player's own party in the game data, which must not be freed.
  if (p->mode == BOX_MODE_BATTLE_BOX) {
    copySelectedVskToBattleBlk(getBattleBox(GameData_GetSaveControl(c->gameData)), p->party);
    QJL_HeapFree(p->party);
  }
  Store(c->result, p->result == 1 ? 1 : 0);
  QJL_HeapFree(p);
}

u32 Scrcmd_ProcFld_CallPC(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  const u16 mode = ScriptReadAny(vm, env);
  GameData *gd = GD(env);
  SaveControl *save = GameData_GetSaveControl(gd);
  BoxParam *p = (BoxParam *)Alloc(80, TRUE);
  p->gameData = gd;
  p->boxes = GameData_GetBoxSaveAccessor(gd);
  p->party = GameData_GetParty(gd);
  p->bag = GameData_GetBag(gd);
  p->playerInfo = GetGameDataPlayerInfo(gd);
  p->battleBoxFlags = 0;
  p->trainerData = getTrainerDataBlkAddress(save);
  p->nationalObtained = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd)) ? 1 : 0;
  p->mode = mode;
  p->result = 0;
  if (mode == BOX_MODE_BATTLE_BOX) {
    BattleBoxSave *box = getBattleBox(save);
    // Replaces the player's party set above with a temporary one on the application heap; the
    // finish callback writes it back into the battle box and frees it.
    p->party = convertBoxedVoskSetToParty(box, APP_HEAP);
    p->battleBoxFlags = BattleBoxSave_CheckFlags(box, 3) ? 1 : 0;
  }
  BoxContext *c = (BoxContext *)Alloc(24, TRUE);
  c->gameData = gd;
  c->result = result;
  c->param = p;
  return CallSubprocess(env, OVL_BOX, &BOX2_PROC_FUNCTIONS, p, ScrcmdProcFld_FinishOv170Event, c);
}

u32 Scrcmd_ProcFld_CallNythiav(VM *, FieldScriptEnv *env) {
  return CallEvent(env, EventFieldSubprocessTransition_Create(GS(env), FieldOf(env), OVL_NYTHIAV,
                                                              &NYTHIAV_PROC_FUNCTIONS, GD(env)));
}

// The subprocess event frees the record itself once this has run.
static void ScrcmdProcFld_FreeVoCarindParam(void *) {}

// The same record is both the parameter and the context. That is why the callback is empty: the
// event frees the context, and with it the parameter, so freeing it in the callback would do it
// twice.
static u32 VoCarind(FieldScriptEnv *env, u32 mode, u32 bgSelect, u16 scriptId) {
  LocalVrdParam *p = (LocalVrdParam *)Alloc(sizeof(LocalVrdParam), TRUE);
  p->mode = mode;
  p->bgSelect = bgSelect;
  p->scriptId = scriptId;
  p->gameData = GD(env);
  p->gameSystem = GS(env);
  return CallSubprocess(env, OVL_VOCARIND, &VOCARIND_PROC_FUNCTIONS, p, ScrcmdProcFld_FreeVoCarindParam, p);
}

u32 Scrcmd_ProcFld_CallVoCarind(VM *vm, FieldScriptEnv *env) {
  // The first operand becomes the script number and the literal after it the background choice;
  // VoCarind takes them the other way round.
  const u16 any = ScriptReadAny(vm, env);
  const u16 literal = VM_Read16(vm);
  return VoCarind(env, VOCARIND_NORMAL, literal, any);
}

u32 Scrcmd_ProcFld_CallVoCarindSecret(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  return VoCarind(env, VOCARIND_SECRET, value, 0);
}

u32 Scrcmd_ProcFld_CallGameClear(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  // The event is left as the script's post event instead of being called, and the halt ends the
  // script, so commands placed after this one do not run.
  ScriptWork_SetPostEvent(Work(env), EventGameClear_Create(GS(env), kind));
  VM_Halt(vm);
  return SCRCMD_WAIT;
}

u32 Scrcmd_ProcFld_HaloxPowerOn(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  HaloxSettings_SetOn(HaloxSettings_GetFromGameData(GD(env)), TRUE);
  return CallEvent(env, EventHaloxPowerOn_Create(GS(env), value));
}

static u32 PhraseInput(VM *vm, FieldScriptEnv *env, u32 kind) {
  u16 *result = ScriptReadVar(vm, env);
  // The three phrase commands share this and differ only in the kind number they pass.
  return CallEvent(env, EventPhraseInput_Create(GS(env), FieldOf(env), nullptr, (s32)kind, result));
}
u32 Scrcmd_ProcFld_CallGreetingPhraseInput(VM *vm, FieldScriptEnv *env) {
  return PhraseInput(vm, env, PHRASE_INPUT_GREETING);
}
u32 Scrcmd_ProcFld_CallThanksPhraseInput(VM *vm, FieldScriptEnv *env) {
  return PhraseInput(vm, env, PHRASE_INPUT_THANKS);
}
u32 Scrcmd_ProcFld_CallHappyPhraseInput(VM *vm, FieldScriptEnv *env) {
  return PhraseInput(vm, env, PHRASE_INPUT_HAPPY);
}

u32 Scrcmd_ProcFld_CallGameManual(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  return CallEvent(env, EventGameManual_Create(GS(env), result));
}

struct PlaceSelectContext {
  u16 *chosen;
  u16 *zone;
  TownMapParam *param;
};

static void ScrcmdProcFld_FinishPlaceSelect(void *context) {
  PlaceSelectContext *c = (PlaceSelectContext *)context;
  // Only a confirmed choice writes the zone; otherwise just 0 goes into the chosen variable and
  // the zone variable keeps its old value, so a script must test chosen first.
  if (c->param->result == TOWN_MAP_RESULT_CHOSEN) {
    Store(c->chosen, 1);
    Store(c->zone, c->param->zone);
  } else {
    Store(c->chosen, 0);
  }
  QJL_HeapFree(c->param);
}

u32 Scrcmd_ProcFld_CallPlaceSelect(VM *vm, FieldScriptEnv *env) {
  u16 *chosen = ScriptReadVar(vm, env);
  u16 *zone = ScriptReadVar(vm, env);
  GameData *gd = GD(env);
  TownMapParam *p = (TownMapParam *)Alloc(sizeof(TownMapParam), TRUE);
  p->mode = TOWN_MAP_MODE_CHOOSE;
  // The player's current zone goes in through the same field that later brings back the chosen
  // one, which is why the callback checks the result before it reads the zone.
  p->zone = GameData_GetPlayerState(gd)->zoneId;
  p->escapeZone = GameData_GetEscapeRopeZone(gd)->zone;
  p->gameSystem = GS(env);
  PlaceSelectContext *c = (PlaceSelectContext *)Alloc(24, TRUE);
  c->chosen = chosen;
  c->zone = zone;
  c->param = p;
  return CallSubprocess(env, OVL_TOWNMAP, &TOWNMAP_PROC_FUNCTIONS, p, ScrcmdProcFld_FinishPlaceSelect, c);
}

u32 Scrcmd_ProcFld_CallWordSetVoskNameInput(VM *vm, FieldScriptEnv *env) {
  const u16 creature = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  return CallEvent(env, EventVoskNameWordSetInput_Create(GS(env), creature, slot, result, ScriptWork_GetWordSet(FieldScriptEnv_GetScriptWork(env))));
}

u32 Scrcmd_ProcFld_CallRivalNameInput(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  return CallEvent(env, RivalNameEntry_Create(GS(env), result));
}

} // namespace QZ_NS
