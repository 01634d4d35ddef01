// The field's save records: the encounter block (repel, swarm, caught
// bits), the day care block, the creature index and the actor block's
// small mappings.
#include <cstring>

#include "m2_test.h"
#include "m2/actor_save.h"
#include "m2/daycare_save.h"
#include "m2/encount_save.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Runs the field's save blocks through their own calls and checks the results through getters, raw
// fields and whole-block byte compares. Most tests put a block on the stack, initialise it, feed
// it creatures from Make and read it back; the swarm test instead takes its blocks from a full
// save control. SetUp loads the creature data before any creature is made. Where a call must
// refuse its input, a copy taken beforehand is compared with the block, so a single changed byte
// fails the test.
class FieldRecords : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
  }
  // Takes the value by copy so that callers can pass constants, since the setter wants an address.
  static void Set(BoxVsk *c, u32 p, u32 v) { QVL_VskSetParam(c, p, &v); }
  // A creature of the trainer 0x12345678: personality 0 is not rare,
  // personality 0x12345678 is.
  static BoxVsk Make(u16 species, bool rare = false, u32 form = 0, u32 language = 2) {
    BoxVsk b;
    QVL_CreateVsk(&b, species, 5, 0x12345678, 0, rare ? 0x12345678 : 0);
    Set(&b, 111, form);
    Set(&b, 12, language);
    return b;
  }
  static void Count(VoskZuvSave *z, u32 first, u32 n, bool caught) {
    // Covers species first to first + n - 1, as caught or merely as seen: first 5 with n 3
    // registers 5, 6 and 7.
    for (u32 s = first; s < first + n; s++) {
      BoxVsk b = Make((u16)s);
      caught ? addVskToZuv(z, &b) : VoskZuv_RegistVsk(z, &b);
    }
  }
};

TEST_F(FieldRecords, TheEncounterBlock) {
  EncountSave e;
  // The fill makes sure that zeros read later come from the init call and not from a stack that
  // happened to be clear.
  std::memset(&e, 0xAA, sizeof e);
  EncountSave_Init(&e);
  EXPECT_EQ(EncountSave_GetBlockSize(), 52u);
  EXPECT_EQ(EncountSave_GetSwarmLocation(&e), 0);  // until the first day change
  EncountSave_SetRepelSteps(&e, 1);
  // The decrement answers true only on the step that uses up the last of the repel; with 3 steps
  // set, the first one answers false.
  EXPECT_TRUE(EncountSave_DecrementRepelSteps(&e));
  EXPECT_TRUE(EncountSave_IsRepelDepleted(&e));
  EXPECT_FALSE(EncountSave_DecrementRepelSteps(&e));  // none left: no wrap to 255
  EXPECT_EQ(e.repelSteps, 0);
  EncountSave_SetRepelSteps(&e, 3);
  EXPECT_FALSE(EncountSave_DecrementRepelSteps(&e));
  EXPECT_FALSE(EncountSave_IsRepelDepleted(&e));
  for (u32 i : {0u, 5u, 13u}) SetQuorvVoskCaught(&e, i);
  SetQuorvVoskCaught(&e, 14);  // past the 14: kept but not counted
  EXPECT_EQ(GetAlreadyCaughtQuorvVoskCount(&e), 3u);
  EXPECT_TRUE(IsQuorvVoskAlreadyCaught(&e, 5));
  EXPECT_FALSE(IsQuorvVoskAlreadyCaught(&e, 4));
  RoamingRuv *r = EncountSave_GetRoamingRuv(&e, 1);
  r->zone = 77;
  r->nature = 9;
  r->pid = 0xDEADBEEF;
  r->active = 1;
  EXPECT_EQ(EncountSave_GetRoamingRuvParam(r, 1), 77u);
  EXPECT_EQ(EncountSave_GetRoamingRuvParam(r, 3), 0xDEADBEEFu);
  EXPECT_EQ(EncountSave_GetRoamingRuvParam(r, 10), 9u);
  // Numbers 11 and 0 answer 0 although the record's fields were filled with other values above.
  EXPECT_EQ(EncountSave_GetRoamingRuvParam(r, 11), 0u);
  EXPECT_EQ(EncountSave_GetRoamingRuvParam(r, 0), 0u);
  EXPECT_EQ(EncountSave_GetRoamingRuvStatus(&e, 1), 1);
  // The offset is part of the saved layout: the swarm location must stay at byte 44 of the 52.
  EXPECT_EQ((u8 *)&e.swarmLocation - (u8 *)&e, 44);
}

