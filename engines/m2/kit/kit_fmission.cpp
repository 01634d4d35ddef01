// Engine M2's kit: the festival mission application's tables. The score
// bonus pays a sixteenth of the points above 1000, an eighth of those from
// 500, a quarter from 200, a half from 100 and all of the first 100.
#include "m2_kit.h"

namespace m2kit {

void FMissionTables(std::vector<Table> &t) {
  t.push_back({"fmission_logf_app_sFMissionLogFAppBonuses", "s32*2",
               Words({1000, 0x100, 500, 0x200, 200, 0x400, 100, 0x800, 0, 0x1000})});
  // Unit kind k: number with unit 20 + k, ticker line 30 + k.
  Bytes units;
  for (uint32_t k = 0; k < 8; k++)
    for (uint32_t v : {0u, 20 + k, 30 + k, 0u}) units.insert(units.end(), {(uint8_t)v, (uint8_t)(v >> 8)});
  t.push_back({"fmission_app_sFMissionAppUnitTexts", "u16*4", units});
  const uint16_t end = 0xFFFF;
  t.push_back({"fmission_app_sFMissionAppLabels", "s16*2", U16s({70, 1, 72, 2, end, 0})});
  t.push_back({"fmission_app_sFMissionAppRankingWindows", "s16", U16s({8, 9, 10, 11, 13, 14, 15, end})});
  t.push_back({"fmission_app_sFMissionAppJingles", "u16", U16s({1400, 1401, 1402})});
  // Five steps a second apart.
  t.push_back({"fmission_app_sFMissionAppTimeline", "s16", U16s({30, 60, 90, 120, 150, end})});
  t.push_back({"fmission_app_draw_sFMissionAppDrawLevelSequences", "u16", U16s({10, 11, 12, 13, 14, 15, 16, 16})});
  // The return icon at the lower screen's right bottom corner.
  t.push_back({"fmission_app_draw_sFMissionAppDrawTouchRects", "u8*4", Bytes{168, 191, 224, 255, 255, 0, 0, 0}});
  t.push_back({"fmission_app_draw_sFMissionAppDrawMessages", "u16", U16s({90, 91, 92, 93, 94, 95, 96, 97, 98})});
}

} // namespace m2kit
