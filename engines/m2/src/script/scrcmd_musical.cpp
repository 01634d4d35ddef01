// The musical commands: the show, the dress-up room and the photo viewer,
// the show's save record and the running show asked about, the word slots
// of the show's messages, props and audience gifts; and the link command
// that meets nearby players, keeps them in step and reports its errors.
#include "m2/scrcmd_musical.h"

#include <cstring>
#include <utility>

#include "m2/field_events.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/musical_event.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// KIND_NONE and KIND_STRING_BASE share the value 4 but do different jobs: the first is an answer
// outside kinds 0 to 3, the second is an offset that turns a kind into a string index. Changing
// one must not change the other.
enum : u32 {
  HEAP_EVENT = 4,
  HEAP_TAIL = 0x8000,
  MSG_ARCHIVE_TEXT = 2,
  MSG_PROGRAMS = 93,
  MSG_KINDS = 96,
  MSG_SHOWS = 484,
  KIND_NONE = 4,
  KIND_STRING_BASE = 4,
  RANK_ALL_EQUAL = 9,
  RANK_SECOND_EQUAL = 8,
  EMPTY_EQUIP = 10,
  NAME_BUFFER = 38,
  OVL_SHOT = 209,
  OVL_VOSK_SELECT = 20,
  DRESSUP_PARAM_SIZE = 24,
  SHOW_CALL_SIZE = 24,
  MATCH_RECORD_SIZE = 16,
  COMM_BOOTED = 4,
};

GameSystem *Sys(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
GameData *Data(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
ScriptWork *Work(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }
MusicalSave *Block(FieldScriptEnv *env) { return getAddressOfMusicalDataInfo(GameData_GetSaveControl(Data(env))); }
MusicalCommWork *CommWork(GameData *gd) { return (MusicalCommWork *)GameData_GetMusicalCommWork(gd); }
// A missing work and a work without a show both come back as null, so callers need one test.
MusicalEventWork *Show(MusicalCommWork *work) { return work ? (MusicalEventWork *)work->link.event : nullptr; }
HeapID StrHeap(FieldScriptEnv *env) { return (HeapID)(FieldScriptEnv_GetHeapID(env) | HEAP_TAIL); }

// Keeps the low 16 bits. A null variable is skipped, which lets callers store without testing it
// first.
void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

// A null event is not called, yet the command still answers SCRCMD_WAIT, so callers can pass on a
// failed creation.
u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(Work(env), event);
  return SCRCMD_WAIT;
}

u32 KindCount(const MusicalSave *block, u32 kind) { return MusicalSave_GetPropKindCount(block, kind); }

// The kind with the most props; none when the most is shared or there are none.
u32 MostKind(const MusicalSave *block) {
  u32 max = 0, kind = KIND_NONE;
  for (u32 k = 0; k < MUSICAL_PROP_KINDS; k++) {
    const u32 n = KindCount(block, k);
    if (n > max) {
      max = n;
      kind = k;
    } else if (n == max) {
      // A tie drops the pick but leaves max as it is, so a later, higher count can still win:
      // counts 3, 3, 5, 1 give kind 0, then none, then kind 2. A zero count equals the starting
      // max and lands here too, which is why an empty save answers none.
      kind = KIND_NONE;
    }
  }
  return kind;
}

// The last kind with the fewest props.
u32 FewestKind(const MusicalSave *block) {
  // Counts above 255 could not get under this start value; if all of them were, the answer would
  // stay KIND_NONE.
  u32 min = 255, kind = KIND_NONE;
  for (u32 k = 0; k < MUSICAL_PROP_KINDS; k++)
    if (KindCount(block, k) <= min) {
      // The comparison lets an equal count replace the earlier one: counts 2, 1, 1, 4 pick kind 1,
      // then kind 2.
      min = KindCount(block, k);
      kind = k;
    }
  return kind;
}

// The first kind with the most props; none when there are none.
u32 FirstMostKind(const MusicalSave *block) {
  u32 max = 0, kind = KIND_NONE;
  for (u32 k = 0; k < MUSICAL_PROP_KINDS; k++)
    if (KindCount(block, k) > max) {
      // Here only a strictly higher count replaces the pick, so counts 2, 5, 5, 1 keep kind 1,
      // where MostKind would answer none.
      max = KindCount(block, k);
      kind = k;
    }
  return kind;
}

// The kind that held the running maximum before its last rise; none when
// it rose once or never.
u32 SecondKind(const MusicalSave *block) {
  u32 max = 0, maxKind = KIND_NONE, second = 0, result = KIND_NONE;
  for (u32 k = 0; k < MUSICAL_PROP_KINDS; k++) {
    const u32 n = KindCount(block, k);
    // A count that does not beat the running maximum is passed over, even if it is the second
    // highest overall. Counts 5, 3, 2, 1 rise once and give KIND_NONE.
    if (n <= max) continue;
    // Equal just on the first rise, while both are still 0; there is no earlier holder to report
    // then. Counts 1, 3, 2, 5 rise three times: the result is none, then kind 0, then kind 1,
    // which held 3 before the 5.
    if (second == max) {
      result = KIND_NONE;
    } else {
      second = max;
      result = maxKind;
    }
    max = n;
    maxKind = k;
  }
  return result;
}

PartyVsk *PartyMember(GameData *gd, u32 slot) {
  VoskParty *party = GameData_GetParty(gd);
  // A slot at or past the party count gives null instead of reaching the party, so callers must
  // test the result.
  return slot < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, slot) : nullptr;
}

