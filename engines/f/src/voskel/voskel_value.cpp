// Creature values by field id. Each access outside a window unscrambles,
// checks the checksum, reads or writes, and scrambles again; a record whose
// checksum fails is marked and reads as a bad egg from then on.
#include <cstring>

#include "f/heap.h"
#include "f/item.h"
#include "f/char_code.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/species_data.h"
#include "f/string.h"
#include "f/voskel.h"
#include "f/voskel_form.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {
enum : u32 {
  HEAP_SYSTEM = 0,
  // Stands in the older location field for a place that format doesn't know; GetLocation then
  // turns to the full-range field.
  OLD_FORMAT_PLACEHOLDER = 3002,
  NICKNAME_CHARS = 10,
  OT_NAME_CHARS = 7,
  // The IV word holds six values of five bits in bits 0 to 29, the egg flag in bit 30 and the
  // nickname flag in bit 31. Writers of one part must keep the others.
  IV_BITS = 0x3FFFFFFF,
  IV_EGG = 1u << 30,
  IV_NICKNAME = 1u << 31,
  MAX_PP_UPS = 3,
  MAX_IV = 31,
  SPECIES_VRAEDIA = 493,
  ABILITY_TYPE_FROM_ITEM = 121,
};
} // namespace

// Pointers into the record itself, not copies: they are of use while the blocks are unscrambled,
// and writes through them change the record.
struct Blocks {
  VoskelBlockA *a;
  VoskelBlockB *b;
  VoskelBlockC *c;
  VoskelBlockD *d;
};

// The blocks are found through the personality, so the pointers must be fetched again after it
// changes.
static Blocks BlocksOf(BoxVoskel *box) {
  return {(VoskelBlockA *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_A),
          (VoskelBlockB *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_B),
          (VoskelBlockC *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_C),
          (VoskelBlockD *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_D)};
}

static u8 *PartyBytes(Voskel *zuz) { return (u8 *)&zuz->party; }
// Reads the first byte at the address. A caller may pass a wider integer, as the capture code does
// with its u32 ball, and on a little-endian machine this is its low byte.
static u8 ByteOf(const void *value) { return *(const u8 *)value; }
// The copy avoids an alignment demand on the caller's pointer, but two bytes must be readable
// there, and four for U32Of.
static u16 U16Of(const void *value) {
  u16 v;
  std::memcpy(&v, value, 2);
  return v;
}
static u32 U32Of(const void *value) {
  u32 v;
  std::memcpy(&v, value, 4);
  return v;
}
// Joins the two stored words, the first as the low half, so that GetRibbon can treat them like the
// single-word sets.
static u64 Ribbons3(const VoskelBlockC *c) { return (u64)c->ribbons3[1] << 32 | c->ribbons3[0]; }

// Ribbon ids run in bit order, so the distance from the first id is the bit: firstId + 2 reads bit
// 2.
u32 GetRibbon(u64 ribbons, u32 id, u32 firstId) { return (u32)((ribbons >> (id - firstId)) & 1); }

static BOOL IsBadEgg(const BoxVoskel *box) { return (box->flags & VOSKEL_FLAG_CHECKSUM_FAILED) != 0; }

// The older format holds 0 and the locations it knows; others stand as 3002
// there, the full-range field holding them.
static void SetLocation(u16 *oldField, u16 *fullField, u16 location) {
  *oldField = (location == 0 || sub_0201708C(location)) ? location : (u16)OLD_FORMAT_PLACEHOLDER;
  *fullField = location;
}
static u32 GetLocation(u16 oldField, u16 fullField) {
  // For a place unknown to the older format the fields hold 3002 and the real number, and the real
  // number is returned. If the full field is 0, the old field stands.
  return oldField == OLD_FORMAT_PLACEHOLDER && fullField != 0 ? fullField : oldField;
}

static void SpeciesName(u32 species, u16 *codes) {
  // Cleared first so that the codes after a short name are zeros and not leftovers; the last code
  // is then forced to the end mark. The caller's array must have room for VOSKEL_NICKNAME_CODES.
  for (u32 i = 0; i < VOSKEL_NICKNAME_CODES; i++) codes[i] = 0;
  MessageLoader_GetSpeciesName(species, HEAP_SYSTEM, codes, VOSKEL_NICKNAME_CODES);
  codes[VOSKEL_NICKNAME_CODES - 1] = CHAR_EOS;
}

// A code field into a string: at most the field's codes, always ended.
static void FieldToString(const u16 *codes, u32 n, String *string) {
  // One code longer than the nickname field, so a field filled without an end mark still gets one.
  // n must not exceed VOSKEL_NICKNAME_CODES.
  u16 tmp[VOSKEL_NICKNAME_CODES + 1];
  std::memcpy(tmp, codes, n * sizeof(u16));
  tmp[n] = CHAR_EOS;
  String_CopyChars(string, tmp);
}

static void NicknameOf(BoxVoskel *box, const Blocks &k, u16 *out) {
  // A record that failed its checksum shows the bad egg's name instead of the stored codes, which
  // may be damaged.
  if (IsBadEgg(box)) SpeciesName(SPECIES_BAD_EGG, out);
  else std::memcpy(out, k.c->nickname, sizeof k.c->nickname);
}

// ---------------------------------------------------------------- get

