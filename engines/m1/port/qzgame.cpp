// This copy's row of the game descriptor table, and what tests ask of the
// edition.
#include "host/qzgame.h"
#include "base/machine_mem.h"

#include "m1/edition.h"
#include "m1/main.h"
#include "m1/port.h"
#include "m1/services.h"

namespace QZ_NS {

enum : u32 {
  BATTLE_OVL = 93,
  BATTLE_OVL_FIRST = 76,
  BATTLE_OVL_LAST = 79,
  NON_BATTLE_OVL_1 = 197,
  NON_BATTLE_OVL_2 = 198,
};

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
    BATTLE_OVL_LAST,
    NON_BATTLE_OVL_1,
    NON_BATTLE_OVL_2,
    PortGame_PinLC,
    nullptr,
    nullptr,
    nullptr,
};

u32 PortGame_Edition(void) { return kEditionId; }
const char *PortGame_Label(void) { return kEditionLabel; }

} // namespace QZ_NS