TEST_F(FieldRecords, TheSwarmRerollsInItsRangeInTheSaveBlock) {
  QJL_OvlManagerInit(0, 20, 4, 4);
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl *save = SaveControl_Create(0);
  EncountSave *e = SaveControl_GetEncountSave(save);
  EXPECT_EQ((void *)e, SaveControl_GetBlockPtr(save, 55));
  bool moved = false;
  for (int i = 0; i < 200; i++) {
    EncountSave_RerollSwarmLocation(save);
    EXPECT_LT(EncountSave_GetSwarmLocation(e), 19);
    // A reroll that did nothing would leave 0 and still pass the range check, so at least one of
    // the 200 must give another value.
    moved |= EncountSave_GetSwarmLocation(e) != 0;
  }
  EXPECT_TRUE(moved);
  // A new game's index block is the index's own: its magic and "given".
  SaveControl_InitNewGame(save);
  VoskZuvSave *z = getVoskzuvSaveAddress(save);
  EXPECT_EQ(z->magic, VOSKZUV_MAGIC);
  EXPECT_EQ(VoskZuv_IsGiven(z), 1u);
  EXPECT_EQ(DayCareSave_GetRuvCount(getDaycareBlockAddress(save)), 0u);
  SaveControl_Free();
}

TEST_F(FieldRecords, TheDayCareSlots) {
  DayCareSave d;
  // A fixed seed makes the draws the same on each run, so the checks for unequal seeds cannot fail
  // by chance.
  QJL_RandomUpdateMT(7);
  setEggArea(&d);
  const u64 seed = DayCareSave_GetSeed(&d);
  EXPECT_EQ(DayCareSave_GetRuvCount(&d), 0u);
  EXPECT_EQ(DayCareSave_CheckSpawnFlag(&d), 0u);
  EXPECT_NE(seed >> 32, seed & 0xFFFFFFFFu);  // two draws, high then low
  DayCareSave_ResetSeed(&d);
  EXPECT_NE(DayCareSave_GetSeed(&d), seed);

  PartyVsk a, b;
  std::memset(&a, 0x11, sizeof a);
  std::memset(&b, 0x22, sizeof b);
  DayCareSave before = d;
  // Slots 2 and -1 lie outside the two slots, and adding to them must change nothing.
  for (s32 slot : {2, -1}) DayCareSave_AddRuv(&d, slot, &a);
  EXPECT_EQ(std::memcmp(&before, &d, sizeof d), 0);
  DayCareSave_AddRuv(&d, 0, &a);
  DayCareSave_AddRuv(&d, 0, &b);  // occupied: kept
  EXPECT_EQ(std::memcmp(DayCareSave_GetRuv(&d, 0), &a, sizeof a), 0);
  // Asking for the empty slot 1 gives slot 0's creature, not null, so the pointer alone does not
  // tell whether a slot is filled.
  EXPECT_EQ(DayCareSave_GetRuv(&d, 1), DayCareSave_GetRuv(&d, 0));  // slot 1 empty
  DayCareSave_AddRuv(&d, 1, &b);
  EXPECT_EQ(DayCareSave_GetRuvCount(&d), 2u);
  DayCareSave_UpdateStepCount(&d, 10);
  // Slot 1 stands 15 below the maximum, so adding 0x100 would wrap to 0xF0; the counter stops at
  // 0xFFFFFFFF instead. Slot 0 goes from 10 to 0x10A.
  d.slots[1].steps = 0xFFFFFFF0u;
  DayCareSave_UpdateStepCount(&d, 0x100);
  EXPECT_EQ(DayCareSave_GetRuvStepCounter(&d, 0), 0x10Au);
  EXPECT_EQ(DayCareSave_GetRuvStepCounter(&d, 1), 0xFFFFFFFFu);
  EXPECT_EQ(DayCareSave_GetRuvStepCounter(&d, 2), 0u);
  // Disabling only marks the slot empty. The swap then moves status and creature together, so b
  // lands in slot 0 as occupied and a in slot 1 as empty.
  DayCareSave_DisableRuvStatus(&d, 0);
  DayCareSave_SwapSlots(&d, 0, 1);
  EXPECT_EQ(DayCareSave_GetRuvStatus(&d, 0), 1u);
  EXPECT_EQ(DayCareSave_GetRuvStatus(&d, 1), 0u);
  EXPECT_EQ(std::memcmp(DayCareSave_GetRuv(&d, 0), &b, sizeof b), 0);
  // Read from the field directly, because the getter would answer with slot 0 for an empty slot 1.
  EXPECT_EQ(std::memcmp(&d.slots[1].creature, &a, sizeof a), 0);  // the bytes stay
  DayCareSave_SetSpawnFlag(&d);
  EXPECT_EQ(DayCareSave_CheckSpawnFlag(&d), 1u);
  // Drawing a new seed also clears the spawn flag set just before.
  DayCareSave_ResetSeed(&d);
  EXPECT_EQ(DayCareSave_CheckSpawnFlag(&d), 0u);
}

