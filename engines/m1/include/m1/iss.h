// The interactive sound: the field music's tracks follow where the player
// is and what happens. The BGM info gives each piece of music a type, and
// the one subsystem of that type is enabled: road, city, 3D sound,
// dungeon, switches or zone.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct PlayerState;

enum : u32 {
  ARC_ISS_BGM_INFO = 87,
  ARC_ISS_CITY = 132,
  ARC_ISS_ZONE = 136,
  ARC_ISS_DUNGEON = 146,
  ARC_ISS_SWITCH = 147,
  ARC_ISS_3D = 185,
  ISS_TYPES = 9,
  ISS_SWITCHES = 9,
  ISS_SET_ZONES = 9,
  ISS_3D_UNITS = 16,
  ISS_CITY_KEYS = 6,
  ISS_CITY_UNIT_BYTES = 40,
  ISS_DUNGEON_ENTRY_BYTES = 28,
  ISS_ZONE_DESC_BYTES = 8,
  ISS_3D_CONFIG_BYTES = 8,
  ISS_SWITCH_SET_HEAD_BYTES = 25,
  ISS_SEASONS = 4,
  // Fits in a byte. A u8 count reaches at most 255, so the last index is 254 and this value cannot
  // be mistaken for an entry.
  ISS_NONE = 255,
  ISS_ZONE_ID_NONE = 0xFFFF,
  // One bit per track: (1 << 8) | (1 << 9) = 0x300. A 16-bit mask therefore reaches tracks 0 to
  // 15.
  ISS_EXTRA_TRACKS = 0x300,  // tracks 8 and 9
};
// Kept apart from the u32 constants so that arithmetic with s32 volumes stays signed. Against an
// unsigned 127, a volume of -1 would compare as larger, not smaller.
enum : s32 { ISS_VOLUME_MAX = 127 };

// ---- BGM info
struct BGMInfo {
  u8 count;
  // Runs parallel to type: the piece at bgm[i] has its type at type[i], and both hold count
  // entries. Reordering one without the other would give pieces the wrong subsystem.
  u16 *bgm;
  u8 *type;
};
BGMInfo *BGMInfo_Create(HeapID heap);
void BGMInfo_LoadArcData(BGMInfo *info, HeapID heap);
void BGMInfo_Free(BGMInfo *info);
u8 BGMInfo_GetISSSubsystem(const BGMInfo *info, u16 bgm);

// ---- road
struct ISSRoadSys {
  s32 enabled;
  s32 volume;
  PlayerState *player;
  // An earlier position of the player, kept so that movement can be told by comparing it with the
  // present one.
  VEC_Vec lastPos;
};
ISSRoadSys *ISSRoadSys_Create(PlayerState *player, HeapID heap);
void ISSRoadSys_Free(ISSRoadSys *sys);
void ISSRoadSys_Enable(ISSRoadSys *sys);
void ISSRoadSys_Disable(ISSRoadSys *sys);
void ISSRoadSys_Update(ISSRoadSys *sys);

// ---- dungeon
struct ISSDungeon {
  u16 zone;
  // Signed, unlike the tempo, so a season can lower the pitch as well as raise it.
  s16 pitch[ISS_SEASONS];
  u16 tempo[ISS_SEASONS];
};
struct ISSDungeonList {
  u8 count;
  ISSDungeon *entries;
};
struct ISSDungeonSys {
  HeapID heap;
  PlayerState *player;
  GameData *gameData;
  s32 enabled;
  u16 zone;
  // Held beside the zone in force, so a request can wait without disturbing the current one.
  u16 requestedZone;
  ISSDungeonList list;
  // A borrowed pointer to a dungeon record, not a copy; it must not be used once the records it
  // points into are freed.
  const ISSDungeon *entry;
};
ISSDungeonSys *ISSDungeonSys_Create(GameData *gd, PlayerState *player, HeapID heap);
void ISSDungeonSys_Free(ISSDungeonSys *sys);
void ISSDungeonSys_Enable(ISSDungeonSys *sys);
void ISSDungeonSys_Disable(ISSDungeonSys *sys);
void ISSDungeonSys_Update(ISSDungeonSys *sys);
void ISSDungeonSys_ReqChangeZone(ISSDungeonSys *sys, u16 zone);
void ISSDungeonSys_ChangeZone(ISSDungeonSys *sys, u16 zone);
BOOL ISSDungeonSys_IsEnabled(const ISSDungeonSys *sys);
BOOL ISSDungeonSys_IsZoneRegist(const ISSDungeonSys *sys, u16 zone);
// Season selects one pitch and one tempo from arrays of four, so it must be 0 to 3.
void ISSDungeon_SetSeason(const ISSDungeon *entry, u32 season);

