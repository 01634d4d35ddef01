// The text-speed option as the speed of print streams: w >= 0 waits w
// frames after each character, w < 0 prints -w characters a frame.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { TEXT_SPEED_OPTIONS = 5, OPTIONS_BLOCK = 27 };

s32 PortTextWait(s32 speed);
s32 TextSpeed_GetWait(u32 option);
s32 TextSpeed_GetCurrentWait(void);
s32 TextSpeed_GetFasterWait(void);
s32 TextSpeed_GetSlowerWait(void);
s32 TextSpeed_GetWait_game(u32 option);
s32 TextSpeed_GetCurrentWait_game(void);
s32 TextSpeed_GetFasterWait_game(void);
s32 TextSpeed_GetSlowerWait_game(void);

} // namespace QZ_NS