u32 JoinableCount(GameData *gd) {
  VoskParty *party = GameData_GetParty(gd);
  u32 n = 0;
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) n += MusicalSystem_CanJoin(VoskParty_GetVsk(party, i)) ? 1 : 0;
  return n;
}

BOOL AnyEquip(MusicalSave *block) {
  const u8 *equips = MusicalSave_GetEquips(block);
  // The equips are walked as 6-byte entries, and the first byte of an entry tells whether it is
  // empty. One filled entry settles the answer.
  for (u32 i = 0; i < MUSICAL_SAVED_EQUIPS; i++)
    if (equips[i * 6] != EMPTY_EQUIP) return TRUE;
  return FALSE;
}

// Modes 30 and above: the running show's answers; 0 while no show runs.
BOOL AskShow(MusicalEventWork *show, u32 mode, u32 value, u32 *out) {
  *out = 0;
  // The return value says whether the script's variable should be written. Unknown modes are
  // refused before the show is looked at, so they leave the variable alone instead of writing 0.
  if (mode == 34 || mode > 39) return FALSE;
  // The answer was already set to 0 above, so TRUE here makes the caller store that 0.
  if (!show) return TRUE;
  switch (mode) {
  case 30: *out = (u8)MusicalEvent_GetPlayerPos(show); return TRUE;
  case 31: *out = MusicalEvent_GetMaxPoints(show); return TRUE;
  case 32: *out = MusicalEvent_GetMinPoints(show); return TRUE;
  case 33: *out = (u8)MusicalEvent_GetPoints(show, value); return TRUE;
  case 35: *out = (u8)MusicalEvent_GetEntryIndex(show, value); return TRUE;
  case 36: *out = (u8)MusicalEvent_GetTopPropKind(show); return TRUE;
  case 37: *out = (u8)MusicalEvent_GetPosAtRank(show, value); return TRUE;
  case 38: *out = (u8)MusicalEvent_GetBestPropKind(show, value); return TRUE;
  case 39: *out = (u8)MusicalEvent_GetOwnerTrainerClass(show, value); return TRUE;
  default: return FALSE;
  }
}

BOOL AskSave(FieldScriptEnv *env, MusicalSave *block, u32 mode, u32 value, u32 *out) {
  switch (mode) {
  case 0: *out = MusicalSave_GetShowCount(block); return TRUE;
  case 1: *out = MusicalSave_GetWinCount(block); return TRUE;
  case 2: *out = (u8)MusicalSave_GetLastPoints(block); return TRUE;
  case 3: *out = MostKind(block); return TRUE;
  case 4: *out = (u8)MusicalSave_GetProgram(block); return TRUE;
  // This mode writes to the save instead of asking it. FALSE keeps the caller from storing an
  // answer, so the script's variable stays as it was.
  case 5: MusicalSave_SetProgram(block, value); return FALSE;
  case 6:
    *out = 0;
    // One kind with at least one prop is enough for the answer 1.
    for (u32 k = 0; k < MUSICAL_PROP_KINDS; k++)
      if (KindCount(block, k)) *out = 1;
    return TRUE;
  case 7: *out = MusicalSave_HasShot(block) ? 1 : 0; return TRUE;
  case 8: *out = FewestKind(block); return TRUE;
  case 9: *out = FirstMostKind(block); return TRUE;
  case 10: *out = SecondKind(block); return TRUE;
  case 11: *out = JoinableCount(Data(env)); return TRUE;
  case 12: {
    PartyVsk *c = PartyMember(Data(env), value);
    *out = c && MusicalSystem_CanJoin(c) ? 1 : 0;
    return TRUE;
  }
  case 13: *out = AnyEquip(block) ? 1 : 0; return TRUE;
  case 14: *out = MusicalSave_HasDistProgram(block) ? 1 : 0; return TRUE;
  case 15: *out = MusicalSave_HasProp(block, value) ? 1 : 0; return TRUE;
  default: return FALSE;
  }
}

