// Where each shared interface graphic lives in the UI archive: one member
// per resource, three in a row for the three sprite mapping modes; the
// bottom bar's rows for a background layer; a party creature's status icon.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct PartyVsk;

enum : u32 {
  APP_MENU_TYPE_ICONS = 22,
  APP_MENU_CATEGORY_ICONS = 3,
  APP_MENU_ICON_FAINTED = 6,
  APP_MENU_ICON_NONE = 8,
};

u32 getUIVarcIdx(void);

u8 AppMenuCommon_GetTypeIconPaletteIndex(u32 type);
u32 AppMenuCommon_GetTypeIconCharFile(u32 type);
u32 AppMenuCommon_GetTypeIconCellFile(u32 mode);
u32 AppMenuCommon_GetTypeIconAnimFile(u32 mode);
u8 AppMenuCommon_GetCategoryIconPaletteIndex(u32 category);
u32 AppMenuCommon_GetCategoryIconCharFile(u32 category);
u32 AppMenuCommon_GetTouchBarPaletteFile(void);
u32 AppMenuCommon_GetTouchBarCharFile(void);
u32 AppMenuCommon_GetTouchBarCellFile(u32 mode);
u32 AppMenuCommon_GetTouchBarAnimFile(u32 mode);
u32 AppMenuCommon_GetBarBgPaletteFile(void);
u32 AppMenuCommon_GetBarBgCharFile(void);
u32 AppMenuCommon_GetBarScreenFile(void);
u32 AppMenuCommon_GetStatusExtraFileId(void);
u32 AppMenuCommon_GetItemIconPaletteFile(void);
u32 AppMenuCommon_GetItemIconCharFile(void);
u32 AppMenuCommon_GetItemIconCellFile(u32 mode);
u32 AppMenuCommon_GetItemIconAnimFile(u32 mode);
u32 AppMenuCommon_GetMModelIconPaletteFile(void);
u32 AppMenuCommon_GetMModelIconCharFile(void);
u32 AppMenuCommon_GetMModelIconCellFile(u32 mode);
u32 AppMenuCommon_GetMModelIconAnimFile(u32 mode);
u32 AppMenuCommon_GetStatusIconPaletteFile(void);
u32 AppMenuCommon_GetStatusIconCharFile(void);
u32 AppMenuCommon_GetStatusIconCellFile(u32 mode);
u32 AppMenuCommon_GetStatusIconAnimFile(u32 mode);
u32 AppMenuCommon_GetVoskelSpriteCellFile(u32 mode);
u32 AppMenuCommon_GetVoskelSpriteAnimFile(u32 mode);
u32 AppMenuCommon_GetTrainerSpriteCellFile(u32 mode);
u32 AppMenuCommon_GetTrainerSpriteAnimFile(u32 mode);
u32 AppMenuCommon_GetBallPaletteFile(u32 ball);
u32 AppMenuCommon_GetBallCharFile(u32 ball);
u32 AppMenuCommon_GetBallCellFile(u32 ball, u32 mode);
u32 AppMenuCommon_GetBallAnimFile(u32 ball, u32 mode);
u32 AppMenuCommon_GetMarkingIconPaletteFile(void);
u32 AppMenuCommon_GetMarkingIconCharFile(u32 mode);
u32 AppMenuCommon_GetMarkingIconCellFile(u32 mode);
u32 AppMenuCommon_GetMarkingIconAnimFile(u32 mode);
u32 AppMenuCommon_GetHpBarPaletteFile(void);
u32 AppMenuCommon_GetHpBarCharFile(u32 mode);
u32 AppMenuCommon_GetHpBarCellFile(u32 mode);
u32 AppMenuCommon_GetHpBarAnimFile(u32 mode);
u32 AppMenuCommon_GetVoskrusIconPaletteFile(void);
u32 AppMenuCommon_GetVoskrusIconCharFile(u32 mode);
u32 AppMenuCommon_GetVoskrusIconCellFile(u32 mode);
u32 AppMenuCommon_GetVoskrusIconAnimFile(u32 mode);

// Rows 21-23 of the bar's 32 x 24 screen into the same rows of the layer's
// buffer, each entry moved by charOffset and given the palette; its flips
// stay. A bar file shorter than the whole screen changes nothing.
void AppMenuCommon_LoadBarScreen(QJL_ArcTool *uiArchive, u8 layer, HeapID heap, u32 charOffset, u32 palette);
// The status icon's frame: fainted before any condition.
u32 AppMenuCommon_GetStatusIcon(PartyVsk *creature);

} // namespace QZ_NS