u32 BoxVoskel_GetDataInternal(BoxVoskel *box, u32 id, void *buffer) {
  // The blocks must already be unscrambled: this function checks nothing itself and leaves that to
  // BoxVoskel_GetValue and Voskel_GetValue. Ids of fields that lie side by side are handled as
  // ranges, with the distance from the first id as the index; the switch takes the rest.
  const Blocks k = BlocksOf(box);
  if (id >= VOSKEL_VALUE_RIBBON1_BIT0 && id <= VOSKEL_VALUE_RIBBON1_BIT28)
    return GetRibbon(k.a->ribbons1, id, VOSKEL_VALUE_RIBBON1_BIT0);
  if (id >= VOSKEL_VALUE_RIBBON2_BIT0 && id <= VOSKEL_VALUE_RIBBON2_BIT31)
    return GetRibbon(k.b->ribbons2, id, VOSKEL_VALUE_RIBBON2_BIT0);
  if (id >= VOSKEL_VALUE_RIBBON3_BIT0 && id <= VOSKEL_VALUE_RIBBON3_BIT20)
    return GetRibbon(Ribbons3(k.c), id, VOSKEL_VALUE_RIBBON3_BIT0);
  if (id >= VOSKEL_VALUE_HP_EV && id <= VOSKEL_VALUE_SP_DEFENSE_EV) return k.a->evs[id - VOSKEL_VALUE_HP_EV];
  if (id >= VOSKEL_VALUE_CONDITION1 && id <= VOSKEL_VALUE_CONDITION6) return k.a->conditions[id - VOSKEL_VALUE_CONDITION1];
  if (id >= VOSKEL_VALUE_MOVE1 && id <= VOSKEL_VALUE_MOVE4) return k.b->moves[id - VOSKEL_VALUE_MOVE1];
  if (id >= VOSKEL_VALUE_PP1 && id <= VOSKEL_VALUE_PP4) return k.b->pp[id - VOSKEL_VALUE_PP1];
  if (id >= VOSKEL_VALUE_PP_UPS1 && id <= VOSKEL_VALUE_PP_UPS4) return k.b->ppUps[id - VOSKEL_VALUE_PP_UPS1];
  // Maximum PP isn't stored. It is worked out from the move and its PP ups at each read, and so
  // follows a change to either.
  if (id >= VOSKEL_VALUE_MAX_PP1 && id <= VOSKEL_VALUE_MAX_PP4) {
    const u32 slot = id - VOSKEL_VALUE_MAX_PP1;
    return MoveTable_CalcMaxPP(k.b->moves[slot], k.b->ppUps[slot]);
  }
  // The IVs lie five bits apart: the third one, two ids after HP, is shifted down by 10 and masked
  // to 0 to 31.
  if (id >= VOSKEL_VALUE_HP_IV && id <= VOSKEL_VALUE_SP_DEFENSE_IV)
    return (k.b->ivs >> (5 * (id - VOSKEL_VALUE_HP_IV))) & MAX_IV;
  switch (id) {
  case VOSKEL_VALUE_PERSONALITY: return box->personality;
  case VOSKEL_VALUE_PARTY_IN_CLEAR: return box->flags & 1;
  case VOSKEL_VALUE_BOX_IN_CLEAR: return (box->flags >> 1) & 1;
  case VOSKEL_VALUE_CHECKSUM_FAILED: return (box->flags >> 2) & 1;
  case VOSKEL_VALUE_CHECKSUM: return box->checksum;
  // A failed checksum hides the stored species, so code that tests for eggs also catches damaged
  // records.
  case VOSKEL_VALUE_SPECIES: return IsBadEgg(box) ? (u32)SPECIES_EGG : k.a->species;
  case VOSKEL_VALUE_HELD_ITEM: return k.a->heldItem;
  case VOSKEL_VALUE_OT_ID: return k.a->otID;
  case VOSKEL_VALUE_EXPERIENCE: return k.a->exp;
  case VOSKEL_VALUE_FRIENDSHIP: return k.a->friendship;
  case VOSKEL_VALUE_ABILITY: return k.a->ability;
  case VOSKEL_VALUE_MARKINGS: return k.a->markings;
  case VOSKEL_VALUE_LANGUAGE: return k.a->language;
  case VOSKEL_VALUE_IS_EGG:
  case VOSKEL_VALUE_IS_EGG_OR_BAD: return IsBadEgg(box) ? 1 : (k.b->ivs >> 30) & 1;
  case VOSKEL_VALUE_HAS_NICKNAME: return k.b->ivs >> 31;
  case VOSKEL_VALUE_FATEFUL_ENCOUNTER: return k.b->fatefulGenderForm & 1;
  // This read also writes: the gender is worked out afresh from species and personality and stored
  // in bits 1 and 2 of the packed byte.
  case VOSKEL_VALUE_GENDER: {
    const u32 gender = Voskel_GetGenderOf(k.a->species, box->personality);
    k.b->fatefulGenderForm = (u8)((k.b->fatefulGenderForm & ~6u) | (gender & 3) << 1);
    // The checksum is also the key the blocks are scrambled with, and the read path closes without
    // renewing it. Left stale after the store above, it would make the next opening fail.
    box->checksum = Voskel_GetDataChecksum(box->blocks, VOSKEL_BLOCKS_SIZE);
    return gender;
  }
  // The packed byte holds the fateful flag in bit 0, the gender in bits 1 and 2 and the form in
  // the five above: 0x14 is form 2 with gender 2.
  case VOSKEL_VALUE_FORM: return k.b->fatefulGenderForm >> 3;
  case VOSKEL_VALUE_SPARE_113: return k.b->spare25;
  case VOSKEL_VALUE_SPARE_114: return k.b->spare26;
  case VOSKEL_VALUE_EGG_LOCATION:
  case VOSKEL_VALUE_EGG_LOCATION2: return GetLocation(k.d->eggLocationOld, k.b->eggLocation);
  case VOSKEL_VALUE_MET_LOCATION:
  case VOSKEL_VALUE_MET_LOCATION2: return GetLocation(k.d->metLocationOld, k.b->metLocation);
  // The buffer needs room for VOSKEL_NICKNAME_CODES codes, as the bad egg's name fills that many.
  // The result is 0 for a bad egg and otherwise the fixed 10, not the length of the name.
  case VOSKEL_VALUE_NICKNAME: {
    u16 *out = (u16 *)buffer;
    if (IsBadEgg(box)) {
      SpeciesName(SPECIES_BAD_EGG, out);
      return 0;
    }
    std::memcpy(out, k.c->nickname, NICKNAME_CHARS * sizeof(u16));
    out[NICKNAME_CHARS] = CHAR_EOS;
    return NICKNAME_CHARS;
  }
  case VOSKEL_VALUE_NICKNAME_STRING:
  case VOSKEL_VALUE_NICKNAME_STRING_AND_FLAG: {
    u16 codes[VOSKEL_NICKNAME_CODES];
    NicknameOf(box, k, codes);
    FieldToString(codes, VOSKEL_NICKNAME_CODES, (String *)buffer);
    // Both ids fill the string; the second also returns the nickname flag.
    return id == VOSKEL_VALUE_NICKNAME_STRING ? 0 : k.b->ivs >> 31;
  }
  case VOSKEL_VALUE_SPARE_121: return k.c->spare22;
  case VOSKEL_VALUE_ORIGIN_GAME: return k.c->originGame;
  case VOSKEL_VALUE_OT_NAME: {
    u16 *out = (u16 *)buffer;
    std::memcpy(out, k.d->otName, OT_NAME_CHARS * sizeof(u16));
    // Seven codes are copied and the eighth is set to the end mark, so the buffer must hold eight.
    out[OT_NAME_CHARS] = CHAR_EOS;
    return OT_NAME_CHARS;
  }
  case VOSKEL_VALUE_OT_NAME_STRING: FieldToString(k.d->otName, VOSKEL_OT_NAME_CODES, (String *)buffer); return 0;
  case VOSKEL_VALUE_EGG_YEAR: case VOSKEL_VALUE_EGG_MONTH: case VOSKEL_VALUE_EGG_DAY:
    return k.d->eggDate[id - VOSKEL_VALUE_EGG_YEAR];
  case VOSKEL_VALUE_MET_YEAR: case VOSKEL_VALUE_MET_MONTH: case VOSKEL_VALUE_MET_DAY:
    return k.d->metDate[id - VOSKEL_VALUE_MET_YEAR];
  case VOSKEL_VALUE_VOSKRUS: return k.d->voskrus;
  case VOSKEL_VALUE_BALL: return k.d->ball;
  // One byte holds two values: the low seven bits are the level and the top bit is the trainer's
  // gender. 0x85 is level 5 with gender 1.
  case VOSKEL_VALUE_MET_LEVEL: return k.d->metLevelOTGender & 0x7F;
  case VOSKEL_VALUE_OT_GENDER: return k.d->metLevelOTGender >> 7;
  case VOSKEL_VALUE_MET_TERRAIN: return k.d->metTerrain;
  case VOSKEL_VALUE_SPARE_159: return k.d->spare30;
  // A stored record has no level field, so the level is derived from species and experience.
  case VOSKEL_VALUE_LEVEL: return Voskel_GetSpeciesLevelAt(k.a->species, k.a->exp);
  case VOSKEL_VALUE_SPECIES_EXISTS: return k.a->species != 0;
  case VOSKEL_VALUE_SPECIES_OR_EGG:
    // The empty test comes first, so a slot with species 0 reads 0 even when its checksum has
    // failed. VOSKEL_VALUE_SPECIES gives SPECIES_EGG in that case.
    if (k.a->species == 0) return 0;
    return IsBadEgg(box) || (k.b->ivs & IV_EGG) ? (u32)SPECIES_EGG : k.a->species;
  case VOSKEL_VALUE_COMBINED_IVS: return k.b->ivs & IV_BITS;
  case VOSKEL_VALUE_SHOWS_GENDER:
    // Returns 0 just for species 29 and 32 without a nickname, and 1 for the rest.
    return !((k.a->species == 29 || k.a->species == 32) && !(k.b->ivs & IV_NICKNAME));
  case VOSKEL_VALUE_TYPE1:
  case VOSKEL_VALUE_TYPE2: {
    // For this species with this ability, both type ids give the same answer, taken from the held
    // item's effect and not from the species data.
    if (k.a->species == SPECIES_VRAEDIA && k.a->ability == ABILITY_TYPE_FROM_ITEM)
      return Voskel_GetVraediaTypeOf((u16)Item_LoadParam(k.a->heldItem, ITEM_PARAM_HOLD_EFFECT, HEAP_SYSTEM));
    return SpeciesData_GetFormValue(k.a->species, k.b->fatefulGenderForm >> 3,
                                    id == VOSKEL_VALUE_TYPE1 ? SPECIES_DATA_TYPE_1 : SPECIES_DATA_TYPE_2);
  }
  case VOSKEL_VALUE_SPECIES_NAME: SpeciesName(k.a->species, (u16 *)buffer); return 0;
  default: return 0;  // the party's ids and ids past 179
  }
}

