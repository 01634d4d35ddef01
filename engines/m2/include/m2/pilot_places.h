#pragma once
// The special places the pilot's map adapter models: the gyms' rides, pads,
// wind and lifts and the frigate's panels, with the tables filled from the
// ROM and the gimmicks' blocks as the adapter reads them.
#include "base/qz_types.h"
#include "m2/gimmick_roller_coaster.h"
#include "m2/gym_druzhuthou.h"

namespace QZ_NS {

enum : s32 {
  GIMMICK_DRUZHUTHOU = 5,
  GIMMICK_INSECT = 6,
  GIMMICK_FLAPEGLISK = 7,
  GIMMICK_KESLAEKA = 10,
  GIMMICK_NASKIAR = 38,
  GIMMICK_FRIGATE = 43,
  GIMMICK_COASTER = 48,
  COASTER_SPOTS = 9,
  COASTER_CARS = 4,
  FRIGATE_PANELS = 16,
  DRUZHUTHOU_W = 23,
  DRUZHUTHOU_H = 51,
};

// The frigate's panels are read from its gimmick's own work and tables
// (corvix_frigate.h).
enum : s32 { COASTER_USER_SWITCHES = 16 };  // the saved switch byte of each car

// The coaster's work and saved data while gimmick 48 runs with paths that
// belong to their cars.
int PortCoaster_Get(RollerCoasterWork **work, u8 **userData);
// 0 outside 0..8; 1 when spot n lies on its car's current path, else -1.
int PortCoaster_OnPath(const u8 *userData, s32 n);

} // namespace QZ_NS
