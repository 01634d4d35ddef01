// Creature icons: the icon file and palette of a species, form, sex and
// egg, the icon cell files of the sprite mapping, and the packed species.
#include "m2/voskgra.h"

#include "gx/gx_disp.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Turns a creature's species, form, sex and egg state into the numbers of its icon file and icon
// palette. The functions ending in OfVsk read those values from a creature record and pass them to
// the plain lookups, which share IconForm to decide whether a form has its own icon. Separate
// helpers choose the cell files by the current sprite mapping mode and pack species, form and sex
// into 16 bits.
enum : u32 {
  ICON_EGG = 1374, ICON_EGG_490 = 1376, ICON_FORMS = 1376, ICON_FIRST = 8,
  PALETTE_EGG = 685, PALETTE_FORMS = 686,
  SPECIES_EGG_ICON_490 = 490,
  PERSONAL_FORM_SPRITE = 31, PERSONAL_SHARES_SPRITE = 35,
  OBJ_MAPPING_MASK = 0x300010, OBJ_1D_32K = 0x000010, OBJ_1D_64K = 0x100010,
  SPECIES_BITS = 0x3FF, SPECIES_WIDE_FORMS_A = 201, SPECIES_WIDE_FORMS_B = 493,
};

QZ_MACHDATA static u8 sVoskIconPalettes[VOSK_ICON_PALETTE_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "vosk_icon_palette", sVoskIconPalettes, "u8")

// The form whose own icon is used: 0 when it is past the species' forms or
// the forms share the base icon.
static u32 IconForm(u32 species, u32 form) {
  if (!form || form >= QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_COUNT)) return 0;
  return QVL_PersonalGetParamSingle(species, 0, PERSONAL_SHARES_SPRITE) ? 0 : form;
}

u32 VoskParty_GetIconIndex(u32 species, u32 form, u32 sex, u32 egg) {
  if (egg) return species == SPECIES_EGG_ICON_490 ? ICON_EGG_490 : ICON_EGG;
  const u32 f = IconForm(species, form);
  // Files come in pairs. Species 25 gives 25 x 2 + 8 = 58; form 1 of a species whose form sprite
  // value is 10 gives 2 + 20 + 1376 = 1398. A form here is at least 1, so form files start above
  // the egg icon at 1376.
  u32 n = f ? f * 2 + 2 * QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_SPRITE) + ICON_FORMS
            : species * 2 + ICON_FIRST;
  if (sex == 1) {
    // The odd file of a pair can be empty, in which case sex 1 falls back to the even one.
    if (QJL_ArcSysGetDataLength(ARC_VOSK_ICONS, n + 1) != 0) n++;
  } else if (sex != 2) {
    n += sex;
  }
  return n;
}

struct IconLooks {
  u32 species, form, sex, egg;
};
// All four values are read within one decrypt and re-encrypt pair; the token must reach the
// closing call, so don't return in between.
static IconLooks IconLooksOf(BoxVsk *c) {
  const BOOL token = QVL_VskDecrypt(c);
  IconLooks l = {QVL_VskGetParam(c, 5, nullptr), QVL_VskGetParam(c, 111, nullptr), QVL_VskGetParam(c, 110, nullptr),
                 QVL_VskGetParam(c, 76, nullptr)};
  QVL_VskReEncrypt(c, token);
  return l;
}

u32 VoskIcon_GetFileOfVsk(BoxVsk *creature) {
  const IconLooks l = IconLooksOf(creature);
  return VoskParty_GetIconIndex(l.species, l.form, l.sex, l.egg);
}

u32 VoskIcon_GetPalette(u32 species, u32 form, u32 sex, u32 egg) {
  u32 entry;
  if (egg) {
    entry = PALETTE_EGG + (species == SPECIES_EGG_ICON_490 ? 1 : 0);
  } else {
    const u32 f = IconForm(species, form);
    entry = f ? QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_SPRITE) + f + PALETTE_FORMS : species;
  }
  if (entry >= VOSK_ICON_PALETTE_ENTRIES) return 0;
  // One byte holds two palette numbers: 0x21 gives 1 for sex 0 and 2 for any other sex.
  const u8 both = sVoskIconPalettes[entry];
  return sex == 0 ? both & 15 : both >> 4;
}

u32 VoskIcon_GetPaletteOfVsk(BoxVsk *creature) {
  const IconLooks l = IconLooksOf(creature);
  return VoskIcon_GetPalette(l.species, l.form, l.sex, l.egg);
}

u32 VoskIcon_GetPaletteFile(void) { return 0; }
u32 VoskIcon_GetAltPaletteFile(void) { return 1; }

// 0 for one-dimensional 32 KB reach, 1 for 64 KB, 2 otherwise.
static u32 MappingKind(u32 mode) {
  mode &= OBJ_MAPPING_MASK;
  // Bits outside the mask are ignored. The three kinds lead to cell files 3, 5 and 7, or 2, 4 and
  // 6 for the other pair of functions.
  return mode == OBJ_1D_32K ? 0 : mode == OBJ_1D_64K ? 1 : 2;
}

u32 VoskIcon_GetCellFile_Main(void) { return 3 + 2 * MappingKind(GX_GetOBJVRamModeChar()); }
u32 VoskIcon_GetCellFile_Sub(void) { return 3 + 2 * MappingKind(GXS_GetOBJVRamModeChar()); }
u32 getOBJTileMapping_MainEng(void) { return 2 + 2 * MappingKind(GX_GetOBJVRamModeChar()); }
u32 getOBJTileMapping_SubEng(void) { return 2 + 2 * MappingKind(GXS_GetOBJVRamModeChar()); }

static bool WideForms(u32 species) { return species == SPECIES_WIDE_FORMS_A || species == SPECIES_WIDE_FORMS_B; }

// Species takes bits 0 to 9, form 10 to 13 and sex 14 to 15: species 25, form 2, sex 1 packs to 25
// + 2048 + 16384 = 18457. The two wide species need six bits for the form, so their sex is dropped
// and unpacks as 0.
u16 VoskIcon_PackSpecies(u32 species, u32 form, u32 sex) {
  const u32 s = species & SPECIES_BITS;
  if (WideForms(s)) return (u16)(s | (form & 0x3F) << 10);
  return (u16)(s | (form & 0xF) << 10 | (sex & 3) << 14);
}

void VoskIcon_UnpackSpecies(u16 value, u32 *species, u32 *form, u32 *sex) {
  const u32 s = value & SPECIES_BITS;
  // Values from SPECIES_EGG up clear all three outputs, including form and sex.
  if (s >= SPECIES_EGG) {
    *species = *form = *sex = 0;
    return;
  }
  *species = s;
  if (WideForms(s)) {
    *form = value >> 10;
    *sex = 0;
  } else {
    *form = (value >> 10) & 0xF;
    *sex = value >> 14;
  }
}

} // namespace QZ_NS
