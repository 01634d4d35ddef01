// Encounters: each task stops the overworld with the encounter transition,
// runs the battle in the child slot, copies the outcome into the save and
// keeps records and journal, then restarts the overworld; a lost wild
// battle goes on into the blackout.
#include "f/catching_show.h"
#include "f/encounter.h"

#include "f/battle_recording.h"
#include "f/black_out.h"
#include "f/battle_regulation.h"
#include "f/enc_effects.h"
#include "f/field_battle_dto.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/item_effects.h"
#include "f/journal.h"
#include "f/map_change.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/system_flags.h"
#include "f/tv_broadcast.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_form.h"
#include "f/voskel_icon.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

namespace {

// Builds a battle set-up for each kind of encounter, picks its effect and music, and hands them to
// a field task as its environment. The task moves through numbered states, one step per call, and
// runs the battle as a called task that fills in the result. The environment owns the set-up: both
// are freed together, at the task's last state or on a loss, and must not be read afterwards.
// Where an outcome is kept, it is copied out before the field map is started again.
constexpr u32 TYPE_TRAINER = 0x01, TYPE_DOUBLE = 0x02, TYPE_LINK = 0x04, TYPE_MULTI = 0x08, TYPE_TWO_OPPONENTS = 0x10,
              TYPE_SAFARI = 0x20, TYPE_FACILITY = 0x80, TYPE_PARK = 0x200;
// These are whole type values, compared for equality or handed to a new set-up, unlike the single
// bits above. TYPE_TAG, 19, is 0x10 + 0x02 + 0x01: trainer, double and two opponents.
// TYPE_TAG_PARTNER, 75, is 0x4B: trainer, double and multi with a further 0x40, and without the
// two-opponents bit.
constexpr u32 TYPE_WILD = 0, TYPE_WILD_PARTNER = 74, TYPE_ROAMER = 256, TYPE_TAG_PARTNER = 75, TYPE_TAG = 19,
              TYPE_TRAINER_DOUBLE = 3;
// The origin battle's mask contains the special-maps bit, so testing 0x80 alone cannot tell the
// two apart.
constexpr u32 STATUS_FIRST_BATTLE = 0x01, STATUS_LEGENDARY = 0x08, STATUS_ORIGIN_BATTLE = 0x40 | 0x80,
              STATUS_SPECIAL_MAPS = 0x80;
constexpr s32 TERRAIN_ORIGIN = 23;
constexpr u32 RESULT_MASK = 0xF, NO_REGULATION = 255;
constexpr s32 SPECIAL_MAPS_FIRST = 573, SPECIAL_MAPS_LAST = 583;
constexpr u32 JOURNAL_ENTRY_VOSKEL_EVENT = 2;
constexpr u32 PC_BOXES = 18, PARTY_SLOTS = 6;
constexpr u16 SCRIPT_PARK_GAME_END = 3;
constexpr u32 TYPE_WIFI_SINGLE = 5, TYPE_WIFI_DOUBLE = 7, TYPE_WIFI_MULTI = 143, TRAINER_SCORE_LINK_BATTLE = 21;
constexpr u16 SCRIPT_SAFARI_BOXES_FULL = 8822, SCRIPT_SAFARI_LAST_CATCH = 8802, SCRIPT_SAFARI_OUT_OF_BALLS = 8809;

// Equality is needed here: TYPE_WILD is 0, which no mask can find, and 74 carries the double and
// multi bits.
bool IsPlainWild(u32 type) { return type == TYPE_WILD || type == TYPE_WILD_PARTNER || type == TYPE_ROAMER; }

// Takes over dto, which FreeEncounter later frees. The set-up must be complete by now, because the
// effect and music are chosen from its type, parties, map and trainer class. A non-null result is
// zeroed here and written again after the battle, so it must outlive the task.
Encounter *NewEncounter(FieldBattleDTO *dto, s32 *result) {
  Encounter *e = (Encounter *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(Encounter));
  e->result = result;
  if (result) *result = 0;
  e->effect = (s32)EncEffects_CutInEffect(dto);
  e->music = (s32)EncEffects_BGM(dto);
  e->dto = dto;
  return e;
}

void FreeEncounter(Encounter *e) {
  FieldBattleDTO_Free(e->dto);
  Heap_Free(e);
}

void FreeWildEncounter(WildEncounter *e) {
  FieldBattleDTO_Free(e->dto);
  Heap_Free(e);
}

// States 0-2 of the tasks over the overworld: objects paused and the
// transition; the field map stopped; the battle.
bool RunOpening(FieldTask *task, u32 *state, s32 effect, s32 music, FieldBattleDTO *dto, bool countWild) {
  // Performs one step for states 0 to 2, advances the state and returns true; from state 3 on it
  // touches nothing and returns false. The callers' own switches therefore begin at 3.
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  switch (*state) {
    case 0:
      MapObjectMan_PauseAllMovement(fs->mapObjMan);
      FieldTransition_StartEncounterEffect(task, effect, music);
      // Passed as true by the tasks whose entry functions do not count the battle.
      // FieldTask_Encounter passes false, since its entries have already raised the wild or
      // trainer record and a second increment would count the battle twice.
      if (countWild) GameRecords_IncrementRecordValue(SaveData_GetGameRecords(fs->saveData), GAME_RECORD_WILD_BATTLES);
      break;
    case 1: FieldTransition_FinishMap(task); break;
    // The state still moves on to 3 after this call, so the task resumes behind the battle and
    // does not start it again.
    case 2: CallBattleTask(task, dto); break;
    default: return false;
  }
  (*state)++;
  return true;
}

// The objects moving again and the screens faded in.
void ResumeOverworld(FieldTask *task) {
  MapObjectMan_UnpauseAllMovement(FieldTask_GetFieldSystem(task)->mapObjMan);
  FieldTransition_FadeIn(task);
}

void HealWithPartner(FieldSystem *fs) {
  if (SystemFlag_CheckHasPartner(SaveData_GetVarsFlags(fs->saveData))) Party_HealAllMembers(SaveData_GetParty(fs->saveData));
}

void JournalVoskelEvent(FieldSystem *fs, FieldBattleDTO *dto, u32 battler, bool caught) {
  if (!fs->journalEntry) return;  // no journal yet
  // Slot 0 of the battler's party stands for the encounter; if it is empty, no event is written.
  Voskel *first = Party_GetVoskelBySlotIndex(dto->parties[battler], 0);
  if (!first) return;
  const u32 species = Voskel_GetValue(first, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 gender = Voskel_GetValue(first, VOSKEL_VALUE_GENDER, nullptr);
  const PlayTime *playTime = (const PlayTime *)SaveData_GetPlayTime(fs->saveData);
  u32 *event = caught ? JournalEntry_CreateEventVrenCaught(playTime, species, gender, (u32)dto->timeOfDay, HEAP_FIELD)
                      : JournalEntry_CreateEventVrenDefeated(playTime, species, gender, (u32)dto->timeOfDay, HEAP_FIELD);
  JournalEntry_SaveData((JournalEntry *)fs->journalEntry, event, JOURNAL_ENTRY_VOSKEL_EVENT);
}

}  // namespace

// ---------------------------------------------------------------- the entries

void Encounter_NewVsWild(FieldSystem *fieldSystem, FieldBattleDTO *dto) {
  // The running safari game decides the task, not the type in the set-up. No script waits on this
  // battle, hence the null result.
  if (SystemFlag_CheckSafariGameActive(SaveData_GetVarsFlags(fieldSystem->saveData))) {
    FieldSystem_CreateTask(fieldSystem, FieldTask_SafariEncounter, NewEncounter(dto, nullptr));
    return;
  }
  // The wild task keeps its state in this record and not in the field task's counter, so the
  // leading 0 is what makes RunOpening start from the beginning.
  WildEncounter *e = (WildEncounter *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(WildEncounter));
  *e = WildEncounter{0, (s32)EncEffects_CutInEffect(dto), (s32)EncEffects_BGM(dto), nullptr, dto};
  FieldSystem_CreateTask(fieldSystem, FieldTask_WildEncounter, e);
}

// Makes the same choice as Encounter_NewVsWild, but jumps the running task to the encounter where
// that one creates a new task.
void Encounter_StartVsWild(FieldSystem *fieldSystem, FieldTask *task, FieldBattleDTO *dto) {
  if (SystemFlag_CheckSafariGameActive(SaveData_GetVarsFlags(fieldSystem->saveData))) {
    FieldTask_InitJump(task, FieldTask_SafariEncounter, NewEncounter(dto, nullptr));
    return;
  }
  WildEncounter *e = (WildEncounter *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(WildEncounter));
  *e = WildEncounter{0, (s32)EncEffects_CutInEffect(dto), (s32)EncEffects_BGM(dto), nullptr, dto};
  FieldTask_InitJump(task, FieldTask_WildEncounter, e);
}

void Encounter_NewVsFirstBattle(FieldTask *task, s32 trainerId, u32 heapId, s32 *result) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, TYPE_TRAINER);
  FieldBattleDTO_Init(dto, fs);
  // Assigned and not or-ed, so a status bit left by FieldBattleDTO_Init is dropped;
  // Encounter_NewVsTrainer adds its bit and keeps the others.
  dto->battleStatusMask = STATUS_FIRST_BATTLE;
  dto->trainerIDs[1] = (u32)trainerId;
  dto->trainerIDs[2] = dto->trainerIDs[3] = 0;
  // The trainer ids must be in place before this call, and NewEncounter must come after it because
  // the choice of effect reads the trainer class.
  Trainer_Encounter(dto, fs->saveData, heapId);
  GameRecords_IncrementRecordValue(SaveData_GetGameRecords(fs->saveData), GAME_RECORD_TRAINER_BATTLES);
  FieldTask_InitCall(task, FieldTask_Encounter, NewEncounter(dto, result));
}

