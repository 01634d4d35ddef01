// The creature record: parameters by number over a data area that rests
// scrambled with its own checksum, and a party part scrambled with the
// personality value.
#include "m2/vsk.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "base/qz_formats.h"

#include "m2/edition.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk_data.h"
#include "m2/vsk_util.h"

namespace QZ_NS {

// Reads, writes and builds creature records through numbered parameters, keeping the bytes
// descrambled just while they are worked on. The get and set calls descramble, check the checksum,
// hand the number to a core switch and scramble again; the core functions expect plain bytes. A
// caller with several accesses can open the record once: the plain flags then turn the inner
// descrambling and scrambling into no-ops, and the returned token tells who has to close it. The
// four data blocks lie in an order picked by the personality value, so they are found through one
// lookup.
enum : u32 {
  FLAG_PARTY_PLAIN = 1,
  FLAG_DATA_PLAIN = 2,
  FLAG_INVALID = 4,
  GAME_LANGUAGE = 2,
  BALL_DEFAULT = 4,
  EV_TOTAL = 510,
  EV_MAX = 255,
  SPECIES_TYPE_FROM_ITEM = 493,
  ABILITY_TYPE_FROM_ITEM = 121,
  SHUFFLE_ROWS = 32,
};

// One row for each value of five personality bits, one column for each block. The entries are byte
// offsets into the data area, not block indexes.
QZ_MACHDATA static u8 blockShufLUT[SHUFFLE_ROWS][4];
QZ_ASSET(QZ_GAME_CODE, "vsk_blockShufLUT", blockShufLUT, "u8")

QZ_MACHBSS QJL_MsgData *g_QVLSpeciesNamesResident;

struct Block0 {
  u16 species;
  u16 item;
  u32 trainerId;
  u32 experience;
  u8 friendship;
  u8 ability;
  u8 markings;
  u8 language;
  u8 effort[6];
  u8 condition[6];
  u32 ribbons;
};
struct Block1 {
  u16 moves[4];
  u8 pp[4];
  u8 raises[4];
  // Six values of five bits: hit points in bits 0 to 4, then attack, defence, speed, special
  // attack and special defence. Bit 30 is the egg mark (parameter 76) and bit 31 the nickname mark
  // (117), so a write to the values has to keep the top two bits.
  u32 ivWord;
  u32 ribbons;
  // Bit 0 is parameter 109, bits 1 and 2 the sex, bits 3 to 7 the form. Form 3 with sex 1 and bit
  // 0 set is 24 + 2 + 1 = 27.
  u8 formBits;
  u8 nature;
  u16 extraBits;
  u32 value114;
};
struct Block2 {
  u16 nickname[VSK_NAME_CHARS];
  u8 byte118;
  u8 version;
  // Parameters 120 to 140 reach bits of the first word; the second has no parameter number here.
  u32 ribbons[2];
};
struct Block3 {
  u16 trainerName[VSK_TRAINER_CHARS];
  u8 eggDate[3];
  u8 metDate[3];
  u16 eggPlace;
  u16 metPlace;
  u8 virus;
  u8 ball;
  // The level takes the low seven bits and parameter 154 the top one: level 100 with that bit set
  // is stored as 0xE4.
  u8 metLevel;
  u8 byte155;
  u8 byte156;
  u8 fame;
};
// Laid straight over the party bytes. It has no checksum of its own, so damage here goes unnoticed
// by the check on the data area.
struct PartyPart {
  u32 status;
  u8 level;
  u8 byte159;
  u16 hp;
  u16 stats[6];  // maximum hit points, attack, defence, speed, special attack, special defence
  u8 mail[VSK_MAIL_SIZE];
  u8 reserved[8];
};
static_assert(sizeof(Block0) == 32 && sizeof(Block1) == 32 && sizeof(Block2) == 32 && sizeof(Block3) == 32,
              "the data area's blocks");
static_assert(sizeof(PartyPart) == VSK_PARTY_PART, "the party part");

// ---------------------------------------------------------------- scrambling

u16 QVL_CryptoNextKey(u32 *state) {
  *state = *state * QZ_M2_VSK_MUL + QZ_M2_VSK_ADD;
  // The key is the upper half of the state after the step, so the seed itself is not used as a
  // key.
  return (u16)(*state >> 16);
}

// XORs the bytes with the key stream, so a second run with the same seed undoes the first; the
// same call scrambles and descrambles. Keys apply low byte first, and the last byte of an odd size
// is left as it is.
void QVL_CryptoRun(void *data, u32 size, u32 seed) {
  u8 *p = (u8 *)data;
  for (u32 i = 0; i + 1 < size; i += 2) {
    u16 k = QVL_CryptoNextKey(&seed);
    p[i] ^= (u8)k;
    p[i + 1] ^= (u8)(k >> 8);
  }
}

// Adds the data as little-endian 16-bit words modulo 65536: 0xFFFF and 0x0002 give 0x0001. It has
// to run on plain bytes, since the sum also serves as the seed for scrambling them.
u16 QVL_CryptoGenKey(const void *data, u32 size) {
  const u8 *p = (const u8 *)data;
  u16 sum = 0;
  for (u32 i = 0; i + 1 < size; i += 2) sum = (u16)(sum + (p[i] | p[i + 1] << 8));
  return sum;
}

// Bits 13 to 17 of the personality value choose the row: 0xC000 >> 13 is 6, so block 2 is looked
// up in row 6, column 2.
void *QVL_VskGetParamBlockCore(BoxVsk *creature, u32 pid, u32 block) {
  // A table value that is no block's offset reads as the unshuffled order.
  u32 at = blockShufLUT[(pid >> 13) & 31][block & 3];
  if (at % VSK_BLOCK_SIZE || at >= VSK_DATA_AREA) at = (block & 3) * VSK_BLOCK_SIZE;
  return creature->data + at;
}

// These four resolve the place from the current personality value at each call. A pointer taken
// before that value changes still points at the old place.
static Block0 *B0(BoxVsk *c) { return (Block0 *)QVL_VskGetParamBlockCore(c, c->pid, 0); }
static Block1 *B1(BoxVsk *c) { return (Block1 *)QVL_VskGetParamBlockCore(c, c->pid, 1); }
static Block2 *B2(BoxVsk *c) { return (Block2 *)QVL_VskGetParamBlockCore(c, c->pid, 2); }
static Block3 *B3(BoxVsk *c) { return (Block3 *)QVL_VskGetParamBlockCore(c, c->pid, 3); }
static PartyPart *PP(PartyVsk *c) { return (PartyPart *)c->party; }

// Descrambles the data area unless it is plain; false (and the record
// marked invalid) when it doesn't match its checksum.
static BOOL QVL_VskDecryptCheck(BoxVsk *c) {
  if (c->flags & FLAG_DATA_PLAIN) return TRUE;
  QVL_CryptoRun(c->data, VSK_DATA_AREA, c->checksum);
  // The bytes are plain from here on with no flag to say so. The caller must therefore finish with
  // QVL_VskEncryptForce even after FALSE, or the next access would scramble them instead.
  if (QVL_CryptoGenKey(c->data, VSK_DATA_AREA) != c->checksum) {
    c->flags |= FLAG_INVALID;
    return FALSE;
  }
  // Stored again with a matching checksum, a record once found damaged
  // still takes no writes.
  return (c->flags & FLAG_INVALID) == 0;
}

static void QVL_VskEncryptForce(BoxVsk *c) {
  if (c->flags & FLAG_DATA_PLAIN) return;
  // The sum must be taken before the run, while the bytes are plain. A changed byte changes the
  // seed too, so the whole area may look different after one small write.
  c->checksum = QVL_CryptoGenKey(c->data, VSK_DATA_AREA);
  QVL_CryptoRun(c->data, VSK_DATA_AREA, c->checksum);
}

static BOOL VoskParty_VskDecryptCheck(PartyVsk *c) {
  if (c->box.flags & FLAG_PARTY_PLAIN) return TRUE;
  // The party part uses the personality value as its seed; the result returned is that of the data
  // area alone.
  QVL_CryptoRun(c->party, VSK_PARTY_PART, c->box.pid);
  return QVL_VskDecryptCheck(&c->box);
}

static void VoskParty_VskEncrypt(PartyVsk *c) {
  if (c->box.flags & FLAG_PARTY_PLAIN) return;
  QVL_CryptoRun(c->party, VSK_PARTY_PART, c->box.pid);
  QVL_VskEncryptForce(&c->box);
}

// Opens the data area for a series of accesses. TRUE means this call opened it; FALSE means it was
// open already, and passing that on to QVL_VskReEncrypt leaves it open for the outer caller.
BOOL QVL_VskDecrypt(BoxVsk *c) {
  if (c->flags & FLAG_DATA_PLAIN) return FALSE;
  c->flags |= FLAG_DATA_PLAIN;
  QVL_CryptoRun(c->data, VSK_DATA_AREA, c->checksum);
  return TRUE;
}

BOOL QVL_VskReEncrypt(BoxVsk *c, BOOL token) {
  if (!(c->flags & FLAG_DATA_PLAIN) || token != TRUE) return FALSE;
  // The flag has to go first, because QVL_VskEncryptForce does nothing while it is set.
  c->flags &= ~FLAG_DATA_PLAIN;
  QVL_VskEncryptForce(c);
  return TRUE;
}

BOOL VoskParty_DecryptVsk(PartyVsk *c) {
  if (c->box.flags & FLAG_PARTY_PLAIN) return FALSE;
  // Both areas are descrambled on the strength of the party flag alone, so the data area must
  // still be scrambled when that flag is clear.
  c->box.flags |= FLAG_PARTY_PLAIN | FLAG_DATA_PLAIN;
  QVL_CryptoRun(c->party, VSK_PARTY_PART, c->box.pid);
  QVL_CryptoRun(c->box.data, VSK_DATA_AREA, c->box.checksum);
  return TRUE;
}

BOOL VoskParty_EncryptVsk(PartyVsk *c, BOOL token) {
  if (!(c->box.flags & FLAG_PARTY_PLAIN) || token != TRUE) return FALSE;
  // Both flags are cleared before QVL_VskEncryptForce, which would otherwise return early and
  // leave the data area plain without a flag.
  c->box.flags &= ~(FLAG_PARTY_PLAIN | FLAG_DATA_PLAIN);
  QVL_CryptoRun(c->party, VSK_PARTY_PART, c->box.pid);
  QVL_VskEncryptForce(&c->box);
  return TRUE;
}

// ---------------------------------------------------------------- sizes and views

u32 QVL_GetVskRawSize(void) { return BOXVSK_SIZE; }
u32 VoskParty_GetVskRawSize(void) { return PARTYVSK_SIZE; }
BoxVsk *VoskParty_GetBoxVsk(PartyVsk *c) { return &c->box; }
BoxVsk *VoskParty_ToBoxVsk(PartyVsk *c) { return &c->box; }
// Copies the bytes as they stand, flags included, so an open record gives an open copy. The two
// may overlap.
void copyPartyVsk(const PartyVsk *source, PartyVsk *destination) { std::memmove(destination, source, PARTYVSK_SIZE); }

// Zero bytes sum to 0, so the zero checksum already fits and is the seed as well. The result is a
// valid empty record at rest.
void QVL_VskInit(BoxVsk *c) {
  std::memset(c, 0, BOXVSK_SIZE);
  QVL_CryptoRun(c->data, VSK_DATA_AREA, 0);
}

// The party part is run with seed 0 because the cleared personality value is 0.
void VoskParty_ClearVsk(PartyVsk *c) {
  std::memset(c, 0, PARTYVSK_SIZE);
  QVL_CryptoRun(c->box.data, VSK_DATA_AREA, 0);
  QVL_CryptoRun(c->party, VSK_PARTY_PART, 0);
}

// ---------------------------------------------------------------- names

// The species' default name, all terminators when the names aren't open.
static void DefaultName(u32 species, u16 *out) {
  // Filled beforehand so that a short name is followed by terminators and an unopened name table
  // gives an empty name.
  for (u32 i = 0; i < VSK_NAME_CHARS; i++) out[i] = CHAR_EOM;
  if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadRawStr(g_QVLSpeciesNamesResident, species, out, VSK_NAME_CHARS);
}

// Equal up to the terminator, within `count` characters.
static BOOL NamesEqual(const u16 *a, const u16 *b, u32 count) {
  for (u32 i = 0; i < count; i++) {
    if (a[i] != b[i]) return FALSE;
    if (a[i] == CHAR_EOM) return TRUE;
  }
  // Names that fill all the places without a terminator count as equal.
  return TRUE;
}

// On a plain data area.
static BOOL IsNicknamedPlain(BoxVsk *c) {
  u16 name[VSK_NAME_CHARS];
  DefaultName(B0(c)->species, name);
  return !NamesEqual(B2(c)->nickname, name, VSK_NAME_CHARS);
}

// Compares with the species' default name afresh and does not consult the stored nickname mark.
// While the name table isn't open the default is empty, so a name with characters in it counts as
// a nickname.
BOOL QVL_VskIsNicknamed(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  BOOL nicknamed = IsNicknamedPlain(c);
  QVL_VskReEncrypt(c, token);
  return nicknamed;
}

// Serves both kinds of name; `count` must not exceed VSK_NAME_CHARS, or the temporary array
// overflows.
static void NameToBuffer(const u16 *chars, u32 count, QJL_StrBuf *buf) {
  u16 tmp[VSK_NAME_CHARS + 1];
  std::memcpy(tmp, chars, count * 2);
  tmp[count] = CHAR_EOM;  // a damaged name without its terminator stops here
  QJL_StrBufLoadString(buf, tmp);
}

// ---------------------------------------------------------------- parameters

static u32 Read32(const void *value) {
  u32 v = 0;
  // Reads four bytes whatever the parameter's width, so callers must point at a full u32 even for
  // a byte field. A null pointer gives 0.
  if (value) std::memcpy(&v, value, 4);
  return v;
}

// Turns a ribbon's number into a word and a bit: 130 becomes bit 10 of the first word in block 2.
// On FALSE the outputs are left unset, and the caller goes on to its switch.
static u32 Ribbon(u32 parameter, BoxVsk *c, u32 **word, u32 *bit) {
  if (parameter >= 25 && parameter <= 53) {
    *word = &B0(c)->ribbons;
    *bit = parameter - 25;
  } else if (parameter >= 77 && parameter <= 108) {
    *word = &B1(c)->ribbons;
    *bit = parameter - 77;
  } else if (parameter >= 120 && parameter <= 140) {
    *word = &B2(c)->ribbons[0];
    *bit = parameter - 120;
  } else {
    return FALSE;
  }
  return TRUE;
}

// The sex from species, stored form and personality value, stored again.
static u32 RefreshSex(BoxVsk *c) {
  Block1 *b1 = B1(c);
  u32 sex = QVL_UtilDeriveVskSex(B0(c)->species, b1->formBits >> 3, c->pid);
  // Clears bits 1 and 2 alone, keeping the form and bit 0 beside them.
  b1->formBits = (u8)((b1->formBits & ~6u) | (sex & 3) << 1);
  return sex;
}

static u32 IvOf(u32 word, u32 stat) { return (word >> (5 * stat)) & 31; }

// Expects a plain data area. A record marked invalid reads as an egg with a substitute name, while
// the other fields still give their stored bytes. Unknown numbers give 0.
static u32 QVL_VskGetParamCore(BoxVsk *c, u32 p, void *out) {
  Block0 *b0 = B0(c);
  Block1 *b1 = B1(c);
  Block2 *b2 = B2(c);
  Block3 *b3 = B3(c);
  const BOOL invalid = (c->flags & FLAG_INVALID) != 0;
  u32 *word;
  u32 bit;
  if (Ribbon(p, c, &word, &bit)) return (word[bit / 32] >> (bit % 32)) & 1;
  switch (p) {
  case 0: return c->pid;
  case 1: return c->flags & 1;
  case 2: return (c->flags >> 1) & 1;
  case 3: return (c->flags >> 2) & 1;
  case 4: return c->checksum;
  case 5: return invalid ? (u32)SPECIES_EGG : b0->species;
  // A stored item number beyond the last known one reads as no item; the stored bytes stay
  // unchanged.
  case 6: return b0->item > ITEM_LAST ? 0 : b0->item;
  case 7: return b0->trainerId;
  case 8: return b0->experience;
  case 9: return b0->friendship;
  case 10: return b0->ability;
  case 11: return b0->markings;
  case 12: return b0->language;
  case 13: case 14: case 15: case 16: case 17: case 18: return b0->effort[p - 13];
  case 19: case 20: case 21: case 22: case 23: case 24: return b0->condition[p - 19];
  case 54: case 55: case 56: case 57: return b1->moves[p - 54];
  case 58: case 59: case 60: case 61: return b1->pp[p - 58];
  case 62: case 63: case 64: case 65: return b1->raises[p - 62];
  case 66: case 67: case 68: case 69: {
    u32 move = b1->moves[p - 66];
    // An empty move slot has no maximum and is not looked up.
    return move ? QVL_MoveGetMaxPP(move, b1->raises[p - 66]) : 0;
  }
  case 70: case 71: case 72: case 73: case 74: case 75: return IvOf(b1->ivWord, p - 70);
  case 76: case 170: return invalid ? 1 : (b1->ivWord >> 30) & 1;
  case 117: return b1->ivWord >> 31;
  case 109: return b1->formBits & 1;
  case 110: {
    u32 sex = RefreshSex(c);
    // The stored checksum follows the bytes as they now are.
    c->checksum = QVL_CryptoGenKey(c->data, VSK_DATA_AREA);
    return sex;
  }
  case 111: return b1->formBits >> 3;
  case 112: return b1->nature;
  case 113: return b1->extraBits & 1;
  case 178: return (b1->extraBits >> 1) & 1;
  case 114: return b1->value114;
  case 115:
    if (!out) return 0;
    if (invalid) {
      if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, SPECIES_BAD_NAME, (QJL_StrBuf *)out);
      else QJL_StrBufClear((QJL_StrBuf *)out);
    } else {
      NameToBuffer(b2->nickname, VSK_NAME_CHARS, (QJL_StrBuf *)out);
    }
    return 0;
  case 116:
    if (!out) return 0;
    if (invalid) DefaultName(SPECIES_BAD_NAME, (u16 *)out);
    else std::memcpy(out, b2->nickname, VSK_NAME_CHARS * 2);
    return 0;
  case 118: return b2->byte118;
  case 119: return b2->version;
  case 141:
    if (out) NameToBuffer(b3->trainerName, VSK_TRAINER_CHARS, (QJL_StrBuf *)out);
    return 0;
  case 142:
    if (out) std::memcpy(out, b3->trainerName, VSK_TRAINER_CHARS * 2);
    return 0;
  case 143: case 144: case 145: return b3->eggDate[p - 143];
  case 146: case 147: case 148: return b3->metDate[p - 146];
  case 149: return b3->eggPlace;
  case 150: return b3->metPlace;
  case 151: return b3->virus;
  case 152: return b3->ball;
  case 153: return b3->metLevel & 0x7F;
  case 154: return b3->metLevel >> 7;
  case 155: return b3->byte155;
  case 156: return b3->byte156;
  case 179: return b3->fame;
  // A box record stores no level, so it is worked out from the experience. A party record answers
  // 158 from its own part before reaching this.
  case 158: return CalcLevelByExp(b0->species, b1->formBits >> 3, b0->experience);
  case 169: return b0->species != 0;
  case 171:
    // An empty record gives 0 even when it is marked invalid or as an egg.
    if (b0->species == 0) return 0;
    return invalid || ((b1->ivWord >> 30) & 1) ? (u32)SPECIES_EGG : b0->species;
  // The six values come in stored order, with speed fourth; setting the same number takes creation
  // order, with speed last.
  case 172: return b1->ivWord & 0x3FFFFFFF;
  // Gives 0 for species 29 and 32 while the nickname mark is clear, and 1 in all other cases.
  case 173: return (b0->species == 29 || b0->species == 32) && !(b1->ivWord >> 31) ? 0 : 1;
  case 174: case 175:
    // For this pairing of species and ability both types follow the held item, so 174 and 175 give
    // the same answer.
    if (b0->species == SPECIES_TYPE_FROM_ITEM && b0->ability == ABILITY_TYPE_FROM_ITEM)
      return QVL_ItemGetVraediaPlateType(b0->item);
    return QVL_PersonalGetParamSingle(b0->species, b1->formBits >> 3, p == 174 ? PERSONAL_TYPE_1 : PERSONAL_TYPE_2);
  default: return 0;
  }
}

