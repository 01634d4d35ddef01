// The directory of the applications' shared UI archive: the member of each
// resource (palette, characters, cells and animations per sprite mapping
// mode), the bottom bar for a background layer, and a party creature's
// status icon.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

// Maps each kind of shared interface graphic to file numbers, which mean something only within the
// archive that getUIVarcIdx names. A caller asks for the palette, character, cell and animation
// numbers it needs and loads them from that archive. Functions with a `mode` parameter can answer
// differently per mapping mode, so one sprite's files should be asked for with the same mode.
struct PartyVsk;

enum : u32 { APP_MENU_TYPES = 22, APP_MENU_CATEGORIES = 3, APP_MENU_STATUS_NONE = 8, APP_MENU_STATUS_FAINTED = 6 };

u32 getUIVarcIdx(void);

u32 AppMenuCommon_GetHpBarPaletteFile(void);
u32 AppMenuCommon_GetHpBarCharFile(u32 mode);
u32 AppMenuCommon_GetHpBarCellFile(u32 mode);
u32 AppMenuCommon_GetHpBarAnimFile(u32 mode);
u32 AppMenuCommon_GetStatusIconPaletteFile(void);
// Takes no mode, unlike the HP bar's characters: one character file serves every mode, and only
// cells and animations are chosen by it.
u32 AppMenuCommon_GetStatusIconCharFile(void);
u32 AppMenuCommon_GetStatusIconCellFile(u32 mode);
u32 AppMenuCommon_GetStatusIconAnimFile(u32 mode);
u32 AppMenuCommon_GetTouchBarPaletteFile(void);
u32 AppMenuCommon_GetTouchBarCharFile(void);
u32 AppMenuCommon_GetTouchBarCellFile(u32 mode);
u32 AppMenuCommon_GetTouchBarAnimFile(u32 mode);
u32 AppMenuCommon_GetTypeIconPaletteFile(void);
// Characters are chosen per type while the palette file is common to all types, so
// AppMenuCommon_GetTypeIconPaletteIndex is needed to pick the colours within it.
u32 AppMenuCommon_GetTypeIconCharFile(u32 type);
u32 AppMenuCommon_GetTypeIconCellFile(u32 mode);
u32 AppMenuCommon_GetTypeIconAnimFile(u32 mode);
u32 AppMenuCommon_GetCategoryIconCharFile(u32 category);
u32 AppMenuCommon_GetItemIconPaletteFile(void);
u32 AppMenuCommon_GetItemIconCharFile(void);
u32 AppMenuCommon_GetItemIconCellFile(u32 mode);
u32 AppMenuCommon_GetItemIconAnimFile(u32 mode);
u32 AppMenuCommon_GetMModelIconPaletteFile(void);
u32 AppMenuCommon_GetMModelIconCharFile(void);
u32 AppMenuCommon_GetMModelIconCellFile(u32 mode);
u32 AppMenuCommon_GetMModelIconAnimFile(u32 mode);
// Only cells and animations are offered for these sprites; palette and characters have to come
// from elsewhere.
u32 AppMenuCommon_GetVoskelSpriteCellFile(u32 mode);
u32 AppMenuCommon_GetVoskelSpriteAnimFile(u32 mode);
// The ball's palette and characters depend on the ball alone, its cells and animations on the mode
// too.
u32 AppMenuCommon_GetBallPaletteFile(u32 ball);
u32 AppMenuCommon_GetBallCharFile(u32 ball);
u32 AppMenuCommon_GetBallCellFile(u32 ball, u32 mode);
u32 AppMenuCommon_GetBallAnimFile(u32 ball, u32 mode);
u32 AppMenuCommon_GetMarkingIconPaletteFile(void);
u32 AppMenuCommon_GetMarkingIconCharFile(u32 mode);
u32 AppMenuCommon_GetMarkingIconCellFile(u32 mode);
u32 AppMenuCommon_GetMarkingIconAnimFile(u32 mode);
u32 AppMenuCommon_GetVoskrusIconPaletteFile(void);
u32 AppMenuCommon_GetVoskrusIconCharFile(u32 mode);
u32 AppMenuCommon_GetVoskrusIconCellFile(u32 mode);
u32 AppMenuCommon_GetVoskrusIconAnimFile(u32 mode);
u32 AppMenuCommon_GetTrainerSpriteCellFile(u32 mode);
u32 AppMenuCommon_GetTrainerSpriteAnimFile(u32 mode);
u32 AppMenuCommon_GetBarBgPaletteFile(void);
u32 AppMenuCommon_GetBarBgCharFile(void);
u32 AppMenuCommon_GetBarScreenFile(void);
u32 AppMenuCommon_GetStatusExtraFileId(void);

u8 AppMenuCommon_GetTypeIconPaletteIndex(u32 type);
u8 AppMenuCommon_GetCategoryIconPaletteIndex(u32 category);
// Expects an archive that is already open, and `charOffset` and `palette` should agree with where
// the bar's characters and colours were loaded.
void AppMenuCommon_LoadBarScreen(QJL_ArcTool *openUiArchive, u32 bgFrame, HeapID heapId, u32 charOffset, u32 palette);
// Check the result against APP_MENU_STATUS_NONE before using it to show an icon.
u32 AppMenuCommon_GetStatusIcon(PartyVsk *partyCreature);

BOOL BeaconStatus_IsLocked(void);
void BeaconStatus_DoNothing(void);

} // namespace QZ_NS