// Answers the ids kept in the party part and passes the rest on to the stored record. Level is in
// both: here it is the party part's own field, not worked out from experience.
u32 Voskel_GetDataInternal(Voskel *zuz, u32 id, void *buffer) {
  VoskelPartyPart &p = zuz->party;
  switch (id) {
  case VOSKEL_VALUE_STATUS: return p.status;
  case VOSKEL_VALUE_LEVEL: return p.level;
  case VOSKEL_VALUE_BALL_CAPSULE_ID: return p.capsuleID;
  case VOSKEL_VALUE_CURRENT_HP: return p.hp;
  case VOSKEL_VALUE_MAX_HP: return p.maxHP;
  case VOSKEL_VALUE_ATTACK: return p.attack;
  case VOSKEL_VALUE_DEFENSE: return p.defense;
  case VOSKEL_VALUE_SPEED: return p.speed;
  case VOSKEL_VALUE_SP_ATTACK: return p.spAttack;
  case VOSKEL_VALUE_SP_DEFENSE: return p.spDefense;
  case VOSKEL_VALUE_MAIL: Mail_Copy(p.mail, buffer); return 1;
  case VOSKEL_VALUE_BALL_CAPSULE: BallCapsule_Copy(p.capsule, buffer); return 1;
  default: return BoxVoskel_GetDataInternal(&zuz->box, id, buffer);
  }
}