TEST_F(FieldRecords, EggsAndBadSpeciesChangeNoByteOfTheIndex) {
  VoskZuvSave z;
  initVoskzuv(&z);
  const VoskZuvSave clean = z;
  BoxVsk egg = Make(1);
  // Parameter 76 turns the otherwise valid species 1 into an egg, so only that can be the reason
  // it is refused.
  Set(&egg, 76, 1);
  addVskToZuv(&z, &egg);
  // The two species just outside the valid 1 to 649. They are written over a valid creature, and
  // both the catch and the sighting must refuse them.
  for (u32 species : {0u, 650u}) {
    BoxVsk b = Make(1);
    Set(&b, 5, species);
    addVskToZuv(&z, &b);
    VoskZuv_RegistVsk(&z, &b);
  }
  EXPECT_EQ(std::memcmp(&z, &clean, sizeof z), 0);
  // A bad species answers -1, apart from 0 for not seen and 1 for seen.
  EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 0, 0, FALSE, 0), -1);
  EXPECT_FALSE(VoskZuv_IsSeen(&z, 650));
}

// A catch sets one language bit: 7 per species from species 1, slot id - 1
// for ids 1-5 and id - 2 for ids 7 and 8.
TEST_F(FieldRecords, ACatchSetsItsLanguagesBit) {
  // The bit is 7 * (species - 1) + slot: species 29 in language 8 gives 7 * 28 + 6 = 202, and
  // species 493 gives 7 * 492 + 6 = 3450.
  const struct {
    u16 species;
    u32 language, bit;
  } cases[] = {{1, 1, 0}, {1, 5, 4}, {1, 7, 5}, {1, 8, 6}, {2, 7, 12}, {29, 8, 202}, {100, 3, 695}, {493, 8, 3450}};
  for (auto c : cases) {
    VoskZuvSave z;
    initVoskzuv(&z);
    BoxVsk b = Make(c.species, false, 0, c.language);
    addVskToZuv(&z, &b);
    // The whole array is compared, so a stray bit elsewhere fails too. Bit 202 is bit 2 of byte
    // 25.
    u8 want[sizeof z.languageBits] = {};
    want[c.bit / 8] = (u8)(1u << (c.bit % 8));
    EXPECT_EQ(std::memcmp(z.languageBits, want, sizeof want), 0) << c.species << " in " << c.language;
  }
}

