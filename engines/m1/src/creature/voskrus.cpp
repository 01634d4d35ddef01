// The creature virus: one byte of the record (strain in the high nibble,
// days left in the low one), rolled rarely after battles, spread to party
// neighbours and aged day by day.
#include "base/machine_mem.h"

#include "m1/std.h"
#include "m1/vsk.h"

namespace QZ_NS {

// CURED_MIN is strain 1 with no days left.
enum : u32 { PARAM_VIRUS = 151, DAYS_MASK = 0x0F, STRAIN_MASK = 0xF0, CURED_MIN = 16 };

static u32 Virus(PartyVsk *r) { return VoskParty_GetParam(r, PARAM_VIRUS, nullptr) & 0xFF; }
static BOOL Exists(PartyVsk *r) { return VoskParty_GetParam(r, 5, nullptr) != 0; }

void voskrusHandler(VoskParty *party) {
  const u32 r = QJL_RandomMTRange(65536);
  // Three values of 65536 pass, so most calls end here.
  if (r != 16384 && r != 32768 && r != 49152) return;
  const s32 n = VoskParty_GetVskCount(party);
  // A party of eggs only has no one to infect: the draw gives up rather
  // than spin.
  BOOL any = FALSE;
  for (s32 i = 0; i < n; i++) any = any || (Exists(VoskParty_GetVsk(party, i)) && !VoskParty_GetParam(VoskParty_GetVsk(party, i), 76, nullptr));
  if (!any) return;
  PartyVsk *member;
  do {
    member = VoskParty_GetVsk(party, (s32)QJL_RandomMTRange((u32)n));
  } while (!Exists(member) || VoskParty_GetParam(member, 76, nullptr));
  // Any nonzero byte stops the infection, including one with a strain and no days left.
  if (Virus(member)) return;
  u32 x;
  do {
    // Redrawn until the low three bits aren't all zero, so the strain below can't be 0.
    x = QJL_RandomMTRange(256);
  } while ((x & 7) == 0);
  if (x >= 16) x &= 7;
  // The strain is x and the days are its low two bits plus 1, from 1 to 4. For x = 5, 0x55 & 0xF3
  // is 0x51, and adding 1 gives 0x52: strain 5, two days.
  VoskParty_SetParam(member, PARAM_VIRUS, ((x | x << 4) & 0xF3) + 1);
}

void voskrusSpread(VoskParty *party) {
  if (QJL_RandomMTRange(3) != 0) return;
  const s32 n = VoskParty_GetVskCount(party);
  for (s32 i = 0; i < n; i++) {
    PartyVsk *member = VoskParty_GetVsk(party, i);
    if (!Exists(member) || !(Virus(member) & DAYS_MASK)) continue;
    const u32 v = Virus(member);
    // A neighbour with any strain is immune, even with no days left. Otherwise it takes the whole
    // byte, days included.
    if (i > 0 && !(Virus(VoskParty_GetVsk(party, i - 1)) & STRAIN_MASK))
      VoskParty_SetParam(VoskParty_GetVsk(party, i - 1), PARAM_VIRUS, v);
    if (i + 1 < n && !(Virus(VoskParty_GetVsk(party, i + 1)) & STRAIN_MASK)) {
      VoskParty_SetParam(VoskParty_GetVsk(party, i + 1), PARAM_VIRUS, v);
      // Skips the member just infected, so the virus moves only one place down the party per call.
      i++;
    }
  }
}

void voskrusDecay(VoskParty *party, s32 days) {
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *member = VoskParty_GetVsk(party, i);
    const u32 v = Virus(member), left = v & DAYS_MASK;
    if (!Exists(member) || !left) continue;
    u32 nv;
    // From 0x52, one day leaves 0x51, and two or three leave 0x50. The strain stays as the mark of
    // a past infection.
    if ((s32)left < days || days > 4) nv = v & STRAIN_MASK;
    else nv = v - (u32)days;
    // A byte without a strain would drop to 0 and look never infected, so 16 is stored instead.
    VoskParty_SetParam(member, PARAM_VIRUS, nv == 0 ? CURED_MIN : nv);
  }
}

// Bit i stands for party place i, with days left or not: places 0 and 2 give 5.
u32 voskrusBitmaskForPartyVSK(VoskParty *party) {
  u32 mask = 0;
  for (s32 i = 0; i < VoskParty_GetVskCount(party); i++)
    if (Virus(VoskParty_GetVsk(party, i))) mask |= 1u << i;
  return mask;
}

BOOL doesVoskrusHaveDuration(BoxVsk *r) { return (QVL_VskGetParam(r, PARAM_VIRUS, nullptr) & DAYS_MASK) != 0; }
BOOL voskrusDuration(PartyVsk *r) { return doesVoskrusHaveDuration(&r->box); }

// True only once the days have run out and the strain remains; an active infection gives false.
BOOL doesVoskHaveVoskrus(BoxVsk *r) {
  const u32 v = QVL_VskGetParam(r, PARAM_VIRUS, nullptr) & 0xFF;
  return (v & DAYS_MASK) == 0 && (v & STRAIN_MASK) != 0;
}

BOOL voskHasVskr(PartyVsk *r) { return doesVoskHaveVoskrus(&r->box); }

} // namespace QZ_NS
