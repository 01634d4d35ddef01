// The battle regulation commands: naming the caught species a regulation
// singles out, and checking the party and the battle box against one.
#include "m2/battle_box.h"
#include "m2/field_regulation.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Applies battle regulations for field scripts. One command lists the species that are both
// flagged in a regulation and caught, and puts their names into the script's word set. The other
// tests the party and, if it holds a team, the battle box; it starts a selection event only when
// there is a box team and at least one of the two passes, and otherwise leaves the answer in the
// script's result variable. Both load the regulation by number into the script's heap and free it
// before they return.
enum : u32 {
  LISTED_SPECIES_MAX = 32,
  LISTED_SPECIES_LAST = 685,
  LISTED_BLOCK_SIZE = 64,
  SCRIPT_WORD_SLOTS = 28,
  TEAM_PASSED = 0,
  TEAM_FAILED = 3,
  ENTRY_REGULATION_FIRST = 20,
  ENTRY_REGULATION_LAST = 22,
};

// ---- the species list

u16 *Regulation_ListCaughtSpecies(Regulation *regulation, GameData *gd, u32 *count, HeapID heap) {
  // The block holds exactly LISTED_SPECIES_MAX entries, 32 of 2 bytes in 64, so the two constants
  // must change together. The caller owns the list and frees it.
  u16 *list = (u16 *)QJL_HeapAlloc((HeapID)(heap | HEAPID_TAIL), LISTED_BLOCK_SIZE, TRUE);
  VoskZuvSave *index = GameData_GetVoskzuv(gd);
  u32 n = 0;
  // Species 685 is still looked at, and the walk stops at the 32nd match, so later matches are
  // left out.
  for (u32 species = 0; species <= LISTED_SPECIES_LAST && n < LISTED_SPECIES_MAX; species++)
    if (Regulation_CheckParamBit(regulation, REG_BANNED_SPECIES, species) && VoskZuv_IsCaught(index, species))
      list[n++] = (u16)species;
  *count = n;
  return list;
}

u32 Regulation_SetCaughtSpeciesWords(GameData *gd, QJL_WordSet *words, u32 number, HeapID heap) {
  Regulation *regulation = VoskRegulation_LoadNew(number, heap);
  u32 count = 0;
  u16 *list = Regulation_ListCaughtSpecies(regulation, gd, &count, heap);
  // Names fill word slots 0 to 27 at most, but the value returned is the length of the list: 30
  // matches give 28 names and the value 30.
  for (u32 i = 0; i < count && i < SCRIPT_WORD_SLOTS; i++)
    if (words) WordSet_LoadSpeciesName(words, i, list[i]);
  QJL_HeapFree(list);
  QJL_HeapFree(regulation);
  return count;
}

u32 Scrcmd_FldBattle_RegisterAllowedSpecies(VM *vm, FieldScriptEnv *env) {
  const u16 number = ScriptReadAny(vm, env);
  u16 *count = ScriptReadVar(vm, env);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  *count = (u16)Regulation_SetCaughtSpeciesWords(FieldScriptEnv_GetGameData(env),
                                                 work ? ScriptWork_GetWordSet(work) : nullptr, number,
                                                 FieldScriptEnv_GetHeapID(env));
  return SCRCMD_CONTINUE;
}

// ---- the team check

static BOOL TeamFails(Regulation *regulation, VoskParty *party, u32 entryMode) {
  // Entry mode asks whether the party can enter, the other mode runs the full check. The problem
  // bits of the full check are dropped, as only pass or fail matters here.
  if (entryMode) return VoskRegulation_CheckPartyCanEnter(regulation, party) != REGR_OK;
  u32 problems = 0;
  return VoskRegulation_CheckParty(regulation, party, &problems) != REGR_OK;
}

BOOL TeamSelect_CheckTeams(GameSystem *system, u32 entryMode, Regulation *regulation, BOOL *partyFails,
                           BOOL *boxFails, u16 *result, HeapID heap) {
  *result = TEAM_FAILED;
  GameData *gd = GSYS_GetGameData(system);
  *partyFails = TeamFails(regulation, GameData_GetParty(gd), entryMode);
  *boxFails = TRUE;
  BattleBoxSave *box = getBattleBox(GameData_GetSaveControl(gd));
  // With no box team there is nothing to choose between, so the result is settled here, 0 if the
  // party passes and 3 if not, and FALSE tells the caller to make no event.
  if (!BattleBoxSave_HasVsk(box)) {
    *result = *partyFails ? TEAM_FAILED : TEAM_PASSED;
    return FALSE;
  }
  VoskParty *boxed = convertBoxedVoskSetToParty(box, heap);
  *boxFails = TeamFails(regulation, boxed, entryMode);
  QJL_HeapFree(boxed);
  // FALSE here means both teams failed, and the result still holds the TEAM_FAILED set at the top;
  // one passing team is enough for the event.
  return !(*partyFails && *boxFails);
}

GameEvent *Regulation_CreatePartyCheckTask(GameSystem *system, u32 entryMode, Regulation *regulation, u16 *result,
                                           HeapID heap) {
  BOOL partyFails = TRUE, boxFails = TRUE;
  if (!TeamSelect_CheckTeams(system, entryMode, regulation, &partyFails, &boxFails, result, heap)) return nullptr;
  return TeamSelectEvent_Create(system, partyFails, boxFails, result, heap);
}

u32 Scrcmd_FldBattle_CheckPartyRegulation(VM *vm, FieldScriptEnv *env) {
  const u16 number = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  const HeapID heap = FieldScriptEnv_GetHeapID(env);
  Regulation *regulation = VoskRegulation_LoadNew(number, heap);
  // Regulations 20 to 22 take the entry check; 19 and 23 take the full one.
  const u32 entryMode = number >= ENTRY_REGULATION_FIRST && number <= ENTRY_REGULATION_LAST ? 1 : 0;
  GameEvent *event =
      Regulation_CreatePartyCheckTask(FieldScriptEnv_GetGameSystem(env), entryMode, regulation, result, heap);
  // The event is given the two outcomes and not the regulation, so the regulation can go as soon
  // as the checks are over.
  QJL_HeapFree(regulation);
  if (event == nullptr) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

} // namespace QZ_NS
