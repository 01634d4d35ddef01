// The communication hub's block (32): its five sentences, its settings,
// the shortcut registrations and its name; and the custom skin picture
// kept in extra image 4.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;
struct GameData;
struct QMSData;
struct QJL_StrBuf;

// The 5, 6, 3 and 9 below size arrays in the save structs, so changing one moves the fields after
// it and trips the size checks.
enum : u32 {
  SAVE_BLOCK_HALOX = 32,
  HALOX_PHRASES = 5,
  HALOX_PANELS = 6,
  HALOX_COLORS = 3,
  HALOX_NAME_SLOTS = 9,
  HALOX_PICTURE_SIZE = 9728,
};

// The fields fill the record without hidden padding: panels at 0 to 5, wasOn at 6, on at 7, colors
// at 8 to 10, skin at 11, skinCrc at 12, skinValid at 14 and the spare bytes from 15 to 51.
struct HaloxSettings {
  u8 panels[HALOX_PANELS];
  u8 wasOn;
  u8 on;
  u8 colors[HALOX_COLORS];
  u8 skin;
  u16 skinCrc;
  u8 skinValid;
  // A new setting has to come out of these spare bytes; a field simply added would push the record
  // past 52 bytes and move the shortcuts and the name.
  u8 unused[37];
};
static_assert(sizeof(HaloxSettings) == 52 && offsetof(HaloxSettings, skinCrc) == 12, "the hub settings");

// The block's layout is fixed: sentences take 5 * 8 = 40 bytes, settings 52, shortcuts 36, which
// puts the name at 128, and its 9 * 2 bytes end the block at 146.
struct HaloxSave {
  u8 phrases[HALOX_PHRASES][8];
  HaloxSettings settings;
  u8 shortcuts[36];
  u16 name[HALOX_NAME_SLOTS];
};
static_assert(sizeof(HaloxSave) == 146 && offsetof(HaloxSave, name) == 128, "the hub block");

HaloxSave *getHaloxDataBlkAddress(SaveControl *save);
HaloxSave *HaloxPhrases_GetBlock(SaveControl *save);
void HaloxPhrases_Init(HaloxSave *block);
// n picks one of the five sentences, so it runs from 0 to 4; the same holds for the setter.
void HaloxPhrases_Get(const HaloxSave *block, u32 n, QMSData *out);
void HaloxPhrases_Set(HaloxSave *block, u32 n, const QMSData *sentence);

u16 *HaloxName_GetFromSave(SaveControl *save);
const u16 *HaloxName_Get(const u16 *name);
void HaloxName_Set(u16 *name, const QJL_StrBuf *text);
void HaloxName_Init(u16 *name);

u32 HaloxSettings_GetSize(void);
void HaloxSettings_Init(HaloxSettings *settings);
HaloxSettings *HaloxSettings_GetFromSave(SaveControl *save);
HaloxSettings *HaloxSettings_GetFromGameData(GameData *gameData);
void HaloxSettings_SetOn(HaloxSettings *settings, BOOL on);
BOOL HaloxSettings_IsOn(const HaloxSettings *settings);
void HaloxSettings_SetWasOn(HaloxSettings *settings, BOOL on);
BOOL HaloxSettings_GetWasOn(const HaloxSettings *settings);
void HaloxSettings_SetSkin(HaloxSettings *settings, u32 skin);
u32 HaloxSettings_GetSkin(const HaloxSettings *settings);
void HaloxSettings_SetSkinCrc(HaloxSettings *settings, u16 crc);
u16 HaloxSettings_GetSkinCrc(const HaloxSettings *settings);
void HaloxSettings_SetSkinValid(HaloxSettings *settings, BOOL valid);
BOOL HaloxSettings_GetSkinValid(const HaloxSettings *settings);
// position runs from 0 to 5, and value lands in a single byte, so nothing above 255 can be kept.
void HaloxSettings_SetPanel(HaloxSettings *settings, u32 position, u32 value);
u32 HaloxSettings_GetPanel(const HaloxSettings *settings, u32 position);
// n runs from 0 to 2, and the value is again held in one byte.
void HaloxSettings_SetColor(HaloxSettings *settings, u32 n, u32 value);
u32 HaloxSettings_GetColor(const HaloxSettings *settings, u32 n);

BOOL HaloxPictureSave_IsValid(const void *picture);

// The sentences' presets and the shortcut list (their own units).
void QMSData_InitGreeting(QMSData *sentence);
void QMSData_InitPreset(QMSData *sentence, u32 preset);
void ShortcutSave_Init(u8 *list);

} // namespace QZ_NS