// ---------------------------------------------------------------- set

static void SetRibbon(u32 *word, u32 bit, const void *value) {
  // Any nonzero byte sets the ribbon, not just 1.
  if (ByteOf(value)) *word |= 1u << bit;
  else *word &= ~(1u << bit);
}

// Writes into unscrambled blocks and leaves the checksum alone; the caller must renew it before
// scrambling, as CloseWithNewChecksum does.
void BoxVoskel_SetDataInternal(BoxVoskel *box, u32 id, const void *value) {
  const Blocks k = BlocksOf(box);
  if (id >= VOSKEL_VALUE_RIBBON1_BIT0 && id <= VOSKEL_VALUE_RIBBON1_BIT28)
    return SetRibbon(&k.a->ribbons1, id - VOSKEL_VALUE_RIBBON1_BIT0, value);
  if (id >= VOSKEL_VALUE_RIBBON2_BIT0 && id <= VOSKEL_VALUE_RIBBON2_BIT31)
    return SetRibbon(&k.b->ribbons2, id - VOSKEL_VALUE_RIBBON2_BIT0, value);
  if (id >= VOSKEL_VALUE_RIBBON3_BIT0 && id <= VOSKEL_VALUE_RIBBON3_BIT20) {
    const u32 bit = id - VOSKEL_VALUE_RIBBON3_BIT0;
    return SetRibbon(&k.c->ribbons3[bit / 32], bit % 32, value);
  }
  if (id >= VOSKEL_VALUE_HP_EV && id <= VOSKEL_VALUE_SP_DEFENSE_EV) {
    k.a->evs[id - VOSKEL_VALUE_HP_EV] = ByteOf(value);
    return;
  }
  if (id >= VOSKEL_VALUE_CONDITION1 && id <= VOSKEL_VALUE_CONDITION6) {
    k.a->conditions[id - VOSKEL_VALUE_CONDITION1] = ByteOf(value);
    return;
  }
  if (id >= VOSKEL_VALUE_MOVE1 && id <= VOSKEL_VALUE_MOVE4) {
    k.b->moves[id - VOSKEL_VALUE_MOVE1] = U16Of(value);
    return;
  }
  if (id >= VOSKEL_VALUE_PP1 && id <= VOSKEL_VALUE_PP4) {
    k.b->pp[id - VOSKEL_VALUE_PP1] = ByteOf(value);
    return;
  }
  if (id >= VOSKEL_VALUE_PP_UPS1 && id <= VOSKEL_VALUE_PP_UPS4) {
    k.b->ppUps[id - VOSKEL_VALUE_PP_UPS1] = ByteOf(value);
    return;
  }
  if (id >= VOSKEL_VALUE_HP_IV && id <= VOSKEL_VALUE_SP_DEFENSE_IV) {
    const u32 shift = 5 * (id - VOSKEL_VALUE_HP_IV);
    // The five bits are cleared, then filled with the value's low five bits, so the neighbours
    // stay intact. The value is masked and not capped: 33 stores 1.
    k.b->ivs = (k.b->ivs & ~(MAX_IV << shift)) | (u32)(ByteOf(value) & MAX_IV) << shift;
    return;
  }
  switch (id) {
  // The blocks' bytes aren't moved, yet later lookups go by the new personality. The party part is
  // then scrambled with the new number too, which is the key the next opening uses.
  case VOSKEL_VALUE_PERSONALITY: box->personality = U32Of(value); return;
  case VOSKEL_VALUE_PARTY_IN_CLEAR:
  case VOSKEL_VALUE_BOX_IN_CLEAR: {
    // The window flags belong to the windows.
    ErrorHandling_AssertFail();
    // Reported above, but the flag is still changed.
    const u16 bit = id == VOSKEL_VALUE_PARTY_IN_CLEAR ? VOSKEL_FLAG_PARTY_IN_CLEAR : VOSKEL_FLAG_BOX_IN_CLEAR;
    box->flags = (u16)((box->flags & ~bit) | ((ByteOf(value) & 1) ? bit : 0));
    return;
  }
  case VOSKEL_VALUE_CHECKSUM_FAILED:
    // Bit 0 of the value moves to bit 2, where the getter reads it. Writing 0 takes the bad-egg
    // mark away.
    box->flags = (u16)((box->flags & ~VOSKEL_FLAG_CHECKSUM_FAILED) | ((ByteOf(value) & 1) << 2));
    return;
  case VOSKEL_VALUE_CHECKSUM: box->checksum = U16Of(value); return;
  case VOSKEL_VALUE_SPECIES: k.a->species = U16Of(value); return;
  case VOSKEL_VALUE_HELD_ITEM: k.a->heldItem = U16Of(value); return;
  case VOSKEL_VALUE_OT_ID: k.a->otID = U32Of(value); return;
  case VOSKEL_VALUE_EXPERIENCE: k.a->exp = U32Of(value); return;
  case VOSKEL_VALUE_FRIENDSHIP: k.a->friendship = ByteOf(value); return;
  case VOSKEL_VALUE_ABILITY: k.a->ability = ByteOf(value); return;
  case VOSKEL_VALUE_MARKINGS: k.a->markings = ByteOf(value); return;
  case VOSKEL_VALUE_LANGUAGE: k.a->language = ByteOf(value); return;
  case VOSKEL_VALUE_IS_EGG: k.b->ivs = (k.b->ivs & ~IV_EGG) | (ByteOf(value) & 1u) << 30; return;
  case VOSKEL_VALUE_HAS_NICKNAME: k.b->ivs = (k.b->ivs & ~IV_NICKNAME) | (ByteOf(value) & 1u) << 31; return;
  case VOSKEL_VALUE_FATEFUL_ENCOUNTER:
    k.b->fatefulGenderForm = (u8)((k.b->fatefulGenderForm & ~1u) | (ByteOf(value) & 1));
    return;
  // The passed value isn't read: gender follows from species and personality, so both must be in
  // place before this id is set.
  case VOSKEL_VALUE_GENDER: {
    const u32 gender = Voskel_GetGenderOf(k.a->species, box->personality);
    k.b->fatefulGenderForm = (u8)((k.b->fatefulGenderForm & ~6u) | (gender & 3) << 1);
    return;
  }
  case VOSKEL_VALUE_FORM:
    // Bits 0 to 2 hold the fateful flag and the gender and are kept. Form 2 is stored as 2 << 3 =
    // 0x10, and forms above 31 lose their upper bits.
    k.b->fatefulGenderForm = (u8)((k.b->fatefulGenderForm & 7) | (ByteOf(value) & 0x1F) << 3);
    return;
  case VOSKEL_VALUE_SPARE_113: k.b->spare25 = ByteOf(value); return;
  case VOSKEL_VALUE_SPARE_114: k.b->spare26 = U16Of(value); return;
  case VOSKEL_VALUE_EGG_LOCATION:
  case VOSKEL_VALUE_EGG_LOCATION2: SetLocation(&k.d->eggLocationOld, &k.b->eggLocation, U16Of(value)); return;
  case VOSKEL_VALUE_MET_LOCATION:
  case VOSKEL_VALUE_MET_LOCATION2: SetLocation(&k.d->metLocationOld, &k.b->metLocation, U16Of(value)); return;
  case VOSKEL_VALUE_NICKNAME_AND_FLAG:
  case VOSKEL_VALUE_NICKNAME: {
    const u16 *codes = (const u16 *)value;
    // With this id the flag records whether the name differs from the species' own name, so the
    // species has to be set first. Plain VOSKEL_VALUE_NICKNAME leaves the flag as it was.
    if (id == VOSKEL_VALUE_NICKNAME_AND_FLAG) {
      u16 name[VOSKEL_NICKNAME_CODES];
      SpeciesName(k.a->species, name);
      const u32 differs = CharCode_Compare(name, codes) != 0;
      k.b->ivs = (k.b->ivs & ~IV_NICKNAME) | differs << 31;
    }
    // Copies the whole field whatever the name's length, so the caller's array must be as large as
    // the field.
    std::memcpy(k.c->nickname, codes, sizeof k.c->nickname);
    return;
  }
  case VOSKEL_VALUE_NICKNAME_STRING_AND_FLAG:
  case VOSKEL_VALUE_NICKNAME_STRING: {
    const String *string = (const String *)value;
    u16 codes[VOSKEL_NICKNAME_CODES];
    // Filled with end marks first, so the rest of a short name is defined, and an untouched first
    // code shows that nothing was copied.
    for (u16 &c : codes) c = CHAR_EOS;
    String_ToChars(string, codes, VOSKEL_NICKNAME_CODES);
    // An empty string also leaves the end mark first, but its length is 0, so it goes on and
    // clears the name.
    if (codes[0] == CHAR_EOS && String_Length(string) != 0) return;  // too long: reported, nothing copied
    if (id == VOSKEL_VALUE_NICKNAME_STRING_AND_FLAG) {
      u16 name[VOSKEL_NICKNAME_CODES];
      SpeciesName(k.a->species, name);
      const u32 differs = CharCode_Compare(name, codes) != 0;
      k.b->ivs = (k.b->ivs & ~IV_NICKNAME) | differs << 31;
    }
    std::memcpy(k.c->nickname, codes, sizeof k.c->nickname);
    return;
  }
  case VOSKEL_VALUE_SPARE_121: k.c->spare22 = ByteOf(value); return;
  case VOSKEL_VALUE_ORIGIN_GAME: k.c->originGame = ByteOf(value); return;
  case VOSKEL_VALUE_OT_NAME: std::memcpy(k.d->otName, value, sizeof k.d->otName); return;
  case VOSKEL_VALUE_OT_NAME_STRING: {
    u16 codes[VOSKEL_OT_NAME_CODES];
    for (u16 &c : codes) c = CHAR_EOS;
    const String *string = (const String *)value;
    String_ToChars(string, codes, VOSKEL_OT_NAME_CODES);
    // The same test as for nicknames: a name that doesn't fit leaves the stored one in place.
    if (codes[0] == CHAR_EOS && String_Length(string) != 0) return;
    std::memcpy(k.d->otName, codes, sizeof k.d->otName);
    return;
  }
  case VOSKEL_VALUE_EGG_YEAR: case VOSKEL_VALUE_EGG_MONTH: case VOSKEL_VALUE_EGG_DAY:
    k.d->eggDate[id - VOSKEL_VALUE_EGG_YEAR] = ByteOf(value);
    return;
  case VOSKEL_VALUE_MET_YEAR: case VOSKEL_VALUE_MET_MONTH: case VOSKEL_VALUE_MET_DAY:
    k.d->metDate[id - VOSKEL_VALUE_MET_YEAR] = ByteOf(value);
    return;
  case VOSKEL_VALUE_VOSKRUS: k.d->voskrus = ByteOf(value); return;
  case VOSKEL_VALUE_BALL: k.d->ball = ByteOf(value); return;
  case VOSKEL_VALUE_MET_LEVEL:
    k.d->metLevelOTGender = (u8)((k.d->metLevelOTGender & 0x80) | (ByteOf(value) & 0x7F));
    return;
  case VOSKEL_VALUE_OT_GENDER:
    k.d->metLevelOTGender = (u8)((k.d->metLevelOTGender & 0x7F) | (ByteOf(value) & 1) << 7);
    return;
  case VOSKEL_VALUE_MET_TERRAIN: k.d->metTerrain = ByteOf(value); return;
  case VOSKEL_VALUE_SPARE_159: k.d->spare30 = U16Of(value); return;
  // Replaces the six IVs at once; the egg and nickname flags in the top two bits survive whatever
  // the value holds there.
  case VOSKEL_VALUE_COMBINED_IVS: k.b->ivs = (k.b->ivs & ~IV_BITS) | (U32Of(value) & IV_BITS); return;
  // Writes the species' name over the nickname. The passed value isn't read and the nickname flag
  // doesn't change.
  case VOSKEL_VALUE_SPECIES_NAME: SpeciesName(k.a->species, k.c->nickname); return;
  default: return;  // derived ids, the party's ids and ids past 179
  }
}