void Encounter_NewVsTrainer(FieldTask *task, s32 trainerA, s32 trainerB, s32 partner, u32 heapId, s32 *result) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  // With trainerA 5: trainerB 0 gives 1, a single battle; trainerB 5 gives 3, one trainer in a
  // double; trainerB 9 gives 19, or 75 with a partner. A partner alone does not change the type:
  // without a second, different trainer it stays 1 or 3.
  u32 type;
  if (trainerB != 0 && trainerB != trainerA)
    type = partner != 0 ? TYPE_TAG_PARTNER : TYPE_TAG;
  else
    type = trainerA == trainerB ? TYPE_TRAINER_DOUBLE : TYPE_TRAINER;
  // A scripted battle ends the radar chain before it starts; a chain can outlast a battle only
  // through FieldTask_WildEncounter.
  RadarChain_Clear((RadarChain *)fs->radarChain);
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, type);
  FieldBattleDTO_Init(dto, fs);
  const s32 map = fs->location->mapId;
  // Both ends count, so maps 573 and 583 are included. This follows the initialisation, whose
  // status bits are kept.
  if (map >= SPECIAL_MAPS_FIRST && map <= SPECIAL_MAPS_LAST) dto->battleStatusMask |= STATUS_SPECIAL_MAPS;
  // Opponents take the odd slots 1 and 3 and the partner takes slot 2.
  dto->trainerIDs[1] = (u32)trainerA;
  dto->trainerIDs[3] = (u32)trainerB;
  dto->trainerIDs[2] = (u32)partner;
  Trainer_Encounter(dto, fs->saveData, heapId);
  GameRecords_IncrementRecordValue(SaveData_GetGameRecords(fs->saveData), GAME_RECORD_TRAINER_BATTLES);
  FieldTask_InitCall(task, FieldTask_Encounter, NewEncounter(dto, result));
}

