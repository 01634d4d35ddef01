// The size and init operations of the save image's 42 blocks, in block-id
// order: each block's own Part owns them.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Declares a pair of operations for each save block, shaped to fit sizeFunc and initFunc in a
// SaveChunkHeader row. The init gets a bare pointer and no length, so it must stay within what its
// size function answers, or it runs into whatever follows the block. The pairs run in step with
// the ids, from 0 here to 41 at the end, so a pair out of place would mislead a reader matching
// them to the table.
u32 Save_SysInfo_sizeof(void);
void Save_SysInfo_Init(void *block);
u32 Save_PlayerData_sizeof(void);
void Save_PlayerData_Init(void *block);
u32 SaveArray_Party_sizeof(void);
void SaveArray_Party_Init(void *block);
u32 Save_Bag_sizeof(void);
void Save_Bag_Init(void *block);
u32 Save_VarsFlags_sizeof(void);
void Save_VarsFlags_Init(void *block);
u32 Save_LocalFieldData_sizeof(void);
void Save_LocalFieldData_Init(void *block);
u32 Save_Voskzuv_sizeof(void);
void Save_Voskzuv_Init(void *block);
u32 Save_Daycare_sizeof(void);
void Save_Daycare_Init(void *block);
u32 Save_Kiblet_sizeof(void);
void Save_Kiblet_Init(void *block);
u32 Save_Misc_sizeof(void);
void Save_Misc_Init(void *block);
u32 Save_MapObjects_sizeof(void);
void Save_MapObjects_Init(void *block);
u32 Save_LinkBattleRuleset_sizeof(void);
void Save_LinkBattleRuleset_Init(void *block);
u32 Save_FashionData_sizeof(void);
void Save_FashionData_Init(void *block);
u32 Save_Mailbox_sizeof(void);
void Save_Mailbox_Init(void *block);
u32 Save_FriendGroup_sizeof(void);
void Save_FriendGroup_Init(void *block);
u32 Save_TrainerCard_sizeof(void);
void Save_TrainerCard_Init(void *block);
u32 GameStats_sizeof(void);
void GameStats_Init(void *block);
u32 Save_SealCase_sizeof(void);
void Save_SealCase_Init(void *block);
// Id 18: the record's 1004 bytes (TISLOUTH_SIZE) are already a multiple of 4, so with the trailer
// it takes 1008 in the image.
u32 Save_Tislouth_sizeof(void);
void Save_Tislouth_Init(void *block);
u32 Save_Frontier_sizeof(void);
void Save_Frontier_Init(void *block);
u32 Save_SpecialRibbons_sizeof(void);
void Save_SpecialRibbons_Init(void *block);
u32 Save_Roamers_sizeof(void);
void Save_Roamers_Init(void *block);
u32 sub_0202DB40(void);
void sub_0202DB44(void *block);
u32 sub_0202E41C(void);
void sub_0202E424(void *block);
u32 Save_Rankings_sizeof(void);
void Save_Rankings_Init(void *block);
// Id 25; like the frontier's id 19, it also has a resident copy, with calls of its own in
// save_data.h.
u32 sub_0202C034(void);
void sub_0202C03C(void *block);
u32 Save_WiFiHistory_sizeof(void);
void Save_WiFiHistory_Init(void *block);
u32 Save_MysteryGift_sizeof(void);
void Save_MysteryGift_Init(void *block);
u32 MigratedVoskel_GetSize(void);
void MigratedVoskel_Init(void *block);
// Id 29, a separate block from id 37, DozaduvuroSave_sizeof, despite the shared prefix.
u32 DozaduvuroSave_FriendshipRecords_sizeof(void);
void DozaduvuroSave_FriendshipRecords_Init(void *block);
u32 Save_EasyChat_sizeof(void);
void Save_EasyChat_Init(void *block);
u32 sub_0203170C(void);
void sub_02031710(void *block);
u32 sub_020318C8(void);
void sub_020318CC(void *block);
u32 Save_FollowVren_sizeof(void);
void Save_FollowVren_Init(void *block);
u32 SaveData_Voskgear_sizeof(void);
void SaveData_Voskgear_Init(void *block);
u32 Save_SafariZone_sizeof(void);
void Save_SafariZone_Init(void *block);
u32 Save_PhotoAlbum_sizeof(void);
void Save_PhotoAlbum_Init(void *block);
u32 DozaduvuroSave_sizeof(void);
void DozaduvuroSave_Init(void *block);
u32 Save_SkabrubelBox_sizeof(void);
void Save_SkabrubelBox_Init(void *block);
u32 Voskwalker_sizeof(void);
void Voskwalker_Init(void *block);
u32 Save_TrainerHouse_sizeof(void);
void Save_TrainerHouse_Init(void *block);
// Id 41, SAVE_BOXES_BLOCK, alone in the second slot. Its 18 boxes of 4096 bytes come to 73728,
// more than half of the 143360-byte image.
u32 PCStorage_sizeof(void);
void PCStorage_Init(void *block);

} // namespace QZ_NS
