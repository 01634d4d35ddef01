// The dungeon part: in a listed dungeon zone the music's tempo and pitch
// follow the season.
#include "qvssnd/qvssnd.h"

#include "m2/iss.h"

namespace QZ_NS {

enum : u32 {
  ENTRY_ZONE = 0,
  ENTRY_PITCH = 2,
  ENTRY_TEMPO = 6,
  SEASONS = 4,
  ALL_TRACKS = 0xFFFF,
  PITCHED_TRACKS = 0xFCFF,  // all but tracks 8 and 9
};

ISSDungeonSys *ISSDungeonSys_Create(GameData *data, PlayerState *player, HeapID heap) {
  ISSDungeonSys *sys = (ISSDungeonSys *)QJL_HeapAlloc(heap, sizeof(ISSDungeonSys), TRUE);
  sys->heap = heap;
  sys->player = player;
  sys->gameData = data;
  sys->currentZone = sys->requestedZone = ISS_ZONE_ID_NONE;
  // Members too short for an entry are left out.
  u8 *raw = ISS_ReadMemberHeads(ARC_ISS_DUNGEON, ISS_DUNGEON_ENTRY_BYTES, (HeapID)(heap | HEAPID_TAIL),
                                &sys->entryCount);
  sys->entries = (ISSDungeonEntry *)QJL_HeapAlloc(heap, sys->entryCount * sizeof(ISSDungeonEntry), TRUE);
  for (u32 i = 0; i < sys->entryCount; i++)
    for (u32 v = 0; v < ISS_DUNGEON_ENTRY_VALUES; v++)
      sys->entries[i].values[v] = ISS_Read16(raw + ISS_DUNGEON_ENTRY_BYTES * i + 2 * v);
  QJL_HeapFree(raw);
  return sys;
}

void ISSDungeonSys_Free(ISSDungeonSys *sys) {
  ISSDungeonSys_Disable(sys);
  QJL_HeapFree(sys->entries);
  QJL_HeapFree(sys);
}

static const ISSDungeonEntry *EntryOf(const ISSDungeonSys *sys, u16 zone) {
  for (u32 i = 0; i < sys->entryCount; i++)
    if ((s16)sys->entries[i].values[ENTRY_ZONE] == (s16)zone) return &sys->entries[i];
  return nullptr;
}

// Sets the season's tempo and pitch for the current zone; music of a zone
// without an entry is left as it is.
static void Apply(ISSDungeonSys *sys) {
  sys->current = EntryOf(sys, sys->currentZone);
  if (!sys->current) return;
  // A season past the four the entry holds reads as none.
  u32 season = GameData_GetSeason(sys->gameData);
  if (season >= SEASONS) return;
  QJL_SndBGMSetParams(ALL_TRACKS, sys->current->values[ENTRY_TEMPO + season], -1, 0);
  QVS_SndPlayerSetTrackPitch(QJL_SndBGMGetHandle(), PITCHED_TRACKS, (s16)sys->current->values[ENTRY_PITCH + season]);
}

void ISSDungeonSys_Update(ISSDungeonSys *sys) {
  if (!sys->enabled || sys->requestedZone == sys->currentZone) return;
  sys->currentZone = sys->requestedZone;
  Apply(sys);
}

void ISSDungeonSys_Enable(ISSDungeonSys *sys) {
  if (sys->enabled) return;
  sys->enabled = 1;
  Apply(sys);
}

void ISSDungeonSys_Disable(ISSDungeonSys *sys) { sys->enabled = 0; }

void ISSDungeonSys_ReqChangeZone(ISSDungeonSys *sys, u16 zone) { sys->requestedZone = zone; }

BOOL ISSDungeonSys_IsEnabled(const ISSDungeonSys *sys) { return sys->enabled != 0; }

BOOL ISSDungeonSys_IsZoneRegist(const ISSDungeonSys *sys, u16 zone) { return EntryOf(sys, zone) != nullptr; }

} // namespace QZ_NS
