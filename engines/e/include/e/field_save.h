// The field's save: the live state brought into the save data, the normal
// save from the field, and the window of what the save holds.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgConfig;
struct FieldSystem;
struct MessageFormat;
struct MsgData;
struct PlayerProfile;
struct PlayTime;
struct Window;

// What the save holds, read once when a printer is made.
struct SaveStatsBlock {
  u16 indexCount;  // 0 before the creature index is enabled
  u16 mapSection;
  PlayerProfile *profile;
  PlayTime *playTime;
};

struct SaveStatsPrinter {
  FieldSystem *fieldSystem;
  u32 heapId;
  u32 layer;
  BgConfig *bgConfig;
  Window *window;
  MessageFormat *format;
  MsgData *bank;
  SaveStatsBlock stats;
  u8 width;
  u8 height;
};

// The top screen's window (13 tiles wide).
SaveStatsPrinter *Field_SaveStatsPrinter_New(FieldSystem *fs, u32 heapId, u32 layer);
void Field_SaveStatsPrinter_Print(SaveStatsPrinter *printer);
void Field_SaveStatsPrinter_RemoveFromScreen(SaveStatsPrinter *printer);
void Field_SaveStatsPrinter_Delete(SaveStatsPrinter *printer);
// The lower screen's window (19 tiles wide).
SaveStatsPrinter *ov01_021F4360(FieldSystem *fs, u32 heapId, u32 layer);
void ov01_021F42F8(SaveStatsPrinter *printer);
void ov01_021F434C(SaveStatsPrinter *printer);
void ov01_021F43D0(SaveStatsPrinter *printer);

// The map objects, the lower screen and the player's place into the save.
void ov01_021F4404(FieldSystem *fs);
// As above, unless the player is on map 2, 4 or 5.
void ov01_021F4440(FieldSystem *fs);
// Prepares and writes a normal save; true when it was saved.
BOOL Field_SaveGameNormal(FieldSystem *fs);

} // namespace QZ_NS
