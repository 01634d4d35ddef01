// The communication hub's settings, phrases and skin picture, the options
// record, the code input parameters and the link-player support record.
#include "m1/halox_save.h"
#include "m1/qms_data.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/game_data.h"
#include "m1/msgdata.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"

namespace QZ_NS {

// Gives access to two save blocks and three plain records. The hub settings and phrases are edited
// in place through pointers into the save, so a setter changes the block at once. Panels are
// single bytes in a grid, and all access by column and row passes through the bounds check in
// Panel. Config packs its options into one 16-bit word through Field and SetField, and the
// language option also has to be passed on to the message reader. The support record moves from
// set, to used, to end of battle, keeping the type at each stage.
enum : u32 {
  BLOCK_HALOX_SETTINGS = 32,
  BLOCK_HALOX_PHRASES = 62,
  // A panel byte holds its type in the low four bits, a mark in 0x10, 0x20 or 0x40, and the lit
  // state in 0x80.
  PANEL_TYPE_MASK = 0x0F,
  PANEL_LIT = 0x80,
  PANEL_TYPES = 5,
  HALOX_CHOICES = 5,
  SUPPORT_USED = 3,
  CONFIG_DEFAULT = 0x0201,  // text speed 1, save before an infrared link
};

QZ_MACHDATA char halox_save_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "halox_save_sFileName", halox_save_sFileName, "u8")
// The hub's default panel grid.
QZ_MACHDATA static u8 sDefaultPanels[HALOX_COLUMNS * HALOX_ROWS];
QZ_ASSET(QZ_GAME_CODE, "halox_save_sDefaultPanels", sDefaultPanels, "u8")

// ---------------------------------------------------------------- hub settings

u32 HaloxSave_GetSize(void) { return HALOX_SETTINGS_SIZE; }

void HaloxSave_Init(void *block) {
  std::memset(block, 0, HALOX_SETTINGS_SIZE);
  std::memcpy(((HaloxSettings *)block)->panels, sDefaultPanels, sizeof sDefaultPanels);
}

HaloxSettings *HaloxSettings_GetFromSave(SaveControl *save) {
  return (HaloxSettings *)SaveControl_GetBlockPtr(save, BLOCK_HALOX_SETTINGS);
}
HaloxSettings *HaloxSettings_GetFromGameData(GameData *gd) {
  return HaloxSettings_GetFromSave(GameData_GetSaveControl(gd));
}
void HaloxSettings_SetOn(HaloxSettings *s, BOOL on) { s->on = (u8)on; }
BOOL HaloxSettings_IsOn(const HaloxSettings *s) { return s->on; }
// The remainder keeps the stored choice within 0 to 4; a 7 becomes 2.
void HaloxSettings_SetChoice(HaloxSettings *s, u32 choice) { s->choice = (u8)(choice % HALOX_CHOICES); }
u32 HaloxSettings_GetChoice(const HaloxSettings *s) { return s->choice; }
void HaloxSettings_SetSkin(HaloxSettings *s, u32 skin) { s->skin = (u8)skin; }
u32 HaloxSettings_GetSkin(const HaloxSettings *s) { return s->skin; }
void HaloxSettings_SetSkinCrc(HaloxSettings *s, u16 crc) { s->skinCrc = crc; }
u16 HaloxSettings_GetSkinCrc(const HaloxSettings *s) { return s->skinCrc; }
void HaloxSettings_SetWasOn(HaloxSettings *s, BOOL on) { s->wasOn = (u8)on; }
BOOL HaloxSettings_GetWasOn(const HaloxSettings *s) { return s->wasOn; }
// Hands out the grid inside the settings, so HaloxSettings_SetPanel on it writes straight into
// them.
u8 *HaloxSettings_GetPanelGrid(HaloxSettings *s) { return s->panels; }

// The panel's byte, or none outside the 9 x 4 grid.
static const u8 *Panel(const u8 *grid, u32 column, u32 row) {
  // The grid runs column by column: column 2, row 3 is byte 2 * 4 + 3 = 11.
  return column < HALOX_COLUMNS && row < HALOX_ROWS ? grid + column * HALOX_ROWS + row : nullptr;
}
// Types 1 to 3 each have a bit of their own. Types 0 and 4 have none, so marking them changes
// nothing and testing them gives FALSE.
static u8 MarkBit(u32 type) { return type == 1 ? 0x40 : type == 2 ? 0x10 : type == 3 ? 0x20 : 0; }

