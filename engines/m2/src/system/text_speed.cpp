// Text speed: the player's option, made faster still by the host's own
// "textspeed" setting.
#include "m2/text_speed.h"

#include "sim/sim_speed.h"

#include "m2/services.h"

namespace QZ_NS {

static constexpr s8 sTextSpeedWaits[TEXT_SPEED_OPTIONS] = {3, 1, -2, -4, 6};
// By the host's setting 1-3 (0 leaves the speed alone).
static constexpr s8 kPortWaits[4] = {0, -4, -8, -127};

s32 PortTextWait(s32 speed) {
  int s = SIM_UISettingGet("textspeed");
  if (s < 1 || s > 3) return speed;
  return speed < kPortWaits[s] ? speed : kPortWaits[s];
}

s32 TextSpeed_GetWait_game(u32 option) { return sTextSpeedWaits[option < 4 ? option : 4]; }

static u32 CurrentOption(void) {
  return Config_GetTextSpeed(SaveControl_GetBlockPtr(SaveControl_GetInstance(), OPTIONS_BLOCK));
}

s32 TextSpeed_GetCurrentWait_game(void) { return TextSpeed_GetWait_game(CurrentOption()); }

s32 TextSpeed_GetFasterWait_game(void) {
  u32 o = CurrentOption();
  return TextSpeed_GetWait_game(o <= 2 ? o + 1 : o);
}

s32 TextSpeed_GetSlowerWait_game(void) {
  u32 o = CurrentOption();
  return TextSpeed_GetWait_game(o == 0 ? 4 : o <= 2 ? o - 1 : o);
}

s32 TextSpeed_GetWait(u32 option) { return PortTextWait(TextSpeed_GetWait_game(option)); }
s32 TextSpeed_GetCurrentWait(void) { return PortTextWait(TextSpeed_GetCurrentWait_game()); }
s32 TextSpeed_GetFasterWait(void) { return PortTextWait(TextSpeed_GetFasterWait_game()); }
s32 TextSpeed_GetSlowerWait(void) { return PortTextWait(TextSpeed_GetSlowerWait_game()); }

} // namespace QZ_NS
