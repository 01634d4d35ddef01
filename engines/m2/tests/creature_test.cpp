// Creature rules over a fake party: abilities, forms and machines, nature
// modifiers, the empty mail, friendship changes, the virus and the item icon
// files.
#include <cstring>
#include <random>

#include "m2_test.h"
#include "m2/friendship.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk_util.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace creature_test {
namespace {

// A creature record: its parameters by number.
struct FakeVsk {
  // Indexed directly by parameter number with no range check, so a parameter of 256 or more would
  // read past the record.
  u32 p[256];
};

// State shared by the wrappers below and the cases. While `on` is false each wrapper forwards to
// the real function.
struct Fakes {
  bool on;
  FakeVsk party[6];
  u32 count;
  u32 personal[64];
  u32 placeOfZone10;
} gF;

// Item 5's effect 53 is what turns a friendship gain of 4 into 6 in the bonus case below.
u32 HeldEffect(u16 item) { return item == 5 ? 53 : 0; }
// `i` must be 0 to 2; the item wrapper guarantees this by passing on only parameters 60 to 62.
s8 ItemDelta(u16 item, u32 i) {
  static const s8 kD[3] = {4, -3, 1};
  return item == 7 ? kD[i] : 0;
}

} // namespace

// Declares the real function behind a linker-wrapped symbol. The mangled name encodes the
// parameter types, so a changed signature needs a new name here, in the wrapper and in the link
// options.
#define REAL(ret, name, ...) extern "C" ret __real_##name(__VA_ARGS__)
REAL(u32, _ZN3kav21VoskParty_GetVskCountEPNS_9VoskPartyE, VoskParty *);
REAL(PartyVsk *, _ZN3kav16VoskParty_GetVskEPNS_9VoskPartyEj, VoskParty *, u32);
REAL(u32, _ZN3kav18VoskParty_GetParamEPNS_8PartyVskEjPv, PartyVsk *, u32, void *);
REAL(void, _ZN3kav18VoskParty_SetParamEPNS_8PartyVskEjPKv, PartyVsk *, u32, const void *);
REAL(u32, _ZN3kav15QVL_VskGetParamEPNS_6BoxVskEjPv, BoxVsk *, u32, void *);
REAL(u32, _ZN3kav12GetItemParamEtjt, u16, u32, HeapID);
REAL(u32, _ZN3kav20ShooterItem_GetIndexEt, u16);
REAL(u16, _ZN3kav23ZoneData_GetPlaceNameIDEj, u32);
REAL(u32, _ZN3kav26QVL_PersonalGetParamSingleEjjj, u32, u32, u32);
REAL(u32, _ZN3kav20QVL_PersonalGetParamEPNS_12PersonalDataEj, PersonalData *, u32);

