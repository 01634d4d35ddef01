// The wireless club's battle regulation menu, called over the script's
// task; the answer goes into the script's variable: 1 a regulation the
// party meets, 2 cancelled, 3 none (the first row).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldTask;

void OpenBattleRegulationMenu(FieldTask *task, u16 *resultVariable);

} // namespace QZ_NS
