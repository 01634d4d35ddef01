// The musical's participants, its loaded programs and the prop table with
// its wearing rules, over the kit's prop table and programs.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/musical_program.h"
#include "m2/musical_save.h"
#include "m2/musical_system.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace musical_system_test {
namespace {

// The cases that end by expecting no allocations rely on nothing else being placed in this heap.
constexpr HeapID kMusHeap = 3;

class MusicalRecords : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, kMusHeap, 0x10000);
    // These are put in the working directory, so a case can remove one to see how its loader copes
    // without it.
    for (const char *a : {"a/0/4/4", "a/1/1/2", "a/1/1/3", "a/1/1/4", "a/1/1/5"}) UseKitArchive(a);
  }
  // Checks what both constructors must leave empty. Species, sex, form and the like differ by
  // caller and are checked in the case itself.
  static void ExpectFresh(const MusicalVoskParam *v) {
    EXPECT_EQ(v->kind, MUSICAL_VOSK_NEW);
    for (const MusicalEquip &e : v->equips) {
      EXPECT_EQ(e.prop, MUSICAL_NO_PROP);
      EXPECT_EQ(e.angle, 0);
      EXPECT_EQ(e.order, 0);
    }
    for (u32 used : v->itemUsed) EXPECT_EQ(used, 0u);
    EXPECT_EQ(v->totalPoints, 0);
    EXPECT_EQ(v->itemTiming, 0);
  }
};

// Species 646 joins in form 0 and is refused in form 1, so it is the form and not the species that
// keeps it out. An egg is refused even when its species may join.
TEST_F(MusicalRecords, OnlyCreaturesThatAreNeitherEggsNorChangedFormsJoin) {
  struct {
    u16 species;
    u32 form;
    BOOL egg;
    BOOL joins;
  } const cases[] = {{25, 0, FALSE, TRUE}, {25, 0, TRUE, FALSE}, {646, 1, FALSE, FALSE}, {646, 0, FALSE, TRUE}};
  for (const auto &c : cases) {
    PartyVsk *v = VoskParty_NewVsk(c.species, 10, 1, 0, 0x1234, kMusHeap);
    // Parameter 111 is the form and 76 the egg mark. Both are passed by the address of a 32-bit
    // value, which is why the egg flag is first copied into a u32.
    VoskParty_SetParam(v, 111, &c.form);
    const u32 egg = c.egg;
    if (egg) VoskParty_SetParam(v, 76, &egg);
    EXPECT_EQ(MusicalSystem_CanJoin(v), c.joins) << c.species << " form " << c.form << " egg " << c.egg;
    QJL_HeapFree(v);
  }
}

TEST_F(MusicalRecords, BothConstructorsMakeAnEmptyNewParticipant) {
  PartyVsk *c = VoskParty_NewVsk(25, 10, 1, 0, 0x89ABCDEF, kMusHeap);
  const u32 form = 2;
  VoskParty_SetParam(c, 111, &form);
  MusicalVoskParam *v = MusicalSystem_InitVoskFromVsk(c, kMusHeap);
  ExpectFresh(v);
  // The participant keeps a pointer to the creature it was made from, so the creature is freed
  // after it at the end of the case.
  EXPECT_EQ(v->vsk, c);
  EXPECT_EQ(v->species, 25);
  EXPECT_EQ(v->sex, VoskParty_GetParam(c, 110, nullptr));
  EXPECT_EQ(v->form, 2);
  EXPECT_EQ(v->rare, VoskParty_IsRare(c) ? 1 : 0);
  EXPECT_EQ(v->personality, 0x89ABCDEFu);
  QJL_HeapFree(v);
  v = MusicalSystem_InitVosk(500, 1, 3, 1, 0x01020304, kMusHeap);
  ExpectFresh(v);
  EXPECT_EQ(v->vsk, nullptr);
  EXPECT_EQ(v->species, 500);
  EXPECT_EQ(v->sex, 1);
  EXPECT_EQ(v->form, 3);
  EXPECT_EQ(v->rare, 1);
  EXPECT_EQ(v->personality, 0x01020304u);
  // The record goes between machines as it is.
  const u8 *bytes = (const u8 *)v;
  // 500 is 0x01F4, so byte 16 holds 0xF4 and byte 17 holds 0x01. Reading single bytes checks the
  // layout itself, which two machines must share.
  EXPECT_EQ(bytes[16] | bytes[17] << 8, 500);
  EXPECT_EQ(bytes[18], 1);
  EXPECT_EQ(bytes[19], 3);
  EXPECT_EQ(bytes[20], 1);
  EXPECT_EQ(bytes[28], 255) << "slot 0's prop";
  // The equip slots start at byte 28 and take six bytes each, which puts slot 8 at byte 76.
  EXPECT_EQ(bytes[28 + 6 * 8], 255) << "slot 8's prop";
  QJL_HeapFree(v);
  QJL_HeapFree(c);
}