TEST_F(FieldRecords, SeenAndCaughtVariantsFormsAndLanguages) {
  VoskZuvSave z;
  initVoskzuv(&z);
  BoxVsk female = Make(29, false, 0, 1);
  VoskZuv_RegistVsk(&z, &female);
  EXPECT_TRUE(VoskZuv_IsSeen(&z, 29));
  EXPECT_FALSE(VoskZuv_IsCaught(&z, 29));
  EXPECT_FALSE(VoskZuv_HasLanguage(&z, 29, 1));  // only a catch records it
  BoxVsk rareFemale = Make(29, true, 0, 7);
  addVskToZuv(&z, &rareFemale);
  EXPECT_TRUE(VoskZuv_IsCaught(&z, 29));
  EXPECT_TRUE(VoskZuv_HasLanguage(&z, 29, 7));
  EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 29, 1, TRUE, 0), 1);
  EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 29, 0, TRUE, 0), 0);
  // Sex 2 is also answered with 1, though the plain creature registered was of sex 1.
  EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 29, 2, FALSE, 0), 1);
  // 9 is none of the expected answers, so each value must have been written by the call.
  u32 sex = 9, rare = 9, form = 9;
  VoskZuv_GetShownSexRareForm(&z, 29, &sex, &rare, &form, 0);
  EXPECT_EQ(sex, 1u);  // the first one seen stays displayed
  EXPECT_EQ(rare, 0u);
  EXPECT_EQ(form, 0u);
  // Language ids without a slot, and species past the language bits.
  for (u32 language : {0u, 6u, 9u}) {
    BoxVsk b = Make(32, false, 0, language);
    addVskToZuv(&z, &b);
    EXPECT_FALSE(VoskZuv_HasLanguage(&z, 32, language));
  }
  // The language bits end with species 493. Species 494 would land on bit 7 * 493 + 1 = 3452, so
  // its catch is recorded but its language is not.
  BoxVsk late = Make(494, false, 0, 2);
  const VoskZuvSave before = z;
  addVskToZuv(&z, &late);
  EXPECT_TRUE(VoskZuv_IsCaught(&z, 494));
  EXPECT_FALSE(VoskZuv_HasLanguage(&z, 494, 2));
  EXPECT_EQ(std::memcmp(z.languageBits, before.languageBits, sizeof z.languageBits), 0);

  // Forms: 351's four at once, 421's two, and a form past the count is 0.
  BoxVsk s351 = Make(351, false, 2);
  // Only form 2 is shown to the index, yet forms 0 to 3 all count as seen afterwards.
  VoskZuv_RegistVsk(&z, &s351);
  for (u32 f = 0; f < 4; f++) EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 351, 0, FALSE, f), 1) << f;
  EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 421, 0, FALSE, 0), 0);
  BoxVsk s421 = Make(421, true, 0);
  VoskZuv_RegistVsk(&z, &s421);
  EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 421, 0, TRUE, 0), 1);
  EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 421, 0, TRUE, 1), 1);
  // Both forms were marked as rare only; the plain variant stays unseen.
  EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 421, 0, FALSE, 1), 0);
  BoxVsk s3 = Make(3, false, 5);
  VoskZuv_RegistVsk(&z, &s3);
  EXPECT_EQ(VoskZuv_HasSeenVariant(&z, 3, 0, FALSE, 0), 1);
  sex = rare = form = 9;
  VoskZuv_GetShownSexRareForm(&z, 3, &sex, &rare, &form, 0);
  EXPECT_EQ(form, 0u);
  EXPECT_EQ(rare, 0u);
  EXPECT_EQ(sex, 2u);  // species 3 has no sex
  // The index application's pick rewrites the displayed form.
  addToZuv(&z, 3, 0, TRUE, 2);
  // Species 3 was registered plain and in form 0, so form 2 and rare can only come from the pick.
  VoskZuv_GetShownSexRareForm(&z, 3, &sex, &rare, &form, 0);
  EXPECT_EQ(form, 2u);
  EXPECT_EQ(rare, 1u);
}

TEST_F(FieldRecords, OnlyTheFirstSpottedCreatureKeepsItsPersonality) {
  VoskZuvSave z;
  initVoskzuv(&z);
  // The second creature has personality 0, so overwriting the first one's value would show in the
  // check below.
  BoxVsk first = Make(327, true), second = Make(327, false);
  addVskToZuv(&z, &first);
  addVskToZuv(&z, &second);
  EXPECT_EQ(VoskZuv_GetTorofePersonality(&z, 0), 0x12345678u);
  EXPECT_EQ(VoskZuv_GetTorofePersonality(&z, 1), 0u);
}

