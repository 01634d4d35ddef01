// Block 46: the creature left at the world trade service and its dates.
#pragma once
#include "base/qz_types.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Gives typed access to the fields of one save block, reached through a WorldTradeData pointer
// that SaveControl_GetWorldTradeData returns from the save control.
struct SaveControl;

enum : u32 { WORLD_TRADE_SIZE = 248 };

struct WorldTradeData {
  PartyVsk deposited;
  // Part of the fixed layout: with these 16 bytes, a 220-byte creature and 12 bytes of flag, box
  // and dates, the block makes 248.
  u8 unused[16];
  u16 flag;
  u16 returnBox;
  u32 depositDate;
  u32 exchangeDate;
};
static_assert(sizeof(WorldTradeData) == WORLD_TRADE_SIZE, "the world trade block");

u32 WorldTradeData_GetBlockSize(void);
void WorldTradeData_Init(void *block);
WorldTradeData *SaveControl_GetWorldTradeData(SaveControl *save);
u32 WorldTradeData_GetFlag(const WorldTradeData *block);
void WorldTradeData_SetFlag(WorldTradeData *block, u32 flag);
void WorldTradeData_GetVsk(const WorldTradeData *block, PartyVsk *dst);
void WorldTradeData_SetVsk(WorldTradeData *block, const PartyVsk *src);
PartyVsk *WorldTradeData_GetVskPtr(WorldTradeData *block);
void WorldTradeData_SetDepositTradeDate(WorldTradeData *block, u32 date);
void WorldTradeData_SetExchangeDate(WorldTradeData *block, u32 date);
u32 WorldTradeData_GetReturnBox(const WorldTradeData *block);

}  // namespace QZ_NS
