// The communication hub's block and its picture image.
#include "m2/halox_save.h"

#include <cstring>

#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/save_blocks.h"
#include "m2/services.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Sets up the hub's save block, which holds phrases, settings, shortcuts and a name, and tests the
// separate picture image for content. HaloxSave_Init runs the initialiser of each of the four
// parts. Callers reach the block through getHaloxDataBlkAddress and pass the part they want to
// small getters and setters that work on that memory in place. The phrase, panel and colour
// functions check their index: a bad one writes nothing, and a panel or colour read then gives 0.
enum : u32 {
  NAME_ARCHIVE = 3,
  NAME_FILE = 51,
  NAME_STRING = 374,
  NAME_HEAP = 7,
  PICTURE_MARK_AT = 8160,
  PICTURE_MARK_SIZE = 32,
};

u32 HaloxSave_GetSize(void) { return sizeof(HaloxSave); }

void HaloxSave_Init(void *block) {
  HaloxSave *h = (HaloxSave *)block;
  HaloxPhrases_Init(h);
  HaloxSettings_Init(&h->settings);
  ShortcutSave_Init(h->shortcuts);
  HaloxName_Init(h->name);
}

HaloxSave *getHaloxDataBlkAddress(SaveControl *save) { return (HaloxSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_HALOX); }
HaloxSave *HaloxPhrases_GetBlock(SaveControl *save) { return getHaloxDataBlkAddress(save); }

void HaloxPhrases_Init(HaloxSave *block) {
  // The greeting takes slot 0, and presets 0 to 3 take slots 1 to 4.
  QMSData_InitGreeting((QMSData *)block->phrases[0]);
  for (u32 p = 0; p < 4; p++) QMSData_InitPreset((QMSData *)block->phrases[p + 1], p);
}

void HaloxPhrases_Get(const HaloxSave *block, u32 n, QMSData *out) {
  // With n out of range, out keeps what it held before.
  if (n < HALOX_PHRASES) std::memcpy(out, block->phrases[n], 8);
}
void HaloxPhrases_Set(HaloxSave *block, u32 n, const QMSData *sentence) {
  if (n < HALOX_PHRASES) std::memcpy(block->phrases[n], sentence, 8);
}

u16 *HaloxName_GetFromSave(SaveControl *save) { return getHaloxDataBlkAddress(save)->name; }
const u16 *HaloxName_Get(const u16 *name) { return name; }
void HaloxName_Set(u16 *name, const QJL_StrBuf *text) { QJL_StrBufStoreString(text, name, HALOX_NAME_SLOTS); }

void HaloxName_Init(u16 *name) {
  // Cleared first, so the name is all zero if the message data can't be loaded.
  std::memset(name, 0, HALOX_NAME_SLOTS * 2);
  // The message data and the string buffer are needed only during this call; the tail flag asks
  // for them at the far end of the heap.
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, NAME_ARCHIVE, NAME_FILE, (HeapID)((u32)NAME_HEAP | HEAPID_TAIL));
  if (!msg) return;
  QJL_StrBuf *text = QJL_StrBufCreate(HALOX_NAME_SLOTS * 4, (HeapID)((u32)NAME_HEAP | HEAPID_TAIL));
  QJL_MsgDataLoadStrbuf(msg, NAME_STRING, text);
  // The text is copied into the block's own array, so both temporaries can be freed afterwards.
  HaloxName_Set(name, text);
  QJL_StrBufFree(text);
  QJL_MsgDataFree(msg);
}

u32 HaloxSettings_GetSize(void) { return sizeof(HaloxSettings); }
void HaloxSettings_Init(HaloxSettings *settings) {
  std::memset(settings, 0, sizeof *settings);
  // These three colours are the only settings that don't start at 0.
  settings->colors[0] = 12;
  settings->colors[1] = 21;
  settings->colors[2] = 9;
}
HaloxSettings *HaloxSettings_GetFromSave(SaveControl *save) { return &getHaloxDataBlkAddress(save)->settings; }
HaloxSettings *HaloxSettings_GetFromGameData(GameData *gameData) {
  return HaloxSettings_GetFromSave(GameData_GetSaveControl(gameData));
}

// A non-zero BOOL is stored as 1, here and in the wasOn and skinValid setters.
void HaloxSettings_SetOn(HaloxSettings *settings, BOOL on) { settings->on = on ? 1 : 0; }
BOOL HaloxSettings_IsOn(const HaloxSettings *settings) { return settings->on; }
void HaloxSettings_SetWasOn(HaloxSettings *settings, BOOL on) { settings->wasOn = on ? 1 : 0; }
BOOL HaloxSettings_GetWasOn(const HaloxSettings *settings) { return settings->wasOn; }
// Only the low byte is kept, so skin numbers must stay below 256.
void HaloxSettings_SetSkin(HaloxSettings *settings, u32 skin) { settings->skin = (u8)skin; }
u32 HaloxSettings_GetSkin(const HaloxSettings *settings) { return settings->skin; }
void HaloxSettings_SetSkinCrc(HaloxSettings *settings, u16 crc) { settings->skinCrc = crc; }
u16 HaloxSettings_GetSkinCrc(const HaloxSettings *settings) { return settings->skinCrc; }
void HaloxSettings_SetSkinValid(HaloxSettings *settings, BOOL valid) { settings->skinValid = valid ? 1 : 0; }
BOOL HaloxSettings_GetSkinValid(const HaloxSettings *settings) { return settings->skinValid; }

void HaloxSettings_SetPanel(HaloxSettings *settings, u32 position, u32 value) {
  // The value has the same limit as the position; if either is out of range the panel keeps its
  // old value.
  if (position < HALOX_PANELS && value < HALOX_PANELS) settings->panels[position] = (u8)value;
}
u32 HaloxSettings_GetPanel(const HaloxSettings *settings, u32 position) {
  return position < HALOX_PANELS ? settings->panels[position] : 0;
}
void HaloxSettings_SetColor(HaloxSettings *settings, u32 n, u32 value) {
  if (n < HALOX_COLORS) settings->colors[n] = (u8)value;
}
u32 HaloxSettings_GetColor(const HaloxSettings *settings, u32 n) { return n < HALOX_COLORS ? settings->colors[n] : 0; }

u32 HaloxPictureSave_GetSize(void) { return HALOX_PICTURE_SIZE; }
// The block is left as it was handed over, so what HaloxPictureSave_IsValid says of it depends on
// the bytes already there.
void HaloxPictureSave_Init(void *) {}

// Reads the 32 bytes at offsets 8160 to 8191 and accepts the picture if one of them is non-zero;
// the pixels themselves aren't examined.
BOOL HaloxPictureSave_IsValid(const void *picture) {
  const u8 *p = (const u8 *)picture + PICTURE_MARK_AT;
  for (u32 i = 0; i < PICTURE_MARK_SIZE; i++)
    if (p[i]) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