u32 HaloxSettings_GetPanelType(const u8 *grid, u32 column, u32 row) {
  const u8 *p = Panel(grid, column, row);
  return p ? *p & PANEL_TYPE_MASK : 0;
}
BOOL HaloxSettings_GetPanelLit(const u8 *grid, u32 column, u32 row) {
  const u8 *p = Panel(grid, column, row);
  return p && (*p & PANEL_LIT);
}
// Tests the bit that belongs to the `type` asked for, which is not compared with the type stored
// in the panel.
BOOL HaloxSettings_TestPanelMark(const u8 *grid, u32 column, u32 row, u32 type) {
  const u8 *p = Panel(grid, column, row);
  return p && (*p & MarkBit(type)) != 0;
}

// Builds the whole byte anew, so an earlier light or mark is lost unless it is passed again. Type
// 2 with status 1 and a mark gives 0x02 + 0x80 + 0x10 = 0x92. A place outside the grid or a type
// of 5 or more leaves the grid alone.
void HaloxSettings_SetPanel(u8 *grid, u32 column, u32 row, u32 type, u32 status, BOOL marked) {
  if (!Panel(grid, column, row) || type >= PANEL_TYPES) return;
  u8 b = (u8)type;
  if (status == 1 && type >= 1 && type <= 3) b |= PANEL_LIT;
  if (marked) b |= MarkBit(type);
  grid[column * HALOX_ROWS + row] = b;
}

// ---------------------------------------------------------------- phrases and picture

u32 HaloxPhrases_GetSize(void) { return HALOX_PHRASES_SIZE; }

// Sentence 0 is the greeting and the others take the presets from 0 up, hence the i - 1.
void HaloxPhrases_Init(void *block) {
  u8 *b = (u8 *)block;
  QMSData_InitGreeting((QMSData *)b);
  for (u32 i = 1; i < HALOX_PHRASES; i++) QMSData_InitPreset((QMSData *)(b + i * HALOX_PHRASE_SIZE), i - 1);
}

void *getHaloxDataBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_HALOX_PHRASES); }
void *HaloxPhrases_GetBlock(SaveControl *save) { return getHaloxDataBlkAddress(save); }

// Sentences past the five: reads give none (the output is left), writes nothing.
void HaloxPhrases_Get(const void *block, u32 index, QMSData *out) {
  if (index < HALOX_PHRASES) std::memcpy(out, (const u8 *)block + index * HALOX_PHRASE_SIZE, HALOX_PHRASE_SIZE);
}
void HaloxPhrases_Set(void *block, u32 index, const QMSData *sentence) {
  if (index < HALOX_PHRASES) std::memcpy((u8 *)block + index * HALOX_PHRASE_SIZE, sentence, HALOX_PHRASE_SIZE);
}

