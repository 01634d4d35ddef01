// The interactive sound's hub and BGM info: the subsystem of the playing
// music's type stays enabled, the others are disabled, and each is updated
// in its turn.
#include "m1/iss.h"

#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/game_data.h"
#include "m1/snd.h"

namespace QZ_NS {

// Picks which sound subsystem accompanies the current music and drives all six. ISS_Create builds
// them; ISS_Update watches the music number and, when it changes, has ISS_SwitchSubsystem look up
// the type in the BGMInfo held by the game data and call the matching rows of a function table.
// The byte readers and ISS_ReadMemberHeads are shared with the subsystems, which use them to load
// their own archives.
enum : u32 { BGM_INFO_RECORD_BYTES = 3 };

// Little-endian whatever the host's order or alignment: bytes 34 12 read as 0x1234.
u16 ISS_Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
// The top byte is widened to u32 before the shift, because a value of 0x80 or more shifted by 24
// would overflow an int.
u32 ISS_Get32(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }

// Copies the first bytes of each long enough member into one packed block that the caller must
// free. If the archive can't be opened, the count is 0 and a block is still allocated.
u8 *ISS_ReadMemberHeads(ARCID arc, u32 bytes, HeapID heap, u8 *count) {
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(arc, (HeapID)(heap | HEAPID_TAIL));
  u32 members = tool ? QJL_ArcToolGetDataMax(tool) : 0;
  // The count goes back through a u8, so members past 255 are not read.
  if (members > 0xFF) members = 0xFF;
  // The extra byte keeps the request above zero when there are no members.
  u8 *heads = (u8 *)QJL_HeapAllocate(heap, members * bytes + 1, TRUE, __FILE_NAME__, __LINE__);
  u32 n = 0;
  for (u32 i = 0; i < members; i++) {
    const u32 length = QJL_ArcToolGetDataLength(tool, i);
    if (length < bytes) {
      std::fprintf(stderr, "qzport: archive %u, member %u: %u bytes, %u needed; left out\n", (unsigned)arc,
                   (unsigned)i, (unsigned)length, (unsigned)bytes);
      continue;
    }
    // n advances only for members that were kept, so records have no gaps but a record's index can
    // be lower than its member's number.
    QJL_ArcToolReadRange(tool, i, 0, bytes, heads + bytes * n++);
  }
  if (tool) QJL_ArcToolFree(tool);
  *count = (u8)n;
  return heads;
}

// ---------------------------------------------------------------- BGM info

void BGMInfo_LoadArcData(BGMInfo *info, HeapID heap) {
  u32 length = 0;
  u8 *raw = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_ISS_BGM_INFO, 0, FALSE, (HeapID)(heap | HEAPID_TAIL), &length);
  // The first byte is the record count; three-byte records follow, a 16-bit music number and then
  // a type. Failed or empty data counts as no records.
  u32 count = raw && length ? raw[0] : 0;
  // Whole records that fit after the count byte: 10 bytes hold (10 - 1) / 3 = 3. A larger listed
  // count is cut to this, so the loop below stays inside the data.
  const u32 held = length ? (length - 1) / BGM_INFO_RECORD_BYTES : 0;
  if (count > held) {
    std::fprintf(stderr, "qzport: archive %u, member 0: %u BGM records listed, %u held\n", (unsigned)ARC_ISS_BGM_INFO,
                 (unsigned)count, (unsigned)held);
    count = held;
  }
  info->count = (u8)count;
  info->bgm = (u16 *)QJL_HeapAllocate(heap, count * sizeof(u16) + 2, TRUE, __FILE_NAME__, __LINE__);
  info->type = (u8 *)QJL_HeapAllocate(heap, count + 1, TRUE, __FILE_NAME__, __LINE__);
  for (u32 i = 0; i < count; i++) {
    const u8 *r = raw + 1 + BGM_INFO_RECORD_BYTES * i;
    info->bgm[i] = ISS_Get16(r);
    info->type[i] = r[2];
  }
  // The records have been copied into the two arrays, so the raw data is no longer needed.
  if (raw) QJL_HeapFree(raw);
}

