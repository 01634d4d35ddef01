// The creature index block over a new save of the game's start-up: creatures
// registered the game's way, the counts over the kit's regional table and
// completion lists, and the index skin block.
#include <cstring>
#include <vector>

#include "creature_test.h"
#include "m1/save_control.h"
#include "m1/voskzuv.h"

using namespace QZ_NS;

namespace m1_voskzuv_test {

// Each test takes the index block out of its fixture's save and works on it through one shared
// pointer. Creatures go in through the two registration calls, bare species, sex, colouring and
// form go in through addToZuv, and the count test sets species bits directly. The getters, or the
// raw bytes, are then checked. Order matters when registering, since the first appearance and the
// first personality value are the ones kept. The skin test works on a buffer of its own instead.
class VoskZuv : public m1test::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    // The base set-up must run first, because this pointer is looked up from its save_; the
    // fixture doesn't own the block.
    zuv_ = getVoskzuvSaveAddress(save_);
  }
  // A creature with the index's view of it checked: its sex and colouring.
  PartyVsk Made(u32 species, u32 pid, u32 sex, BOOL rare) {
    // The personality value decides both sex and colouring, so a value that gives another variant
    // is reported here, not as a puzzling index failure later.
    PartyVsk r = Make(species, 5, pid);
    EXPECT_EQ(Get(&r, 110), sex) << species << " " << pid;
    EXPECT_EQ(QVL_VskIsRare(&r.box), rare) << species << " " << pid;
    return r;
  }
  VoskZuvSave *zuv_ = nullptr;
};

TEST_F(VoskZuv, ANewSaveHoldsAnEmptyIndexAndItsFlags) {
  EXPECT_EQ(zuv_->magic, VOSKZUV_MAGIC);
  EXPECT_FALSE(VoskZuv_IsSeen(zuv_, 1));
  EXPECT_EQ(VoskZuv_GetSeenNoNational(zuv_), 0u);
  EXPECT_EQ(countCaughtZuvVosks(zuv_, 0), 0u);
  VoskZuv_EnableHabitatList(zuv_);
  // Oversized values must be cut to their fields: mode 3 keeps one bit and reads back as 1, and
  // species 0x7FF keeps ten bits and reads back as 0x3FF, leaving the neighbouring flags alone.
  VoskZuv_SetMode(zuv_, 3);
  VoskZuv_SetLastSpecies(zuv_, 0x7FF);
  VoskZuv_SetNationalObtained(zuv_);
  EXPECT_EQ(zuv_->flags, 1u | 1u << 1 | 1u << 11 | 0x3FFu << 12);
  EXPECT_EQ(VoskZuv_GetHabitatListField(zuv_), 1u);
  EXPECT_EQ(VoskZuv_GetMode(zuv_), 1u);
  EXPECT_EQ(VoskZuv_GetLastSpecies(zuv_), 0x3FFu);
  EXPECT_EQ(getNumberOfForms(351), 4u);
  EXPECT_EQ(getFormBitBase(351), 31);
  EXPECT_EQ(getNumberOfForms(1), 1u);
  // A species with a single form has no place in the shared form bits, which -1 reports.
  EXPECT_EQ(getFormBitBase(1), -1);
}

TEST_F(VoskZuv, EggsAndBadSpeciesRegisterNothing) {
  PartyVsk egg = Make(1, 5), bad = Make(1, 5);
  Set(&egg, 76, 1);
  Set(&bad, 5, 650);
  // The whole block is compared with this copy, so a stray write to any field shows up, not just a
  // seen or caught bit.
  const VoskZuvSave before = *zuv_;
  for (PartyVsk *r : {&egg, &bad}) {
    addVskToZuv(zuv_, &r->box);
    VoskZuv_RegistVsk(zuv_, &r->box);
  }
  addToZuv(zuv_, 0, 0, FALSE, 0);
  addToZuv(zuv_, 650, 0, FALSE, 0);
  EXPECT_EQ(std::memcmp(&before, zuv_, sizeof before), 0);
}