extern "C" {
u32 __wrap__ZN3kav21VoskParty_GetVskCountEPNS_9VoskPartyE(VoskParty *p) {
  return gF.on ? gF.count : __real__ZN3kav21VoskParty_GetVskCountEPNS_9VoskPartyE(p);
}
// The party pointer is ignored, which lets the cases pass nullptr. The index is unchecked and must
// stay below 6.
PartyVsk *__wrap__ZN3kav16VoskParty_GetVskEPNS_9VoskPartyEj(VoskParty *p, u32 i) {
  return gF.on ? (PartyVsk *)&gF.party[i] : __real__ZN3kav16VoskParty_GetVskEPNS_9VoskPartyEj(p, i);
}
// The fake answers only through the return value and leaves `out` unwritten, so it suits numeric
// parameters alone.
u32 __wrap__ZN3kav18VoskParty_GetParamEPNS_8PartyVskEjPv(PartyVsk *c, u32 n, void *out) {
  return gF.on ? ((FakeVsk *)c)->p[n] : __real__ZN3kav18VoskParty_GetParamEPNS_8PartyVskEjPv(c, n, out);
}
void __wrap__ZN3kav18VoskParty_SetParamEPNS_8PartyVskEjPKv(PartyVsk *c, u32 n, const void *v) {
  // Copies exactly four bytes, so `v` must point to at least that many.
  if (gF.on) std::memcpy(&((FakeVsk *)c)->p[n], v, 4);
  else __real__ZN3kav18VoskParty_SetParamEPNS_8PartyVskEjPKv(c, n, v);
}
// Reads the same record layout as the party getter, so a case can cast one FakeVsk to either type.
u32 __wrap__ZN3kav15QVL_VskGetParamEPNS_6BoxVskEjPv(BoxVsk *c, u32 n, void *out) {
  return gF.on ? ((FakeVsk *)c)->p[n] : __real__ZN3kav15QVL_VskGetParamEPNS_6BoxVskEjPv(c, n, out);
}
u32 __wrap__ZN3kav12GetItemParamEtjt(u16 item, u32 n, HeapID heap) {
  if (!gF.on) return __real__ZN3kav12GetItemParamEtjt(item, n, heap);
  if (n == 1) return HeldEffect(item);
  // Widening through s32 keeps the sign: -3 arrives as 0xFFFFFFFD, and the caller can narrow it
  // back to -3.
  return n >= 60 && n <= 62 ? (u32)(s32)ItemDelta(item, n - 60) : 0;
}
u32 __wrap__ZN3kav20ShooterItem_GetIndexEt(u16 item) {
  return gF.on ? (item == 300 ? 7 : 0) : __real__ZN3kav20ShooterItem_GetIndexEt(item);
}
u16 __wrap__ZN3kav23ZoneData_GetPlaceNameIDEj(u32 zone) {
  return gF.on ? (u16)(zone == 10 ? gF.placeOfZone10 : 0) : __real__ZN3kav23ZoneData_GetPlaceNameIDEj(zone);
}
// Species and form are ignored: every creature shares one personal table, so differing results
// must come from the species number itself.
u32 __wrap__ZN3kav26QVL_PersonalGetParamSingleEjjj(u32 s, u32 f, u32 n) {
  return gF.on ? gF.personal[n] : __real__ZN3kav26QVL_PersonalGetParamSingleEjjj(s, f, n);
}
u32 __wrap__ZN3kav20QVL_PersonalGetParamEPNS_12PersonalDataEj(PersonalData *d, u32 n) {
  return gF.on ? gF.personal[n] : __real__ZN3kav20QVL_PersonalGetParamEPNS_12PersonalDataEj(d, n);
}
}

namespace {

enum : u32 { SPECIES = 5, HELD = 6, FRIENDSHIP = 9, MET = 150, VIRUS = 151, BALL = 152, SPECIES_OR_EGG = 171 };

class Creatures : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    initTableArea(0);
    // Clearing has to come before `on` is set, since it wipes that flag along with what the
    // previous case left.
    std::memset(&gF, 0, sizeof gF);
    gF.on = true;
    gF.placeOfZone10 = 42;
  }
  void TearDown() override {
    // Switched off first, so the base teardown and later tests in the same program reach the real
    // functions.
    gF.on = false;
    M2Test::TearDown();
  }
  static FakeVsk &Mon(u32 i, u32 species = 25) {
    // The count only grows. Calling again for the same place rewrites its species but keeps its
    // other parameters.
    gF.count = gF.count > i ? gF.count : i + 1;
    gF.party[i].p[SPECIES] = species;
    gF.party[i].p[SPECIES_OR_EGG] = species;
    return gF.party[i];
  }
  static PartyVsk *P(FakeVsk &v) { return (PartyVsk *)&v; }
  // Seeds the twister so that its next draw below `limit` is `want`.
  static void NextDraw(u32 limit, u32 want) {
    // Tries seeds upwards until one fits. `want` must be below `limit`, or the search never ends.
    for (u32 seed = 1;; seed++) {
      std::mt19937 ref(seed);
      // Scales a 32-bit output to the range: with limit 2, raw values from 0x80000000 up give 1
      // and lower ones 0. Only the first draw after seeding is controlled.
      if ((u32)(((u64)limit * ref()) >> 32) == want) {
        QJL_RandomUpdateMT(seed);
        return;
      }
    }
  }
};

