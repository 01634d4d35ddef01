// The hooks of the editions' rows: the two entries, the generator pin, the
// per-frame trace, the sound heap and the save reload.
#include <cstdio>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "hw/sim_hw.h"
#include "host/options.h"
#include "os/os_tick.h"

#include "e/main.h"
#include "e/math_util.h"
#include "e/port.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/player_data.h"
#include "e/sound.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

enum : u32 { PINNED_LC_SEED = 0x89ABCDEF, GX_DMA_CHANNEL = 3, OPTIONS_SOUND_MODE_SHIFT = 4, OPTIONS_SOUND_MODE_MASK = 3 };

enum class Trace { Undecided, On, Off };

// The trace outlives a reset of the machine memory: a reset restoring it to
// undecided would reopen the file with "w", lose the earlier lines and leak
// the open file. Its own section keeps it out of the snapshot.
struct TraceState {
  Trace state;
  FILE *file;
};

void Enter(u8 version) {
  gGameVersion = version;
  GXi_DmaId = GX_DMA_CHANNEL;
  // The sound players that carry music: 1 and 7; the user's value wins.
  if (!QzOptionText("QZPORT_MUSICPLAYERS")) QzOptionSet("QZPORT_MUSICPLAYERS", "82");
  VantorMain();
}

} // namespace

__attribute__((section("vaz_trace"))) static TraceState sTrace = {Trace::Undecided, nullptr};

QZ_MACHBSS u8 gGameVersion;

void VazMain(void) { Enter(GAME_VERSION_EMBEROAK); }

void KyvMain(void) { Enter(GAME_VERSION_FROSTVANE); }

void VazPinLC(void) { SetLCRNGSeed(PINNED_LC_SEED); }

void VazFrameHook(void) {
  if (sTrace.state == Trace::Undecided) {
    const char *path = QzOptionText("QZPORT_KUVTRACE");
    sTrace.file = path && *path ? std::fopen(path, "w") : nullptr;
    sTrace.state = sTrace.file ? Trace::On : Trace::Off;
  }
  if (sTrace.state != Trace::On) return;
  std::fprintf(sTrace.file, "%u %u %u %08x %08x\n", OS_GetVBlankCount(), gSystem.frameCounter,
               gSystem.vBlanksSinceWait, GetLCRNGSeed(), gSystem.held);
  std::fflush(sTrace.file);
}

void *VazSndHeap(void) { return GetSoundDataPointer()->soundHeapBuffer; }

void VazSaveReload(void) {
  SaveData_PortReload();
  SaveData *save = SaveData_Get();
  const u16 options = *Save_PlayerData_GetOptionsAddr(save);
  QJX_SndSetMonoFlag((options >> OPTIONS_SOUND_MODE_SHIFT) & OPTIONS_SOUND_MODE_MASK);
}

u32 PortGame_Edition(void) { return gGameVersion; }

const char *PortGame_Label(void) { return gGameVersion == GAME_VERSION_EMBEROAK ? "VAZ" : "KYV"; }

// The main memory block starts at 0x02000000 on the handheld.
static constexpr u32 kMainMemBase = 0x02000000;
u32 PortVaz_DsAddr(const void *pointer) {
  if (!pointer) return 0;
  const uintptr_t p = (uintptr_t)pointer, base = (uintptr_t)s_HW_MAIN_MEM;
  if (p < base || p >= base + SIM_MAIN_MEM_SIZE) {
    std::fprintf(stderr, "qzport: vaz: a reference outside the main memory block: none kept\n");
    return 0;
  }
  return kMainMemBase + (u32)(p - base);
}
void *PortVaz_HostAddr(u32 address) {
  if (address == 0) return nullptr;
  if (address < kMainMemBase || address - kMainMemBase >= SIM_MAIN_MEM_SIZE) {
    std::fprintf(stderr, "qzport: vaz: a kept reference 0x%08X outside the main memory block: none\n", address);
    return nullptr;
  }
  return s_HW_MAIN_MEM + (address - kMainMemBase);
}

} // namespace QZ_NS
