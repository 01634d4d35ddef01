// The save images' block tables and descriptors.
#include <cstdio>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/misc_save.h"
#include "m2/save_blocks.h"

namespace QZ_NS {

// Describes which blocks make up the main save image and the extra images, and checks that the
// layout numbers from the ROM fit the backup. A table row joins a block's id with the functions
// that give its size and set it up; a descriptor points to such a table and adds the count, area
// and copy positions. The two IsUsable calls belong before the use of a descriptor, as they hold
// its numbers against the tables. InitAdventureData gives a typed init function the void pointer
// signature that the table needs.
static void InitAdventureData(void *block) { initAdventureDataBlk((AdventureData *)block); }

// Row n holds block n, and UsedSize walks the rows by count, so a new row needs SAVE_MAIN_BLOCKS
// raised with it.
QZ_MACHDATA static SaveBlockDef sMainBlocks[SAVE_MAIN_BLOCKS] = {
    {0, BoxMainSave_GetBlockSize, BoxMainSave_InitBlock},
    {1, getSizeofBox, initFullBox},
    {2, getSizeofBox, initFullBox},
    {3, getSizeofBox, initFullBox},
    {4, getSizeofBox, initFullBox},
    {5, getSizeofBox, initFullBox},
    {6, getSizeofBox, initFullBox},
    {7, getSizeofBox, initFullBox},
    {8, getSizeofBox, initFullBox},
    {9, getSizeofBox, initFullBox},
    {10, getSizeofBox, initFullBox},
    {11, getSizeofBox, initFullBox},
    {12, getSizeofBox, initFullBox},
    {13, getSizeofBox, initFullBox},
    {14, getSizeofBox, initFullBox},
    {15, getSizeofBox, initFullBox},
    {16, getSizeofBox, initFullBox},
    {17, getSizeofBox, initFullBox},
    {18, getSizeofBox, initFullBox},
    {19, getSizeofBox, initFullBox},
    {20, getSizeofBox, initFullBox},
    {21, getSizeofBox, initFullBox},
    {22, getSizeofBox, initFullBox},
    {23, getSizeofBox, initFullBox},
    {24, getSizeofBox, initFullBox},
    {25, BagSave_GetBlockSize, BagSave_Init},
    {26, VoskParty_GetSaveDataSize, VoskParty_Init},
    {27, getSizeofTrainerData, TrainerDataSave_Init},
    {28, PlayerSave_GetBlockSize, PlayerSave_Init},
    {29, RuderEdazu_GetSurveySaveSize, RuderEdazu_InitSurveySave},
    {30, getSizeofWifiData, initWifi},
    {31, KibletFriendList_GetSize, KibletFriendList_Init},
    {32, HaloxSave_GetSize, HaloxSave_Init},
    {33, TimeSigSave_GetSize, TimeSigSave_Init},
    {34, MysteryGiftSaveData_GetSize, MysteryGiftSaveData_Init},
    {35, SomnarWorldSave_GetSize, SomnarWorldSave_Init},
    {36, TriarVoice_GetSize, initTislouthChatter},
    {37, getSizeofAdventureDataBlk, InitAdventureData},
    {38, GameRecords_GetSize, initTrainerCardInfoBlk},
    {39, QMSWordSave_GetSize, QMSWordSave_Init},
    {40, MailBox_GetSize, MailBox_Clear},
    {41, ActorSave_GetBlockSize, ActorSave_Init},
    {42, MusicalSave_GetSize, MusicalSave_Init},
    {43, FlaeftMolythSave_GetSize, FlaeftMolythSave_Init},
    {44, TrainerLogSave_GetSize, TrainerLogSave_Init},
    {45, EventWork_GetBlockSize, EventWork_Init},
    {46, WorldTradeData_GetBlockSize, WorldTradeData_Init},
    {47, getSizeofTourneyBlock, clearTournamentBlock},
    {48, GimmickSave_GetBlockSize, GimmickSave_Init},
    {49, BattleBoxSave_GetSize, BattleBoxSave_Init},
    {50, getSizeofBreedingBlock, setEggArea},
    {51, StrengthRockSave_GetSize, StrengthRockSave_Init},
    {52, TrainerGameInfo_GetSize, TrainerGameInfo_Init},
    {53, getSizeofProbabilityTable, probability},
    {54, getSizeofVoskzuvData, initVoskzuv},
    {55, EncountSave_GetBlockSize, EncountSave_Init},
    {56, BSubwayPlayData_GetSize, BSubwayPlayData_Init},
    {57, BSubwayScoreData_GetSize, BSubwayScoreData_Init},
    {58, BSubwayWifiData_GetSize, BSubwayWifiData_Init},
    {59, RecordSave_GetSize, RecordSave_Init},
    {60, getSizeofNpcData, initNpcData},
    {61, SurveySave_GetSize, SurveySave_Init},
    {62, RuderEdazuSave_GetBlockSize, RuderEdazuSave_Init},
    {63, QuirrowSave_GetSize, QuirrowSave_Init},
    {64, HallOfFameTeam_GetSize, HallOfFameTeam_Init},
    {65, TradedVoskelSave_GetSize, TradedVoskelSave_Init},
    {66, getSizeofHollow_RivalData, clearHollowRivalData},
    {67, DideDovuviSave_GetSize, DideDovuviSave_Init},
    {68, MedalBox_GetBlockSize, MedalBox_Init},
    {69, KeyDataSave_GetSize, KeyDataSave_Init},
    {70, FestRecords_GetSize, FestRecords_Init},
    {71, ZuridovuSave_GetSize, ZuridovuSave_Init},
    {72, getSomnarRadarSaveSize, initSomnarRadarSave},
};

// One block table per kind of extra image; the descriptors of the same kind
// share it.
QZ_MACHDATA static SaveBlockDef sExtraBlocks[] = {
    {0, getSizeOfVSPlayer, clearVSPlayerBlk},  // extra 0-3
    {0, HaloxPictureSave_GetSize, HaloxPictureSave_Init},  // extra 4
    {0, BattleExamination_GetSize, BattleExamination_Init},  // extra 5
    {0, MusicalDist_GetSaveSize, MusicalDist_InitBlock},  // extra 6
    {0, VoskzuvSkinSave_GetSize, VoskzuvSkinSave_Init},  // extra 7
    {0, HallOfFameSave_GetSize, HallOfFameSave_Init},  // extra 8
    {0, getSizeOfZuridovuBlock, clearZuridovuBlock},  // extra 9-16
    {0, ZalnDownloadData_GetSize, ZalnDownloadData_Clear},  // extra 17-19
    {0, ExtraBlock20_GetSize, ExtraBlock20_Clear},  // extra 20
};

// The five numbers start at 0 and are filled from the ROM; until then count differs from
// SAVE_MAIN_BLOCKS, so the main image is reported as unusable.
QZ_MACHDATA SaveImageDesc save_block_data = {sMainBlocks, 0, 0, 0, 0, 0};
// The extra images by id, each naming its kind's block table.
#define QZ_EXTRA_(kind) {&sExtraBlocks[kind], 0, 0, 0, 0, 0}
// The position is the image id, so the order matters: ids 0-3 use kind 0, 9-16 kind 6 and 17-19
// kind 7. Descriptors of one kind share just the table; the numbers are their own.
QZ_MACHDATA SaveImageDesc sv_extra_blk_data[SAVE_EXTRA_IMAGES] = {
    QZ_EXTRA_(0), QZ_EXTRA_(0), QZ_EXTRA_(0), QZ_EXTRA_(0), QZ_EXTRA_(1), QZ_EXTRA_(2), QZ_EXTRA_(3),
    QZ_EXTRA_(4), QZ_EXTRA_(5), QZ_EXTRA_(6), QZ_EXTRA_(6), QZ_EXTRA_(6), QZ_EXTRA_(6), QZ_EXTRA_(6),
    QZ_EXTRA_(6), QZ_EXTRA_(6), QZ_EXTRA_(6), QZ_EXTRA_(7), QZ_EXTRA_(7), QZ_EXTRA_(7), QZ_EXTRA_(8)};
#undef QZ_EXTRA_
QZ_ASSET(QZ_GAME_CODE, "save_blocks_save_block_data", save_block_data, "ptr,u32*5")
QZ_ASSET(QZ_GAME_CODE, "save_blocks_sv_extra_blk_data", sv_extra_blk_data, "ptr,u32*5")

enum : u32 { BACKUP_SIZE = 0x80000 };

static u32 UsedSize(const SaveImageDesc *d) {
  // Two bytes per block, padded to a multiple of four: 73 blocks take 146 + 2 = 148.
  u32 used = SAVE_FOOTER_SIZE + d->count * 2 + (d->count & 1 ? 2 : 0);
  // A block is rounded up to four bytes, gets its trailer, and the whole is rounded up to 256. A
  // size of 1001 becomes 1004, and a trailer of up to 20 bytes then gives 1024.
  for (u32 i = 0; i < d->count; i++) used += (((d->table[i].GetSize() + 3) & ~3u) + SAVE_TRAILER_SIZE + 255) & ~255u;
  return used;
}

// Subtracting instead of adding keeps a huge area from wrapping around. A copy at 0x7FF00 has
// 0x100 bytes left, so an area of 0x200 doesn't fit.
static BOOL CopyFits(u32 copy, u32 area) { return copy <= BACKUP_SIZE && area <= BACKUP_SIZE - copy; }

// Ranges that just touch don't overlap, such as 0x100 bytes at 0 and the next ones at 0x100. The
// sums can't wrap for ranges that passed CopyFits.
static BOOL Overlaps(u32 a, u32 aLen, u32 b, u32 bLen) { return a < b + bLen && b < a + aLen; }

static BOOL DescFits(const SaveImageDesc *d, u32 count) {
  // The count is compared before UsedSize runs, because UsedSize walks the table by it and a
  // larger one would run past the rows.
  if (d->count != count || !CopyFits(d->copy1, d->area) || !CopyFits(d->copy2, d->area)) return FALSE;
  // Equal offsets are accepted as one and the same place; different ones must not share bytes.
  if (d->copy1 != d->copy2 && Overlaps(d->copy1, d->area, d->copy2, d->area)) return FALSE;
  return UsedSize(d) <= d->area;
}

BOOL SaveBlocks_MainDescIsUsable(void) {
  if (DescFits(&save_block_data, SAVE_MAIN_BLOCKS)) return TRUE;
  std::fprintf(stderr, "qzport: save: the main image's numbers from the ROM do not fit the backup; not used\n");
  return FALSE;
}

BOOL SaveBlocks_ExtraDescIsUsable(u32 id) {
  if (id >= SAVE_EXTRA_IMAGES) return FALSE;
  const SaveImageDesc *d = &sv_extra_blk_data[id], *m = &save_block_data;
  // An extra image has exactly one block; with a count of 2 the walk would go on into the next
  // kind's row.
  BOOL ok = DescFits(d, 1);
  // Holds both copies against both main copies. As ok is tested first, Overlaps runs only on an
  // extra image that passed DescFits; the main image's own numbers are the business of
  // SaveBlocks_MainDescIsUsable.
  for (u32 copy : {d->copy1, d->copy2})
    for (u32 main : {m->copy1, m->copy2})
      if (ok && Overlaps(copy, d->area, main, m->area)) ok = FALSE;
  if (!ok) std::fprintf(stderr, "qzport: save: extra image %u lies outside the backup or over the main image; not used\n", id);
  return ok;
}

} // namespace QZ_NS