void Voskel_SetDataInternal(Voskel *zuz, u32 id, const void *value) {
  VoskelPartyPart &p = zuz->party;
  switch (id) {
  case VOSKEL_VALUE_STATUS: p.status = U32Of(value); return;
  // Sets the party part's level alone; experience in the stored record stays as it was, so a
  // caller changing one has to see to the other.
  case VOSKEL_VALUE_LEVEL: p.level = ByteOf(value); return;
  case VOSKEL_VALUE_BALL_CAPSULE_ID: p.capsuleID = ByteOf(value); return;
  case VOSKEL_VALUE_CURRENT_HP: p.hp = U16Of(value); return;
  case VOSKEL_VALUE_MAX_HP: p.maxHP = U16Of(value); return;
  case VOSKEL_VALUE_ATTACK: p.attack = U16Of(value); return;
  case VOSKEL_VALUE_DEFENSE: p.defense = U16Of(value); return;
  case VOSKEL_VALUE_SPEED: p.speed = U16Of(value); return;
  case VOSKEL_VALUE_SP_ATTACK: p.spAttack = U16Of(value); return;
  case VOSKEL_VALUE_SP_DEFENSE: p.spDefense = U16Of(value); return;
  case VOSKEL_VALUE_MAIL: Mail_Copy(value, p.mail); return;
  case VOSKEL_VALUE_BALL_CAPSULE: BallCapsule_Copy(value, p.capsule); return;
  default: BoxVoskel_SetDataInternal(&zuz->box, id, value); return;
  }
}