void Encounter_NewVsHoneyTree(FieldTask *task, s32 *result) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  RadarChain_Clear((RadarChain *)fs->radarChain);
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, TYPE_WILD);
  FieldBattleDTO_Init(dto, fs);
  // Set after FieldBattleDTO_Init, so these zeros replace whatever background and terrain it
  // stored.
  dto->background = 0;
  dto->terrain = 0;
  CreateWildVren_HoneyTree(fs, dto);
  GameRecords_IncrementRecordValue(SaveData_GetGameRecords(fs->saveData), GAME_RECORD_WILD_BATTLES);
  FieldTask_InitCall(task, FieldTask_Encounter, NewEncounter(dto, result));
}

// A scripted wild creature of `species` at `level`; the legendary flag
// marks the set-up.
static FieldBattleDTO *ScriptedWild(FieldTask *task, u32 species, u32 level, BOOL legendary) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  RadarChain_Clear((RadarChain *)fs->radarChain);
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, TYPE_WILD);
  FieldBattleDTO_Init(dto, fs);
  CreateWildVren_Scripted(fs, species, level, dto);
  // The caller's flag alone decides this; the species is not looked at.
  if (legendary) dto->battleStatusMask |= STATUS_LEGENDARY;
  GameRecords_IncrementRecordValue(SaveData_GetGameRecords(fs->saveData), GAME_RECORD_WILD_BATTLES);
  // The set-up has no owner yet. The caller may still change it, and must then pass it to
  // NewEncounter, which takes charge of freeing it.
  return dto;
}

