// The watch system: owns the lower screen while the field runs, runs one
// app at a time, switches apps on the side buttons behind the cover, and
// passes the field's events on.
#pragma once
#include "base/machine_mem.h"
#include "base/qz_types.h"
#include "host/ovl.h"
#include "g2d/g2d_oam.h"

#include "f/bg_config.h"
#include "f/vosktch.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

struct FieldSystem;
struct SaveData;
struct SysTask;

enum : u32 {
  VOSKTCH_APP_COUNT = 25,
  VOSKTCH_MAIN_BUTTONS = 3,
  VOSKTCH_HEAP_SIZE = 0xC000,
  // states
  VOSKTCH_STATE_INIT_APP = 0,
  VOSKTCH_STATE_UPDATE_APP = 1,
  VOSKTCH_STATE_APP_CHANGE = 2,
  VOSKTCH_STATE_SHUTTING_DOWN = 3,
  VOSKTCH_STATE_SHUT_DOWN = 4,
  // app load states
  VOSKTCH_APP_NONE = 0,
  VOSKTCH_APP_LOADING = 1,
  VOSKTCH_APP_LOADED = 2,
  VOSKTCH_APP_UNLOADING = 3,
  // field events
  VOSKTCH_EVENT_PLAYER_MOVING = 1,
  VOSKTCH_EVENT_SAVE = 4,
  VOSKTCH_EVENT_STEP = 5,
};

typedef BOOL (*VosktchAppNew)(void **appData, VosktchSystem *system, BgConfig *bgConfig, u32 appID);
typedef void (*VosktchAppExit)(void *appData);
typedef void (*VosktchAppSave)(void *argument);

struct VosktchSystem {
  u8 state;
  u8 subState;
  u8 appLoadState;
  u8 tapped;
  u8 playerMoving;
  u8 switchingApp;
  u8 loadingNewApp;
  u8 pedometerUpdated;
  u32 buttonEvent;
  u32 extraPress;
  s32 countdown;
  s32 appID;
  u32 overlayID;
  VosktchGraphics *graphics;
  u32 shownAppID;
  void *appData;
  VosktchButtonManager *buttonManager;
  s32 lastPressTask;
  void **ownerSlot;
  SysTask *postRenderTask;
  VosktchAppNew appNew;
  VosktchAppExit appExit;
  VosktchAppSave saveFunction;
  void *saveArgument;
  BgConfig *bgConfig;
  G2dOamManager *oamManager;
  SaveData *saveData;
  Vosktch *vosktchData;
  FieldSystem *fieldSystem;
  u32 nextDirection;
};

VosktchSystem *VosktchSystem_GetFromFieldSystem(void);
void VosktchSystem_SetAppFunctions(VosktchAppNew appNew, VosktchAppExit appExit);
void VosktchSystem_NotifyAppLoaded(VosktchSystem *system);
void VosktchSystem_NotifyAppUnloaded(VosktchSystem *system);
void VosktchSystem_SetSaveFunction(VosktchAppSave function, void *argument);
void VosktchSystem_PlaySoundEffect(u16 effect);
void VosktchSystem_PlayCry(u16 species, u8 form);
BOOL VosktchSystem_GetDisplayHeldCoords(u32 *x, u32 *y);
BOOL VosktchSystem_GetDisplayTappedCoords(u32 *x, u32 *y);
void VosktechSystem_UpdateButtonManager(VosktchSystem *system, VosktchButtonManager *buttonManager);
BOOL VosktechSystem_IsRunningTask(VosktchSystem *system);
BOOL VosktchSystem_IsPlayerMoving(VosktchSystem *system);
BOOL VosktchSystem_PedometerUpdated(VosktchSystem *system);
FieldSystem *VosktchSystem_GetFieldSystem(VosktchSystem *system);
SaveData *VosktchSystem_GetSaveData(VosktchSystem *system);
s32 VosktchSystem_CurrentAppID(VosktchSystem *system);

// An app's registration, in its own unit: the anchor lies in the app's
// overlay `ovl` (a 4-digit literal), so that starting the overlay runs
// VantorStaticInit, which hands the system the app's New and Exit.
#define VOSKTCH_APP_REGISTRATION(ovl, newFn, exitFn)                                   \
  QZ_OVLDATA(ovl) static u8 VantorStaticInit_anchor = 1;                              \
  static void VantorStaticInit(void) { VosktchSystem_SetAppFunctions(newFn, exitFn); } \
  __attribute__((constructor)) static void VantorStaticInit_register(void) {          \
    PortOvl_RegisterSinit(VantorStaticInit, &VantorStaticInit_anchor);                \
  }

} // namespace QZ_NS
