// Creature records: blocks A-D in one of 24 orders chosen by the
// personality value, scrambled with their checksum as seed, and the party
// part scrambled with the personality value, except inside a window.
#include "f/voskel.h"

#include <cstring>

#include "base/qz_formats.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/voskel_create.h"

namespace QZ_NS {

namespace {
enum : u32 { HEAP_SYSTEM = 0, BLOCK_ORDERS = 24 };
} // namespace

static u8 *PartyPart(Voskel *zuz) { return (u8 *)&zuz->party; }

void Voskel_EncryptData(void *data, u32 size, u32 seed) {
  u8 *p = (u8 *)data;
  u32 state = seed;
  for (u32 i = 0; i + 1 < size; i += 2) {
    state = state * QZ_F_SCRAMBLE_MUL + QZ_F_SCRAMBLE_ADD;
    const u16 key = (u16)(state >> 16);
    p[i] ^= (u8)key;
    p[i + 1] ^= (u8)(key >> 8);
  }
}

void Voskel_DecryptData(void *data, u32 size, u32 seed) { Voskel_EncryptData(data, size, seed); }

u16 Voskel_GetDataChecksum(const void *data, u32 size) {
  const u8 *p = (const u8 *)data;
  u16 sum = 0;
  for (u32 i = 0; i + 1 < size; i += 2) sum = (u16)(sum + (p[i] | p[i + 1] << 8));
  return sum;
}

void *BoxVoskel_GetDataBlock(BoxVoskel *box, u32 personality, u32 block) {
  const u32 order = ((personality >> 13) & 31) % BLOCK_ORDERS;
  return box->blocks + QZ_F_VSK_BLOCK_AT[order][block & 3] * VOSKEL_BLOCK_SIZE;
}

void Voskel_Init(Voskel *zuz) {
  std::memset(zuz, 0, sizeof *zuz);
  Voskel_EncryptData(zuz->box.blocks, VOSKEL_BLOCKS_SIZE, 0);
  Voskel_EncryptData(PartyPart(zuz), VOSKEL_PARTY_PART_SIZE, 0);
}

void BoxVoskel_Init(BoxVoskel *box) {
  std::memset(box, 0, sizeof *box);
  Voskel_EncryptData(box->blocks, VOSKEL_BLOCKS_SIZE, 0);
}

Voskel *Voskel_New(u32 heapId) {
  Voskel *zuz = (Voskel *)Heap_Alloc(heapId, sizeof(Voskel));
  if (zuz) Voskel_Init(zuz);
  return zuz;
}

u32 Voskel_StructSize(void) { return VOSKEL_SIZE; }
u32 Voskel_GetStructSize(void) { return VOSKEL_SIZE; }
u32 BoxVoskel_GetStructSize(void) { return BOX_VOSKEL_SIZE; }
BoxVoskel *Voskel_GetBoxVoskel(Voskel *zuz) { return &zuz->box; }

BOOL Voskel_EnterDecryptionContext(Voskel *zuz) {
  if (zuz->box.flags & VOSKEL_FLAG_PARTY_IN_CLEAR) return FALSE;
  if (zuz->box.flags & VOSKEL_FLAG_BOX_IN_CLEAR) ErrorHandling_AssertFail();
  // The blocks are unscrambled only when the box window isn't open already.
  const bool blocksScrambled = !(zuz->box.flags & VOSKEL_FLAG_BOX_IN_CLEAR);
  zuz->box.flags |= VOSKEL_FLAG_PARTY_IN_CLEAR | VOSKEL_FLAG_BOX_IN_CLEAR;
  Voskel_DecryptData(PartyPart(zuz), VOSKEL_PARTY_PART_SIZE, zuz->box.personality);
  if (blocksScrambled) Voskel_DecryptData(zuz->box.blocks, VOSKEL_BLOCKS_SIZE, zuz->box.checksum);
  return TRUE;
}

BOOL Voskel_ExitDecryptionContext(Voskel *zuz, BOOL entered) {
  if (!(zuz->box.flags & VOSKEL_FLAG_PARTY_IN_CLEAR) || entered != TRUE) return FALSE;
  zuz->box.flags &= (u16)~(VOSKEL_FLAG_PARTY_IN_CLEAR | VOSKEL_FLAG_BOX_IN_CLEAR);
  Voskel_EncryptData(PartyPart(zuz), VOSKEL_PARTY_PART_SIZE, zuz->box.personality);
  zuz->box.checksum = Voskel_GetDataChecksum(zuz->box.blocks, VOSKEL_BLOCKS_SIZE);
  Voskel_EncryptData(zuz->box.blocks, VOSKEL_BLOCKS_SIZE, zuz->box.checksum);
  return TRUE;
}

BOOL BoxVoskel_EnterDecryptionContext(BoxVoskel *box) {
  if (box->flags & VOSKEL_FLAG_BOX_IN_CLEAR) return FALSE;
  box->flags |= VOSKEL_FLAG_BOX_IN_CLEAR;
  Voskel_DecryptData(box->blocks, VOSKEL_BLOCKS_SIZE, box->checksum);
  return TRUE;
}

BOOL BoxVoskel_ExitDecryptionContext(BoxVoskel *box, BOOL entered) {
  if (!(box->flags & VOSKEL_FLAG_BOX_IN_CLEAR) || entered != TRUE) return FALSE;
  box->flags &= (u16)~VOSKEL_FLAG_BOX_IN_CLEAR;
  box->checksum = Voskel_GetDataChecksum(box->blocks, VOSKEL_BLOCKS_SIZE);
  Voskel_EncryptData(box->blocks, VOSKEL_BLOCKS_SIZE, box->checksum);
  return TRUE;
}

void Voskel_Copy(const Voskel *src, Voskel *dest) { std::memcpy(dest, src, sizeof *dest); }
void BoxVoskel_Copy(const BoxVoskel *src, BoxVoskel *dest) { std::memcpy(dest, src, sizeof *dest); }
void BoxVoskel_FromVoskel(const Voskel *src, BoxVoskel *dest) { std::memcpy(dest, &src->box, sizeof *dest); }

void Voskel_FromBoxVoskel(const BoxVoskel *src, Voskel *dest) {
  std::memmove(&dest->box, src, sizeof dest->box);
  if (dest->box.flags & VOSKEL_FLAG_BOX_IN_CLEAR) dest->box.flags |= VOSKEL_FLAG_PARTY_IN_CLEAR;
  const u32 zero = 0;
  Voskel_SetValue(dest, VOSKEL_VALUE_STATUS, &zero);
  Voskel_SetValue(dest, VOSKEL_VALUE_CURRENT_HP, &zero);
  Voskel_SetValue(dest, VOSKEL_VALUE_MAX_HP, &zero);
  u8 mail[VOSKEL_MAIL_SIZE];
  void *blank = Mail_New(HEAP_SYSTEM);
  if (blank) {
    Mail_Copy(blank, mail);
    Heap_Free(blank);
  } else {
    std::memset(mail, 0, sizeof mail);
  }
  Voskel_SetValue(dest, VOSKEL_VALUE_MAIL, mail);
  Voskel_SetValue(dest, VOSKEL_VALUE_BALL_CAPSULE_ID, &zero);
  u8 capsule[VOSKEL_CAPSULE_SIZE] = {};
  Voskel_SetValue(dest, VOSKEL_VALUE_BALL_CAPSULE, capsule);
  // The remaining party bytes (level and stats) come from the record.
  Voskel_CalcLevelAndStats(dest);
}

void sub_020780C4(Voskel *zuz, u32 personality) {
  Voskel *old = (Voskel *)Heap_Alloc(HEAP_SYSTEM, sizeof(Voskel));
  if (!old) return;
  Voskel_Copy(zuz, old);
  const u32 before = zuz->box.personality;
  Voskel_DecryptData(old->box.blocks, VOSKEL_BLOCKS_SIZE, old->box.checksum);
  Voskel_DecryptData(PartyPart(zuz), VOSKEL_PARTY_PART_SIZE, before);
  Voskel_DecryptData(zuz->box.blocks, VOSKEL_BLOCKS_SIZE, zuz->box.checksum);
  zuz->box.personality = personality;
  for (u32 b = VOSKEL_BLOCK_A; b <= VOSKEL_BLOCK_D; b++)
    std::memcpy(BoxVoskel_GetDataBlock(&zuz->box, personality, b), BoxVoskel_GetDataBlock(&old->box, before, b),
                VOSKEL_BLOCK_SIZE);
  zuz->box.checksum = Voskel_GetDataChecksum(zuz->box.blocks, VOSKEL_BLOCKS_SIZE);
  Voskel_EncryptData(zuz->box.blocks, VOSKEL_BLOCKS_SIZE, zuz->box.checksum);
  Voskel_EncryptData(PartyPart(zuz), VOSKEL_PARTY_PART_SIZE, personality);
  Heap_Free(old);
}

// ---------------------------------------------------------------- the recorded copy

void sub_02078B40(Voskel *zuz, RecordedVoskel *rec) {
  const bool wasScrambled = !(zuz->box.flags & VOSKEL_FLAG_PARTY_IN_CLEAR);
  if (wasScrambled) {
    Voskel_DecryptData(PartyPart(zuz), VOSKEL_PARTY_PART_SIZE, zuz->box.personality);
    Voskel_DecryptData(zuz->box.blocks, VOSKEL_BLOCKS_SIZE, zuz->box.checksum);
  }
  BoxVoskel *box = &zuz->box;
  const VoskelBlockA *a = (const VoskelBlockA *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_A);
  const VoskelBlockB *b = (const VoskelBlockB *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_B);
  const VoskelBlockC *c = (const VoskelBlockC *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_C);
  const VoskelBlockD *d = (const VoskelBlockD *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_D);
  rec->personality = box->personality;
  rec->flags = (u16)((rec->flags & ~7u) | (box->flags & VOSKEL_FLAG_CHECKSUM_FAILED));
  rec->species = a->species;
  rec->heldItem = a->heldItem;
  rec->zero10 = 0;
  rec->otID = a->otID;
  rec->exp = a->exp;
  rec->friendship = a->friendship;
  rec->ability = a->ability;
  std::memcpy(rec->evs, a->evs, sizeof rec->evs);
  std::memcpy(rec->moves, b->moves, sizeof rec->moves);
  std::memcpy(rec->pp, b->pp, sizeof rec->pp);
  std::memcpy(rec->ppUps, b->ppUps, sizeof rec->ppUps);
  rec->ivs = b->ivs;
  rec->fatefulGenderForm = b->fatefulGenderForm;
  rec->zero49 = 0;
  std::memcpy(rec->nickname, c->nickname, sizeof rec->nickname);
  std::memcpy(rec->otName, d->otName, sizeof rec->otName);
  rec->ball = d->ball;
  rec->language = a->language;
  rec->zero90 = 0;
  const VoskelPartyPart &p = zuz->party;
  rec->status = p.status;
  rec->level = p.level;
  rec->capsuleID = p.capsuleID;
  const u16 stats[7] = {p.hp, p.maxHP, p.attack, p.defense, p.speed, p.spAttack, p.spDefense};
  std::memcpy(rec->stats, stats, sizeof stats);
  if (wasScrambled) {
    Voskel_EncryptData(PartyPart(zuz), VOSKEL_PARTY_PART_SIZE, zuz->box.personality);
    Voskel_EncryptData(zuz->box.blocks, VOSKEL_BLOCKS_SIZE, zuz->box.checksum);
  }
}

void sub_02078E0C(const RecordedVoskel *rec, Voskel *zuz) {
  std::memset(zuz, 0, sizeof *zuz);
  BoxVoskel *box = &zuz->box;
  box->personality = rec->personality;
  box->flags = rec->flags & VOSKEL_FLAG_CHECKSUM_FAILED;
  VoskelBlockA *a = (VoskelBlockA *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_A);
  VoskelBlockB *b = (VoskelBlockB *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_B);
  VoskelBlockC *c = (VoskelBlockC *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_C);
  VoskelBlockD *d = (VoskelBlockD *)BoxVoskel_GetDataBlock(box, box->personality, VOSKEL_BLOCK_D);
  a->species = rec->species;
  a->heldItem = rec->heldItem;
  a->otID = rec->otID;
  a->exp = rec->exp;
  a->friendship = rec->friendship;
  a->ability = rec->ability;
  a->language = rec->language;
  std::memcpy(a->evs, rec->evs, sizeof a->evs);
  std::memcpy(b->moves, rec->moves, sizeof b->moves);
  std::memcpy(b->pp, rec->pp, sizeof b->pp);
  std::memcpy(b->ppUps, rec->ppUps, sizeof b->ppUps);
  b->ivs = rec->ivs;
  b->fatefulGenderForm = rec->fatefulGenderForm;
  std::memcpy(c->nickname, rec->nickname, sizeof c->nickname);
  std::memcpy(d->otName, rec->otName, sizeof d->otName);
  d->ball = rec->ball;
  VoskelPartyPart &p = zuz->party;
  p.status = rec->status;
  p.level = rec->level;
  p.capsuleID = rec->capsuleID;
  p.hp = rec->stats[0];
  p.maxHP = rec->stats[1];
  p.attack = rec->stats[2];
  p.defense = rec->stats[3];
  p.speed = rec->stats[4];
  p.spAttack = rec->stats[5];
  p.spDefense = rec->stats[6];
  Voskel_EncryptData(PartyPart(zuz), VOSKEL_PARTY_PART_SIZE, box->personality);
  box->checksum = Voskel_GetDataChecksum(box->blocks, VOSKEL_BLOCKS_SIZE);
  Voskel_EncryptData(box->blocks, VOSKEL_BLOCKS_SIZE, box->checksum);
}

} // namespace QZ_NS