TEST_F(Creatures, AbilitiesFormsAndMachines) {
  EXPECT_EQ(GetPersonalAbilCount(nullptr), 1u);
  gF.personal[27] = 12;
  EXPECT_EQ(GetPersonalAbilCount(nullptr), 2u);
  for (u32 s : {641u, 642u, 645u}) {
    // Form 0x101 counts as transformed and 0x100 does not, because only the low byte matters.
    EXPECT_TRUE(isForcesOfNatureTransformed(s, 0x101));
    EXPECT_FALSE(isForcesOfNatureTransformed(s, 0x100));
  }
  EXPECT_FALSE(isForcesOfNatureTransformed(643, 1));
  EXPECT_TRUE(isTrutreTransformed(647, 1));
  EXPECT_FALSE(isTrutreTransformed(647, 0x200));
  // Machines are bits across 32-bit words: 31 is the top bit of parameter 39, 32 the lowest bit of
  // parameter 40, and 33 the clear bit after it.
  gF.personal[39] = 0x80000000u;
  gF.personal[40] = 1;
  EXPECT_TRUE(isTMValidForVsk(25, 0, 31));
  EXPECT_TRUE(isTMValidForVsk(25, 0, 32));
  EXPECT_FALSE(isTMValidForVsk(25, 0, 33));
  // The same machine bits are still set, so the refusal comes from species 650, the egg.
  EXPECT_FALSE(isTMValidForVsk(650, 0, 31));
}

TEST_F(Creatures, NatureModifiersAndStatZero) {
  // The kit's nature 3 raises stat column 0 and lowers column 3.
  EXPECT_EQ(adjustStatForNature(3, 100, 1), 110);
  // Stat 4 is column 3, as stat numbers run one ahead of columns. 101 x 90 / 100 is 90.9, cut to
  // 90.
  EXPECT_EQ(adjustStatForNature(3, 101, 4), 90);
  EXPECT_EQ(adjustStatForNature(3, 100, 2), 100);
  // 595 x 110 is 65450, which still fits 16 bits; 596 would give 65560 and no longer fit.
  EXPECT_EQ(adjustStatForNature(3, 595, 1), 654);  // still exact
  EXPECT_EQ(adjustStatForNature(3, 100, 0), 100);  // the hit points have no column
  EXPECT_EQ(adjustStatForNature(3, 100, 6), 100);
  EXPECT_EQ(adjustStatForNature(0, 100, 1), 100);  // a neutral nature
  // This function takes the column itself, not the stat number.
  EXPECT_EQ(isStatAdjustedForNature(3, 0), 1);
  EXPECT_EQ(isStatAdjustedForNature(3, 3), -1);
  EXPECT_EQ(isStatAdjustedForNature(3, 5), 0);
}

TEST_F(Creatures, AResetMailIsNotAValidMail) {
  MailData m;
  // A non-zero fill exposes any checked field the reset fails to write.
  std::memset(&m, 0x5A, sizeof m);
  ResetMailData(&m);
  EXPECT_EQ(m.trainerId, 0u);
  EXPECT_EQ(m.gender, 0);
  EXPECT_EQ(m.region, 2);
  EXPECT_EQ(m.version, 23);
  EXPECT_EQ(m.design, 0xFF);
  for (u16 c : m.name) EXPECT_EQ(c, CHAR_EOM);
  EXPECT_EQ(m.stampWord, 0xFFFF);
  for (auto &s : m.sentences) {  // cleared: no sentence, both words empty
    u16 w[4];
    std::memcpy(w, s, 8);
    EXPECT_EQ(w[0], 0xFFFF);
    EXPECT_EQ(w[2], 0xFFFF);
    EXPECT_EQ(w[3], 0xFFFF);
  }
}

