// The interactive sound system: the field music's tracks follow where the
// player stands and what happens around him. One part at a time is enabled,
// the one the BGM info assigns to the music that plays: road, city, dungeon,
// zone, script switches or positioned 3D sources.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Steers the volume, pitch, tempo and panning of the field music's tracks from the player's place
// and from script requests. A table loaded from an archive maps each piece of music to a part
// number, and a row of enable and disable functions carries the switch from one part to another.
// Each part has its own state block with an enabled flag, its own data and its own update, and the
// system record holds a pointer to each of them. Zone changes come in through the system, while
// scripts and 3D sources reach their part through the getters.
enum : u32 {
  ARC_ISS_BGM_INFO = 86,
  ARC_ISS_CITY = 133,
  ARC_ISS_ZONE = 136,
  ARC_ISS_DUNGEON = 146,
  ARC_ISS_SWITCH = 147,
  ARC_ISS_3D = 182,

  ISS_SUBSYSTEM_ROWS = 9,
  ISS_SWITCHES = 9,
  ISS_SET_ZONES = 9,
  ISS_MUTE_REQUESTS = 4,
  ISS_3D_UNITS = 16,
  ISS_CITY_KEYS = 6,
  // Equal to the natural layout of the city unit: zone 2, alignment 2, origin 12, volumes 6 and
  // distances 18 make 40 bytes.
  ISS_CITY_UNIT_BYTES = 40,
  ISS_DUNGEON_ENTRY_VALUES = 14,
  // Fourteen values of two bytes each; the two constants have to change together.
  ISS_DUNGEON_ENTRY_BYTES = 28,
  ISS_ZONE_DESC_BYTES = 8,
  // Four bytes of music id and two of track mask leave two bytes over in each record.
  ISS_3D_CONFIG_BYTES = 8,
  ISS_SET_ZONES_AT = 25,
  // The unit count is a byte, so the highest possible index is 254 and this value can't collide
  // with a real unit.
  ISS_CITY_NONE = 255,
  ISS_ZONE_NONE = 255,
  ISS_3D_CONFIG_NONE = 255,
  ISS_ZONE_ID_NONE = 0xFFFF,
  // A mask with one bit per track: 1 << 8 is 0x100 and 1 << 9 is 0x200, together 0x300.
  ISS_EXTRA_TRACKS = 0x300,  // tracks 8 and 9
};

enum : s32 { ISS_VOLUME_MAX = 127 };

// ---- BGM info: which part each piece of music uses

struct BGMInfo {
  u8 count;
  // Runs parallel to part: the entry at one index in both arrays describes one piece of music, and
  // count bounds both.
  u16 *bgm;
  u8 *part;
};

BGMInfo *BGMInfo_Create(HeapID heap);
void BGMInfo_Free(BGMInfo *info);
u8 BGMInfo_GetISSSubsystem(const BGMInfo *info, u16 bgm);

// ---- switch sets

enum : s32 { ISS_SWITCH_ON = 0, ISS_SWITCH_OFF = 1, ISS_SWITCH_FADE_IN = 2, ISS_SWITCH_FADE_OUT = 3 };
enum : s32 { ISS_MASTER_NONE = 0, ISS_MASTER_FADE_OUT = 1, ISS_MASTER_FADE_IN = 2 };

struct ISSSwitch {
  s32 state;
  u16 fadeCounter;
  u16 fadeFrames;
  // One bit per track, so one switch can drive several of the 16 tracks a mask can name.
  u16 trackMask;
};

struct ISSSwitchSet {
  s32 masterState;
  u32 bgm;
  u16 zones[ISS_SET_ZONES];
  // Only the first zoneCount entries of zones are valid, and it can't exceed the nine places
  // there.
  u8 zoneCount;
  ISSSwitch *switches[ISS_SWITCHES];
  s32 masterVolume;
  // Signed, so that a fade can run in either direction: from 127 down to 0 the distance is -127.
  s32 fadeDistance;
  s32 fadeStart;
  u16 fadeCounter;
  u16 fadeFrames;
};

struct ISSSwitchMuteRequest {
  // Marks the slot as in use, so zeroing a slot frees it. With four slots, at most four mute
  // changes can wait at once.
  s32 enabled;
  s32 unmute;
  // Signed here but unsigned in the switch set, so a negative value turns into a large number when
  // the two are compared.
  s32 bgm;
  s32 switchIndex;
};

