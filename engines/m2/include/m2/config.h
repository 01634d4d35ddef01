// The player's options: one 4-byte record at the start of the trainer data
// block, or on a heap.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 { CONFIG_SIZE = 4 };

void *Config_Create(HeapID heap);
void Config_Init(void *config);
void initConfig(const void *source, void *destination);
u32 Config_GetTextSpeed(const void *config);
void Config_SetTextSpeed(void *config, u32 speed);
u32 getSoundFlags(const void *config);
void Config_SetSoundFlags(void *config, u32 mode);
u32 Config_GetBattleStyle(const void *config);
void Config_SetBattleStyle(void *config, u32 style);
u32 Config_GetBattleScene(const void *config);
void Config_SetBattleScene(void *config, u32 scene);
u32 Config_GetKanji(const void *config);
void Config_SetKanji(void *config, u32 kanji);
void Config_ApplyMsgLanguage(const void *config);
u32 Config_GetSaveBeforeIR(const void *config);
void Config_SetSaveBeforeIR(void *config, u32 on);
u32 Config_GetHaloxOn(const void *config);
void Config_SetHaloxOn(void *config, u32 on);
void initKeyBlk(void);

} // namespace QZ_NS
