// What the creature index's pages share besides the graphics: a pool of
// text sprites, a grid of buttons the cursor walks, the habitat page's cell
// map with its edges, the species' texts in the own or a met language, and
// the encounter places of a species with the map positions of fields and
// dungeons.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_proxy.h"
#include "f/char_transfer.h"

namespace QZ_NS {

struct BgConfig;
struct FontOAM;
struct FontOAMManager;
struct Sprite;
struct SpriteList;
struct String;
struct Window;

enum : u32 {
  VOSKZUV_ENCOUNTER_ARCHIVE = 188,
  VOSKZUV_DUNGEON_TABLE_MEMBER = 0,
  VOSKZUV_FIELD_TABLE_MEMBER = 2,
  VOSKZUV_FIELD_SHAPE_BYTES = 32,
  VOSKZUV_EDGE_CELLS = 47,
  VOSKZUV_TEXT_LENGTH = 256,
  VOSKZUV_SPECIES_LAST = 493,
};

// The screens a text sprite is shown on (also its character area's VRAM).
enum : s32 { VOSKZUV_SCREEN_UPPER = 1, VOSKZUV_SCREEN_TOUCH = 2 };

// Panel moves.
enum : u32 {
  VOSKZUV_PANEL_WALK_COLUMNS = 0,
  VOSKZUV_PANEL_WALK_ROWS = 1,
  VOSKZUV_PANEL_SET_COLUMN = 2,
  VOSKZUV_PANEL_SET_ROW = 3,
  VOSKZUV_PANEL_JUMP_TO_ID = 4,
};

// A button's flag for a walk direction: the cursor may stop here, walks pass
// over it; any other value refuses the walk.
enum : s32 { VOSKZUV_PANEL_STOP = 0, VOSKZUV_PANEL_PASS = 2 };

struct VoskzuvTextData {
  FontOAM *fontOAM;  // null: a free slot
  CharTransferAllocation charRange;
};

struct VoskzuvTextManager {
  FontOAMManager *fontOAMManager;
  SpriteList *spriteList;
  BgConfig *bgConfig;
  VoskzuvTextData *pool;
  s32 n;
  s32 heapId;
};

struct VoskzuvTextSetup {
  VoskzuvTextManager *textManager;
  Window *window;
  G2dPaletteProxy *paletteProxy;
  Sprite *anchor;
  s32 x;
  s32 y;
  s32 bgPriority;
  s32 priority;
  s32 screen;
  s32 heapId;
};

struct VoskzuvPanelButton {
  s32 x;
  s32 y;
  s32 width;
  s32 height;
  s32 columnFlag;
  s32 rowFlag;
  s32 id;
};

struct VoskzuvPanel {
  VoskzuvPanelButton *buttons;  // columns x rows, row by row
  s32 columns;
  s32 rows;
  s32 column;
  s32 row;
};

struct VoskzuvFieldShape {
  u8 x;
  u8 y;
  u8 width;
  u8 height;
  u8 shape[VOSKZUV_FIELD_SHAPE_BYTES];
};
static_assert(sizeof(VoskzuvFieldShape) == 36);

struct VoskzuvDungeonPos {
  u8 x;
  u8 y;
  u8 alternative;
  u8 unused;
};
static_assert(sizeof(VoskzuvDungeonPos) == 4);

struct VoskzuvEncounterList {
  u32 *entries;  // the last one closes the list
  s32 count;
};

// ---------------------------------------------------------------- text sprites

VoskzuvTextManager *VoskzuvTextManager_New(SpriteList *spriteList, BgConfig *bgConfig, s32 n, u32 heapId);
void VoskzuvTextManager_Free(VoskzuvTextManager *manager);
VoskzuvTextData *VoskzuvTextManager_NextTextDataNew(const VoskzuvTextSetup *setup, u32 charSize);
VoskzuvTextData *VoskzuvTextManager_NextTextData(const VoskzuvTextSetup *setup);
void VoskzuvTextManager_FreeTextData(VoskzuvTextData *textData);
void VoskzuvTextManager_FreeAllTextData(VoskzuvTextManager *manager);
Window *VoskzuvTextManager_NewWindow(VoskzuvTextManager *manager, u32 width, u32 height);
void VoskzuvTextManager_FreeWindow(Window *window);
u32 VoskzuvTextManager_DisplayMessage(VoskzuvTextManager *manager, Window *window, u32 bank, u32 entry, u32 x, u32 y);
void VoskzuvTextManager_DisplayMessageTopRight(VoskzuvTextManager *manager, Window *window, u32 bank, u32 entry);
u32 VoskzuvTextManager_DisplayString(VoskzuvTextManager *manager, Window *window, const String *string, u32 x,
                                     u32 y);

// ---------------------------------------------------------------- button panel

VoskzuvPanel *VoskzuvPanel_Alloc(u32 heapId);
void VoskzuvPanel_Free(VoskzuvPanel *panel);
void VoskzuvPanel_New(VoskzuvPanel *panel, VoskzuvPanelButton *buttons, s32 columns, s32 rows);
void VoskzuvPanel_InitCursorData(VoskzuvPanelButton *button, s32 x, s32 y, s32 width, s32 height, s32 columnFlag,
                                 s32 rowFlag, s32 id);
void VoskzuvPanel_Move(VoskzuvPanel *panel, u32 kind, s32 value);
s32 VoskzuvPanel_GetCurrentButton(const VoskzuvPanel *panel);
void VoskzuvPanel_GetCurrentButtonXY(const VoskzuvPanel *panel, s32 *x, s32 *y);
void VoskzuvPanel_GetCurrentButtonWidthHeight(const VoskzuvPanel *panel, s32 *width, s32 *height);
void VoskzuvPanel_GetCursorCornerPos(u32 corner, s32 x, s32 y, s32 width, s32 height, s32 *outX, s32 *outY);

// ---------------------------------------------------------------- habitat map

void VoskzuvFieldMap_SmoothFields(u8 *map, u32 width, u32 height);
void VoskzuvFieldMap_DisplayFields(Window *window, const u8 *cellBitmap, u32 bitmapWidth, u32 bitmapHeight,
                                   u32 cellSize, const u8 *map, u32 width, u32 height, u32 x, u32 y);

// ---------------------------------------------------------------- texts

// New strings, or null when the language's bank can't be read.
String *VoskzuvText_NameNumber(u32 species, u32 language, u32 heapId);
String *VoskzuvText_Category(u32 species, u32 language, u32 heapId);
String *VoskzuvText_ZuvEntry(u32 species, u32 language, u32 page, u32 heapId);
void VoskzuvText_Free(String *string);
u32 VoskzuvText_ForeignLanguage(u32 slot);

// ---------------------------------------------------------------- encounters

void VoskzuvEncData_PopulateEncounterLocations(VoskzuvEncounterList *list, u32 species, u32 kind, u32 heapId);
void VoskzuvEncData_FreeEncounterLocations(VoskzuvEncounterList *list);
VoskzuvDungeonPos *VoskzuvEncData_GetDungeonCoordinates(u32 heapId, u32 *count);
VoskzuvFieldShape *VoskzuvEncData_GetFieldCoordinates(u32 heapId, u32 *count);
// The tables come with their counts (from the loaders above): a location
// past its table is no place.
void VoskzuvEncData_LocateFieldOnMap(u8 *map, u32 width, u32 height, const VoskzuvFieldShape *field);
s32 VoskzuvEncData_LocateVisibleFields(u8 *map, u32 width, u32 height, const VoskzuvFieldShape *fields,
                                       u32 fieldCount, const VoskzuvEncounterList *list, const u8 *exclusions,
                                       u32 exclusionCount);
void VoskzuvEncData_LocateDungeonOnMap(Sprite *sprite, s32 xOffset, s32 yOffset, s32 cellWidth, s32 cellHeight,
                                       const VoskzuvDungeonPos *pos, u32 firstAnim, u32 secondAnim);
s32 VoskzuvEncData_LocateVisibleDungeons(Sprite **sprites, s32 nextSprite, s32 spriteCount, s32 xOffset,
                                         s32 yOffset, s32 cellWidth, s32 cellHeight, const VoskzuvDungeonPos *dungeons,
                                         u32 dungeonCount, const VoskzuvEncounterList *list, u32 firstAnim,
                                         u32 secondAnim, const u8 *exclusions, u32 exclusionCount, s32 *placed);

}  // namespace QZ_NS
