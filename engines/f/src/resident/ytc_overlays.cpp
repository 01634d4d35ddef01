// Fixed names for the online overlays, and the connection settings run
// alone: on its own heap with only the online library and its own overlay
// in memory, then a reset so the game starts again from its boot.
#include "f/ytc_overlays.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/host_services.h"

#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

constexpr s32 YTC_OVERLAY = 4, YTC_SETTINGS_OVERLAY = 18, HTTP_OVERLAY = 60;
constexpr u32 HEAP_PARENT = 3, HEAP_YTC_SETTINGS = 49, YTC_SETTINGS_HEAP_SIZE = 0x41000;

// Runs the settings screen to its end and resets; does not come back.
void StartYTCSettings(u32, u32 heapID) {
  Overlay_LoadYTCOverlay();
  Overlay_LoadYTCSettingsOverlay();
  YTCSettings_StartApplication(heapID);
  Overlay_UnloadYTCSettingsOverlay();
  Overlay_UnloadYTCOverlay();
  PORT_ResetSystem(0, "StartYTCSettings");
}

} // namespace

void Overlay_LoadYTCOverlay(void) { Overlay_LoadByID(YTC_OVERLAY, OVERLAY_LOAD_NO_INIT_ASYNC); }
void Overlay_UnloadYTCOverlay(void) { Overlay_UnloadByID(YTC_OVERLAY); }
void Overlay_LoadYTCSettingsOverlay(void) { Overlay_LoadByID(YTC_SETTINGS_OVERLAY, OVERLAY_LOAD_NO_INIT_ASYNC); }
void Overlay_UnloadYTCSettingsOverlay(void) { Overlay_UnloadByID(YTC_SETTINGS_OVERLAY); }
void Overlay_LoadHttpOverlay(void) { Overlay_LoadByID(HTTP_OVERLAY, OVERLAY_LOAD_NO_INIT_ASYNC); }
void Overlay_UnloadHttpOverlay(void) { Overlay_UnloadByID(HTTP_OVERLAY); }

QZ_MACHDATA ApplicationManagerTemplate gRebootIntoYTCSettingsAppTemplate = {RebootIntoYTCSettings, nullptr, nullptr,
                                                                            -1};
QZ_ASSET(QZ_GAME_CODE, "ytc_overlays_gRebootIntoYTCSettingsAppTemplate", gRebootIntoYTCSettingsAppTemplate,
         "ptr*3,u32")

int RebootIntoYTCSettings(ApplicationManager *app, int *) {
  Heap_Create(HEAP_PARENT, HEAP_YTC_SETTINGS, YTC_SETTINGS_HEAP_SIZE);
  // Started without arguments, the ignored word reads as 0.
  const u32 *args = (const u32 *)ApplicationManager_Args(app);
  StartYTCSettings(args ? args[1] : 0, HEAP_YTC_SETTINGS);
  Heap_Destroy(HEAP_YTC_SETTINGS);
  PORT_ResetSystem(0, "RebootIntoYTCSettings");
}

} // namespace QZ_NS