TEST_F(Creatures, FriendshipBandsBonusesAndLimits) {
  // The kit's event 0: +5, +3, +2 by band.
  struct Case {
    u32 friendship, ball, met, held, zone, after;
  } cases[] = {
      {99, 0, 0, 0, 0, 104},    {100, 0, 0, 0, 0, 103}, {200, 0, 0, 0, 0, 202},
      {250, 0, 0, 0, 0, 252},   {254, 0, 0, 0, 0, 255},
      {200, 11, 42, 5, 10, 206},  // (2 + 1 + 1) x 150 / 100
      {200, 11, 42, 0, 11, 203},  // zone 11 has no place name
      {200, 0, 0, 0, 10, 202},    // the met place differs
  };
  // Each round reuses place 0, so all four inputs are written again to keep one case out of the
  // next.
  for (const Case &c : cases) {
    FakeVsk &v = Mon(0);
    v.p[FRIENDSHIP] = c.friendship;
    v.p[BALL] = c.ball;
    v.p[MET] = c.met;
    v.p[HELD] = c.held;
    FriendshipManagerCalc(P(v), 0, c.zone, 0);
    EXPECT_EQ(v.p[FRIENDSHIP], c.after) << c.friendship << " " << c.ball << " " << c.held;
  }
  // A negative change gets no bonus and stops at 0; event 7 of the kit is -10.
  FakeVsk &v = Mon(0);
  v.p[FRIENDSHIP] = 3;
  v.p[BALL] = 11;
  v.p[HELD] = 5;
  FriendshipManagerCalc(P(v), 7, 10, 0);
  EXPECT_EQ(v.p[FRIENDSHIP], 0u);
  v.p[FRIENDSHIP] = 50;
  FriendshipManagerCalc(P(v), 8, 0, 0);  // past the table: nothing
  EXPECT_EQ(v.p[FRIENDSHIP], 50u);
}

TEST_F(Creatures, EggsAndEmptyPlacesKeepTheirFriendship) {
  FakeVsk &egg = Mon(0, 650);
  egg.p[FRIENDSHIP] = 10;
  FakeVsk &none = Mon(1, 0);
  none.p[FRIENDSHIP] = 10;
  // Walks both places: the egg is skipped for its species 650, the other for species 0.
  FriendshipManagerCalcParty(nullptr, 0, 0);
  FriendshipManagerCalcItem(P(egg), 7, 0, 0);
  EXPECT_EQ(egg.p[FRIENDSHIP], 10u);
  EXPECT_EQ(none.p[FRIENDSHIP], 10u);
}

TEST_F(Creatures, ItemsCarryTheirOwnChangesAndTheCoinDecides) {
  FakeVsk &v = Mon(0);
  // 150 lies in the middle band, so item 7's second change applies: 150 - 3 = 147.
  v.p[FRIENDSHIP] = 150;
  FriendshipManagerCalcItem(P(v), 7, 0, 0);
  EXPECT_EQ(v.p[FRIENDSHIP], 147u);
  NextDraw(2, 1);
  happinessAdd(P(v), 0, 0);
  EXPECT_EQ(v.p[FRIENDSHIP], 147u);
  // A draw of 0 lets event 0 through, adding the middle band's 3; the draw of 1 above left the
  // value alone.
  NextDraw(2, 0);
  happinessAdd(P(v), 0, 0);
  EXPECT_EQ(v.p[FRIENDSHIP], 150u);
}

