// The keys and the touch point, read into the System record once per pass.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { BUTTON_MODE_NORMAL = 0, BUTTON_MODE_START_IS_X = 1, BUTTON_MODE_SWAP_XY = 2, BUTTON_MODE_L_IS_A = 3 };

void InitKeypadAndTouchpad(void);
void ReadKeypadAndTouchpad(void);
void ApplyButtonModeToInput(void);
void SetKeyRepeatTimers(u32 rate, u32 delay);
BOOL System_GetTouchHeld(void);
BOOL System_GetTouchNew(void);
BOOL System_GetTouchHeldCoords(u32 *x, u32 *y);
BOOL System_GetTouchNewCoords(u32 *x, u32 *y);
void QJX_TouchpadPauseOnLidClose(void);
void QJX_TouchpadResumeOnLidOpen(void);
// Whether the lid is closed.
BOOL PAD_DetectFold(void);

} // namespace QZ_NS
