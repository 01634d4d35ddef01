// The road's passing vehicles gimmick (row 25).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldSnd;

enum : u32 { PASSING_VEHICLES_GIMMICK = 25, PASSING_VEHICLE_MODELS = 12, PASSING_VEHICLE_KINDS = 3 };

struct PassingVehicleLane {
  u32 counter;  // frames since the vehicle started; 0: waiting at the start
  u16 wait;
  u16 kind;
  u32 soundPlayed;
};

struct PassingVehiclesWork {
  u8 unused[8];
  PassingVehicleLane lanes[2];  // A (towards larger x), B
};
static_assert(sizeof(PassingVehiclesWork) == 32, "the passing vehicles' work");

void PassingVehicles_Init(Field *field);
void PassingVehicles_End(Field *field);
void PassingVehicles_Update(Field *field);
void PassingVehicles_PlayPassSound(FieldSnd *sound, const VEC_Vec *player, PassingVehicleLane *lane, FX_fx32 x,
                                   u16 seqNo);

}  // namespace QZ_NS
