// The world trade block: the creature deposited at the online trade
// station, the deposit's state, the box for a returning creature and the
// deposit and exchange dates.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/vsk.h"

namespace QZ_NS {

enum : u32 {
  SAVE_BLOCK_WORLD_TRADE = 46,
};

struct WorldTradeData {
  PartyVsk creature;
  u8 unused[16];
  u16 flag;
  u16 returnBox;
  u32 depositDate;
  u32 exchangeDate;
};
static_assert(sizeof(WorldTradeData) == 248 && offsetof(WorldTradeData, flag) == 236, "the world trade block");

WorldTradeData *SaveControl_GetWorldTradeData(SaveControl *save);
u32 WorldTradeData_GetBlockSize(void);
void WorldTradeData_Init(void *block);
u32 WorldTradeData_GetFlag(const WorldTradeData *block);
void WorldTradeData_SetFlag(WorldTradeData *block, u32 flag);
void WorldTradeData_GetVsk(const WorldTradeData *block, PartyVsk *out);
PartyVsk *WorldTradeData_GetVskPtr(WorldTradeData *block);
void WorldTradeData_SetVsk(WorldTradeData *block, const PartyVsk *creature);
void WorldTradeData_SetDepositTradeDate(WorldTradeData *block, u32 date);
void WorldTradeData_SetExchangeDate(WorldTradeData *block, u32 date);
u32 WorldTradeData_GetReturnBox(const WorldTradeData *block);

} // namespace QZ_NS
