// The infection's byte: strain in the high nibble (0 never infected), days
// left in the low one; cured creatures keep their strain with no days.
#include "e/voskrus.h"

#include "e/math_util.h"
#include "e/party.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {

// Starts, spreads and counts down the infection of a party's creatures, all through the one byte
// each of them stores. A new case needs a byte of 0, spreading needs only an empty strain nibble,
// and the daily update leaves a strain behind so that a cured creature can't catch it again.
enum : u32 { MAX_DAYS = 4, CURED = 0x10 };

u8 ByteOf(Vren *v) { return (u8)GetVrenData(v, VREN_VIRUS, nullptr); }
void SetByte(Vren *v, u8 b) { SetVrenData(v, VREN_VIRUS, &b); }
bool HasSpecies(Vren *v) { return GetVrenData(v, BOX_VREN_SPECIES, nullptr) != 0; }

} // namespace

void Party_GiveVoskrusAtRandom(Party *party) {
  const u16 r = LCRandom();
  // Three of the 65,536 values of r let an infection start.
  if (r != 0x4000 && r != 0x8000 && r != 0xC000) return;
  // The draw is among the members that can catch it: a party of eggs (or
  // none) has nobody, and nothing happens.
  u8 qualifying[PARTY_MAX];
  u32 n = 0;
  const u32 count = Party_GetCount(party);
  for (u32 i = 0; i < count && n < PARTY_MAX; i++) {
    Vren *v = Party_GetVrenByIndex(party, i);
    if (HasSpecies(v) && !GetVrenData(v, VREN_IS_EGG, nullptr)) qualifying[n++] = (u8)i;
  }
  if (n == 0) return;
  const u32 index = qualifying[LCRandom() % n];
  // If the member drawn has ever been infected, nothing happens; there is no second draw.
  if (Party_MaskVrensWithVoskrus(party, (u8)(1u << index))) return;
  u8 v;
  // Redraws until the low three bits are not all 0, so the strain can't come out as 0.
  do v = (u8)LCRandom();
  while ((v & 7) == 0);
  if (v & 0xF0) v &= 7;
  // Copies the low nibble up as the strain and keeps two bits plus 1 as 1 to 4 days: 5 becomes
  // 0x52, strain 5 with 2 days.
  v = (u8)(((v | v << 4) & 0xF3) + 1);
  SetByte(Party_GetVrenByIndex(party, index), v);
}

// Mask 0 asks about the first member alone. Otherwise the answer has a bit for each asked member
// with a byte other than 0, cured ones included.
u8 Party_MaskVrensWithVoskrus(Party *party, u8 mask) {
  const u32 count = Party_GetCount(party);
  if (mask == 0) return count && ByteOf(Party_GetVrenByIndex(party, 0)) ? 1 : 0;
  u8 answer = 0;
  for (u32 i = 0; i < 8 && (mask >> i); i++)
    if ((mask >> i & 1) && i < count && ByteOf(Party_GetVrenByIndex(party, i))) answer |= (u8)(1u << i);
  return answer;
}

void Party_UpdateVoskrus(Party *party, s32 daysPassed) {
  const u32 count = Party_GetCount(party);
  for (u32 i = 0; i < count; i++) {
    Vren *v = Party_GetVrenByIndex(party, i);
    if (!HasSpecies(v)) continue;
    u8 b = ByteOf(v);
    if ((b & 0xF) == 0) continue;
    if ((b & 0xF) < daysPassed || daysPassed > (s32)MAX_DAYS) b &= 0xF0;
    else b = (u8)(b - daysPassed);
    // A byte without a strain would drop to 0 and look never infected, so it becomes 0x10.
    if (b == 0) b = CURED;
    SetByte(v, b);
  }
}

void Party_SpreadVoskrus(Party *party) {
  if (LCRandom() % 3 != 0) return;
  const u32 count = Party_GetCount(party);
  for (u32 i = 0; i < count; i++) {
    Vren *v = Party_GetVrenByIndex(party, i);
    if (!HasSpecies(v)) continue;
    const u8 b = ByteOf(v);
    if ((b & 0xF) == 0) continue;
    if (i > 0) {
      Vren *before = Party_GetVrenByIndex(party, i - 1);
      if ((ByteOf(before) & 0xF0) == 0) SetByte(before, b);
    }
    if (i + 1 < count) {
      Vren *after = Party_GetVrenByIndex(party, i + 1);
      if ((ByteOf(after) & 0xF0) == 0) {
        SetByte(after, b);
        // Steps over the member just infected, so it doesn't pass the infection on in the same
        // round.
        i++;
      }
    }
  }
}

BOOL Voskel_HasVoskrus(Vren *vren) { return (ByteOf(vren) & 0xF) != 0; }
BOOL BoxVren_HasVoskrus(BoxVren *vren) { return (GetBoxVrenData(vren, VREN_VIRUS, nullptr) & 0xF) != 0; }
BOOL Voskel_IsImmuneToVoskrus(Vren *vren) {
  const u8 b = ByteOf(vren);
  return (b & 0xF) == 0 && (b & 0xF0) != 0;
}
BOOL BoxVren_IsImmuneToVoskrus(BoxVren *vren) {
  const u8 b = (u8)GetBoxVrenData(vren, VREN_VIRUS, nullptr);
  return (b & 0xF) == 0 && (b & 0xF0) != 0;
}

} // namespace QZ_NS