// Keeps the egg and nickname marks in the top two bits. The values are not masked here, so each
// must already be below 32.
static void SetIvs(Block1 *b1, const u32 iv[6]) {
  b1->ivWord = (b1->ivWord & 0xC0000000u) | iv[0] | iv[1] << 5 | iv[2] << 10 | iv[3] << 15 | iv[4] << 20 | iv[5] << 25;
}

static void SetIv(Block1 *b1, u32 stat, u32 v) {
  b1->ivWord = (b1->ivWord & ~(31u << (5 * stat))) | (v & 31) << (5 * stat);
}

// Expects a plain data area and leaves checksum and scrambling to the caller. Numbers with no
// case, such as 66 to 69 or 158, are ignored because those values are derived.
static void QVL_VskSetParamCore(BoxVsk *c, u32 p, const void *value) {
  Block0 *b0 = B0(c);
  Block1 *b1 = B1(c);
  Block2 *b2 = B2(c);
  Block3 *b3 = B3(c);
  u32 *word;
  u32 bit;
  // The name parameters point at text or a string buffer, so nothing is read from them as a
  // number.
  const u32 v = p == 115 || p == 116 || p == 141 || p == 142 || p == 176 || p == 177 ? 0 : Read32(value);
  if (Ribbon(p, c, &word, &bit)) {
    if (v) word[bit / 32] |= 1u << (bit % 32);
    else word[bit / 32] &= ~(1u << (bit % 32));
    return;
  }
  switch (p) {
  case 0: c->pid = v; break;
  case 1: case 2: case 3: c->flags = (u16)((c->flags & ~(1u << (p - 1))) | (v & 1) << (p - 1)); break;
  case 4: c->checksum = (u16)v; break;
  case 5: b0->species = (u16)v; break;
  case 6:
    // An item number out of range leaves the present item in place instead of clearing it.
    if (v <= ITEM_LAST) b0->item = (u16)v;
    break;
  case 7: b0->trainerId = v; break;
  case 8: b0->experience = v; break;
  case 9: b0->friendship = (u8)v; break;
  case 10: b0->ability = (u8)v; break;
  case 11: b0->markings = (u8)v; break;
  case 12: b0->language = (u8)v; break;
  case 13: case 14: case 15: case 16: case 17: case 18: {
    u32 sum = 0;
    for (u8 e : b0->effort) sum += e;
    const u32 old = b0->effort[p - 13];
    // All six efforts share one total, and a raise is cut to what is left of it. With a sum of
    // 500, setting an effort from 8 to 50 asks for 42 but has room for 10, so 18 is stored.
    // Lowering is not limited, and a sum already at the total leaves room 0.
    const u32 room = sum < EV_TOTAL ? EV_TOTAL - sum : 0;
    u32 nv = v;
    if (nv > old && nv - old > room) nv = old + room;
    b0->effort[p - 13] = (u8)(nv > EV_MAX ? EV_MAX : nv);
    break;
  }
  case 19: case 20: case 21: case 22: case 23: case 24: b0->condition[p - 19] = (u8)v; break;
  case 54: case 55: case 56: case 57: b1->moves[p - 54] = (u16)v; break;
  case 58: case 59: case 60: case 61: b1->pp[p - 58] = (u8)v; break;
  case 62: case 63: case 64: case 65: b1->raises[p - 62] = (u8)v; break;
  case 70: case 71: case 72: case 73: case 74: case 75: SetIv(b1, p - 70, v); break;
  case 76: b1->ivWord = (b1->ivWord & ~(1u << 30)) | (v & 1) << 30; break;
  case 109: b1->formBits = (u8)((b1->formBits & ~1u) | (v & 1)); break;
  case 110: RefreshSex(c); break;
  case 111: b1->formBits = (u8)((b1->formBits & 7) | (v & 31) << 3); break;
  case 112: b1->nature = (u8)v; break;
  case 113: b1->extraBits = (u16)((b1->extraBits & ~1u) | (v & 1)); break;
  case 178: b1->extraBits = (u16)((b1->extraBits & ~2u) | (v & 1) << 1); break;
  case 114: b1->value114 = v; break;
  case 115: case 116: case 176: case 177: {
    if (!value) break;
    // The places after the terminator hold terminators, not what was there.
    u16 name[VSK_NAME_CHARS];
    for (u16 &ch : name) ch = CHAR_EOM;
    if (p == 115 || p == 176) QJL_StrBufStoreString((const QJL_StrBuf *)value, name, VSK_NAME_CHARS);
    else wcharsncpy((const u16 *)value, name, VSK_NAME_CHARS);
    std::memcpy(b2->nickname, name, sizeof name);
    // 115 and 116 compare the new name with the species' default and store the nickname mark, so
    // the species must be set first. 176 and 177 change the name and leave the mark alone.
    if (p == 115 || p == 116) b1->ivWord = (b1->ivWord & 0x7FFFFFFFu) | (u32)IsNicknamedPlain(c) << 31;
    break;
  }
  case 118: b2->byte118 = (u8)v; break;
  case 119: b2->version = (u8)v; break;
  case 141: case 142:
    if (!value) break;
    if (p == 141) QJL_StrBufStoreString((const QJL_StrBuf *)value, b3->trainerName, VSK_TRAINER_CHARS);
    else wcharsncpy((const u16 *)value, b3->trainerName, VSK_TRAINER_CHARS);
    break;
  case 143: case 144: case 145: b3->eggDate[p - 143] = (u8)v; break;
  case 146: case 147: case 148: b3->metDate[p - 146] = (u8)v; break;
  case 149: b3->eggPlace = (u16)v; break;
  case 150: b3->metPlace = (u16)v; break;
  case 151: b3->virus = (u8)v; break;
  case 152: b3->ball = (u8)v; break;
  case 153: b3->metLevel = (u8)((b3->metLevel & 0x80) | (v & 0x7F)); break;
  case 154: b3->metLevel = (u8)((b3->metLevel & 0x7F) | (v & 1) << 7); break;
  case 155: b3->byte155 = (u8)v; break;
  case 156: b3->byte156 = (u8)v; break;
  case 179: b3->fame = (u8)v; break;
  case 172: {
    // Creation order: hit points, attack, defence, special attack, special
    // defence, speed; stored with speed fourth.
    const u32 iv[6] = {IvOf(v, 0), IvOf(v, 1), IvOf(v, 2), IvOf(v, 5), IvOf(v, 3), IvOf(v, 4)};
    SetIvs(b1, iv);
    break;
  }
  default: break;
  }
}

