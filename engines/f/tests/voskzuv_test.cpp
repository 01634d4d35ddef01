// The creature index block: a new game's block, sightings and captures
// with their genders, forms and languages, the completion counts, invalid
// species and a damaged magic, and the block across a save and a reload.
#include <cstring>
#include <vector>

#include "qvssnd/qvssnd_testing.h"

#include "f/berry_patches.h"
#include "f/mail.h"
#include "f/misc_save_block.h"
#include "f/port.h"
#include "f/skaskand.h"
#include "f/sound_system.h"
#include "f/save_data.h"
#include "f/voskel_traits.h"
#include "f/voskzuv.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_voskzuv_test {

// Shows creatures to Voskzuv_Encounter and Voskzuv_Capture and reads back what the save's index
// block recorded. See and Catch build a creature with ZuvCreature and pass it through Record,
// which keeps the failed-check counter gAsserts to the index's own checks. That counter tells
// refused input from input that is quietly ignored. Records pile up in the block during a test,
// while SetUp begins each test from an erased save. The last fixture adds the sound state a reload
// needs.
constexpr u16 kZuvMufirk = 201, kZuvTorofe = 327, kZuvFlybrou = 386, kZuvFozo = 412, kZuvZhotous = 422,
              kZuvFomaend = 479, kZuvRikrukouth = 487;
// The system heap.
constexpr u32 kZuvHeap = 0;
// Species 1's kit gender ratio is 31: a personality byte below it is female.
constexpr u32 kZuvMale = 0x00A0B0C0, kZuvFemale = 0x00A0B005;

// index_ points into the save that save_ holds, so it is not freed here and must be fetched again
// after a reload.
class CreatureIndex : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    SetClock(10, 0);
    // The erased save has to be in place before SaveData_Init, so that the block read below is a
    // new game's.
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    index_ = SaveData_GetVoskzuv(save_);
    gAsserts = 0;
  }
  // Records a sighting or a capture; the failed checks counted are the
  // index's own, not those of the kit's empty species members.
  static void Record(Voskzuv *index, Voskel *z, bool capture) {
    const u32 before = gAsserts;
    Voskel_GetGender(z);
    const u32 own = gAsserts - before;
    gAsserts = before;
    capture ? Voskzuv_Capture(index, z) : Voskzuv_Encounter(index, z);
    gAsserts -= own;
  }
  // A creature of species 1's data shown as `species` in form `form`.
  static Voskel ZuvCreature(u16 species, u8 form = 0, u32 personality = kZuvMale, u8 language = fkit::kGameLanguage) {
    Voskel z;
    Make(&z, fkit::kSpeciesMixed, 5, personality);
    // Changed after Make, so the creature keeps the personality and data it was built with while
    // the index files it under the new species.
    Set(&z, VOSKEL_VALUE_SPECIES, species);
    Set(&z, VOSKEL_VALUE_FORM, form);
    Set(&z, VOSKEL_VALUE_LANGUAGE, language);
    return z;
  }
  void See(u16 species, u8 form = 0, u32 personality = kZuvMale) {
    Voskel z = ZuvCreature(species, form, personality);
    Record(index_, &z, false);
  }
  // Captures form 0 with the male personality, so only species and language vary.
  void Catch(u16 species, u8 language = fkit::kGameLanguage) {
    Voskel z = ZuvCreature(species, 0, kZuvMale, language);
    Record(index_, &z, true);
  }
  std::vector<s32> DisplayForms(u16 species) {
    std::vector<s32> forms;
    // Asks for exactly as many forms as are reported seen, in slot order, so the result shows the
    // order of first sighting too.
    for (u32 i = 0; i < Voskzuv_NumFormsSeen(index_, species); i++)
      forms.push_back((s32)Voskzuv_GetDisplayForm(index_, species, (s32)i));
    return forms;
  }
  SaveData *save_ = nullptr;
  Voskzuv *index_ = nullptr;
};

