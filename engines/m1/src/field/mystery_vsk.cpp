// Builds a gift card's creature. The card is only read; a card that names
// something out of range gives no creature.
#include "m1/mystery_vsk.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/game_data.h"
#include "m1/heap.h"
#include "m1/main.h"
#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"

namespace QZ_NS {

// The creature parameter each ribbon bit of the card sets, from the ROM.
QZ_MACHDATA static u32 sRibbonParams[GIFT_VSK_RIBBONS];
QZ_ASSET(QZ_GAME_CODE, "mystery_vsk_sRibbonParams", sRibbonParams, "u32")

namespace {

constexpr u16 kTerminator = 0xFFFF;
// A ball number outside 1 to 25 is replaced by the default, so 0 and 26 both become 4.
constexpr u32 kDefaultBall = 4, kLastBall = 25, kMaxLevel = 100;
// Lengths in 16-bit characters. The nickname's 22 bytes from 0x1E end where the nature byte 0x34
// starts, and the trainer name's 16 bytes from 0x4A end at the gender byte 0x5A.
constexpr u32 kNameChars = 11, kTrainerChars = 8;

u8 Byte(const u8 *c, u32 at) { return c[at]; }
// Reads low byte first, one byte at a time, so the card needs no alignment.
u16 Half(const u8 *c, u32 at) { return (u16)(c[at] | c[at + 1] << 8); }
u32 Word(const u8 *c, u32 at) { return (u32)Half(c, at) | (u32)Half(c, at + 2) << 16; }

// Unusable: the record is freed and none comes back.
PartyVsk *Refuse(PartyVsk *v) {
  if (v) QJL_HeapFree(v);
  return nullptr;
}

}  // namespace

// The card must be readable up to offset 0xB3. The caller owns the returned record, which lies on
// the given heap. Fields left at 0 or 255 often mean a random draw or the player's own value, and
// the order of the draws decides what a given random state produces.
PartyVsk *Mystery_CreateGiftVoskel(const void *data, HeapID heap, GameData *gd) {
  const auto *c = (const u8 *)data;
  auto *player = (PlayerInfo *)GetGameDataPlayerInfo(gd);
  const u32 species = Half(c, 0x1A);
  u32 level = Byte(c, 0x5B);
  const u32 item = Half(c, 0x10);
  // These checks come before the record is allocated, so a plain null return is enough here.
  if (Byte(c, 0xB3) != 1 || species == 0 || species > GIFT_VSK_MAX_SPECIES || level > kMaxLevel ||
      item > GIFT_VSK_MAX_ITEM)
    return nullptr;

  // Level 0 asks for a random level from 1 to 100.
  if (level == 0) level = QJL_RandomLC(kMaxLevel) + 1;
  u32 trainerId = Word(c, 0x00);
  if (trainerId == 0) trainerId = getIDAsUInt(player);
  u32 sex = Byte(c, 0x35);
  if (sex == 255) sex = 2;
  // Drawn in the card's order; packed in the creature's.
  static constexpr u8 kIvAt[6] = {0x43, 0x44, 0x45, 0x47, 0x48, 0x46};
  u32 ivs[6];
  for (u32 i = 0; i < 6; i++) {
    ivs[i] = Byte(c, kIvAt[i]);
    // 255 draws a value from 0 to 31. It has to be replaced before packing, where the mask would
    // turn it into 31.
    if (ivs[i] == 255) ivs[i] = QJL_RandomLC(32);
  }
  const u32 form = Byte(c, 0x1C);
  PartyVsk *v = VoskParty_NewTempVsk(species, level, trainerId, heap);
  // From here on a rejected card has to leave through Refuse, or the record would leak.
  if (!v) return nullptr;
  u32 ivWord = 0;
  // Five bits each, the first value lowest: 31, 0 and 10 followed by zeros give 31 + (10 << 10) =
  // 10271.
  for (u32 i = 0; i < 6; i++) ivWord |= (ivs[i] & 31) << (5 * i);

  u32 ability = Byte(c, 0x36);
  // 4 draws one of 0, 1 and 2. For the personality value, 1 maps to 1, 3 to 2, and both 0 and 2 to
  // 0; choice 2 is applied later through VoskParty_SetHiddenAbil.
  if (ability == 4) ability = QJL_RandomLC(3);
  if (ability > 3) return Refuse(v);
  const u32 abilityBit = ability == 1 ? 1 : ability == 3 ? 2 : 0;

  u32 pid = Word(c, 0x08);
  const bool generated = pid == 0;
  if (generated) {
    // The card's modes 1 and 2 are swapped in the generator's last argument. Any other mode leaves
    // the value at 0.
    switch (Byte(c, 0x37)) {
      case 0: pid = QVL_GenPID(trainerId, species, form, sex, abilityBit, 0); break;
      case 1: pid = QVL_GenPID(trainerId, species, form, sex, abilityBit, 2); break;
      case 2: pid = QVL_GenPID(trainerId, species, form, sex, abilityBit, 1); break;
      default: break;
    }
  }

  VoskParty_CreateVsk(v, species, level, trainerId, ivWord, pid);
  VoskParty_SetParam(v, 6, item);
  VoskParty_SetDefaultMoves(v);
  for (u32 i = 0; i < 4; i++) {
    const u32 move = Half(c, 0x12 + 2 * i);
    if (move == 0 || move >= GIFT_VSK_MOVE_LIMIT) continue;
    // The card's moves are added on top of the default ones. When learning answers 0xFFFF, the
    // move is put in by VoskParty_SetLastMove instead.
    if (VoskParty_LearnMove(v, move) == 0xFFFF) VoskParty_SetLastMove(v, move);
  }
  // A personality value given by the card skips this step, even when the card asks for ability 2.
  if (generated && ability == 2) VoskParty_SetHiddenAbil(v, species, form);

  VoskParty_SetParam(v, 111, form);
  const u32 ball = Half(c, 0x0E);
  VoskParty_SetParam(v, 152, ball >= 1 && ball <= kLastBall ? ball : kDefaultBall);
  if (const u32 metLevel = Byte(c, 0x3C)) VoskParty_SetParam(v, 153, metLevel);
  for (u32 i = 0; i < 6; i++) VoskParty_SetParam(v, 19 + i, Byte(c, 0x3D + i));
  const u32 ribbons = Half(c, 0x0C);
  // Bit i selects entry i of the table, so a ribbon word of 0x0005 sets the parameters in entries
  // 0 and 2.
  for (u32 i = 0; i < GIFT_VSK_RIBBONS; i++)
    if (ribbons >> i & 1) VoskParty_SetParam(v, sRibbonParams[i], 1);
  VoskParty_SetParam(v, 119, Word(c, 0x04));
  VoskParty_SetParam(v, 12, Byte(c, 0x1D));

  u16 nickname[kNameChars];
  std::memcpy(nickname, c + 0x1E, sizeof nickname);
  // An empty first character rejects the card, while a terminator there means no nickname and
  // leaves the name as it was created.
  if (nickname[0] == 0) return Refuse(v);
  if (nickname[0] != kTerminator) VoskParty_SetParam(v, 116, (u64)(uintptr_t)nickname);

  u32 nature = Byte(c, 0x34);
  if (nature == 255) nature = QJL_RandomLC(25);
  VoskParty_SetParam(v, 112, nature);
  VoskParty_SetParam(v, 149, Half(c, 0x38));
  VoskParty_SetParam(v, 150, Half(c, 0x3A));

  u16 trainer[kTrainerChars];
  std::memcpy(trainer, c + 0x4A, sizeof trainer);
  if (trainer[0] == 0) return Refuse(v);
  // A terminator in first place means the player is the original trainer, so the player's name is
  // used.
  if (trainer[0] == kTerminator) std::memcpy(trainer, GetPlayerName(player), sizeof trainer);
  VoskParty_SetParam(v, 142, (u64)(uintptr_t)trainer);
  const u32 gender = Byte(c, 0x5A);
  VoskParty_SetParam(v, 154, gender > 2 ? getTrainerGender(player) : gender);

  const bool egg = Byte(c, 0x5C) != 0;
  if (egg) {
    VoskParty_SetParam(v, 76, 1);
    QJL_StrBuf *name = QJL_StrBufCreate(kNameChars + 1, heap);
    // Parameter 115 is given a string buffer, unlike 116 above, which is given the raw characters.
    // If the species names aren't loaded the buffer stays empty.
    if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, SPECIES_EGG, name);
    VoskParty_SetParam(v, 115, (u64)(uintptr_t)name);
    QJL_StrBufFree(name);
    VoskParty_SetParam(v, 9, 10);
  }
  const u32 date = Word(c, 0xAC);
  const u32 year = date >> 16;
  // The year is the upper half of the word and is passed as an offset from 2000: 2011 gives 11 and
  // 1999 gives 0.
  setFatefulEncounterVskData((BoxVsk *)v, Half(c, egg ? 0x38 : 0x3A), year >= 2000 ? year - 2000 : 0, date >> 8 & 0xFF,
                             date & 0xFF);
  // Comes after the parameters are set so that the stats reflect them.
  VoskParty_RecalcStats(v);
  if (VoskParty_GetParam(v, 3, nullptr)) return Refuse(v);
  return v;
}

PartyVsk *GiftCard_CreateVoskel(const void *card, HeapID heap, GameData *gd) {
  return Mystery_CreateGiftVoskel(card, heap, gd);
}

}  // namespace QZ_NS
