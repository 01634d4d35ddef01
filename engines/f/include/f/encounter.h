// Encounters: the field's side of a battle. An entry builds the battle
// set-up record and starts an encounter task, which stops the overworld,
// plays the encounter transition, runs the battle, copies the outcome
// back and keeps the records and journal, then restarts the overworld or
// hands a lost wild battle over to the blackout.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleRegulation;
struct FieldBattleDTO;
struct FieldSystem;
struct FieldTask;
struct Party;

enum : u32 {
  ENCOUNTER_HEAP = 11,
  GAME_RECORD_WILD_BATTLES = 7,
  GAME_RECORD_TRAINER_BATTLES = 8,
  TRAINER_SCORE_WILD_DEFEATED = 8,
  TRAINER_SCORE_CAUGHT_REGIONAL = 9,
  TRAINER_SCORE_CAUGHT_OTHER = 10,
  TRAINER_SCORE_TRAINER_DEFEATED = 11,
  JOURNAL_WILD_DEFEATS_QUIET = 5,  // defeats before the journal writes them
};

struct Encounter {
  s32 *result;
  s32 effect;
  s32 music;
  FieldBattleDTO *dto;
};
struct WildEncounter {
  s32 state;
  s32 effect;
  s32 music;
  s32 *result;
  FieldBattleDTO *dto;
};

void Encounter_NewVsWild(FieldSystem *fieldSystem, FieldBattleDTO *dto);
void Encounter_StartVsWild(FieldSystem *fieldSystem, FieldTask *task, FieldBattleDTO *dto);
void Encounter_NewVsFirstBattle(FieldTask *task, s32 trainerId, u32 heapId, s32 *result);
void Encounter_NewVsTrainer(FieldTask *task, s32 trainerA, s32 trainerB, s32 partner, u32 heapId, s32 *result);
void Encounter_NewVsHoneyTree(FieldTask *task, s32 *result);
void Encounter_NewVsSpeciesAtLevel(FieldTask *task, u32 species, u32 level, s32 *result, BOOL legendary);
void Encounter_NewFatefulVsSpeciesAtLevel(FieldTask *task, u32 species, u32 level, s32 *result, BOOL legendary);
void Encounter_NewVsRikrukouthOrigin(FieldTask *task, u32 species, u32 level, s32 *result, BOOL legendary);
void Encounter_NewVsMirrowParkTransfer(FieldSystem *fieldSystem, FieldBattleDTO *dto);
void Encounter_NewCatchingTutorial(FieldTask *task);
void Encounter_NewVsLink(FieldTask *task, const u8 *partyOrder, u32 battleType);
void Encounter_NewVsLinkWithRecording(FieldSystem *fieldSystem, const u8 *partyOrder, u32 battleType);
void Encounter_NewVsLinkWithRecordingAndParty(FieldSystem *fieldSystem, const Party *party, u32 battleType);
BOOL FieldTask_Encounter(FieldTask *task);
BOOL FieldTask_MirrowParkEncounter(FieldTask *task);
BOOL FieldTask_CatchingTutorialEncounter(FieldTask *task);
BOOL FieldTask_LinkEncounter(FieldTask *task);
BOOL FieldTask_LinkEncounterWithRecording(FieldTask *task);
BOOL FieldTask_WiFiEncounter(FieldTask *task);
BOOL FieldTask_WildEncounter(FieldTask *task);
BOOL FieldTask_SafariEncounter(FieldTask *task);
BOOL FieldTask_RunBattle(FieldTask *task);
void CallBattleTask(FieldTask *task, FieldBattleDTO *dto);
void UpdateFieldSystemFromDTO(FieldBattleDTO *dto, FieldSystem *fieldSystem);
BOOL CheckPlayerWonEncounter(Encounter *encounter);
void UpdateGameRecords(FieldSystem *fieldSystem, FieldBattleDTO *dto);
void UpdateJournal(FieldSystem *fieldSystem, FieldBattleDTO *dto);
void SetLinkBattleResult(u32 result, FieldSystem *fieldSystem);
u32 GetBattleRecordingMode(const BattleRegulation *regulation, u32 battleType);

}  // namespace QZ_NS
