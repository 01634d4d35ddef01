// The communication hub's settings, phrases and skin picture; the options
// record; the code input parameters and the link-player support record.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/player_info.h"

namespace QZ_NS {

struct GameData;
struct QJL_StrBuf;
struct QMSData;
struct SaveControl;

enum : u32 {
  HALOX_COLUMNS = 9,
  HALOX_ROWS = 4,
  HALOX_SETTINGS_SIZE = 44,
  HALOX_PHRASES = 5,
  HALOX_PHRASE_SIZE = 8,
  // Five phrases of eight bytes each: 5 * 8 = 40.
  HALOX_PHRASES_SIZE = 40,
  HALOX_PICTURE_SIZE = 9728,
  HALOX_PICTURE_PALETTE = 8160,
};

// The 36 panel bytes, the two-byte checksum and six single bytes make 44. The checksum falls on
// the even offset 36, so no padding is added. A new field has to come out of reserved, or the size
// assertion fails.
struct HaloxSettings {
  u8 panels[HALOX_COLUMNS * HALOX_ROWS];
  u16 skinCrc;
  u8 skin;
  u8 on;
  u8 choice;
  u8 wasOn;
  u8 reserved[2];
};
static_assert(sizeof(HaloxSettings) == HALOX_SETTINGS_SIZE, "the hub settings block");

struct Config {
  // Apart from the two spare bytes this halfword is all the record has, so the settings behind the
  // Config accessors share its bits. A setter must leave the bits of the others as they are.
  u16 options;
  u8 spare[2];
};
static_assert(sizeof(Config) == 4, "the options record");

struct CodeInParam {
  u32 mode;
  u32 length;
  // Held in the record itself, so it keeps no pointer to the array given to CodeInParam_Create.
  u32 groups[4];
  u32 unset;
  u32 value;
  QJL_StrBuf *text;
};

struct CommPlayerSupport {
  u32 type;
  u32 typeWhenUsed;
  u32 typeAtEnd;
  // Both players are held by value rather than by pointer, so the record's size follows that of
  // PlayerInfo.
  PlayerInfo supporter;
  PlayerInfo usedSupporter;
};

u32 HaloxSave_GetSize(void);
void HaloxSave_Init(void *block);
HaloxSettings *HaloxSettings_GetFromSave(SaveControl *save);
HaloxSettings *HaloxSettings_GetFromGameData(GameData *gd);
void HaloxSettings_SetOn(HaloxSettings *s, BOOL on);
BOOL HaloxSettings_IsOn(const HaloxSettings *s);
// The argument is 32 bits wide but the field is one byte, so a choice above 255 cannot be kept.
// The same holds for the skin.
void HaloxSettings_SetChoice(HaloxSettings *s, u32 choice);
u32 HaloxSettings_GetChoice(const HaloxSettings *s);
void HaloxSettings_SetSkin(HaloxSettings *s, u32 skin);
u32 HaloxSettings_GetSkin(const HaloxSettings *s);
void HaloxSettings_SetSkinCrc(HaloxSettings *s, u16 crc);
u16 HaloxSettings_GetSkinCrc(const HaloxSettings *s);
void HaloxSettings_SetWasOn(HaloxSettings *s, BOOL on);
BOOL HaloxSettings_GetWasOn(const HaloxSettings *s);
u8 *HaloxSettings_GetPanelGrid(HaloxSettings *s);
// The grid is a bare byte pointer and carries no size: column must be 0 to 8 and row 0 to 3 to
// stay inside the 36 bytes.
u32 HaloxSettings_GetPanelType(const u8 *grid, u32 column, u32 row);
BOOL HaloxSettings_GetPanelLit(const u8 *grid, u32 column, u32 row);
BOOL HaloxSettings_TestPanelMark(const u8 *grid, u32 column, u32 row, u32 type);
// There are 36 bytes for 9 * 4 cells, so type, status and mark have to fit together in one byte.
void HaloxSettings_SetPanel(u8 *grid, u32 column, u32 row, u32 type, u32 status, BOOL marked);

u32 HaloxPhrases_GetSize(void);
void HaloxPhrases_Init(void *block);
void *getHaloxDataBlkAddress(SaveControl *save);
void *HaloxPhrases_GetBlock(SaveControl *save);
// The index runs from 0 to 4; a phrase takes eight bytes of the block, so index 5 would lie at
// byte 40, just past its end.
void HaloxPhrases_Get(const void *block, u32 index, QMSData *out);
void HaloxPhrases_Set(void *block, u32 index, const QMSData *sentence);

u32 HaloxPictureSave_GetSize(void);
void HaloxPictureSave_Init(void *block);
BOOL HaloxPictureSave_IsValid(const void *picture);

Config *Config_Create(HeapID heap);
void Config_Init(Config *config);
// The source comes first here, the reverse of memcpy; const marks the side that is only read.
void initConfig(const Config *src, Config *dst);
u32 Config_GetTextSpeed(const Config *c);
void Config_SetTextSpeed(Config *c, u32 v);
u32 getSoundFlags(const Config *c);
void Config_SetSoundFlags(Config *c, u32 v);
u32 Config_GetBattleStyle(const Config *c);
void Config_SetBattleStyle(Config *c, u32 v);
u32 Config_GetBattleScene(const Config *c);
void Config_SetBattleScene(Config *c, u32 v);
u32 Config_GetSaveBeforeIR(const Config *c);
void Config_SetSaveBeforeIR(Config *c, u32 v);
u32 Config_GetHaloxOn(const Config *c);
void Config_SetHaloxOn(Config *c, u32 v);
u32 Config_GetKanji(const Config *c);
void Config_SetKanji(Config *c, u32 v);
void Config_ApplyMsgLanguage(const Config *c);

// Value comes before length here, while the record has length near its start and value near its
// end. All three numbers are u32, so the compiler does not catch a swap.
CodeInParam *CodeInParam_Create(HeapID heap, u32 mode, u32 value, u32 length, const u32 *groups);
void CodeInParam_Free(CodeInParam *param);

CommPlayerSupport *CommPlayerSupport_Create(HeapID heap);
void CommPlayerSupport_Init(CommPlayerSupport *s);
void CommPlayerSupport_Free(CommPlayerSupport *s);
void CommPlayerSupport_SetSupporter(CommPlayerSupport *s, u32 type, const PlayerInfo *info);
const PlayerInfo *CommPlayerSupport_GetSupporter(const CommPlayerSupport *s);
u32 CommPlayerSupport_GetType(const CommPlayerSupport *s);
void CommPlayerSupport_SetUsed(CommPlayerSupport *s);
void CommPlayerSupport_EndBattle(CommPlayerSupport *s);
BOOL CommPlayerSupport_HasUsedRecord(const CommPlayerSupport *s);
const PlayerInfo *CommPlayerSupport_GetShownSupporter(const CommPlayerSupport *s);

} // namespace QZ_NS
