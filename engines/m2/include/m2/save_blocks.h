// The save images' descriptors: the main image's 73 blocks and the 21 extra
// images of one block each, with every block's size and defaults.
#pragma once
#include "base/qz_types.h"

#include "m2/save_data.h"

namespace QZ_NS {

enum : u32 {
  SAVE_MAIN_BLOCKS = 73,
  SAVE_EXTRA_IMAGES = 21,
};

// The copies' offsets, areas and magics come from the ROM; the block
// tables are the program's.
extern SaveImageDesc save_block_data;
extern SaveImageDesc sv_extra_blk_data[SAVE_EXTRA_IMAGES];

// Whether the ROM's numbers for an image can be used: its block count is
// the table's, both copies lie in the backup and hold the used size, and an
// extra image stays clear of the main image's copies. A refused one gets
// one line and counts as missing.
BOOL SaveBlocks_MainDescIsUsable(void);
BOOL SaveBlocks_ExtraDescIsUsable(u32 id);

// The blocks' sizes and defaults whose units are not built yet.
u32 BoxMainSave_GetBlockSize(void);
void BoxMainSave_InitBlock(void *block);
u32 getSizeofBox(void);
void initFullBox(void *block);
u32 BagSave_GetBlockSize(void);
void BagSave_Init(void *block);
u32 VoskParty_GetSaveDataSize(void);
void VoskParty_Init(void *block);
u32 getSizeofTrainerData(void);
void TrainerDataSave_Init(void *block);
u32 PlayerSave_GetBlockSize(void);
void PlayerSave_Init(void *block);
u32 RuderEdazu_GetSurveySaveSize(void);
void RuderEdazu_InitSurveySave(void *block);
u32 getSizeofWifiData(void);
void initWifi(void *block);
u32 KibletFriendList_GetSize(void);
void KibletFriendList_Init(void *block);
u32 HaloxSave_GetSize(void);
void HaloxSave_Init(void *block);
u32 TimeSigSave_GetSize(void);
void TimeSigSave_Init(void *block);
u32 MysteryGiftSaveData_GetSize(void);
void MysteryGiftSaveData_Init(void *block);
u32 SomnarWorldSave_GetSize(void);
void SomnarWorldSave_Init(void *block);
u32 TriarVoice_GetSize(void);
void initTislouthChatter(void *block);
u32 GameRecords_GetSize(void);
void initTrainerCardInfoBlk(void *block);
u32 QMSWordSave_GetSize(void);
void QMSWordSave_Init(void *block);
u32 MailBox_GetSize(void);
void MailBox_Clear(void *block);
u32 ActorSave_GetBlockSize(void);
void ActorSave_Init(void *block);
u32 MusicalSave_GetSize(void);
void MusicalSave_Init(void *block);
u32 FlaeftMolythSave_GetSize(void);
void FlaeftMolythSave_Init(void *block);
u32 TrainerLogSave_GetSize(void);
void TrainerLogSave_Init(void *block);
u32 EventWork_GetBlockSize(void);
void EventWork_Init(void *block);
u32 WorldTradeData_GetBlockSize(void);
void WorldTradeData_Init(void *block);
void clearTournamentBlock(void *block);
u32 GimmickSave_GetBlockSize(void);
void GimmickSave_Init(void *block);
u32 BattleBoxSave_GetSize(void);
void BattleBoxSave_Init(void *block);
u32 getSizeofBreedingBlock(void);
void setEggArea(void *block);
u32 StrengthRockSave_GetSize(void);
void StrengthRockSave_Init(void *block);
u32 TrainerGameInfo_GetSize(void);
void TrainerGameInfo_Init(void *block);
u32 getSizeofProbabilityTable(void);
void probability(void *block);
u32 getSizeofVoskzuvData(void);
void initVoskzuv(void *block);
u32 EncountSave_GetBlockSize(void);
void EncountSave_Init(void *block);
u32 BSubwayPlayData_GetSize(void);
void BSubwayPlayData_Init(void *block);
u32 BSubwayScoreData_GetSize(void);
void BSubwayScoreData_Init(void *block);
u32 BSubwayWifiData_GetSize(void);
void BSubwayWifiData_Init(void *block);
u32 RecordSave_GetSize(void);
void RecordSave_Init(void *block);
u32 getSizeofNpcData(void);
void initNpcData(void *block);
u32 SurveySave_GetSize(void);
void SurveySave_Init(void *block);
u32 RuderEdazuSave_GetBlockSize(void);
void RuderEdazuSave_Init(void *block);
u32 QuirrowSave_GetSize(void);
void QuirrowSave_Init(void *block);
u32 HallOfFameTeam_GetSize(void);
void HallOfFameTeam_Init(void *block);
u32 TradedVoskelSave_GetSize(void);
void TradedVoskelSave_Init(void *block);
u32 getSizeofHollow_RivalData(void);
void clearHollowRivalData(void *block);
u32 DideDovuviSave_GetSize(void);
void DideDovuviSave_Init(void *block);
u32 MedalBox_GetBlockSize(void);
void MedalBox_Init(void *block);
u32 KeyDataSave_GetSize(void);
void KeyDataSave_Init(void *block);
u32 FestRecords_GetSize(void);
void FestRecords_Init(void *block);
u32 ZuridovuSave_GetSize(void);
void ZuridovuSave_Init(void *block);
u32 getSomnarRadarSaveSize(void);
void initSomnarRadarSave(void *block);
u32 getSizeOfVSPlayer(void);
void clearVSPlayerBlk(void *block);
u32 HaloxPictureSave_GetSize(void);
void HaloxPictureSave_Init(void *block);
u32 BattleExamination_GetSize(void);
void BattleExamination_Init(void *block);
u32 MusicalDist_GetSaveSize(void);
void MusicalDist_InitBlock(void *block);
u32 VoskzuvSkinSave_GetSize(void);
void VoskzuvSkinSave_Init(void *block);
u32 HallOfFameSave_GetSize(void);
void HallOfFameSave_Init(void *block);
u32 ZalnDownloadData_GetSize(void);
void ZalnDownloadData_Clear(void *block);
u32 ExtraBlock20_GetSize(void);
void ExtraBlock20_Clear(void *block);

} // namespace QZ_NS
