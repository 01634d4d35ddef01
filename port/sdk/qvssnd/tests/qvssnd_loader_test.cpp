// The loader: dependencies, reuse, widened banks, single waves, groups, the
// clean-up when a level is freed, and damaged member files.
#include "qvssnd_tests.h"

using namespace qvssndtest;
using romfix::Bytes;
using romfix::SndArcSpec;

namespace {

using Loader = Lib;

void *Addr(u32 file) { return QVS_SndArcGetFileAddress(file); }

TEST_F(Loader, ASequenceBringsItsBankAndWaveArchive) {
  ASSERT_TRUE(Open(SmallSpec(Notes(0, 48))));
  ASSERT_EQ(QVS_SndHeapSaveState(heap), 1);
  void *seq = nullptr;
  ASSERT_EQ(QVSi_SndArcLoadSeq(0, QVS_SND_ARC_LOAD_ALL, heap, TRUE, &seq), 0);
  EXPECT_EQ(seq, Addr(0));
  u8 *bank = (u8 *)Addr(1), *waveArc = (u8 *)Addr(2);
  ASSERT_NE(bank, nullptr);
  ASSERT_NE(waveArc, nullptr);
  EXPECT_EQ(Word(seq, 24), 32u);
  // Widened: the instrument count moved from 56 to 88, the first link is
  // the wave archive.
  EXPECT_EQ(Word(bank, 88), 2u);
  void *link;
  std::memcpy(&link, bank + 24, sizeof link);
  EXPECT_EQ(link, waveArc);
  // Again: nothing is read or allocated.
  const u32 free = QVS_SndHeapGetFreeSize(heap);
  void *again = nullptr;
  ASSERT_EQ(QVSi_SndArcLoadSeq(0, QVS_SND_ARC_LOAD_ALL, heap, TRUE, &again), 0);
  EXPECT_EQ(again, seq);
  EXPECT_EQ(QVS_SndHeapGetFreeSize(heap), free);
  // Loading the level back forgets all three and tells the driver.
  TakeRecorded();
  ASSERT_TRUE(QVS_SndHeapLoadState(heap, 1));
  for (u32 f = 0; f < 3; f++) EXPECT_EQ(Addr(f), nullptr) << f;
  const std::vector<Command> sent = TakeRecorded();  // EraseSync waited for them
  EXPECT_EQ(Count(sent, SND_COMMAND_INVALIDATE_SEQ), 1);
  EXPECT_EQ(Count(sent, SND_COMMAND_INVALIDATE_BANK), 1);
  EXPECT_EQ(Count(sent, SND_COMMAND_INVALIDATE_WAVE), 1);
}

TEST_F(Loader, RecordedFilesAreUsedAndFlagsZeroReadsNothing) {
  ASSERT_TRUE(Open(SmallSpec(Notes(0, 48))));
  void *out = &out;
  const u32 free = QVS_SndHeapGetFreeSize(heap);
  EXPECT_EQ(QVSi_SndArcLoadSeq(0, 0, heap, TRUE, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(QVS_SndHeapGetFreeSize(heap), free);
  // With the bank and the wave archive recorded, only the sequence is read,
  // and the link is made again.
  ASSERT_TRUE(QVS_SndArcLoadBank(0, heap));
  u8 *bank = (u8 *)Addr(1);
  const u32 before = QVS_SndHeapGetFreeSize(heap);
  ASSERT_TRUE(QVS_SndArcLoadSeq(0, heap));
  EXPECT_EQ(before - QVS_SndHeapGetFreeSize(heap), 64 + ((QVS_SndArcGetFileSize(0) + 32 + 31) & ~31u));
  void *link;
  std::memcpy(&link, bank + 24, sizeof link);
  EXPECT_EQ(link, Addr(2));
}

TEST_F(Loader, BanksAreWidenedOnlyWhole) {
  struct Case {
    const char *what;
    Bytes file;
    bool widened;
  };
  Bytes sixty(60, 7);
  std::memcpy(sixty.data(), "SBNK", 4);
  Bytes other = sixty;
  other[0] = 'X';
  for (const Case &c : {Case{"60 bytes of SBNK", sixty, true}, Case{"not SBNK", other, false}}) {
    SndArcSpec s = SmallSpec(Notes(0, 48));
    s.banks[0].waveArcs[0] = 0xFFFF;
    s.files[1] = c.file;
    ASSERT_TRUE(Open(s));
    ASSERT_TRUE(QVS_SndArcLoadBank(0, heap)) << c.what;
    const u8 *b = (const u8 *)Addr(1);
    // No link comes from the file either way.
    for (int i = 24; i < 88; i++) ASSERT_EQ(b[i], 0) << c.what << " byte " << i;
    if (c.widened) {
      EXPECT_EQ(Word(b, 88), 0x07070707u) << c.what;
    }
  }
}

// Program 0 plays wave 1 of slot 0, program 1 wave 0 of slot 1: only wave
// 1 of the single-wave archive in slot 0 is loaded.
SndArcSpec SingleSpec() {
  SndArcSpec s = SmallSpec(Notes(0, 48), true);
  romfix::SndInst a, b;
  a.def.wave = 1;
  b.def.slot = 1;
  s.files[1] = romfix::SndBank({a, b}, {0, 0, 0, 0});
  Bytes samples(32, 0x40);
  s.files[2] = romfix::SndWaveArcFile({{romfix::SndWave(0, true, 512, 0, 8, samples)},
                                       {romfix::SndWave(0, true, 512, 0, 8, samples)},
                                       {romfix::SndWave(0, true, 512, 0, 8, samples)}});
  return s;
}

TEST_F(Loader, SingleWavesLoadOnlyWhatTheSlotPlays) {
  ASSERT_TRUE(Open(SingleSpec()));
  ASSERT_TRUE(QVS_SndArcLoadBank(0, heap));
  const u8 *table = (const u8 *)Addr(2);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(SND_GetWaveDataCount(table), 3u);
  EXPECT_EQ(SND_GetWaveDataAddress(table, 0), nullptr);
  EXPECT_EQ(SND_GetWaveDataAddress(table, 2), nullptr);
  const u8 *w = (const u8 *)SND_GetWaveDataAddress(table, 1);
  ASSERT_NE(w, nullptr);
  const Bytes file = SingleSpec().files[2];
  const u32 start = Word(file.data(), 64), end = Word(file.data(), 68);
  EXPECT_EQ(std::memcmp(w, file.data() + start, end - start), 0);
  const u32 free = QVS_SndHeapGetFreeSize(heap);
  ASSERT_TRUE(QVS_SndArcLoadBank(0, heap));
  EXPECT_EQ(QVS_SndHeapGetFreeSize(heap), free);
  EXPECT_EQ(SND_GetWaveDataAddress(table, 1), w);
}

TEST_F(Loader, AGroupStopsAtItsFirstFailure) {
  SndArcSpec s = SmallSpec(Notes(0, 48));
  s.files.push_back({});  // file 3: empty
  s.seqs.resize(8, s.seqs[0]);
  s.seqs[7].file = 3;
  s.seqs[7].bank = 3;
  s.banks.resize(4, s.banks[0]);
  s.banks[3].waveArcs[0] = 0xFFFF;
  s.waveArcs.resize(3, s.waveArcs[0]);
  s.files.push_back(romfix::SndWaveArcFile({}));  // file 4
  s.waveArcs[2].file = 4;
  s.groups = {{{1, 0xFF, 3}, {0, 0xFF, 7}, {2, 0xFF, 2}}};
  ASSERT_TRUE(Open(s));
  EXPECT_EQ(QVSi_SndArcLoadGroup(0, heap), QVS_SND_ARC_SEQ_FAILED);
  EXPECT_NE(Addr(1), nullptr);
  EXPECT_EQ(Addr(4), nullptr);
  EXPECT_EQ(QVSi_SndArcLoadGroup(1, heap), QVS_SND_ARC_NO_GROUP);
  EXPECT_FALSE(QVS_SndArcLoadGroup(0, heap));
}

TEST_F(Loader, ResultCodes) {
  SndArcSpec s = SmallSpec(Notes(0, 48));
  s.seqs.push_back({0, 5});  // sequence 1: no bank 5
  s.banks.push_back({1, {7, 0xFFFF, 0xFFFF, 0xFFFF}});  // bank 1: no wave archive 7
  s.seqArcs = {9};  // no file 9
  ASSERT_TRUE(Open(s));
  EXPECT_EQ(QVSi_SndArcLoadSeq(3, 255, heap, TRUE, nullptr), QVS_SND_ARC_NO_SEQ);
  EXPECT_EQ(QVSi_SndArcLoadSeq(1, 255, heap, TRUE, nullptr), QVS_SND_ARC_NO_BANK);
  EXPECT_EQ(QVSi_SndArcLoadBank(1, 255, heap, TRUE, nullptr), QVS_SND_ARC_NO_WAVEARC);
  EXPECT_EQ(QVSi_SndArcLoadWaveArc(1, 255, heap, TRUE, nullptr), QVS_SND_ARC_NO_WAVEARC);
  EXPECT_EQ(QVSi_SndArcLoadSeqArc(1, 255, heap, TRUE, nullptr), QVS_SND_ARC_NO_SEQARC);
  EXPECT_EQ(QVSi_SndArcLoadSeqArc(0, 255, heap, TRUE, nullptr), QVS_SND_ARC_SEQARC_FAILED);
  alignas(32) static u8 small[200];
  QVS_SndHeap tiny = QVS_SndHeapCreate(small, sizeof small);
  // The bank's file is recorded by now; its wave archive does not fit.
  EXPECT_EQ(QVSi_SndArcLoadSeq(0, 255, tiny, TRUE, nullptr), QVS_SND_ARC_WAVE_FAILED);
  QVS_FndDestroyFrmHeap(tiny->frmHeap);
  EXPECT_EQ(QVSi_SndArcLoadSeq(0, 255, nullptr, TRUE, nullptr), QVS_SND_ARC_WAVE_FAILED);
  EXPECT_EQ(QVSi_SndArcLoadBank(2, 255, nullptr, TRUE, nullptr), QVS_SND_ARC_NO_BANK);
}

// Damaged member files fail with the wave code and leave nothing the
// clean-up could walk.
TEST_F(Loader, DamagedMemberFiles) {
  {
    SndArcSpec s = SingleSpec();  // a wave count of 0x40000000
    romfix::Put32(s.files[2], 56, 0x40000000);
    ASSERT_TRUE(Open(s));
    EXPECT_EQ(QVSi_SndArcLoadBank(0, 255, heap, TRUE, nullptr), QVS_SND_ARC_WAVE_FAILED);
  }
  {
    SndArcSpec s = SingleSpec();  // wave 1 starts after wave 2
    const u32 w2 = Word(s.files[2].data(), 68);
    romfix::Put32(s.files[2], 64, w2 + 8);
    ASSERT_TRUE(Open(s));
    EXPECT_EQ(QVSi_SndArcLoadBank(0, 255, heap, TRUE, nullptr), QVS_SND_ARC_WAVE_FAILED);
  }
  {
    SndArcSpec s = SingleSpec();  // the last wave runs past the file
    romfix::SndInst last;
    last.def.wave = 2;
    s.files[1] = romfix::SndBank({last}, {0, 0, 0, 0});
    romfix::Put32(s.files[2], 8, 0x7FFFFFFF);
    ASSERT_TRUE(Open(s));
    EXPECT_EQ(QVSi_SndArcLoadBank(0, 255, heap, TRUE, nullptr), QVS_SND_ARC_WAVE_FAILED);
  }
  {
    // A bank and a wave archive whose files end early, with links planted
    // in them: the reads fail, and freeing their level walks nothing.
    SndArcSpec s = SmallSpec(Notes(0, 48));
    Bytes bank = s.files[1], arcFile = s.files[2];
    for (size_t i = 24; i < 56; i++) bank[i] = 0xAB;
    for (size_t i = 24; i < 32; i++) arcFile[i] = 0xAB;
    s.files[1] = bank;
    s.files[2] = arcFile;
    Bytes whole = romfix::SndArchive(s);
    const u32 fatAt = Word(whole.data(), romfix::kSndArcFatOffset);
    for (u32 f : {1u, 2u}) romfix::Put32(whole, fatAt + 16 + 16 * f, Word(whole.data(), fatAt + 16 + 16 * f) + 4096);
    whole.resize(Word(whole.data(), fatAt + 12 + 16 * 2) + 40);  // the wave archive's file ends inside it
    ASSERT_TRUE(romfix::WriteFile("cut.sdat", whole));
    ASSERT_TRUE(QVS_SndArcInit(&arc, "cut.sdat", heap, FALSE));
    ASSERT_EQ(QVS_SndHeapSaveState(heap), 1);
    EXPECT_EQ(QVSi_SndArcLoadBank(0, QVS_SND_ARC_LOAD_BANK, heap, TRUE, nullptr), QVS_SND_ARC_BANK_FAILED);
    EXPECT_EQ(QVSi_SndArcLoadWaveArc(0, QVS_SND_ARC_LOAD_WAVE, heap, TRUE, nullptr), QVS_SND_ARC_WAVE_FAILED);
    EXPECT_EQ(Addr(1), nullptr);
    EXPECT_EQ(Addr(2), nullptr);
    EXPECT_TRUE(QVS_SndHeapLoadState(heap, 1));
  }
}

// A bank whose instrument count passes its file has no single waves loaded
// for it: the walk over its instruments is refused before it starts.
TEST_F(Loader, ABanksCountStaysInsideItsFile) {
  SndArcSpec s = SingleSpec();
  romfix::Put32(s.files[1], 56, 0x40000000);
  ASSERT_TRUE(Open(s));
  EXPECT_EQ(QVSi_SndArcLoadBank(0, 255, heap, TRUE, nullptr), QVS_SND_ARC_WAVE_FAILED);
}

// One member file that the archive names as a wave archive and as a bank is
// used as what it was first loaded as; the other use is refused, and the
// clean-up then walks only links the loader wrote.
TEST_F(Loader, OneFileIsOneKind) {
  SndArcSpec s = SmallSpec(Notes(0, 48));
  s.banks[0].file = 2;  // the wave archive's file
  ASSERT_TRUE(Open(s));
  ASSERT_EQ(QVS_SndHeapSaveState(heap), 1);
  ASSERT_EQ(QVSi_SndArcLoadWaveArc(0, 255, heap, TRUE, nullptr), 0);
  EXPECT_EQ(QVSi_SndArcLoadBank(0, 255, heap, TRUE, nullptr), QVS_SND_ARC_BANK_FAILED);
  const u8 *waveArc = (const u8 *)Addr(2);
  for (int i = 24; i < 32; i++) EXPECT_EQ(waveArc[i], 0) << "no bank is linked into it, byte " << i;
  EXPECT_TRUE(QVS_SndHeapLoadState(heap, 1));
  EXPECT_EQ(Addr(2), nullptr);
  // The other way round: first a bank, then the same file as a wave archive.
  ASSERT_TRUE(Open(s));
  EXPECT_EQ(QVSi_SndArcLoadBank(0, 255, heap, TRUE, nullptr), QVS_SND_ARC_WAVE_FAILED);
  EXPECT_TRUE(QVS_SndHeapLoadState(heap, 1));
  // The bank alone, its wave archive taken only if it is in memory: the
  // bank's own block is not its wave archive.
  ASSERT_TRUE(Open(s));
  EXPECT_EQ(QVSi_SndArcLoadBank(0, QVS_SND_ARC_LOAD_BANK, heap, TRUE, nullptr), 0);
  const u8 *bank = (const u8 *)Addr(2);
  ASSERT_NE(bank, nullptr);
  for (int i = 24; i < 88; i++) EXPECT_EQ(bank[i], 0) << "no link into itself, byte " << i;
  EXPECT_TRUE(QVS_SndHeapLoadState(heap, 1));
}

TEST_F(Loader, AFullAddressTableRecordsNothing) {
  SndArcSpec s = SmallSpec(Notes(0, 48));
  s.files.resize(QVS_SND_ARC_MAX_FILES + 1, romfix::Bytes(4, 1));
  ASSERT_TRUE(Open(s));
  EXPECT_EQ(QVSi_SndArcLoadSeq(0, 255, heap, TRUE, nullptr), QVS_SND_ARC_BANK_FAILED);
  EXPECT_EQ(Addr(1), nullptr);
  EXPECT_EQ(QVS_SndArcGetFileAddress_game(1), 0u);
}

}  // namespace