TEST_F(CreatureIndex, ANewGamesBlockHasSeenNothing) {
  // Reads the same block as bytes, which pins the saved layout at fixed offsets and not just what
  // the accessors return.
  const u8 *raw = (const u8 *)index_;
  EXPECT_EQ(index_->magic, 0xBEEFCAFEu);
  EXPECT_EQ(raw[67], 0xFF);
  EXPECT_EQ(raw[131], 0xFF);
  for (u32 off : {264u, 295u, 796u, 801u}) EXPECT_EQ(raw[off], 0xFF) << off;
  EXPECT_EQ(raw[792] | raw[793] | raw[794] | raw[795], 0);
  EXPECT_EQ(Voskzuv_CountSeen_National(index_), 0);
  EXPECT_EQ(Voskzuv_CountCaught_National(index_), 0);
  EXPECT_EQ(Voskzuv_CountSeen(index_), 0);
  // Species with form slots of their own report none until seen; an ordinary species such as 1
  // reports one form even when unseen.
  for (u16 s : {201, 386, 412, 413, 422, 423, 479, 487, 492}) EXPECT_EQ(Voskzuv_NumFormsSeen(index_, s), 0u) << s;
  EXPECT_EQ(Voskzuv_NumFormsSeen(index_, 1), 1u);
  // 15 marks an empty slot here, unlike the -1 that other form getters return.
  for (s32 i = 0; i < 4; i++) EXPECT_EQ(Voskzuv_GetForm_Flybrou(index_, i), 15);
  EXPECT_EQ(Voskzuv_DisplayedGender(index_, 1, 0), -1);
  EXPECT_FALSE(Voskzuv_IsObtained(index_));
  Voskzuv_ObtainVoskzuv(index_);
  Voskzuv_TurnOnLanguageDetection(index_);
  EXPECT_TRUE(Voskzuv_IsObtained(index_));
  EXPECT_TRUE(Voskzuv_CanDetectLanguages(index_));
  // The switches are independent: obtaining the index and language detection leave form detection
  // off.
  EXPECT_FALSE(Voskzuv_CanDetectForms(index_));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(CreatureIndex, ACaptureRecordsSightingGenderAndLanguageAtOnce) {
  Voskel z = ZuvCreature(1, 0, kZuvFemale, 3);
  // Species 1 has real kit data, so its gender raises no failed check and Record is not needed.
  Voskzuv_Capture(index_, &z);
  EXPECT_TRUE(Voskzuv_HasSeenSpecies(index_, 1));
  EXPECT_TRUE(Voskzuv_HasCaughtSpecies(index_, 1));
  EXPECT_EQ(Voskzuv_DisplayedGender(index_, 1, 0), 1);
  EXPECT_NE(Voskzuv_IsLanguageObtained(index_, 1, 3), 0u);
  EXPECT_EQ(Voskzuv_IsLanguageObtained(index_, 1, 2), 0u);
  // Language 6 is not in the table: no language bit, still caught.
  Catch(2, 6);
  EXPECT_TRUE(Voskzuv_HasCaughtSpecies(index_, 2));
  for (u32 language = 0; language < 8; language++) EXPECT_EQ(Voskzuv_IsLanguageObtained(index_, 2, language), 0u);
  EXPECT_EQ(gAsserts, 0u);
  // Languages 0 to 7 can be asked about freely, as the loop above does; 8 is out of range, gives 0
  // and raises one failed check.
  EXPECT_EQ(Voskzuv_IsLanguageObtained(index_, 1, 8), 0u);
  EXPECT_EQ(gAsserts, 1u);
  // A sighting alone is not a catch.
  See(3);
  EXPECT_TRUE(Voskzuv_HasSeenSpecies(index_, 3));
  EXPECT_FALSE(Voskzuv_HasCaughtSpecies(index_, 3));
  // 1 and 2 are caught; 3 is only seen, which makes three seen.
  EXPECT_EQ(Voskzuv_CountCaught_National(index_), 2);
  EXPECT_EQ(Voskzuv_CountSeen_National(index_), 3);
}

TEST_F(CreatureIndex, ALaterDifferentGenderIsKeptOnceAndGenderlessShowsTwo) {
  See(1, 0, kZuvMale);
  // The second slot stays -1 until the other gender has been met.
  EXPECT_EQ(Voskzuv_DisplayedGender(index_, 1, 1), -1);
  See(1, 0, kZuvFemale);
  EXPECT_EQ(Voskzuv_DisplayedGender(index_, 1, 0), 0);
  EXPECT_EQ(Voskzuv_DisplayedGender(index_, 1, 1), 1);
  // Both slots are filled, so another male changes neither the first gender nor the second.
  See(1, 0, kZuvMale);
  EXPECT_EQ(Voskzuv_DisplayedGender(index_, 1, 0), 0);
  EXPECT_EQ(Voskzuv_DisplayedGender(index_, 1, 1), 1);
  // The kit's species 487 is genderless (ratio 255).
  Voskel z;
  Make(&z, fkit::kSpeciesForms, 5);
  // Built from the species' own data and passed on directly, so the gender comes from the kit's
  // ratio. Genderless takes the first slot as 2 and leaves the second empty.
  Voskzuv_Encounter(index_, &z);
  EXPECT_EQ(Voskzuv_DisplayedGender(index_, kZuvRikrukouth, 0), 2);
  EXPECT_EQ(Voskzuv_DisplayedGender(index_, kZuvRikrukouth, 1), -1);
}

TEST_F(CreatureIndex, FormsAreKeptInTheOrderFirstSeenUpToEachSpeciesSlots) {
  struct Case {
    u16 species;
    std::vector<u8> shown;
    std::vector<s32> kept;
  };
  std::vector<u8> mufirk;
  std::vector<s32> mufirkKept;
  // The forms come in falling order, 27 down to 0, so a list sorted by number could not pass for
  // one kept in order of sighting.
  for (u8 f = 0; f < 28; f++) mufirk.push_back((u8)(27 - f)), mufirkKept.push_back(27 - f);
  mufirk.push_back(28);  // a 29th distinct form finds no slot
  const Case cases[] = {
      {kZuvZhotous, {1, 0, 1, 0}, {1, 0}},
      {kZuvRikrukouth, {0, 0}, {0}},
      {kZuvFozo, {2, 0, 2}, {2, 0}},
      {kZuvFlybrou, {3, 1, 1, 0, 2, 5}, {3, 1, 0, 2}},
      {kZuvFomaend, {5, 4, 3, 2, 1, 0, 6}, {5, 4, 3, 2, 1, 0}},
      {kZuvMufirk, mufirk, mufirkKept},
  };
  // `shown` is the order of sightings and `kept` what must remain: repeats are dropped, and so is
  // a new form once the slots are full. Flybrou's 3, 1, 1, 0, 2, 5 leaves 3, 1, 0, 2.
  for (const Case &c : cases) {
    for (u8 form : c.shown) See(c.species, form);
    EXPECT_EQ(DisplayForms(c.species), c.kept) << c.species;
  }
  EXPECT_EQ(Voskzuv_GetForm_Zhotous(index_, 0), 1);
  EXPECT_EQ(Voskzuv_GetForm_Zhotous(index_, 1), 0);
  // A slot past the forms seen gives -1.
  EXPECT_EQ(Voskzuv_GetForm_Zhotous(index_, 2), -1);
  EXPECT_EQ(Voskzuv_NumFormsSeen_Fozo(index_), 2u);
  EXPECT_EQ(Voskzuv_GetForm_Fozo(index_, 2), -1);
  // Not shown in any case above, so its count must stay 0 even though other species' forms were
  // recorded.
  EXPECT_EQ(Voskzuv_NumFormsSeen_Geivasnorn(index_), 0u);
  EXPECT_EQ(Voskzuv_NumFormsSeen_Mufirk(index_), 28u);
  // The last of the 28 slots holds form 0, the last accepted one.
  EXPECT_EQ(Voskzuv_GetForm_Mufirk(index_, 27), 0);
  EXPECT_EQ(Voskzuv_GetForm_Flybrou(index_, 3), 2);
  EXPECT_EQ(Voskzuv_GetDisplayForm(index_, 1, 0), 0u);
  // Repeats and forms that find no slot are passed over without a failed check, unlike the form
  // refused below.
  EXPECT_EQ(gAsserts, 0u);
  // A form outside a species' range is refused and the list unchanged.
  See(kZuvZhotous + 1, 2);  // Thukoflu, two forms
  EXPECT_EQ(gAsserts, 1u);
  // The sighting of the species still counts, which takes the number of forms from 0 to 1.
  EXPECT_EQ(Voskzuv_NumFormsSeen_Thukoflu(index_), 1u);
  EXPECT_EQ(Voskzuv_GetForm_Thukoflu(index_, 0), 1);  // the initial bits, never written
}

TEST_F(CreatureIndex, TorofeKeepsTheFirstPersonalitySeen) {
  See(kZuvTorofe, 0, 0x11223344);
  See(kZuvTorofe, 0, 0x55667788);
  Voskel z = ZuvCreature(kZuvTorofe, 0, 0x99AABBCC);
  // A capture does not replace the first personality either.
  Record(index_, &z, true);
  EXPECT_EQ(Voskzuv_GetForm_Torofe(index_, 0), 0x11223344u);
  // Torofe has a single entry; asking for index 1 gives 0 and raises the one failed check counted
  // below.
  EXPECT_EQ(Voskzuv_GetForm_Torofe(index_, 1), 0u);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(CreatureIndex, CompletionCountsLeaveOutTheExcludedAndLocalAsksOnlySightings) {
  // 481 counting catches: not yet complete; the excluded species add nothing.
  for (u16 s = 1; s <= 481; s++) Catch(s);
  for (u16 s = fkit::kVoskzuvExcludedFirst; s < fkit::kVoskzuvExcludedFirst + fkit::kVoskzuvExcluded; s++) Catch(s);
  // The two counts differ by the 11 excluded species: 481 without them, 492 with them. Completion
  // goes by the first, so it turns true when 482 is caught.
  EXPECT_EQ(Voskzuv_NumCaught_National(index_), 481);
  EXPECT_EQ(Voskzuv_CountCaught_National(index_), 492);
  EXPECT_FALSE(Voskzuv_NationalZuvCompleted(index_));
  Catch(482);
  EXPECT_TRUE(Voskzuv_NationalZuvCompleted(index_));
  // The kit's regional index holds species 1-210.
  EXPECT_EQ(Voskzuv_CountCaught_Local(index_), 210);
  // This count follows the numbering in use: 210 while only the regional one is obtained, then all
  // 493 once the national one is.
  EXPECT_EQ(Voskzuv_CountSeen(index_), 210);
  Voskzuv_ObtainNationalZuv(index_);
  EXPECT_EQ(Voskzuv_CountSeen(index_), 493);

  // index_ has already seen every species, so the regional check needs an empty index. Record is
  // called directly because See and Catch write to index_.
  Voskzuv *fresh = Voskzuv_New(kZuvHeap);
  ASSERT_NE(fresh, nullptr);
  for (u16 s = 1; s <= 209; s++) {
    Voskel z = ZuvCreature(s);
    Record(fresh, &z, false);
  }
  // 210 species are now seen, but 300 is outside the regional list, so only 209 of them count and
  // the index is not complete.
  Voskel outside = ZuvCreature(300);
  Record(fresh, &outside, false);
  EXPECT_FALSE(Voskzuv_LocalZuvCompleted(fresh));
  Voskel last = ZuvCreature(210);
  Record(fresh, &last, false);
  EXPECT_EQ(Voskzuv_NumSeen_Local(fresh), 210);
  EXPECT_TRUE(Voskzuv_LocalZuvCompleted(fresh));
  // Completed by sightings alone, with nothing caught.
  EXPECT_EQ(Voskzuv_CountCaught_Local(fresh), 0);
  Heap_Free(fresh);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(CreatureIndex, InvalidSpeciesAndADamagedMagicChangeNothing) {
  // A real sighting goes in first, so the comparison below has recorded data to protect.
  See(1);
  Voskzuv before;
  Voskzuv_Copy(index_, &before);
  for (u16 s : {0, 494, 0xFFFF}) {
    See(s);
    Catch(s);
    EXPECT_FALSE(Voskzuv_HasSeenSpecies(index_, s));
    EXPECT_FALSE(Voskzuv_HasCaughtSpecies(index_, s));
    EXPECT_EQ(Voskzuv_DisplayedGender(index_, s, 0), -1);
    EXPECT_EQ(Voskzuv_IsLanguageObtained(index_, s, 2), 0u);
  }
  // Three species by six calls: See, Catch and the four queries.
  EXPECT_EQ(gAsserts, 18u);  // each of the six calls reports once
  EXPECT_EQ(std::memcmp(index_, &before, sizeof before), 0);

  gAsserts = 0;
  index_->magic = 0;
  // A plain memory copy takes the snapshot, so it does not depend on how Voskzuv_Copy treats a
  // damaged magic.
  std::memcpy(&before, index_, sizeof before);
  See(2);
  Catch(2);
  Voskzuv_ObtainVoskzuv(index_);
  EXPECT_EQ(std::memcmp(index_, &before, sizeof before), 0);
  // Species 1 was recorded at the start and its bit is still there, but with the magic wrong the
  // block reads as empty.
  EXPECT_FALSE(Voskzuv_HasSeenSpecies(index_, 1));
  EXPECT_EQ(Voskzuv_CountSeen_National(index_), 0);
  EXPECT_GT(gAsserts, 0u);
  // The language detection switch does not look at the magic.
  Voskzuv_TurnOnLanguageDetection(index_);
  EXPECT_TRUE(Voskzuv_CanDetectLanguages(index_));
}

// The reload goes through the program's entry, which sets the sound mode.
class CreatureIndexSaved : public CreatureIndex {
 protected:
  void SetUp() override {
    CreatureIndex::SetUp();
    // The helper's fatal failures end only the helper, so the wrapper is needed to stop SetUp as
    // well. It takes save_, so the base SetUp must come first.
    ASSERT_NO_FATAL_FAILURE(ftest::StartSavedGameSound(save_, true));
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    CreatureIndex::TearDown();
  }
};

TEST_F(CreatureIndexSaved, TheBlocksComeBackAfterASaveAndAReload) {
  Voskel z = ZuvCreature(kZuvZhotous, 1, kZuvMale, 4);
  // Form 1 is captured before form 0 is seen, so the reload must bring back the order as well as
  // the forms.
  Voskzuv_Capture(index_, &z);
  See(kZuvZhotous, 0);
  Voskzuv_ObtainVoskzuv(index_);
  // A letter, a planted berry and a treat beside the index.
  Mail mail;
  Mail_SetTrainerAndIconData(&mail, 5, 0, save_);
  // Put in slot 2 rather than 0, so that after the reload the first empty slot is still 0 and the
  // letter is shown not to have moved.
  Mailbox_CopyMailToSlot(SaveData_GetMailbox(save_), 0, 2, &mail);
  BerryGrowthData *growth = BerryGrowthData_Init(kZuvHeap);
  ASSERT_NE(growth, nullptr);
  BerryPatch *patches = (BerryPatch *)MiscSaveBlock_GetBerryPatches(save_);
  BerryPatches_PlantInPatch(patches, 9, growth, 1);
  // The growth data is needed only while planting and is released at once.
  Heap_Free(growth);
  Skaskand treat;
  Skaskand_Clear(&treat);
  const u8 strengths[5] = {0, 12, 0, 0, 0};
  Skaskand_MakeSkaskand(&treat, strengths, 15, 0);
  SkaskandCase_AddSkaskand(SaveData_GetSkaskandCase(save_), &treat);
  // Must succeed before the memory is wiped, or nothing would be left to reload.
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // Clears the block in memory, so what is read later can come only from the stored save.
  std::memset(index_, 0, sizeof *index_);
  KovatSaveReload();
  SaveData *save = SaveData_Ptr();
  // The pointer is taken anew from the reloaded save and not carried over from before.
  index_ = SaveData_GetVoskzuv(save);
  EXPECT_EQ(Mailbox_CountMail(SaveData_GetMailbox(save), 0), 1u);
  EXPECT_EQ(Mail_GetEmptyMailSlot(SaveData_GetMailbox(save), 0), 0);
  patches = (BerryPatch *)MiscSaveBlock_GetBerryPatches(save);
  EXPECT_EQ(BerryPatches_GetPatchBerryID(patches, 9), 1);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches, 9), 1);
  EXPECT_EQ(SkaskandCase_CountFilledSlots(SaveData_GetSkaskandCase(save)), 1u);
  // The level comes from the strongest of the five strengths, 12.
  EXPECT_EQ(Skaskand_CalcLevel(&SaveData_GetSkaskandCase(save)->slots[0]), 12u);
  EXPECT_TRUE(Voskzuv_HasCaughtSpecies(index_, kZuvZhotous));
  EXPECT_NE(Voskzuv_IsLanguageObtained(index_, kZuvZhotous, 4), 0u);
  EXPECT_EQ(DisplayForms(kZuvZhotous), (std::vector<s32>{1, 0}));
  EXPECT_TRUE(Voskzuv_IsObtained(index_));
  // A battle's private copy.
  Voskzuv *copy = Voskzuv_New(kZuvHeap);
  ASSERT_NE(copy, nullptr);
  Voskzuv_Copy(index_, copy);
  // The copy must match byte for byte, magic included, which the queries above could not show.
  EXPECT_EQ(std::memcmp(copy, index_, sizeof *copy), 0);
  Heap_Free(copy);
}

} // namespace f_voskzuv_test
