// The world trade service's block. The service itself is offline here; the
// block is still kept so a deposited creature survives the save.
#include "m1/world_trade_data.h"

#include <cstring>

#include "m1/save_control.h"

namespace QZ_NS {

enum : u32 { BLOCK_WORLD_TRADE = 46 };

u32 WorldTradeData_GetBlockSize(void) { return WORLD_TRADE_SIZE; }
void WorldTradeData_Init(void *block) { std::memset(block, 0, WORLD_TRADE_SIZE); }
WorldTradeData *SaveControl_GetWorldTradeData(SaveControl *save) {
  return (WorldTradeData *)SaveControl_GetBlockPtr(save, BLOCK_WORLD_TRADE);
}
u32 WorldTradeData_GetFlag(const WorldTradeData *block) { return block->flag; }
void WorldTradeData_SetFlag(WorldTradeData *block, u32 flag) { block->flag = (u16)flag; }
void WorldTradeData_GetVsk(const WorldTradeData *block, PartyVsk *dst) { std::memmove(dst, &block->deposited, PARTYVSK_SIZE); }
void WorldTradeData_SetVsk(WorldTradeData *block, const PartyVsk *src) { std::memmove(&block->deposited, src, PARTYVSK_SIZE); }
PartyVsk *WorldTradeData_GetVskPtr(WorldTradeData *block) { return &block->deposited; }
void WorldTradeData_SetDepositTradeDate(WorldTradeData *block, u32 date) { block->depositDate = date; }
void WorldTradeData_SetExchangeDate(WorldTradeData *block, u32 date) { block->exchangeDate = date; }
u32 WorldTradeData_GetReturnBox(const WorldTradeData *block) { return block->returnBox; }

}  // namespace QZ_NS