// A string of one of the text files into the word slot.
void WordFromFile(FieldScriptEnv *env, QJL_WordSet *set, u32 slot, u32 file, u32 index) {
  // If the file or the string can't be loaded, the word slot keeps what it held. The message data
  // is released before the string is tested, so both exits after the load leave nothing allocated.
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)MSG_ARCHIVE_TEXT, file, StrHeap(env));
  if (!msg) return;
  QJL_StrBuf *text = QJL_MsgDataLoadStrbufNew(msg, index);
  QJL_MsgDataFree(msg);
  if (!text) return;
  QJL_WordSetSetStrbuf(set, slot, text, 0, TRUE);
  QJL_StrBufFree(text);
}

// The four kinds by their prop counts, most first (ties keep kind order),
// read as the three strings of the ranking message.
void KindRanking(const MusicalSave *block, u32 strings[3]) {
  // Counts and kinds are sorted side by side, so k[i] stays the kind that owns c[i]. Counts 2, 5,
  // 2, 1 become 5, 2, 2, 1 with kinds 1, 0, 2, 3, and the strings come out as 5, 8 and 7.
  u32 c[MUSICAL_PROP_KINDS], k[MUSICAL_PROP_KINDS];
  for (u32 i = 0; i < MUSICAL_PROP_KINDS; i++) {
    c[i] = KindCount(block, i);
    k[i] = i;
  }
  for (u32 pass = 0; pass + 1 < MUSICAL_PROP_KINDS; pass++)
    for (u32 i = 0; i + 1 < MUSICAL_PROP_KINDS - pass; i++)
      if (c[i] < c[i + 1]) {
        std::swap(c[i], c[i + 1]);
        std::swap(k[i], k[i + 1]);
      }
  const BOOL firstThreeEqual = c[0] == c[1] && c[1] == c[2];
  strings[0] = firstThreeEqual ? (u32)RANK_ALL_EQUAL : k[0] + KIND_STRING_BASE;
  // A tie for second place uses the shared string, and so does a three-way tie at the top, where
  // string 0 is already the all-equal one.
  strings[1] = firstThreeEqual || c[1] == c[2] ? (u32)RANK_SECOND_EQUAL : k[1] + KIND_STRING_BASE;
  // Names the first kind, in sorted order from the second place on, whose count equals the lowest.
  // Counts 4, 1, 1, 1 match at c[1] == c[3], so kind 1 is named with string 5.
  strings[2] = (c[1] == c[3] ? k[1] : c[2] == c[3] ? k[2] : k[3]) + KIND_STRING_BASE;
}

}  // namespace

// ---------------------------------------------------------------- the show

BOOL MusicalCallEvent_Callback(GameEvent *event, int *seq, void *data) {
  // Steps run in order: chain the show, quit the link, wait for the game's link system to report
  // 0, then finish. The quit must come before the free, because it reads the link pointer inside
  // the work. Without a link, steps 2 and 3 go through without waiting.
  MusicalCallEventWork *w = (MusicalCallEventWork *)data;
  GameSystem *system = GameEvent_GetGameSystem(event);
  switch (*seq) {
  case 0:
    if (w->show) GameEvent_ChainNext(event, w->show);
    break;
  case 1:
    if (w->work) MusicalCommWork_QuitComm(w->work);
    break;
  case 2:
    if (w->linked && GameCommSys_BootCheck(GSYS_GetGameCommSystem(system)) != 0) return FALSE;
    break;
  default:
    // This step returns before the counter moves, so it is polled again until the network has
    // ended. Only then is the game's own link booted again and the work released.
    if (w->linked) {
      if (QJL_NetIsEnded() != 1) return FALSE;
      GSYS_TryBootGameComm(system);
    }
    if (w->work) MusicalCommWork_Free(GSYS_GetGameData(system), w->work);
    return TRUE;
  }
  ++*seq;
  return FALSE;
}

// Frees what the holder points to and clears the pointer, so a second call does nothing. The
// holder itself is left to whoever allocated it.
void MusicalShotHolder_Free(void *holder) {
  void **param = (void **)holder;
  if (param && *param) QJL_HeapFree(*param);
  if (param) *param = nullptr;
}

