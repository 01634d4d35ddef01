// The musical's block over a new save: the props a game starts with, props
// past the hundred, and the counters that stop at their most. Then the kit's
// saved game continued: downloaded programs written, good and bad, and the
// stored one read back when the game continues again.
#include <string>
#include <vector>

#include "creature_test.h"
#include "m1_continued.h"
#include "m1kit.h"
#include "m1/game_system.h"
#include "m1/musical_save.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

namespace m1_musical_save_test {

// Checks the musical's save block alone and then through the game's own saving and loading. The
// first test calls the block's functions on a new save. The later ones run an event inside a
// continued game: WriteOrReadPrograms either writes a queue of programs, one step per call, or
// reads the stored one back. The event has no work of its own, so its orders and results lie in
// gDist, which must be filled before Continue and read after it.
class Musical : public m1test::NewSaveTest {};

TEST_F(Musical, ANewGameOwnsFifteenNewPropsAndCountersStop) {
  MusicalSave *m = getAddressOfMusicalDataInfo(save_);
  EXPECT_EQ(MusicalSave_CountProps(m), 15u);
  for (u32 prop : {48u, 76u, 0u}) EXPECT_TRUE(MusicalSave_HasProp(m, prop) && MusicalSave_IsPropNew(m, prop)) << prop;
  EXPECT_FALSE(MusicalSave_HasProp(m, 2));
  EXPECT_EQ(MusicalSave_GetEquips(m)[6 * 7], 10);
  EXPECT_EQ(MusicalSave_GetAudienceGift(m, 9)[0], 4);
  EXPECT_EQ(MusicalSave_GetAudienceGift(m, 10), nullptr);
  EXPECT_FALSE(MusicalSave_HasShot(m));
  // Each prop is one bit: byte 12 starts at prop 96, so 0xF0 sets 100 to 103, and byte 31 holds
  // 248 to 255. Counting has to ignore them.
  m->props[12] = 0xF0, m->props[31] = 0xFF;  // props 100-103 and past them: none
  EXPECT_EQ(MusicalSave_CountProps(m), 15u);
  MusicalSave_AddProp(m, 100);
  EXPECT_FALSE(MusicalSave_IsPropNew(m, 100));
  MusicalSave_ClearNewProps(m);
  EXPECT_FALSE(MusicalSave_IsPropNew(m, 48));
  for (u32 prop = 0; prop < 100; prop++) MusicalSave_AddProp(m, prop);
  EXPECT_TRUE(MusicalSave_HasAllProps(m));

  // The first call takes shows from 0xFFFE to 0xFFFF and the second must leave it there; wins
  // starts at the limit. Without the stop both would wrap to 0.
  m->shows = 0xFFFE, m->wins = 0xFFFF;
  MusicalSave_IncShowCount(m);
  MusicalSave_IncShowCount(m);
  MusicalSave_IncWinCount(m);
  EXPECT_EQ(MusicalSave_GetShowCount(m), 0xFFFFu);
  EXPECT_EQ(MusicalSave_GetWinCount(m), 0xFFFFu);
  MusicalSave_AddTotalPoints(m, 0xFFFD);
  EXPECT_EQ(MusicalSave_GetTotalPoints(m), 0xFFFDu);
  MusicalSave_AddTotalPoints(m, 2);
  EXPECT_EQ(MusicalSave_GetTotalPoints(m), 0xFFFFu);
  MusicalSave_SetHasDistProgram(save_, 1);
  EXPECT_TRUE(MusicalSave_HasDistProgram(m));
  // Kinds run from 0 to 3, so writing kind 4 does nothing and reading it gives 0.
  MusicalSave_SetPropKindCount(m, 4, 9);
  EXPECT_EQ(MusicalSave_GetPropKindCount(m, 4), 0u);
  EXPECT_EQ(m->lastPoints, 0) << "kind 4 writes nothing past the four";
}

using ContinuedMusical = m1test::ContinuedGame;

// What each write left in block 42, and what the next game read back.
struct DistRun {
  std::vector<romfix::Bytes> programs;
  std::vector<u32> sizes;  // as passed (one larger than the area)
  u32 next = 0, frames = 0;
  MusicalDistWork *work = nullptr;
  std::vector<std::u16string> names;
  std::vector<u32> flags, stepsTaken;
  bool done = false, reread = false, loaded = false, sameBytes = false;
  u32 storedSize = 0;
  // 9 is neither 0 nor 1, so a flag that was never read can't pass for a real one.
  u8 hadFlag = 9;
};
DistRun gDist;

std::u16string BlockName(MusicalSave *m) {
  std::u16string s;
  const u16 *name = MusicalSave_GetName(m);
  for (u32 i = 0; i < MUSICAL_NAME_CHARS && name[i] && name[i] != QJL_StrBufGetTerminator(); i++) s += (char16_t)name[i];
  return s;
}

// The download's own heap, as the screen that receives a program makes one.
constexpr HeapID kDistHeap = 160;

// Called repeatedly until it returns GAME_EVENT_FINISHED. With gDist.reread set it does everything
// in one call; otherwise it starts a program, steps its write once per call and moves on when the
// step reports the end.
int WriteOrReadPrograms(GameEvent *event, int *seq, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  if (*seq == 0) {
    QJL_HeapCreateChild(1, kDistHeap, 0x24000);
    *seq = 1;
  }
  MusicalSave *m = getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd));
  if (gDist.reread) {
    gDist.hadFlag = (u8)MusicalSave_HasDistProgram(m);
    gDist.names.push_back(BlockName(m));
    MusicalDistWork *w = MusicalDist_Load(gd, kDistHeap);
    gDist.loaded = w->loaded;
    gDist.storedSize = MusicalDist_GetDataSize(w);
    const romfix::Bytes &last = gDist.programs.back();
    // The sizes are compared first, so the bytes are read only when both programs are equally
    // long.
    gDist.sameBytes = gDist.storedSize == last.size() && std::equal(last.begin(), last.end(), MusicalDist_GetData(w));
    // The work lies on the download heap, so it is freed before that heap is deleted.
    MusicalDist_Free(w);
    QJL_HeapDelete(kDistHeap);
    gDist.done = true;
    return GAME_EVENT_FINISHED;
  }
  if (!gDist.work) {
    if (gDist.next == gDist.programs.size()) {
      QJL_HeapDelete(kDistHeap);
      gDist.done = true;
      return GAME_EVENT_FINISHED;
    }
    // The bytes stay in gDist.programs for the whole run, so they remain valid over all the steps.
    gDist.work = MusicalDist_StartWrite(gd, gDist.programs[gDist.next].data(), gDist.sizes[gDist.next], kDistHeap);
    gDist.frames = 0;
  }
  // The first step runs in the same call as the start, so a write that ends at once counts 1.
  gDist.frames++;
  if (!MusicalDist_WriteStep(gDist.work)) return GAME_EVENT_CONTINUE;
  gDist.work = nullptr;
  gDist.names.push_back(BlockName(m));
  gDist.flags.push_back(MusicalSave_HasDistProgram(m));
  gDist.stepsTaken.push_back(gDist.frames);
  gDist.next++;
  return GAME_EVENT_CONTINUE;
}
GameEvent *MakeWriteOrReadPrograms(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, WriteOrReadPrograms, 0); }

