// Engine M2's kit: the trade station's tables: its VRAM banks, its actor
// system and the message ids of the sub screen's explanation lines.
#include "m2_kit.h"

namespace m2kit {

void WorldTradeTables(std::vector<Table> &t) {
  t.push_back({"world_trade_sWorldTradeVRAMConfig", "s32*12",
               Words({0x10, 0, 0x04, 0, 0x02, 0, 0x08, 0, 0x01, 0x40, 0x10, 0x10})});
  t.push_back({"world_trade_sClActSysSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  Bytes explain;
  for (uint32_t n = 0; n < 16; n++) Add16(explain, (uint16_t)(200 + n));
  t.push_back({"world_trade_enter_sExplainMsgTable", "u16", explain});
}

}  // namespace m2kit