static BOOL IsPartyParameter(u32 p) { return p >= 157 && p <= 168; }

// Answers the party numbers from the party part and passes the rest to the data area. Both areas
// must be plain.
static u32 VoskParty_GetParamCore(PartyVsk *c, u32 p, void *out) {
  PartyPart *pp = PP(c);
  switch (p) {
  case 157: return pp->status;
  case 158: return pp->level;
  case 159: return pp->byte159;
  case 160: return pp->hp;
  case 161: case 162: case 163: case 164: case 165: case 166: return pp->stats[p - 161];
  case 167:
    if (out) std::memcpy(out, pp->mail, VSK_MAIL_SIZE);
    return 1;
  case 168: return 1;
  default: return QVL_VskGetParamCore(&c->box, p, out);
  }
}

static void VoskParty_SetParamCore(PartyVsk *c, u32 p, const void *value) {
  PartyPart *pp = PP(c);
  const u32 v = p == 167 ? 0 : Read32(value);
  switch (p) {
  case 157: pp->status = v; break;
  case 158: pp->level = (u8)v; break;
  case 159: pp->byte159 = (u8)v; break;
  case 160: pp->hp = (u16)v; break;
  case 161: case 162: case 163: case 164: case 165: case 166: pp->stats[p - 161] = (u16)v; break;
  case 167:
    if (value) std::memcpy(pp->mail, value, VSK_MAIL_SIZE);
    break;
  case 168: break;
  default: QVL_VskSetParamCore(&c->box, p, value); break;
  }
}