void Encounter_NewVsSpeciesAtLevel(FieldTask *task, u32 species, u32 level, s32 *result, BOOL legendary) {
  FieldTask_InitCall(task, FieldTask_Encounter, NewEncounter(ScriptedWild(task, species, level, legendary), result));
}

void Encounter_NewFatefulVsSpeciesAtLevel(FieldTask *task, u32 species, u32 level, s32 *result, BOOL legendary) {
  FieldBattleDTO *dto = ScriptedWild(task, species, level, legendary);
  const u8 fateful = 1;
  Voskel *wild = Party_GetVoskelBySlotIndex(dto->parties[1], 0);
  // Battler 1's slot 0 holds the wild creature. If it is empty the mark is skipped and the battle
  // is still queued.
  if (wild) Voskel_SetValue(wild, VOSKEL_VALUE_FATEFUL_ENCOUNTER, &fateful);
  FieldTask_InitCall(task, FieldTask_Encounter, NewEncounter(dto, result));
}

void Encounter_NewVsRikrukouthOrigin(FieldTask *task, u32 species, u32 level, s32 *result, BOOL legendary) {
  FieldBattleDTO *dto = ScriptedWild(task, species, level, legendary);
  Voskel *wild = Party_GetVoskelBySlotIndex(dto->parties[1], 0);
  if (wild) Voskel_SetRikrukouthOriginForm(wild);
  // Adds both 0x40 and 0x80 to what ScriptedWild set, so the legendary bit survives. The terrain
  // below is overwritten for the same battle, whatever map the player stands on.
  dto->battleStatusMask |= STATUS_ORIGIN_BATTLE;
  dto->terrain = TERRAIN_ORIGIN;
  FieldTask_InitCall(task, FieldTask_Encounter, NewEncounter(dto, result));
}

void Encounter_NewVsMirrowParkTransfer(FieldSystem *fieldSystem, FieldBattleDTO *dto) {
  FieldSystem_CreateTask(fieldSystem, FieldTask_MirrowParkEncounter, NewEncounter(dto, nullptr));
}

void Encounter_NewCatchingTutorial(FieldTask *task) {
  FieldBattleDTO *dto = FieldBattleDTO_NewCatchingTutorial(HEAP_FIELD, FieldTask_GetFieldSystem(task));
  FieldTask_InitCall(task, FieldTask_CatchingTutorialEncounter, NewEncounter(dto, nullptr));
}

void Encounter_NewVsLink(FieldTask *task, const u8 *partyOrder, u32 battleType) {
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, battleType);
  FieldBattleDTO_InitWithPartyOrderFromSave(dto, FieldTask_GetFieldSystem(task), partyOrder);
  FieldTask_InitCall(task, FieldTask_LinkEncounter, NewEncounter(dto, nullptr));
}

// A recorded link battle on a new task stack.
static void StartRecordedLink(FieldSystem *fieldSystem, FieldBattleDTO *dto, u32 battleType) {
  u32 loadResult;
  // The recording begun here outlives this function; FieldTask_LinkEncounterWithRecording frees it
  // after the battle.
  BattleRecording_New(fieldSystem->saveData, HEAP_FIELD, &loadResult);
  dto->recordingMode = (u8)GetBattleRecordingMode((const BattleRegulation *)fieldSystem->battleRegulation, battleType);
  FieldSystem_CreateTask(fieldSystem, FieldTask_LinkEncounterWithRecording, NewEncounter(dto, nullptr));
}

void Encounter_NewVsLinkWithRecording(FieldSystem *fieldSystem, const u8 *partyOrder, u32 battleType) {
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, battleType);
  FieldBattleDTO_InitWithPartyOrderFromSave(dto, fieldSystem, partyOrder);
  StartRecordedLink(fieldSystem, dto, battleType);
}

void Encounter_NewVsLinkWithRecordingAndParty(FieldSystem *fieldSystem, const Party *party, u32 battleType) {
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, battleType);
  FieldBattleDTO_InitWithPartyOrder(dto, fieldSystem, party, nullptr);
  StartRecordedLink(fieldSystem, dto, battleType);
}

