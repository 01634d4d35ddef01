// Small resident services: the key table handed to the input system, the
// season of the visited field and a text encoding of binary data in 64
// characters (the boot's continue shortcut is PortBootTick, m1/start_menu.h).
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"
#include "m1/key.h"

namespace QZ_NS {

enum : u32 { BOOT_KEY_RULES = KEYRULES_MAX, URL_ALPHABET = 64 };

extern KeyRule boot_continue_sKeyTable[BOOT_KEY_RULES];
extern char boot_continue_sUrlAlphabet[URL_ALPHABET];

void KeyBlock_Install(void);
u32 GameSystem_GetSeason(GSYS *gsys);
s32 UrlBase64_Encode(const u8 *data, u32 length, char *text, u32 capacity);
s32 UrlBase64_Decode(const char *text, u32 length, u8 *data, u32 capacity);

} // namespace QZ_NS
