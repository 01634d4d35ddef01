// What the field scripts and the battle facilities ask of the field system
// beside their commands: the facilities' random numbers, the badges' shine
// losing a little each day, the tower's partner room.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct SaveData;

enum : s32 { MAP_TOWER_MULTI_PARTNER_ROOM = 271 };

u32 FacilityRandom_Step48828125(u32 x);
u32 FacilityRandom_Step1566083941(u32 x);

} // namespace QZ_NS