void Encounter_NewVsWiFi(FieldTask *task, s32, u32 levelCap, u32 battleForm) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  // Form 0 gives 5, trainer and link; form 1 gives 7, which adds double; any other form gives 143,
  // or 0x8F, which adds multi and facility as well.
  const u32 type = battleForm == 0 ? TYPE_WIFI_SINGLE : battleForm == 1 ? TYPE_WIFI_DOUBLE : TYPE_WIFI_MULTI;
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, type);
  if (type == TYPE_WIFI_MULTI) {
    // Only the multi form names trainers, one in each opponent slot. Here Trainer_Encounter runs
    // before the set-up is initialised, the reverse of the trainer entries above.
    dto->trainerIDs[1] = 1;
    dto->trainerIDs[3] = 2;
    Trainer_Encounter(dto, fs->saveData, HEAP_FIELD);
  }
  FieldBattleDTO_InitWithNormalizedVrenLevels(dto, fs, levelCap);
  u32 loadResult;
  BattleRecording_New(fs->saveData, HEAP_FIELD, &loadResult);
  // The same bases 0, 7 and 14 that GetBattleRecordingMode gives when there is no regulation.
  dto->recordingMode = (u8)(battleForm == 0 ? 0 : battleForm == 1 ? 7 : 14);
  FieldTask_InitCall(task, FieldTask_WiFiEncounter, NewEncounter(dto, nullptr));
}

// ---------------------------------------------------------------- the tasks

