// The name entry events: each makes the application's parameter, runs the
// application from the field and stores what came back.
#include "m2/field_name_entry.h"

#include "m2/dide_dovuvi.h"
#include "m2/event_battle_return.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Runs the name entry application as a nested game event and stores the outcome in the save data,
// the party or a word set. Each creator builds an event whose work holds the application's
// parameter; TwoStep first chains the application's event, then calls the finishing function for
// that kind of name and frees the parameter. The finishing functions report through an optional
// result pointer: 0 for a cancelled entry and 1 for an accepted one, with 2 added by the word set
// entry for a word that differs from the species name.
enum : u32 {
  NAME_MODE_CREATURE = 1,
  NAME_MODE_RIVAL = 3,
  NAME_MODE_AVENUE = 8,
  NAME_MODE_AVENUE_SECOND = 9,
  NAME_MODE_AVENUE_MESSAGE = 10,
  NAME_MODE_AVENUE_MESSAGE2 = 13,
  NAME_MODE_SPECIES_WORD = 16,
  NICKNAME_CHARS = 10,
  RIVAL_CHARS = 7,
  COMPARE_CHARS = 32,
  AVENUE_INITIAL_CHARS = 64,
  AVENUE_INITIAL_MAX = 10,
  AVENUE_PERSON_MESSAGE = 88,
  AVENUE_PERSON_MESSAGE2 = 89,
  AVENUE_DEFAULT_FILE = 109,
  AVENUE_DEFAULT_NAME = 121,
  TEXT_ARCHIVE = 2,
  RECORD_NICKNAMED = 30,
  P_NICKNAME = 115,
};
constexpr HeapID kNameHeap = (HeapID)NAME_ENTRY_EVENT_HEAP;

// The parameter is borrowed: NameInput_Callback does not free it, so whoever made it must keep it
// until the event ends and then free it.
struct NameInputWork {
  GameSystem *system;
  Field *field;
  NameEntryParam *param;
  BOOL withTransition;
};

// The first call chains the application's event and moves the step on. The chained event runs
// before this callback is called again, and that second call merely reports the end.
BOOL NameInput_Callback(GameEvent *event, int *seq, void *work) {
  auto *w = (NameInputWork *)work;
  if (*seq == 0) {
    GameEvent_ChainNext(event, w->withTransition
                                   ? EventFieldSubprocessTransition_Create(w->system, w->field, NAME_ENTRY_APP_OVERLAY,
                                                                           &NAME_ENTRY_PROC_FUNCTIONS, w->param)
                                   : EventFieldSubprocessCall_Create(w->system, w->field, NAME_ENTRY_APP_OVERLAY,
                                                                     &NAME_ENTRY_PROC_FUNCTIONS, w->param));
    *seq = 1;
    return FALSE;
  }
  return TRUE;
}

// Being an ordinary function, this overload is preferred to the template below for nickname work,
// which is how that entry alone gets a choice of transition.
BOOL WithTransition(const NicknameEntryWork *w) { return w->withTransition; }
// The avenue, rival and word-set entries always leave the field with its
// transition.
template <typename Work>
BOOL WithTransition(const Work *) {
  return TRUE;
}

// Step 0 runs the application, step 1 stores and ends.
template <typename Work, void (*Finish)(Work *)>
BOOL TwoStep(GameEvent *event, int *seq, void *work) {
  auto *w = (Work *)work;
  if (*seq == 0) {
    // The field is fetched when the step runs, not when the event is created, so the event uses
    // the field that is current at that time.
    GameEvent_ChainNext(event, ReturnToField_CreateNameInputEvent(w->system, GSYS_GetField(w->system), w->param,
                                                                  WithTransition(w)));
    *seq = 1;
    return FALSE;
  }
  // The finishing function reads the typed name and the cancel flag out of the parameter, so it
  // has to run before the parameter is freed.
  Finish(w);
  NameEntryParam_Free(w->param);
  w->param = nullptr;
  return TRUE;
}

void *PlayerInfoOf(GameSystem *system) { return GetGameDataPlayerInfo(GSYS_GetGameData(system)); }

u32 PlayerGender(GameSystem *system) { return getTrainerGender(GetGameDataPlayerInfo(GSYS_GetGameData(system))); }

// Callers that do not need the outcome can pass a null result pointer.
void Store(u16 *result, u16 value) {
  if (result) *result = value;
}

// ---- nickname

void FinishNickname(NicknameEntryWork *w) {
  BOOL cancelled = NameEntryParam_IsCanceled(w->param);
  // The same name typed again changes nothing.
  if (!cancelled && QJL_StrBufCmp(w->param->name, w->before)) cancelled = TRUE;
  if (!cancelled) {
    VoskParty_SetParam(w->creature, P_NICKNAME, w->param->name);
    RecordAddOne((RecordBlock *)GameData_GetRecords(GSYS_GetGameData(w->system)), RECORD_NICKNAMED);
  }
  Store(w->result, cancelled ? 0 : 1);
  // TwoStep frees just the parameter, so the copy of the old nickname is released here, whether or
  // not the entry was cancelled.
  QJL_StrBufFree(w->before);
  w->before = nullptr;
}