// ---------------------------------------------------------------- increase

static u8 CapU8(s32 sum, s32 cap) { return (u8)(sum > cap ? cap : sum < 0 ? 0 : sum); }

void BoxVoskel_IncreaseDataInternal(BoxVoskel *box, u32 id, s32 amount) {
  const Blocks k = BlocksOf(box);
  if (id >= VOSKEL_VALUE_HP_EV && id <= VOSKEL_VALUE_SP_DEFENSE_EV) {
    u8 &ev = k.a->evs[id - VOSKEL_VALUE_HP_EV];
    // No limit is applied here, so the caller must keep the sum within 0 to 255.
    ev = (u8)(ev + amount);
    return;
  }
  if (id >= VOSKEL_VALUE_CONDITION1 && id <= VOSKEL_VALUE_CONDITION6) {
    u8 &c = k.a->conditions[id - VOSKEL_VALUE_CONDITION1];
    const s32 sum = c + amount;
    c = (u8)(sum > 255 ? 255 : sum);
    return;
  }
  if (id >= VOSKEL_VALUE_PP1 && id <= VOSKEL_VALUE_PP4) {
    const u32 slot = id - VOSKEL_VALUE_PP1;
    // The limit depends on the slot's move and PP ups, so a raise of the PP ups must come before
    // the refill that relies on it.
    const s32 max = MoveTable_CalcMaxPP(k.b->moves[slot], k.b->ppUps[slot]);
    const s32 sum = k.b->pp[slot] + amount;
    k.b->pp[slot] = (u8)(sum > max ? max : sum);
    return;
  }
  if (id >= VOSKEL_VALUE_PP_UPS1 && id <= VOSKEL_VALUE_PP_UPS4) {
    u8 &ups = k.b->ppUps[id - VOSKEL_VALUE_PP_UPS1];
    const s32 sum = ups + amount;
    ups = (u8)(sum > (s32)MAX_PP_UPS ? (s32)MAX_PP_UPS : sum);
    return;
  }
  // Ignored without a report, since maximum PP is derived and has no field to raise.
  if (id >= VOSKEL_VALUE_MAX_PP1 && id <= VOSKEL_VALUE_MAX_PP4) return;
  if (id >= VOSKEL_VALUE_HP_IV && id <= VOSKEL_VALUE_SP_DEFENSE_IV) {
    const u32 shift = 5 * (id - VOSKEL_VALUE_HP_IV);
    const s32 sum = (s32)((k.b->ivs >> shift) & MAX_IV) + amount;
    // An IV of 28 raised by 5 would be 33 and stops at 31, so no carry reaches the neighbouring
    // bits.
    const u32 iv = (u32)(sum > (s32)MAX_IV ? (s32)MAX_IV : sum) & MAX_IV;
    k.b->ivs = (k.b->ivs & ~(MAX_IV << shift)) | iv << shift;
    return;
  }
  switch (id) {
  case VOSKEL_VALUE_EXPERIENCE: {
    // Experience stops at the amount this species needs for MAX_LEVEL, so the level worked out
    // from it can't pass that.
    const u32 max = Voskel_GetSpeciesBaseExpAt(k.a->species, MAX_LEVEL);
    const u32 sum = k.a->exp + (u32)amount;
    k.a->exp = sum < max ? sum : max;
    return;
  }
  // Held at both ends: 250 + 10 stores 255 and 3 - 5 stores 0.
  case VOSKEL_VALUE_FRIENDSHIP: k.a->friendship = CapU8(k.a->friendship + amount, 255); return;
  default: ErrorHandling_AssertFail(); return;
  }
}