u32 Scrcmd_Musical_MusicalCall(VM *vm, FieldScriptEnv *env) {
  // Both arguments are read before the mode is looked at, so the script position is right even for
  // the photo viewer, which has no use for the value.
  const u16 value = ScriptReadAny(vm, env);
  const u8 mode = VM_Read8(vm);
  GameSystem *system = Sys(env);
  GameData *gd = Data(env);
  // Mode 0 is a show without a link and mode 1 a linked one; higher modes open the photo viewer.
  if (mode <= 1) {
    MusicalCommWork *work = CommWork(gd);
    GameEvent *call = GameEvent_Create(system, nullptr, MusicalCallEvent_Callback, SHOW_CALL_SIZE);
    MusicalCallEventWork *w = (MusicalCallEventWork *)GameEvent_GetData(call);
    std::memset(w, 0, SHOW_CALL_SIZE);
    w->show = MusicalEvent_Create(system, gd, value, mode != 0, work ? &work->link : nullptr);
    // An existing work is handed over in mode 0 as well, so the event quits and frees it whichever
    // way the show was started.
    w->work = work;
    w->linked = mode != 0;
    // The show starts once the script has ended.
    ScriptWork_SetPostEvent(Work(env), call);
    VM_Halt(vm);
    return SCRCMD_WAIT;
  }
  MusicalShotParam *param = (MusicalShotParam *)QJL_HeapAlloc(HEAP_EVENT, sizeof(MusicalShotParam), TRUE);
  std::memset(param, 0, sizeof(MusicalShotParam));
  param->mode = MUSICAL_SHOT_MODE_VIEW;
  param->loadOvl211 = 1;
  param->loadOvl210 = 1;
  param->shot = (MusicalShotData *)MusicalSave_GetShot(Block(env));
  // The return callback gets a pointer to the param pointer. It has to be on the heap, because
  // this function has returned by the time the viewer closes.
  void **holder = (void **)QJL_HeapAlloc(HEAP_EVENT, sizeof(void *), TRUE);
  *holder = param;
  GameEvent *event = EventFieldSubprocessTransition_CreateWithCallback(system, system ? GSYS_GetField(system) : nullptr,
                                                                       OVL_SHOT, &MUSICAL_SHOT_PROC_FUNCTIONS, param,
                                                                       MusicalShotHolder_Free, holder);
  // Without an event the callback will not run, so the param and its holder are both released
  // here.
  if (!event) {
    MusicalShotHolder_Free(holder);
    QJL_HeapFree(holder);
  }
  return CallEvent(env, event);
}

// ---------------------------------------------------------------- the dress-up room

BOOL MusicalDressUpEvent_Callback(GameEvent *event, int *seq, void *data) {
  MusicalDressUpParam **holder = (MusicalDressUpParam **)data;
  GameSystem *system = GameEvent_GetGameSystem(event);
  // Steps without a case of their own just pass one call each. Step 3 queues the room, step 4
  // holds until the process manager reports 0, and step 6 cleans up and ends the event.
  switch (*seq) {
  case 3: GSYS_QueueProc(system, -1, &MUSICAL_DRESSUP_PROC_FUNCTIONS, *holder); break;
  case 4:
    if (GSYS_GetProcMgrState(system) != 0) return FALSE;
    break;
  case 6:
    // The creature copy is reached through the param, so it has to be freed first.
    QJL_HeapFree((*holder)->vosk);
    MusicalDressUpParam_Free(*holder);
    *holder = nullptr;
    return TRUE;
  default: break;
  }
  ++*seq;
  return FALSE;
}

u32 Scrcmd_Musical_MusicalCallDressUp(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  PartyVsk *creature = PartyMember(Data(env), slot);
  if (!creature) return SCRCMD_WAIT;
  // The creature made here and the param around it both belong to the event from now on; the last
  // step of MusicalDressUpEvent_Callback frees them separately.
  MusicalDressUpParam *param =
      MusicalDressUpParam_Create(HEAP_EVENT, MusicalSystem_InitVoskFromVsk(creature, HEAP_EVENT),
                                 GameData_GetSaveControl(Data(env)));
  GameEvent *event = GameEvent_Create(Sys(env), nullptr, MusicalDressUpEvent_Callback, sizeof(void *));
  *(MusicalDressUpParam **)GameEvent_GetData(event) = param;
  return CallEvent(env, event);
}

// ---------------------------------------------------------------- questions and words

