// The copy's two rows of the game descriptor table, one per edition: the
// same functions, another game code and entry.
#include "host/asset.h"
#include "host/qzgame.h"
#include "base/machine_mem.h"

#include "e/math_util.h"
#include "e/port.h"
#include "e/services.h"
#include "e/sound.h"

namespace QZ_NS {

QZ_MACHDATA struct qzgame qzgame = {
    QZ_GAME_CODE,
    VazMain,
    nullptr,  // the sound heap is found through VazSndHeap
    SOUND_HEAP_BUFFER_SIZE,
    SetMTRNGSeed,
    &qzovl_count,
    qzovl_rows,
    qzovl_data,
    qzovl_bss,
    0,  // the five battle overlay ids come from the ROM
    0,
    0,
    0,
    0,
    VazPinLC,
    VazFrameHook,
    VazSndHeap,
    VazSaveReload,
};

QZ_MACHDATA struct qzgame kyv_qzgame = {
    QZ_GAME_CODE2,
    KyvMain,
    nullptr,
    SOUND_HEAP_BUFFER_SIZE,
    SetMTRNGSeed,
    &qzovl_count,
    qzovl_rows,
    qzovl_data,
    qzovl_bss,
    0,
    0,
    0,
    0,
    0,
    VazPinLC,
    VazFrameHook,
    VazSndHeap,
    VazSaveReload,
};

// The five battle overlay ids of each row, in place, from its own ROM.
static void qzasset_register_battleOvls(void) __attribute__((constructor));
static void qzasset_register_battleOvls(void) {
  PORT_AssetAdd(QZ_GAME_CODE, "qzgame_battleOvls", &qzgame.battleOvl, 5 * sizeof(u32), "u32");
  PORT_AssetAdd(QZ_GAME_CODE2, "qzgame_battleOvls", &kyv_qzgame.battleOvl, 5 * sizeof(u32), "u32");
}

} // namespace QZ_NS