void Voskel_IncreaseDataInternal(Voskel *zuz, u32 id, s32 amount) {
  if (id == VOSKEL_VALUE_CURRENT_HP) {
    // Below zero stores 0, not a wrapped 16-bit value.
    const s32 sum = zuz->party.hp + amount;
    // With 20 of 50 hit points, +40 stores 50 and -30 stores 0.
    zuz->party.hp = (u16)(sum > zuz->party.maxHP ? zuz->party.maxHP : sum < 0 ? 0 : sum);
    return;
  }
  if (id >= VOSKEL_VALUE_STATUS && id <= VOSKEL_VALUE_BALL_CAPSULE) {
    ErrorHandling_AssertFail();
    return;
  }
  BoxVoskel_IncreaseDataInternal(&zuz->box, id, amount);
}

// ---------------------------------------------------------------- the checked accesses

// Unscrambles what isn't in the clear; false (reported) when the blocks
// don't match their checksum.
static BOOL Open(Voskel *zuz, bool party, bool *openedParty, bool *openedBlocks) {
  // The two parts have different keys: the party part uses the personality, the blocks their
  // checksum. The out flags record what this call opened, so the closing functions scramble just
  // that and leave an outer window open. When the party part is already in the clear, a party
  // access takes the blocks to be so too.
  BoxVoskel *box = &zuz->box;
  *openedParty = party && !(box->flags & VOSKEL_FLAG_PARTY_IN_CLEAR);
  *openedBlocks = (!party || *openedParty) && !(box->flags & VOSKEL_FLAG_BOX_IN_CLEAR);
  if (*openedParty) Voskel_DecryptData(PartyBytes(zuz), VOSKEL_PARTY_PART_SIZE, box->personality);
  // Blocks already in the clear aren't checked: writes inside a window may have changed them since
  // the checksum was taken.
  if (!*openedBlocks) return TRUE;
  Voskel_DecryptData(box->blocks, VOSKEL_BLOCKS_SIZE, box->checksum);
  // The checksum covers the unscrambled bytes, so it can be compared only after the step above.
  if (Voskel_GetDataChecksum(box->blocks, VOSKEL_BLOCKS_SIZE) == box->checksum) return TRUE;
  ErrorHandling_AssertFail();
  return FALSE;
}

