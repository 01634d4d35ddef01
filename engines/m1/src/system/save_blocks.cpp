// The save's block table in its order and sizes, and the descriptors of the
// main save and the nine extra blocks.
#include <cstdio>
#include <initializer_list>

#include "host/asset.h"
#include "mi/mi_memory.h"
#include "base/machine_mem.h"

#include "m1/adventure_data.h"
#include "m1/bag_save.h"
#include "m1/battle_box.h"
#include "m1/battle_rec.h"
#include "m1/box_save.h"
#include "m1/chatter_save.h"
#include "m1/cindrelspire.h"
#include "m1/day_care.h"
#include "m1/event_work.h"
#include "m1/gift_save.h"
#include "m1/hall_of_fame.h"
#include "m1/halox_save.h"
#include "m1/mail_data.h"
#include "m1/misc_save.h"
#include "m1/musical_save.h"
#include "m1/player_info.h"
#include "m1/player_save.h"
#include "m1/qms_data.h"
#include "m1/record.h"
#include "m1/regulation.h"
#include "m1/save_control.h"
#include "m1/shortcut_save.h"
#include "m1/somnar_world.h"
#include "m1/subway_save.h"
#include "m1/survey_save.h"
#include "m1/time_sig_save.h"
#include "m1/trainer_log.h"
#include "m1/vsk.h"
#include "m1/wifi_list.h"
#include "m1/voskzuv.h"
#include "m1/world_trade_data.h"

namespace QZ_NS {

// Lists, for the main save and for the extra saves, each block's size function and initialiser,
// and wraps those tables in the descriptors that SaveData_Init opens. SaveData_InitTable walks a
// descriptor's rows in order, asking each row for its size and adding up the offsets;
// runSaveBlkInitializers later calls the initialisers over the same rows. An extra descriptor also
// has to pass SaveBlocks_ExtraDescIsUsable each time it is opened, which weighs it against the
// main descriptor.
QZ_MACHDATA char save_blocks_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "save_blocks_sFileName", save_blocks_sFileName, "u8")

// The field actor system's save area starts all ones.
static u32 FieldActorAreaSize(void) { return 360; }
// The area is zeroed before this runs, so the fill is what makes it ones. The 360 here has to stay
// equal to FieldActorAreaSize, or the fill would stop short or run into the block's own counter
// and CRC.
static void FieldActorAreaInit(void *block) { MIi_CpuClear32(0xFFFFFFFF, block, 360); }
// The downloaded musical program's area is taken as it is.
static void MusicalDistAreaInit(void *area) { MusicalDist_InitBlock(area); }

// With a null initialiser the block just keeps the zeros runSaveBlkInitializers puts there, but
// its size still shifts the offset of the blocks after it.
#define QZ_PENDING_(id, size) {id, SaveBlock_PendingSize<size>, nullptr}
#define QZ_BOX_(id) {id, getSizeofBox, initFullBox}
// A row's id must equal its index, which SaveData_InitTable asserts. Offsets are running sums, so
// a changed size can move the blocks behind it, and a changed total fails the footer's size check,
// making old saves load as absent.
QZ_MACHDATA static SaveBlockDef sMainBlocks[SAVE_MAIN_BLOCKS] = {
    {0, BoxMainSave_GetBlockSize, BoxMainSave_Init},
    QZ_BOX_(1), QZ_BOX_(2), QZ_BOX_(3), QZ_BOX_(4), QZ_BOX_(5), QZ_BOX_(6), QZ_BOX_(7), QZ_BOX_(8),
    QZ_BOX_(9), QZ_BOX_(10), QZ_BOX_(11), QZ_BOX_(12), QZ_BOX_(13), QZ_BOX_(14), QZ_BOX_(15), QZ_BOX_(16),
    QZ_BOX_(17), QZ_BOX_(18), QZ_BOX_(19), QZ_BOX_(20), QZ_BOX_(21), QZ_BOX_(22), QZ_BOX_(23), QZ_BOX_(24),
    {25, BagSave_GetBlockSize, BagSave_Init}, {26, VoskParty_GetSaveDataSize, VoskParty_Init}, {27, getSizeofTrainerData, TrainerDataSave_Init}, {28, PlayerSave_GetBlockSize, PlayerSave_Init},
    {29, Cindrelspire_GetSurveySaveSize, Cindrelspire_InitSurveySave}, {30, WifiList_GetSize, initWifi}, {31, KibletFriendList_GetSize, KibletFriendList_Init}, {32, HaloxSave_GetSize, HaloxSave_Init},
    {33, TimeSigSave_GetSize, TimeSigSave_Init}, {34, MysteryGiftSaveData_GetSize, MysteryGiftSaveData_Init}, {35, SomnarWorldSave_GetSize, SomnarWorldSave_Init}, {36, ChatterSave_GetSize, initTislouthChatter},
    {37, getSizeofAdventureDataBlk, initAdventureDataBlk}, {38, GameRecords_GetSize, initTrainerCardInfoBlk}, {39, QMSWordSave_GetSize, QMSWordSave_Init}, {40, MailBox_GetSize, MailBox_Init},
    QZ_PENDING_(41, 5120), {42, MusicalSave_GetSize, MusicalSave_Init}, {43, VisitorTownSave_GetSize, VisitorTownSave_Init}, {44, TrainerLogSave_GetSize, TrainerLogSave_Init},
    {45, EventWork_GetBlockSize, EventWork_Init}, {46, WorldTradeData_GetBlockSize, WorldTradeData_Init}, {47, getSizeofTourneyBlock, clearTournamentBlock}, {48, GimmickSave_GetBlockSize, GimmickSave_Init},
    {49, BattleBoxSave_GetSize, BattleBoxSave_Init}, {50, getSizeofBreedingBlock, setEggArea}, {51, FieldActorAreaSize, FieldActorAreaInit}, {52, TrainerGameInfo_GetSize, TrainerGameInfo_Init},
    {53, getSizeofProbabilityTable, probability}, {54, ShortcutSave_GetSize, ShortcutSave_Init}, {55, getSizeofVoskzuvData, initVoskzuv}, {56, EncountSave_GetBlockSize, EncountSave_Init},
    {57, BSubwayPlayData_GetSize, BSubwayPlayData_Init}, {58, BSubwayScoreData_GetSize, BSubwayScoreData_Init}, {59, BSubwayWifiData_GetSize, BSubwayWifiData_Init}, {60, RecordSave_GetSize, RecordSave_Init},
    {61, getSizeofNpcData, initNpcData}, {62, HaloxPhrases_GetSize, HaloxPhrases_Init}, {63, SurveySave_GetSize, SurveySave_Init}, {64, CindrelspireSave_GetBlockSize, CindrelspireSave_Init},
    {65, QuirrowSave_GetSize, QuirrowSave_Init}, {66, HallOfFameTeam_GetSize, HallOfFameTeam_Init}, {67, TradedVoskelSave_GetSize, TradedVoskelSave_Init}, {68, getSizeofHollow_RivalData, clearHollowRivalData},
};
#undef QZ_BOX_