// Even a read writes to the record, as it is descrambled and scrambled in place. The check's
// result is not needed here, because a failure sets the invalid flag that the core function looks
// at.
u32 QVL_VskGetParam(BoxVsk *c, u32 p, void *out) {
  QVL_VskDecryptCheck(c);
  // Party values read as 0 from a box record, except the level, which can be derived.
  u32 r = IsPartyParameter(p) && p != 158 ? 0 : QVL_VskGetParamCore(c, p, out);
  QVL_VskEncryptForce(c);
  return r;
}

// A write to a damaged record or to a party parameter is dropped without notice, but the area
// still has to be scrambled again.
void QVL_VskSetParam(BoxVsk *c, u32 p, const void *value) {
  if (QVL_VskDecryptCheck(c) && !IsPartyParameter(p)) QVL_VskSetParamCore(c, p, value);
  QVL_VskEncryptForce(c);
}

u32 VoskParty_GetParam(PartyVsk *c, u32 p, void *out) {
  VoskParty_VskDecryptCheck(c);
  u32 r = VoskParty_GetParamCore(c, p, out);
  VoskParty_VskEncrypt(c);
  return r;
}

void VoskParty_SetParam(PartyVsk *c, u32 p, const void *value) {
  if (VoskParty_VskDecryptCheck(c)) VoskParty_SetParamCore(c, p, value);
  VoskParty_VskEncrypt(c);
}

