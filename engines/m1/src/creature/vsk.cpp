// The creature record: numbered parameters over a data area kept scrambled
// with its own checksum and a party part scrambled with the personality
// value; records open only while a caller works on them.
#include "m1/vsk.h"

#include <cstdio>
#include <cstdint>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/std.h"
#include "m1/strbuf.h"

namespace QZ_NS {

// Reads and writes numbered values of a creature record, unscrambling the data before an access
// and scrambling it afterwards. A get or set runs the check routine, which opens a closed record
// and compares its checksum, then a core routine working on the four sub-blocks, then the force
// routine, which stores a new sum and closes it. The party record wraps the box record and sends
// ids 157 to 168 to its battle part, keyed by the personality value. A caller with several
// accesses opens the record first; the open flags then stop the inner steps from running the
// scrambling again until the token is handed back.
enum : u32 {
  FLAG_PARTY_OPEN = 1,
  FLAG_DATA_OPEN = 2,
  // Stays set after the record is closed. Closing stores a fresh sum over the damaged data, so a
  // later check would pass and this flag is what still marks the record.
  FLAG_BAD = 4,
  EFFORT_TOTAL = 510,
  EFFORT_MAX = 255,
  SPECIES_TYPE_FROM_ITEM = 493,
  ABILITY_TYPE_FROM_ITEM = 121,
  ORDER_ROWS = 32,
  CHAR_END = 0xFFFF,
};

// Byte k of row (personality >> 13) & 31 is where sub-block k lies.
QZ_MACHDATA static u8 blockShufLUT[ORDER_ROWS][4];
QZ_ASSET(QZ_GAME_CODE, "vsk_blockShufLUT", blockShufLUT, "u8")

struct BlockA {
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
struct BlockB {
  u16 moves[4];
  u8 pp[4];
  u8 ppUps[4];
  u32 ivWord;  // 5 bits a stat, bit 30 egg, bit 31 nicknamed
  u32 ribbons;
  u8 formBits;  // bit 0 fateful encounter, 1-2 sex, 3-7 form
  u8 nature;
  u16 hiddenAbility;
  u32 value114;
};
struct BlockC {
  u16 nickname[VSK_NAME_CHARS];
  u8 byte118;
  u8 origin;
  u8 ribbons[8];
};
struct BlockD {
  u16 trainerName[VSK_TRAINER_CHARS];
  u8 eggDate[3];
  u8 metDate[3];
  u16 eggPlace;
  u16 metPlace;
  u8 virus;
  u8 ball;
  u8 metLevel;  // bit 7 the owner's sex
  u8 encounter;
  u16 value156;
};
// Scrambled apart from the four sub-blocks, with the personality value as seed and no checksum of
// its own.
struct BattlePart {
  u32 status;
  u8 level;
  u8 byte159;
  u16 hp;
  u16 stats[6];  // maximum HP, Attack, Defence, Speed, Sp. Attack, Sp. Defence
  u8 mail[VSK_MAIL_SIZE];
  u8 unused[8];
};
// The sub-blocks are overlaid on the data area at offsets from the order table, so a change of
// size would make them overlap. The sizes also fix the name lengths: 32 bytes less 10 leave 11
// characters for the nickname, and 32 less 16 leave 8 for the trainer name.
static_assert(sizeof(BlockA) == 32 && sizeof(BlockB) == 32 && sizeof(BlockC) == 32 && sizeof(BlockD) == 32,
              "the sub-blocks");
static_assert(sizeof(BattlePart) == VSK_PARTY_PART, "the battle part");

// ---------------------------------------------------------------- scrambling

void QVL_CryptoRun(void *data, u32 size, u32 seed) {
  u8 *p = (u8 *)data;
  u32 state = seed;
  for (u32 i = 0; i + 1 < size; i += 2) {
    const u16 k = crypt_SAV_BVideo_MG_misc_data(&state);
    p[i] ^= (u8)k;
    p[i + 1] ^= (u8)(k >> 8);
  }
}

// Adds the area up as little-endian 16-bit words and lets the sum wrap at 65536. It must run over
// the plain data, because the result is also the seed that scrambles it.
u16 QVL_CryptoGenKey(const void *data, u32 size) {
  const u8 *p = (const u8 *)data;
  u16 sum = 0;
  for (u32 i = 0; i + 1 < size; i += 2) sum = (u16)(sum + (p[i] | p[i + 1] << 8));
  return sum;
}

// A row that is no order of the four sub-blocks would place one past the
// record: it is named once and replaced by the plain order.
static const u8 *OrderRow(u32 personality) {
  // Bits 13 to 17 of the personality value pick the row: 0x6000 gives row 3, and 0x40000 wraps
  // round to row 0.
  u8 *row = blockShufLUT[(personality >> 13) & (ORDER_ROWS - 1)];
  u32 seen = 0;
  for (u32 k = 0; k < 4; k++)
    if (row[k] % VSK_BLOCK_SIZE == 0 && row[k] < VSK_DATA_AREA) seen |= 1u << (row[k] / VSK_BLOCK_SIZE);
  // Four bits are set only if the four offsets are aligned, in range and all different; a repeated
  // offset leaves another block's bit clear.
  if (seen != 0xF) {
    std::fprintf(stderr, "qzport: vsk_blockShufLUT row %u (%u %u %u %u) is no order of the four blocks; the plain order is used\n",
                 (personality >> 13) & (ORDER_ROWS - 1), row[0], row[1], row[2], row[3]);
    // The repair is written into the table itself, so the next lookup of this row passes and
    // prints nothing.
    for (u32 k = 0; k < 4; k++) row[k] = (u8)(k * VSK_BLOCK_SIZE);
  }
  return row;
}

// Finds a sub-block from the personality value alone, so it works on open and closed records
// alike; the caller has to open the data before reading through the pointer.
void *QVL_VskGetParamBlockCore(BoxVsk *record, u32 personality, u32 block) {
  return record->data + OrderRow(personality)[block & 3];
}

// These four look the order up again at each call, so a pointer from before a change of the
// personality value may no longer fit the new order.
static BlockA *A(BoxVsk *r) { return (BlockA *)QVL_VskGetParamBlockCore(r, r->pid, 0); }
static BlockB *B(BoxVsk *r) { return (BlockB *)QVL_VskGetParamBlockCore(r, r->pid, 1); }
static BlockC *C(BoxVsk *r) { return (BlockC *)QVL_VskGetParamBlockCore(r, r->pid, 2); }
static BlockD *D(BoxVsk *r) { return (BlockD *)QVL_VskGetParamBlockCore(r, r->pid, 3); }
static BattlePart *Battle(PartyVsk *r) { return (BattlePart *)r->party; }

// On a closed record this leaves the data open without setting FLAG_DATA_OPEN, even when the check
// fails, so it has to be paired with QVL_VskEncryptForce. On a record a caller holds open it
// returns TRUE without summing anything.
static BOOL QVL_VskDecryptCheck(BoxVsk *r) {
  if (r->flags & FLAG_DATA_OPEN) return TRUE;
  QVL_CryptoRun(r->data, VSK_DATA_AREA, r->checksum);
  if (QVL_CryptoGenKey(r->data, VSK_DATA_AREA) == r->checksum) return TRUE;
  r->flags |= FLAG_BAD;
  return FALSE;
}

static void QVL_VskEncryptForce(BoxVsk *r) {
  if (r->flags & FLAG_DATA_OPEN) return;
  // The sum has to be taken before the scrambling, both because it covers the plain data and
  // because it seeds the next line.
  r->checksum = QVL_CryptoGenKey(r->data, VSK_DATA_AREA);
  QVL_CryptoRun(r->data, VSK_DATA_AREA, r->checksum);
}

// Opens the party part first and then the box data, whose check gives the result.
// VoskParty_VskEncrypt is its counterpart and has to follow in either case.
static BOOL VoskParty_VskDecryptCheck(PartyVsk *r) {
  if (r->box.flags & FLAG_PARTY_OPEN) return TRUE;
  QVL_CryptoRun(r->party, VSK_PARTY_PART, r->box.pid);
  return QVL_VskDecryptCheck(&r->box);
}

static void VoskParty_VskEncrypt(PartyVsk *r) {
  if (r->box.flags & FLAG_PARTY_OPEN) return;
  QVL_CryptoRun(r->party, VSK_PARTY_PART, r->box.pid);
  QVL_VskEncryptForce(&r->box);
}

// Returns TRUE to the caller that opened the record and FALSE when it was open already. That token
// goes to QVL_VskReEncrypt, so nested users leave the closing to the outermost one.
BOOL QVL_VskDecrypt(BoxVsk *r) {
  if (r->flags & FLAG_DATA_OPEN) return FALSE;
  r->flags |= FLAG_DATA_OPEN;
  QVL_CryptoRun(r->data, VSK_DATA_AREA, r->checksum);
  return TRUE;
}

BOOL QVL_VskReEncrypt(BoxVsk *r, BOOL token) {
  if (token != TRUE || !(r->flags & FLAG_DATA_OPEN)) return FALSE;
  // The flag has to go first, since QVL_VskEncryptForce returns at once while it is set.
  r->flags &= ~FLAG_DATA_OPEN;
  QVL_VskEncryptForce(r);
  return TRUE;
}

// Opens both parts under one token. The box must not be held open through QVL_VskDecrypt on entry,
// because the data area is run here without looking at FLAG_DATA_OPEN.
BOOL VoskParty_DecryptVsk(PartyVsk *r) {
  if (r->box.flags & FLAG_PARTY_OPEN) return FALSE;
  r->box.flags |= FLAG_PARTY_OPEN | FLAG_DATA_OPEN;
  QVL_CryptoRun(r->party, VSK_PARTY_PART, r->box.pid);
  QVL_CryptoRun(r->box.data, VSK_DATA_AREA, r->box.checksum);
  return TRUE;
}

BOOL VoskParty_EncryptVsk(PartyVsk *r, BOOL token) {
  if (token != TRUE || !(r->box.flags & FLAG_PARTY_OPEN)) return FALSE;
  // Both flags are cleared together, which matches the opening and lets QVL_VskEncryptForce do its
  // work.
  r->box.flags &= ~(FLAG_PARTY_OPEN | FLAG_DATA_OPEN);
  QVL_CryptoRun(r->party, VSK_PARTY_PART, r->box.pid);
  QVL_VskEncryptForce(&r->box);
  return TRUE;
}

// ---------------------------------------------------------------- records

u32 QVL_GetVskRawSize(void) { return BOXVSK_SIZE; }
u32 VoskParty_GetVskRawSize(void) { return PARTYVSK_SIZE; }
BoxVsk *VoskParty_GetBoxVsk(PartyVsk *r) { return &r->box; }
BoxVsk *VoskParty_ToBoxVsk(PartyVsk *r) { return &r->box; }
// The move form of the copy allows source and destination to overlap. The flags travel along, so a
// copy of an open record is open too.
void copyPartyVsk(const PartyVsk *src, PartyVsk *dst) { std::memmove(dst, src, PARTYVSK_SIZE); }

void QVL_VskInit(BoxVsk *r) {
  std::memset(r, 0, BOXVSK_SIZE);
  // Zeroed data has the sum 0, which the zeroed checksum field already holds, so running the area
  // with seed 0 yields a valid closed blank record.
  QVL_CryptoRun(r->data, VSK_DATA_AREA, 0);
}

void VoskParty_ClearVsk(PartyVsk *r) {
  std::memset(r, 0, PARTYVSK_SIZE);
  QVL_CryptoRun(r->box.data, VSK_DATA_AREA, 0);
  // The personality value is 0 at this point, so 0 is the key of the party part as well.
  QVL_CryptoRun(r->party, VSK_PARTY_PART, 0);
}

// Compares up to and including the end code, so whatever follows it does not count. Two full
// arrays without an end code are equal when all their characters match.
static BOOL NamesEqual(const u16 *a, const u16 *b) {
  for (u32 i = 0; i < VSK_NAME_CHARS; i++) {
    if (a[i] != b[i]) return FALSE;
    if (a[i] == CHAR_END) return TRUE;
  }
  return TRUE;
}

// Reads the sub-blocks directly, so the data has to be open.
static BOOL DiffersFromSpeciesName(BoxVsk *r) {
  u16 name[VSK_NAME_CHARS];
  VskData_SpeciesName(A(r)->species, name);
  return !NamesEqual(C(r)->nickname, name);
}

// Ribbon ids: the word (or bytes) they live in and the bit.
static u8 *RibbonByte(BoxVsk *r, u32 id, u32 *bit) {
  u32 b;
  u8 *base;
  if (id >= 25 && id <= 53) base = (u8 *)&A(r)->ribbons, b = id - 25;
  else if (id >= 77 && id <= 108) base = (u8 *)&B(r)->ribbons, b = id - 77;
  else if (id >= 120 && id <= 140) base = C(r)->ribbons, b = id - 120;
  else return nullptr;
  *bit = b % 8;
  return base + b / 8;
}

static u32 DeriveAndStoreSex(BoxVsk *r) {
  BlockB *b = B(r);
  const u32 sex = QVL_UtilDeriveVskSex(A(r)->species, b->formBits >> 3, r->pid);
  // The mask 6 covers bits 1 and 2, so the encounter bit and the form above them are kept.
  b->formBits = (u8)((b->formBits & ~6u) | (sex & 3) << 1);
  return sex;
}

// The count must not exceed VSK_NAME_CHARS, since the local array has just one place more, for the
// terminator.
static void TextOut(const u16 *chars, u32 count, QJL_StrBuf *buf) {
  u16 text[VSK_NAME_CHARS + 1];
  std::memcpy(text, chars, count * 2);
  // A stored name without its end code stops here, whatever end the
  // string buffers were given.
  text[count] = QJL_StrBufGetTerminator();
  QJL_StrBufLoadString(buf, text);
}

// Expects open data. It tries the id ranges first and then the single ids; an unknown id reads as
// 0.
static u32 QVL_VskGetParamCore(BoxVsk *r, u32 id, void *buffer) {
  BlockA *a = A(r);
  BlockB *b = B(r);
  BlockC *c = C(r);
  BlockD *d = D(r);
  const BOOL bad = (r->flags & FLAG_BAD) != 0;
  const u32 form = b->formBits >> 3;
  u32 bit;
  // These ids deliver text through the buffer and have no value to return, so without a buffer
  // there is nothing to do.
  if (!buffer && (id == 115 || id == 116 || id == 141 || id == 142)) return 0;
  if (u8 *rb = RibbonByte(r, id, &bit)) return (*rb >> bit) & 1;
  if (id >= 13 && id <= 18) return a->effort[id - 13];
  if (id >= 19 && id <= 24) return a->condition[id - 19];
  if (id >= 54 && id <= 57) return b->moves[id - 54];
  if (id >= 58 && id <= 61) return b->pp[id - 58];
  if (id >= 62 && id <= 65) return b->ppUps[id - 62];
  // The maximum is worked out from the move and its PP-ups; an empty slot gives 0 without asking
  // the move data.
  if (id >= 66 && id <= 69) return b->moves[id - 66] ? QVL_MoveGetMaxPP(b->moves[id - 66], b->ppUps[id - 66]) : 0;
  // The stats lie five bits apart in id order: id 73, Speed, is shifted by 15 and so comes from
  // bits 15 to 19.
  if (id >= 70 && id <= 75) return (b->ivWord >> (5 * (id - 70))) & 31;
  if (id >= 143 && id <= 145) return d->eggDate[id - 143];
  if (id >= 146 && id <= 148) return d->metDate[id - 146];
  switch (id) {
  case 0: return r->pid;
  case 1: case 2: case 3: return (r->flags >> (id - 1)) & 1;
  case 4: return r->checksum;
  // A record marked bad passes for an egg here and under ids 76, 170 and 171, whatever its data
  // says.
  case 5: return bad ? (u32)SPECIES_EGG : a->species;
  case 6: return a->item > ITEM_LAST ? 0 : a->item;
  case 7: return a->trainerId;
  case 8: return a->experience;
  case 9: return a->friendship;
  case 10: return a->ability;
  case 11: return a->markings;
  case 12: return a->language;
  case 76: case 170: return bad || ((b->ivWord >> 30) & 1);
  case 109: return b->formBits & 1;
  case 110: {
    // This read also rewrites the sex bits from species, form and personality value. The sum is
    // renewed at once so that id 4 agrees with the data even while a caller holds the record open.
    const u32 sex = DeriveAndStoreSex(r);
    r->checksum = QVL_CryptoGenKey(r->data, VSK_DATA_AREA);
    return sex;
  }
  case 111: return form;
  case 112: return b->nature;
  case 113: return b->hiddenAbility & 1;
  case 114: return b->value114;
  case 115:
    if (bad && g_QVLSpeciesNamesResident) QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, SPECIES_BAD_NAME, (QJL_StrBuf *)buffer);
    else if (bad) QJL_StrBufClear((QJL_StrBuf *)buffer);
    else TextOut(c->nickname, VSK_NAME_CHARS, (QJL_StrBuf *)buffer);
    return 0;
  case 116:
    if (bad) VskData_SpeciesName(SPECIES_BAD_NAME, (u16 *)buffer);
    else std::memcpy(buffer, c->nickname, VSK_NAME_CHARS * 2);
    return 0;
  case 117: return b->ivWord >> 31;
  case 118: return c->byte118;
  case 119: return c->origin;
  case 141: TextOut(d->trainerName, VSK_TRAINER_CHARS, (QJL_StrBuf *)buffer); return 0;
  case 142: std::memcpy(buffer, d->trainerName, VSK_TRAINER_CHARS * 2); return 0;
  case 149: return d->eggPlace;
  case 150: return d->metPlace;
  case 151: return d->virus;
  case 152: return d->ball;
  case 153: return d->metLevel & 0x7F;
  case 154: return d->metLevel >> 7;
  case 155: return d->encounter;
  case 156: return d->value156;
  // A box record stores no level, so it is worked out from the experience. A party record answers
  // the same id from its battle part.
  case 158: return CalcLevelByExp(a->species, form, a->experience);
  // Tells the two kinds apart: a box record gives 0 and a party record 1.
  case 168: return 0;
  case 169: return a->species != 0;
  case 171:
    // An empty record gives 0 before the bad and egg tests, so it does not pass for an egg.
    if (a->species == 0) return 0;
    return bad || ((b->ivWord >> 30) & 1) ? (u32)SPECIES_EGG : a->species;
  // Gives the stored order, with Speed at bits 15 to 19. Setting id 172 takes Speed at bits 25 to
  // 29, so a value read here must not be passed back unchanged.
  case 172: return b->ivWord & 0x3FFFFFFF;
  // Gives 0 for species 29 or 32 without a nickname and 1 in all other cases.
  case 173: return (a->species == 29 || a->species == 32) && !(b->ivWord >> 31) ? 0 : 1;
  case 174: case 175:
    // With this species and ability both type ids give the type of the held item instead of the
    // species' own.
    if (a->species == SPECIES_TYPE_FROM_ITEM && a->ability == ABILITY_TYPE_FROM_ITEM)
      return QVL_ItemGetVraediaPlateType(a->item);
    return QVL_PersonalGetParamSingle(a->species, form, id == 174 ? PERSONAL_TYPE_1 : PERSONAL_TYPE_2);
  default: return 0;
  }
}

// Bits of the value beyond the width are dropped. With shift 3 and width 5 the mask is 0xF8, so a
// form of 33 is stored as 1.
static void SetBits8(u8 *field, u32 shift, u32 width, u32 v) {
  const u32 mask = ((1u << width) - 1) << shift;
  *field = (u8)((*field & ~mask) | ((v << shift) & mask));
}

// Ids 115 and 176 take a string buffer, 116 and 177 an array of at least VSK_NAME_CHARS
// characters, and a null pointer changes nothing. The first of each pair also sets the nickname
// bit by comparing with the species name; the second leaves it alone.
static void StoreName(BoxVsk *r, u32 id, u64 value) {
  const void *src = (const void *)(uintptr_t)value;
  if (!src) return;
  u16 name[VSK_NAME_CHARS];
  // Filling with end codes first keeps old stack contents out of the record when a string is
  // shorter than the field.
  for (u16 &ch : name) ch = CHAR_END;
  if (id == 115 || id == 176) QJL_StrBufStoreString((const QJL_StrBuf *)src, name, VSK_NAME_CHARS);
  else std::memcpy(name, src, sizeof name);
  std::memcpy(C(r)->nickname, name, sizeof name);
  if (id == 115 || id == 116) {
    BlockB *b = B(r);
    b->ivWord = (b->ivWord & 0x7FFFFFFFu) | (u32)DiffersFromSpeciesName(r) << 31;
  }
}

// Expects open data and a record not marked bad. Pointers arrive in the 64-bit value; other ids
// use its low 32 bits. Ids without a case here, such as the maximum PP, are ignored.
static void QVL_VskSetParamCore(BoxVsk *r, u32 id, u64 value) {
  BlockA *a = A(r);
  BlockB *b = B(r);
  BlockC *c = C(r);
  BlockD *d = D(r);
  const u32 v = (u32)value;
  u32 bit;
  if (u8 *rb = RibbonByte(r, id, &bit)) {
    *rb = (u8)(v ? *rb | 1u << bit : *rb & ~(1u << bit));
    return;
  }
  if (id >= 13 && id <= 18) {
    u32 sum = 0;
    for (u8 e : a->effort) sum += e;
    // Room is what the six values together still lack to 510, the old value being part of the sum.
    const u32 old = a->effort[id - 13], room = sum < EFFORT_TOTAL ? EFFORT_TOTAL - sum : 0;
    u32 nv = v;
    // Only a rise is limited. With a sum of 508 and an old value of 10, a request for 20 finds
    // room 2 and stores 12; lowering a value passes unchanged.
    if (nv > old && nv - old > room) nv = old + room;
    a->effort[id - 13] = (u8)(nv > EFFORT_MAX ? EFFORT_MAX : nv);
    return;
  }
  if (id >= 19 && id <= 24) { a->condition[id - 19] = (u8)v; return; }
  if (id >= 54 && id <= 57) { b->moves[id - 54] = (u16)v; return; }
  if (id >= 58 && id <= 61) { b->pp[id - 58] = (u8)v; return; }
  if (id >= 62 && id <= 65) { b->ppUps[id - 62] = (u8)v; return; }
  if (id >= 70 && id <= 75) {
    const u32 shift = 5 * (id - 70);
    b->ivWord = (b->ivWord & ~(31u << shift)) | (v & 31) << shift;
    return;
  }
  if (id >= 143 && id <= 145) { d->eggDate[id - 143] = (u8)v; return; }
  if (id >= 146 && id <= 148) { d->metDate[id - 146] = (u8)v; return; }
  switch (id) {
  // The block order and the key of the party part depend on this value, and neither is adjusted
  // here. It belongs at the start of creation, while the data is still all zero and the order
  // makes no difference.
  case 0: r->pid = v; break;
  case 1: case 2: case 3: r->flags = (u16)((r->flags & ~(1u << (id - 1))) | (v & 1) << (id - 1)); break;
  case 4: r->checksum = (u16)v; break;
  case 5: a->species = (u16)v; break;
  // An item number above ITEM_LAST is ignored and the old item stays.
  case 6: if (v <= ITEM_LAST) a->item = (u16)v; break;
  case 7: a->trainerId = v; break;
  case 8: a->experience = v; break;
  case 9: a->friendship = (u8)v; break;
  case 10: a->ability = (u8)v; break;
  case 11: a->markings = (u8)v; break;
  case 12: a->language = (u8)v; break;
  case 76: b->ivWord = (b->ivWord & ~(1u << 30)) | (v & 1) << 30; break;
  case 109: SetBits8(&b->formBits, 0, 1, v); break;
  // The given value is not used; the sex follows from species, form and personality value, so
  // those have to be set before.
  case 110: DeriveAndStoreSex(r); break;
  case 111: SetBits8(&b->formBits, 3, 5, v); break;
  case 112: b->nature = (u8)v; break;
  case 113: b->hiddenAbility = (u16)((b->hiddenAbility & ~1u) | (v & 1)); break;
  case 114: b->value114 = v; break;
  case 115: case 116: case 176: case 177: StoreName(r, id, value); break;
  case 117: b->ivWord = (b->ivWord & 0x7FFFFFFFu) | (v & 1) << 31; break;
  case 118: c->byte118 = (u8)v; break;
  case 119: c->origin = (u8)v; break;
  case 141: case 142: {
    const void *src = (const void *)(uintptr_t)value;
    if (!src) break;
    if (id == 141) QJL_StrBufStoreString((const QJL_StrBuf *)src, d->trainerName, VSK_TRAINER_CHARS);
    else std::memcpy(d->trainerName, src, VSK_TRAINER_CHARS * 2);
    break;
  }
  case 149: d->eggPlace = (u16)v; break;
  case 150: d->metPlace = (u16)v; break;
  case 151: d->virus = (u8)v; break;
  case 152: d->ball = (u8)v; break;
  case 153: SetBits8(&d->metLevel, 0, 7, v); break;
  case 154: SetBits8(&d->metLevel, 7, 1, v); break;
  case 155: d->encounter = (u8)v; break;
  case 156: d->value156 = (u16)v; break;
  case 172: {
    // Given in the creation order (Sp. Attack, Sp. Defence before Speed).
    const u32 hp = v & 31, atk = (v >> 5) & 31, def = (v >> 10) & 31, spa = (v >> 15) & 31, spd = (v >> 20) & 31,
              spe = (v >> 25) & 31;
    // Speed and the two special stats change places here: a value of 31 << 25 lands in bits 15 to
    // 19. The mask keeps the egg and nickname bits.
    b->ivWord = (b->ivWord & 0xC0000000u) | hp | atk << 5 | def << 10 | spe << 15 | spa << 20 | spd << 25;
    break;
  }
  default: break;
  }
}

u32 QVL_VskGetParam(BoxVsk *r, u32 id, void *buffer) {
  const BOOL opened = QVL_VskDecryptCheck(r);
  (void)opened;  // a record that fails its check still reads (as a bad egg)
  const u32 v = QVL_VskGetParamCore(r, id, buffer);
  QVL_VskEncryptForce(r);
  return v;
}

void QVL_VskSetParam(BoxVsk *r, u32 id, u64 value) {
  // The flag is tested besides the check because a bad record passes the check once it has been
  // closed with a new sum. The closing below runs even when the write is refused, as the data was
  // opened by then.
  if (QVL_VskDecryptCheck(r) && !(r->flags & FLAG_BAD)) QVL_VskSetParamCore(r, id, value);
  QVL_VskEncryptForce(r);
}

// Ids 158 and 168 exist in both kinds of record; through the party functions the battle part
// answers them.
static BOOL IsBattleId(u32 id) { return id >= 157 && id <= 168; }

static u32 VoskParty_GetParamCore(PartyVsk *r, u32 id, void *buffer) {
  BattlePart *p = Battle(r);
  if (id >= 161 && id <= 166) return p->stats[id - 161];
  switch (id) {
  case 157: return p->status;
  case 158: return p->level;
  case 159: return p->byte159;
  case 160: return p->hp;
  case 167:
    // Copies the whole mail record, so the buffer must hold VSK_MAIL_SIZE bytes.
    if (buffer) std::memcpy(buffer, p->mail, VSK_MAIL_SIZE);
    return 0;
  case 168: return 1;
  default: return 0;
  }
}

static void VoskParty_SetParamCore(PartyVsk *r, u32 id, u64 value) {
  BattlePart *p = Battle(r);
  const u32 v = (u32)value;
  if (id >= 161 && id <= 166) { p->stats[id - 161] = (u16)v; return; }
  switch (id) {
  case 157: p->status = v; break;
  case 158: p->level = (u8)v; break;
  case 159: p->byte159 = (u8)v; break;
  case 160: p->hp = (u16)v; break;
  case 167:
    if (value) std::memcpy(p->mail, (const void *)(uintptr_t)value, VSK_MAIL_SIZE);
    break;
  default: break;
  }
}

u32 VoskParty_GetParam(PartyVsk *r, u32 id, void *buffer) {
  // Box ids go through the box record alone, and the party part stays scrambled.
  if (!IsBattleId(id)) return QVL_VskGetParam(&r->box, id, buffer);
  VoskParty_VskDecryptCheck(r);
  const u32 v = VoskParty_GetParamCore(r, id, buffer);
  VoskParty_VskEncrypt(r);
  return v;
}

void VoskParty_SetParam(PartyVsk *r, u32 id, u64 value) {
  if (!IsBattleId(id)) {
    QVL_VskSetParam(&r->box, id, value);
    return;
  }
  // A bad record refuses battle values as well, but both parts are still closed afterwards.
  if (VoskParty_VskDecryptCheck(r) && !(r->box.flags & FLAG_BAD)) VoskParty_SetParamCore(r, id, value);
  VoskParty_VskEncrypt(r);
}

BOOL VoskParty_CheckAnyRibbon(PartyVsk *r) {
  BoxVsk *box = &r->box;
  // Opening once serves the direct reads from three sub-blocks below.
  const BOOL token = QVL_VskDecrypt(box);
  BOOL any = A(box)->ribbons != 0 || B(box)->ribbons != 0;
  for (u8 byte : C(box)->ribbons) any = any || byte != 0;
  QVL_VskReEncrypt(box, token);
  return any;
}

// Compares the names themselves and does not look at the nickname bit that id 117 reads.
BOOL QVL_VskIsNicknamed(BoxVsk *r) {
  const BOOL token = QVL_VskDecrypt(r);
  const BOOL nicknamed = DiffersFromSpeciesName(r);
  QVL_VskReEncrypt(r, token);
  return nicknamed;
}

} // namespace QZ_NS