TEST_F(Creatures, TheVirusSpreadsToNeighboursWithoutAStrainOncePerCall) {
  for (u32 i = 0; i < 4; i++) Mon(i);
  // The high digit is the strain, the low digit the days left: strain 2 with three days.
  gF.party[0].p[VIRUS] = 0x23;
  NextDraw(3, 1);
  voskrusSpread(nullptr);
  EXPECT_EQ(gF.party[1].p[VIRUS], 0u);  // two draws in three it stays
  NextDraw(3, 0);
  voskrusSpread(nullptr);
  EXPECT_EQ(gF.party[1].p[VIRUS], 0x23u);
  EXPECT_EQ(gF.party[2].p[VIRUS], 0u);  // the newly infected one passes nothing on
  gF.party[3].p[VIRUS] = 0x10;           // cured: immune
  NextDraw(3, 0);
  // Place 1, infected by the previous call, can now pass the virus to place 2.
  voskrusSpread(nullptr);
  EXPECT_EQ(gF.party[0].p[VIRUS], 0x23u);
  EXPECT_EQ(gF.party[2].p[VIRUS], 0x23u);
  EXPECT_EQ(gF.party[3].p[VIRUS], 0x10u);
  // One bit per place. Place 3 counts too, though its 0x10 has no days left.
  EXPECT_EQ(voskrusBitmaskForPartyVSK(nullptr), 0xFu);
}

TEST_F(Creatures, TheVirusFadesAndACuredCreatureIsNeverZero) {
  u32 start[] = {0x22, 0x25, 0x03, 0x00, 0x30};  // as many days left, more, no strain, none, cured
  for (u32 i = 0; i < 5; i++) Mon(i).p[VIRUS] = start[i];
  voskrusDecay(nullptr, 2);
  EXPECT_EQ(gF.party[0].p[VIRUS], 0x20u);
  EXPECT_EQ(gF.party[1].p[VIRUS], 0x23u);
  EXPECT_EQ(gF.party[2].p[VIRUS], 0x01u);
  EXPECT_EQ(gF.party[3].p[VIRUS], 0x00u);
  EXPECT_EQ(gF.party[4].p[VIRUS], 0x30u);
  voskrusDecay(nullptr, 5);  // more than four days cures everyone
  EXPECT_EQ(gF.party[1].p[VIRUS], 0x20u);
  // The 0x01 left by the first decay has no strain, so running out of days would make it 0, the
  // value of never infected; it becomes 0x10 instead.
  EXPECT_EQ(gF.party[2].p[VIRUS], 0x10u);
  EXPECT_TRUE(voskHasVskr(P(gF.party[1])));
  EXPECT_FALSE(voskrusDuration(P(gF.party[1])));
  gF.party[0].p[VIRUS] = 0x21;
  // 0x21 still has a day left, so the duration test holds while the other one does not.
  EXPECT_TRUE(doesVoskrusHaveDuration((BoxVsk *)&gF.party[0]));
  EXPECT_FALSE(doesVoskHaveVoskrus((BoxVsk *)&gF.party[0]));
  EXPECT_FALSE(voskHasVskr(P(gF.party[3])));
}

TEST_F(Creatures, ItemIconFiles) {
  // The kit: item i has files 1021 + 2i and 1022 + 2i, shooter entry n
  // 3000 + 2n and 3001 + 2n; item 300 is shooter entry 7.
  const struct {
    u16 item;
    // Kind 0 is the item number itself, 1 and 2 the item's pair, 3 and 4 the shooter pair, and 5
    // gives 0. Items past 638 fall back to item 0, so 700 yields 1021.
    u32 kind, file;
  } cases[] = {{0, 0, 0},      {0, 1, 1021},   {0, 2, 1022},   {700, 1, 1021}, {700, 2, 1022}, {639, 0, 0},
               {638, 0, 638},  {3, 1, 1027},   {300, 3, 3014}, {300, 4, 3015}, {3, 3, 3000},   {3, 5, 0}};
  for (const auto &c : cases) EXPECT_EQ(GetItemGraphicsDatID(c.item, c.kind), c.file) << c.item << " " << c.kind;
}

} // namespace
}  // namespace creature_test
#undef REAL