TEST_F(ContinuedMusical, DownloadedProgramsAreCheckedNamedSavedAndReadBack) {
  m1test::WriteSavedGame(m1test::SavedGame());
  gDist = DistRun{};
  const romfix::Bytes good = m1kit::KitMusicalProgram(u"STAGE");
  romfix::Bytes badMessage = good;  // the name file's language block moved past its end
  // The name file is an archive's second member, which this one doesn't have.
  romfix::Bytes oneMember = romfix::Varc({romfix::Bytes(8, 1)});
  const romfix::Bytes longName = m1kit::KitMusicalProgram(std::u16string(40, u'A'));
  {
    // The message file unpacked, its language offset raised, packed again.
    romfix::Bytes names = romfix::MessageFile({{{u'X'}}}, romfix::M1MessageKey());
    names[12] = 0xF0, names[13] = 0xFF;
    badMessage = romfix::Varc({romfix::Bytes(8, 0x11), romfix::LzLiterals(names)});
  }
  struct Case {
    romfix::Bytes program;
    u32 size;
  };
  // The order matters: the oversized program comes while block 42 is still fresh, and the good one
  // comes last, so that it is the program the second game finds.
  const std::vector<Case> cases = {
      {good, MUSICAL_DIST_DATA_MAX + 1},  // larger than the area: ends at once
      {oneMember, (u32)oneMember.size()},
      {badMessage, (u32)badMessage.size()},
      {longName, (u32)longName.size()},
      {good, (u32)good.size()},
  };
  for (const Case &c : cases) {
    romfix::Bytes p = c.program;
    // Pads with zeros up to the size passed, so the oversized case has real memory behind each
    // byte it claims.
    if (p.size() < c.size) p.resize(c.size, 0);
    gDist.programs.push_back(p);
    gDist.sizes.push_back(c.size);
  }
  gDist.programs.back().resize(good.size());
  Continue(MakeWriteOrReadPrograms, [] { return gDist.done; });
  ASSERT_TRUE(gDist.done);
  ASSERT_EQ(gDist.names.size(), 5u);
  EXPECT_EQ(gDist.stepsTaken[0], 1u) << "nothing to save";
  EXPECT_EQ(gDist.flags[0], 0u) << "block 42 untouched";
  EXPECT_EQ(gDist.names[0], u"") << "a fresh block's name";
  // A malformed program is stored and flagged all the same; only its name stays empty.
  for (u32 i : {1u, 2u}) {
    EXPECT_EQ(gDist.flags[i], 1u) << i;
    EXPECT_EQ(gDist.names[i], u"") << "a malformed program names nothing: " << i;
    EXPECT_GT(gDist.stepsTaken[i], 1u) << "saved: " << i;
  }
  EXPECT_EQ(gDist.names[3], std::u16string(36, u'A')) << "the name ends inside its field";
  EXPECT_EQ(gDist.names[4], u"STAGE");

  RestoreMachine();
  // Kept across the reset, because the reread compares the stored bytes with the last program in
  // the list.
  std::vector<romfix::Bytes> programs = gDist.programs;
  gDist = DistRun{};
  gDist.programs = programs;
  gDist.reread = true;
  Continue(MakeWriteOrReadPrograms, [] { return gDist.done; });
  ASSERT_TRUE(gDist.done);
  EXPECT_EQ(gDist.hadFlag, 1u) << "the stored program found at load";
  EXPECT_EQ(gDist.names[0], u"STAGE");
  EXPECT_TRUE(gDist.loaded);
  EXPECT_EQ(gDist.storedSize, (u32)good.size());
  EXPECT_TRUE(gDist.sameBytes);
}

