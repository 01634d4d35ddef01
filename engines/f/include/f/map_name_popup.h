// The sign with an area's name that slides down from the top of the main
// screen on layer 3 when the player walks into the area.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgConfig;
struct FieldSystem;
struct MapNamePopUp;

enum : u32 {
  MAP_NAME_POPUP_HIDDEN = 38,   // layer 3's scroll with the sign up and out of sight
  MAP_NAME_POPUP_HOLD = 60,     // frames the sign stays down
  MAP_NAME_FRAME_ARCHIVE = 160, // two members a window type: tiles, palette
  MAP_NAME_FRAME_FIRST_TILE = 729,
  MAP_NAME_WINDOW_TILES = 407,
  MAP_NAME_PALETTE = 7,
};

MapNamePopUp *MapNamePopUp_Create(BgConfig *bgConfig);
void MapNamePopUp_Destroy(MapNamePopUp *popUp);
// Shows the name of text id `textId` in frame `windowType`, or queues it
// behind the sign on screen. The field map keeps the sign as an untyped
// pointer; a null one shows and hides nothing.
void MapNamePopUp_Show(void *popUp, u32 textId, u32 windowType);
// Ends the animation at once and clears the sign.
void MapNamePopUp_Hide(void *popUp);
// The current map's name, when its header asks for a sign.
void FieldSystem_RequestLocationName(FieldSystem *fieldSystem);
// Where the name sits in the window for a name `width` pixels wide.
u8 MapNamePopUp_TextX(s32 width);

} // namespace QZ_NS
