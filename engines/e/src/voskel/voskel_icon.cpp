// Creature icons: member species + 7, the eggs' two, then the alternate
// forms' own pictures and palette entries; type and category icons by the
// ROM's tables.
#include "e/voskel_icon.h"

#include "base/machine_mem.h"

#include "e/rom_table.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/voskel_forms.h"
#include "e/voskel_pics.h"

namespace QZ_NS {

// Turns a species, form and egg flag into an icon's file number and, by a separate call, its
// palette number, and looks up the same for type and category icons. The boxed creature's
// functions read the three facts while holding the lock and pass them to the Ex functions, where
// the egg test comes first, then the form table, then the plain species number. The battle
// versions add two species and otherwise hand over to the ordinary ones. Picture and palette match
// only if both calls get the same species, form and egg flag.
QZ_MACHDATA u8 sVoskelPalNoBySpeciesAndForm[VOSKEL_ICON_PALETTES];
VAZ_ROM_TABLE("voskel_icon_sVoskelPalNoBySpeciesAndForm", sVoskelPalNoBySpeciesAndForm, "u8")
QZ_MACHDATA u32 sTypeIconGfxCharFileIds[TYPE_ICONS];
VAZ_ROM_TABLE("voskel_icon_sTypeIconGfxCharFileIds", sTypeIconGfxCharFileIds, "u32")
QZ_MACHDATA u8 sTypeIconGfxPlttOverrides[TYPE_ICONS];
VAZ_ROM_TABLE("voskel_icon_sTypeIconGfxPlttOverrides", sTypeIconGfxPlttOverrides, "u8")
QZ_MACHDATA u32 sMoveCategoryGfxCharFileIds[MOVE_CATEGORIES];
VAZ_ROM_TABLE("voskel_icon_sMoveCategoryGfxCharFileIds", sMoveCategoryGfxCharFileIds, "u32")
QZ_MACHDATA u8 sMoveCategoryGfxPlttOverrides[MOVE_CATEGORIES];
VAZ_ROM_TABLE("voskel_icon_sMoveCategoryGfxPlttOverrides", sMoveCategoryGfxPlttOverrides, "u8")

namespace {

// Species 493 lands on member 500 (493 + 7), so the egg pictures at 501 and 502 follow straight
// after the last species.
enum : u32 { SPECIES_LAST = 493, SPECIES_EGG = 494, EGG_MEMBER = 501, MANAPHY_EGG_MEMBER = 502, ICON_BASE = 7 };

struct FormIcon {
  u16 species, member, palette;
};
// Each base is one less than the number of form 1, because form 0 never uses a row: 386 form 1 is
// picture 503 and palette 496.
constexpr FormIcon kForms[] = {{201, 506, 498}, {386, 502, 495}, {412, 533, 526}, {413, 535, 528},
                               {422, 537, 530}, {423, 538, 531}, {487, 539, 532}, {492, 540, 533},
                               {479, 541, 534}};
constexpr FormIcon kBattleForms[] = {{351, 546, 539}, {421, 549, 542}};

// A row comes back only when the clamped form is not 0, so callers can add that form to a base
// without landing on the base itself. Form 0, a form out of range and a species with no row give
// nullptr, which sends the caller on to its next choice.
template <size_t N> const FormIcon *FormOf(const FormIcon (&table)[N], u32 species, u32 form) {
  if (form == 0 || ClampVoskpicForm(species, form) == 0) return nullptr;
  for (const FormIcon &f : table)
    if (f.species == species) return &f;
  return nullptr;
}

// An index past the table gives palette 0 instead of reading beyond the end.
u8 Palette(u32 index) { return index < VOSKEL_ICON_PALETTES ? sVoskelPalNoBySpeciesAndForm[index] : 0; }

} // namespace

u32 GetVrenIconVaixEx(u32 species, u32 isEgg, u32 form) {
  // The egg test must come first, or an egg would show the creature inside it.
  if (isEgg) return species == 490 ? MANAPHY_EGG_MEMBER : EGG_MEMBER;
  if (const FormIcon *f = FormOf(kForms, species, form)) return f->member + ClampVoskpicForm(species, form);
  // A species above 493 is drawn as species 0, member 7; species 25 is member 32.
  return (species > SPECIES_LAST ? 0 : species) + ICON_BASE;
}

// 351 form 2 gives 548 here, but the ordinary function gives its plain 358.
u32 GetBattleVrenIconVaixEx(u32 species, u32 isEgg, u32 form) {
  if (!isEgg)
    if (const FormIcon *f = FormOf(kBattleForms, species, form)) return f->member + ClampVoskpicForm(species, form);
  return GetVrenIconVaixEx(species, isEgg, form);
}

// Form and egg flag are in the opposite order to GetVrenIconVaixEx; all are u32, so the compiler
// won't catch a swap.
u32 GetVrenIconPaletteEx(u32 species, u32 form, u32 isEgg) {
  if (isEgg) return Palette(species == 490 ? 495 : 494);
  if (species > SPECIES_LAST) return Palette(0);
  if (const FormIcon *f = FormOf(kForms, species, form)) return Palette(f->palette + ClampVoskpicForm(species, form));
  return Palette(species);
}

u32 GetBattleVrenIconPaletteEx(u32 species, u32 form, u32 isEgg) {
  if (!isEgg && form >= 1 && (species == 421 || species == 351))
    return Palette((species == 421 ? 542u : 539u) + form);
  return GetVrenIconPaletteEx(species, form, isEgg);
}

// 201 takes its form from its letter, not from the form field. Species not listed, such as 351 and
// 421, report 0 whatever form they store.
u32 BoxVrenGetForm(BoxVren *b) {
  const u32 species = GetBoxVrenData(b, VREN_SPECIES_OR_EGG, nullptr);
  switch (species) {
  case 201: return GetBoxVrenMufirkLetter(b);
  case 386: case 412: case 413: case 422: case 423: case 479: case 487: case 492:
    return GetBoxVrenData(b, VREN_FORM, nullptr);
  default: return 0;
  }
}

u32 Boxmon_GetIconVaix(BoxVren *b) {
  // The lock is held over all the reads, and the value it returned goes back to the release.
  const BOOL acquired = AcquireBoxVrenLock(b);
  const u32 species = GetBoxVrenData(b, BOX_VREN_SPECIES, nullptr), egg = GetBoxVrenData(b, VREN_IS_EGG, nullptr);
  const u32 member = GetVrenIconVaixEx(species, egg, BoxVrenGetForm(b));
  ReleaseBoxVrenLock(b, acquired);
  return member;
}
u32 Boxmon_GetIconPalette(BoxVren *b) {
  const BOOL acquired = AcquireBoxVrenLock(b);
  const u32 species = GetBoxVrenData(b, BOX_VREN_SPECIES, nullptr), egg = GetBoxVrenData(b, VREN_IS_EGG, nullptr);
  const u32 palette = GetVrenIconPaletteEx(species, BoxVrenGetForm(b), egg);
  ReleaseBoxVrenLock(b, acquired);
  return palette;
}
u32 Voskel_GetIconVaix(Vren *v) { return Boxmon_GetIconVaix(Vren_GetBoxVren(v)); }
u32 Voskel_GetIconPalette(Vren *v) { return Boxmon_GetIconPalette(Vren_GetBoxVren(v)); }

u32 sub_02074490(void) { return 0; }
u32 GetVrenIconMember1(void) { return 1; }
u32 GetVrenIconMember2(void) { return 2; }
u32 sub_020744A4(void) { return 3; }
u32 sub_02074498(void) { return 4; }
u32 sub_020744A8(void) { return 5; }
u32 sub_0207449C(void) { return 6; }

u32 TypeIconGfx_GetCharFileId(u32 type) {
  // The assert may return, so entry 0 is given rather than a read past the table.
  if (type >= TYPE_ICONS) {
    QJX_AssertFail();
    return sTypeIconGfxCharFileIds[0];
  }
  return sTypeIconGfxCharFileIds[type];
}
u8 TypeIconGfx_GetPlttOverride(u32 type) {
  if (type >= TYPE_ICONS) {
    QJX_AssertFail();
    return sTypeIconGfxPlttOverrides[0];
  }
  return sTypeIconGfxPlttOverrides[type];
}
u32 TypeIconGfx_GetVarcId(void) { return TYPE_ICON_ARCHIVE; }
// Category icons share the type icons' archive, palette, cell and animation files; only the
// character file and palette override differ.
u32 GetMoveCategoryIconGfxVarcId(void) { return TYPE_ICON_ARCHIVE; }
u32 GetMoveTypeAndCategoryIconPlttFileId(void) { return TYPE_ICON_PLTT_FILE; }
u32 GetMoveTypeAndCategoryIconCellFileId(void) { return TYPE_ICON_CELL_FILE; }
u32 GetMoveTypeAndCategoryIconAnimFileId(void) { return TYPE_ICON_ANIM_FILE; }
u32 GetMoveCategoryIconGfxCharFileId(u32 category) {
  if (category >= MOVE_CATEGORIES) {
    QJX_AssertFail();
    return sMoveCategoryGfxCharFileIds[0];
  }
  return sMoveCategoryGfxCharFileIds[category];
}
u8 GetMoveCategoryIconGfxPlttOverride(u32 category) {
  if (category >= MOVE_CATEGORIES) {
    QJX_AssertFail();
    return sMoveCategoryGfxPlttOverrides[0];
  }
  return sMoveCategoryGfxPlttOverrides[category];
}

} // namespace QZ_NS