static u32 Clamp(s64 v, s64 lo, s64 hi) { return (u32)(v < lo ? lo : v > hi ? hi : v); }

// On a plain data area.
static void AddParamPlain(BoxVsk *c, u32 p, s32 amount) {
  Block0 *b0 = B0(c);
  Block1 *b1 = B1(c);
  switch (p) {
  case 8: {
    const u32 form = b1->formBits >> 3;
    // The sum is made in 64 bits so that a loss can't wrap: 100 experience less 200 is -100 and
    // becomes 0. The upper limit is the experience for LEVEL_MAX at this species and form.
    b0->experience = Clamp((s64)b0->experience + amount, 0, QVL_UtilGetVskLvExp(b0->species, form, LEVEL_MAX));
    break;
  }
  case 9: b0->friendship = (u8)Clamp((s64)b0->friendship + amount, 0, 255); break;
  case 19: case 20: case 21: case 22: case 23: case 24:
    b0->condition[p - 19] = (u8)Clamp((s64)b0->condition[p - 19] + amount, 0, 255);
    break;
  case 58: case 59: case 60: case 61: {
    const u32 s = p - 58;
    // An empty move slot has maximum 0, so its points end at 0 whatever the amount.
    const u32 max = b1->moves[s] ? QVL_MoveGetMaxPP(b1->moves[s], b1->raises[s]) : 0;
    b1->pp[s] = (u8)Clamp((s64)b1->pp[s] + amount, 0, max);
    break;
  }
  case 62: case 63: case 64: case 65: b1->raises[p - 62] = (u8)Clamp((s64)b1->raises[p - 62] + amount, 0, 3); break;
  default: break;
  }
}

