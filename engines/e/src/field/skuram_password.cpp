// The four-word password: the words' places in the bank give four bytes;
// turned, masked and turned again they must hold the player's check value,
// the scheme's kind and a check byte, and then name the prize.
#include "base/qz_formats.h"

#include "e/easy_chat.h"
#include "e/player_data.h"
#include "e/skuram_password.h"

namespace QZ_NS {

namespace {
constexpr u32 BYTES = 4;
constexpr u16 NO_INDEX = 0xFFFF;
constexpr u32 KIND2_BIT = 1 << 3, KIND2_LAST_PRIZE = 10;

// The bytes the words' places give, false when a word is not in the bank
// or a difference does not fit a byte.
bool WordBytes(WallpaperPasswordBank *bank, const u16 (&words)[BYTES], u8 (&b)[BYTES]) {
  const s32 n = (s32)WallpaperPasswordBank_GetCount(bank);
  s32 previous = 0;
  for (u32 i = 0; i < BYTES; i++) {
    const u16 index = WallpaperPasswordBank_GetIndexOfWord(bank, words[i]);
    if (index == NO_INDEX) return false;
    s32 value = i == 0 ? index : index - previous;
    if (value < 0) value += n;
    if (value >= 256) return false;
    b[i] = (u8)value;
    previous = index;
  }
  return true;
}

// The prize for a password of the given kind, -1 when not valid.
s32 Decode(WallpaperPasswordBank *bank, u16 check, const u16 (&words)[BYTES], bool kind2) {
  u8 b[BYTES];
  if (!bank || !WordBytes(bank, words, b)) return -1;
  RotateBytesRight(b, BYTES, QZ_E_PASSWORD_ROTATE);
  const u8 mask = (u8)((b[3] & 0xF0) | b[3] >> 4);
  for (u32 i = 0; i < 3; i++) b[i] ^= mask;
  RotateBytesRight(b, 3, b[3] & 0xF);
  const u8 c = b[0];
  if (kind2 ? !(c & KIND2_BIT) || (c & 0xF) > KIND2_LAST_PRIZE : (c & KIND2_BIT) != 0) return -1;
  b[1] ^= c, b[2] ^= c;
  if ((u16)(b[1] << 8 | b[2]) != check || (c >> 4) != QZ_E_PASSWORD_KIND) return -1;
  if (b[3] != (u8)((c + b[1]) * b[2])) return -1;
  return c & 0xF;
}

s32 Check(PlayerProfile *profile, const u16 (&words)[BYTES], u32 heapId, bool kind2) {
  WallpaperPasswordBank *bank = WallpaperPasswordBank_Create(heapId);
  const s32 prize = Decode(bank, PlayerProfile_GetTrainerID_VisibleHalf(profile), words, kind2);
  WallpaperPasswordBank_Delete(bank);
  return prize;
}
} // namespace

void RotateBytesRight(u8 *bytes, u32 length, u32 count) {
  if (length == 0) return;
  for (u32 n = 0; n < count; n++) {
    u8 carry = bytes[length - 1] & 1;
    for (u32 i = 0; i < length; i++) {
      const u8 out = bytes[i] & 1;
      bytes[i] = (u8)(bytes[i] >> 1 | carry << 7);
      carry = out;
    }
  }
}

s32 DecodeSkuramPassword1(WallpaperPasswordBank *bank, u16 check, u16 word1, u16 word2, u16 word3, u16 word4) {
  return Decode(bank, check, {word1, word2, word3, word4}, false);
}

s32 DecodeSkuramPassword2(WallpaperPasswordBank *bank, u16 check, u16 word1, u16 word2, u16 word3, u16 word4) {
  return Decode(bank, check, {word1, word2, word3, word4}, true);
}

s32 CheckSkuramPassword1(PlayerProfile *profile, u16 word1, u16 word2, u16 word3, u16 word4, u32 heapId) {
  return Check(profile, {word1, word2, word3, word4}, heapId, false);
}

s32 CheckSkuramPassword2(PlayerProfile *profile, u16 word1, u16 word2, u16 word3, u16 word4, u32 heapId) {
  return Check(profile, {word1, word2, word3, word4}, heapId, true);
}

} // namespace QZ_NS
