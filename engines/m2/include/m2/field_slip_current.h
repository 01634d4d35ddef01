// The pushes that move the player without input: sliding and spinning over
// slope-slip tiles, and a water current's carry while surfing.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GameSystem;
struct SlopeSlipTile;

enum : u32 { WATER_CURRENT_ROWS = 4 };

struct WaterCurrentTile {
  u16 tileClass;
  u16 acmd;
  u16 unused;
};
struct WaterCurrentFlowTile {
  u16 tileClass;
  u16 acmd;
};

GameEvent *EventSlopeSlip_Create(GameEvent *parent, GameSystem *system, Field *field);
GameEvent *EventWaterCurrentMove_Create(GameEvent *parent, GameSystem *system, Field *field);
BOOL IsTileSlopeSlip(u32 tileClass);
BOOL IsTileWaterCurrent(u32 tileClass);
const WaterCurrentTile *GetWaterCurrentTileConfig(u32 tileClass);
const WaterCurrentFlowTile *GetWaterCurrentFlowTileConfig(u32 tileClass);
// A held row's values: 0 without a row.
u32 SlopeSlip_GetAcmd(const SlopeSlipTile *row);
u32 SlopeSlip_GetDirection(const SlopeSlipTile *row);
u32 SlopeSlip_GetTurnInterval(const SlopeSlipTile *row);
u32 WaterCurrent_GetTileAcmd(const WaterCurrentTile *row);
u32 WaterCurrent_GetFlowAcmd(const WaterCurrentFlowTile *row);

} // namespace QZ_NS
