// The field's music: the map's day or night piece, what story flags, the
// cycling road, the save's override, surfing and a radar chain put in its
// place, and the fades of map changes and state changes.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

enum : u16 {
  FIELD_BGM_SURFING = 1151,
  FIELD_BGM_RADAR_CHAIN = 1150,
  FIELD_BGM_CYCLING_ROAD = 1189,
  FIELD_BGM_TRAINER_DEFAULT = 1101,
};
enum : u32 {
  TRAINER_ENCOUNTER_BGMS = 79,
  FIELD_BGM_FADE_IN_FRAMES = 40,
};

void FieldBGM_Stop(void);
void FieldBGM_SetOverride(FieldSystem *fieldSystem, u16 musicId);
u16 FieldBGM_GetOverride(FieldSystem *fieldSystem);
void FieldBGM_ClearOverride(FieldSystem *fieldSystem);
u16 FieldBGM_GetForMapHeader(FieldSystem *fieldSystem, u32 mapHeaderId);
u16 FieldBGM_GetEffective(FieldSystem *fieldSystem, u32 mapHeaderId);
BOOL FieldBGM_TryFadeOut(FieldSystem *fieldSystem, u16 musicId, u32 fadeKind);
void FieldBGM_TryFadeIn(FieldSystem *fieldSystem, u32 mapHeaderId);
void FieldBGM_PlayForMapHeader(FieldSystem *fieldSystem, u32 mapHeaderId);
void FieldBGM_PlayEffectiveForMapHeader(FieldSystem *fieldSystem, u32 mapHeaderId);
u16 FieldBGM_GetEyesMeetForTrainer(u32 trainerId);

}  // namespace QZ_NS