// Does no descrambling of its own: the data area must be plain when this is called, as it is
// within setVskBattleData.
void QVL_VskAddParam(BoxVsk *c, u32 p, s32 amount) { AddParamPlain(c, p, amount); }

static void writeVskBattleData(PartyVsk *c, u32 p, s32 amount) {
  // Hit points stay between 0 and the stored maximum: 20 less 30 gives 0. Amounts for the other
  // party parameters are ignored.
  if (p == 160) {
    PartyPart *pp = PP(c);
    pp->hp = (u16)Clamp((s64)pp->hp + amount, 0, pp->stats[0]);
  } else if (!IsPartyParameter(p)) {
    QVL_VskAddParam(&c->box, p, amount);
  }
}

void setVskBattleData(PartyVsk *c, u32 p, s32 amount) {
  if (VoskParty_VskDecryptCheck(c)) writeVskBattleData(c, p, amount);
  VoskParty_VskEncrypt(c);
}

BOOL VoskParty_CheckAnyRibbon(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  // Tests whole words, including bits that no ribbon parameter reaches.
  BOOL any = B0(c)->ribbons || B1(c)->ribbons || B2(c)->ribbons[0] || B2(c)->ribbons[1];
  QVL_VskReEncrypt(c, token);
  return any;
}

u32 GetStatusCond(PartyVsk *c) { return VoskParty_GetParam(c, 157, nullptr); }
void VoskParty_SetStatusCond(PartyVsk *c, u32 code) { VoskParty_SetParam(c, 157, &code); }

