// What a completed step starts: coordinate events, arrival warps, slides
// and gym tiles, poison every fourth step, the safari's last ball, the day
// care, the repel, the phone trigger, friendship and the companion's mood;
// the wild encounter check; and the sound plates that play while the
// player stands on them.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct Party;
struct RoamerSave;
struct SaveData;
struct TaskManager;
struct BattleSetup;

// `FieldSystem::environmentSoundState` (the sound plate's sound): none,
// and the two the field music leaves behind, read as none.
constexpr s32 SOUNDPLATE_NONE = -1, SOUNDPLATE_RECHECK = -2, SOUNDPLATE_MUSIC_RESTARTED = -3;

enum : u32 { SOUNDPLATE_KINDS = 16, SOUNDPLATE_LEVELS = 3 };

struct SoundplateSound {
  u16 sound;
  // 1 a sequence, else a sound effect.
  u16 playKind;
};
extern SoundplateSound sSoundplateSounds[SOUNDPLATE_KINDS];
extern u8 sSoundplateVolume[SOUNDPLATE_KINDS][SOUNDPLATE_LEVELS];

BOOL FieldSystem_ProcessStep(FieldSystem *fs);
BOOL FieldSystem_CheckWildEncounter(FieldSystem *fs);
BOOL FieldSystem_CheckCoordEvent(FieldSystem *fs);
BOOL FieldSystem_CheckTransition(FieldSystem *fs, s32 x, s32 z, u8 behavior);
BOOL FieldSystem_UpdatePoison(FieldSystem *fs);
BOOL FieldSystem_UpdateSafari(FieldSystem *fs);
BOOL FieldSystem_UpdateDaycare(FieldSystem *fs);
BOOL FieldSystem_UpdateRepel(FieldSystem *fs);
BOOL FieldSystem_UpdateBikeShop(FieldSystem *fs);
BOOL FieldSystem_UpdateFriendship(FieldSystem *fs);
u32 FieldSystem_CalculateFriendship(FieldSystem *fs);
// The plate under the player, unless in a link; reset forgets the one
// playing first (without stopping its sound).
void FieldSystem_ProcessSoundplate(FieldSystem *fs, u32 reset);
void FieldSystem_ProcessSoundplateAtCoords(FieldSystem *fs, s32 x, s32 z);
// The entry holding local tile (x mod 32, z mod 32), the last one when
// several do; -1 none.
s32 GetLocalSoundplateID(const void *data, s32 x, s32 z);
BOOL FieldSystem_SoundplateIsActive(FieldSystem *fs, const void *data, s32 entry);

// ---------------------------------------------------------------- what the checks ask of subsystems not built yet

// The sound plate data of the resident block holding the tile, or none.
const void *sub_02054874(FieldSystem *fs, s32 x, s32 z);
BOOL PevraegloGymmick_OnPlayerStep(FieldSystem *fs);
void ZheirasnavGymmick_HandleTileAction(FieldSystem *fs, u8 behavior);
struct PlayerAvatar;
struct PoisonEffect;
// Starts the slide of a slide tile the player stands on: 1, else 0.
BOOL ov01_021F3114(FieldSystem *fs, PlayerAvatar *avatar);
void FieldSystem_DoPoisonEffect(PoisonEffect *effect);
BOOL RodeReved4_NoEncounter(void);
void sub_02053E08(FieldSystem *fs, s32 map, s32 warp);

} // namespace QZ_NS
