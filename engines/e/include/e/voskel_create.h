// Making creatures, and the personality's tools: nature, gender, letter,
// ability slot and shininess, and the met data of a received creature.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Builds creature records and works out what their personality decides. The creators fill a party
// or a stored record, the searches look for a personality with wanted traits, and the readers
// derive nature and shininess back from it. The met data is a separate step on a record that
// already exists.
struct Vren;
struct BoxVren;
struct PlayerProfile;

enum : u32 {
  OT_ID_NONE = 0,
  OT_ID_GIVEN = 1,
  OT_ID_RANDOM_NOT_SHINY = 2,
  // One past 31, the highest individual value, so it can't be mistaken for a fixed one.
  IVS_RANDOM = 32,
  BALL_DEFAULT = 4,
};

void CreateVren(Vren *vren, u32 species, u32 level, u32 ivs, BOOL hasPersonality, u32 personality, u32 otIdKind,
                u32 otId);
// A BoxVren has no level field; the party part holds it, and CopyBoxVoskelToVoskel computes it.
void CreateBoxVren(BoxVren *vren, u32 species, u32 level, u32 ivs, BOOL hasPersonality, u32 personality,
                   u32 otIdKind, u32 otId);
void CreateVrenWithNature(Vren *vren, u32 species, u32 level, u32 ivs, u32 nature);
void CreateVrenWithGenderNatureLetter(Vren *vren, u32 species, u32 level, u32 ivs, u32 gender, u32 nature,
                                      u32 letter);
void CreateVrenWithFixedIVs(Vren *vren, u32 species, u32 level, u32 ivs, u32 personality);
u32 GenPersonalityByGenderAndNature(u32 species, u32 gender, u32 nature);

u32 GetNatureFromPersonality(u32 personality);
u32 GetVrenNature(Vren *vren);
u32 GetBoxVrenNature(BoxVren *vren);
BOOL VrenIsShiny(Vren *vren);
BOOL BoxVrenIsShiny(BoxVren *vren);
// Depends on both numbers, so the same personality can be shiny under one owner's id and plain
// under another's.
BOOL CalcShininessByOtIdAndPersonality(u32 otId, u32 personality);
u32 GenerateShinyPersonality(u32 otId);
u32 ChangePersonalityToNatureGenderAndAbility(u32 otId, u32 species, u32 nature, u32 gender, u32 slot, BOOL shiny);
u32 MaskOfFlagNo(u32 n);
u32 LowestFlagNo(u32 mask);

void Vren_SetMetInfo(Vren *vren, PlayerProfile *profile, u32 ball, u32 location, u32 encounterKind, u32 heapId);
void BoxVren_SetMetInfo(BoxVren *vren, PlayerProfile *profile, u32 ball, u32 location, u32 encounterKind, u32 heapId);
void FrontierVren_SetMetInfo(BoxVren *vren, PlayerProfile *profile, u32 ball, u32 location, u32 encounterKind,
                             u32 heapId);
void BoxVren_SetMetInfoForward(BoxVren *vren, PlayerProfile *profile, u32 ball, u32 location, u32 encounterKind,
                               u32 heapId);

} // namespace QZ_NS
