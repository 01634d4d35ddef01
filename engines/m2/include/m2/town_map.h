// The town map: the region map with a marker for each visited place and the
// player's, a cursor moved by keys or touch that is pulled to nearby places,
// and, when opened for choosing, the place the player picks.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ClActor;
struct GameData;
struct GameSystem;
struct TownMapData;

enum : u32 {
  TOWN_MAP_PLACES = 84,
  TOWN_MAP_MODE_CHOOSE = 0,
  TOWN_MAP_MODE_LOOK = 1,
  TOWN_MAP_RESULT_RETURN = 0,
  TOWN_MAP_RESULT_CLOSE = 1,
  TOWN_MAP_RESULT_CHOSEN = 2,
  TOWN_MAP_ZONE_AVENUE = 490,
  TOWN_MAP_ZONE_AVENUE_RESULT = 326,
  TOWN_MAP_ZONE_CITY = 0,
  TOWN_MAP_ZONE_CITY_OTHER = 424,
  TOWN_MAP_SEQ_NONE = 255,
  TOWN_MAP_CURSOR_START_X = 118,
  TOWN_MAP_CURSOR_START_Y = 78,
};

// Made by the caller, cleared.
struct TownMapParam {
  u32 mode;
  u32 result;
  u16 zone;        // in: the player's; out: the chosen place's
  u16 escapeZone;  // not read here
  u32 destination1;
  u32 destination2;
  GameSystem *gameSystem;
};
static_assert(offsetof(TownMapParam, zone) == 8 && offsetof(TownMapParam, destination2) == 16 &&
                  offsetof(TownMapParam, gameSystem) == 24 && sizeof(TownMapParam) == 32,
              "the town map's parameter");

// The scaled values of fields 2-10 of a place's entry.
enum : u32 {
  TOWN_MAP_POS_MARKER_X,
  TOWN_MAP_POS_MARKER_Y,
  TOWN_MAP_POS_CURSOR_X,
  TOWN_MAP_POS_CURSOR_Y,
  TOWN_MAP_POS_HIT_START_X,
  TOWN_MAP_POS_HIT_START_Y,
  TOWN_MAP_POS_HIT_END_X,
  TOWN_MAP_POS_HIT_END_Y,
  TOWN_MAP_POS_HIT_RADIUS,
  TOWN_MAP_POS_COUNT,
};

struct TownMapPlace {
  ClActor *marker;  // none for marker type 1 and past type 5
  const TownMapData *data;
  u16 entry;
  u16 type;
  s32 pos[TOWN_MAP_POS_COUNT];
  u8 seqDeselected, seqSelected, seqCurrent;
  s32 scale;  // 4096 = 1
  BOOL visited, destination, hidden, selected;
};

struct TownMapPlayer {
  ClActor *actor;
  const TownMapPlace *place;
};

struct TownMapPlaces {
  GameData *gameData;
  TownMapPlace *place;
  u32 count;
  s32 scrollX, scrollY;
  s16 minY, minX, maxX, maxY;
  TownMapPlayer player;
};

struct TownMapCursor {
  ClActor *actor, *ring;
  s16 x, y;
  BOOL pull, decided;
  const TownMapPlace *ringPlace;
};

// Builds the places of the table's entries (at most 84) on the heap, and
// finds the player's place by the zone's town map zone.
void TownMapPlaces_Init(TownMapPlaces *places, const TownMapData *data, GameData *gd, u16 playerZone, HeapID heap);
void TownMapPlaces_Exit(TownMapPlaces *places);
void TownMapPlace_SetScale(TownMapPlace *place, s32 scale);
// Whether the marker shows, and its sequence (255: hidden).
BOOL TownMapPlace_IsMarkerShown(const TownMapPlace *place);
// The first place whose touch capsule holds the point; hidden places never.
const TownMapPlace *TownMapPlaces_GetHit(const TownMapPlaces *places, s16 x, s16 y);
// The place whose cursor point pulls the point (strictly inside its pull
// radius), nearest first, earlier on a tie.
const TownMapPlace *TownMapPlaces_GetNearest(const TownMapPlaces *places, s16 x, s16 y);
void TownMapPlaces_Select(TownMapPlaces *places, const TownMapPlace *place);

// One frame of the cursor: held and pressed keys, a touch press (or none)
// and the touch mode, which the keys leave and a touch enters.
void TownMapCursor_Init(TownMapCursor *cursor, const TownMapPlaces *places);
void TownMapCursor_Step(TownMapCursor *cursor, const TownMapPlaces *places, u32 held, u32 pressed, BOOL touched,
                        u32 touchX, u32 touchY, BOOL *touchMode);

// The map's two layers: the zoom between scale 1 and 2 in ten steps, and
// the offset within limits that the zoom widens and narrows.
struct TownMapMap {
  s16 minY, minX, maxX, maxY;
  BOOL finished, moving;
  s32 scale, targetScale, startScale;
  s32 x, y, targetX, targetY, startX, startY;
  u16 step;
};

enum : u32 { TOWN_MAP_ZOOM_STEPS = 10, TOWN_MAP_SCALE_ONE = 4096, TOWN_MAP_SCALE_ZOOMED = 8192 };

void TownMapMap_Init(TownMapMap *map);
// A zoom to the scale from a point towards another (both screen points the
// middle of the screen moves between).
void TownMapMap_StartZoom(TownMapMap *map, s32 targetScale, s32 fromX, s32 fromY, s32 toX, s32 toY);
// One frame of the zoom: the map's scale and offset, and the places
// rescaled to them.
void TownMapMap_Main(TownMapMap *map, TownMapPlaces *places);
// The places at the scale, their scroll minus the map's offset.
void TownMapPlaces_SetScale(TownMapPlaces *places, s32 scale, s32 offsetX, s32 offsetY);

// What the main step chooses and selects with: the parameter, the places,
// the cursor, the map, the current place and the modes.
struct TownMapState {
  TownMapParam *param;
  TownMapPlaces *places;
  TownMapCursor *cursor;
  TownMapMap *map;
  const TownMapPlace *current;
  BOOL zoomed, touchMode;
};

enum : u32 { TOWN_MAP_SE_CURSOR = 1352, TOWN_MAP_SE_DECIDE = 1356, TOWN_MAP_SE_ZOOM_IN = 1608, TOWN_MAP_SE_ZOOM_OUT = 1609 };

// A frame that scrolled nothing: in mode 0 the decided cursor on the ringed
// destination chooses it (TRUE: the result is set); else the place under
// the cursor becomes the current one (with keys every frame, by touch on
// a decided frame), or none drops it.
BOOL TownMapState_Select(TownMapState *state);
void TownMapState_DropCurrent(TownMapState *state);
// The zoom button: in, towards the cursor, or back out; the selection is
// dropped either way. Nothing while the map moves.
void TownMapState_Zoom(TownMapState *state);

// The zone handed back for a place: the avenue's is the avenue's own.
u16 TownMapPlace_ResultZone(const TownMapPlace *place);

} // namespace QZ_NS
