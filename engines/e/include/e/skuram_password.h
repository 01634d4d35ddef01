// The four-word password a character rewards: the words' places in the
// password bank make four bytes that, decoded, name a prize and the trainer
// the password was made for.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct PlayerProfile;
struct WallpaperPasswordBank;

// The prize number (kind 1: 0-7, kind 2: 8-10), or -1 for a password that
// is not valid for this player.
s32 CheckSkuramPassword1(PlayerProfile *profile, u16 word1, u16 word2, u16 word3, u16 word4, u32 heapId);
s32 CheckSkuramPassword2(PlayerProfile *profile, u16 word1, u16 word2, u16 word3, u16 word4, u32 heapId);
s32 DecodeSkuramPassword1(WallpaperPasswordBank *bank, u16 check, u16 word1, u16 word2, u16 word3, u16 word4);
s32 DecodeSkuramPassword2(WallpaperPasswordBank *bank, u16 check, u16 word1, u16 word2, u16 word3, u16 word4);
// Turns a big-endian byte string right by `count` bits.
void RotateBytesRight(u8 *bytes, u32 length, u32 count);

} // namespace QZ_NS
