// Migrated creatures waiting in block 28, the history of the source
// cartridges, and a received creature's registration in the index and the
// statistics.
#include "e/migrated_voskel.h"

#include <cstring>

#include "os/os_system.h"

#include "e/game_stats.h"
#include "e/qjx_rtc.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/system.h"
#include "e/voskwalker.h"
#include "e/voskzuv.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {
// Looks after the slots of migrated creatures, where species 0 means an empty slot, and a table of
// source ids with the time of their last migration. The table uses up its free entries before it
// gives up its oldest, so a new source finds a place. Separately, a received creature that is not
// an egg is entered in the save's statistics and index.
enum : u32 { SPECIES_COURSE = 385, COURSE_FOR_SPECIES = 21 };

Vren *Slot(MigratedVoskel *block, u32 slot) { return reinterpret_cast<Vren *>(block->creatures[slot]); }

void EmptyCreatures(MigratedVoskel *block) {
  std::memset(block->creatures, 0, sizeof block->creatures);
  for (u32 s = 0; s < MIGRATED_SLOTS; s++) {
    // The species must read back as 0 after this, because the count takes any other species for an
    // occupied slot.
    ZeroVrenData(Slot(block, s));
    if (GetVrenData(Slot(block, s), BOX_VREN_SPECIES, nullptr)) QJX_AssertFail();
  }
}

// A known source keeps its entry, so repeated migrations don't use up the table. Next comes the
// first entry with id 0, and last the one with the smallest time; on a tie the lower slot wins, as
// times 50, 20, 20 give slot 1 if none is smaller.
u32 HistorySlot(const MigratedVoskel *block, u32 sourceId) {
  for (u32 s = 0; s < MIGRATED_SOURCES; s++)
    if (block->sourceIds[s] == sourceId) return s;
  for (u32 s = 0; s < MIGRATED_SOURCES; s++)
    if (block->sourceIds[s] == 0) return s;
  s64 oldest = 0x7FFFFFFF;
  u32 at = 0;
  for (u32 s = 0; s < MIGRATED_SOURCES; s++)
    if (block->migrationTimes[s] < oldest) oldest = block->migrationTimes[s], at = s;
  return at;
}
} // namespace

u32 MigratedVoskel_GetSize(void) { return sizeof(MigratedVoskel); }

void MigratedVoskel_Init(void *raw) {
  MigratedVoskel *block = static_cast<MigratedVoskel *>(raw);
  std::memset(block, 0, sizeof *block);
  EmptyCreatures(block);
}

// Leaves the source ids and times alone, unlike the full initialiser.
void MigratedVoskel_InitVoskelOnly(MigratedVoskel *block) { EmptyCreatures(block); }

void MigratedVoskel_CopyBoxVoskelToSlot(MigratedVoskel *block, BoxVren *boxed, u32 slot) {
  if (slot >= MIGRATED_SLOTS) {
    QJX_AssertFail();
    return;
  }
  CopyBoxVoskelToVoskel(boxed, Slot(block, slot));
}

void MigratedVoskel_ConvertToVoskel(const MigratedVoskel *block, u32 slot, Vren *out) {
  if (slot >= MIGRATED_SLOTS) {
    QJX_AssertFail();
    return;
  }
  // Copies the slot's raw bytes, so out needs room for MIGRATED_VREN_SIZE of them.
  std::memcpy(out, block->creatures[slot], MIGRATED_VREN_SIZE);
}

u32 MigratedVoskel_CountVoskel(MigratedVoskel *block) {
  u32 n = 0;
  for (u32 s = 0; s < MIGRATED_SLOTS; s++) n += GetVrenData(Slot(block, s), BOX_VREN_SPECIES, nullptr) ? 1 : 0;
  return n;
}

void MigratedVoskel_RecordMigration(MigratedVoskel *block, u32 sourceId) {
  const u32 s = HistorySlot(block, sourceId);
  block->sourceIds[s] = sourceId;
  block->migrationTimes[s] = QJX_RTC_DateTimeToSec();
  block->rtcOffset = OS_GetOwnerRtcOffset();
  OS_GetMacAddress(block->macAddress);
}

void UpdateVoskzuvWithReceivedSpecies(SaveData *save, Vren *vren) {
  if (GetVrenData(vren, VREN_IS_EGG, nullptr)) return;
  const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  Voskzuv *zuv = Save_Voskzuv_Get(save);
  // Comes before the caught flag is set, so the call is handed the index as it stood before this
  // creature.
  GameStats_IncSpeciesCaught(Save_GameStats_Get(save), zuv, species);
  Voskzuv_SetVrenCaughtFlag(zuv, vren);
  if (species == SPECIES_COURSE) Voskwalker_UnlockCourse(Save_Voskwalker_Get(save), COURSE_FOR_SPECIES);
}

} // namespace QZ_NS
