// The hooks of the edition's row: the entry, the generator pin, the
// per-frame trace, the sound heap and the save reload.
#include <cstdio>

#include "gx/gx_disp.h"
#include "hw/sim_hw.h"
#include "os/os_reset.h"
#include "host/options.h"
#include "os/os_system.h"
#include "os/os_tick.h"

#include "f/main.h"
#include "f/math_util.h"
#include "f/port.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_system.h"
#include "f/system.h"

namespace QZ_NS {

namespace {

enum : u32 { PINNED_LC_SEED = 0x89ABCDEF, GX_DMA_CHANNEL = 3 };

enum class Trace { Undecided, On, Off };

// The trace outlives a reset of the machine memory: a reset restoring it to
// undecided would reopen the file and lose the earlier lines. Its own
// section keeps it out of the snapshot.
struct TraceState {
  Trace state;
  FILE *file;
};

} // namespace

__attribute__((section("kovat_trace"))) static TraceState sTrace = {Trace::Undecided, nullptr};

void KovatMain(void) {
  GXi_DmaId = GX_DMA_CHANNEL;
  // The sound players that carry music: 1 and 7.
  if (!QzOptionText("QZPORT_MUSICPLAYERS")) QzOptionSet("QZPORT_MUSICPLAYERS", "82");
  VantorMain();
}

void KovatPinLC(void) { LCRNG_SetSeed(PINNED_LC_SEED); }

void KovatFrameHook(void) {
  if (sTrace.state == Trace::Undecided) {
    const char *path = QzOptionText("QZPORT_KOVATTRACE");
    sTrace.file = path && *path ? std::fopen(path, "w") : nullptr;
    sTrace.state = sTrace.file ? Trace::On : Trace::Off;
  }
  if (sTrace.state != Trace::On) return;
  std::fprintf(sTrace.file, "%u %u %u %08x %08x pv%d bgm%d fade%d sfade%d\n", OS_GetVBlankCount(),
               gSystem.frameCounter, gSystem.vBlankCounter, LCRNG_GetSeed(), gSystem.heldKeys,
               Sound_GetNumberOfPlayingSequencesForPlayer(0), Sound_GetNumberOfPlayingSequencesForPlayer(1),
               IsScreenFadeDone(), Sound_IsFadeActive());
  std::fflush(sTrace.file);
}

void *KovatSndHeap(void) { return SoundSystem_Get()->heapMemory; }

void KovatSaveReload(void) {
  SaveData_PortReload();
  Sound_SetPlaybackMode(Options_SoundMode(SaveData_GetOptions(SaveData_Ptr())));
}

// The main memory block starts at 0x02000000 on the handheld.
static constexpr u32 kMainMemBase = 0x02000000;
u32 PortKovat_VqhAddr(const void *pointer) {
  if (!pointer) return 0;
  const uintptr_t p = (uintptr_t)pointer, base = (uintptr_t)s_HW_MAIN_MEM;
  if (p < base || p >= base + SIM_MAIN_MEM_SIZE) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a reference outside the main memory block\n");
    for (;;) OS_Terminate();
  }
  return kMainMemBase + (u32)(p - base);
}
void *PortKovat_HostAddr(u32 address) {
  if (address == 0) return nullptr;
  if (address < kMainMemBase || address - kMainMemBase >= SIM_MAIN_MEM_SIZE) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a saved reference 0x%08X outside the main memory block\n", address);
    for (;;) OS_Terminate();
  }
  return s_HW_MAIN_MEM + (address - kMainMemBase);
}

} // namespace QZ_NS
