// The applications between the main menu and the field (overlay 36).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct OverlayManager;
struct OverlayManagerTemplate;
struct SaveData;

extern OverlayManagerTemplate ov36_App_MainMenu_SelectOption_Continue;

// Loads the save; a save that can't be read resets the system (no return).
BOOL Continue_LoadSaveData_HandleError(u32 heapId, SaveData *save);
BOOL ov36_App_MainMenu_SelectOption_Continue_AppInit(OverlayManager *app, u32 *state);
BOOL ov36_App_MainMenu_SelectOption_Continue_AppExec(OverlayManager *app, u32 *state);
BOOL ov36_App_MainMenu_SelectOption_Continue_AppExit(OverlayManager *app, u32 *state);

} // namespace QZ_NS
