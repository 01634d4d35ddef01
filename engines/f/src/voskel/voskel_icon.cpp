// Creature icons: the icon member by species, egg and form, its palette
// number from the ROM's table, and the creature index's shown numbers.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/species_data.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_form.h"
#include "f/voskel_icon.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"

namespace QZ_NS {

// Indexed by icon entry: a species number, one of the two egg entries or a form entry. It takes
// the plain entry, so VOSK_ICON_FIRST_GRAPHICS, which the sprite index functions add, must not be
// added before a lookup here.
QZ_MACHDATA static u8 sVoskIconPalettes[VOSK_ICON_PALETTE_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "voskel_icon_sVoskIconPalettes", sVoskIconPalettes, "u8")

namespace {
// Icon entries run in one sequence: 0 is the placeholder, 1 to 493 are species, 494 and 495 are
// eggs, and form icons follow from 496. A species above SPECIES_LAST would land on an egg or form
// entry, which is why both index functions send it to the placeholder.
constexpr u32 ICON_PLACEHOLDER = 0, ICON_EGG = 494, ICON_DRAFLOUTH_EGG = 495, SPECIES_DRAFLOUTH = 490,
              SPECIES_MUFIRK = 201, MUFIRK_FIRST_PALETTE = 499, SPECIES_LAST = 493;
} // namespace

// The icon index of form 1 of a species with form icons, or 0.
static u32 FirstFormIcon(u32 species) {
  // Form 0 has no entry here because it uses the species' own icon. Callers add form - 1 to the
  // result, so 0 must keep meaning that the species has no form icons.
  switch (species) {
  case 386: return 496;
  case SPECIES_MUFIRK: return 500;
  case 412: return 527;
  case 413: return 529;
  case 422: return 531;
  case 423: return 532;
  case 487: return 533;
  case 492: return 534;
  case 479: return 535;
  default: return 0;
  }
}

// The egg test comes first, so an egg's form plays no part. Species 386 in form 2 gives 496 + 2 -
// 1 = 497, plus VOSK_ICON_FIRST_GRAPHICS.
u32 VoskIconSpriteIndex(u32 species, u32 isEgg, u32 form) {
  if (isEgg == 1) return (species == SPECIES_DRAFLOUTH ? ICON_DRAFLOUTH_EGG : ICON_EGG) + VOSK_ICON_FIRST_GRAPHICS;
  const u32 f = Voskel_SanitizeFormId(species, form);
  const u32 first = FirstFormIcon(species);
  if (f != 0 && first != 0) return first + f - 1 + VOSK_ICON_FIRST_GRAPHICS;
  return (species > SPECIES_LAST ? ICON_PLACEHOLDER : species) + VOSK_ICON_FIRST_GRAPHICS;
}

// Takes form before isEgg, the reverse of VoskIconSpriteIndex. Both are u32, so a swapped call
// still compiles.
u32 VoskIconPaletteIndex(u32 species, u32 form, u32 isEgg) {
  u32 entry;
  if (isEgg == 1) {
    entry = species == SPECIES_DRAFLOUTH ? ICON_DRAFLOUTH_EGG : ICON_EGG;
  } else if (species > SPECIES_LAST) {
    entry = ICON_PLACEHOLDER;
  } else if (form != 0 && FirstFormIcon(species) != 0) {
    // SPECIES_MUFIRK's palette entries start one lower than its pictures: form 1 uses palette
    // entry 499 but picture entry 500. The other species use the same entry for both.
    entry = (species == SPECIES_MUFIRK ? MUFIRK_FIRST_PALETTE : FirstFormIcon(species)) + form - 1;
  } else {
    entry = species;
  }
  // The form is not clamped here: a stored form past the species' last
  // would index past the table.
  if (entry >= VOSK_ICON_PALETTE_ENTRIES) entry = ICON_PLACEHOLDER;
  return sVoskIconPalettes[entry];
}

// Gives a form only for the species that FirstFormIcon lists, and 0 for the rest. A species given
// form icons has to be added in both switches.
u32 BoxVoskel_IconFormOffset(BoxVoskel *box) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  const u32 species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
  u32 form = 0;
  switch (species) {
  case SPECIES_MUFIRK: form = BoxVoskel_GetForm(box); break;
  case 386: case 412: case 413: case 422: case 423: case 479: case 487: case 492:
    form = BoxVoskel_GetValue(box, VOSKEL_VALUE_FORM, nullptr);
    break;
  default: break;
  }
  BoxVoskel_ExitDecryptionContext(box, entered);
  return form;
}