BGMInfo *BGMInfo_Create(HeapID heap) {
  auto *info = (BGMInfo *)QJL_HeapAllocate(heap, sizeof(BGMInfo), TRUE, __FILE_NAME__, __LINE__);
  BGMInfo_LoadArcData(info, heap);
  return info;
}

// Frees the two arrays before the record that holds their pointers.
void BGMInfo_Free(BGMInfo *info) {
  if (!info) return;
  QJL_HeapFree(info->bgm);
  QJL_HeapFree(info->type);
  QJL_HeapFree(info);
}

// A type past the nine the hub knows reads as none.
u8 BGMInfo_GetISSSubsystem(const BGMInfo *info, u16 bgm) {
  if (!info) return 0;
  // The first record for a music number wins. Music that isn't listed gets type 0, whose table row
  // has no operations, so no subsystem is enabled for it.
  for (u32 i = 0; i < info->count; i++)
    if (info->bgm[i] == bgm) return info->type[i] < ISS_TYPES ? info->type[i] : 0;
  return 0;
}

// ---------------------------------------------------------------- the subsystem table

static void ISS_EnableRoadSys(ISS *iss) { ISSRoadSys_Enable(iss->road); }
static void ISS_DisableRoadSys(ISS *iss) { ISSRoadSys_Disable(iss->road); }
static void ISS_EnableCitySys(ISS *iss) { ISSCitySys_Enable(iss->city); }
static void ISS_DisableCitySys(ISS *iss) { ISSCitySys_Disable(iss->city); }
static void ISS_Enable3DSoundSys(ISS *iss) { ISS3DSoundSys_Enable(iss->sound3d); }
static void ISS_Disable3DSoundSys(ISS *iss) { ISS3DSoundSys_Disable(iss->sound3d); }
static void ISS_EnableDungeonSys(ISS *iss) { ISSDungeonSys_Enable(iss->dungeon); }
static void ISS_DisableDungeonSys(ISS *iss) { ISSDungeonSys_Disable(iss->dungeon); }
static void ISS_EnableSwitchSys(ISS *iss) { ISSSwitchSys_Enable(iss->sw); }
static void ISS_DisableSwitchSys(ISS *iss) { ISSSwitchSys_Disable(iss->sw); }
// The zone subsystem is the one that needs an argument; the wrapper reads the player's zone at the
// moment of enabling.
static void ISS_EnableZoneSys(ISS *iss) { ISSZoneSys_Enable(iss->zone, ISS_GetZoneID(iss)); }
static void ISS_DisableZoneSys(ISS *iss) { ISSZoneSys_Disable(iss->zone); }

// The type bytes are the ROM's; the operations the program's.
QZ_MACHDATA static ISSSubsystemFuncs ISS_SUBSYSTEM_FUNCS[ISS_TYPES] = {
    {0, nullptr, nullptr},
    {0, nullptr, nullptr},
    {0, ISS_EnableRoadSys, ISS_DisableRoadSys},
    {0, ISS_EnableCitySys, ISS_DisableCitySys},
    {0, ISS_Enable3DSoundSys, ISS_Disable3DSoundSys},
    {0, ISS_EnableDungeonSys, ISS_DisableDungeonSys},
    {0, nullptr, nullptr},
    {0, ISS_EnableSwitchSys, ISS_DisableSwitchSys},
    {0, ISS_EnableZoneSys, ISS_DisableZoneSys},
};
QZ_ASSET(QZ_GAME_CODE, "iss_ISS_SUBSYSTEM_FUNCS", ISS_SUBSYSTEM_FUNCS, "u8,ptr*2")

// ---------------------------------------------------------------- the hub

