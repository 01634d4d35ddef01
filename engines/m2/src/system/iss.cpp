// The interactive sound system: the BGM info that assigns a part to each
// piece of music, and the frame that keeps that one part enabled and the
// parts updated.
#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/iss.h"

namespace QZ_NS {

// Chooses which sound part follows the current music and drives the parts each frame. BGMInfo maps
// a music id to a part number, and ISS_SwitchSubsystem uses that number to disable the other parts
// and enable the chosen one through a table of functions. ISS_Update notices a change of music,
// switches, then updates the parts. The archive helpers at the top turn members into packed byte
// records, leaving out those that are too short.
enum : u32 { BGM_INFO_ENTRY_BYTES = 3 };

BOOL ISS_MemberFits(ARCID arc, u32 member, u32 length, u32 need) {
  if (length >= need) return TRUE;
  std::fprintf(stderr, "qzport: archive %u, member %u: %u bytes, %u needed; the entry is left out\n", arc, member,
               length, need);
  return FALSE;
}

// Reads the first `bytes` bytes of every long enough member into one buffer, which the caller must
// free. The count returned is of entries kept, and may be lower than the number of members.
u8 *ISS_ReadMemberHeads(ARCID arc, u32 bytes, HeapID heap, u8 *count) {
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(arc, (HeapID)(heap | HEAPID_TAIL));
  u32 members = QJL_ArcToolGetDataMax(tool);
  // The count goes back as a u8, so members past the first 255 are not read.
  if (members > 0xFF) members = 0xFF;
  u8 *heads = (u8 *)QJL_HeapAlloc(heap, members * bytes, TRUE);
  u32 n = 0;
  for (u32 i = 0; i < members; i++) {
    if (!ISS_MemberFits(arc, i, QJL_ArcToolGetDataLength(tool, i), bytes)) continue;
    // n moves only for a member that fits, which keeps the buffer without gaps: if member 1 is too
    // short, member 2 lands in slot 1. A slot number is therefore not a member number.
    QJL_ArcToolReadRange(tool, i, 0, bytes, heads + bytes * n++);
  }
  QJL_ArcToolFree(tool);
  *count = (u8)n;
  return heads;
}

// Low byte first, whatever the host's byte order or the pointer's alignment: 0x34, 0x12 gives
// 0x1234.
u16 ISS_Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
// The top byte is widened to u32 before the shift, since a value of 0x80 or more would otherwise
// reach the sign bit of an int.
u32 ISS_Read32(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }

// ---------------------------------------------------------------- BGM info

BGMInfo *BGMInfo_Create(HeapID heap) {
  BGMInfo *info = (BGMInfo *)QJL_HeapAlloc(heap, sizeof(BGMInfo), TRUE);
  u32 length = 0;
  u8 *raw = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_ISS_BGM_INFO, 0, FALSE, (HeapID)(heap | HEAPID_TAIL), &length);
  // An empty member counts as no entries, and its first byte is not read.
  u32 count = length ? raw[0] : 0;
  // A count the member can't hold reads only the entries it holds.
  u32 held = length ? (length - 1) / BGM_INFO_ENTRY_BYTES : 0;
  // A member of 10 bytes holds (10 - 1) / 3 = 3 entries, so a listed count of 5 is cut to 3 and
  // the loop below stays inside the data.
  if (count > held) {
    std::fprintf(stderr, "qzport: archive %u, member 0: %u BGM entries listed, %u held\n", ARC_ISS_BGM_INFO, count,
                 held);
    count = held;
  }
  info->count = (u8)count;
  info->bgm = (u16 *)QJL_HeapAlloc(heap, count * sizeof(u16), TRUE);
  info->part = (u8 *)QJL_HeapAlloc(heap, count, TRUE);
  for (u32 i = 0; i < count; i++) {
    // After the count byte each entry is a two-byte music id and a part number; entry 2 starts at
    // byte 7.
    const u8 *e = raw + 1 + BGM_INFO_ENTRY_BYTES * i;
    info->bgm[i] = ISS_Read16(e);
    info->part[i] = e[2];
  }
  QJL_HeapFree(raw);
  return info;
}

void BGMInfo_Free(BGMInfo *info) {
  QJL_HeapFree(info->bgm);
  QJL_HeapFree(info->part);
  QJL_HeapFree(info);
}

// The first match wins. Music not in the list gives 0, a table row with no enable function.
u8 BGMInfo_GetISSSubsystem(const BGMInfo *info, u16 bgm) {
  for (u32 i = 0; i < info->count; i++)
    if ((s16)info->bgm[i] == (s16)bgm) return info->part[i];
  return 0;
}

// ---------------------------------------------------------------- parts table

