// The word-set commands: each puts one word (a name, a number, a text) into
// a numbered slot of the run's word set for the messages to expand.
#include "m2/scrcmd.h"

#include "m2/bag_save.h"
#include "m2/daycare_save.h"
#include "m2/dide_dovuvi.h"
#include "m2/edition.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/vm.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Script commands that each fill one numbered slot of the word set used by messages. The slot
// comes first as a byte, followed by the operands of that word. Most commands share LoadOne,
// LoadMember or LoadCount and differ only in the loader they pass; small adapters convert a value
// or add an argument where a loader needs it. Operands are read before the word set is tested, so
// a run without one still leaves the script at the next command. The commands change no save data
// and return 0.
enum : u32 {
  COUNT_DIGITS = 9,
  AVENUE_NAME_CHARS = 21,
  GENDER_NEITHER = 2,
};

// The shape LoadOne expects. A function that takes another type or an extra argument gets an
// adapter with this signature, as LoadTrainerClass and LoadMedalRank do.
typedef void (*WordLoader)(QJL_WordSet *set, u32 slot, u32 value);

// The run's word set; reduced runs have none, and their word commands only
// read their operands.
static QJL_WordSet *Words(FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return work ? ScriptWork_GetWordSet(work) : nullptr;
}

static SaveControl *Save(FieldScriptEnv *env) { return GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)); }

// The slot and one any, given to the loader.
static u32 LoadOne(VM *vm, FieldScriptEnv *env, WordLoader loader) {
  // Slot and value are read in this order and before the word set is looked up; moving the reads
  // inside the condition would leave the script misplaced in runs without a word set.
  u8 slot = VM_Read8(vm);
  u16 value = ScriptReadAny(vm, env);
  if (QJL_WordSet *set = Words(env)) loader(set, slot, value);
  return 0;
}

// This and the next two add nothing to LoadOne, so a change there reaches the item, species and
// trainer class commands too.
static u32 loadAllItemText(VM *vm, FieldScriptEnv *env, WordLoader loader) { return LoadOne(vm, env, loader); }
static u32 loadAllVskNameText(VM *vm, FieldScriptEnv *env, WordLoader loader) { return LoadOne(vm, env, loader); }
static u32 WordSet_LoadTrainerClassFromScript(VM *vm, FieldScriptEnv *env, WordLoader loader) {
  return LoadOne(vm, env, loader);
}

// Only the low byte of the operand is used: 0x0105 loads class 5.
static void LoadTrainerClass(QJL_WordSet *set, u32 slot, u32 c) { loadTrainerTypeText(set, slot, (u8)c); }

// Has the same signature as DayCareMember, so that LoadMember can take either as its source of
// creatures.
static PartyVsk *PartyMember(FieldScriptEnv *env, u16 slot) {
  return VoskParty_GetVsk(GameData_GetParty(FieldScriptEnv_GetGameData(env)), slot);
}

// The day care's creature, as the field's day-care work reads it from the save.
static PartyVsk *DayCareMember(FieldScriptEnv *env, u16 slot) {
  return DayCareSave_GetRuv(getDaycareBlockAddress(Save(env)), slot);
}

// The slot and a creature's place, whose creature the loader names.
static u32 LoadMember(VM *vm, FieldScriptEnv *env, PartyVsk *(*member)(FieldScriptEnv *, u16),
                      void (*loader)(QJL_WordSet *, u32, PartyVsk *)) {
  u8 slot = VM_Read8(vm);
  u16 at = ScriptReadAny(vm, env);
  if (QJL_WordSet *set = Words(env)) loader(set, slot, member(env, at));
  return 0;
}

u32 Scrcmd_Word_WordSetPlayerName(VM *vm, FieldScriptEnv *env) {
  u8 slot = VM_Read8(vm);
  if (QJL_WordSet *set = Words(env))
    copyVarForText(set, slot, GetGameDataPlayerInfo(FieldScriptEnv_GetGameData(env))->name);
  return 0;
}

u32 Scrcmd_Word_WordSetItemName(VM *vm, FieldScriptEnv *env) { return loadAllItemText(vm, env, loadItemNameToStrbuf); }