// ---------------------------------------------------------------- creation

void QVL_CreateVsk(BoxVsk *c, u16 species, u16 level, u64 trainerId, u32 ivs, u64 pidArg) {
  QVL_VskInit(c);
  // The record stays open until the end, so the calls below work on plain bytes and the checksum
  // is computed once, at the close.
  BOOL token = QVL_VskDecrypt(c);
  u32 pid;
  // The order of the random draws matters: personality value, then trainer number, then the later
  // values. Moving one changes which creature a given generator state produces.
  if (pidArg == VSK_PID_RANDOM) {
    pid = QJL_RandomLC(0);
    (void)QJL_RandomMT();
  } else if (pidArg == VSK_PID_FROM_TRAINER) {
    pid = (u32)trainerId;
  } else {
    pid = (u32)pidArg;
  }
  // The personality value goes in first because it decides where the blocks lie. The data area is
  // still all zeros, so the change of order misplaces nothing.
  QVL_VskSetParam(c, 0, &pid);
  u32 tid;
  if (trainerId == VSK_TID_RANDOM) {
    tid = QJL_RandomLC(0);
  } else if (trainerId == VSK_TID_NOT_RARE) {
    // Starts just above the personality value and counts up, wrapping past the top, until the pair
    // no longer tests as rare.
    tid = pid + 1;
    while (QVL_UtilPIDIsRare(tid, pid)) tid++;
  } else {
    tid = (u32)trainerId;
  }
  QVL_VskSetParam(c, 7, &tid);
  u32 v = GAME_LANGUAGE;
  QVL_VskSetParam(c, 12, &v);
  v = species;
  QVL_VskSetParam(c, 5, &v);
  u16 name[VSK_NAME_CHARS];
  // The species is already stored, so setting its default name leaves the nickname mark clear.
  DefaultName(species, name);
  QVL_VskSetParam(c, 116, name);
  v = QVL_UtilGetVskLvExp(species, 0, level);
  QVL_VskSetParam(c, 8, &v);
  v = QVL_PersonalGetParamSingle(species, 0, PERSONAL_FRIENDSHIP);
  QVL_VskSetParam(c, 9, &v);
  v = level;
  QVL_VskSetParam(c, 153, &v);
  v = kEditionId;
  QVL_VskSetParam(c, 119, &v);
  v = BALL_DEFAULT;
  QVL_VskSetParam(c, 152, &v);
  // Creation order: hit points, attack, defence, special attack, special
  // defence, speed.
  static const u32 kCreationParams[6] = {70, 71, 72, 74, 75, 73};
  // The fourth packed value is special attack and goes to parameter 74, while the sixth, speed,
  // goes to 73.
  for (u32 i = 0; i < 6; i++) {
    v = ivs == VSK_IVS_RANDOM ? QJL_RandomMTRange(32) : IvOf(ivs, i);
    QVL_VskSetParam(c, kCreationParams[i], &v);
  }
  // Bit 16 of the personality value selects the second ability if the species has one: 0x12345 has
  // the bit set, 0x2345 does not.
  v = QVL_PersonalGetParamSingle(species, 0, PERSONAL_ABILITY_1);
  if (QVL_PersonalGetParamSingle(species, 0, PERSONAL_ABILITY_2) != 0 && (pid & 0x10000))
    v = QVL_PersonalGetParamSingle(species, 0, PERSONAL_ABILITY_2);
  QVL_VskSetParam(c, 10, &v);
  // The value is ignored; the call derives the sex from the species, form and personality value,
  // which must all be in place by now.
  QVL_VskSetParam(c, 110, nullptr);
  v = QJL_RandomLC(25);
  QVL_VskSetParam(c, 112, &v);
  QVL_UtilVskSetDefaultMoves(c);
  QVL_VskReEncrypt(c, token);
}

