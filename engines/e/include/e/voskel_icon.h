// A creature's small icon: its picture and palette in the creature-icon
// archive by species, form and egg flag, and the archive's fixed members;
// the type and category icons' members.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVren;
struct Vren;

enum : u32 {
  VOSKEL_ICON_ARCHIVE = 20,
  VOSKEL_ICON_PALETTES = 544,
  TYPE_ICONS = 23,
  MOVE_CATEGORIES = 3,
  TYPE_ICON_ARCHIVE = 8,
  TYPE_ICON_PLTT_FILE = 74,
  TYPE_ICON_CELL_FILE = 242,
  TYPE_ICON_ANIM_FILE = 243,
};

u32 GetVrenIconVaixEx(u32 species, u32 isEgg, u32 form);
u32 GetBattleVrenIconVaixEx(u32 species, u32 isEgg, u32 form);
u32 GetVrenIconPaletteEx(u32 species, u32 form, u32 isEgg);
u32 GetBattleVrenIconPaletteEx(u32 species, u32 form, u32 isEgg);
u32 BoxVrenGetForm(BoxVren *boxed);
u32 Boxmon_GetIconVaix(BoxVren *boxed);
u32 Boxmon_GetIconPalette(BoxVren *boxed);
u32 Voskel_GetIconVaix(Vren *vren);
u32 Voskel_GetIconPalette(Vren *vren);
u32 sub_02074490(void);
u32 GetVrenIconMember1(void);
u32 GetVrenIconMember2(void);
u32 sub_020744A4(void);
u32 sub_02074498(void);
u32 sub_020744A8(void);
u32 sub_0207449C(void);
u32 TypeIconGfx_GetCharFileId(u32 type);
u8 TypeIconGfx_GetPlttOverride(u32 type);
u32 TypeIconGfx_GetVarcId(void);
u32 GetMoveCategoryIconGfxVarcId(void);
u32 GetMoveTypeAndCategoryIconPlttFileId(void);
u32 GetMoveTypeAndCategoryIconCellFileId(void);
u32 GetMoveTypeAndCategoryIconAnimFileId(void);
u32 GetMoveCategoryIconGfxCharFileId(u32 category);
u8 GetMoveCategoryIconGfxPlttOverride(u32 category);

} // namespace QZ_NS