// Chooses the form of the item name. A count of 2 or more takes the plural loader and ignores the
// article flag; for 0 or 1 a nonzero flag takes the loader with article, and otherwise the plain
// name is used. Count 3 with flag 1 is thus plural, count 1 with flag 1 has the article.
u32 Scrcmd_Word_WordSetItemNameEx(VM *vm, FieldScriptEnv *env) {
  u8 slot = VM_Read8(vm);
  u16 item = ScriptReadAny(vm, env);
  u16 count = ScriptReadAny(vm, env);
  u8 article = VM_Read8(vm);
  QJL_WordSet *set = Words(env);
  // Stands after all four reads, so that leaving early does not skip an operand.
  if (set == nullptr) return 0;
  if (count >= 2) loadItemsNameToStrbuf(set, slot, item);
  else if (article != 0) loadItemTextNameToStrbuf(set, slot, item);
  else loadItemNameToStrbuf(set, slot, item);
  return 0;
}

u32 Scrcmd_Word_WordSetItemNameWithArticle(VM *vm, FieldScriptEnv *env) {
  return loadAllItemText(vm, env, loadItemTextNameToStrbuf);
}

// The operand is a machine item, not a move: it is turned into the move it teaches, and that
// move's name is loaded.
static void LoadTMMoveName(QJL_WordSet *set, u32 slot, u32 item) {
  loadMoveNameToStrbuf(set, slot, QVL_ItemGetTMMoveID(item));
}
u32 Scrcmd_Word_WordSetTMMoveName(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, LoadTMMoveName); }

u32 Scrcmd_Word_WordSetMoveName(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, loadMoveNameToStrbuf); }

u32 Scrcmd_Word_WordSetItemPocketName(VM *vm, FieldScriptEnv *env) {
  u8 slot = VM_Read8(vm);
  u16 item = ScriptReadAny(vm, env);
  // The operand is an item; the bag is asked which pocket it belongs to, and the name of that
  // pocket is loaded.
  if (QJL_WordSet *set = Words(env))
    loadBagPocketNameToStrbuf(set, slot, BagSave_GetActualItemPocket(GameData_GetBag(FieldScriptEnv_GetGameData(env)), item));
  return 0;
}

u32 Scrcmd_Word_WordSetPartyVoskSpecies(VM *vm, FieldScriptEnv *env) { return LoadMember(vm, env, PartyMember, setPartyVoskelSpeciesNameToStrbuf); }

u32 Scrcmd_Word_WordSetPartyVoskName(VM *vm, FieldScriptEnv *env) { return LoadMember(vm, env, PartyMember, loadVoskelNicknameToStrbuf); }

u32 Scrcmd_Word_WordSetDaycareVoskSpecies(VM *vm, FieldScriptEnv *env) { return LoadMember(vm, env, DayCareMember, setPartyVoskelSpeciesNameToStrbuf); }

u32 Scrcmd_Word_WordSetVoskTypeName(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, loadTypeTextToStrbuf); }

u32 Scrcmd_Word_WordSetVoskSpecies(VM *vm, FieldScriptEnv *env) {
  return loadAllVskNameText(vm, env, WordSet_LoadSpeciesName);
}

u32 Scrcmd_Word_WordSetVoskSpeciesWithArticle(VM *vm, FieldScriptEnv *env) {
  return loadAllVskNameText(vm, env, loadVoskelTextNameToStrbuf);
}

// The operand is a zone, which is mapped to its place name id before the text is loaded. Passing a
// place name id here would look up the wrong entry.
static void LoadPlaceName(QJL_WordSet *set, u32 slot, u32 zone) {
  loadLocationNameToStrbuf(set, slot, ZoneData_GetPlaceNameID(zone));
}
u32 Scrcmd_Word_WordSetPlaceName(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, LoadPlaceName); }

static void LoadSaying(QJL_WordSet *set, u32 slot, u32 word) { loadSayingForDisplay(set, slot, (u16)word); }
u32 Scrcmd_Word_WordSetTrendName(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, LoadSaying); }

u32 Scrcmd_Word_WordSetDaycareVoskName(VM *vm, FieldScriptEnv *env) { return LoadMember(vm, env, DayCareMember, loadVoskelNicknameToStrbuf); }

// Loads a 16-bit value, 0 to 65535, with the digit count given by the script and aligned left. The
// trainer card counts use a fixed width padded with spaces instead.
u32 Scrcmd_Word_WordSetNumber(VM *vm, FieldScriptEnv *env) {
  u8 slot = VM_Read8(vm);
  u16 value = ScriptReadAny(vm, env);
  u16 digits = ScriptReadAny(vm, env);
  if (QJL_WordSet *set = Words(env)) WordSetNumber(set, slot, value, digits, NUMBER_LEFT, TRUE);
  return 0;
}

u32 Scrcmd_Word_WordSetCountry(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, loadCountryToStrbuf); }
u32 Scrcmd_Word_WordSetHobbyName(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, loadHobbyNameToStrbuf); }
u32 Scrcmd_Word_WordSetPassPowerName(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, loadPassPowerToStrbuf); }

