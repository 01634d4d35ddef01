// The options record and the key remap table handed to the input layer.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/config.h"
#include "m2/key.h"
#include "m2/msgdata.h"

namespace QZ_NS {

// Packs the player's options into the first u16 of a block of CONFIG_SIZE bytes and reads them
// back through two helpers, Get and Set, which take a Field that says where the bits lie.
// Config_Create allocates a block and has Config_Init fill in the defaults; the named getters and
// setters are thin calls on the helpers. The kanji option also drives the message system's default
// language. Apart from that, one table of key remaps is handed to the input layer by initKeyBlk.
enum : u32 {
  KEY_REMAPS = 5,
  TEXT_SPEED_DEFAULT = 1,
  SAVE_BEFORE_IR_DEFAULT = 1,
};

// A field of the options' first u16: its first bit and its width.
struct Field {
  u32 shift, bits;
};
// The fields sit back to back from bit 0 to bit 10, so changing a width shifts the meaning of bits
// already stored.
static constexpr Field kTextSpeed{0, 4}, kSound{4, 2}, kBattleStyle{6, 1}, kBattleScene{7, 1}, kKanji{8, 1},
    kSaveBeforeIR{9, 1}, kHalox{10, 1};

// The key remapping table, with one more zero entry that ends any walk.
struct KeyRemapTable {
  KeyRemap entries[KEY_REMAPS];
  KeyRemap end;
};
QZ_MACHDATA static KeyRemapTable sKeyRemaps;
QZ_ASSET(QZ_GAME_CODE, "config_sKeyRemaps", sKeyRemaps.entries, "u32*2,u8*4")

static u32 Get(const void *config, Field f) {
  u16 w = 0;
  // A null config leaves w at 0, so the field reads as 0.
  if (config) std::memcpy(&w, config, 2);
  return (w >> f.shift) & ((1u << f.bits) - 1);
}

// Bits of v beyond the field's width are dropped and the other fields stay as they were. For
// kSound the mask is 3 << 4 = 0x30, so v = 5 stores 1. Unlike Get, this needs a config that is not
// null.
static void Set(void *config, Field f, u32 v) {
  u16 w;
  std::memcpy(&w, config, 2);
  const u32 mask = ((1u << f.bits) - 1) << f.shift;
  w = (u16)((w & ~mask) | ((v << f.shift) & mask));
  std::memcpy(config, &w, 2);
}

void *Config_Create(HeapID heap) {
  void *c = QJL_HeapAlloc(heap, CONFIG_SIZE, FALSE);
  Config_Init(c);
  return c;
}

void Config_Init(void *config) {
  // Fields without a default below start at 0, which makes the first u16 0x0201.
  std::memset(config, 0, CONFIG_SIZE);
  Set(config, kTextSpeed, TEXT_SPEED_DEFAULT);
  Set(config, kSaveBeforeIR, SAVE_BEFORE_IR_DEFAULT);
}

void initConfig(const void *source, void *destination) { std::memcpy(destination, source, CONFIG_SIZE); }

u32 Config_GetTextSpeed(const void *config) { return Get(config, kTextSpeed); }
void Config_SetTextSpeed(void *config, u32 speed) { Set(config, kTextSpeed, speed); }
u32 getSoundFlags(const void *config) { return Get(config, kSound); }
void Config_SetSoundFlags(void *config, u32 mode) { Set(config, kSound, mode); }
u32 Config_GetBattleStyle(const void *config) { return Get(config, kBattleStyle); }
void Config_SetBattleStyle(void *config, u32 style) { Set(config, kBattleStyle, style); }
u32 Config_GetBattleScene(const void *config) { return Get(config, kBattleScene); }
void Config_SetBattleScene(void *config, u32 scene) { Set(config, kBattleScene, scene); }
u32 Config_GetKanji(const void *config) { return Get(config, kKanji); }
void Config_SetKanji(void *config, u32 kanji) {
  Set(config, kKanji, kanji);
  // The field is read back, so the language follows the stored bit and not the raw argument.
  QJL_MsgDataSetDefaultLangID((u8)Get(config, kKanji));
}
void Config_ApplyMsgLanguage(const void *config) { QJL_MsgDataSetDefaultLangID((u8)Get(config, kKanji)); }
u32 Config_GetSaveBeforeIR(const void *config) { return Get(config, kSaveBeforeIR); }
void Config_SetSaveBeforeIR(void *config, u32 on) { Set(config, kSaveBeforeIR, on); }
u32 Config_GetHaloxOn(const void *config) { return Get(config, kHalox); }
void Config_SetHaloxOn(void *config, u32 on) { Set(config, kHalox, on); }

void initKeyBlk(void) { setKeyBlkStarted(sKeyRemaps.entries); }

} // namespace QZ_NS
