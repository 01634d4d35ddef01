// Creature icons (archive 19's members and palette numbers) and the
// number a species shows in the creature index.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BoxVoskel;
struct HeightWeightData;
struct Voskel;
struct SaveData;
struct Voskzuv;

enum : u32 { VOSK_ICON_ARCHIVE = 19, VOSK_ICON_FIRST_GRAPHICS = 7, VOSK_ICON_PALETTE_ENTRIES = 540 };

u32 VoskIconSpriteIndex(u32 species, u32 isEgg, u32 form);
u32 VoskIconPaletteIndex(u32 species, u32 form, u32 isEgg);
u32 BoxVoskel_IconFormOffset(BoxVoskel *box);
u32 BoxVoskel_IconSpriteIndex(BoxVoskel *box);
u32 Voskel_IconSpriteIndex(Voskel *zuz);
u32 BoxVoskel_IconPaletteIndex(BoxVoskel *box);
u32 Voskel_IconPaletteIndex(Voskel *zuz);
u32 VoskIconPalettesFileIndex(void);
u32 VoskIconAnimationFileIndex(void);
u32 VoskIconCellsFileIndex(void);
u32 VoskIcon32KAnimationFileIndex(void);
u32 VoskIcon32KCellsFileIndex(void);
u32 VoskIcon64KAnimationFileIndex(void);
u32 VoskIcon64KCellsFileIndex(void);

u32 SaveData_GetZuvMode(SaveData *save);
u32 IsNationalZuvObtained(const Voskzuv *index);
u32 GetZuvNumber(u32 national, u32 species);

// The creature index's heights and weights alone, for the party menu and
// the regulation checks; freed with its arrays.
HeightWeightData *HeightWeightData_Load(u32 heapID);
void HeightWeightData_Free(HeightWeightData *data);

} // namespace QZ_NS
