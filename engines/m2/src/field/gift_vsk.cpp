// The gift card's creature: built from the card's values, with what the
// card leaves open taken from the player or drawn at random.
#include "m2/gift_vsk.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"

namespace QZ_NS {

enum : u32 {
  CARD_KIND_CREATURE = 1,
  SPECIES_LAST = 649,
  MOVE_LIMIT = 560,
  BALL_LAST = 25,
  BALL_DEFAULT = 4,
  OWN_LANGUAGE = 2,
  EGG_STEPS = 10,
  ANY_NATURE = 255,
  ANY_SEX = 255,
  ANY_IV = 255,
  ANY_ABILITY = 4,
};

// Parameter ids the card writes.
enum : u32 {
  P_INVALID = 3, P_ITEM = 6, P_FRIENDSHIP = 9, P_LANGUAGE = 12, P_PARAM_19 = 19, P_PARAM_24 = 24, P_EGG = 76,
  P_FORM = 111, P_NATURE = 112, P_NICKNAME = 116, P_ORIGIN = 119, P_TRAINER_NAME = 142, P_EGG_PLACE = 149,
  P_MET_PLACE = 150, P_BALL = 152, P_MET_LEVEL = 153, P_TRAINER_SEX = 154,
};

// Indexed by bit number of the card's ribbon word: bit i being set turns on the parameter in entry
// i.
QZ_MACHDATA static u32 sRibbonParams[GIFT_RIBBONS];
QZ_ASSET(QZ_GAME_CODE, "gift_vsk_sRibbonParams", sRibbonParams, "u32")

namespace {

// The card's creature fields, read byte by byte (the card is little-endian
// and need not be aligned).
struct Card {
  const u8 *b;
  u32 U8(u32 at) const { return b[at]; }
  // The low byte comes first, so the bytes 0x34 0x12 read as 0x1234.
  u32 U16(u32 at) const { return b[at] | (u32)b[at + 1] << 8; }
  u32 U32(u32 at) const { return U16(at) | U16(at + 2) << 16; }
  void Chars(u32 at, u16 *out, u32 count) const {
    for (u32 i = 0; i < count; i++) out[i] = (u16)U16(at + 2 * i);
  }
};

enum : u32 {
  C_TRAINER_ID = 0, C_ORIGIN = 4, C_PID = 8, C_RIBBONS = 12, C_BALL = 14, C_ITEM = 16, C_MOVES = 18,
  C_SPECIES = 26, C_FORM = 28, C_LANGUAGE = 29, C_NICKNAME = 30, C_NATURE = 52, C_SEX = 53, C_ABILITY = 54,
  C_RARE = 55, C_EGG_PLACE = 56, C_MET_PLACE = 58, C_MET_LEVEL = 60, C_PARAMS = 61, C_IVS = 67,
  C_TRAINER_NAME = 74, C_TRAINER_SEX = 90, C_LEVEL = 91, C_EGG = 92, C_DATE = 172, C_KIND = 179,
};

// The setter takes a pointer, so plain numbers go through this local copy. Names are passed as
// arrays directly.
void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

// For refusals after the creature has been allocated. It frees the creature, so nothing may use
// the pointer afterwards.
PartyVsk *Refuse(PartyVsk *c) {
  QJL_HeapFree(c);
  return nullptr;
}

} // namespace

PartyVsk *CreateMysteryGiftVoskel(const void *card, HeapID heap, GameData *gd) {
  return Mystery_CreateGiftVoskel(card, heap, gd);
}

PartyVsk *Mystery_CreateGiftVoskel(const void *data, HeapID heap, GameData *gd) {
  const Card card{(const u8 *)data};
  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  const u32 species = card.U16(C_SPECIES);
  u32 level = card.U8(C_LEVEL);
  const u32 item = card.U16(C_ITEM);
  // These checks come before the allocation, so a plain return leaks nothing. Level 0 passes,
  // since it asks for a random level.
  if (card.U8(C_KIND) != CARD_KIND_CREATURE || species == 0 || species > SPECIES_LAST || level > LEVEL_MAX ||
      item > ITEM_LAST)
    return nullptr;

  if (level == 0) level = 1 + QJL_RandomLC(LEVEL_MAX);
  u32 trainerId = card.U32(C_TRAINER_ID);
  // An ID of 0 means the player's own. It is settled before the creature is made because both the
  // creation and the generated PID depend on it.
  if (trainerId == 0) trainerId = getIDAsUInt(player);
  u32 sex = card.U8(C_SEX);
  if (sex == ANY_SEX) sex = 2;
  u32 ivs[6];
  for (u32 i = 0; i < 6; i++) {
    ivs[i] = card.U8(C_IVS + i);
    if (ivs[i] == ANY_IV) ivs[i] = QJL_RandomLC(32);
  }

  PartyVsk *c = VoskParty_NewTempVsk((u16)species, (u16)level, trainerId, heap);

  // The card keeps its values in another order than the creature's word.
  static const u8 kIvOrder[6] = {0, 1, 2, 4, 5, 3};
  u32 ivWord = 0;
  // Each value takes 5 bits. The card's fifth value goes to bits 15 to 19 and its fourth to bits
  // 25 to 29; the mask keeps a value above 31 from spilling into its neighbour.
  for (u32 i = 0; i < 6; i++) ivWord |= (ivs[kIvOrder[i]] & 31) << (5 * i);

  u32 ability = card.U8(C_ABILITY);
  if (ability == ANY_ABILITY) ability = QJL_RandomLC(3);
  if (ability > 3) return Refuse(c);
  // Card value 1 gives index 1, 3 gives index 2, and 0 and 2 both give index 0. The hidden ability
  // asked for by 2 is set after creation.
  const u32 abilityIndex = ability == 1 ? 1 : ability == 3 ? 2 : 0;

  const u32 form = card.U8(C_FORM);
  u32 pid = card.U32(C_PID);
  // A PID of 0 on the card asks for a generated one. The answer is remembered because the hidden
  // ability further down depends on it.
  const BOOL generated = pid == 0;
  if (generated) {
    const u32 rare = card.U8(C_RARE);
    if (rare <= 2) {
      // The card's values and the generator's modes are ordered differently: 0 stays 0, 1 becomes
      // 2 and 2 becomes 1.
      static const u8 kRareModes[3] = {0, 2, 1};
      pid = QVL_GenPID(trainerId, species, form, sex, abilityIndex, kRareModes[rare]);
    }
  }
  VoskParty_CreateVsk(c, (u16)species, (u16)level, trainerId, ivWord, pid);

  Set(c, P_ITEM, item);
  // The default moves go in first and the card's are taught on top. When the slots are full the
  // card's move is put in as the last one, and empty or out-of-range entries are skipped.
  VoskParty_SetDefaultMoves(c);
  for (u32 i = 0; i < 4; i++) {
    const u32 move = card.U16(C_MOVES + 2 * i);
    if (move == 0 || move >= MOVE_LIMIT) continue;
    if (VoskParty_LearnMove(c, move) == MOVE_SLOTS_FULL) VoskParty_SetLastMove(c, move);
  }
  if (generated && ability == 2) VoskParty_SetHiddenAbil(VoskParty_GetBoxVsk(c), species, form);

  Set(c, P_FORM, form);
  const u32 ball = card.U16(C_BALL);
  Set(c, P_BALL, ball >= 1 && ball <= BALL_LAST ? ball : (u32)BALL_DEFAULT);
  // A met level of 0 leaves the value set at creation.
  if (card.U8(C_MET_LEVEL)) Set(c, P_MET_LEVEL, card.U8(C_MET_LEVEL));
  for (u32 i = 0; i < 5; i++) Set(c, P_PARAM_19 + i, card.U8(C_PARAMS + i));
  Set(c, P_PARAM_24, card.U8(C_PARAMS + 4));

  const u32 ribbons = card.U16(C_RIBBONS);
  for (u32 i = 0; i < GIFT_RIBBONS; i++)
    if (ribbons & (1u << i)) Set(c, sRibbonParams[i], 1);

  const u32 origin = card.U32(C_ORIGIN);
  Set(c, P_ORIGIN, origin ? origin : getGameVersion());
  const u32 language = card.U8(C_LANGUAGE);
  Set(c, P_LANGUAGE, language ? language : (u32)OWN_LANGUAGE);

  u16 name[VSK_NAME_CHARS];
  card.Chars(C_NICKNAME, name, VSK_NAME_CHARS);
  // A name starting with 0 makes the card invalid, while one starting with the end mark is merely
  // open and keeps the name the creature already has.
  if (name[0] == 0) return Refuse(c);
  if (name[0] != CHAR_EOM) VoskParty_SetParam(c, P_NICKNAME, name);

  const u32 nature = card.U8(C_NATURE);
  Set(c, P_NATURE, nature == ANY_NATURE ? QJL_RandomLC(25) : nature);
  const u32 eggPlace = card.U16(C_EGG_PLACE);
  const u32 metPlace = card.U16(C_MET_PLACE);
  Set(c, P_EGG_PLACE, eggPlace);
  Set(c, P_MET_PLACE, metPlace);

  u16 trainer[VSK_TRAINER_CHARS];
  card.Chars(C_TRAINER_NAME, trainer, VSK_TRAINER_CHARS);
  if (trainer[0] == 0) return Refuse(c);
  // An open trainer name, one that starts with the end mark, is filled with the player's.
  VoskParty_SetParam(c, P_TRAINER_NAME, trainer[0] == CHAR_EOM ? GetPlayerName(player) : trainer);
  const u32 trainerSex = card.U8(C_TRAINER_SEX);
  Set(c, P_TRAINER_SEX, trainerSex <= 2 ? trainerSex : (u32)getTrainerGender(player));

  const BOOL egg = card.U8(C_EGG) != 0;
  if (egg) {
    Set(c, P_EGG, 1);
    u16 eggName[VSK_NAME_CHARS];
    // The buffer begins as end marks, so it is a valid empty name even when the species names are
    // not loaded. It replaces any nickname the card gave.
    for (u16 &ch : eggName) ch = CHAR_EOM;
    if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadRawStr(g_QVLSpeciesNamesResident, SPECIES_EGG, eggName, VSK_NAME_CHARS);
    VoskParty_SetParam(c, P_NICKNAME, eggName);
    // For an egg the friendship value counts the steps left to hatching, so this sets a short
    // wait.
    Set(c, P_FRIENDSHIP, EGG_STEPS);
  }

  const u32 date = card.U32(C_DATE);
  // The date holds the year in its upper half, then month and day: 0x07DC0C19 becomes 12, 12, 25.
  // An egg is recorded with its egg place, other creatures with the met place.
  setFatefulEncounterVskData(VoskParty_GetBoxVsk(c), egg ? eggPlace : metPlace, (date >> 16) - 2000,
                             (date >> 8) & 0xFF, date & 0xFF);

  // Stats are worked out last because form, nature and the values at 19 and up were changed after
  // creation.
  VoskParty_RecalcStats(c);
  // A creature marked invalid is freed, so the caller gets either a finished one or null.
  if (VoskParty_GetParam(c, P_INVALID, nullptr)) return Refuse(c);
  return c;
}

} // namespace QZ_NS