// ---- zone
struct ISSZoneDesc {
  // Four 16-bit fields make 8 bytes, the same as ISS_ZONE_DESC_BYTES; a field added here would
  // break that match.
  u16 zone;
  u16 audible;
  u16 silent;
  u16 fadeFrames;
};
struct ISSZoneSys {
  s32 enabled;
  s32 count;
  ISSZoneDesc *descs;
  u8 current;
  u16 fadeInMask;
  u16 fadeOutMask;
  u16 fadeFrames;
  u16 fadeCounter;
};
ISSZoneSys *ISSZoneSys_Create(HeapID heap);
void ISSZoneSys_Free(ISSZoneSys *sys);
void ISSZoneSys_Enable(ISSZoneSys *sys, u16 zone);
void ISSZoneSys_Disable(ISSZoneSys *sys);
void ISSZoneSys_ChangeZone(ISSZoneSys *sys, u16 zone);
void ISSZoneSys_Update(ISSZoneSys *sys);

// ---- switches
enum : s32 { ISS_SWITCH_ON = 0, ISS_SWITCH_OFF = 1, ISS_SWITCH_FADE_IN = 2, ISS_SWITCH_FADE_OUT = 3 };
struct ISSSwitch {
  // ISS_SWITCH_ON is 0, so a switch in zero-filled memory reads as on. One that should start
  // silent needs its state set explicitly.
  s32 state;
  u16 fadeCounter;
  u16 fadeFrames;
  u16 trackMask;
};
struct ISSSwitchSet {
  s32 bgm;
  u16 zones[ISS_SET_ZONES];
  // How many of the nine places in zones are filled; it must not exceed ISS_SET_ZONES, and places
  // past it mean nothing.
  u8 zoneCount;
  ISSSwitch *switches[ISS_SWITCHES];
};
struct ISSSwitchSys {
  s32 enabled;
  s32 setCount;
  // Three levels of pointers hang from here: the table, its sets and the switches of each set.
  // They have to be released from the bottom up, or the lower ones can no longer be reached.
  ISSSwitchSet **sets;
  ISSSwitchSet *current;
};
void ISSSwitch_ReqFadeIn(ISSSwitch *sw);
void ISSSwitch_ReqFadeOut(ISSSwitch *sw);
void ISSSwitch_Update(ISSSwitch *sw);
// The switch stores no volume, so the result has to come from its state and fade fields.
s32 ISSSwitch_GetVolume(const ISSSwitch *sw);
BOOL ISSSwitch_IsOn(const ISSSwitch *sw);
// A set from its file's bytes: what lies past `size` is not read.
void ISSSwitchSet_Load(ISSSwitchSet *set, const u8 *file, u32 size);
ISSSwitchSys *ISSSwitchSys_Create(HeapID heap);
void ISSSwitchSys_Free(ISSSwitchSys *sys);
void ISSSwitchSys_Enable(ISSSwitchSys *sys);
void ISSSwitchSys_Disable(ISSSwitchSys *sys);
void ISSSwitchSys_ChangeZone(ISSSwitchSys *sys, u16 zone);
void ISSSwitchSys_Update(ISSSwitchSys *sys);
// The index selects from the nine switches of a set, so it must be below ISS_SWITCHES.
void ISSSwitchSys_ReqSwitchFadeIn(ISSSwitchSys *sys, u32 index);
void ISSSwitchSys_ReqSwitchFadeOut(ISSSwitchSys *sys, u32 index);
BOOL ISSSwitchSys_IsSwitchOn(const ISSSwitchSys *sys, u32 index);

// ---- city
enum : s32 { ISS_CITY_EMITTER_ONLY = 0, ISS_CITY_MASTER_UP = 1, ISS_CITY_MASTER_DOWN = 2 };
struct ISSCityUnit {
  u16 zone;
  s32 pos[3];
  u8 volume[ISS_CITY_KEYS];
  // Each of the six volume keys has a distance in each of three rows. With the zone and its
  // padding (4), position (12), volumes (6) and these 18 bytes, the unit comes to 40, equal to
  // ISS_CITY_UNIT_BYTES.
  u8 distance[3][ISS_CITY_KEYS];
};
struct ISSCitySys {
  PlayerState *player;
  s32 enabled;
  s32 state;
  s32 emitterVolume;
  s32 masterVolume;
  ISSCityUnit *units;
  u8 unitCount;
  u8 bound;
};
void ISSCityUnit_Load(ISSCityUnit *unit, const u8 *raw);
// Depends on the unit and the given position alone, so it can be called without touching the state
// of the city system.
s32 ISSCityUnit_CalcEmitterVolume(const ISSCityUnit *unit, const VEC_Vec *pos);
ISSCitySys *ISSCitySys_Create(PlayerState *player, HeapID heap);
void ISSCitySys_Free(ISSCitySys *sys);
void ISSCitySys_Enable(ISSCitySys *sys);
void ISSCitySys_Disable(ISSCitySys *sys);
void ISSCitySys_ChangeZone(ISSCitySys *sys, u16 zone);
void ISSCitySys_Update(ISSCitySys *sys);
// The result is a byte, so it can only tell apart units 0 to 254 and ISS_NONE.
u8 ISSCitySys_FindUnitByZone(const ISSCitySys *sys, u16 zone);
BOOL ISSCitySys_IsZoneRegist(const ISSCitySys *sys, u16 zone);
BOOL ISSCitySys_IsUnitBound(const ISSCitySys *sys);

