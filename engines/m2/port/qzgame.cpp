// This copy's row of the game descriptor table, and what tests ask of the
// edition.
#include "host/asset.h"
#include "host/qzgame.h"
#include "base/machine_mem.h"

#include "m2/edition.h"
#include "m2/main.h"
#include "m2/port.h"
#include "m2/services.h"

namespace QZ_NS {

enum : u32 { BATTLE_OVL = 167, BATTLE_OVL_FIRST = 148 };

QZ_MACHDATA struct qzgame qzgame = {
    kGameCode,
    VantorMain,
    g_QJLSndHeap,
    sizeof g_QJLSndHeap,
    QJL_RandomUpdateMT,
    &qzovl_count,
    qzovl_rows,
    qzovl_data,
    qzovl_bss,
    BATTLE_OVL,
    BATTLE_OVL_FIRST,
    0,  // the last battle overlay and the two non-battle ones come from the ROM
    0,
    0,
    PortGame_PinLC,
    nullptr,
    nullptr,
    nullptr,
};

// The three overlay ids of the row that the ROM gives, in place.
static void qzasset_register_battleOvls(void) __attribute__((constructor));
static void qzasset_register_battleOvls(void) {
  PORT_AssetAdd(QZ_GAME_CODE, "qzgame_battleOvls", &qzgame.battleOvlLast, 3 * sizeof(u32), "u32");
}

u32 PortGame_Edition(void) { return kEditionId; }
const char *PortGame_Label(void) { return kEditionLabel; }

} // namespace QZ_NS