// ---- avenue

DideDovuviSave *AvenueSave(GameSystem *system) {
  return SaveControl_GetDideDovuvi(GameData_GetSaveControl(GSYS_GetGameData(system)));
}

DideDovuviPerson *AvenuePlayer(GameSystem *system) {
  return DideDovuviOccupants_GetPlayerPerson(getAddressOfBeginningOfOccupants(AvenueSave(system)));
}

// An accepted text goes to the place chosen by kind. A cancelled entry leaves the saved text
// alone, except for kind 0, which gets a default name while still reporting 0.
void FinishAvenue(AvenueNameEntryWork *w) {
  const BOOL cancelled = NameEntryParam_IsCanceled(w->param);
  DideDovuviInfo *info = DideDovuvi_GetInfo(AvenueSave(w->system));
  u16 text[AVENUE_INITIAL_CHARS];
  if (!cancelled) {
    // Filling with terminators first leaves every character after a short name defined, not just
    // the one that ends it.
    for (u16 &c : text) c = CHAR_EOM;
    QJL_StrBufStoreString(w->param->name, text, AVENUE_INITIAL_CHARS);
    switch (w->kind) {
    case 0: DideDovuviInfo_SetParam(info, 0, (uintptr_t)text); break;
    case 1: DideDovuviInfo_SetParam(info, 1, (uintptr_t)text); break;
    case 2: DideDovuviPerson_SetParam(AvenuePlayer(w->system), AVENUE_PERSON_MESSAGE, (uintptr_t)text); break;
    case 3: DideDovuviPerson_SetParam(AvenuePlayer(w->system), AVENUE_PERSON_MESSAGE2, (uintptr_t)text); break;
    default: break;  // later kinds store nothing
    }
  } else if (w->kind == 0) {
    QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, TEXT_ARCHIVE, AVENUE_DEFAULT_FILE, kNameHeap);
    for (u16 &c : text) c = CHAR_EOM;
    // If the message file cannot be loaded, the buffer still holds nothing but terminators, and an
    // empty name is stored.
    if (msg) {
      QJL_MsgDataLoadRawStr(msg, AVENUE_DEFAULT_NAME, text, DIDE_INFO_NAME_CHARS);
      QJL_MsgDataFree(msg);
    }
    // The load may use all DIDE_INFO_NAME_CHARS characters, so the last one is forced to a
    // terminator.
    text[DIDE_INFO_NAME_CHARS - 1] = CHAR_EOM;
    DideDovuviInfo_SetParam(info, 0, (uintptr_t)text);
  }
  Store(w->result, cancelled ? 0 : 1);
}

// ---- rival

void FinishRival(RivalNameEntryWork *w) {
  const BOOL cancelled = NameEntryParam_IsCanceled(w->param);
  if (!cancelled) {
    u16 name[MISC_RIVAL_NAME];
    // The whole array is passed to the copy into the save block, so the part after a short name is
    // set to terminators first.
    for (u16 &c : name) c = CHAR_EOM;
    QJL_StrBufStoreString(w->param->name, name, MISC_RIVAL_NAME);
    copyRivalNameIntoHollowBlock((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(GSYS_GetGameData(w->system))),
                                 name);
  }
  Store(w->result, cancelled ? 0 : 1);
}

// ---- word set

void FinishWordSet(WordSetNameEntryWork *w) {
  // Compares the typed word with the species' own name and puts the outcome into the word set.
  // Cancelling returns before that, so the word set keeps what it had.
  if (NameEntryParam_IsCanceled(w->param)) {
    Store(w->result, 0);
    return;
  }
  QJL_StrBuf *own = QJL_StrBufCreate(COMPARE_CHARS, kNameHeap);
  if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, w->species, own);
  const BOOL same = QJL_StrBufCmpIgnoreAccents(w->param->name, own);
  // When the two match apart from accents, the species' own spelling is used, so a name typed
  // without its accents still appears correctly. Otherwise the word goes in as typed.
  if (w->words) QJL_WordSetSetStrbuf(w->words, w->slot, same ? own : w->param->name, 0, TRUE);
  Store(w->result, same ? 1 : 2);
  QJL_StrBufFree(own);
}

// Makes the event with room for one Work and fills in the system. The callback casts the same data
// back, so it must be the TwoStep made for the same Work type.
template <typename Work>
Work *NewEvent(GameSystem *system, GameEventFunc callback, GameEvent **event) {
  *event = GameEvent_Create(system, nullptr, callback, sizeof(Work));
  auto *w = (Work *)GameEvent_GetData(*event);
  w->system = system;
  return w;
}

} // namespace

