// Engine M2's kit: the festival mission application's tables. The score
// bonus pays a sixteenth of the points above 1000, an eighth of those from
// 500, a quarter from 200, a half from 100 and all of the first 100.
#include "m2_kit.h"

namespace m2kit {

void FMissionTables(std::vector<Table> &t) {
  t.push_back({"fmission_logf_app_sFMissionLogFAppBonuses", "s32*2",
               Words({1000, 0x100, 500, 0x200, 200, 0x400, 100, 0x800, 0, 0x1000})});
}

} // namespace m2kit