u32 Scrcmd_Musical_MusicalGetInfo(VM *vm, FieldScriptEnv *env) {
  const u8 mode = VM_Read8(vm);
  const u16 value = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  u32 answer = 0;
  if (mode >= 30) {
    // Without a link work, or without a show running on it, the answer is 0.
    MusicalCommWork *work = CommWork(Data(env));
    MusicalEventWork *show = Show(work);
    // Without a work even modes AskShow refuses, such as 34, write 0. With a work those modes
    // leave the variable untouched.
    if (!work) Store(result, 0);
    else if (AskShow(show, mode, value, &answer)) Store(result, answer);
    return SCRCMD_CONTINUE;
  }
  if (AskSave(env, Block(env), mode, value, &answer)) Store(result, answer);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Musical_WordSetMusicalInfo(VM *vm, FieldScriptEnv *env) {
  const u8 mode = VM_Read8(vm);
  const u8 slot = VM_Read8(vm);
  const u16 value = ScriptReadAny(vm, env);
  ScriptWork *sw = Work(env);
  QJL_WordSet *set = sw ? ScriptWork_GetWordSet(sw) : nullptr;
  // The arguments have been read by now, so leaving early still puts the script at its next
  // command.
  if (!set) return SCRCMD_CONTINUE;
  MusicalSave *block = Block(env);
  MusicalEventWork *show = Show(CommWork(Data(env)));
  switch (mode) {
  case 0: {
    QJL_StrBuf *name = QJL_StrBufCreate(NAME_BUFFER, StrHeap(env));
    QJL_StrBufLoadFixedString(name, MusicalSave_GetName(block), NAME_BUFFER);
    QJL_WordSetSetStrbuf(set, slot, name, 0, TRUE);
    QJL_StrBufFree(name);
    break;
  }
  // The program titles start at string 3 here: value 2 reads string 5.
  case 1: WordFromFile(env, set, slot, MSG_PROGRAMS, value + 3u); break;
  case 2:
    // Without a running show the slot keeps its earlier word; modes 5 and 6 do the same.
    if (show) {
      QJL_StrBuf *title = MusicalEvent_GetProgramTitle(show, StrHeap(env));
      QJL_WordSetSetStrbuf(set, slot, title, 0, TRUE);
      QJL_StrBufFree(title);
    }
    break;
  case 3: WordFromFile(env, set, slot, MSG_KINDS, value); break;
  // Reads the second set of kind strings, the one KindRanking also indexes: kind 1 is string 5.
  case 4: WordFromFile(env, set, slot, MSG_KINDS, value + 4u); break;
  case 5:
    if (show) MusicalEvent_WordSetOwnerName(show, value, set, slot);
    break;
  case 6:
    if (show) MusicalEvent_WordSetVoskName(show, value, set, slot);
    break;
  case 7: {
    u32 strings[3];
    KindRanking(block, strings);
    // The script's slot is ignored in this mode: the three ranking strings go into slots 0, 1 and
    // 2.
    for (u32 i = 0; i < 3; i++) WordFromFile(env, set, i, MSG_KINDS, strings[i]);
    break;
  }
  case 8: WordFromFile(env, set, slot, MSG_SHOWS, value + 3u); break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- props and gifts

u32 Scrcmd_Musical_MusicalGetAudienceGift(VM *vm, FieldScriptEnv *env) {
  const u16 index = ScriptReadAny(vm, env);
  const u8 mode = VM_Read8(vm);
  u16 *result = ScriptReadVar(vm, env);
  const u8 *gift = MusicalSave_GetAudienceGift(Block(env), index);
  switch (mode) {
  case 0:
    // Gift values above 4 write nothing, so the script's variable keeps its old content.
    switch (gift[0]) {
    case 0: Store(result, 24); break;
    case 1: Store(result, 15); break;
    case 2: Store(result, 45); break;
    case 3: Store(result, 12); break;
    case 4: Store(result, 0); break;
    default: break;
    }
    break;
  // Modes 1 and 2 depend on the index alone, not on the stored gift: index 2 gives 7 here and 17
  // in mode 2.
  case 1: Store(result, index + 5u); break;
  case 2: Store(result, index + 15u); break;
  case 3: Store(result, gift[1]); break;
  // The two bytes form a 16-bit number, low byte first: 0x34 and 0x12 give 0x1234.
  case 4: Store(result, (u32)(gift[2] | gift[3] << 8)); break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Musical_MusicalAddProp(VM *vm, FieldScriptEnv *env) {
  MusicalSave_AddProp(Block(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Musical_MusicalClearAudienceGift(VM *vm, FieldScriptEnv *env) {
  // Clears just the byte that mode 3 of MusicalGetAudienceGift returns; the other gift bytes keep
  // their values.
  MusicalSave_GetAudienceGift(Block(env), ScriptReadAny(vm, env))[1] = 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Musical_MusicalSelectVosk(VM *vm, FieldScriptEnv *env) {
  MusicalVoskSelectArgs args{};
  // The two variables must be read in this order, since each read moves the script on.
  args.first = ScriptReadVar(vm, env);
  args.second = ScriptReadVar(vm, env);
  args.scriptWork = Work(env);
  return CallEvent(env, GameEvent_CreateOverlayDelegate(Sys(env), OVL_VOSK_SELECT, EventMusicalVoskSelect_Create, &args));
}

u32 Scrcmd_Musical_MusicalIsPropOwned(VM *vm, FieldScriptEnv *env) {
  // Read in a statement of its own: C++ does not fix the order in which the arguments of one call
  // are evaluated, and the prop comes before the variable in the script.
  const u16 prop = ScriptReadAny(vm, env);
  Store(ScriptReadVar(vm, env), MusicalSave_HasProp(Block(env), prop) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Musical_MusicalGetOwnedPropCount(VM *vm, FieldScriptEnv *env) {
  // Despite the command's name this is a yes or no: 1 when MusicalSave_HasAllProps holds,
  // otherwise 0.
  Store(ScriptReadVar(vm, env), MusicalSave_HasAllProps(Block(env)) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- the link work

MusicalCommWork *MusicalCommWork_Create(GameData *gd) {
  MusicalCommWork *work = (MusicalCommWork *)QJL_HeapAlloc(MUSICAL_COMM_HEAP, MUSICAL_COMM_WORK_SIZE, TRUE);
  // The zeroing matters: a null link pointer, show and menu are how the other functions tell that
  // nothing has been started yet.
  std::memset(work, 0, MUSICAL_COMM_WORK_SIZE);
  GameData_SetMusicalCommWork(gd, work);
  QJL_OvlLoad(MUSICAL_COMM_OVL_FIRST);
  QJL_OvlLoad(MUSICAL_COMM_OVL_SECOND);
  return work;
}

void MusicalCommWork_Free(GameData *gd, MusicalCommWork *work) {
  if (!work) return;
  // The overlays go in the reverse of the order in which MusicalCommWork_Create loaded them.
  QJL_OvlUnload(MUSICAL_COMM_OVL_SECOND);
  QJL_OvlUnload(MUSICAL_COMM_OVL_FIRST);
  QJL_HeapFree(work);
  // The registered pointer is cleared just when it is this work, so a different registered work
  // would stay in place.
  if (gd && GameData_GetMusicalCommWork(gd) == work) GameData_SetMusicalCommWork(gd, nullptr);
}

void MusicalCommWork_QuitComm(MusicalCommWork *work) {
  // Clearing the pointer below makes a repeated call harmless, as when the script quits the link
  // and the show's event does so again.
  if (!work || !work->link.comm) return;
  MusComm_Quit(work->link.comm);
  work->link.comm = nullptr;
}

BOOL MusicalComm_PartnersBlockTiming(PlayerInfo *const partners[MUSICAL_PARTNERS], u32 timing) {
  // Other timings are never held back. For this one, a single partner with version 20 or 21 is
  // enough, and empty partner places are skipped.
  if (timing != MUSICAL_TIMING_NEW_EDITIONS) return FALSE;
  for (u32 p = 0; p < MUSICAL_PARTNERS; p++) {
    if (!partners[p]) continue;
    const u8 version = PlayerInfo_GetVersion(partners[p]);
    if (version == 20 || version == 21) return TRUE;
  }
  return FALSE;
}

namespace {

MusicalCommWork *EnvCommWork(FieldScriptEnv *env) { return CommWork(Data(env)); }

// The running show's link error, read fresh.
BOOL ShowError(MusicalCommWork *work) {
  MusicalEventWork *show = Show(work);
  if (!show) return FALSE;
  // The check has to come first, since the flag is read right after it. Mode 22 of MusicalComm
  // calls this function for the check alone and drops the result.
  MusicalEvent_CheckNetError(show);
  return MusicalEvent_IsNetError(show);
}

// Without a work there is nothing left to wait for.
int WaitWhile(FieldScriptEnv *env, BOOL (*done)(MusicalCommWork *)) {
  MusicalCommWork *work = EnvCommWork(env);
  // A link error ends the wait just as success does, so a script that needs to tell them apart has
  // to ask for the error afterwards.
  if (!work || ShowError(work)) return 1;
  return done(work) ? 1 : 0;
}

// The leader menu's answers: what each writes, and the one that takes the role.
int MenuWait(FieldScriptEnv *env, u32 roleAnswer, u32 secondAnswer, u32 thirdAnswer) {
  MusicalCommWork *work = EnvCommWork(env);
  if (!work) return 1;
  const u32 answer = CommEntryMenu_Update(work->menu);
  if (answer == 1) {
    Store(work->result, roleAnswer);
    MusComm_UpdateRole(work->link.comm);
  } else if (answer == 2) {
    Store(work->result, secondAnswer);
  } else if (answer == 4) {
    Store(work->result, thirdAnswer);
  } else {
    // No final answer yet: the menu stays open and is asked again on the next poll.
    return 0;
  }
  CommEntryMenu_Free(work->menu);
  // Cleared along with the free so that the work does not keep a pointer to a dead menu.
  work->menu = nullptr;
  return 1;
}

void ShowMenu(FieldScriptEnv *env, MusicalCommWork *work, u16 *result, u32 child) {
  GameSystem *system = Sys(env);
  // The menu outlasts this command, so the variable is kept in the work for MenuWait to fill in
  // later.
  work->result = result;
  work->menu = CommEntryMenu_Create(GetGameDataPlayerInfo(Data(env)), system ? GSYS_GetField(system) : nullptr, 2, 4,
                                    MUSICAL_COMM_HEAP, child, 1, nullptr);
}

struct MatchRecord {
  FieldScriptEnv *env;
  MusicalCommWork *work;
};
// The record is allocated by the fixed size, not by sizeof, so the struct must fit. Two pointers
// take 8 bytes on a 32-bit build and exactly 16 on a 64-bit one; another field could overflow it
// there.
static_assert(sizeof(MatchRecord) <= MATCH_RECORD_SIZE, "the match read-back record");

u32 StartMatch(FieldScriptEnv *env, MusicalCommWork *work, u16 value, u16 *result) {
  MatchRecord *record = (MatchRecord *)QJL_HeapAlloc((HeapID)((u32)MUSICAL_COMM_HEAP | (u32)HEAP_TAIL), MATCH_RECORD_SIZE, TRUE);
  std::memset(record, 0, MATCH_RECORD_SIZE);
  record->env = env;
  record->work = work;
  GameData *gd = Data(env);
  work->result = result;
  work->match.call.gameData = gd;
  work->match.call.netInitData = MusComm_GetNetInitData(gd);
  // Reset before the match because modes 21 and 22 of MusicalComm report a value of 1 here as an
  // error.
  work->match.call.error = 0;
  work->match.call.mode = value ? MUSICAL_MATCH_MODE_SHORT : MUSICAL_MATCH_MODE;
  GameSystem *system = Sys(env);
  GameEvent *event = EventFieldSubprocessTransition_CreateWithCallback(
      system, system ? GSYS_GetField(system) : nullptr, IRC_MATCH_OVERLAY, &IRCBATTLEMATCH_PROC_FUNCTIONS, &work->match,
      MusicalIrcMatch_OnReturn, record);
  // With no event MusicalIrcMatch_OnReturn will not run, so the record is released here.
  if (!event) QJL_HeapFree(record);
  return CallEvent(env, event);
}

}  // namespace

int ScriptNative_MusicalCommEndWait(VM *, FieldScriptEnv *env) {
  MusicalCommWork *work = EnvCommWork(env);
  // Unlike WaitWhile, a missing work does not end this wait; the link system still has to report
  // 0.
  if (work && ShowError(work)) return 1;
  return GameCommSys_BootCheck(GSYS_GetGameCommSystem(Sys(env))) == 0 ? 1 : 0;
}

int ScriptNative_MusicalLeaderMenuWait(VM *, FieldScriptEnv *env) { return MenuWait(env, 0, 1, 2); }

// The first two answers get numbers of their own, while the third writes 2 in both menus.
int ScriptNative_MusicalSelectLeaderMenuWait(VM *, FieldScriptEnv *env) { return MenuWait(env, 3, 4, 2); }

int ScriptNative_MusicalTimingWait(VM *, FieldScriptEnv *env) {
  // The waiter uses the link pointer untested; MusicalComm refuses to start this wait without one,
  // and likewise for the two receive waits.
  return WaitWhile(env, [](MusicalCommWork *w) -> BOOL { return MusComm_IsTimingReached(w->link.comm, w->timing) == 1; });
}

int ScriptNative_MusicalScriptRecvWait(VM *, FieldScriptEnv *env) {
  return WaitWhile(env, [](MusicalCommWork *w) -> BOOL { return MusComm_IsScriptReceived(w->link.comm) == 1; });
}

int ScriptNative_MusicalVosksRecvWait(VM *, FieldScriptEnv *env) {
  return WaitWhile(env, [](MusicalCommWork *w) -> BOOL { return MusComm_AreAllVosksReceived(w->link.comm) == 1; });
}

int ScriptNative_MusicalCommBootWait(VM *, FieldScriptEnv *env) {
  GameCommSys *commSys = GSYS_GetGameCommSystem(Sys(env));
  if (GameCommSys_BootCheck(commSys) != COMM_BOOTED) return 0;
  // This is where the work gets its link pointer. Until then modes 14, 15 and 17 fall through, and
  // mode 20 answers 0.
  if (MusicalCommWork *work = EnvCommWork(env)) work->link.comm = GameCommSys_GetWork(commSys);
  return 1;
}

void MusicalIrcMatch_OnReturn(void *data) {
  MatchRecord *record = (MatchRecord *)data;
  MusicalCommWork *work = record ? record->work : nullptr;
  if (!work) return;
  // StartMatch put the requested mode in this field; finding one of the cancelled values here on
  // return means the match did not go ahead.
  const u32 mode = work->match.call.mode;
  if (mode == MUSICAL_MATCH_CANCELLED || mode == MUSICAL_MATCH_CANCELLED_SHORT) {
    Store(work->result, 0);
    return;
  }
  Store(work->result, 1);
  // Done after a match that went ahead; a cancelled one has already returned with 0.
  MusComm_RegisterCommands(work->link.comm);
}

u32 Scrcmd_Musical_MusicalComm(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  // Read and dropped: skipping it would make the next read take this argument for the result
  // variable.
  ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  GameData *gd = Data(env);
  GameSystem *system = Sys(env);
  if (mode == 0) {
    // One work at a time: the game data keeps the only pointer to it.
    if (!CommWork(gd)) MusicalCommWork_Create(gd);
    return SCRCMD_CONTINUE;
  }
  // Handled ahead of the missing-work exit, so these modes can report a network error even without
  // a work.
  if (mode == 21 || mode == 22) {
    MusicalCommWork *work = CommWork(gd);
    if (mode == 22) ShowError(work);
    if (QJL_NetErrCheck()) {
      GSYS_SetNetErrorPending(system, TRUE);
      Store(result, 1);
    } else {
      // With no network error, the answer comes from the match's own error field; no work counts
      // as no error.
      Store(result, work && work->match.call.error == 1 ? 1 : 0);
    }
    return SCRCMD_CONTINUE;
  }
  MusicalCommWork *work = CommWork(gd);
  if (!work) {
    // Nothing to ask without the work: the answering modes say no.
    if (mode == 19 || mode == 20) Store(result, 0);
    return SCRCMD_CONTINUE;
  }
  // Evaluated before the switch, so the show's error is refreshed for the modes that ignore it
  // too.
  const BOOL error = ShowError(work);
  void *comm = work->link.comm;
  switch (mode) {
  // The work is gone after this call, so nothing later on this path may use it.
  case 1: MusicalCommWork_Free(gd, work); break;
  case 10: MusComm_Boot(MUSICAL_COMM_HEAP, system, GSYS_GetGameCommSystem(system), value); break;
  case 11:
    MusicalCommWork_QuitComm(work);
    VM_SetNativeCallback(vm, ScriptNative_MusicalCommEndWait);
    return SCRCMD_WAIT;
  case 12:
  case 13:
    ShowMenu(env, work, result, mode == 13 ? 1 : 0);
    // The waiter must match the menu opened above, as it decides which numbers its answers write.
    VM_SetNativeCallback(vm, mode == 12 ? ScriptNative_MusicalLeaderMenuWait : ScriptNative_MusicalSelectLeaderMenuWait);
    return SCRCMD_WAIT;
  case 14: {
    // Breaking out lets the script continue at once instead of waiting on a link that can't
    // answer.
    if (!comm || error) break;
    PlayerInfo *partners[MUSICAL_PARTNERS];
    for (u32 p = 0; p < MUSICAL_PARTNERS; p++) partners[p] = MusComm_GetPlayerInfo(comm, p);
    if (MusicalComm_PartnersBlockTiming(partners, value)) break;
    // Stored before the wait starts, because ScriptNative_MusicalTimingWait compares against it.
    work->timing = value;
    MusComm_SendTiming(comm, value);
    VM_SetNativeCallback(vm, ScriptNative_MusicalTimingWait);
    return SCRCMD_WAIT;
  }
  case 15:
    if (!comm || error) break;
    VM_SetNativeCallback(vm, ScriptNative_MusicalScriptRecvWait);
    return SCRCMD_WAIT;
  case 16: VM_SetNativeCallback(vm, ScriptNative_MusicalCommBootWait); return SCRCMD_WAIT;
  case 17:
    if (!comm || error) break;
    VM_SetNativeCallback(vm, ScriptNative_MusicalVosksRecvWait);
    return SCRCMD_WAIT;
  case 18: return StartMatch(env, work, value, result);
  // An error is reported only while the link pointer is set; after mode 11 the answer is 0.
  case 19: Store(result, comm && error ? 1 : 0); break;
  case 20: Store(result, comm ? 1 : 0); break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