TEST_F(MusicalRecords, PositionsGroupsAndCategoriesFollowTheWearingRules) {
  // Positions 3 and 4 share group 3, so from there on each group number is one less than its
  // position. A position past the table falls into the last group, 9.
  const u32 groups[11] = {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9};
  for (u32 p = 0; p < 11; p++) EXPECT_EQ(MusItemData_GetPosGroup(p), groups[p]) << p;
  EXPECT_EQ(MusItemData_GetPosGroup(200), 9u);
  MusItemEntry e{};
  // One flag bit at a time: the positions and groups it opens.
  struct {
    u16 flags;
    std::vector<u32> positions;
    std::vector<u32> groups;
  } const bits[] = {
      {0x01, {0, 1}, {0, 1}}, {0x02, {2}, {2}}, {0x04, {3}, {3}},    {0x08, {4}, {3}},
      {0x10, {5}, {4}},       {0x20, {6}, {5}}, {0x40, {7, 8}, {6, 7}}, {0x380, {}, {}},
  };
  for (const auto &b : bits) {
    // With a single bit set, whatever opens must come from that bit. Bits 0 and 6 each open two
    // neighbouring positions, bits 2 and 3 open different positions of the same group, and 0x380
    // opens nothing.
    e.flags = b.flags;
    for (u32 p = 0; p <= 10; p++) {
      const bool want = std::find(b.positions.begin(), b.positions.end(), p) != b.positions.end();
      EXPECT_EQ(MusItemData_CanEquipAtPos(&e, p), want) << "flags " << b.flags << " position " << p;
    }
    for (u32 g = 0; g <= 9; g++) {
      const bool want = std::find(b.groups.begin(), b.groups.end(), g) != b.groups.end();
      EXPECT_EQ(MusItemData_CanEquipInGroup(&e, g), want) << "flags " << b.flags << " group " << g;
    }
  }
  // Even with all seven wearing bits set, positions 9 and 10 and group 8 stay closed, so no
  // combination of these bits opens them.
  e.flags = 0x7F;
  EXPECT_FALSE(MusItemData_CanEquipAtPos(&e, 9));
  EXPECT_FALSE(MusItemData_CanEquipAtPos(&e, 10));
  EXPECT_FALSE(MusItemData_CanEquipInGroup(&e, 8));
  // Each row names the groups its category fits, with a lone group written twice so that one
  // comparison serves all rows. Categories 2 and 3 both fit group 3.
  const u32 categoryGroups[7][2] = {{0, 1}, {2, 2}, {3, 3}, {3, 3}, {4, 4}, {5, 5}, {6, 7}};
  for (u8 c = 0; c < 7; c++) {
    e.category = c;
    for (u32 g = 0; g <= 9; g++)
      EXPECT_EQ(MusItemData_IsCategoryOfGroup(&e, g), g == categoryGroups[c][0] || g == categoryGroups[c][1])
          << "category " << (int)c << " group " << g;
  }
}