GameEvent *ReturnToField_CreateNameInputEvent(GameSystem *system, Field *field, NameEntryParam *param,
                                              BOOL withTransition) {
  GameEvent *event = GameEvent_Create(system, nullptr, NameInput_Callback, sizeof(NameInputWork));
  auto *w = (NameInputWork *)GameEvent_GetData(event);
  *w = {system, field, param, withTransition};
  return event;
}

GameEvent *prepareForVoskelNameEntryData(GameSystem *system, u16 *result, u32 slot, u32 withTransition) {
  GameEvent *event;
  auto *w = NewEvent<NicknameEntryWork>(system, TwoStep<NicknameEntryWork, FinishNickname>, &event);
  VoskParty *party = GameData_GetParty(GSYS_GetGameData(system));
  // A slot past the end of the party falls back to the first member: with three members, slot 5
  // becomes 0.
  w->creature = VoskParty_GetVsk(party, slot < VoskParty_GetVskCount(party) ? slot : 0);
  w->param = setupVoskelNameEntry(kNameHeap, w->creature, NICKNAME_CHARS, nullptr, PlayerInfoOf(system));
  // The nickname is copied before the application runs, because FinishNickname needs the old text
  // to tell whether it was changed.
  w->before = QJL_StrBufCreate(COMPARE_CHARS, kNameHeap);
  VoskParty_GetParam(w->creature, P_NICKNAME, w->before);
  w->result = result;
  w->withTransition = withTransition != 0;
  return event;
}

// Two values steer this: row picks the entry mode, the length limit and the initial text, while
// the original kind is kept for FinishAvenue. A kind past the table is thus entered like kind 0,
// but its text is not stored.
GameEvent *DideDovuviNameEntry_Create(u32 kind, GameSystem *system, u16 *result, BOOL withInitialName) {
  static constexpr u32 kModes[AVENUE_NAME_KINDS] = {NAME_MODE_AVENUE, NAME_MODE_AVENUE_SECOND,
                                                    NAME_MODE_AVENUE_MESSAGE, NAME_MODE_AVENUE_MESSAGE2};
  static constexpr u32 kLengths[AVENUE_NAME_KINDS] = {10, 10, 8, 8};
  const u32 row = kind < AVENUE_NAME_KINDS ? kind : 0;  // later kinds start like the avenue's name
  GameEvent *event;
  auto *w = NewEvent<AvenueNameEntryWork>(system, TwoStep<AvenueNameEntryWork, FinishAvenue>, &event);
  w->kind = kind;
  w->result = result;
  QJL_StrBuf *initial = nullptr;
  if (withInitialName) {
    initial = QJL_StrBufCreate(AVENUE_INITIAL_CHARS, (HeapID)(kNameHeap | HEAPID_TAIL));
    // Rows 0 and 1 are read from the avenue's own info, where the row doubles as the parameter
    // number. Rows 2 and 3 are messages held by the player's person entry.
    if (row < 2) DideDovuvi_GetParam(DideDovuvi_GetInfo(AvenueSave(system)), row, initial);
    else joinAveTextHandler(AvenuePlayer(system), row == 2 ? AVENUE_PERSON_MESSAGE : AVENUE_PERSON_MESSAGE2, initial);
    // A text of 10 characters is still offered for editing, while one of 11 is dropped.
    if (initial->length > AVENUE_INITIAL_MAX) {  // too long to edit: start empty
      QJL_StrBufFree(initial);
      initial = nullptr;
    }
  }
  w->param = setupNameEntry(kNameHeap, kModes[row], (u16)PlayerGender(system), 0, kLengths[row], initial,
                            PlayerInfoOf(system));
  // The initial text is needed just for the setup call above, so it is freed before the event
  // starts. It is null here if none was asked for or it was too long.
  if (initial) QJL_StrBufFree(initial);
  return event;
}

GameEvent *RivalNameEntry_Create(GameSystem *system, u16 *result) {
  GameEvent *event;
  auto *w = NewEvent<RivalNameEntryWork>(system, TwoStep<RivalNameEntryWork, FinishRival>, &event);
  w->result = result;
  w->param = setupNameEntry(kNameHeap, NAME_MODE_RIVAL, 0, 0, RIVAL_CHARS, nullptr, PlayerInfoOf(system));
  return event;
}

GameEvent *EventVoskNameWordSetInput_Create(GameSystem *system, u16 species, u16 slot, u16 *result,
                                            QJL_WordSet *words) {
  GameEvent *event;
  auto *w = NewEvent<WordSetNameEntryWork>(system, TwoStep<WordSetNameEntryWork, FinishWordSet>, &event);
  w->words = words;
  w->result = result;
  w->species = species;
  w->slot = slot;
  // The species goes in the argument where the avenue entry passes the player's gender. It is also
  // kept in the work, since FinishWordSet looks up the name to compare with.
  w->param = setupNameEntry(kNameHeap, NAME_MODE_SPECIES_WORD, species, 0, NICKNAME_CHARS, nullptr,
                            PlayerInfoOf(system));
  return event;
}

} // namespace QZ_NS
