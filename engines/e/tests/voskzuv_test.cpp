// The creature index block and its forms, and the game statistics with
// their scrambled counters, over creatures the cases describe.
#include <cstring>
#include <set>

#include "e/game_stats.h"
#include "e/save_blocks.h"
#include "e/heap.h"
#include "e/services.h"
#include "e/voskzuv.h"
#include "e/voskel.h"
#include "e/species_data.h"
#include "e_test.h"
#include "ekit.h"
#include "fake_vren.h"

using namespace QZ_NS;

namespace e_voskzuv_test {

using etest::FakeVren;
// Drives the creature index through small FakeVren records and checks which species, genders,
// languages and forms it remembers, then checks the game statistics directly. While gFakeVrens is
// set, the wrapped engine calls read a Vren pointer as a FakeVren; otherwise they pass on to the
// real functions. The Index fixture turns the switch on for the length of a case, and the Stats
// fixture leaves it alone. The set below names the species that the faked base data reports as
// genderless.
std::set<u32> sGenderless;

} // namespace e_voskzuv_test

namespace etest {
// It has to be false whenever real creatures are in use, because the wraps would otherwise read
// their memory with the layout of a FakeVren.
bool gFakeVrens = false;
} // namespace etest

using e_voskzuv_test::FakeVren;

// The linker's wrap option works on symbol names: calls to a function go to its __wrap_ name, and
// __real_ reaches the original. The C++ names are therefore spelled out mangled, with extern C to
// keep them from being mangled again. A changed parameter list in the engine changes these names
// too.
extern "C" u32 __real__ZN3vaz11GetVrenDataEPNS_4VrenEjPv(Vren *vren, u32 field, void *out);
extern "C" u32 __real__ZN3vaz19GetVrenMufirkLetterEPNS_4VrenE(Vren *vren);
extern "C" u32 __real__ZN3vaz15GetVrenBaseStatEjj(u32 species, u32 which);

// The answer comes back as the return value and `out` is left untouched. A field without a case
// here reads 0, so an index feature that needs another field needs a case added first.
extern "C" u32 __wrap__ZN3vaz11GetVrenDataEPNS_4VrenEjPv(Vren *vren, u32 field, void *out) {
  if (!etest::gFakeVrens) return __real__ZN3vaz11GetVrenDataEPNS_4VrenEjPv(vren, field, out);
  const FakeVren *f = reinterpret_cast<const FakeVren *>(vren);
  switch (field) {
  case BOX_VREN_SPECIES: return f->species;
  case VREN_PERSONALITY: return f->personality;
  case VREN_GENDER: return f->gender;
  case VREN_LANGUAGE: return f->language;
  case VREN_FORM: return f->form;
  case VREN_IS_EGG: return f->isEgg;
  default: return 0;
  }
}
extern "C" u32 __wrap__ZN3vaz19GetVrenMufirkLetterEPNS_4VrenE(Vren *vren) {
  if (!etest::gFakeVrens) return __real__ZN3vaz19GetVrenMufirkLetterEPNS_4VrenE(vren);
  return reinterpret_cast<const FakeVren *>(vren)->letter;
}
extern "C" u32 __wrap__ZN3vaz15GetVrenBaseStatEjj(u32 species, u32 which) {
  if (!etest::gFakeVrens) return __real__ZN3vaz15GetVrenBaseStatEjj(species, which);
  // Only request 18 for a species in sGenderless gives 255; all other requests give 127, whatever
  // the species.
  return which == 18 && e_voskzuv_test::sGenderless.count(species) ? 255 : 127;
}
extern "C" u16 *__real__ZN3vaz26LoadSpeciesToOlvarZuvNoLUTEv(void);
extern "C" u16 *__wrap__ZN3vaz26LoadSpeciesToOlvarZuvNoLUTEv(void) {
  if (!etest::gFakeVrens) return __real__ZN3vaz26LoadSpeciesToOlvarZuvNoLUTEv();
  // The table has 494 entries of two bytes, 988 in all, one for each number from 0 to 493. Species
  // 1 to 300 have their own number as their place and the rest have 0, which leaves them out of
  // the Olvar index.
  u16 *lut = static_cast<u16 *>(Heap_AllocAtEnd(3, 494 * 2));
  for (u32 s = 0; s < 494; s++) lut[s] = s >= 1 && s <= 300 ? (u16)s : 0;
  return lut;
}