void QVL_CreateTempVsk(BoxVsk *c, u16 species, u16 level, u64 trainerId) {
  QVL_CreateVsk(c, species, level, trainerId, VSK_IVS_RANDOM, VSK_PID_RANDOM);
}

void VoskParty_CreateVsk(PartyVsk *c, u16 species, u16 level, u64 trainerId, u32 ivs, u64 pid) {
  VoskParty_ClearVsk(c);
  QVL_CreateVsk(&c->box, species, level, trainerId, ivs, pid);
  // The party part was cleared under seed 0. The first run makes it plain and the second scrambles
  // it with the new personality value, which the calls below will use to descramble it.
  QVL_CryptoRun(c->party, VSK_PARTY_PART, 0);
  QVL_CryptoRun(c->party, VSK_PARTY_PART, c->box.pid);
  u32 v = level;
  VoskParty_SetParam(c, 158, &v);
  // Parameter 167 copies the bytes into the party part, so the mail can be freed right after the
  // call.
  MailData *mail = CreateMailData(0);
  VoskParty_SetParam(c, 167, mail);
  QJL_HeapFree(mail);
  VoskParty_RecalcStats(c);
}

void VoskParty_CreateTempVsk(PartyVsk *c, u16 species, u16 level, u64 trainerId) {
  VoskParty_CreateVsk(c, species, level, trainerId, VSK_IVS_RANDOM, VSK_PID_RANDOM);
}

// The new record passes to the caller, who has to free it.
PartyVsk *VoskParty_NewVsk(u16 species, u16 level, u64 trainerId, u32 ivs, u64 pid, HeapID heap) {
  PartyVsk *c = (PartyVsk *)QJL_HeapAlloc(heap, PARTYVSK_SIZE, TRUE);
  VoskParty_CreateVsk(c, species, level, trainerId, ivs, pid);
  return c;
}

PartyVsk *VoskParty_NewTempVsk(u16 species, u16 level, u64 trainerId, HeapID heap) {
  return VoskParty_NewVsk(species, level, trainerId, VSK_IVS_RANDOM, VSK_PID_RANDOM, heap);
}

PartyVsk *boxVskRegenToPartyVsk(BoxVsk *box, HeapID heap) {
  // Opened once for the three reads. The level is the one derived from the experience, as a box
  // record holds none.
  BOOL token = QVL_VskDecrypt(box);
  const u32 species = QVL_VskGetParam(box, 5, nullptr);
  const u32 level = QVL_VskGetParam(box, 158, nullptr);
  const u32 tid = QVL_VskGetParam(box, 7, nullptr);
  PartyVsk *c = VoskParty_NewTempVsk((u16)species, (u16)level, tid, heap);
  QVL_VskReEncrypt(box, token);
  // Copied after the box is closed again, so that a box that came in scrambled is copied scrambled
  // with its matching checksum. This replaces the temporary creature's data and personality value.
  std::memcpy(&c->box, box, BOXVSK_SIZE);
  // The party part keeps nothing of the temporary creature.
  std::memset(c->party, 0, VSK_PARTY_PART);
  // The zeroed part must be scrambled with the copied personality value, or the next set call
  // would turn the zeros into noise when it descrambles them.
  QVL_CryptoRun(c->party, VSK_PARTY_PART, c->box.pid);
  const u32 zero = 0;
  VoskParty_SetParam(c, 157, &zero);
  VoskParty_SetParam(c, 160, &zero);
  VoskParty_SetParam(c, 161, &zero);
  MailData *mail = CreateMailData(heap);
  VoskParty_SetParam(c, 167, mail);
  QJL_HeapFree(mail);
  VoskParty_RecalcStats(c);
  return c;
}

} // namespace QZ_NS
