// The status screen's ribbon page: the ribbons a creature holds as a
// smoothly scrolling list of row sprites, the chosen ribbon's detail on the
// upper screen, and the ribbon data the core asks whether a creature holds
// any ribbon.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "m2/vsta_oam.h"
#include "m2/vstatus.h"

namespace QZ_NS {

struct BmpWin;
struct QJL_MsgData;

enum : u32 {
  VSTA_RIBBON_ROWS = 10,
  VSTA_RIBBON_VISIBLE = 6,
  VSTA_RIBBON_ROW_H = 24,
  VSTA_RIBBON_NONE = 255,
  VSTA_RIBBON_NO_ENTRY = 0xFFFF,
  VSTA_RIBBON_FIELD_PARAM = 0,
  VSTA_RIBBON_FIELD_ICON = 1,
  VSTA_RIBBON_FIELD_PALETTE = 2,
  VSTA_RIBBON_FIELD_NAME = 3,
  VSTA_RIBBON_FIELD_DESC = 4,
  VSTA_RIBBON_FIELD_CATEGORY = 5,
  VSTA_RIBBON_CATEGORIES = 5,
  VSTA_RIBBON_MSG_FILE = 361,
};

// One row of the ribbon data, 16 bytes.
struct RibbonData {
  u32 param;
  u16 iconChars;
  u16 iconPalette;
  u16 nameMsg;
  u16 descMsg;
  u8 category;
  u8 unused[3];
};
static_assert(sizeof(RibbonData) == 16, "a ribbon data row");

struct VStaRibbonScreen {
  void *data;  // the screen entries' header
  void *file;
};

struct VStaRibbonRow {
  u16 entry;
  QJL_Bitmap *bitmap;
  VStaOamSprite *sprite;
};

struct VStaRibbonEntry {
  u32 present;
  u8 ribbon;
  u8 category;
  u8 number;
};

struct VStaRibbonWork {
  u32 loaded;
  u32 detailShown;
  u32 detailPending;
  u32 rowsDirty;
  u8 ribbonCount;
  u32 scrollY;
  u32 iconChars;
  ClActor *iconActor;
  BmpWin *nameWindow, *descWindow;
  VStaRibbonScreen screens[4];
  G2dCharacterData *plateChars;
  void *plateFile;
  QJL_MsgData *ribbonMsg;
  u8 cursorRow;
  u8 selectedEntry;
  u8 lastCursorRow;
  s32 flingSpeed;
  u8 scrollSoundWait;
  s32 dragging;
  s32 cursorChanged;
  VStaOamSys *oam;
  VStaRibbonRow rows[VSTA_RIBBON_ROWS];
  VStaRibbonEntry list[VSTATUS_RIBBONS];
};

u32 Ribbon_GetDescription(u32 ribbon);

s32 VStaRibbon_GetRowY(VStaRibbonWork *ribbon, u32 row);
u8 VStaRibbon_GetRowIndex(VStaRibbonWork *ribbon, u32 row);
u16 VStaRibbon_GetRowEntry(VStaRibbonWork *ribbon, u32 row);
void VStaRibbon_Scroll(VStaRibbonWork *ribbon, s32 delta);

} // namespace QZ_NS