// The kit's card with a stored program: found at load, or, damaged or never
// stored, the block's flag cleared.
TEST_F(ContinuedMusical, AStoredProgramIsFoundAtLoadAndADamagedOrMissingOneClearsTheFlag) {
  const romfix::Bytes program = m1kit::KitMusicalProgram(u"SHOW");
  struct Case {
    const char *what;
    bool stored, damage;
    u8 flag;
    bool loaded;
  };
  for (const Case &c : {Case{"stored", true, false, 1, true}, Case{"damaged", true, true, 0, false},
                        Case{"flagged but never stored", false, false, 0, false}}) {
    std::vector<romfix::Bytes> blocks = m1test::SavedGame();
    if (c.stored) {
      m1test::WriteSavedGameWithProgram(blocks, program, c.damage);
    } else {
      // Byte 670 of block 42 is the flag, set here with no program stored.
      blocks[42][670] = 1;
      m1test::WriteSavedGame(blocks);
    }
    gDist = DistRun{};
    gDist.programs = {program};
    gDist.reread = true;
    Continue(MakeWriteOrReadPrograms, [] { return gDist.done; });
    ASSERT_TRUE(gDist.done) << c.what;
    EXPECT_EQ(gDist.hadFlag, c.flag) << c.what;
    EXPECT_EQ(gDist.loaded, c.loaded) << c.what;
    EXPECT_EQ(gDist.sameBytes, c.loaded) << c.what;
    RestoreMachine();
  }
}

} // namespace m1_musical_save_test