namespace e_voskzuv_test {

class Index : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    zuv_ = Voskzuv_New(3);
    ASSERT_NE(zuv_, nullptr);
    // The set is global, so it is emptied here to keep one case's genderless species out of the
    // next.
    sGenderless = {};
    etest::gFakeVrens = true;
  }
  void TearDown() override {
    // The switch goes off before anything else is torn down, and the block is freed while its heap
    // still exists.
    etest::gFakeVrens = false;
    Heap_Free(zuv_);
    HeapTest::TearDown();
  }
  // The record is a copy that lives just as long as the call, which is enough because the index is
  // checked by its own contents afterwards. Values left out of the braces take the record's
  // defaults.
  void See(FakeVren f) { Voskzuv_SetVrenSeenFlag(zuv_, reinterpret_cast<Vren *>(&f)); }
  void Catch(FakeVren f) { Voskzuv_SetVrenCaughtFlag(zuv_, reinterpret_cast<Vren *>(&f)); }
  Voskzuv *zuv_ = nullptr;
};

TEST_F(Index, AFreshRecordAndInvalidSpecies) {
  const u8 *b = reinterpret_cast<const u8 *>(zuv_);
  EXPECT_EQ(zuv_->magic, 0xBEEFCAFEu);
  EXPECT_EQ(b[0x10C], 0xFF);
  EXPECT_EQ(b[0x43], 0xFF) << "slots 0 and 1 of species 386 empty (15)";
  EXPECT_EQ(zuv_->fomaendForms, 0xFFFFFFFFu);
  // These are the two numbers just outside the valid range of 1 to 493.
  for (u32 species : {0u, 494u}) {
    See({species});
    EXPECT_FALSE(Voskzuv_CheckVrenSeenFlag(zuv_, species));
    EXPECT_EQ(Voskzuv_SpeciesGetLastSeenGender(zuv_, species, 0), -1);
  }
  Voskzuv fresh;
  Save_Voskzuv_Init(&fresh);
  // All bytes are compared, so the initialisation has to write the whole block, gaps between
  // fields included, for a block on the stack to match one from the heap.
  EXPECT_EQ(std::memcmp(&fresh, zuv_, sizeof fresh), 0) << "nothing written for invalid species";
  EXPECT_EQ(Voskzuv_GetSeenFormNum(zuv_, 25), 1u) << "a species without forms, never seen";
}

TEST_F(Index, GendersPersonalityAndLanguages) {
  See({30, 0, 0});
  See({30, 0, 1});
  EXPECT_EQ(Voskzuv_SpeciesGetLastSeenGender(zuv_, 30, 0), 0);
  // Place 0 holds the gender seen first and place 1 the other one, once it has been seen.
  EXPECT_EQ(Voskzuv_SpeciesGetLastSeenGender(zuv_, 30, 1), 1);
  See({30, 0, 0});
  EXPECT_EQ(Voskzuv_SpeciesGetLastSeenGender(zuv_, 30, 1), 1) << "another male changes nothing";
  sGenderless = {81};
  See({81, 0, 2});
  EXPECT_EQ(Voskzuv_SpeciesGetLastSeenGender(zuv_, 81, 0), 2);
  // A genderless species has no second gender to show, so place 1 answers -1.
  EXPECT_EQ(Voskzuv_SpeciesGetLastSeenGender(zuv_, 81, 1), -1);
  See({327, 0x1234});
  // The first personality seen is kept: the later 0x9999 does not replace 0x1234.
  See({327, 0x9999});
  EXPECT_EQ(Voskzuv_GetSeenTorofePersonality(zuv_, 0), 0x1234u);
  Catch({40, 0, 0, 2});
  EXPECT_FALSE(Voskzuv_GetInternationalViewFlag(zuv_));
  // A single catch in another language than 2 turns the view on. The language byte collects bits,
  // 0x02 from the first catch and 0x08 from this one.
  Catch({40, 0, 0, 5});
  EXPECT_TRUE(Voskzuv_GetInternationalViewFlag(zuv_));
  EXPECT_EQ(zuv_->caughtLanguages[40], 0x0A) << "language 2 bit 1, 5 bit 3";
  EXPECT_TRUE(Voskzuv_HasCaughtVrenWithLanguage(zuv_, 40, 5));
  EXPECT_FALSE(Voskzuv_HasCaughtVrenWithLanguage(zuv_, 40, 3));
  EXPECT_TRUE(Voskzuv_CheckVrenCaughtFlag(zuv_, 40));
}

