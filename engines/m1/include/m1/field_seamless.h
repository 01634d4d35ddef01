// The zone swap while walking: a matrix cell of another zone makes that
// zone current in place, the map, camera and player staying as they are.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct FldActSys;
struct EventData;
struct FieldWeather;
struct FieldFogCtrl;

enum : u32 { WEATHER_KEEP = 15, FLAG_SWAP_CLEARED = 2404 };

BOOL Field_UpdateZoneStatePos(Field *field);
BOOL Field_ShouldSwapZone(Field *field);
void Field_SwapZoneByMatrix(Field *field);
void Field_SwapZoneBGM(Field *field, u16 zone);
void Field_SwapFog(Field *field, u16 zone);
void Field_SwapWeather(Field *field, u16 zone);
void Field_SwapCameraBoundaries(Field *field, u16 zone);
void Field_UpdatePlayerStateZoneID(GameData *gd, u16 zone);
void Field_HotswapSpawnActors(GameData *gd, FldActSys *actors, EventData *eventData, u16 zone);

// What the swap asks of the field's other parts.
void EncountSystem_CancelPhenomenon(void *encountSystem);
void ZoneChange_OnSeamless(GameData *gd, Field *field, u32 zone);
void FieldFogCtrl_Reset(FieldFogCtrl *ctrl);
void FieldFogCtrl_RequestLoad(FieldFogCtrl *ctrl, u32 member, u32 staticLight, u32 delay);

}  // namespace QZ_NS
