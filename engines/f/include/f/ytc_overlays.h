// The online library, its connection settings screen and the HTTP layer
// live in overlays the online features load around their work; and the
// main menu's connection settings run on a fresh heap, then reset.
#pragma once
#include "base/qz_types.h"

#include "f/application.h"

namespace QZ_NS {

// The online connection library (overlay 4).
void Overlay_LoadYTCOverlay(void);
void Overlay_UnloadYTCOverlay(void);
// The connection settings screen (18).
void Overlay_LoadYTCSettingsOverlay(void);
void Overlay_UnloadYTCSettingsOverlay(void);
// The HTTP layer (60).
void Overlay_LoadHttpOverlay(void);
void Overlay_UnloadHttpOverlay(void);

// Init only: the settings end in a reset, so there is no main or exit step.
extern ApplicationManagerTemplate gRebootIntoYTCSettingsAppTemplate;
int RebootIntoYTCSettings(ApplicationManager *app, int *state);

} // namespace QZ_NS