struct ISSSwitchMasterRequest {
  s32 enabled;
  s32 bgm;
  s32 volume;
  s32 frames;
};

struct ISSSwitchSys {
  s32 enabled;
  u8 setCount;
  ISSSwitchSet **sets;
  ISSSwitchSet *current;
  ISSSwitchMuteRequest mute[ISS_MUTE_REQUESTS];
  // A single slot, so two master volume changes can't wait side by side.
  ISSSwitchMasterRequest master;
};

ISSSwitch *ISSSwitch_Create(HeapID heap);
void ISSSwitch_Free(ISSSwitch *sw);
void ISSSwitch_Set(ISSSwitch *sw, u16 fadeFrames, u16 trackMask);
BOOL ISSSwitch_IsOn(const ISSSwitch *sw);
void ISSSwitch_ReqFadeIn(ISSSwitch *sw);
void ISSSwitch_ReqFadeOut(ISSSwitch *sw);
void ISSSwitch_Unmute(ISSSwitch *sw);
void ISSSwitch_Mute(ISSSwitch *sw);
void ISSSwitch_Update(ISSSwitch *sw);
// The switch is read-only here: its own fade state and the set's master volume stay separate and
// meet only when the volume is put out.
void ISSSwitch_CommitVolume(const ISSSwitch *sw, s32 master);

ISSSwitchSet *ISSSwitchSet_Create(HeapID heap);
void ISSSwitchSet_Free(ISSSwitchSet *set);
void ISSSwitchSet_LoadArcData(ISSSwitchSet *set, u32 member);
void ISSSwitchSet_Update(ISSSwitchSet *set);
void ISSSwitchSet_ReqSwitchFadeIn(ISSSwitchSet *set, u32 index);
void ISSSwitchSet_ReqSwitchFadeOut(ISSSwitchSet *set, u32 index);
void ISSSwitchSet_UnmuteSwitch(ISSSwitchSet *set, u32 index);
void ISSSwitchSet_MuteSwitch(ISSSwitchSet *set, u32 index);
BOOL ISSSwitchSet_IsSwitchOn(const ISSSwitchSet *set, u32 index);
void ISSSwitchSet_ResetState(ISSSwitchSet *set);
u32 ISSSwitchSet_GetBGMId(const ISSSwitchSet *set);
BOOL ISSSwitchSet_CheckHasZone(const ISSSwitchSet *set, u16 zone);
void ISSSwitchSet_ApplyVolume(const ISSSwitchSet *set);
void ISSSwitchSet_SetMasterVolumeFade(ISSSwitchSet *set, s32 volume, u16 frames);

ISSSwitchSys *ISSSwitchSys_Create(HeapID heap);
void ISSSwitchSys_Free(ISSSwitchSys *sys);
void ISSSwitchSys_Update(ISSSwitchSys *sys);
void ISSSwitchSys_Enable(ISSSwitchSys *sys);
void ISSSwitchSys_Disable(ISSSwitchSys *sys);
void ISSSwitchSys_ChangeZone(ISSSwitchSys *sys, u16 zone);
void ISSSwitchSys_ReqSwitchFadeIn(ISSSwitchSys *sys, u32 index);
void ISSSwitchSys_ReqSwitchFadeOut(ISSSwitchSys *sys, u32 index);
BOOL ISSSwitchSys_IsSwitchOn(const ISSSwitchSys *sys, u32 index);
void ISSSwitchSys_SeqMasterVolumeFade(ISSSwitchSys *sys, s32 volume, u16 frames);
void ISSSwitchSys_ResetSwitches(ISSSwitchSys *sys);
// The order of arguments differs from the order of the request's fields (unmute, bgm,
// switchIndex). They are all integers, so the compiler won't notice a swap.
void ISSSwitch_ReqSwitchMuteStateChange(ISSSwitchSys *sys, s32 index, BOOL unmute, s32 bgm);
void ISSSwitchSys_ResetMuteStateChangeRequests(ISSSwitchSys *sys);
void ISSSwitchSys_ReqMasterVolumeChange(ISSSwitchSys *sys, s32 volume, s32 frames, s32 bgm);
void ISSSwitchSys_ResetMasterVolumeChangeRequest(ISSSwitchSys *sys);

// ---- city

enum : s32 { ISS_CITY_EMITTER_ONLY = 0, ISS_CITY_MASTER_UP = 1, ISS_CITY_MASTER_DOWN = 2 };