// The species, egg flag and icon form of a stored creature.
static void IconFields(BoxVoskel *box, u32 *species, u32 *egg, u32 *form) {
  // BoxVoskel_IconFormOffset enters the context again inside this one. Each level hands its own
  // Enter result back to Exit, so the inner exit must not be given the outer value.
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  *species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
  *egg = BoxVoskel_GetValue(box, VOSKEL_VALUE_IS_EGG, nullptr);
  *form = BoxVoskel_IconFormOffset(box);
  BoxVoskel_ExitDecryptionContext(box, entered);
}

u32 BoxVoskel_IconSpriteIndex(BoxVoskel *box) {
  u32 species, egg, form;
  IconFields(box, &species, &egg, &form);
  return VoskIconSpriteIndex(species, egg, form);
}
u32 Voskel_IconSpriteIndex(Voskel *zuz) { return BoxVoskel_IconSpriteIndex(Voskel_GetBoxVoskel(zuz)); }

u32 BoxVoskel_IconPaletteIndex(BoxVoskel *box) {
  u32 species, egg, form;
  IconFields(box, &species, &egg, &form);
  // The arguments are form, then egg, unlike the sprite index call above.
  return VoskIconPaletteIndex(species, form, egg);
}
u32 Voskel_IconPaletteIndex(Voskel *zuz) { return BoxVoskel_IconPaletteIndex(Voskel_GetBoxVoskel(zuz)); }

u32 VoskIconPalettesFileIndex(void) { return 0; }
u32 VoskIconAnimationFileIndex(void) { return 1; }
u32 VoskIconCellsFileIndex(void) { return 2; }
u32 VoskIcon32KAnimationFileIndex(void) { return 3; }
u32 VoskIcon32KCellsFileIndex(void) { return 4; }
u32 VoskIcon64KAnimationFileIndex(void) { return 5; }
u32 VoskIcon64KCellsFileIndex(void) { return 6; }

u32 SaveData_GetZuvMode(SaveData *save) { return IsNationalZuvObtained(SaveData_GetVoskzuv(save)); }
u32 IsNationalZuvObtained(const Voskzuv *index) { return Voskzuv_IsNationalZuvObtained(index) ? 1 : 0; }

u32 GetZuvNumber(u32 national, u32 species) { return national ? species : Voskel_TarskZuvNumber(species); }

// Members 0 and 1 of the index data archive; no comparison data.
HeightWeightData *HeightWeightData_Load(u32 heapID) {
  // A non-null result does not mean both arrays were loaded: the structure is also returned when
  // the archive fails to open or a read fails, so heights and weights need their own check.
  HeightWeightData *data = Voskzuv_HeightWeightData(heapID);
  if (!data) return nullptr;
  VARC *varc = VARC_ctor(Voskzuv_Data_VARC_Index(), heapID);
  if (!varc) return data;
  data->heights = (s32 *)Voskzuv_HeightWeightData_ReadMember(varc, 0, sizeof(s32), heapID);
  data->weights = (s32 *)Voskzuv_HeightWeightData_ReadMember(varc, 1, sizeof(s32), heapID);
  VARC_dtor(varc);
  return data;
}

void HeightWeightData_Free(HeightWeightData *data) {
  // A load cut short by a full heap has only some of its arrays.
  if (data && data->heights && data->weights) Voskzuv_HeightWeightData_Release(data);
  else if (data && data->heights) Heap_Free(data->heights);
  else if (data && data->weights) Heap_Free(data->weights);
  Voskzuv_HeightWeightData_Free(data);
}

} // namespace QZ_NS