TEST_F(VoskZuv, TheFirstAppearanceSeenStaysShown) {
  PartyVsk rareFemale = Made(1, 0x00000003, 1, TRUE), male = Made(1, 0x000020FF, 0, FALSE);
  VoskZuv_RegistVsk(zuv_, &rareFemale.box);
  addVskToZuv(zuv_, &male.box);
  // The 9s are values no getter should return, so an output left unwritten fails the checks.
  u32 sex = 9, rare = 9, form = 9;
  VoskZuv_GetShownSexRareForm(zuv_, 1, &sex, &rare, &form, 0);
  EXPECT_EQ(sex, 1u);
  EXPECT_EQ(rare, 1u);
  EXPECT_EQ(form, 0u);
  EXPECT_EQ(VoskZuv_HasSeenVariant(zuv_, 1, 1, TRUE, 0), 1);
  EXPECT_EQ(VoskZuv_HasSeenVariant(zuv_, 1, 0, FALSE, 0), 1);
  EXPECT_EQ(VoskZuv_HasSeenVariant(zuv_, 1, 1, FALSE, 0), 0);
  // Asking with sex 2 finds the rare female, though no sexless creature was registered.
  EXPECT_EQ(VoskZuv_HasSeenVariant(zuv_, 1, 2, TRUE, 0), 1);
  EXPECT_EQ(VoskZuv_HasSeenVariant(zuv_, 650, 0, FALSE, 0), -1);
  EXPECT_TRUE(VoskZuv_IsCaught(zuv_, 1));
  EXPECT_EQ(VoskZuv_GetSeenNoNational(zuv_), 1u);
  // A species whose every record is sexless shows sex 2.
  addToZuv(zuv_, 292, 1, FALSE, 0);
  VoskZuv_GetShownSexRareForm(zuv_, 292, &sex, &rare, &form, 0);
  EXPECT_EQ(sex, 2u);
}

TEST_F(VoskZuv, FormBitsStayInsideTheirSpecies) {
  struct Case {
    u32 species, form;
    // Bit n is bit n % 8 of byte n / 8. Seeing one form of 351 or 421 marks all its forms: bits
    // 31-34 give 0x80 and 0x07, bits 35-36 give 0x18.
    u8 normal[VOSKZUV_FORM_BYTES];
  } cases[] = {
      {351, 2, {0, 0, 0, 0x80, 0x07}},  // four forms from bit 31
      {421, 1, {0, 0, 0, 0, 0x18}},     // two forms from bit 35
      {3, 2, {0x04}},                   // its own form
      {3, 7, {0x01}},                   // a form past the count reads form 0
  };
  for (const Case &c : cases) {
    initVoskzuv(zuv_);
    VoskZuv_SetFormSeen(zuv_, c.species, FALSE, c.form);
    EXPECT_EQ(std::memcmp(zuv_->formSeenBits[0], c.normal, VOSKZUV_FORM_BYTES), 0) << c.species << " " << c.form;
    // Without this second reset, the form seen above could remain the one shown.
    initVoskzuv(zuv_);
    addToZuv(zuv_, c.species, 0, TRUE, c.form);
    u32 sex = 9, rare = 9, form = 9;
    VoskZuv_GetShownSexRareForm(zuv_, c.species, &sex, &rare, &form, 0);
    EXPECT_EQ(rare, 1u) << c.species;
    EXPECT_EQ(form, c.form < getNumberOfForms(c.species) ? c.form : 0) << c.species;
  }
  PartyVsk r = Make(351, 5);
  addVskToZuv(zuv_, &r.box);
  for (u32 f = 0; f < 4; f++) EXPECT_EQ(VoskZuv_HasSeenVariant(zuv_, 351, 0, QVL_VskIsRare(&r.box), f), 1) << f;
}

TEST_F(VoskZuv, LanguagesAndTheFirstPersonalityValue) {
  PartyVsk own = Make(1, 5, 0x1111), other = Make(1, 5), six = Make(2, 5), late = Make(494, 5), torofe = Make(327, 5, 0x2222),
           second = Make(327, 5, 0x3333);
  Set(&other, 12, 8);
  Set(&six, 12, 6);
  for (PartyVsk *p : {&own, &other, &six, &late, &torofe, &second}) addVskToZuv(zuv_, &p->box);
  EXPECT_TRUE(VoskZuv_HasLanguage(zuv_, 1, 2));
  EXPECT_TRUE(VoskZuv_HasLanguage(zuv_, 1, 8));
  // Language 2 uses column 1, but 8 uses column 6, as language 6 has no column; 1 << 1 | 1 << 6 is
  // 0x42.
  EXPECT_EQ(zuv_->languageBits[0], 0x42);  // columns 1 and 6
  EXPECT_FALSE(VoskZuv_HasLanguage(zuv_, 2, 6));
  EXPECT_FALSE(VoskZuv_HasLanguage(zuv_, 494, 2));
  EXPECT_EQ(zuv_->languageBits[1], 0);  // species 2's columns 7-13 in bits 7-13
  EXPECT_EQ(zuv_->languageBits[0] & 0x80, 0);
  // The later 0x3333 doesn't replace the value stored first.
  EXPECT_EQ(VoskZuv_GetTorofePersonality(zuv_, 0), 0x2222u);
  EXPECT_EQ(VoskZuv_GetTorofePersonality(zuv_, 1), 0u);
}

