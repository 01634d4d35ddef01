// Least forms of the front end's, the sound core's and the pilot's services
// that the host core calls: each does the one thing its callers rely on.
// Weak, so that the real ones take over when they land.
#include "host_stubs.h"

#include <atomic>
#include <cstring>

#include "sim_config.h"

static std::atomic<int> sBattle;
static std::atomic<u32> sPadExt;

extern "C" {

__attribute__((weak)) int SIM_SetBattle(int battle) {
  sBattle.store(battle ? 1 : 0);
  return sBattle.load();
}

__attribute__((weak)) void SIM_PadExtSet(u32 bits, int on) {
  if (on) sPadExt.fetch_or(bits);
  else sPadExt.fetch_and(~bits);
}

__attribute__((weak)) int SIM_InBackground(void) { return 0; }

// Headless: every frame counts as presented, so the hang watch reports
// stalls only.
__attribute__((weak)) float SIM_PresentRate(void) { return 60.0f; }

__attribute__((weak)) int SIM_UISettingGet(const char *name) {
  if (std::strcmp(name, "walkspeed") == 0) return s_SIM_config.WalkSpeed;
  if (std::strcmp(name, "runspeed") == 0) return s_SIM_config.RunSpeed;
  if (std::strcmp(name, "surfspeed") == 0) return s_SIM_config.SurfSpeed;
  return 0;
}

__attribute__((weak)) void SIM_WmStep(void) {}
__attribute__((weak)) void acapture_close(void) {}
__attribute__((weak)) void ab_wav_close(void) {}

} // extern "C"

__attribute__((weak)) void ZuraRizor_VBlank(void) {}
__attribute__((weak)) void (*PORT_StateHook)(char *text, size_t size);
