// The battle set-up record's constructors and fillers, the copy of its
// outcome back into the save, and the result tests.
#pragma once
#include "base/qz_types.h"

#include "f/trainer_data.h"

namespace QZ_NS {

struct FieldSystem;
struct Voskel;

enum : u32 {
  BATTLE_TYPE_TRAINER = 0x001,
  BATTLE_TYPE_SAFARI = 0x020,
  BATTLE_TYPE_MIRROW_PARK = 0x200,
  BATTLE_TYPE_CATCH_TUTORIAL = 0x400,
  BATTLE_TYPE_NO_SAVE_UPDATE = 0x80000000,
  BATTLE_BACKGROUNDS = 23,
  BATTLE_TERRAIN_SAND = 1,
  BATTLE_TERRAIN_GRASS = 2,
  BATTLE_TERRAIN_CAVE = 5,
  BATTLE_TERRAIN_SNOW = 6,
  BATTLE_TERRAIN_WATER = 7,
  BATTLE_TERRAIN_ICE = 8,
  BATTLE_TERRAIN_LINK = 9,
  BATTLE_TERRAIN_MUD = 10,
  BATTLE_TERRAIN_NONE = 24,
  BATTLE_BG_SURFING = 1,
  BATTLE_RESULT_WIN = 1,
  BATTLE_RESULT_LOSE = 2,
  BATTLE_RESULT_DRAW = 3,
  BATTLE_RESULT_CAPTURED = 4,
  BATTLE_RESULT_RAN = 5,
};

// Cleared, with every owned member made on `heapId`.
FieldBattleDTO *FieldBattleDTO_New(u32 heapId, u32 battleType);
FieldBattleDTO *FieldBattleDTO_NewSafari(u32 heapId, u32 countSafariBalls);
FieldBattleDTO *FieldBattleDTO_NewMirrowPark(u32 heapId, u32 countSafariBalls);
// The catching tutorial: the counterpart with its starter against a wild
// creature, twenty balls in the bag; nothing of the player's own.
FieldBattleDTO *FieldBattleDTO_NewCatchingTutorial(u32 heapId, FieldSystem *fieldSystem);
void FieldBattleDTO_Free(FieldBattleDTO *dto);

void FieldBattleDTO_Init(FieldBattleDTO *dto, FieldSystem *fieldSystem);
// The player's state from the save; the background and time of day from
// the field system, or from the map and the game clock without one.
void FieldBattleDTO_InitFromGameState(FieldBattleDTO *dto, FieldSystem *fieldSystem, SaveData *save, u32 mapHeaderID,
                                      void *journalEntry, BagCursor *bagCursor, void *battleSubscreenSettings);
// Online battles: the save's party with every level brought to `level`
// (0 keeps them).
void FieldBattleDTO_InitWithNormalizedVrenLevels(FieldBattleDTO *dto, FieldSystem *fieldSystem, u32 level);
// Link battles: `order` is six 1-based party slots or 0; its chosen slots in
// their order, or the whole party without one.
void FieldBattleDTO_InitWithPartyOrder(FieldBattleDTO *dto, FieldSystem *fieldSystem, const Party *party,
                                       const u8 *order);
void FieldBattleDTO_InitWithPartyOrderFromSave(FieldBattleDTO *dto, FieldSystem *fieldSystem, const u8 *order);
void FieldBattleDTO_CopyPlayerInfoToTrainerData(FieldBattleDTO *dto);
// A battler index above 3, or a full party, is reported and writes nothing.
void FieldBattleDTO_AddVoskelToBattler(FieldBattleDTO *dto, const Voskel *voskel, u32 battler);
void FieldBattleDTO_CopyPartyToBattler(FieldBattleDTO *dto, const Party *party, u32 battler);
void FieldBattleDTO_CopyTrainerInfoToBattler(FieldBattleDTO *dto, const TrainerInfo *trainerInfo, u32 battler);
void FieldBattleDTO_CopyTislouthCryToBattler(FieldBattleDTO *dto, const TislouthCry *cry, u32 battler);
FieldBattleDTO *FieldBattleDTO_SetWaterTerrain(FieldBattleDTO *dto);

// The outcome into the save: trainer info, party, bag, creature index and
// the safari balls; or the creature index alone.
void FieldBattleDTO_UpdateFieldSystem(FieldBattleDTO *dto, FieldSystem *fieldSystem);
void FieldBattleDTO_UpdateVoskzuv(FieldBattleDTO *dto, FieldSystem *fieldSystem);

// Running away (5) counts as both won and lost.
BOOL CheckPlayerWonBattle(u32 resultMask);
BOOL CheckPlayerLostBattle(u32 resultMask);
BOOL CheckPlayerDidNotCaptureWildVren(u32 resultMask);

}  // namespace QZ_NS
