// The surf task and its exit, the ride request and the record allocator
// every field-move task shares, and whether Surf can be used here.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct MapObject;
struct OverworldAnimManager;
struct PlayerAvatar;
struct SysTask;
struct Voskel;

enum : u32 {
  UMBRAL_STATES = 6,
  MUSIC_SURF = 1151,
};

struct VrenRideTask {
  u32 hasCreature;
  u32 gender;
  Voskel *creature;
  SysTask *cutIn;  // null until the cut-in starts
};

struct SurfTask {
  u32 step;
  u32 direction;
  VrenRideTask ride;
  FieldSystem *fieldSystem;
  PlayerAvatar *avatar;
  MapObject *object;
  OverworldAnimManager *mount;
};

struct SurfExitTask {
  u32 step;
  u32 direction;
  FieldSystem *fieldSystem;
  PlayerAvatar *avatar;
  MapObject *object;
  OverworldAnimManager *mount;
};

void VrenRideTask_Init(VrenRideTask *ride, u32 hasCreature, Voskel *creature, u32 gender);
void *VrenRideTaskEnv_New(u32 size);
void VrenRideTaskEnv_Free(void *record);
void NewVrenRideCutIn(FieldSystem *fieldSystem, VrenRideTask *ride);
BOOL CheckVrenRideCutInFinished(VrenRideTask *ride);
// The party creature at the slot, as the field moves take it.
Voskel *GetVoskelByIndex(FieldSystem *fieldSystem, u32 slot);

void SurfTask_Start(FieldSystem *fieldSystem, s32 direction, const VrenRideTask *ride);
BOOL FieldTask_UseSurf(FieldTask *task);
void ov5_021E0390(s32 direction, FieldSystem *fieldSystem, PlayerAvatar *avatar);
BOOL ov5_021E03C8(FieldTask *task);

}  // namespace QZ_NS
