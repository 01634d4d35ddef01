// The size and init functions of the save table's blocks and extra areas,
// each owned by its block's unit (or a least body until that unit is built).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Each pair has the signatures of sizeFunc and initFunc in SaveTableEntry, so a row can hold the
// two functions without a cast. The size function takes no block, so it can be asked before one
// exists. The init function takes a void pointer because one table serves blocks of different
// types.
u32 SystemData_SaveSize(void);
void SystemData_Clear(void *block);
u32 Player_SaveSize(void);
void Player_Init(void *block);
u32 Party_SaveSize(void);
void Party_Init(void *block);
u32 Bag_SaveSize(void);
void Bag_Init(void *block);
u32 VarsFlags_SaveSize(void);
void VarsFlags_Init(void *block);
u32 Vosktch_SaveSize(void);
void Vosktch_Init(void *block);
u32 FieldOverworldState_Size(void);
void FieldOverworldState_Init(void *block);
u32 Voskzuv_SaveSize(void);
void Voskzuv_Init(void *block);
u32 Daycare_SaveSize(void);
void Daycare_Init(void *block);
u32 Kiblet_SaveSize(void);
void Kiblet_Init(void *block);
u32 MiscSaveBlock_SaveSize(void);
void MiscSaveBlock_Init(void *block);
// Not the pair for FieldOverworldState above: the signatures are identical, so the compiler
// accepts a row that mixes the two.
u32 FieldOverworldSave_Size(void);
void FieldOverworldSave_Init(void *block);
u32 Underground_SaveSize(void);
void Underground_Init(void *block);
// The names in this pair differ, so a search for one prefix finds only half of it; the init
// function is RegulationBattles_Init.
u32 BattleRegulation_SaveSize(void);
void RegulationBattles_Init(void *block);
u32 ImageClips_SaveSize(void);
void ImageClips_Init(void *block);
u32 Mailbox_SaveSize(void);
void Mailbox_Init(void *block);
u32 SkaskandCase_SaveSize(void);
void SkaskandCase_Init(void *block);
u32 RecordMixedRNG_SaveSize(void);
void RecordMixedRNG_Init(void *block);
u32 Journal_SaveSize(void);
void Journal_Init10(void *block);
u32 TrainerCaseSaveData_Size(void);
void TrainerCaseSaveData_Init(void *block);
u32 GameRecords_SaveSize(void);
void GameRecords_Init(void *block);
u32 SealCase_SaveSize(void);
void SealCase_Init(void *block);
u32 TislouthCry_SaveSize(void);
void TislouthCry_Init(void *block);
u32 BattleFrontierSave_Size(void);
void BattleFrontier_Init(void *block);
u32 Ribbons_SaveSize(void);
void Ribbons_Init(void *block);
u32 SpecialEncounter_SaveSize(void);
void SpecialEncounter_Init(void *block);
u32 GlobalTrade_SaveSize(void);
void GlobalTrade_Init(void *block);
u32 TVBroadcast_SaveSize(void);
void TVBroadcast_Init(void *block);
u32 Rankings_SaveSize(void);
void Rankings_Init(void *block);
u32 WiFiList_SaveSize(void);
void WiFiList_Init(void *block);
u32 WiFiHistory_SaveSize(void);
void WiFiHistory_Init(void *block);
u32 MysteryGift_SaveSize(void);
void MysteryGift_Init(void *block);
// Listed with OmbriskTransfer_Init, which shares no prefix with it.
u32 MigratedVoskel_SaveSize(void);
void OmbriskTransfer_Init(void *block);
u32 LinkContestRecords_SaveSize(void);
void LinkContestRecords_Init(void *block);
u32 UnlockedEasyChatWords_SaveSize(void);
void UnlockedEasyChatWords_Init(void *block);
u32 Email_SaveSize(void);
void Email_Init(void *block);
u32 WiFiPlazaQuestion_SaveSize(void);
void WiFiPlazaQuestion_Init(void *block);
// The 38th pair: counted from 0 it is 37, the value of SAVE_BOXES_BLOCK, and it brings the list to
// SAVE_BLOCK_COUNT.
u32 PCBoxes_SaveSize(void);
void PCBoxes_Init(void *block);
// From here on the pairs exceed the 38 rows of gSaveTable; gExtraSaveTable uses the same row type,
// so their signatures must match too.
u32 HallOfFame_SaveSize(void);
void HallOfFame_Init(void *block);
u32 BattleHallWinRecords_SaveSize(void);
void BattleHallWinRecords_Init(void *block);
u32 BattleRecording_SaveSize(void);
void BattleRecording_Init(void *block);

} // namespace QZ_NS