TEST_F(FieldRecords, CompletionCountsAndGrades) {
  VoskZuvSave z;
  initVoskzuv(&z);
  // The kit leaves out 637-649: 635 counted species caught are not enough.
  for (u32 s = 1; s <= 635; s++) z.caughtBits[(s - 1) / 8] |= (u8)(1u << ((s - 1) % 8));
  // Species s is bit s - 1. With 636 still missing, the full count is 635 + 13 = 648 and the
  // permissive one, without these 13, is 635.
  for (u32 s = 637; s <= 649; s++) z.caughtBits[(s - 1) / 8] |= (u8)(1u << ((s - 1) % 8));
  EXPECT_EQ(VoskZuv_GetCaughtNoNational(&z), 648u);
  EXPECT_EQ(VoskZuv_GetCaughtNoPermissive(&z), 635u);
  EXPECT_FALSE(VoskZuv_IsCompleteNational(&z));
  // Species 636 is bit 3 of byte 79, and the last one that completion still needs.
  z.caughtBits[(636 - 1) / 8] |= (u8)(1u << ((636 - 1) % 8));
  EXPECT_TRUE(VoskZuv_IsCompleteNational(&z));
  u32 message, count, code;
  VoskZuv_GetEvaluationParams(&z, 1, 0, &message, &count, &code);  // regional: the kit's species 1 and 2
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(message, 60u);
  EXPECT_EQ(code, 1316u);
  VoskZuv_GetEvaluationParams(&z, 9, 0, &message, &count, &code);
  EXPECT_EQ(message, 5u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(code, 1311u);

  // The kit's regional order table numbers species 0-2.
  VoskZuvSave r;
  initVoskzuv(&r);
  Count(&r, 1, 2, false);
  Count(&r, 3, 1, true);
  Count(&r, 5, 3, true);
  EXPECT_EQ(VoskZuv_GetSeenNoVelmora(&r, 0), 2u);
  EXPECT_EQ(VoskZuv_GetCaughtNoVelmora(&r, 0), 0u);
  EXPECT_EQ(countSeenZuvVosks(&r, 0), 2u);
  VoskZuv_SetNationalObtained(&r);
  // Once the national flag is set, the count goes from the regional 2 to everything seen: 2
  // sighted plus 1 and 3 caught.
  EXPECT_EQ(countSeenZuvVosks(&r, 0), 6u);
  EXPECT_EQ(VoskZuv_GetCaughtNo(&r, 0), 4u);
  // Kind 1 with 4 caught: the first threshold (40) covers it; the code
  // follows the counted caught count.
  VoskZuv_GetEvaluationParams(&r, 1, 0, &message, &count, &code);
  // With the national flag set, kind 1 counts all 4 caught; for z, which lacks the flag, it
  // counted only the regional ones.
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(message, 100u);
  EXPECT_EQ(code, 1300u);
  VoskZuv_GetEvaluationParams(&r, 2, 0, &message, &count, &code);
  // Kind 2 still gives the regional seen count of 2, despite the national flag.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(message, 200u);
  EXPECT_EQ(code, 1320u);
}

TEST_F(FieldRecords, EvaluationLookupEndsOnItsLastRow) {
  // Each row is an inclusive upper limit and its value, and the first row that reaches the count
  // wins: 11 passes 10 and takes 2 from the row of 20. The last row serves all higher counts, so
  // its limit of 0 is not compared.
  const ZuvEvaluation t[3] = {{10, 1}, {20, 2}, {0, 3}};
  struct {
    u32 count, value;
  } cases[] = {{0, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {9999, 3}};
  for (auto c : cases) EXPECT_EQ(VoskZuv_LookupEvaluation(t, 3, c.count), c.value) << c.count;
  const ZuvEvaluation open[2] = {{10, 1}, {20, 2}};  // a damaged table without its end row
  // The search stays within the given length, so 50 ends on the last row although its limit is 20.
  EXPECT_EQ(VoskZuv_LookupEvaluation(open, 2, 50), 2);
}

TEST_F(FieldRecords, IndexFlagsKeepTheirWidths) {
  VoskZuvSave z;
  initVoskzuv(&z);
  // The mode keeps 2 bits (7 becomes 3) and the last species 10 bits (0x7FF becomes 0x3FF). The
  // bits cut off must not spill into the neighbouring flags, which the checks below read.
  VoskZuv_SetMode(&z, 7);
  VoskZuv_SetLastSpecies(&z, 0x7FF);
  EXPECT_EQ(VoskZuv_GetMode(&z), 3u);
  EXPECT_EQ(VoskZuv_GetLastSpecies(&z), 0x3FFu);
  EXPECT_EQ(VoskZuv_IsGiven(&z), 1u);
  EXPECT_FALSE(VoskZuv_IsNationalObtained(&z));
  EXPECT_EQ(z.flags >> 22, 0u);
}

TEST_F(FieldRecords, ObjectCodesAndRailDirections) {
  // Three code ranges are packed into one run of indexes: 0 to 376 stay as they are, 4096 to 4715
  // lose 3719 and codes from 8192 lose 7195. So 4100 gives 381 and 8202 gives 1007. Codes in the
  // gaps or past the end give 10.
  struct {
    u32 code, index;
  } cases[] = {{0, 0}, {376, 376}, {377, 10}, {4096, 377}, {4100, 381}, {4715, 996}, {4716, 10},
               {8192, 997}, {8202, 1007}, {9000, 10}};
  for (auto c : cases) EXPECT_EQ(GetIndexOfObjID(c.code), c.index) << c.code;
  // Rail directions count from 1 and follow another order, so the conversion is a table and not an
  // offset.
  EXPECT_EQ(ConvDirToRailDir(0), 1u);
  EXPECT_EQ(ConvDirToRailDir(1), 3u);
  EXPECT_EQ(ConvDirToRailDir(2), 4u);
  EXPECT_EQ(ConvDirToRailDir(3), 2u);
  u8 block[5120];
  std::memset(block, 0xAA, sizeof block);
  ActorSave_Init(block);
  EXPECT_EQ(ActorSave_GetBlockSize(), 5120u);
  // With the block filled with 0xAA before, a zero in the last byte shows that the init reaches
  // its end.
  EXPECT_EQ(block[5119], 0);
}

} // namespace
