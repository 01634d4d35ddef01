// The light response of a map's people and objects, read from the area's
// preset; and where diving from the player's spot leads.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BillboardActorScene;
struct Field;
struct FieldActor;

enum : u32 { ARC_ACTOR_MAT_COLOR = 173, DIVE_WARP_ROWS = 4, DIVE_NOWHERE = 615 };

struct FldActMatColor {
  s32 normal[3];
  u16 diffuse[3], ambient[3], specular[3], emission[3];
};
static_assert(sizeof(FldActMatColor) == 36, "a material colour preset");

struct FldActMatColorPreset {
  QJL_ArcTool *arc;
  FldActMatColor preset;
};

FldActMatColorPreset *FldActMatColorPreset_Create(HeapID heap);
void FldActMatColorPreset_Load(FldActMatColorPreset *preset, u32 member);
void FldActMatColorPreset_Apply(const FldActMatColorPreset *preset, BillboardActorScene *scene);
void FldActMatColorPreset_Free(FldActMatColorPreset *preset);

BOOL GetZaredivRuinsDiveZoneID(Field *field, u16 *zone);
u32 DecideZaredivRuinsDiveZoneByGoudaeBayPos(u32 zone, u32 x, u32 z);

// What the dive destination reads of the field and the player.
u16 Field_GetPlayerStateZoneID(Field *field);
s32 GetGPosX(FieldActor *actor);
s32 GetGPosZ(FieldActor *actor);

} // namespace QZ_NS