// Each extra block's one-row table.
QZ_MACHDATA static SaveBlockDef sExtraBlocks[SAVE_EXTRA_BLOCKS] = {
    {0, getSizeOfVSPlayer, clearVSPlayerBlk}, {0, getSizeOfVSPlayer, clearVSPlayerBlk},
    {0, getSizeOfVSPlayer, clearVSPlayerBlk}, {0, getSizeOfVSPlayer, clearVSPlayerBlk},
    {0, HaloxPictureSave_GetSize, HaloxPictureSave_Init},  {0, BattleExamination_GetSize, BattleExamination_Init},
    {0, MusicalDist_GetSaveSize, MusicalDistAreaInit}, {0, VoskZuvSkin_GetSize, VoskZuvSkin_Init}, {0, HallOfFameSave_GetSize, HallOfFameSave_Init},
};
#undef QZ_PENDING_

QZ_MACHDATA SaveImageDesc save_blocks_save_block_data = {sMainBlocks, SAVE_MAIN_BLOCKS, 0, 0, 0, 0};
// Gives each extra block a save of its own with a single row, so its block number is 0 and its CRC
// table takes 4 bytes: 2 for the entry and 2 to pad it.
#define QZ_EXTRA_(i) {&sExtraBlocks[i], 1, 0, 0, 0, 0}
QZ_MACHDATA SaveImageDesc save_blocks_sv_extra_blk_data[SAVE_EXTRA_BLOCKS] = {
    QZ_EXTRA_(0), QZ_EXTRA_(1), QZ_EXTRA_(2), QZ_EXTRA_(3), QZ_EXTRA_(4),
    QZ_EXTRA_(5), QZ_EXTRA_(6), QZ_EXTRA_(7), QZ_EXTRA_(8)};
#undef QZ_EXTRA_
QZ_ASSET(QZ_GAME_CODE, "save_blocks_save_block_data", save_blocks_save_block_data, "ptr,u32*5")
QZ_ASSET(QZ_GAME_CODE, "save_blocks_sv_extra_blk_data", save_blocks_sv_extra_blk_data, "ptr,u32*5")

enum : u32 { OUTSIDE_SAVE_AREA = 0x7F800 };

// Half-open ranges: 0x1000 with length 0x1000 only touches 0x2000 and doesn't overlap it. The
// 64-bit sums can't wrap for 32-bit inputs.
static BOOL Overlaps(u64 a, u64 aLen, u64 b, u64 bLen) { return a < b + bLen && b < a + aLen; }

BOOL SaveBlocks_ExtraDescIsUsable(u32 extra) {
  if (extra >= SAVE_EXTRA_BLOCKS) return FALSE;
  const SaveImageDesc *d = &save_blocks_sv_extra_blk_data[extra], *m = &save_blocks_save_block_data;
  // The layout calls GetSize through this table, so the descriptor must still point at its own row
  // and claim just that one.
  BOOL ok = d->count == 1 && d->table == &sExtraBlocks[extra];
  for (u32 copy : {d->copy1, d->copy2}) {
    // Ending exactly at the limit passes: 0x7F000 with an area of 0x800 reaches 0x7F800, while
    // 0x801 is refused.
    if ((u64)copy + d->area > OUTSIDE_SAVE_AREA) ok = FALSE;
    for (u32 main : {m->copy1, m->copy2})
      if (Overlaps(copy, d->area, main, m->area)) ok = FALSE;
  }
  // One line is printed however many of the tests failed, and again at each refused opening.
  if (!ok)
    std::fprintf(stderr,
                 "qzport: save: extra block %u (copies at 0x%X and 0x%X, area %u) lies past the backup memory, "
                 "over the main save or the outside-save area; not used\n",
                 extra, d->copy1, d->copy2, d->area);
  return ok;
}

} // namespace QZ_NS
