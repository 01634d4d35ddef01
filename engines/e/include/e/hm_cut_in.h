// The short 2D cut-in a field move plays over the top screen before its
// effect: a band opens across the middle, the creature slides through it
// and cries, and the band closes again. Its caller polls the task each
// frame until it is done, then ends it.
#pragma once

#include "fx/fx.h"

#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct SysTask;
struct Vren;

enum : s32 {
  HM_CUT_IN_STANDARD = 0,
  HM_CUT_IN_STEPS = 14,
};

struct HMCutIn {
  s32 step;
  s32 done;
  s32 timer;
  u16 gender;
  u16 trainerVariant;
  s32 spritesActive;
  s32 particleMode;
  s32 fadeStarted;
  s32 trainerAlwaysShown;
  s32 kind;
  u16 savedBg0Priority;
  u16 savedBg3Priority;
  s32 windowUpdate;
  s32 windowVisible;
  s32 insidePlanes;
  s32 insideEffect;
  s32 outsidePlanes;
  s32 outsideEffect;
  FX_fx32 windowLeft;
  FX_fx32 windowRight;
  FX_fx32 windowTop;
  FX_fx32 windowBottom;
  FX_fx32 bandSpeed;
  FX_fx32 slideSpeed;
  // The creature's horizontal place while it slides through the band.
  FX_fx32 creatureX;
  Vren *creature;
  FieldSystem *fieldSystem;
  MapObject *playerObject;
  MapObject *otherObject;
  SysTask *windowTask;
};

SysTask *ov02_02249458(FieldSystem *fs, s32 kind, Vren *creature, u32 gender);
BOOL ov02_0224953C(SysTask *task);
void ov02_02249548(SysTask *task);

} // namespace QZ_NS