u32 HaloxPictureSave_GetSize(void) { return HALOX_PICTURE_SIZE; }
void HaloxPictureSave_Init(void *) {}
// The picture counts as present when one of the first 32 palette bytes is not zero; the pixels are
// not looked at.
BOOL HaloxPictureSave_IsValid(const void *picture) {
  const u8 *palette = (const u8 *)picture + HALOX_PICTURE_PALETTE;
  for (u32 i = 0; i < 32; i++)
    if (palette[i]) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- options

static u32 Field(const Config *c, u32 shift, u32 bits) { return (c->options >> shift) & ((1u << bits) - 1); }
// Bits of `v` that don't fit the field are dropped and the neighbouring fields are kept. A 5 put
// into the two bits at shift 4 is stored as 1.
static void SetField(Config *c, u32 shift, u32 bits, u32 v) {
  const u32 mask = ((1u << bits) - 1) << shift;
  c->options = (u16)((c->options & ~mask) | ((v << shift) & mask));
}

Config *Config_Create(HeapID heap) {
  auto *c = (Config *)QJL_HeapAllocate(heap, sizeof(Config), FALSE, halox_save_sFileName, __LINE__);
  Config_Init(c);
  return c;
}
void Config_Init(Config *c) {
  std::memset(c, 0, sizeof *c);
  c->options = CONFIG_DEFAULT;
}
// Copies `src` over `dst` and sets no defaults; those come from Config_Init. The source is the
// first argument, and the two may overlap.
void initConfig(const Config *src, Config *dst) { std::memmove(dst, src, sizeof *dst); }
u32 Config_GetTextSpeed(const Config *c) { return Field(c, 0, 4); }
void Config_SetTextSpeed(Config *c, u32 v) { SetField(c, 0, 4, v); }
u32 getSoundFlags(const Config *c) { return Field(c, 4, 2); }
void Config_SetSoundFlags(Config *c, u32 v) { SetField(c, 4, 2, v); }
u32 Config_GetBattleStyle(const Config *c) { return Field(c, 6, 1); }
void Config_SetBattleStyle(Config *c, u32 v) { SetField(c, 6, 1, v); }
u32 Config_GetBattleScene(const Config *c) { return Field(c, 7, 1); }
void Config_SetBattleScene(Config *c, u32 v) { SetField(c, 7, 1, v); }
u32 Config_GetKanji(const Config *c) { return Field(c, 8, 1); }
// Changes the message language along with the option. The value is read back from the field, so
// the reader gets the one bit that was stored: a 2 sets both to 0.
void Config_SetKanji(Config *c, u32 v) {
  SetField(c, 8, 1, v);
  QJL_MsgDataSetDefaultLangID((u8)Field(c, 8, 1));
}
u32 Config_GetSaveBeforeIR(const Config *c) { return Field(c, 9, 1); }
void Config_SetSaveBeforeIR(Config *c, u32 v) { SetField(c, 9, 1, v); }
u32 Config_GetHaloxOn(const Config *c) { return Field(c, 10, 1); }
void Config_SetHaloxOn(Config *c, u32 v) { SetField(c, 10, 1, v); }
// Needed after a Config was filled by Config_Init or initConfig, since neither passes the language
// on.
void Config_ApplyMsgLanguage(const Config *c) { QJL_MsgDataSetDefaultLangID((u8)Config_GetKanji(c)); }

// ---------------------------------------------------------------- code input, link support

CodeInParam *CodeInParam_Create(HeapID heap, u32 mode, u32 value, u32 length, const u32 *groups) {
  auto *p = (CodeInParam *)QJL_HeapAllocate(heap, sizeof(CodeInParam), FALSE, halox_save_sFileName, __LINE__);
  p->mode = mode;
  p->length = length;
  // The caller supplies three group values and the fourth repeats the last, so 4, 4, 5 becomes 4,
  // 4, 5, 5.
  for (u32 i = 0; i < 3; i++) p->groups[i] = groups[i];
  p->groups[3] = groups[2];
  p->value = value;
  p->text = QJL_StrBufCreate(length + 1, heap);
  return p;
}

// The text goes first, because its pointer is lost once the record is freed.
void CodeInParam_Free(CodeInParam *p) {
  QJL_StrBufFree(p->text);
  QJL_HeapFree(p);
}

// Allocates only; the two PlayerInfo records get their starting state from CommPlayerSupport_Init,
// a separate call.
CommPlayerSupport *CommPlayerSupport_Create(HeapID heap) {
  auto *s = (CommPlayerSupport *)QJL_HeapAllocate(heap, sizeof(CommPlayerSupport), TRUE, halox_save_sFileName, __LINE__);
  return s;
}
void CommPlayerSupport_Init(CommPlayerSupport *s) {
  // The clear has to come before the PlayerInfo_Init calls, or it would wipe what they set.
  std::memset(s, 0, sizeof *s);
  PlayerInfo_Init(&s->supporter);
  PlayerInfo_Init(&s->usedSupporter);
}
void CommPlayerSupport_Free(CommPlayerSupport *s) {
  if (s) QJL_HeapFree(s);
}
void CommPlayerSupport_SetSupporter(CommPlayerSupport *s, u32 type, const PlayerInfo *info) {
  s->type = type;
  PlayerInfo_Copy(info, &s->supporter);
}
const PlayerInfo *CommPlayerSupport_GetSupporter(const CommPlayerSupport *s) { return &s->supporter; }
u32 CommPlayerSupport_GetType(const CommPlayerSupport *s) { return s->type; }
// The type is saved before SUPPORT_USED replaces it. A support of type 2 leaves typeWhenUsed at 2
// and type at 3, and CommPlayerSupport_EndBattle then moves the 3 to typeAtEnd.
void CommPlayerSupport_SetUsed(CommPlayerSupport *s) {
  s->typeWhenUsed = s->type;
  PlayerInfo_Copy(&s->supporter, &s->usedSupporter);
  s->type = SUPPORT_USED;
}
// Runs for an unused support too: a type of 2 moves to typeAtEnd while typeWhenUsed stays as it
// was.
void CommPlayerSupport_EndBattle(CommPlayerSupport *s) {
  s->typeAtEnd = s->type;
  s->type = 0;
}
BOOL CommPlayerSupport_HasUsedRecord(const CommPlayerSupport *s) { return s->typeWhenUsed != 0 || s->typeAtEnd != 0; }
// Prefers the supporter kept at the time of use, so a later CommPlayerSupport_SetSupporter doesn't
// change who is shown.
const PlayerInfo *CommPlayerSupport_GetShownSupporter(const CommPlayerSupport *s) {
  return s->typeWhenUsed != 0 ? &s->usedSupporter : &s->supporter;
}

} // namespace QZ_NS