static void EnableRoad(ISS *iss) { ISSRoadSys_Enable(iss->road); }
// These small wrappers give every part the same signature, so the table can hold them and the
// switch needs no case for each part.
static void DisableRoad(ISS *iss) { ISSRoadSys_Disable(iss->road); }
static void EnableCity(ISS *iss) { ISSCitySys_Enable(iss->city); }
static void DisableCity(ISS *iss) { ISSCitySys_Disable(iss->city); }
static void Enable3D(ISS *iss) { ISS3DSoundSys_Enable(iss->sound3d); }
static void Disable3D(ISS *iss) { ISS3DSoundSys_Disable(iss->sound3d); }
static void EnableDungeon(ISS *iss) { ISSDungeonSys_Enable(iss->dungeon); }
static void DisableDungeon(ISS *iss) { ISSDungeonSys_Disable(iss->dungeon); }
static void EnableSwitch(ISS *iss) { ISSSwitchSys_Enable(iss->sw); }
static void DisableSwitch(ISS *iss) { ISSSwitchSys_Disable(iss->sw); }
// The zone part needs the zone to start in, so it is looked up from the player at the moment of
// enabling.
static void EnableZone(ISS *iss) {
  ISSZoneSys_Enable(iss->zone, PlayerState_GetZoneID(GameData_GetPlayerState(iss->gameData)));
}
static void DisableZone(ISS *iss) { ISSZoneSys_Disable(iss->zone); }

// The part numbers come from the ROM; the operations are the program's.
QZ_MACHDATA static ISSSubsystemFuncs ISS_SUBSYSTEM_FUNCS[ISS_SUBSYSTEM_ROWS] = {
    {0, nullptr, nullptr},
    {0, nullptr, nullptr},
    {0, EnableRoad, DisableRoad},
    {0, EnableCity, DisableCity},
    {0, Enable3D, Disable3D},
    {0, EnableDungeon, DisableDungeon},
    {0, nullptr, nullptr},
    {0, EnableSwitch, DisableSwitch},
    {0, EnableZone, DisableZone},
};
QZ_ASSET(QZ_GAME_CODE, "iss_ISS_SUBSYSTEM_FUNCS", ISS_SUBSYSTEM_FUNCS, "u8,ptr*2")

// ---------------------------------------------------------------- the system

ISS *ISS_Create(GameData *data, HeapID heap) {
  ISS *iss = (ISS *)QJL_HeapAlloc(heap, sizeof(ISS), TRUE);
  iss->heap = heap;
  iss->gameData = data;
  // No music has been seen yet, so the first ISS_Update finds a change and selects a part.
  iss->bgmSeen = -1;
  iss->frame = 0;
  PlayerState *player = GameData_GetPlayerState(data);
  iss->road = ISSRoadSys_Create(player, heap);
  iss->city = ISSCitySys_Create(player, heap);
  iss->dungeon = ISSDungeonSys_Create(data, player, heap);
  iss->zone = ISSZoneSys_Create(heap);
  iss->sw = ISSSwitchSys_Create(heap);
  iss->sound3d = ISS3DSoundSys_Create(heap);
  return iss;
}

// Frees the parts before the structure that points to them. The game data and its BGM info are
// only borrowed and stay as they are.
void ISS_Free(ISS *iss) {
  ISSRoadSys_Free(iss->road);
  iss->road = nullptr;
  ISSCitySys_Free(iss->city);
  iss->city = nullptr;
  ISSDungeonSys_Free(iss->dungeon);
  iss->dungeon = nullptr;
  ISSZoneSys_Free(iss->zone);
  iss->zone = nullptr;
  ISSSwitchSys_Free(iss->sw);
  iss->sw = nullptr;
  ISS3DSoundSys_Free(iss->sound3d);
  iss->sound3d = nullptr;
  QJL_HeapFree(iss);
}

void ISS_SwitchSubsystem(ISS *iss) {
  // The part number is used twice: rows whose `part` differs are disabled, then it indexes the
  // table directly. Disabling comes first, so the old part has stopped before the new one may set
  // track volumes.
  u8 p = BGMInfo_GetISSSubsystem(GameData_GetBGMInfo(iss->gameData), (u16)QJL_SndBGMGetID());
  for (const ISSSubsystemFuncs &row : ISS_SUBSYSTEM_FUNCS)
    if (row.part != p && row.disable) row.disable(iss);
  // A number past the table's rows enables nothing.
  if (p < ISS_SUBSYSTEM_ROWS && ISS_SUBSYSTEM_FUNCS[p].enable) ISS_SUBSYSTEM_FUNCS[p].enable(iss);
}

void ISS_Update(ISS *iss) {
  s32 bgm = (s32)QJL_SndBGMGetID();
  // Switching only on a new id avoids searching the list and calling the enable functions every
  // frame.
  if (bgm != iss->bgmSeen) {
    ISS_SwitchSubsystem(iss);
    iss->bgmSeen = bgm;
  }
  // The parts that move volumes every frame would flood the sound driver.
  if (iss->frame % 2 == 0) {
    // Run on even frames only, starting with the first, so their volume steps pass at half the
    // frame rate.
    ISSRoadSys_Update(iss->road);
    ISSCitySys_Update(iss->city);
    ISS3DSoundSys_Update(iss->sound3d);
  }
  ISSDungeonSys_Update(iss->dungeon);
  ISSZoneSys_Update(iss->zone);
  ISSSwitchSys_Update(iss->sw);
  iss->frame++;
}

// Passes the new zone on whether or not a part is enabled; each part decides what to do with it.
// The road part takes no zone.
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

} // namespace QZ_NS
