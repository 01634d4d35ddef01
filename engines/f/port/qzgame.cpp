// The copy's row of the game descriptor table, and what tests ask of the
// edition.
#include "host/asset.h"
#include "host/qzgame.h"
#include "base/machine_mem.h"

#include "f/edition.h"
#include "f/port.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/sound_system.h"

namespace QZ_NS {

QZ_MACHDATA struct qzgame qzgame = {
    kGameCode,
    KovatMain,
    nullptr,  // the sound heap is found through KovatSndHeap
    sizeof(SoundSystem::heapMemory),
    MTRNG_SetSeed,
    &qzovl_count,
    qzovl_rows,
    qzovl_data,
    qzovl_bss,
    0,  // the five battle overlay ids come from the ROM
    0,
    0,
    0,
    0,
    KovatPinLC,
    KovatFrameHook,
    KovatSndHeap,
    KovatSaveReload,
};

// The five battle overlay ids of the row, in place.
static void qzasset_register_battleOvls(void) __attribute__((constructor));
static void qzasset_register_battleOvls(void) {
  PORT_AssetAdd(QZ_GAME_CODE, "qzgame_battleOvls", &qzgame.battleOvl, 5 * sizeof(u32), "u32");
}

u32 PortGame_Edition(void) { return kEditionId; }
const char *PortGame_Label(void) { return kEditionLabel; }

} // namespace QZ_NS