struct ISSCityUnit {
  u16 zone;
  // An origin of 10 stands for 160 world units; a player position is fixed-point, so both have to
  // be brought to one scale before they are subtracted.
  s32 origin[3];  // in units of 16 world units
  u8 volumes[ISS_CITY_KEYS];
  // Each axis has its own six distances, and a key's index also picks its entry in volumes.
  // Farthest first means that the order must be kept for a search to find the right pair of keys.
  u8 distances[3][ISS_CITY_KEYS];  // per axis, farthest first
};

struct ISSCitySys {
  PlayerState *player;
  s32 enabled;
  s32 state;
  // Kept apart from masterVolume, so the volume that follows from the player's place and the rise
  // or fall of the whole part can change independently.
  s32 emitterVolume;
  s32 masterVolume;
  ISSCityUnit **units;
  u8 unitCount;
  u8 current;
};

ISSCitySys *ISSCitySys_Create(PlayerState *player, HeapID heap);
void ISSCitySys_Free(ISSCitySys *sys);
void ISSCitySys_Update(ISSCitySys *sys);
void ISSCitySys_Enable(ISSCitySys *sys);
void ISSCitySys_Disable(ISSCitySys *sys);
void ISSCitySys_ChangeZone(ISSCitySys *sys, u16 zone);
ISSCityUnit *ISSCityUnit_Create(HeapID heap, u32 member);
void ISSCityUnit_Free(ISSCityUnit *unit);
u16 ISSCityUnit_GetZoneID(const ISSCityUnit *unit);
s32 ISSCityUnit_CalcEmitterVolume(const ISSCityUnit *unit, const VEC_Vec *pos);

// ---- road

struct ISSRoadSys {
  s32 enabled;
  s32 volume;
  PlayerState *player;
  VEC_Vec lastPos;
};

ISSRoadSys *ISSRoadSys_Create(PlayerState *player, HeapID heap);
void ISSRoadSys_Free(ISSRoadSys *sys);
void ISSRoadSys_Update(ISSRoadSys *sys);
void ISSRoadSys_Enable(ISSRoadSys *sys);
void ISSRoadSys_Disable(ISSRoadSys *sys);

// ---- dungeon

struct ISSDungeonEntry {
  // With seasons counted from 0, season 3 takes its pitch from index 2 + 3 = 5 and its tempo from
  // index 6 + 3 = 9.
  u16 values[ISS_DUNGEON_ENTRY_VALUES];  // [0] zone, [2..5] pitch, [6..9] tempo by season
};

struct ISSDungeonSys {
  HeapID heap;
  PlayerState *player;
  GameData *gameData;
  s32 enabled;
  u16 currentZone;
  // A zone change is first only requested here, so the zone in force and the one asked for can
  // differ for a while.
  u16 requestedZone;
  u8 entryCount;
  ISSDungeonEntry *entries;
  const ISSDungeonEntry *current;
};

ISSDungeonSys *ISSDungeonSys_Create(GameData *data, PlayerState *player, HeapID heap);
void ISSDungeonSys_Free(ISSDungeonSys *sys);
void ISSDungeonSys_Update(ISSDungeonSys *sys);
void ISSDungeonSys_Enable(ISSDungeonSys *sys);
void ISSDungeonSys_Disable(ISSDungeonSys *sys);
void ISSDungeonSys_ReqChangeZone(ISSDungeonSys *sys, u16 zone);
BOOL ISSDungeonSys_IsEnabled(const ISSDungeonSys *sys);
BOOL ISSDungeonSys_IsZoneRegist(const ISSDungeonSys *sys, u16 zone);

// ---- zone

struct ISSZoneDesc {
  u16 zone;
  u16 tracksOn;
  u16 tracksOff;
  u16 fadeFrames;
};

struct ISSZoneSys {
  s32 enabled;
  u8 count;
  ISSZoneDesc *descs;
  u8 current;
  u16 fadeIn;
  u16 fadeOut;
  u16 fadeFrames;
  u16 fadeCounter;
};

ISSZoneSys *ISSZoneSys_Create(HeapID heap);
void ISSZoneSys_Free(ISSZoneSys *sys);
void ISSZoneSys_Update(ISSZoneSys *sys);
// Needs the zone, unlike the other parts' enable calls. The part table passes only the system, so
// its function for this part has to find the zone first.
void ISSZoneSys_Enable(ISSZoneSys *sys, u16 zone);
void ISSZoneSys_Disable(ISSZoneSys *sys);
void ISSZoneSys_ChangeZone(ISSZoneSys *sys, u16 zone);

