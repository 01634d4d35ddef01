// The seamless zone change: the field swaps the zone it shows without
// reloading the map when the player walks into a matrix cell of another zone.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct EventData;
struct Field;
struct FieldPlaceName;
struct FldActSys;
struct GameData;

BOOL Field_CheckDoRealTimeLoad(Field *field);
BOOL Field_UpdateZoneStatePos(Field *field);
BOOL Field_ShouldSwapZone(Field *field);
void Field_SwapZoneByMatrix(Field *field);
void Field_SwapZoneBGM(Field *field, u32 zone);
void Field_SwapFog(Field *field, u32 zone);
void Field_SwapWeather(Field *field, u32 zone);
void Field_SwapCameraBoundaries(Field *field, u32 zone);
void Field_UpdatePlayerStateZoneID(GameData *gd, u32 zone);
void Field_HotswapSpawnActors(Field *field, GameData *gd, FldActSys *actors, EventData *ed, u32 zone);
u32 GetZoneFogIndexAll(Field *field, u32 zone);
void Field_CheckGiveVuzazozDustMedal(Field *field);
void FieldCameraBoundary_ChangeZone(Field *field, u32 zone, HeapID heap);
void Field_LoadSceneArea(Field *field, u32 zone);

// The place-name display's zone change.
void PlaceName_OnZoneChange(FieldPlaceName *placeName, u32 zone);

} // namespace QZ_NS
