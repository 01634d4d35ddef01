// The window the field shows before a save (place, player, badges, seen
// count, play time) and the field's save entries: the map objects and the
// player's place stored into the save first.
#pragma once
#include "base/qz_types.h"

#include "f/player.h"
#include "f/services.h"

namespace QZ_NS {

struct BgConfig;
struct FieldSystem;
struct MessageLoader;
struct StringTemplate;
struct Window;

enum : u32 {
  SAVE_INFO_LABELS = 5,
  SAVE_INFO_VALUES = 4,
  SAVE_INFO_BANK = 534,
  SAVE_INFO_INDEX_LABEL = 3,  // the label of the creature index's row
  SAVE_INFO_WIDTH = 13,
  SAVE_INFO_HEIGHT = 10,
  SAVE_INFO_HEIGHT_UNSEEN = 8,
  SAVE_INFO_FIRST_TILE = 393,
  SAVE_INFO_VALUE_END = 104,  // where the values end, in pixels
};

// The values as they were when the window was made.
struct SaveInfo {
  u32 seenCount;  // 0 before the creature index is obtained
  u32 locationTextId;
  TrainerInfo trainerInfo;
  PlayTime playTime;
};

struct SaveInfoWindow {
  FieldSystem *fieldSystem;
  u32 heapId;
  u32 layer;
  BgConfig *bgConfig;
  Window *window;  // while drawn
  StringTemplate *strTemplate;
  MessageLoader *loader;
  SaveInfo info;
  u32 width;
  u32 height;
};

SaveInfoWindow *SaveInfoWindow_New(FieldSystem *fieldSystem, u32 heapId, u8 layer);
void SaveInfoWindow_Draw(SaveInfoWindow *window);
void SaveInfoWindow_Erase(SaveInfoWindow *window);
void SaveInfoWindow_Free(SaveInfoWindow *window);

// FieldSystem_Save and FieldSystem_SaveStateIfCommunicationOff are
// declared with the field system's services (f/services.h).

} // namespace QZ_NS