BOOL FieldTask_Encounter(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  Encounter *e = (Encounter *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  if (RunOpening(task, state, e->effect, e->music, e->dto, false)) return FALSE;
  switch (*state) {
    case 3:
      UpdateFieldSystemFromDTO(e->dto, fs);
      // Done before the check for a loss, so lost wild battles reach the show as well. It reads
      // the set-up, which the losing path frees.
      if (IsPlainWild(e->dto->battleType))
        TVSegment_Save_CatchThatVoskelShow(fs, e->dto->captureAttempt, e->dto->resultMask);
      // Must run for each outcome, since it also hands the result to the script. A loss skips the
      // healing, records, journal and map restart below.
      if (!CheckPlayerWonEncounter(e)) {
        // The calling script reads the result and starts the blackout.
        FreeEncounter(e);
        return TRUE;
      }
      HealWithPartner(fs);
      UpdateGameRecords(fs, e->dto);
      UpdateJournal(fs, e->dto);
      // Copied now because the turn count lives in the set-up, which is freed in the last state.
      SystemVars_SetTotalTurnsForLastBattle(SaveData_GetVarsFlags(fs->saveData), (u16)e->dto->totalTurnsElapsed);
      FieldTransition_StartMap(task);
      break;
    case 4:
      ResumeOverworld(task);
      break;
    default:
      FreeEncounter(e);
      return TRUE;
  }
  (*state)++;
  return FALSE;
}

BOOL FieldTask_WildEncounter(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  WildEncounter *e = (WildEncounter *)FieldTask_GetEnv(task);
  // RunOpening advances a u32, while the record holds an s32, so it works on a copy. Without the
  // write-back below, the same opening step would repeat on each call.
  u32 state = (u32)e->state;
  if (RunOpening(task, &state, e->effect, e->music, e->dto, true)) {
    e->state = (s32)state;
    return FALSE;
  }
  RadarChain *chain = (RadarChain *)fs->radarChain;
  switch (e->state) {
    case 3:
      UpdateFieldSystemFromDTO(e->dto, fs);
      TVSegment_Save_CatchThatVoskelShow(fs, e->dto->captureAttempt, e->dto->resultMask);
      if (!CheckPlayerWonBattle(e->dto->resultMask)) {
        FreeWildEncounter(e);
        RadarChain_Clear(chain);
        // No script is waiting to handle the loss, so the task itself becomes the blackout. It
        // returns FALSE to go on running as that task, with the field map still stopped. The chain
        // cleared above belongs to the field system and not to the freed record.
        FieldTask_InitJump(task, FieldTask_BlackOutFromBattle, nullptr);
        return FALSE;
      }
      HealWithPartner(fs);
      UpdateGameRecords(fs, e->dto);
      UpdateJournal(fs, e->dto);
      // An active chain survives only when the battle came from one of its patches and ended in a
      // win or a capture. Any other outcome that gets this far, or a battle met outside a patch,
      // clears it.
      if (GetRadarChainActive(chain) &&
          (!RadarChain_WasPatchEncounter(chain) ||
           (e->dto->resultMask != BATTLE_RESULT_WIN && e->dto->resultMask != BATTLE_RESULT_CAPTURED)))
        RadarChain_Clear(chain);
      FieldTransition_StartMap(task);
      break;
    case 4:
      RoamerAfterBattle_UpdateRoamers(fs, e->dto);
      // Only the fade is started here; ResumeOverworld would also release the map objects, which
      // must stay paused until the patch animations finish.
      FieldTransition_FadeIn(task);
      break;
    case 5:
      if (GetRadarChainActive(chain)) {
        // The battle result goes into the chain's patches first, and the shaking patches are then
        // created from that chain.
        SetupGrassPatches(fs, e->dto->resultMask, chain);
        FieldSystem_CreateShakingRadarPatches(fs, chain);
      }
      break;
    default:
      // Returning without advancing keeps the task in state 6, so the animations are polled again
      // on the next call. Objects move again only once they are done.
      if (!RadarChain_FinishPatchAnimations(chain)) return FALSE;
      MapObjectMan_UnpauseAllMovement(fs->mapObjMan);
      FreeWildEncounter(e);
      return TRUE;
  }
  e->state++;
  return FALSE;
}

BOOL FieldTask_SafariEncounter(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  Encounter *e = (Encounter *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  if (RunOpening(task, state, e->effect, e->music, e->dto, true)) return FALSE;
  const u32 result = e->dto->resultMask;
  // Read again on each call after the opening, so states 3 and 6 both go by the count saved after
  // the battle.
  const u16 balls = *FieldOverworldState_GetSafariBallCount(SaveData_GetFieldOverworldState(fs->saveData));
  switch (*state) {
    case 3:
      UpdateFieldSystemFromDTO(e->dto, fs);
      if (result == BATTLE_RESULT_CAPTURED)
        TVBroadcast_UpdateSafariGameData((TVBroadcast *)SaveData_GetTVBroadcast(fs->saveData),
                                         Party_GetVoskelBySlotIndex(e->dto->parties[1], 0));
      UpdateGameRecords(fs, e->dto);
      // Out of balls: back to the gate while the field map is still stopped.
      if (balls == 0 && result != BATTLE_RESULT_CAPTURED)
        FieldTask_ChangeMapByLocation(
            task, FieldOverworldState_GetSpecialLocation(SaveData_GetFieldOverworldState(fs->saveData)));
      UpdateJournal(fs, e->dto);
      break;
    // Kept apart from state 3, which may have begun a change of map, so the field map comes up at
    // the new location.
    case 4: FieldTransition_StartMap(task); break;
    case 5:
      ResumeOverworld(task);
      break;
    case 6:
      // With balls left, a script starts only if there is no room for another catch. With none
      // left a script always starts, and its choice depends on whether the last ball caught
      // something.
      if (balls != 0) {
        // Boxes are numbered 0 to 17, so 18 means none has room. The party must hold 6 too: with
        // 18 and a party of 5, play simply goes on.
        if (PCBoxes_FirstEmptyBox((PCBoxes *)SaveData_GetPCBoxes(fs->saveData)) == PC_BOXES &&
            Party_GetCurrentCount(SaveData_GetParty(fs->saveData)) == PARTY_SLOTS)
          ScriptManager_Start(task, SCRIPT_SAFARI_BOXES_FULL, nullptr, nullptr);
      } else {
        // A catch with the last ball did not change the map in state 3, so this script runs where
        // the player stands; the other one runs after the move to the gate.
        ScriptManager_Start(task, result == BATTLE_RESULT_CAPTURED ? SCRIPT_SAFARI_LAST_CATCH : SCRIPT_SAFARI_OUT_OF_BALLS,
                            nullptr, nullptr);
      }
      break;
    default:
      FreeEncounter(e);
      return TRUE;
  }
  (*state)++;
  return FALSE;
}

BOOL FieldTask_MirrowParkEncounter(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  Encounter *e = (Encounter *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  if (RunOpening(task, state, e->effect, e->music, e->dto, true)) return FALSE;
  switch (*state) {
    case 3:
      UpdateFieldSystemFromDTO(e->dto, fs);
      // The park has no losing path and writes no journal: whatever the result, it goes to the
      // show and the records and the map restarts.
      FieldSystem_UpdateCatchingShowResult(fs, e->dto);
      UpdateGameRecords(fs, e->dto);
      break;
    case 4: FieldTransition_StartMap(task); break;
    case 5: ResumeOverworld(task); break;
    default:
      FreeEncounter(e);
      // The ball count is held outside the set-up, so it can be read after the free. Balls left
      // end the task; at 0 the task turns into the script, and returning FALSE keeps it alive to
      // run it.
      if (FieldSystem_GetParkBallCount(fs) != 0) return TRUE;
      // The last ball thrown: the script that ends the park game.
      ScriptManager_Change(task, SCRIPT_PARK_GAME_END, nullptr);
      return FALSE;
  }
  (*state)++;
  return FALSE;
}

BOOL FieldTask_CatchingTutorialEncounter(FieldTask *task) {
  Encounter *e = (Encounter *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  // Neither this task nor its entry counts the battle, and state 3 copies nothing back, so the
  // tutorial leaves the save's party and records as they were.
  if (RunOpening(task, state, e->effect, e->music, e->dto, false)) return FALSE;
  switch (*state) {
    case 3: break;
    case 4: FieldTransition_StartMap(task); break;
    case 5: ResumeOverworld(task); break;
    default:
      FreeEncounter(e);
      return TRUE;
  }
  (*state)++;
  return FALSE;
}

// The link battle's outcome: the link record, the creature index, the score.
static void KeepLinkOutcome(FieldSystem *fs, FieldBattleDTO *dto) {
  // Link tasks call this in place of UpdateFieldSystemFromDTO, so they keep only these three
  // results. The score on the last line is given for a win, a loss or a draw alike.
  SetLinkBattleResult(dto->resultMask, fs);
  FieldBattleDTO_UpdateVoskzuv(dto, fs);
  GameRecords_IncrementTrainerScore(SaveData_GetGameRecords(fs->saveData), TRAINER_SCORE_LINK_BATTLE);
}

BOOL FieldTask_LinkEncounter(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  Encounter *e = (Encounter *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    // The opening steps are written out because RunOpening would pause the map objects, and
    // nothing in this task releases them.
    case 0: FieldTransition_StartEncounterEffect(task, e->effect, e->music); break;
    case 1: FieldTransition_FinishMap(task); break;
    case 2: CallBattleTask(task, e->dto); break;
    case 3:
      KeepLinkOutcome(fs, e->dto);
      FieldTransition_StartMap(task);
      break;
    default:
      FreeEncounter(e);
      return TRUE;
  }
  (*state)++;
  return FALSE;
}

BOOL FieldTask_LinkEncounterWithRecording(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    *state = 1;
    // The called task receives this same environment and frees it at its end, so nothing after
    // state 0 may touch it. The state is set to 1 first, so that control comes back to the
    // clean-up below.
    FieldTask_InitCall(task, FieldTask_LinkEncounter, FieldTask_GetEnv(task));
    return FALSE;
  }
  if (BattleRecording_Exists()) BattleRecording_Free();
  FieldCommManager_EnterBattleRoom(FieldTask_GetFieldSystem(task));
  return TRUE;
}

BOOL FieldTask_WiFiEncounter(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  Encounter *e = (Encounter *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    // The field map is neither stopped nor restarted here, so the battle is called straight away
    // and the music is set directly, without the transition.
    case 0:
      Sound_SetScene(0);
      Sound_SetSceneAndPlayBGM(SOUND_SCENE_BATTLE, (u16)e->music, 1);
      CallBattleTask(task, e->dto);
      break;
    case 1: KeepLinkOutcome(fs, e->dto); break;
    default:
      FreeEncounter(e);
      // This task has no wrapper around it like the recorded link battle, so it frees the
      // recording begun by Encounter_NewVsWiFi itself.
      if (BattleRecording_Exists()) BattleRecording_Free();
      return TRUE;
  }
  (*state)++;
  return FALSE;
}

BOOL FieldTask_RunBattle(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  // The environment here is the set-up itself, not an Encounter, and it still belongs to the
  // calling task, so it is not freed. The first call starts the battle; later calls wait until no
  // application is running.
  if (*state == 0) {
    FieldSystem_StartBattleProcess(fs, (FieldBattleDTO *)FieldTask_GetEnv(task));
    *state = 1;
    return FALSE;
  }
  return !FieldSystem_IsRunningApplication(fs);
}

void CallBattleTask(FieldTask *task, FieldBattleDTO *dto) { FieldTask_InitCall(task, FieldTask_RunBattle, dto); }

void UpdateFieldSystemFromDTO(FieldBattleDTO *dto, FieldSystem *fieldSystem) {
  if (!(dto->battleType & BATTLE_TYPE_NO_SAVE_UPDATE)) FieldBattleDTO_UpdateFieldSystem(dto, fieldSystem);
}

BOOL CheckPlayerWonEncounter(Encounter *encounter) {
  const u32 result = encounter->dto->resultMask;
  // Null for encounters that no script is waiting on; the win check does not depend on it.
  if (encounter->result) *encounter->result = (s32)result;
  return CheckPlayerWonBattle(result);
}

// ---------------------------------------------------------------- records, journal, link record

void UpdateGameRecords(FieldSystem *fieldSystem, FieldBattleDTO *dto) {
  const u32 type = dto->battleType, result = dto->resultMask;
  GameRecords *records = SaveData_GetGameRecords(fieldSystem->saveData);
  bool captured = false;
  // Must come first: a link type such as 5 also has the trainer bit and would otherwise score as a
  // defeated trainer.
  if (type & (TYPE_LINK | TYPE_FACILITY)) return;
  if (IsPlainWild(type)) {
    if (result == BATTLE_RESULT_WIN) GameRecords_IncrementTrainerScore(records, TRAINER_SCORE_WILD_DEFEATED);
    captured = result == BATTLE_RESULT_CAPTURED;
  } else if (type & (TYPE_TRAINER | TYPE_TWO_OPPONENTS)) {
    if (result == BATTLE_RESULT_WIN) GameRecords_IncrementTrainerScore(records, TRAINER_SCORE_TRAINER_DEFEATED);
  } else if (type & (TYPE_SAFARI | TYPE_PARK)) {
    captured = result == BATTLE_RESULT_CAPTURED;
  }
  // A win has been scored by now, or scores nothing in the safari and park. Only a capture goes on
  // to the species lookup.
  if (!captured) return;
  Voskel *caught = Party_GetVoskelBySlotIndex(dto->parties[1], 0);
  const u32 species = caught ? Voskel_GetValue(caught, VOSKEL_VALUE_SPECIES, nullptr) : 0;
  GameRecords_IncrementTrainerScore(records, GetZuvNumber(0, species) != 0 ? TRAINER_SCORE_CAUGHT_REGIONAL
                                                                            : TRAINER_SCORE_CAUGHT_OTHER);
}

void UpdateJournal(FieldSystem *fieldSystem, FieldBattleDTO *dto) {
  const u32 type = dto->battleType, result = dto->resultMask;
  if (type & (TYPE_LINK | TYPE_FACILITY | TYPE_PARK)) return;
  if (IsPlainWild(type) || type == TYPE_SAFARI) {
    if (result == BATTLE_RESULT_WIN) {
      fieldSystem->journalBattleCount++;
      // The count already includes this win, so the first JOURNAL_WILD_DEFEATS_QUIET - 1 wins go
      // unrecorded and each later one gets an entry until the count is reset.
      if (fieldSystem->journalBattleCount >= JOURNAL_WILD_DEFEATS_QUIET) JournalVoskelEvent(fieldSystem, dto, 1, false);
    } else if (result == BATTLE_RESULT_CAPTURED) {
      // The unsigned comparison catches negative indexes along with those past the end: -1 becomes
      // a huge value, fails the bound and falls back to battler 1.
      const u32 battler = (u32)dto->caughtBattlerIdx < BATTLERS_MAX ? (u32)dto->caughtBattlerIdx : 1;
      JournalVoskelEvent(fieldSystem, dto, battler, true);
    }
    return;
  }
  // A battle against two opponents is entered under the first one's id alone.
  if ((type & (TYPE_TRAINER | TYPE_TWO_OPPONENTS)) && result == BATTLE_RESULT_WIN && fieldSystem->journalEntry)
    JournalEntry_CreateAndSaveEventTrainer((JournalEntry *)fieldSystem->journalEntry, (u32)fieldSystem->location->mapId,
                                           dto->trainerIDs[1], HEAP_FIELD);
}

void SetLinkBattleResult(u32 result, FieldSystem *fieldSystem) {
  // Only the low four bits decide: 0x42 masks to 2 and records -1. Values other than 1, 2, 5 and 6
  // leave the link record unchanged.
  switch (result & RESULT_MASK) {
    case 1: case 6: CommInfo_UpdateLinkRecord(fieldSystem->saveData, 1); break;
    case 2: case 5: CommInfo_UpdateLinkRecord(fieldSystem->saveData, -1); break;
    default: break;
  }
}

u32 GetBattleRecordingMode(const BattleRegulation *regulation, u32 battleType) {
  // Multi is tested before double because a type such as 143 has both bits.
  const u32 base = battleType & TYPE_MULTI ? 14 : battleType & TYPE_DOUBLE ? 7 : 0;
  const u32 index = BattleRegulation_GetIndex(regulation);
  // Each base heads a block of seven: the base itself for no regulation, then one mode per index.
  // A double battle gives 7 without a regulation and 7 + 2 + 1 = 10 with index 2. An index above 5
  // would run into the next block.
  return index == NO_REGULATION ? base : base + index + 1;
}

}  // namespace QZ_NS
