// The shared forest's luminance table. The visit mode and the zone's flag
// choose one of four files; the zone's area and the season choose the entry.
#include "m1/field_palace_sys.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/services.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Picks a brightness filter once, when the system is created, and keeps it for the system's life.
// FieldPalaceSys_InitPostFX finds the file from the visit mode and event flag, and
// FieldPalaceSys_LoadLuminanceTable copies one entry's levels out of it. The copy belongs to the
// system and is freed with it. In an ordinary zone, without a communication system or in the
// player's own world nothing is loaded.
QZ_MACHDATA TessariWorldZone TESSARI_WORLD_ZONES[TESSARI_WORLD_ZONE_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_palace_sys_TESSARI_WORLD_ZONES", TESSARI_WORLD_ZONES, nullptr)

namespace {

enum : u32 { VISIT_NONE = 0, VISIT_EDITION_20 = 1, VISIT_EDITION_21 = 2 };

// The entry's area key: areas 0-5 give 1, 6-9 give 2, and on by fours.
u16 AreaKey(u32 zone) { return (u16)(((s32)ZoneData_GetAreaID(zone) - 2) / 4 + 1); }

// PALACE_ANY in the entry fits whatever is wanted.
bool Matches(u8 value, u32 wanted) { return value == PALACE_ANY || value == wanted; }

}  // namespace

FieldPalaceSys *FieldPalaceSys_Create(HeapID heap, GSYS *gsys, Field *field, u32 zone) {
  auto *sys = (FieldPalaceSys *)QJL_HeapAllocate(heap, sizeof(FieldPalaceSys), TRUE, __FILE_NAME__, __LINE__);
  sys->gsys = gsys;
  sys->field = field;
  FieldPalaceSys_InitPostFX(sys, zone, heap);
  return sys;
}

void FieldPalaceSys_Free(FieldPalaceSys *sys) {
  if (!sys) return;
  if (sys->luminanceTable) QJL_HeapFree(sys->luminanceTable);
  QJL_HeapFree(sys);
}

// The table stays the system's; null means there is no filter to apply.
const u8 *FieldPalaceSys_GetLuminanceTable(FieldPalaceSys *sys) { return sys ? sys->luminanceTable : nullptr; }

// TRUE is the default: only a listed zone whose flag is clear gives FALSE.
BOOL FieldPalaceSys_CheckEventFlag(GameData *gd, u32 zone) {
  if (!GetZoneIsTessariAny(zone)) return TRUE;
  for (const TessariWorldZone &z : TESSARI_WORLD_ZONES)
    if (z.zone == zone) return EventWork_FlagGet(GameData_GetEventWork(gd), z.flag) ? TRUE : FALSE;
  return TRUE;
}

void FieldPalaceSys_InitPostFX(FieldPalaceSys *sys, u32 zone, HeapID heap) {
  GameCommSys *comm = GSYS_GetGameCommSystem(sys->gsys);
  if (!GetZoneIsTessariAny(zone) || !comm) return;
  GameData *gd = GSYS_GetGameData(sys->gsys);
  const BOOL flag = FieldPalaceSys_CheckEventFlag(gd, zone);
  u32 file;
  switch (getVisitedWorldMode(comm, gd)) {
    case VISIT_EDITION_21: file = flag ? 1 : 0; break;
    case VISIT_EDITION_20: file = flag ? 3 : 2; break;
    default: return;  // the own world, or a world of another game: no filter
  }
  FieldPalaceSys_LoadLuminanceTable(sys, file, zone, (u8)getSeasonFromPlayerData(comm), heap);
}

void FieldPalaceSys_LoadLuminanceTable(FieldPalaceSys *sys, u32 file, u32 zone, u8 season, HeapID heap) {
  u32 length = 0;
  auto *data = (const u8 *)QJL_ArcSysReadHeapNewLZGetLen(PALACE_LUMINANCE_ARCHIVE, file, TRUE,
                                                         (HeapID)(heap | HEAPID_TAIL), &length);
  if (!data) return;
  // The division drops an incomplete entry at the end of the file.
  const u32 entries = length / PALACE_LUMINANCE_ENTRY_SIZE;
  if (entries == 0) {
    QJL_HeapFree((void *)data);
    return;
  }
  // The key's division is signed, so area 0 gives -2 / 4 = 0 and lands in group 1; unsigned, it
  // would wrap to a huge number.
  const u16 key = AreaKey(zone);
  // Entry 0 is the fallback, so the search starts at 1 and 0 doubles as "nothing found yet". The
  // first match wins: if entries 2 and 5 both fit, 2 is taken.
  u32 chosen = 0;
  for (u32 i = 1; i < entries && chosen == 0; i++) {
    const u8 *e = data + i * PALACE_LUMINANCE_ENTRY_SIZE;
    if (Matches(e[0], key) && Matches(e[1], season)) chosen = i;
  }
  sys->luminanceTable = (u8 *)QJL_HeapAllocate(heap, PALACE_LUMINANCE_LEVELS, FALSE, __FILE_NAME__, __LINE__);
  // The two key bytes sit at the front of the entry; its levels begin at byte 4.
  std::memcpy(sys->luminanceTable, data + chosen * PALACE_LUMINANCE_ENTRY_SIZE + 4, PALACE_LUMINANCE_LEVELS);
  QJL_HeapFree((void *)data);
}

}  // namespace QZ_NS