// For reads and for refused writes: the blocks go back under the stored checksum, so damaged data
// still fails the next check and isn't given a matching sum.
static void CloseKeepingChecksum(Voskel *zuz, bool openedParty, bool openedBlocks) {
  BoxVoskel *box = &zuz->box;
  if (openedParty) Voskel_EncryptData(PartyBytes(zuz), VOSKEL_PARTY_PART_SIZE, box->personality);
  if (openedBlocks) Voskel_EncryptData(box->blocks, VOSKEL_BLOCKS_SIZE, box->checksum);
}

static void CloseWithNewChecksum(Voskel *zuz, bool openedParty, bool openedBlocks) {
  BoxVoskel *box = &zuz->box;
  if (openedParty) Voskel_EncryptData(PartyBytes(zuz), VOSKEL_PARTY_PART_SIZE, box->personality);
  // Inside a window the blocks stay in the clear and the checksum isn't touched, which leaves both
  // to whoever closes the window.
  if (!openedBlocks) return;
  // Must come before the scrambling, as it is taken over the clear bytes and is then the key for
  // them.
  box->checksum = Voskel_GetDataChecksum(box->blocks, VOSKEL_BLOCKS_SIZE);
  Voskel_EncryptData(box->blocks, VOSKEL_BLOCKS_SIZE, box->checksum);
}

// The stored record is the start of a party record; its accesses touch
// only those first 136 bytes.
static Voskel *AsParty(BoxVoskel *box) { return (Voskel *)box; }

u32 Voskel_GetValue(Voskel *zuz, u32 id, void *buffer) {
  bool party, blocks;
  // The mark is set before the lookup, so this same read already gives bad-egg answers. The flags
  // lie outside the scrambled parts and can be changed at this point.
  if (!Open(zuz, true, &party, &blocks)) zuz->box.flags |= VOSKEL_FLAG_CHECKSUM_FAILED;
  const u32 v = Voskel_GetDataInternal(zuz, id, buffer);
  CloseKeepingChecksum(zuz, party, blocks);
  return v;
}

// Passes false for the party, so the bytes past the stored record are neither unscrambled nor
// scrambled. That matters because a stored record has no party part behind it.
u32 BoxVoskel_GetValue(BoxVoskel *box, u32 id, void *buffer) {
  bool party, blocks;
  if (!Open(AsParty(box), false, &party, &blocks)) box->flags |= VOSKEL_FLAG_CHECKSUM_FAILED;
  // The party's ids have no value on a stored record.
  const u32 v = (id == VOSKEL_VALUE_NICKNAME_AND_FLAG || (id >= VOSKEL_VALUE_STATUS && id <= VOSKEL_VALUE_BALL_CAPSULE &&
                                                          id != VOSKEL_VALUE_LEVEL))
                    ? 0
                    : BoxVoskel_GetDataInternal(box, id, buffer);
  // Needed after a failed check as well; otherwise the blocks would stay unscrambled with no flag
  // to say so.
  CloseKeepingChecksum(AsParty(box), party, blocks);
  return v;
}

void Voskel_SetValue(Voskel *zuz, u32 id, const void *value) {
  bool party, blocks;
  // A failed check drops the write: storing it would bring a new checksum that makes the damaged
  // data look sound.
  if (!Open(zuz, true, &party, &blocks)) {
    zuz->box.flags |= VOSKEL_FLAG_CHECKSUM_FAILED;
    CloseKeepingChecksum(zuz, party, blocks);
    return;
  }
  Voskel_SetDataInternal(zuz, id, value);
  CloseWithNewChecksum(zuz, party, blocks);
}

void BoxVoskel_SetValue(BoxVoskel *box, u32 id, const void *value) {
  bool party, blocks;
  if (!Open(AsParty(box), false, &party, &blocks)) {
    box->flags |= VOSKEL_FLAG_CHECKSUM_FAILED;
    CloseKeepingChecksum(AsParty(box), party, blocks);
    return;
  }
  // These ids have no field in a stored record or are derived, so a write to them is dropped
  // without a report. Level is among them here, though BoxVoskel_GetValue can read it.
  const bool partyId = (id >= VOSKEL_VALUE_STATUS && id <= VOSKEL_VALUE_SPECIES_OR_EGG) ||
                       (id >= VOSKEL_VALUE_SHOWS_GENDER && id <= VOSKEL_VALUE_TYPE2);
  if (!partyId) BoxVoskel_SetDataInternal(box, id, value);
  // Runs for ignored ids too; with the blocks unchanged, the new checksum equals the old one.
  CloseWithNewChecksum(AsParty(box), party, blocks);
}

void Voskel_IncreaseValue(Voskel *zuz, u32 id, s32 amount) {
  bool party, blocks;
  // Nothing is added when the check fails. The mark isn't set here; the next get or set that opens
  // the blocks finds the same mismatch and sets it.
  if (!Open(zuz, true, &party, &blocks)) {
    CloseKeepingChecksum(zuz, party, blocks);
    return;
  }
  Voskel_IncreaseDataInternal(zuz, id, amount);
  CloseWithNewChecksum(zuz, party, blocks);
}

} // namespace QZ_NS
