// The trainer appearances, as the ROM gives them: eight per gender, and
// the shuffle that picks the four a trainer id offers by its low three bits.
// A gender past 1 or a choice past 3 reads the first (after a failed check),
// so no row past the tables is read.
#include "f/trainer_appearance.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/string_template.h"

namespace QZ_NS {

namespace {
constexpr u32 PALETTE_ARCHIVE = 86, PALETTE_MEMBER = 7, PALETTE_COLOURS = 256, PALETTE_BUFFER = 576;
}  // namespace

struct TrainerAppearance {
  u32 appearance;
  u32 classNameId;
  u32 trainerClass;
};

QZ_MACHDATA TrainerAppearance sTrainerAppearances[APPEARANCE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "trainer_appearance_sTrainerAppearances", sTrainerAppearances, "u32*3")
QZ_MACHDATA u32 sAppearanceShuffleTable[APPEARANCES_PER_GENDER][APPEARANCE_CHOICES];
QZ_ASSET(QZ_GAME_CODE, "trainer_appearance_sAppearanceShuffleTable", sAppearanceShuffleTable, "u32*4")

static u32 CheckedGender(u32 gender) {
  if (gender <= 1) return gender;
  ErrorHandling_AssertFail();
  return 0;
}

// The row of the trainer's choice; a shuffle value past the gender's eight
// reads its first.
static const TrainerAppearance &Offered(u32 trainerId, u32 gender, u32 choice) {
  if (choice >= APPEARANCE_CHOICES) {
    ErrorHandling_AssertFail();
    choice = 0;
  }
  u32 at = sAppearanceShuffleTable[trainerId & 7][choice];
  if (at >= APPEARANCES_PER_GENDER) {
    ErrorHandling_AssertFail();
    at = 0;
  }
  return sTrainerAppearances[CheckedGender(gender) * APPEARANCES_PER_GENDER + at];
}

void Appearance_LoadVariants(u32 trainerId, u32 gender, StringTemplate *strTemplate) {
  for (u32 i = 0; i < APPEARANCE_CHOICES; i++)
    StringTemplate_SetTrainerClassName(strTemplate, i, Offered(trainerId, gender, i).classNameId);
}

u32 Appearance_CalculateFromTrainerInfo(u32 trainerId, u32 gender, u32 choice) {
  return Offered(trainerId, gender, choice).appearance;
}

static u32 GetAppearanceIndex(u32 gender, u32 appearance) {
  const u32 first = CheckedGender(gender) * APPEARANCES_PER_GENDER;
  for (u32 row = first; row < first + APPEARANCES_PER_GENDER; row++)
    if (sTrainerAppearances[row].appearance == appearance) return row;
  return 0;
}

u32 Appearance_GetIndex(u32 gender, u32 appearance) { return GetAppearanceIndex(gender, appearance); }

u32 Appearance_GetData(u32 gender, u32 appearance, u32 kind) {
  const u32 index = GetAppearanceIndex(gender, appearance);
  switch (kind) {
    case APPEARANCE_DATA_INDEX: return index;
    case APPEARANCE_DATA_TRAINER_CLASS: return sTrainerAppearances[index].trainerClass;
    case APPEARANCE_DATA_CLASS_NAME: return sTrainerAppearances[index].classNameId;
    default: ErrorHandling_AssertFail(); return 0;
  }
}

// A palette file shorter than 256 colours leaves the rest zero.
u16 *Appearance_LoadPalette(u32 heapId) {
  G2dPaletteData *palette = nullptr;
  void *file = Graphics_GetPlttData(PALETTE_ARCHIVE, PALETTE_MEMBER, &palette, heapId);
  u16 *buffer = (u16 *)Heap_Alloc(heapId, PALETTE_BUFFER);
  std::memset(buffer, 0, PALETTE_BUFFER);
  if (file && palette && palette->pRawData) {
    const u32 bytes = palette->szByte < PALETTE_COLOURS * 2 ? palette->szByte : PALETTE_COLOURS * 2;
    std::memcpy(buffer, palette->pRawData, bytes);
  }
  if (file) Heap_Free(file);
  return buffer;
}

}  // namespace QZ_NS