ISS *ISS_Create(GameData *gd, HeapID heap) {
  auto *iss = (ISS *)QJL_HeapAllocate(heap, sizeof(ISS), TRUE, __FILE_NAME__, __LINE__);
  iss->heap = heap;
  iss->gameData = gd;
  // No 16-bit music number equals -1, so the first ISS_Update runs the switch.
  iss->bgmSeen = -1;
  iss->frame = 0;
  // The player state is borrowed from the game data and shared by the road, city and dungeon
  // subsystems; ISS_Free leaves both alone.
  PlayerState *player = GameData_GetPlayerState(gd);
  iss->road = ISSRoadSys_Create(player, heap);
  iss->city = ISSCitySys_Create(player, heap);
  iss->dungeon = ISSDungeonSys_Create(gd, player, heap);
  iss->zone = ISSZoneSys_Create(heap);
  iss->sw = ISSSwitchSys_Create(heap);
  iss->sound3d = ISS3DSoundSys_Create(heap);
  return iss;
}

void ISS_Free(ISS *iss) {
  if (!iss) return;
  ISSRoadSys_Free(iss->road);
  ISSCitySys_Free(iss->city);
  ISSDungeonSys_Free(iss->dungeon);
  ISSZoneSys_Free(iss->zone);
  ISSSwitchSys_Free(iss->sw);
  ISS3DSoundSys_Free(iss->sound3d);
  QJL_HeapFree(iss);
}

// ISS_DecideUsedSubsystem's type; every other entry with a disable is disabled.
void ISS_SwitchSubsystem(ISS *iss) {
  const u8 type = BGMInfo_GetISSSubsystem((const BGMInfo *)GameData_GetBGMInfo(iss->gameData), QJL_SndBGMGetID());
  // Rows are disabled by their type byte but enabled by their index, so the two must agree for
  // each row. Disabling comes first, so the new subsystem sets its tracks after the old one has
  // stopped. One that stays in use is not disabled, and the 3D and city Enable return at once if
  // already enabled.
  for (const ISSSubsystemFuncs &row : ISS_SUBSYSTEM_FUNCS)
    if (row.type != type && row.disable) row.disable(iss);
  if (ISS_SUBSYSTEM_FUNCS[type].enable) ISS_SUBSYSTEM_FUNCS[type].enable(iss);
}

void ISS_Update(ISS *iss) {
  if (!iss) return;
  const s32 bgm = QJL_SndBGMGetID();
  // The switch runs before the updates, so the newly enabled subsystem is updated in the same
  // frame.
  if (bgm != iss->bgmSeen) {
    ISS_SwitchSubsystem(iss);
    iss->bgmSeen = bgm;
  }
  // Road, city and 3D sound run on every second frame, starting with the first, so their volume
  // steps are per two frames. Changing this changes how fast they fade.
  const BOOL even = (iss->frame & 1) == 0;
  if (even) ISSRoadSys_Update(iss->road);
  if (even) ISSCitySys_Update(iss->city);
  ISSDungeonSys_Update(iss->dungeon);
  ISSZoneSys_Update(iss->zone);
  ISSSwitchSys_Update(iss->sw);
  if (even) ISS3DSoundSys_Update(iss->sound3d);
  iss->frame++;
}

// Goes to the subsystems whether enabled or not, and each decides what to do: the city one ignores
// it while disabled, the 3D one resets its sources regardless. The road subsystem is not told.
void ISS_ChangeZone(ISS *iss, u16 zone) {
  ISSCitySys_ChangeZone(iss->city, zone);
  ISSDungeonSys_ReqChangeZone(iss->dungeon, zone);
  ISSZoneSys_ChangeZone(iss->zone, zone);
  ISSSwitchSys_ChangeZone(iss->sw, zone);
  ISS3DSoundSys_ChangeZone(iss->sound3d, zone);
}

ISSSwitchSys *ISS_GetSwitchSys(ISS *iss) { return iss->sw; }
ISS3DSoundSys *ISS_Get3DSoundSys(ISS *iss) { return iss->sound3d; }
ISSDungeonSys *ISS_GetDungeonSys(ISS *iss) { return iss->dungeon; }
PlayerState *ISS_GetPlayerState(ISS *iss) { return GameData_GetPlayerState(iss->gameData); }
// Read from the player state on each call; the hub keeps no copy that could go stale.
u16 ISS_GetZoneID(ISS *iss) { return PlayerState_GetZoneID(ISS_GetPlayerState(iss)); }

} // namespace QZ_NS
