// The music gym: the band's four tracks of its music switched by the zone's
// work values at each map load, and the loudness following the player's
// cell through a volume table per room.
#pragma once
#include "base/qz_types.h"
#include "m2/field_exp_obj.h"
#include "m2/game_system.h"
#include "m2/iss.h"

namespace QZ_NS {

struct Field;

enum : u32 {
  GAFABROUV_GIMMICK = 37,
  GAFABROUV_WORK_TAG = 1,
  GAFABROUV_WORK_SIZE = 32,
  GAFABROUV_SLOT = 0,
  GAFABROUV_MODELS = 3,
  GAFABROUV_BGM = 1100,
  GAFABROUV_ZONE_ROOM1 = 455,
  GAFABROUV_ZONE_ROOM2 = 502,
  GAFABROUV_ROOM1_ROWS = 18,
  GAFABROUV_ROOM1_COLUMNS = 12,
  GAFABROUV_ROOM2_ROWS = 16,
  GAFABROUV_ROOM2_COLUMNS = 17,
  GAFABROUV_VOLUMES = 4,
  GAFABROUV_NO_VOLUME = 0xFFFF,
  GAFABROUV_NO_CURRENT = 255,
  GAFABROUV_FADE_FRAMES = 30,
};

struct GymGafabrouvWork {
  FieldExpObj *set;
  Field *field;
  ISSSwitchSys *switchSys;
  u8 volumeIndex;  // GAFABROUV_NO_CURRENT: none yet
};
static_assert(sizeof(GymGafabrouvWork) <= GAFABROUV_WORK_SIZE, "the music gym's work block");

void GymGafabrouv_Init(Field *field);
void GymGafabrouv_End(Field *field);
void GymGafabrouv_Update(Field *field);
void GymGafabrouv_StopModelAnimations(GameSystem *gameSystem, u16 model);
void GymGafabrouv_SetActorFlag(GameSystem *gameSystem, u16 actorId);
// Null unless the music gym runs with its own block.
GymGafabrouvWork *GymGafabrouv_GetWork(Field *field);
// The volume index of the player's cell; GAFABROUV_NO_VOLUME outside the
// room's table.
u32 GymGafabrouv_GetVolumeIndex(Field *field);

}  // namespace QZ_NS
