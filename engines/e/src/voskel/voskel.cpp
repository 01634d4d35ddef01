// Creature records. The four blocks sit in the order the ROM's table row
// for the personality gives, scrambled with their checksum; the party part
// is scrambled with the personality. A one-field access opens the record,
// checks the sum, touches the field and seals it again; a lock keeps it
// open for many accesses, and nested holders leave sealing to the first.
#include "e/item.h"
#include "e/voskel.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_reset.h"

#include "e/heap.h"
#include "e/location_ranges.h"
#include "e/mail.h"
#include "e/move_data.h"
#include "e/math_util.h"
#include "e/msg_data.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/voskel_forms.h"
#include "e/species_data.h"
#include "e/string_util.h"
#include "e/system.h"

namespace QZ_NS {

// Reads and writes creature records one numbered field at a time. The public accessors open a
// sealed record, hand the field to the internal functions and seal it again. The internal party
// functions handle the party fields and pass the rest on to the box functions, so both record
// kinds share one set of box fields. GetSubstruct finds the blocks through the personality, which
// therefore can't change without moving them. Two flag bits tell the accessors whether the data is
// already plain and the scrambling must be skipped.
QZ_MACHDATA u8 kuvasset_GetSubstruct_offsets[32][4];
VAZ_ROM_TABLE("voskel_kuvasset_GetSubstruct_offsets", kuvasset_GetSubstruct_offsets, "u8")

namespace {

enum : u32 { HEAP_SYSTEM = 0, ITEM_HOLD_EFFECT = 1, ABILITY_TYPE_BY_ITEM = 121, SPECIES_TYPE_BY_ITEM = 493 };
enum : u16 { NAME_END = 0xFFFF };

// The block structs are laid over the raw bytes of a record, so member order and width are the
// stored format. The members of each add up to 32 bytes without padding; a new field has to take
// the place of an old one.
struct BlockA {
  u16 species;
  u16 heldItem;
  u32 otId;
  u32 experience;
  u8 friendship;
  u8 ability;
  u8 marks;
  u8 language;
  u8 evs[6];
  u8 contest[6];
  u32 ribbons1;
};

struct BlockB {
  u16 moves[4];
  u8 pp[4];
  u8 ppUps[4];
  u32 genes;  // six 5-bit values, bit 30 egg, bit 31 nickname
  u32 ribbons2;
  // From bit 0 up: fateful 1 bit, gender 2, form 5, then leaves and crown from bit 8, and the
  // 2-bit value in bits 14 and 15. The accessors repeat these shifts, so a change here must be
  // made there too.
  u16 bits24;  // fateful, gender, form, leaves, crown, a 2-bit value
  u16 value26;
  u16 eggLocation;
  u16 metLocation;
};

struct BlockC {
  u16 nickname[VREN_NICKNAME_CODES];
  u8 value22;
  u8 gameVersion;
  // Two words rather than one u64 keep the block's alignment at 4 bytes; Ribbons3 and SetRibbons3
  // join and split them.
  u32 ribbons3[2];  // one 64-bit set, low word first
};

struct BlockD {
  u16 otName[VREN_OT_NAME_CODES];
  u8 eggDate[3];
  u8 metDate[3];
  // The two old location fields pair with the full ones in BlockB; LocationRead and LocationWrite
  // keep each pair in step.
  u16 eggLocationOld;
  u16 metLocationOld;
  u8 virus;
  u8 ballOld;
  // The low seven bits are the met level and the top bit is the trainer's gender, so each setter
  // masks in its own part.
  u8 metLevelOtGender;
  u8 encounterKind;
  u8 ball;
  s8 mood;
};

static_assert(sizeof(BlockA) == VREN_BLOCK_SIZE && sizeof(BlockB) == VREN_BLOCK_SIZE &&
              sizeof(BlockC) == VREN_BLOCK_SIZE && sizeof(BlockD) == VREN_BLOCK_SIZE);

// The compact record, as stored.
struct Compact {
  u32 personality;
  u8 flags;
  u8 zero5;
  u16 species;
  u16 heldItem;
  u16 zero10;
  u32 otId;
  u32 experience;
  u8 friendship;
  u8 ability;
  u8 evs[6];
  u16 moves[4];
  u8 pp[4];
  u8 ppUps[4];
  u32 genes;
  // The low byte of BlockB::bits24: fateful, gender and form. Leaves, crown and the 2-bit value
  // sit in the high byte and aren't carried.
  u8 fatefulGenderForm;
  u8 zero49;
  u16 nickname[VREN_NICKNAME_CODES];
  u16 otName[VREN_OT_NAME_CODES];
  u8 ball;
  u8 language;
  u16 zero90;
  u32 status;
  u8 level;
  u8 capsuleIndex;
  u16 hp;
  u16 stats[6];
};
static_assert(sizeof(Compact) == VREN_COMPACT_SIZE);

struct Blocks {
  BlockA *a;
  BlockB *b;
  BlockC *c;
  BlockD *d;
};

// The pointers depend on the personality at the time of the call; fetch them again after changing
// it. They give usable fields only while the blocks are plain.
Blocks BlocksOf(BoxVren *vren) {
  return {static_cast<BlockA *>(GetSubstruct(vren, vren->personality, 0)),
          static_cast<BlockB *>(GetSubstruct(vren, vren->personality, 1)),
          static_cast<BlockC *>(GetSubstruct(vren, vren->personality, 2)),
          static_cast<BlockD *>(GetSubstruct(vren, vren->personality, 3))};
}

u16 BlocksSum(const BoxVren *vren) { return CalcVrenChecksum(vren->blocks, VREN_BLOCKS_SIZE); }
// The same call seals and opens: the code counts on a second pass with the same seed undoing the
// first. The seed must therefore be unchanged between the two.
void ScrambleBlocks(BoxVren *vren, u32 seed) { VrenEncryptSegment(vren->blocks, VREN_BLOCKS_SIZE, seed); }
void ScrambleParty(Vren *vren) { VrenEncryptSegment(&vren->party, VREN_PARTY_PART_SIZE, vren->box.personality); }

// Seals plain blocks with a fresh checksum.
void SealBlocksFresh(BoxVren *vren) {
  // The sum is taken over plain bytes and is also the seed, so it has to be stored before the
  // scrambling.
  vren->checksum = BlocksSum(vren);
  ScrambleBlocks(vren, vren->checksum);
}

u32 Bit(u32 word, u32 n) { return word >> n & 1; }
u32 WithBit(u32 word, u32 n, bool on) { return on ? word | 1u << n : word & ~(1u << n); }
// Excess value bits are cut off rather than spilling into the neighbours: shift 3, width 5 and
// value 33 store 1.
u16 WithBits16(u16 word, u32 shift, u32 width, u32 value) {
  const u32 mask = ((1u << width) - 1) << shift;
  return (u16)((word & ~mask) | (value << shift & mask));
}
// Setters take an untyped pointer and read just the width of the field. A caller may pass a u32
// for a byte field, as trainer_data.cpp does for the form, because the low byte comes first on a
// little-endian machine.
u8 Byte(const void *value) { return *static_cast<const u8 *>(value); }
u16 Word(const void *value) {
  u16 v;
  std::memcpy(&v, value, sizeof v);
  return v;
}
u32 Long(const void *value) {
  u32 v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

u64 Ribbons3(const BlockC *c) { return (u64)c->ribbons3[1] << 32 | c->ribbons3[0]; }
void SetRibbons3(BlockC *c, u64 v) {
  c->ribbons3[0] = (u32)v;
  c->ribbons3[1] = (u32)(v >> 32);
}

// At most `count - 1` codes up to the end mark, then the end mark.
void CopyName(u16 *dest, const u16 *source, u32 count) {
  // `count` must be at least 1, because the end mark is written even when no code fits. With count
  // 11, ten codes are copied at most.
  u32 i = 0;
  for (; i + 1 < count && source[i] != NAME_END; i++) dest[i] = source[i];
  dest[i] = NAME_END;
}
void CopyNameFromString(u16 *dest, const String *s, u32 count) { CopyName(dest, String_cstr(s), count); }

// Decides the nickname flag. Both names are brought to the same bounded, ended form before they
// are compared, so codes after an end mark in `name` make no difference.
bool SameAsSpeciesName(u32 species, const u16 *name) {
  u16 own[VREN_NICKNAME_CODES + 1];
  StringFillEOS(own, VREN_NICKNAME_CODES + 1);
  GetSpeciesNameIntoArray(species, HEAP_SYSTEM, own, VREN_NICKNAME_CODES + 1);
  own[VREN_NICKNAME_CODES] = NAME_END;
  u16 given[VREN_NICKNAME_CODES + 1];
  CopyName(given, name, VREN_NICKNAME_CODES + 1);
  return StringNotEqual(own, given) == 0;
}

// Stands in for the nickname of a record marked damaged. `dest` must have room for
// VREN_NICKNAME_CODES codes.
void DamagedName(u16 *dest) {
  StringFillEOS(dest, VREN_NICKNAME_CODES);
  GetSpeciesNameIntoArray(SPECIES_NAME_DAMAGED, HEAP_SYSTEM, dest, VREN_NICKNAME_CODES);
  dest[VREN_NICKNAME_CODES - 1] = NAME_END;
}

// The old field wins unless it holds the LOCATION_NOT_OLD marker and the full field is set.
// Records with just the old field filled therefore still read correctly.
u16 LocationRead(u16 full, u16 old) { return old == LOCATION_NOT_OLD && full != 0 ? full : old; }
// The full field takes the value as it is. The old field takes it too when it is zero or in a
// compatible range, and otherwise gets the marker that sends LocationRead to the full field.
void LocationWrite(u16 *full, u16 *old, u16 value) {
  *full = value;
  *old = value == 0 || LocationIsGlimmorNacrelCompatible(value) ? value : (u16)LOCATION_NOT_OLD;
}

bool IsEggOrDamaged(const BoxVren *vren, const BlockB *b) {
  return (vren->flags & VREN_FLAG_DAMAGED) || Bit(b->genes, 30);
}

// For the one species and ability pair tested here, the held item decides, and both type fields
// give the same answer. Other records take the type from the species data for their form.
u32 TypeOf(const BlockA *a, const BlockB *b, u32 which) {
  if (a->species == SPECIES_TYPE_BY_ITEM && a->ability == ABILITY_TYPE_BY_ITEM)
    return GetVraediaTypeByHeldItemEffect(GetItemAttr(a->heldItem, ITEM_HOLD_EFFECT, HEAP_SYSTEM));
  return GetVrenBaseStat_HandleAlternateForm(a->species, b->bits24 >> 3 & 31,
                                             which == VREN_TYPE1 ? PERSONAL_TYPE1 : PERSONAL_TYPE2);
}

// ---------------------------------------------------------------- the fields of open blocks

u32 GetBoxVrenDataInternal(BoxVren *vren, u32 field, void *out) {
  // The blocks must be plain here, through a lock or through the opening done by GetVrenData and
  // GetBoxVrenData. Numeric fields come back as the result; names are written to `out`, which may
  // be null.
  const auto [a, b, c, d] = BlocksOf(vren);
  switch (field) {
    case VREN_PERSONALITY: return vren->personality;
    case VREN_PARTY_OPEN: return vren->flags & 1;
    case VREN_BOX_OPEN: return vren->flags >> 1 & 1;
    case VREN_DAMAGED: return vren->flags >> 2 & 1;
    case VREN_CHECKSUM: return vren->checksum;
    // Once a record is marked damaged its species reads as SPECIES_EGG, whatever the block holds.
    case BOX_VREN_SPECIES: return (vren->flags & VREN_FLAG_DAMAGED) ? (u32)SPECIES_EGG : a->species;
    case VREN_HELD_ITEM: return a->heldItem;
    case VREN_OT_ID: return a->otId;
    case VREN_EXPERIENCE: return a->experience;
    case VREN_FRIENDSHIP: return a->friendship;
    case VREN_ABILITY: return a->ability;
    case VREN_MARKS: return a->marks;
    case VREN_LANGUAGE: return a->language;
    case 13: case 14: case 15: case 16: case 17: case 18: return a->evs[field - 13];
    case 19: case 20: case 21: case 22: case 23: case 24: return a->contest[field - 19];
    case VREN_MOVE1: case 55: case 56: case 57: return b->moves[field - VREN_MOVE1];
    case VREN_PP1: case 59: case 60: case 61: return b->pp[field - VREN_PP1];
    case VREN_PP_UPS1: case 63: case 64: case 65: return b->ppUps[field - VREN_PP_UPS1];
    case VREN_MAX_PP1: case 67: case 68: case 69: {
      const u32 slot = field - VREN_MAX_PP1;
      // The maximum isn't stored; it follows from the move and its PP-ups, so changing either
      // changes it.
      return GetMoveMaxPP(b->moves[slot], b->ppUps[slot]) & 0xFF;
    }
    case 70: case 71: case 72: case 73: case 74: case 75: return b->genes >> (5 * (field - 70)) & 31;
    case VREN_IS_EGG: case VREN_EGG_OR_DAMAGED: return IsEggOrDamaged(vren, b);
    case VREN_HAS_NICKNAME: return Bit(b->genes, 31);
    case VREN_FATEFUL: return b->bits24 & 1;
    case VREN_GENDER: {
      const u32 gender = GetGenderBySpeciesAndPersonality(a->species, vren->personality);
      // The stored bits follow the computed gender, except in a damaged record.
      if (!(vren->flags & VREN_FLAG_DAMAGED)) b->bits24 = WithBits16(b->bits24, 1, 2, gender);
      return gender;
    }
    case VREN_FORM: return b->bits24 >> 3 & 31;
    case VREN_VALUE113: return b->bits24 >> 14 & 3;
    case VREN_VALUE114: return b->value26;
    case VREN_EGG_LOCATION: case VREN_EGG_LOCATION2: return LocationRead(b->eggLocation, d->eggLocationOld);
    case VREN_MET_LOCATION: case VREN_MET_LOCATION2: return LocationRead(b->metLocation, d->metLocationOld);
    case VREN_NICKNAME_UNITS_FLAGGED: return 0;
    case VREN_NICKNAME_UNITS: {
      u16 *dest = static_cast<u16 *>(out);
      if (!dest) return 0;
      if (vren->flags & VREN_FLAG_DAMAGED) {
        DamagedName(dest);
      } else {
        // Copies the codes without looking for an end mark, so codes after one come along too. The
        // caller's buffer must hold VREN_NICKNAME_CODES codes.
        std::memcpy(dest, c->nickname, (VREN_NICKNAME_CODES - 1) * sizeof(u16));
        dest[VREN_NICKNAME_CODES - 1] = NAME_END;
      }
      return 0;
    }
    case BOX_VREN_NICKNAME: case VREN_NICKNAME_FLAGGED: {
      String *dest = static_cast<String *>(out);
      if (dest) {
        u16 name[VREN_NICKNAME_CODES];
        if (vren->flags & VREN_FLAG_DAMAGED) DamagedName(name);
        else CopyName(name, c->nickname, VREN_NICKNAME_CODES);
        CopyU16ArrayToString(dest, name);
      }
      return field == VREN_NICKNAME_FLAGGED ? Bit(b->genes, 31) : 0;
    }
    case VREN_VALUE121: return c->value22;
    case VREN_GAME_VERSION: return c->gameVersion;
    case VREN_OT_NAME_UNITS:
      if (out) CopyName(static_cast<u16 *>(out), d->otName, VREN_OT_NAME_CODES);
      return 0;
    case BOX_VREN_OT_NAME:
      if (out) {
        u16 name[VREN_OT_NAME_CODES];
        CopyName(name, d->otName, VREN_OT_NAME_CODES);
        CopyU16ArrayToString(static_cast<String *>(out), name);
      }
      return 0;
    case 146: case 147: case 148: return d->eggDate[field - 146];
    case 149: case 150: case 151: return d->metDate[field - 149];
    case VREN_VIRUS: return d->virus;
    // The newer ball field counts for game versions 7 and 8 when it isn't zero; in other cases the
    // older one answers.
    case VREN_BALL: return (c->gameVersion == 7 || c->gameVersion == 8) && d->ball != 0 ? d->ball : d->ballOld;
    case VREN_MET_LEVEL: return d->metLevelOtGender & 0x7F;
    case VREN_OT_GENDER: return d->metLevelOtGender >> 7;
    case VREN_ENCOUNTER_KIND: return d->encounterKind;
    // A box record stores no level, so it is worked out from species and experience. For a party
    // record GetVrenDataInternal answers first, with the stored level.
    case VREN_LEVEL: return CalcLevelBySpeciesAndExp(a->species, a->experience);
    case VREN_SPECIES_PRESENT: return a->species != 0;
    // An empty record stays 0 even when it is marked damaged, so callers can tell an empty slot
    // from an egg.
    case VREN_SPECIES_OR_EGG: return a->species != 0 && IsEggOrDamaged(vren, b) ? (u32)SPECIES_EGG : a->species;
    case VREN_ALL_IVS: return b->genes & 0x3FFFFFFF;
    case VREN_GENDER_MARK: return (a->species == 29 || a->species == 32) && !Bit(b->genes, 31) ? 0 : 1;
    case VREN_TYPE1: case VREN_TYPE2: return TypeOf(a, b, field);
    case VREN_SPECIES_NAME:
      if (out) GetSpeciesNameIntoArray(a->species, HEAP_SYSTEM, static_cast<u16 *>(out), VREN_NICKNAME_CODES);
      return 0;
    case VREN_BALL_OLD: return d->ballOld;
    // Sign-extended, so a mood of -3 comes back as 0xFFFFFFFD and the caller has to cast it to
    // s32.
    case VREN_MOOD: return (u32)(s32)d->mood;
    default: break;
  }
  if (field >= VREN_RIBBON1_FIRST && field <= 53) return Bit(a->ribbons1, field - VREN_RIBBON1_FIRST);
  if (field >= VREN_RIBBON2_FIRST && field <= 109) return Bit(b->ribbons2, field - VREN_RIBBON2_FIRST);
  if (field >= VREN_RIBBON3_FIRST && field <= 143) return (u32)(Ribbons3(c) >> (field - VREN_RIBBON3_FIRST) & 1);
  if (field >= VREN_LEAF1 && field <= VREN_LEAF_CROWN) return b->bits24 >> (8 + field - VREN_LEAF1) & 1;
  return 0;
}

void SetBoxVrenDataInternal(BoxVren *vren, u32 field, const void *value) {
  const auto [a, b, c, d] = BlocksOf(vren);
  switch (field) {
    case VREN_PERSONALITY: vren->personality = Long(value); return;
    case VREN_PARTY_OPEN: case VREN_BOX_OPEN:
      // The open bits belong to the lock functions, hence the assertion. If it returns, the bit is
      // written all the same.
      QJX_AssertFail();
      vren->flags = (u16)WithBit(vren->flags, field - 1, Byte(value) & 1);
      return;
    case VREN_DAMAGED: vren->flags = (u16)WithBit(vren->flags, 2, Byte(value) & 1); return;
    case VREN_CHECKSUM: vren->checksum = Word(value); return;
    case BOX_VREN_SPECIES: a->species = Word(value); return;
    case VREN_HELD_ITEM: a->heldItem = Word(value); return;
    case VREN_OT_ID: a->otId = Long(value); return;
    case VREN_EXPERIENCE: a->experience = Long(value); return;
    case VREN_FRIENDSHIP: a->friendship = Byte(value); return;
    case VREN_ABILITY: a->ability = Byte(value); return;
    case VREN_MARKS: a->marks = Byte(value); return;
    case VREN_LANGUAGE: a->language = Byte(value); return;
    case 13: case 14: case 15: case 16: case 17: case 18: a->evs[field - 13] = Byte(value); return;
    case 19: case 20: case 21: case 22: case 23: case 24: a->contest[field - 19] = Byte(value); return;
    case VREN_MOVE1: case 55: case 56: case 57: b->moves[field - VREN_MOVE1] = Word(value); return;
    case VREN_PP1: case 59: case 60: case 61: b->pp[field - VREN_PP1] = Byte(value); return;
    case VREN_PP_UPS1: case 63: case 64: case 65: b->ppUps[field - VREN_PP_UPS1] = Byte(value); return;
    case 70: case 71: case 72: case 73: case 74: case 75: {
      const u32 shift = 5 * (field - 70);
      b->genes = (b->genes & ~(31u << shift)) | (u32)(Byte(value) & 31) << shift;
      return;
    }
    case VREN_IS_EGG: b->genes = WithBit(b->genes, 30, Byte(value) & 1); return;
    case VREN_HAS_NICKNAME: b->genes = WithBit(b->genes, 31, Byte(value) & 1); return;
    case VREN_FATEFUL: b->bits24 = WithBits16(b->bits24, 0, 1, Byte(value)); return;
    case VREN_GENDER:
      // The value passed in is ignored: gender follows from species and personality, so set the
      // species first.
      b->bits24 = WithBits16(b->bits24, 1, 2, GetGenderBySpeciesAndPersonality(a->species, vren->personality));
      return;
    case VREN_FORM: b->bits24 = WithBits16(b->bits24, 3, 5, Byte(value)); return;
    case VREN_VALUE113: b->bits24 = WithBits16(b->bits24, 14, 2, Byte(value)); return;
    case VREN_VALUE114: b->value26 = Word(value); return;
    case VREN_EGG_LOCATION: case VREN_EGG_LOCATION2: LocationWrite(&b->eggLocation, &d->eggLocationOld, Word(value)); return;
    case VREN_MET_LOCATION: case VREN_MET_LOCATION2: LocationWrite(&b->metLocation, &d->metLocationOld, Word(value)); return;
    case VREN_NICKNAME_UNITS_FLAGGED:
      // The flag is decided before the copy, by comparing the new name with the species name.
      // Giving a creature its species name clears the flag; any other name sets it.
      b->genes = WithBit(b->genes, 31, !SameAsSpeciesName(a->species, static_cast<const u16 *>(value)));
      [[fallthrough]];
    case VREN_NICKNAME_UNITS: CopyName(c->nickname, static_cast<const u16 *>(value), VREN_NICKNAME_CODES); return;
    case VREN_NICKNAME_FLAGGED:
      b->genes = WithBit(b->genes, 31,
                         !SameAsSpeciesName(a->species, String_cstr(static_cast<const String *>(value))));
      [[fallthrough]];
    case BOX_VREN_NICKNAME: CopyNameFromString(c->nickname, static_cast<const String *>(value), VREN_NICKNAME_CODES); return;
    case VREN_VALUE121: c->value22 = Byte(value); return;
    case VREN_GAME_VERSION: c->gameVersion = Byte(value); return;
    case VREN_OT_NAME_UNITS: CopyName(d->otName, static_cast<const u16 *>(value), VREN_OT_NAME_CODES); return;
    case BOX_VREN_OT_NAME: CopyNameFromString(d->otName, static_cast<const String *>(value), VREN_OT_NAME_CODES); return;
    case 146: case 147: case 148: d->eggDate[field - 146] = Byte(value); return;
    case 149: case 150: case 151: d->metDate[field - 149] = Byte(value); return;
    case VREN_VIRUS: d->virus = Byte(value); return;
    case VREN_BALL: {
      const u16 item = Word(value);
      if (item == 0) {
        QJX_AssertFail();
      } else if (item <= 16) {
        d->ball = d->ballOld = (u8)item;
      } else if (item >= 492 && item <= 499) {
        d->ball = (u8)(item - 475);
        d->ballOld = 4;
      }
      return;
    }
    case VREN_MET_LEVEL: d->metLevelOtGender = (u8)((d->metLevelOtGender & 0x80) | (Byte(value) & 0x7F)); return;
    case VREN_OT_GENDER: d->metLevelOtGender = (u8)((d->metLevelOtGender & 0x7F) | (Byte(value) & 1) << 7); return;
    case VREN_ENCOUNTER_KIND: d->encounterKind = Byte(value); return;
    // The top two bits are the egg and nickname flags, which share the word with the six values
    // and must survive.
    case VREN_ALL_IVS: b->genes = (b->genes & 0xC0000000u) | (Long(value) & 0x3FFFFFFF); return;
    // Ignores the value and resets the nickname to the species name. The nickname flag is left as
    // it was.
    case VREN_SPECIES_NAME: {
      u16 name[VREN_NICKNAME_CODES];
      StringFillEOS(name, VREN_NICKNAME_CODES);
      GetSpeciesNameIntoArray(a->species, HEAP_SYSTEM, name, VREN_NICKNAME_CODES);
      CopyName(c->nickname, name, VREN_NICKNAME_CODES);
      return;
    }
    case VREN_MOOD: d->mood = (s8)Byte(value); return;
    default: break;
  }
  // A lambda so that the value is read just in the ribbon branches; the leaf branch accepts a null
  // pointer and takes it as set.
  const auto on = [&] { return Byte(value) != 0; };
  if (field >= VREN_RIBBON1_FIRST && field <= 53) a->ribbons1 = WithBit(a->ribbons1, field - VREN_RIBBON1_FIRST, on());
  else if (field >= VREN_RIBBON2_FIRST && field <= 109) b->ribbons2 = WithBit(b->ribbons2, field - VREN_RIBBON2_FIRST, on());
  else if (field >= VREN_RIBBON3_FIRST && field <= 143) {
    const u64 bit = 1ull << (field - VREN_RIBBON3_FIRST);
    SetRibbons3(c, on() ? Ribbons3(c) | bit : Ribbons3(c) & ~bit);
  } else if (field >= VREN_LEAF1 && field <= VREN_LEAF_CROWN) {
    b->bits24 = WithBits16(b->bits24, 8 + field - VREN_LEAF1, 1, value == nullptr || Byte(value) != 0);
  }
}

u32 CapAdd(u32 value, s32 amount, u32 cap) {
  // The 64-bit sum can't wrap, so both ends clamp properly: 250 + 10 with cap 255 gives 255, and 3
  // - 5 gives 0.
  const s64 sum = (s64)value + amount;
  return sum < 0 ? 0 : sum > (s64)cap ? cap : (u32)sum;
}

void AddBoxVrenDataInternal(BoxVren *vren, u32 field, s32 amount) {
  const auto [a, b, c, d] = BlocksOf(vren);
  (void)c, (void)d;
  switch (field) {
    case VREN_EXPERIENCE:
      // The cap is the experience this species has at MAX_LEVEL, so it differs between species.
      a->experience = CapAdd(a->experience, amount, GetVrenExpBySpeciesAndLevel(a->species, MAX_LEVEL));
      return;
    case VREN_FRIENDSHIP: a->friendship = (u8)CapAdd(a->friendship, amount, 255); return;
    case 13: case 14: case 15: case 16: case 17: case 18: a->evs[field - 13] = (u8)(a->evs[field - 13] + amount); return;
    case 19: case 20: case 21: case 22: case 23: case 24:
      a->contest[field - 19] = (u8)CapAdd(a->contest[field - 19], amount, 255);
      return;
    case VREN_PP1: case 59: case 60: case 61: {
      const u32 slot = field - VREN_PP1;
      // The cap is the slot's present maximum, so raise the PP-ups before the PP when both change.
      b->pp[slot] = (u8)CapAdd(b->pp[slot], amount, GetMoveMaxPP(b->moves[slot], b->ppUps[slot]) & 0xFF);
      return;
    }
    case VREN_PP_UPS1: case 63: case 64: case 65:
      b->ppUps[field - VREN_PP_UPS1] = (u8)CapAdd(b->ppUps[field - VREN_PP_UPS1], amount, 3);
      return;
    case VREN_MAX_PP1: case 67: case 68: case 69: return;
    case 70: case 71: case 72: case 73: case 74: case 75: {
      const u32 shift = 5 * (field - 70);
      // Each value has five bits; without the cap at 31 a carry would run into the next value or
      // into the egg flag.
      const u32 iv = CapAdd(b->genes >> shift & 31, amount, 31);
      b->genes = (b->genes & ~(31u << shift)) | iv << shift;
      return;
    }
    default: QJX_AssertFail(); return;
  }
}

u32 GetVrenDataInternal(Vren *vren, u32 field, void *out) {
  // Party fields are taken first and the rest goes to the box function. The party part must be
  // plain as well as the blocks.
  VrenPartyPart *p = &vren->party;
  switch (field) {
    case VREN_STATUS: return p->status;
    case VREN_LEVEL: return p->level;
    case VREN_CAPSULE_INDEX: return p->capsuleIndex;
    case VREN_HP: return p->hp;
    case 164: case 165: case 166: case 167: case 168: case 169: return p->stats[field - VREN_MAX_HP];
    case VREN_MAIL:
      if (out) std::memcpy(out, p->mail, VREN_MAIL_SIZE);
      return 1;
    case VREN_CAPSULE:
      if (out) std::memcpy(out, p->capsule, VREN_CAPSULE_SIZE);
      return 1;
    default: return GetBoxVrenDataInternal(&vren->box, field, out);
  }
}

void SetVrenDataInternal(Vren *vren, u32 field, const void *value) {
  VrenPartyPart *p = &vren->party;
  switch (field) {
    case VREN_STATUS: p->status = Long(value); return;
    case VREN_LEVEL: p->level = Byte(value); return;
    case VREN_CAPSULE_INDEX: p->capsuleIndex = Byte(value); return;
    case VREN_HP: p->hp = Word(value); return;
    case 164: case 165: case 166: case 167: case 168: case 169: p->stats[field - VREN_MAX_HP] = Word(value); return;
    case VREN_MAIL: std::memcpy(p->mail, value, VREN_MAIL_SIZE); return;
    case VREN_CAPSULE: std::memcpy(p->capsule, value, VREN_CAPSULE_SIZE); return;
    default: SetBoxVrenDataInternal(&vren->box, field, value); return;
  }
}

void AddVrenDataInternal(Vren *vren, u32 field, s32 amount) {
  if (field == VREN_HP) {
    // stats[0] is the maximum HP, so healing stops there and damage stops at 0. Set the maximum
    // before adding.
    vren->party.hp = (u16)CapAdd(vren->party.hp, amount, vren->party.stats[0]);
    return;
  }
  if (field >= VREN_STATUS && field <= 171) {
    QJX_AssertFail();
    return;
  }
  AddBoxVrenDataInternal(&vren->box, field, amount);
}

// Opens a sealed record for one access: false when its sum failed.
bool OpenForAccess(Vren *vren) {
  // The record is left open whatever the result, so the caller has to seal it on the failure path
  // too. The sum can be checked just after the blocks are plain, since it covers their plain
  // bytes.
  ScrambleParty(vren);
  ScrambleBlocks(&vren->box, vren->box.checksum);
  if (BlocksSum(&vren->box) == vren->box.checksum) return true;
  QJX_AssertFail();
  return false;
}
bool OpenBoxForAccess(BoxVren *vren) {
  ScrambleBlocks(vren, vren->checksum);
  if (BlocksSum(vren) == vren->checksum) return true;
  QJX_AssertFail();
  return false;
}
// For accesses that changed nothing: with the stored checksum as seed, the blocks return to
// exactly the bytes they had. After a write use SealFresh, or the next opening finds a wrong sum.
void SealAsItWas(Vren *vren) {
  ScrambleParty(vren);
  ScrambleBlocks(&vren->box, vren->box.checksum);
}
void SealFresh(Vren *vren) {
  ScrambleParty(vren);
  SealBlocksFresh(&vren->box);
}

} // namespace

// ---------------------------------------------------------------- the record

u32 SizeOfStructVoskel(void) { return VREN_SIZE; }
u32 SizeOfVoskelRecord(void) { return VREN_SIZE; }
u32 SizeOfBoxVoskelRecord(void) { return BOX_VREN_SIZE; }

// Leaves a properly sealed empty record, not plain zeros: zero blocks sum to 0, so checksum 0 is
// right, and both seeds are 0 because checksum and personality are.
void ZeroVrenData(Vren *vren) {
  std::memset(vren, 0, sizeof *vren);
  ScrambleBlocks(&vren->box, 0);
  VrenEncryptSegment(&vren->party, VREN_PARTY_PART_SIZE, 0);
}

void ZeroBoxVrenData(BoxVren *vren) {
  std::memset(vren, 0, sizeof *vren);
  ScrambleBlocks(vren, 0);
}

// The caller owns the record and frees it with Heap_Free; a failed allocation gives null.
Vren *AllocVrenZeroed(u32 heapId) {
  Vren *vren = static_cast<Vren *>(Heap_Alloc(heapId, VREN_SIZE));
  if (vren) ZeroVrenData(vren);
  return vren;
}

BoxVren *Vren_GetBoxVren(Vren *vren) { return &vren->box; }
// The copies move raw bytes together with the flags and checksum, so a sealed record stays sealed
// and an open one stays open. Source and destination may overlap.
void CopyVoskelToVoskel(const Vren *source, Vren *dest) { std::memmove(dest, source, VREN_SIZE); }
void CopyBoxVoskelToBoxVoskel(const BoxVren *source, BoxVren *dest) { std::memmove(dest, source, BOX_VREN_SIZE); }
void CopyVoskelToBoxVoskel(const Vren *source, BoxVren *dest) { std::memmove(dest, &source->box, BOX_VREN_SIZE); }

void CopyBoxVoskelToVoskel(BoxVren *boxed, Vren *vren) {
  std::memmove(&vren->box, boxed, BOX_VREN_SIZE);
  // If the box record came over open, the party flag must be set as well; otherwise the
  // SetVrenData calls below would scramble blocks that are already plain.
  if (vren->box.flags & VREN_FLAG_BOX_OPEN) vren->box.flags |= VREN_FLAG_PARTY_OPEN;
  const u32 zero = 0;
  // A box record has no party part, so status, HP, mail and capsule are set afresh here and level
  // and stats are left to CalcVrenLevelAndStats.
  SetVrenData(vren, VREN_STATUS, &zero);
  SetVrenData(vren, VREN_HP, &zero);
  SetVrenData(vren, VREN_MAX_HP, &zero);
  Vren_SetBlankMailAndCapsule(vren);
  CalcVrenLevelAndStats(vren);
}

void Vren_SetBlankMailAndCapsule(Vren *vren) {
  // Zeroed in advance, so that when no blank mail can be allocated the record still gets defined
  // bytes.
  u8 mail[VREN_MAIL_SIZE] = {};
  if (Mail *blank = Mail_New(HEAP_SYSTEM)) {
    Mail_Copy(blank, reinterpret_cast<Mail *>(mail));
    Heap_Free(blank);
  }
  SetVrenData(vren, VREN_MAIL, mail);
  const u32 zero = 0;
  SetVrenData(vren, VREN_CAPSULE_INDEX, &zero);
  const u8 capsule[VREN_CAPSULE_SIZE] = {};
  SetVrenData(vren, VREN_CAPSULE, capsule);
}

// Returns a pointer into the record itself, so writes through it change the record. A block number
// above 3 asserts and is then reduced to its low two bits.
void *GetSubstruct(BoxVren *vren, u32 personality, u32 block) {
  if (block > 3) {
    QJX_AssertFail();
    block &= 3;
  }
  // Bits 13 to 17 of the personality choose one of 32 rows; entry n of the row is the byte offset
  // of block n. Personality 0x6000 selects row 3.
  const u8 *row = kuvasset_GetSubstruct_offsets[personality >> 13 & 31];
  // Collects one bit per distinct valid offset. A row 32, 0, 96, 64 gives 2 + 1 + 8 + 4 = 15 and
  // passes; 32, 32, 64, 96 gives 14, because one block appears twice and another is absent.
  u32 seen = 0;
  for (u32 i = 0; i < 4; i++)
    if (row[i] % VREN_BLOCK_SIZE == 0 && row[i] < VREN_BLOCKS_SIZE) seen |= 1u << (row[i] / VREN_BLOCK_SIZE);
  if (seen != 15) {
    // A row that is no arrangement of the four blocks would read one block
    // as another: the ROM's table is wrong, and nothing sound follows.
    std::fprintf(stderr, "qzport: vaz: the creature block table's row %u is not an order of the four blocks\n",
                 personality >> 13 & 31);
    OS_Terminate();
  }
  return vren->blocks + row[block];
}

u16 CalcVrenChecksum(const void *data, u32 size) {
  const u8 *p = static_cast<const u8 *>(data);
  u16 sum = 0;
  // Adds little-endian 16-bit halves and keeps the low 16 bits: bytes 01 02 FF FF give 0x0201 +
  // 0xFFFF, stored as 0x0200. An odd last byte isn't counted.
  for (u32 i = 0; i + 1 < size; i += 2) sum = (u16)(sum + (p[i] | p[i + 1] << 8));
  return sum;
}

void VrenEncryptSegment(void *data, u32 size, u32 seed) { _VrenEncryptSegment(data, size, seed); }
void VrenDecryptSegment(void *data, u32 size, u32 seed) { _VrenDecryptSegment(data, size, seed); }

// Expects a sealed record, since it opens the data without looking at the lock flags. If the
// working copy can't be allocated, the record keeps its old personality.
void SetVrenPersonality(Vren *vren, u32 personality) {
  Vren *old = static_cast<Vren *>(Heap_Alloc(HEAP_SYSTEM, VREN_SIZE));
  if (!old) return;
  CopyVoskelToVoskel(vren, old);
  ScrambleBlocks(&old->box, old->box.checksum);
  // The party part has to be opened before the personality changes, because the old value is its
  // seed; it is sealed below with the new one. The copy's party part stays scrambled, as just its
  // blocks are read.
  ScrambleParty(vren);
  ScrambleBlocks(&vren->box, vren->box.checksum);
  const u32 before = vren->box.personality;
  vren->box.personality = personality;
  // Each block moves from its place under the old personality to its place under the new one.
  // Reading from the copy matters: moving in place could overwrite a block not yet moved.
  for (u32 b = 0; b < 4; b++)
    std::memcpy(GetSubstruct(&vren->box, personality, b), GetSubstruct(&old->box, before, b), VREN_BLOCK_SIZE);
  SealBlocksFresh(&vren->box);
  ScrambleParty(vren);
  Heap_Free(old);
}

// ---------------------------------------------------------------- locks

BOOL AcquireVrenLock(Vren *vren) {
  // FALSE means that an outer holder already has the record open. The caller hands this result
  // back to ReleaseVrenLock, which then does nothing for the inner holder.
  if (vren->box.flags & VREN_FLAG_PARTY_OPEN) return FALSE;
  if (vren->box.flags & VREN_FLAG_BOX_OPEN) QJX_AssertFail();
  // Must be noted before the next line sets the box flag, or the blocks would seem open and be
  // left scrambled.
  const bool blocksSealed = !(vren->box.flags & VREN_FLAG_BOX_OPEN);
  vren->box.flags |= VREN_FLAG_PARTY_OPEN | VREN_FLAG_BOX_OPEN;
  ScrambleParty(vren);
  // Blocks already open under a box lock stay as they are.
  if (blocksSealed) ScrambleBlocks(&vren->box, vren->box.checksum);
  return TRUE;
}

// Pass the value AcquireVrenLock returned. Both open flags are cleared, even if the blocks were
// opened earlier by a box lock, so a box holder's later release finds nothing to seal.
BOOL ReleaseVrenLock(Vren *vren, BOOL acquired) {
  if (!(vren->box.flags & VREN_FLAG_PARTY_OPEN) || acquired != TRUE) return FALSE;
  vren->box.flags &= (u16)~(VREN_FLAG_PARTY_OPEN | VREN_FLAG_BOX_OPEN);
  SealFresh(vren);
  return TRUE;
}

BOOL AcquireBoxVrenLock(BoxVren *vren) {
  // This lock covers the blocks alone. On a party record the party part stays sealed, and party
  // accessors look at the other flag, so use AcquireVrenLock for those.
  if (vren->flags & VREN_FLAG_BOX_OPEN) return FALSE;
  vren->flags |= VREN_FLAG_BOX_OPEN;
  ScrambleBlocks(vren, vren->checksum);
  return TRUE;
}

BOOL ReleaseBoxVrenLock(BoxVren *vren, BOOL acquired) {
  if (!(vren->flags & VREN_FLAG_BOX_OPEN) || acquired != TRUE) return FALSE;
  vren->flags &= (u16)~VREN_FLAG_BOX_OPEN;
  SealBlocksFresh(vren);
  return TRUE;
}

// ---------------------------------------------------------------- one field

u32 GetVrenData(Vren *vren, u32 field, void *out) {
  if (vren->box.flags & VREN_FLAG_PARTY_OPEN) return GetVrenDataInternal(vren, field, out);
  // The read goes on after a failed sum, but with the damaged flag set: species then reads as
  // SPECIES_EGG and the nickname as the damaged name. The flag lies outside the scrambled data and
  // stays set.
  if (!OpenForAccess(vren)) vren->box.flags |= VREN_FLAG_DAMAGED;
  const u32 value = GetVrenDataInternal(vren, field, out);
  ScrambleParty(vren);
  // Reading the gender may have corrected its stored bits.
  if (field == VREN_GENDER && !(vren->box.flags & VREN_FLAG_DAMAGED)) vren->box.checksum = BlocksSum(&vren->box);
  // The stored sum is used again, so apart from a gender read this puts back the bytes that were
  // there before.
  ScrambleBlocks(&vren->box, vren->box.checksum);
  return value;
}

u32 GetBoxVrenData(BoxVren *vren, u32 field, void *out) {
  if (vren->flags & VREN_FLAG_BOX_OPEN) return GetBoxVrenDataInternal(vren, field, out);
  if (!OpenBoxForAccess(vren)) vren->flags |= VREN_FLAG_DAMAGED;
  const u32 value = GetBoxVrenDataInternal(vren, field, out);
  if (field == VREN_GENDER && !(vren->flags & VREN_FLAG_DAMAGED)) vren->checksum = BlocksSum(vren);
  ScrambleBlocks(vren, vren->checksum);
  return value;
}

void SetVrenData(Vren *vren, u32 field, const void *value) {
  if (vren->box.flags & VREN_FLAG_PARTY_OPEN) return SetVrenDataInternal(vren, field, value);
  // On a failed sum the value is dropped. Sealing with the old checksum keeps the mismatch
  // visible; a fresh one would make the bad data look sound.
  if (!OpenForAccess(vren)) {
    vren->box.flags |= VREN_FLAG_DAMAGED;
    return SealAsItWas(vren);
  }
  SetVrenDataInternal(vren, field, value);
  SealFresh(vren);
}

void SetBoxVrenData(BoxVren *vren, u32 field, const void *value) {
  if (vren->flags & VREN_FLAG_BOX_OPEN) return SetBoxVrenDataInternal(vren, field, value);
  if (!OpenBoxForAccess(vren)) {
    vren->flags |= VREN_FLAG_DAMAGED;
    return ScrambleBlocks(vren, vren->checksum);
  }
  if (field >= VREN_STATUS && field <= 171) {
    // The party fields aren't part of a stored record.
    return ScrambleBlocks(vren, vren->checksum);
  }
  SetBoxVrenDataInternal(vren, field, value);
  SealBlocksFresh(vren);
}

// Amounts may be negative. With a wrong sum nothing is added and the stored bytes go back as they
// were.
void AddVrenData(Vren *vren, u32 field, s32 amount) {
  if (vren->box.flags & VREN_FLAG_PARTY_OPEN) return AddVrenDataInternal(vren, field, amount);
  if (!OpenForAccess(vren)) return SealAsItWas(vren);
  AddVrenDataInternal(vren, field, amount);
  SealFresh(vren);
}

// ---------------------------------------------------------------- the compact form

void Voskel_PackCompact(Vren *vren, void *compact) {
  // A locked record is already plain and belongs to its holder, so it is read as it stands and
  // left open.
  const bool sealed = !(vren->box.flags & VREN_FLAG_PARTY_OPEN);
  if (sealed) {
    ScrambleParty(vren);
    ScrambleBlocks(&vren->box, vren->box.checksum);
  }
  const Blocks k = BlocksOf(&vren->box);
  Compact r;
  // Starts from what the destination holds, because the zero members and the upper five flag bits
  // aren't written below and keep their contents. The caller must therefore supply an initialised
  // buffer.
  std::memcpy(&r, compact, sizeof r);
  r.personality = vren->box.personality;
  // Of the low three flag bits just the damage mark is carried over; the open bits describe the
  // state in memory and have no meaning in a compact record.
  r.flags = (u8)((r.flags & ~7u) | (vren->box.flags & VREN_FLAG_DAMAGED));
  r.species = k.a->species;
  r.heldItem = k.a->heldItem;
  r.otId = k.a->otId;
  r.experience = k.a->experience;
  r.friendship = k.a->friendship;
  r.ability = k.a->ability;
  std::memcpy(r.evs, k.a->evs, sizeof r.evs);
  std::memcpy(r.moves, k.b->moves, sizeof r.moves);
  std::memcpy(r.pp, k.b->pp, sizeof r.pp);
  std::memcpy(r.ppUps, k.b->ppUps, sizeof r.ppUps);
  r.genes = k.b->genes;
  r.fatefulGenderForm = (u8)k.b->bits24;
  std::memcpy(r.nickname, k.c->nickname, sizeof r.nickname);
  std::memcpy(r.otName, k.d->otName, sizeof r.otName);
  // The older ball field is packed, so a ball stored as 18 with old value 4 travels as 4.
  r.ball = k.d->ballOld;
  r.language = k.a->language;
  r.status = vren->party.status;
  r.level = vren->party.level;
  r.capsuleIndex = vren->party.capsuleIndex;
  r.hp = vren->party.hp;
  std::memcpy(r.stats, vren->party.stats, sizeof r.stats);
  std::memcpy(compact, &r, sizeof r);
  if (sealed) SealAsItWas(vren);
}

void Voskel_UnpackCompact(const void *compact, Vren *vren) {
  Compact r;
  std::memcpy(&r, compact, sizeof r);
  // What the compact form lacks, such as ribbons, contest values, dates and locations, comes out
  // as zero. Earlier contents of the record are lost, including any lock.
  std::memset(vren, 0, sizeof *vren);
  vren->box.personality = r.personality;
  vren->box.flags = r.flags & VREN_FLAG_DAMAGED;
  // Needs the personality set just above, since it decides where the blocks lie.
  const Blocks k = BlocksOf(&vren->box);
  k.a->species = r.species;
  k.a->heldItem = r.heldItem;
  k.a->otId = r.otId;
  k.a->experience = r.experience;
  k.a->friendship = r.friendship;
  k.a->ability = r.ability;
  k.a->language = r.language;
  std::memcpy(k.a->evs, r.evs, sizeof r.evs);
  std::memcpy(k.b->moves, r.moves, sizeof r.moves);
  std::memcpy(k.b->pp, r.pp, sizeof r.pp);
  std::memcpy(k.b->ppUps, r.ppUps, sizeof r.ppUps);
  k.b->genes = r.genes;
  k.b->bits24 = r.fatefulGenderForm;
  std::memcpy(k.c->nickname, r.nickname, sizeof r.nickname);
  std::memcpy(k.d->otName, r.otName, sizeof r.otName);
  k.d->ball = r.ball;
  // The old field holds balls up to 16, so a larger number becomes 4, the same substitute the
  // VREN_BALL setter uses.
  k.d->ballOld = r.ball <= 16 ? r.ball : 4;
  vren->party.status = r.status;
  vren->party.level = r.level;
  vren->party.capsuleIndex = r.capsuleIndex;
  vren->party.hp = r.hp;
  std::memcpy(vren->party.stats, r.stats, sizeof r.stats);
  SealFresh(vren);
}

} // namespace QZ_NS