// The first part pins single values of the kit's table and the second asks for ids past its twelve
// entries. Those must come back as an entry that the rule functions can take and that fits
// nowhere.
TEST_F(MusicalRecords, ThePropTableReadsItsEntriesAndNothingPastItsEnd) {
  MusItemData *items = MusItemData_Init(kMusHeap);
  ASSERT_EQ(items->count, 12u);
  // Prop 2 may be worn at position 3 but not 4, yet its group takes it.
  const MusItemEntry *two = MusItemData_GetItem(items, 2);
  EXPECT_TRUE(MusItemData_CanEquipAtPos(two, 3));
  EXPECT_FALSE(MusItemData_CanEquipAtPos(two, 4));
  EXPECT_TRUE(MusItemData_CanEquipInGroup(two, MusItemData_GetPosGroup(4)));
  EXPECT_TRUE(MusItemData_IsCategoryOfGroup(two, 3));
  MusItemOffset off{};
  // The function fills the caller's struct and returns that same pointer. The offsets are signed,
  // as the -4 and -8 below show.
  EXPECT_EQ(MusItemData_GetOffset(MusItemData_GetItem(items, 0), &off), &off);
  EXPECT_EQ(off.x, -4);
  EXPECT_EQ(off.y, 2);
  MusItemData_GetOffset(MusItemData_GetItem(items, 1), &off);
  EXPECT_EQ(off.y, -8);
  EXPECT_EQ(MusItemData_GetTexSize(MusItemData_GetItem(items, 1)), 0x23u);
  // Props 6 and 7 each carry one of the two marks, so a mix-up of bits 7 and 9 would show.
  EXPECT_EQ(MusItemData_GetFlag9(MusItemData_GetItem(items, 6)), 1u);
  EXPECT_EQ(MusItemData_GetFlag7(MusItemData_GetItem(items, 6)), 0u);
  EXPECT_EQ(MusItemData_GetFlag7(MusItemData_GetItem(items, 7)), 1u);
  for (u16 p = 0; p < 12; p++) {
    EXPECT_EQ(MusItemData_GetKind(items, p), p % 4) << p;
    EXPECT_LE(MusItemData_GetCategory(items, p), 6) << p;
    EXPECT_LE(MusItemData_GetEffect(items, p), 4) << p;
  }
  // Ids past the table: worn nowhere, of no kind.
  for (u16 p : {12, 99, 255, 65535}) {
    const MusItemEntry *none = MusItemData_GetItem(items, p);
    EXPECT_EQ(MusItemData_GetKind(items, p), MUS_ITEM_NO_KIND) << p;
    EXPECT_EQ(MusItemData_GetCategory(items, p), MUS_ITEM_NO_KIND) << p;
    for (u32 pos = 0; pos < MUSICAL_EQUIPS; pos++) EXPECT_FALSE(MusItemData_CanEquipAtPos(none, pos));
    for (u32 g = 0; g < MUSICAL_POS_GROUPS; g++) EXPECT_FALSE(MusItemData_IsCategoryOfGroup(none, g));
  }
  MusItemData_Free(items);
  // The table is the only thing this case puts in the heap, so a count of zero means it was freed
  // completely.
  EXPECT_EQ(QJL_HeapGetAllocationCount(kMusHeap), 0);
}

// Without its archive the table still has to be a real object with a count of 0, so that callers
// can ask for kinds and free it as usual.
TEST_F(MusicalRecords, AMissingPropTableReadsNoneForEveryId) {
  std::filesystem::remove("a/0/4/4");
  MusItemData *items = MusItemData_Init(kMusHeap);
  EXPECT_EQ(items->count, 0u);
  EXPECT_EQ(MusItemData_GetKind(items, 0), MUS_ITEM_NO_KIND);
  MusItemData_Free(items);
}

// The program's members as its archive holds them, raw.
void ExpectMember(const void *block, u32 size, u32 want, u8 fill) {
  // An assertion here leaves this helper and not the case that called it. The size is compared
  // first, so the loop does not run past a block of the wrong length.
  ASSERT_EQ(size, want);
  const u8 *b = (const u8 *)block;
  for (u32 i = 0; i < size; i++) ASSERT_EQ(b[i], fill) << i;
}

TEST_F(MusicalRecords, AProgramLoadsItsMembersAndItsMusicBlock) {
  for (u32 n = 0; n < 4; n++) {
    // Counted before the data is made and again after it is freed, so each program must hand back
    // all it took before the next is loaded.
    const u32 before = QJL_HeapGetAllocationCount(kMusHeap);
    MusicalProgramData *d = MusicalSystem_InitProgramData(kMusHeap);
    EXPECT_EQ(d->definition, nullptr);
    EXPECT_EQ(d->music, nullptr);
    MusicalSystem_LoadProgramData(d, nullptr, nullptr, n, kMusHeap);
    EXPECT_EQ(d->programNo, n);
    ASSERT_EQ(d->definitionSize, 12u + 6 * 44);
    EXPECT_EQ(((const u8 *)d->definition)[0], n) << "the base program";
    EXPECT_TRUE(MusicalSave_MessageFileFits((const u8 *)d->message, d->messageSize));
    // The acting script: its main script follows the five-entry offset table.
    ASSERT_GE(d->scriptSize, 20u);
    u32 mainAt;
    std::memcpy(&mainAt, d->script, 4);
    EXPECT_EQ(mainAt, 20u);
    // Header: the sizes of members 4, 3 and 5; then those members.
    const u32 seq = 12 + n, bank = 8 + n, wave = 16 + n;
    ASSERT_EQ(d->musicSize, 12 + seq + bank + wave);
    u32 sizes[3];
    // The sizes are copied out because music is a byte block that need not be aligned for u32.
    std::memcpy(sizes, d->music, sizeof sizes);
    EXPECT_EQ(sizes[0], seq);
    EXPECT_EQ(sizes[1], bank);
    EXPECT_EQ(sizes[2], wave);
    EXPECT_EQ(d->sequence, d->music + 12);
    EXPECT_EQ(d->bank, d->music + 12 + seq);
    EXPECT_EQ(d->wave, d->music + 12 + seq + bank);
    ExpectMember(d->sequence, seq, seq, 0x5E);
    ExpectMember(d->bank, bank, bank, 0xB0);
    ExpectMember(d->wave, wave, wave, 0xA7);
    // The program reads its definition.
    MusicalProgram *p = MusicalProgram_Create(kMusHeap, d, 0);
    EXPECT_EQ(MusicalProgram_GetBaseProgramId(p), n);
    EXPECT_EQ(MusicalProgram_GetPropList(p), n);
    // The program was made over the loaded definition, so it is freed before the data.
    MusicalProgram_Free(p);
    MusicalSystem_FreeProgramData(d);
    EXPECT_EQ(QJL_HeapGetAllocationCount(kMusHeap), before) << "program " << n;
  }
}

