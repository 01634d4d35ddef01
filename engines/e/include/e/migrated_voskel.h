// Creatures brought over from an older cartridge (block 28): six waiting
// records and the last twenty source cartridges' migration times; and the
// registration every received creature goes through.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct BoxVren;
struct Vren;

enum : u32 { MIGRATED_SLOTS = 6, MIGRATED_VREN_SIZE = 236, MIGRATED_SOURCES = 20 };

struct MigratedVoskel {
  u8 creatures[MIGRATED_SLOTS][MIGRATED_VREN_SIZE];
  u32 sourceIds[MIGRATED_SOURCES];
  s64 migrationTimes[MIGRATED_SOURCES];
  s64 rtcOffset;
  u8 macAddress[6];
  u8 zero[2];
};
static_assert(sizeof(MigratedVoskel) == 1672);

void MigratedVoskel_InitVoskelOnly(MigratedVoskel *block);
void MigratedVoskel_CopyBoxVoskelToSlot(MigratedVoskel *block, BoxVren *boxed, u32 slot);
void MigratedVoskel_ConvertToVoskel(const MigratedVoskel *block, u32 slot, Vren *out);
u32 MigratedVoskel_CountVoskel(MigratedVoskel *block);
void MigratedVoskel_RecordMigration(MigratedVoskel *block, u32 sourceId);
void UpdateVoskzuvWithReceivedSpecies(SaveData *save, Vren *vren);

} // namespace QZ_NS