u32 Scrcmd_Word_WordSetTrainerClassName(VM *vm, FieldScriptEnv *env) {
  return WordSet_LoadTrainerClassFromScript(vm, env, LoadTrainerClass);
}

u32 Scrcmd_Word_WordSetTrainerClassNameWithArticle(VM *vm, FieldScriptEnv *env) {
  return WordSet_LoadTrainerClassFromScript(vm, env, loadTrainerTypeWithArticleToStrbuf);
}

u32 Scrcmd_Word_WordSetSurveyAnswer(VM *vm, FieldScriptEnv *env) {
  return LoadOne(vm, env, loadQuestionnaireAnswerToStrbuf);
}

// A trainer card count in nine space-padded half-width digits.
static u32 LoadCount(VM *vm, FieldScriptEnv *env, u32 (*count)(TrainerGameInfo *)) {
  u8 slot = VM_Read8(vm);
  if (QJL_WordSet *set = Words(env))
    WordSetNumber(set, slot, (s32)count(getTrainerCardData_wrapper(Save(env))), COUNT_DIGITS, NUMBER_SPACES, TRUE);
  return 0;
}

u32 Scrcmd_Word_WordSetPasserbyCount(VM *vm, FieldScriptEnv *env) { return LoadCount(vm, env, TrainerCard_GetPasserbyCount); }
u32 Scrcmd_Word_WordSetThankedCount(VM *vm, FieldScriptEnv *env) { return LoadCount(vm, env, TrainerCard_GetThankedCount); }

u32 Scrcmd_Word_WordSetMedalName(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, loadMedalNameToStrbuf); }

// Supplies the running edition as the fourth argument, which the script does not give.
static void LoadMedalRank(QJL_WordSet *set, u32 slot, u32 rank) { loadMedalRankToStrbuf(set, slot, rank, kEditionId); }
u32 Scrcmd_Word_WordSetMedalRank(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, LoadMedalRank); }

// Reads two values after the slot, mission and then part, which is why it cannot go through
// LoadOne.
u32 Scrcmd_Word_WordSetRotadaMission(VM *vm, FieldScriptEnv *env) {
  u8 slot = VM_Read8(vm);
  u16 mission = ScriptReadAny(vm, env);
  u16 part = ScriptReadAny(vm, env);
  if (QJL_WordSet *set = Words(env)) WordSet_LoadFestivalMission(set, slot, mission, part);
  return 0;
}

// The name comes from a block of the save, unlike the player's name, which is read from the game
// data's player info.
u32 Scrcmd_Word_WordSetLoadRivalName(VM *vm, FieldScriptEnv *env) {
  u8 slot = VM_Read8(vm);
  if (QJL_WordSet *set = Words(env))
    copyVarForText(set, slot, getPtrToRivalName((MiscBlock *)getHollow_RivalData(Save(env))));
  return 0;
}

// Only the low byte selects the message, so 0x0103 loads message 3.
static void LoadEmptyFileMessage(QJL_WordSet *set, u32 slot, u32 message) { loadFromEmptyFile(set, slot, message & 0xFF); }
u32 Scrcmd_Word_WordSetEmptyFileMessage(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, LoadEmptyFileMessage); }

u32 Scrcmd_Word_WordSetLoadAbility(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, loadAbilityNameToStrbuf); }
u32 Scrcmd_Word_WordSetLoadNature(VM *vm, FieldScriptEnv *env) { return LoadOne(vm, env, loadNatureToStrbuf); }

u32 Scrcmd_Word_WordSetLoadDideDovuviName(VM *vm, FieldScriptEnv *env) {
  u8 slot = VM_Read8(vm);
  QJL_WordSet *set = Words(env);
  // Returns before the string buffer is created, so there is nothing to free on this path.
  if (set == nullptr) return 0;
  // A temporary buffer with room for 21 characters, taken from the environment's heap. It belongs
  // to this command and is freed below, once the word has been set.
  QJL_StrBuf *name = QJL_StrBufCreate(AVENUE_NAME_CHARS, (HeapID)FieldScriptEnv_GetHeapID(env));
  // Parameter 0 writes its result into the buffer passed as the last argument, so this has to run
  // before the buffer is given to the word set.
  DideDovuvi_GetParam(DideDovuvi_GetInfo(SaveControl_GetDideDovuvi(Save(env))), 0, name);
  QJL_WordSetSetStrbuf(set, slot, name, GENDER_NEITHER, TRUE);
  QJL_StrBufFree(name);
  return 0;
}

} // namespace QZ_NS
