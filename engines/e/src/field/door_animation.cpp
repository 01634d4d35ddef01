#include "e/door_animation.h"

#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/map_prop_animation.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {

enum : u32 {
  DOOR_KIND_BYTE = 4,
  BUILDING_DOOR_A = 63,
  BUILDING_DOOR_B = 162,
  BUILDING_DOOR_C = 197,
  OUTDOOR_DOOR = 124,
  PATH_DOOR_A = 61,
  PATH_DOOR_B = 224,
};

struct DoorSounds {
  u16 opening, closing;
};
// By door kind 1-4; a closing sound of 0 closes silently.
constexpr DoorSounds kDoorSounds[] = {{1540, 1542}, {1543, 0}, {1499, 0}, {2325, 2326}};

// Byte 4 of the model's prop animation record: 0 for no door.
u8 DoorKind(FieldSystem *fs, u32 modelId) {
  const MapPropAnimationManager *m = fs->propAnimations;
  if (!m || !m->attributeArchive || modelId >= VARC_GetFileCount(m->attributeArchive)) return 0;
  if (VARC_GetMemberSize(m->attributeArchive, modelId) <= DOOR_KIND_BYTE) return 0;
  u8 kind = 0;
  VARC_ReadFromMember(m->attributeArchive, modelId, DOOR_KIND_BYTE, 1, &kind);
  return kind;
}

} // namespace

void *ov01_021E90C0(void) {
  auto *door = static_cast<DoorAnimState *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(DoorAnimState)));
  *door = DoorAnimState{};
  door->cameraPath = DOOR_NO_CAMERA_PATH;
  return door;
}

void ov01_021E90D4(void *record) { Heap_Free(record); }

void ov01_021E90DC(s32 x, s32 z, void *record) {
  auto *door = static_cast<DoorAnimState *>(record);
  door->x = (u32)x, door->z = (u32)z;
}

u32 GetDoorSE(FieldSystem *fs, u32 modelId, BOOL opening) {
  const u8 kind = DoorKind(fs, modelId);
  if (kind < 1 || kind > 4) {
    QJX_AssertFail();
    return opening ? kDoorSounds[0].opening : kDoorSounds[0].closing;
  }
  return opening ? kDoorSounds[kind - 1].opening : kDoorSounds[kind - 1].closing;
}

BOOL ov01_021EA1F4(FieldSystem *fs, u32 modelId) {
  if (MapHeader_IsInBuilding((u32)fs->location->mapId))
    return modelId == BUILDING_DOOR_A || modelId == BUILDING_DOOR_B || modelId == BUILDING_DOOR_C;
  return modelId == OUTDOOR_DOOR;
}

u16 ov01_021E9700(u32 modelId) {
  if (modelId == PATH_DOOR_A) return 0;
  if (modelId == PATH_DOOR_B) return 1;
  return DOOR_NO_CAMERA_PATH;
}

} // namespace QZ_NS