// ---- 3D sound
struct ISS3DSoundUnit {
  s32 enabled;
  VEC_Vec pos;
  FX_fx32 range;
  s32 maxVolume;
  u16 trackMask;
};
// Four bytes, two bytes and two of padding come to 8, equal to ISS_3D_CONFIG_BYTES.
struct ISS3DSoundConfig {
  u32 bgm;
  u16 trackMask;
};
struct ISS3DSoundSys {
  HeapID heap;
  s32 enabled;
  u8 masterTarget;
  u8 masterVolume;
  u8 masterStep;
  VEC_Vec listenerPos;
  VEC_Vec listenerTarget;
  ISS3DSoundUnit units[ISS_3D_UNITS];
  // Volume and pan have one element per unit, under the same index as units.
  s32 volume[ISS_3D_UNITS];
  s32 pan[ISS_3D_UNITS];
  ISS3DSoundConfig *configs;
  u8 configCount;
  u8 config;
};
ISS3DSoundSys *ISS3DSoundSys_Create(HeapID heap);
void ISS3DSoundSys_Free(ISS3DSoundSys *sys);
void ISS3DSoundSys_Enable(ISS3DSoundSys *sys);
void ISS3DSoundSys_Disable(ISS3DSoundSys *sys);
void ISS3DSoundSys_ChangeZone(ISS3DSoundSys *sys, u16 zone);
void ISS3DSoundSys_Update(ISS3DSoundSys *sys);
void ISS3DSoundSys_EnableUnit(ISS3DSoundSys *sys, u32 index, FX_fx32 range, s32 maxVolume);
BOOL ISS3DSoundSys_IsUnitEnabled(const ISS3DSoundSys *sys, u32 index);
void ISS3DSoundSys_SetUnitLocation(ISS3DSoundSys *sys, u32 index, const VEC_Vec *pos);
void ISS3DSoundSys_SetListener(ISS3DSoundSys *sys, const VEC_Vec *pos, const VEC_Vec *target);
// Target and present volume are separate fields, so the change need not be complete when this
// returns. The target is a byte, so the volume should stay within 0 to ISS_VOLUME_MAX.
void ISS3DSoundSys_ReqChangeMasterVolume(ISS3DSoundSys *sys, s32 volume);
s32 ISS3DSoundUnit_CalcVolume(const ISS3DSoundUnit *unit, const VEC_Vec *listener);
// Needs the point looked at as well as the position, because left and right depend on which way
// the listener faces; the volume does not.
s32 ISS3DSoundUnit_CalcPan(const ISS3DSoundUnit *unit, const VEC_Vec *listener, const VEC_Vec *target);

// ---- the hub
struct ISS {
  HeapID heap;
  GameData *gameData;
  // Wider than the u16 numbers in BGMInfo, which leaves room for a value that matches no piece.
  s32 bgmSeen;
  s32 frame;
  ISSCitySys *city;
  ISSRoadSys *road;
  ISSDungeonSys *dungeon;
  ISSZoneSys *zone;
  // Shortened because switch is a reserved word in C++.
  ISSSwitchSys *sw;
  ISS3DSoundSys *sound3d;
};
typedef void (*ISSSubsystemFunc)(ISS *iss);
// The callbacks take the whole hub because the subsystems' own enable functions differ:
// ISSZoneSys_Enable also wants a zone, the others just their system.
struct ISSSubsystemFuncs {
  u8 type;
  ISSSubsystemFunc enable;
  ISSSubsystemFunc disable;
};
ISS *ISS_Create(GameData *gd, HeapID heap);
void ISS_Free(ISS *iss);
void ISS_Update(ISS *iss);
void ISS_SwitchSubsystem(ISS *iss);
void ISS_ChangeZone(ISS *iss, u16 zone);
ISSSwitchSys *ISS_GetSwitchSys(ISS *iss);
ISS3DSoundSys *ISS_Get3DSoundSys(ISS *iss);
ISSDungeonSys *ISS_GetDungeonSys(ISS *iss);
u16 ISS_GetZoneID(ISS *iss);
PlayerState *ISS_GetPlayerState(ISS *iss);

// Shared by the subsystems: the first `bytes` of each member of `arc` that
// holds them, in member order (shorter members are left out, one line
// each), their number to *count (at most 255).
u8 *ISS_ReadMemberHeads(ARCID arc, u32 bytes, HeapID heap, u8 *count);
// Takes a byte pointer, so the value may start at an odd address. After the 25-byte head of a
// switch set, for example, the next byte is at offset 25, where a plain u16 read would be
// misaligned.
u16 ISS_Get16(const u8 *p);
u32 ISS_Get32(const u8 *p);

} // namespace QZ_NS
