// The fuzz target's seeds are archives of the fixture builder; with
// QZPORT_WRITE_SEEDS=1 this writes them again.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "qvssnd_tests.h"
#include "testsupport/build_files.h"

namespace {

using romfix::Bytes;
using romfix::SndArcSpec;
using qvssndtest::Notes;
using qvssndtest::SmallSpec;

// Builds the archives in memory on each call, so the test compares the files on disk with what the
// fixture builder makes now. Each name is also the file's name in the seed folder.
std::vector<std::pair<std::string, Bytes>> Seeds() {
  std::vector<std::pair<std::string, Bytes>> out;
  SndArcSpec small = SmallSpec(Notes(0, 48));
  out.push_back({"seed-one-sequence", romfix::SndArchive(small)});
  SndArcSpec single = SmallSpec(Notes(1, 24), true);
  single.players[0] = {2, 0x0F, 2048};
  out.push_back({"seed-single-waves-player-heaps", romfix::SndArchive(single)});
  // Both group and bad start as copies of small, so small must stay unchanged after line one of
  // them is built; what they don't set here they share with seed-one-sequence.
  SndArcSpec group = small;
  group.seqArcs = {3};
  group.files.push_back(romfix::SndSeqArcFile(Notes(0, 8), {{0, 0}, {0xFFFFFFFFu, 0}}));
  group.groups = {{{1, 0xFF, 0}, {0, 0xFF, 0}, {3, 0xFF, 0}}, {{2, 0x04, 0}}};
  group.symbols = {'S', 'Y', 'M', 'B', 0, 0, 0, 0};
  out.push_back({"seed-group-and-sequence-archive", romfix::SndArchive(group)});
  SndArcSpec bad = small;
  bad.seqs[0].player = 40;
  out.push_back({"seed-player-40", romfix::SndArchive(bad)});
  return out;
}

TEST(FuzzSeeds, AreTheFixtureArchives) {
  const bool write = std::getenv("QZPORT_WRITE_SEEDS") != nullptr;
  for (const auto &[name, bytes] : Seeds()) {
    const std::string path = BuildFile(QVSSND_FUZZ_SEEDS, "the archive fuzz seeds") + "/" + name;
    if (write) {
      ASSERT_TRUE(romfix::WriteFile(path, bytes)) << path;
    }
    // Read back even after a write, so a writing run also proves what reached the disk. A file
    // that won't open reads as empty bytes and fails the comparison.
    std::ifstream f(path, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const Bytes seen((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, bytes) << name << " differs from the fixture: run with QZPORT_WRITE_SEEDS=1";
  }
}

}  // namespace