// ---- 3D sound

struct ISS3DSoundUnit {
  s32 enabled;
  VEC_Vec pos;
  FX_fx32 range;
  s32 maxVolume;
  u16 trackMask;
};

struct ISS3DSoundConfig {
  u32 bgm;
  u16 trackMask;
};

struct ISS3DSoundSys {
  HeapID heap;
  s32 enabled;
  u8 masterTarget;
  u8 masterVolume;
  // Target, volume and step are unsigned bytes: subtracting a step larger than what is left would
  // wrap round to a value near 255, so the last step has to be limited.
  u8 masterStep;
  VEC_Vec listenerPos;
  VEC_Vec listenerTarget;
  ISS3DSoundUnit units[ISS_3D_UNITS];
  // Indexed like units, as is appliedPan, so each source's volume and pan are held separately from
  // its settings.
  s32 appliedVolume[ISS_3D_UNITS];
  s32 appliedPan[ISS_3D_UNITS];
  ISS3DSoundConfig *configs;
  u8 configCount;
  u8 configInUse;
};

ISS3DSoundSys *ISS3DSoundSys_Create(HeapID heap);
void ISS3DSoundSys_Free(ISS3DSoundSys *sys);
void ISS3DSoundSys_Update(ISS3DSoundSys *sys);
void ISS3DSoundSys_Enable(ISS3DSoundSys *sys);
void ISS3DSoundSys_Disable(ISS3DSoundSys *sys);
void ISS3DSoundSys_ChangeZone(ISS3DSoundSys *sys, u16 zone);
void ISS3DSoundSys_ReqChangeMasterVolume(ISS3DSoundSys *sys, u8 volume);
void ISS3DSoundSys_EnableUnit(ISS3DSoundSys *sys, u32 index, FX_fx32 range, s32 maxVolume);
BOOL ISS3DSoundSys_IsUnitEnabled(const ISS3DSoundSys *sys, u32 index);
void ISS3DSoundSys_SetUnitLocation(ISS3DSoundSys *sys, u32 index, const VEC_Vec *pos);
// Two points are needed, because the eye gives the distance while left and right depend on the
// direction towards the target.
void ISS3DSoundSys_SetListener(ISS3DSoundSys *sys, const VEC_Vec *eye, const VEC_Vec *target);

// ---- the system

struct ISS {
  HeapID heap;
  GameData *gameData;
  s32 bgmSeen;
  u32 frame;
  ISSCitySys *city;
  ISSRoadSys *road;
  ISSDungeonSys *dungeon;
  ISSZoneSys *zone;
  ISSSwitchSys *sw;
  ISS3DSoundSys *sound3d;
};

typedef void (*ISSPartFunc)(ISS *iss);

// One row of the part table: the part's number (from the ROM) and the
// program's enable and disable operations.
struct ISSSubsystemFuncs {
  u8 part;
  ISSPartFunc enable;
  ISSPartFunc disable;
};

ISS *ISS_Create(GameData *data, HeapID heap);
void ISS_Free(ISS *iss);
void ISS_Update(ISS *iss);
void ISS_SwitchSubsystem(ISS *iss);
void ISS_ChangeZone(ISS *iss, u16 zone);
ISSSwitchSys *ISS_GetSwitchSys(ISS *iss);
ISS3DSoundSys *ISS_Get3DSoundSys(ISS *iss);
ISSDungeonSys *ISS_GetDungeonSys(ISS *iss);

// Shared by the parts: whether a member holds at least `need` bytes (one
// line names the archive and member when it does not); the first `bytes` of
// every member that holds them, packed in member order on the heap, their
// number to *count; little-endian fields.
BOOL ISS_MemberFits(ARCID arc, u32 member, u32 length, u32 need);
// Members that are too short are left out, so an index in the result isn't always the member
// number: if member 1 of 0 to 2 is short, the count is 2 and member 2 starts at offset 1 * bytes.
// The caller owns the block.
u8 *ISS_ReadMemberHeads(ARCID arc, u32 bytes, HeapID heap, u8 *count);
// Takes bytes, so the field may start at an odd address; 0x34 followed by 0x12 gives 0x1234.
u16 ISS_Read16(const u8 *p);
u32 ISS_Read32(const u8 *p);

} // namespace QZ_NS
