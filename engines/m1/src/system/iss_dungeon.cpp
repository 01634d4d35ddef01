// The dungeon subsystem: in a listed dungeon zone the music's tempo and
// pitch follow the season.
#include "m1/iss.h"

#include "qvssnd/qvssnd.h"

#include "m1/game_data.h"
#include "m1/snd.h"

namespace QZ_NS {

// Loads a table of zones, each with a pitch and a tempo per season, and puts the present zone's
// row on the playing BGM. A zone request only stores a number; the next update while enabled
// compares it with the applied zone and looks up the row. Enabling applies the last applied zone
// again at once, and a pending request follows at the next update.
enum : u32 {
  ENTRY_PITCH_AT = 4,
  ENTRY_TEMPO_AT = 12,
  ALL_TRACKS = 0xFFFF,
  PITCHED_TRACKS = 0xFCFF,  // all but tracks 8 and 9
};

ISSDungeonSys *ISSDungeonSys_Create(GameData *gd, PlayerState *player, HeapID heap) {
  auto *sys = (ISSDungeonSys *)QJL_HeapAllocate(heap, sizeof(ISSDungeonSys), TRUE, __FILE_NAME__, __LINE__);
  sys->heap = heap;
  sys->player = player;
  sys->gameData = gd;
  sys->zone = sys->requestedZone = ISS_ZONE_ID_NONE;
  u8 *raw = ISS_ReadMemberHeads(ARC_ISS_DUNGEON, ISS_DUNGEON_ENTRY_BYTES, heap, &sys->list.count);
  // The extra byte keeps the size above zero when the table is empty.
  sys->list.entries =
      (ISSDungeon *)QJL_HeapAllocate(heap, sys->list.count * sizeof(ISSDungeon) + 1, TRUE, __FILE_NAME__, __LINE__);
  for (u32 i = 0; i < sys->list.count; i++) {
    const u8 *r = raw + ISS_DUNGEON_ENTRY_BYTES * i;
    ISSDungeon &e = sys->list.entries[i];
    e.zone = ISS_Get16(r);
    for (u32 s = 0; s < ISS_SEASONS; s++) {
      // The cast makes the pitch signed, so bytes FF FF mean -1. Season 2 has its pitch at byte 8
      // and its tempo at byte 16.
      e.pitch[s] = (s16)ISS_Get16(r + ENTRY_PITCH_AT + 2 * s);
      e.tempo[s] = ISS_Get16(r + ENTRY_TEMPO_AT + 2 * s);
    }
  }
  QJL_HeapFree(raw);
  return sys;
}

void ISSDungeonSys_Free(ISSDungeonSys *sys) {
  QJL_HeapFree(sys->list.entries);
  QJL_HeapFree(sys);
}

static const ISSDungeon *EntryOf(const ISSDungeonSys *sys, u16 zone) {
  for (u32 i = 0; i < sys->list.count; i++)
    if (sys->list.entries[i].zone == zone) return &sys->list.entries[i];
  return nullptr;
}

// A season past the four an entry holds sets nothing.
void ISSDungeon_SetSeason(const ISSDungeon *entry, u32 season) {
  if (season >= ISS_SEASONS) return;
  QJL_SndBGMSetParams(ALL_TRACKS, entry->tempo[season], -1, 0);
  QVS_SndPlayerSetTrackPitch(QJL_SndBGMGetHandle(), PITCHED_TRACKS, entry->pitch[season]);
}

void ISSDungeonSys_ChangeZone(ISSDungeonSys *sys, u16 zone) {
  sys->zone = zone;
  // An unlisted zone leaves entry null, and the tempo and pitch last set stay on the BGM.
  sys->entry = EntryOf(sys, zone);
  if (sys->entry) ISSDungeon_SetSeason(sys->entry, GameData_GetSeason(sys->gameData));
}

void ISSDungeonSys_Enable(ISSDungeonSys *sys) {
  if (sys->enabled) return;
  sys->enabled = 1;
  ISSDungeonSys_ChangeZone(sys, sys->zone);
}

// Only stops updates from applying requests; what was already set on the BGM is not undone.
void ISSDungeonSys_Disable(ISSDungeonSys *sys) { sys->enabled = 0; }

void ISSDungeonSys_Update(ISSDungeonSys *sys) {
  if (sys->enabled && sys->requestedZone != sys->zone) ISSDungeonSys_ChangeZone(sys, sys->requestedZone);
}

void ISSDungeonSys_ReqChangeZone(ISSDungeonSys *sys, u16 zone) { sys->requestedZone = zone; }
BOOL ISSDungeonSys_IsEnabled(const ISSDungeonSys *sys) { return sys->enabled != 0; }
BOOL ISSDungeonSys_IsZoneRegist(const ISSDungeonSys *sys, u16 zone) { return EntryOf(sys, zone) != nullptr; }

} // namespace QZ_NS