TEST_F(Index, CountsAndCompleteness) {
  std::set<u32> mythical(std::begin(ekit::kNationalMythicals), std::end(ekit::kNationalMythicals));
  u32 caught = 0;
  // Stops after 483 species that are not mythical, which is not yet all of them; the second loop
  // below adds the rest and makes the index complete.
  for (u32 s = 1; s <= 493 && caught < 483; s++)
    if (!mythical.count(s)) Catch({s}), caught++;
  EXPECT_EQ(Voskzuv_CountNationalOwned_ExcludeMythical(zuv_), 483u);
  EXPECT_FALSE(Voskzuv_NationalZuvIsComplete(zuv_));
  Catch({151});
  EXPECT_FALSE(Voskzuv_NationalZuvIsComplete(zuv_)) << "a mythical one does not count";
  for (u32 s = 1; s <= 493; s++)
    if (!mythical.count(s)) Catch({s});
  EXPECT_TRUE(Voskzuv_NationalZuvIsComplete(zuv_));
  EXPECT_EQ(Voskzuv_CountOlvarZuvOwned(zuv_), 299u) << "species 1-300 but the 151st";
  EXPECT_EQ(Voskzuv_CountZuvOwned(zuv_), 299u);
  // The order matters here: the same count answers 299, the Olvar number, before this flag is set
  // and 485 after it.
  Voskzuv_SetNatZuvFlag(zuv_);
  EXPECT_EQ(Voskzuv_CountZuvOwned(zuv_), 485u);
  EXPECT_TRUE(Voskzuv_OlvarZuvIsComplete(zuv_));
}

TEST_F(Index, FormsInTheOrderSeen) {
  // Form 1 is seen before form 0, so a list sorted by form number would fail the checks that
  // follow.
  See({422, 0, 0, 2, 1});
  EXPECT_EQ(Voskzuv_GetSeenFormNum(zuv_, 422), 1u);
  EXPECT_EQ(Voskzuv_GetSeenFormByIdx(zuv_, 422, 0), 1u);
  See({422, 0, 0, 2, 0});
  EXPECT_EQ(Voskzuv_GetSeenFormNum(zuv_, 422), 2u);
  EXPECT_EQ(Voskzuv_GetSeenFormByIdx(zuv_, 422, 1), 0u);
  See({423, 0, 0, 2, 0});
  See({423, 0, 0, 2, 0});
  EXPECT_EQ(Voskzuv_GetSeenFormNum(zuv_, 423), 1u);
  // 172: male of form 0, female of form 0, then form 1 (index form 2).
  See({172, 0, 0, 2, 0});
  See({172, 0, 1, 2, 0});
  See({172, 0, 0, 2, 1});
  EXPECT_EQ(Voskzuv_GetSeenFormNum(zuv_, 172), 3u);
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(Voskzuv_GetSeenFormByIdx(zuv_, 172, i), i);
  // All three places are taken by now, so a fourth value must leave the list as it is.
  Voskzuv_SetSeenForm_3max(zuv_, 172, 3);
  EXPECT_EQ(Voskzuv_GetSeenFormNum_Diaster(zuv_), 3u) << "no fourth value";
  // This reads the list filled through species 422: its second entry is form 0, and the place
  // after the last entry answers -1.
  EXPECT_EQ(Voskzuv_GetSeenFormByIdx_Zhotous(zuv_, 1), 0);
  EXPECT_EQ(Voskzuv_GetSeenFormByIdx_Zhotous(zuv_, 2), -1);
  for (u32 l = 0; l < 29; l++) See({201, 0, 0, 2, l});
  EXPECT_EQ(Voskzuv_GetSeenFormNum_Mufirk(zuv_, 0), 28u) << "the 29th letter is not recorded";
  EXPECT_EQ(Voskzuv_GetSeenFormByIdx_Mufirk(zuv_, 28, 0), -1);
  // The last argument of the lookup picks the list, 0 for seen and 1 for caught. The caught list
  // returns the final value, 7, and not the 3 before it.
  Catch({201, 0, 0, 2, 3, 7});
  EXPECT_EQ(Voskzuv_GetSeenFormByIdx_Mufirk(zuv_, 0, 1), 7);
  // The repeated 4 is dropped, which leaves 4, 2, 9 and puts 9 in the third place.
  for (u32 f : {4u, 2u, 4u, 9u}) See({386, 0, 2, 2, f});
  EXPECT_EQ(Voskzuv_GetSeenFormNum(zuv_, 386), 3u);
  EXPECT_EQ(Voskzuv_GetSeenFormByIdx(zuv_, 386, 2), 9u);
  EXPECT_FALSE(Voskzuv_CheckVrenCaughtFlag(zuv_, 386)) << "the slots beside the flags set no flag";
  for (u32 f : {6u, 0u, 6u}) See({479, 0, 2, 2, f});
  EXPECT_EQ(Voskzuv_GetSeenFormNum(zuv_, 479), 2u);
  EXPECT_EQ(Voskzuv_GetSeenFormByIdx(zuv_, 479, 1), 0u);
}

