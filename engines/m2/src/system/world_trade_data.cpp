// The world trade block.
#include "m2/world_trade_data.h"

#include <cstring>

#include "m2/services.h"

namespace QZ_NS {

// Reads and writes one block inside the save data, reached through a pointer into it, so the
// setters change the save's copy directly. Init zeroes the whole block, and the plain fields go
// through narrow accessors.
WorldTradeData *SaveControl_GetWorldTradeData(SaveControl *save) {
  return (WorldTradeData *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_WORLD_TRADE);
}

u32 WorldTradeData_GetBlockSize(void) { return sizeof(WorldTradeData); }
void WorldTradeData_Init(void *block) { std::memset(block, 0, sizeof(WorldTradeData)); }
u32 WorldTradeData_GetFlag(const WorldTradeData *block) { return block->flag; }
// Keeps the low 16 bits: 0x10001 is stored as 1.
void WorldTradeData_SetFlag(WorldTradeData *block, u32 flag) { block->flag = (u16)flag; }

// The library's raw size sets the length, so the caller's buffer must hold that many bytes.
void WorldTradeData_GetVsk(const WorldTradeData *block, PartyVsk *out) {
  std::memcpy(out, &block->creature, VoskParty_GetVskRawSize());
}

PartyVsk *WorldTradeData_GetVskPtr(WorldTradeData *block) { return &block->creature; }

void WorldTradeData_SetVsk(WorldTradeData *block, const PartyVsk *creature) {
  std::memcpy(&block->creature, creature, sizeof block->creature);
}

void WorldTradeData_SetDepositTradeDate(WorldTradeData *block, u32 date) { block->depositDate = date; }
void WorldTradeData_SetExchangeDate(WorldTradeData *block, u32 date) { block->exchangeDate = date; }
u32 WorldTradeData_GetReturnBox(const WorldTradeData *block) { return block->returnBox; }

} // namespace QZ_NS