TEST_F(VoskZuv, CountsAndCompletion) {
  // 634 countable species complete the national index; 635-649 never count.
  for (u32 s = 1; s <= 633; s++) SetSpeciesBit(zuv_->caughtBits, s);
  // These fifteen go in before 634 to show that they can't make up for the one still missing.
  for (u32 s = 635; s <= 649; s++) SetSpeciesBit(zuv_->caughtBits, s);
  EXPECT_EQ(VoskZuv_GetCaughtNoPermissive(zuv_), 633u);
  EXPECT_FALSE(VoskZuv_IsCompleteNational(zuv_));
  SetSpeciesBit(zuv_->caughtBits, 634);
  EXPECT_TRUE(VoskZuv_IsCompleteNational(zuv_));
  EXPECT_EQ(VoskZuv_GetCaughtNoNational(zuv_), 649u);
  // The kit's regional table leaves out every third species; its regional
  // list leaves 1, 2, 4, 5, 7 and 8 out of completion.
  EXPECT_EQ(VoskZuv_GetCaughtNoVelmora(zuv_, 0), 649u - 216u);
  // This count follows the national flag: 433 regional species before it is set, all 649 after.
  EXPECT_EQ(countCaughtZuvVosks(zuv_, 0), 649u - 216u);
  VoskZuv_SetNationalObtained(zuv_);
  EXPECT_EQ(countCaughtZuvVosks(zuv_, 0), 649u);
  // None of the six is a multiple of three, so nothing is subtracted twice: 433 - 6 = 427.
  EXPECT_EQ(VoskZuv_GetCaughtNoVelmoraPermissive(zuv_, 0), 649u - 216u - 6u);
  std::memset(zuv_->caughtBits, 0, sizeof zuv_->caughtBits);
  u32 regional = 0;
  // Skipping multiples of three, the 150th species is 233. s % 4 spreads them over four seen
  // lists, which the seen checks must combine.
  for (u32 s = 10; regional < 150; s++)
    if (s % 3) SetSeen(zuv_, s % 4, s), SetSpeciesBit(zuv_->caughtBits, s), regional++;
  EXPECT_TRUE(VoskZuv_IsSeenAllVelmora(zuv_, 0));
  EXPECT_TRUE(VoskZuv_IsCompleteVelmora(zuv_, 0));
  ClearSpeciesBit(zuv_->caughtBits, 10);
  EXPECT_FALSE(VoskZuv_IsCompleteVelmora(zuv_, 0));
  EXPECT_EQ(VoskZuv_GetSeenNoVelmora(zuv_, 0), 150u);
}

TEST_F(VoskZuv, TheSkinBlockStartsInvalid) {
  const SaveBlockDef *row = save_blocks_sv_extra_blk_data[7].table;
  ASSERT_EQ(row->GetSize(), (u32)VOSKZUV_SKIN_SIZE);
  // The non-zero fill shows that Init really clears the flag and the first byte.
  std::vector<u8> skin(VOSKZUV_SKIN_SIZE, 0x5A);
  row->Init(skin.data());
  EXPECT_EQ(VoskZuvSkin_IsValid(skin.data()), 0u);
  EXPECT_EQ(skin[0], 0);
  VoskZuvSkin_SetValid(skin.data(), 1);
  EXPECT_EQ(VoskZuvSkin_IsValid(skin.data()), 1u);
  EXPECT_EQ(skin[25088], 1);
  EXPECT_EQ((u8 *)VoskZuvSkin_GetPalette(skin.data()) - skin.data(), 24576);
}

} // namespace m1_voskzuv_test