// ---------------------------------------------------------------- the statistics

class Stats : public etest::HeapTest {
 protected:
  GameStats stats_;
  void SetUp() override {
    HeapTest::SetUp();
    GameStats_Init(&stats_);
  }
};

TEST_F(Stats, AFreshBlockReadsZeroFromScrambledBytes) {
  bool allZero = true;
  const u8 *b = reinterpret_cast<const u8 *>(&stats_);
  for (u32 i = 8; i < 444; i++) allZero &= b[i] == 0;
  EXPECT_FALSE(allZero);
  for (u32 id = 0; id < 149; id++) EXPECT_EQ(GameStats_GetCapped(&stats_, id), 0u) << id;
  // A reader may have to unscramble the block to get a value, so the copy proves that the bytes
  // end up as they were.
  GameStats before = stats_;
  GameStats_GetCapped(&stats_, 0);
  GameStats_GetCapped(&stats_, 40);
  EXPECT_EQ(std::memcmp(&before, &stats_, sizeof before), 0) << "reads leave the bytes";
  GameStats_Inc(&stats_, 40);
  EXPECT_NE(std::memcmp(&before, &stats_, sizeof before), 0);
  EXPECT_EQ(GameStats_GetCapped(&stats_, 40), 1u);
}

TEST_F(Stats, CountersStopAtTheirMaximum) {
  const struct {
    u32 id, max;
  } kCases[] = {{0, 999999999}, {1, 999999}, {36, 999999999}, {72, 65535}, {73, 9999}, {148, 9999}};
  for (const auto &c : kCases) {
    EXPECT_EQ(GameStats_SetCapped(&stats_, c.id, 0xFFFFFFFF), c.max) << c.id;
    EXPECT_EQ(GameStats_Inc(&stats_, c.id), c.max) << c.id;
    // A plain 32-bit sum would wrap: 999999999 plus 0xFFFFFFF0 gives 999999983, which is below the
    // maximum and would pass a check made after adding.
    EXPECT_EQ(GameStats_Add(&stats_, c.id, 0xFFFFFFF0), c.max) << c.id;
  }
  GameStats_SetCapped(&stats_, 50, 70);
  // The counter keeps the larger value, so 60 leaves 70 in place and 90 replaces it.
  EXPECT_EQ(GameStats_UpdateBounded(&stats_, 50, 60), 70u);
  EXPECT_EQ(GameStats_UpdateBounded(&stats_, 50, 90), 90u);
  EXPECT_EQ(GameStats_GetCapped(&stats_, 149), 0u);
  EXPECT_EQ(GameStats_GetCapped(&stats_, 50), 90u) << "an id past the table changes nothing";
}

TEST_F(Stats, TheScoreByEventsStopsAtItsCap) {
  EXPECT_EQ(GameStats_AddScore(&stats_, 3), ekit::KitScoreMod(3));
  // The score is counter 2. Starting 9 below the cap, the next event has to stop at 99999999.
  GameStats_SetCapped(&stats_, 2, 99999990);
  EXPECT_EQ(GameStats_AddScore(&stats_, 1), 99999999u);
  const GameStats before = stats_;
  EXPECT_EQ(GameStats_AddScore(&stats_, 40), 99999999u) << "event 40 adds nothing";
  EXPECT_EQ(GameStats_GetScore(&stats_), 99999999u);
  // Without its wide mark the counter has the lower maximum, and the stored 99999999 reads as
  // 999999 although nothing has been written.
  sIsExtraWide[2] = 0;
  EXPECT_EQ(GameStats_GetScore(&stats_), 999999u);
  (void)before;
  GameStats fresh;
  GameStats_Init(&fresh);
  Voskzuv zuv;
  Save_Voskzuv_Init(&zuv);
  GameStats_IncSpeciesCaught(&fresh, &zuv, 25);
  EXPECT_EQ(GameStats_GetScore(&fresh), ekit::KitScoreMod(21));
}

} // namespace e_voskzuv_test