TEST_F(MusicalRecords, AMissingProgramArchiveGivesEmptyMembersThatReadAsNone) {
  std::filesystem::remove("a/1/1/3");
  MusicalProgramData *d = MusicalSystem_InitProgramData(kMusHeap);
  MusicalSystem_LoadProgramData(d, nullptr, nullptr, 1, kMusHeap);
  EXPECT_EQ(d->definitionSize, 0u);
  EXPECT_EQ(d->messageSize, 0u);
  // The music block still gets its three-size header of 12 bytes, with no members behind it.
  EXPECT_EQ(d->musicSize, 12u);
  // The program has to be usable over an empty definition. A large total must not lead it to read
  // performer entries that are not there, and the getters answer 0.
  MusicalProgram *p = MusicalProgram_Create(kMusHeap, d, 1000);
  EXPECT_EQ(MusicalProgram_GetBaseProgramId(p), 0);
  EXPECT_EQ(MusicalProgram_GetNpcTrainerClass(p, 2), 0);
  for (u32 k = 0; k < MUSICAL_KINDS; k++) EXPECT_EQ(MusicalProgram_GetKindPoints(p, k), 0);
  MusicalProgram_Free(p);
  MusicalSystem_FreeProgramData(d);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kMusHeap), 0);
}

TEST_F(MusicalRecords, AProgramFromFourOnIsTheDownloadedOne) {
  // The download is written through the save, so the save control and the game data have to stand
  // before the write starts. They use heap 0 and so stay out of the count taken at the end.
  QJL_OvlManagerInit(0, 20, 4, 4);
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl_Create(0);
  GameData *gd = GameData_Create(0);
  // Member 0 is the definition, 1 the messages and 2 the script. Members 3, 4 and 5 are the bank,
  // the sequence and the wave, each filled with its own member number, so the checks below show
  // which one was read.
  const romfix::Bytes program = romfix::Varc({romfix::Bytes(20, 9), romfix::MessageFile({{{'D', 'L'}}}),
                                              romfix::Bytes(4, 0), romfix::Bytes(3, 3), romfix::Bytes(5, 4),
                                              romfix::Bytes(7, 5)});
  MusicalDistWork *w = MusicalDist_StartWrite(gd, program.data(), (u32)program.size(), 0);
  // The write goes on a step at a time until it reports that it is done; the limit keeps a write
  // that never finishes from hanging the case.
  for (u32 n = 0; n < 10000 && !MusicalDist_WriteStep(w); n++) {
  }
  MusicalProgramData *d = MusicalSystem_InitProgramData(kMusHeap);
  // Numbers 0 to 3 are read from the archives; 4 takes the downloaded program, which is why the
  // game data is passed here and is null in the other cases.
  MusicalSystem_LoadProgramData(d, nullptr, gd, 4, kMusHeap);
  EXPECT_EQ(d->programNo, 4);
  ExpectMember(d->definition, d->definitionSize, 20, 9);
  // The sizes are given as the lengths put into the archive above, so what is checked here is the
  // fill at each pointer.
  ExpectMember(d->sequence, 5, 5, 4);
  ExpectMember(d->bank, 3, 3, 3);
  ExpectMember(d->wave, 7, 7, 5);
  MusicalSystem_FreeProgramData(d);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kMusHeap), 0) << "the download is freed too";
  GameData_Free(gd);
  SaveControl_Free();
}

}  // namespace
}  // namespace musical_system_test
