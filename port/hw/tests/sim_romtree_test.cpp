#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "romfix/romfix.h"
#include "hw/sim_romtree.h"

namespace {

// What a walk met, one line per event: "F path id start end", "D path",
// "E path" (left), "! event name".
struct Record {
  std::vector<std::string> lines;
  int skipDirs = 0;  // answer > 0 on directories
};

int Note(void *ctx, const SIM_RomTreeEntry &e) {
  Record &r = *(Record *)ctx;
  switch (e.event) {
    case SIM_ROMTREE_FILE:
      r.lines.push_back("F " + std::string(e.path) + " " + std::to_string(e.id) + " " + std::to_string(e.start) + " " +
                        std::to_string(e.end));
      return 0;
    case SIM_ROMTREE_DIR: r.lines.push_back("D " + std::string(e.path)); return r.skipDirs;
    case SIM_ROMTREE_DIR_END: r.lines.push_back("E " + std::string(e.path)); return 0;
    default: r.lines.push_back("! " + std::to_string(e.event) + " " + std::string(e.name)); return 0;
  }
}

struct Walked {
  int result;
  std::vector<std::string> lines;
};

// `fnt` at image offset 0x100, the allocation table at 0x100000 (entry k
// holds k, k + 1).
Walked Walk(const romfix::Bytes &fnt, std::string_view folder = "game", int skipDirs = 0) {
  romfix::Bytes img(0x100000 + 8 * 0x10000, 0);
  std::copy(fnt.begin(), fnt.end(), img.begin() + 0x100);
  for (u32 k = 0; k < 0x10000; k++) {
    romfix::Put32(img, 0x100000 + 8 * k, k);
    romfix::Put32(img, 0x100004 + 8 * k, k + 1);
  }
  const SIM_RomTreeMemory mem{img.data(), img.size()};
  Record r;
  r.skipDirs = skipDirs;
  const int result = SIM_RomTreeWalk(SIM_RomTreeInMemory(&mem, 0x100, (u32)fnt.size(), 0x100000), folder, Note, &r);
  return {result, r.lines};
}

// A hand-made table: directory k lists lists[k] and its files start at
// firsts[k].
romfix::Bytes Fnt(const std::vector<romfix::Bytes> &lists, const std::vector<u16> &firsts = {}) {
  romfix::Bytes t(8 * lists.size(), 0);
  for (size_t k = 0; k < lists.size(); k++) {
    romfix::Put32(t, 8 * k, (u32)t.size());
    const u16 first = k < firsts.size() ? firsts[k] : (u16)(0x100 * k + 5);
    t[8 * k + 4] = (u8)first, t[8 * k + 5] = (u8)(first >> 8);
    t.insert(t.end(), lists[k].begin(), lists[k].end());
  }
  return t;
}

using Lines = std::vector<std::string>;

TEST(SimRomTree, WalksTheNameTableInOrder) {
  EXPECT_EQ(Walk(Fnt({{0}, {0}})).lines, Lines{});
  // Files whose ids wrap, a subdirectory named with 127 bytes, and a list
  // that runs to the table's end without its 0.
  const std::string longName(127, 'n');
  const std::string rootText = std::string("\x01" "a" "\x02" "bc" "\xFF") + longName + std::string("\x01\xF0\0", 3);
  const romfix::Bytes root(rootText.begin(), rootText.end());
  Walked w = Walk(Fnt({root, {1, 'z'}}, {0xFFFF, 0x100}));
  EXPECT_EQ(w.result, 0);
  EXPECT_EQ(w.lines, (Lines{"F a 65535 65535 65536", "F bc 0 0 1", "D " + longName, "F " + longName + "/z 256 256 257",
                            "E " + longName}));
  // An answer > 0 leaves a directory's contents out.
  EXPECT_EQ(Walk(Fnt({root, {1, 'z'}}, {0xFFFF, 0x100}), "game", 1).lines,
            (Lines{"F a 65535 65535 65536", "F bc 0 0 1", "D " + longName}));
}

TEST(SimRomTree, BrokenTablesEndTheirListsAndCount) {
  const std::string reserved = "! " + std::to_string(SIM_ROMTREE_RESERVED) + " ";
  const std::string cut = "! " + std::to_string(SIM_ROMTREE_LIST_CUT) + " ";
  const std::string outside = "! " + std::to_string(SIM_ROMTREE_DIR_OUTSIDE) + " ";
  const std::string again = "! " + std::to_string(SIM_ROMTREE_DIR_AGAIN) + " ";
  const struct {
    const char *what;
    romfix::Bytes fnt;
    int result;
    Lines lines;
  } cases[] = {
      {"0x80 is left out, the list goes on", Fnt({{1, 'a', 0x80, 0x01, 0xF0, 1, 'b', 0}, {1, 'c', 0}}), 1,
       {"F a 5 5 6", reserved, "F b 6 6 7"}},
      {"a name past the end", Fnt({{1, 'a', 9, 'x'}}), 1, {"F a 5 5 6", cut}},
      {"a directory id past the end", Fnt({{0x81, 'd', 0x07, 0xF0, 0}}), 1, {"D d", outside, "E d"}},
      {"a list that starts past the end", [] {
         romfix::Bytes t = Fnt({{0x81, 'd', 0x01, 0xF0, 0}, {0}});
         romfix::Put32(t, 8, (u32)t.size());
         return t;
       }(), 1, {"D d", outside, "E d"}},
      {"a directory listing itself and its parent is read once",
       Fnt({{0x84, 's', 'e', 'l', 'f', 0x01, 0xF0, 0}, {0x82, 'u', 'p', 0x00, 0xF0, 0x81, 'x', 0x01, 0xF0, 0}}), 0,
       {"D self", again + "up", again + "x", "E self"}},
  };
  for (const auto &c : cases) {
    Walked w = Walk(c.fnt);
    EXPECT_EQ(w.result, c.result) << c.what;
    EXPECT_EQ(w.lines, c.lines) << c.what;
  }
  // The root's own entry outside the table.
  EXPECT_EQ(Walk({1, 2, 3}).lines, Lines{outside});
  EXPECT_EQ(Walk({1, 2, 3}).result, 1);
}

TEST(SimRomTree, DirectoriesSharingOneListGiveEachFileOnce) {
  // Directories 1 and 2 both point at directory 1's list.
  romfix::Bytes t = Fnt({{0x81, 'p', 0x01, 0xF0, 0x81, 'q', 0x02, 0xF0, 0}, {1, 'f', 1, 'g', 0}, {0}}, {0, 0x40, 0x40});
  romfix::Put32(t, 16, romfix::Get32(t, 8));
  Walked w = Walk(t);
  const std::string again = "! " + std::to_string(SIM_ROMTREE_FILE_AGAIN) + " ";
  EXPECT_EQ(w.result, 0);
  EXPECT_EQ(w.lines, (Lines{"D p", "F p/f 64 64 65", "F p/g 65 65 66", "E p", "D q", again + "f", again + "g", "E q"}));

  // Many directories over one long list: the files are still visited once each.
  romfix::Bytes list;
  for (int k = 0; k < 3000; k++)
    list.insert(list.end(), {3, (u8)('a' + k % 26), (u8)('a' + k / 26 % 26), (u8)('0' + k / 676)});
  list.push_back(0);
  std::vector<romfix::Bytes> lists = {{}};
  for (int d = 1; d < 200; d++) {
    lists[0].insert(lists[0].end(), {0x82, 'd', (u8)d, (u8)d, 0xF0});
    lists.push_back(d == 1 ? list : romfix::Bytes{0});
  }
  lists[0].push_back(0);
  romfix::Bytes many = Fnt(lists, std::vector<u16>(200, 0x10));
  for (int d = 2; d < 200; d++) romfix::Put32(many, 8 * d, romfix::Get32(many, 8));
  w = Walk(many);
  size_t files = 0;
  for (const std::string &l : w.lines) files += l[0] == 'F';
  EXPECT_EQ(files, 3000u);
}

TEST(SimRomTree, LimitsAndNamesAreTheSameForEveryWalk) {
  // Seventeen levels: the sixteenth-deep directory is entered, not walked.
  std::vector<romfix::Bytes> lists;
  for (int d = 0; d < 18; d++) lists.push_back({0x82, 'n', (u8)('a' + d), (u8)(d + 1), 0xF0, 1, 'f', 0});
  Walked w = Walk(Fnt(lists));
  long dirDepth = 0, fileDepth = 0;
  for (const std::string &l : w.lines) {
    const long slashes = std::count(l.begin(), l.end(), '/');
    if (l[0] == 'D') dirDepth = std::max(dirDepth, slashes);
    if (l[0] == 'F') fileDepth = std::max(fileDepth, slashes);
  }
  EXPECT_EQ(dirDepth, SIM_ROMTREE_MAX_DEPTH);
  EXPECT_EQ(fileDepth, SIM_ROMTREE_MAX_DEPTH);
  EXPECT_EQ(w.result, 0);

  // A path of 511 characters fits, one of 512 is left out and counted.
  const std::string bad = "! " + std::to_string(SIM_ROMTREE_BAD_NAME) + " ";
  const std::string tooLong = "! " + std::to_string(SIM_ROMTREE_TOO_LONG) + " ";
  std::vector<romfix::Bytes> chain;
  for (int d = 0; d < 4; d++) {
    const u8 n = d < 3 ? 127 : 124;
    romfix::Bytes l = {(u8)(0x80 | n)};
    l.insert(l.end(), n, (u8)('a' + d));
    l.insert(l.end(), {(u8)(d + 1), 0xF0, 0});
    chain.push_back(l);
  }
  chain.push_back({2, 'x', 'y', 3, 'x', 'y', 'z', 0});  // 3 * 128 + 125 + 2 = 511 characters, then 512
  w = Walk(Fnt(chain));
  EXPECT_EQ(w.result, 1);
  size_t longest = 0;
  for (const std::string &l : w.lines)
    if (l[0] == 'F') longest = std::max(longest, l.find(' ', 2) - 2);
  EXPECT_EQ(longest, 511u);
  EXPECT_EQ(std::count(w.lines.begin(), w.lines.end(), tooLong + "xyz"), 1);
  // A top-level name the host keeps for itself is refused; below the top it is a name like any other.
  w = Walk(Fnt({{14, 's', 'i', 'm', '_', 'c', 'o', 'n', 'f', 'i', 'g', '.', 'i', 'n', 'i', 0x81, 'd', 0x01, 0xF0, 0},
                {14, 's', 'i', 'm', '_', 'c', 'o', 'n', 'f', 'i', 'g', '.', 'i', 'n', 'i', 0}}));
  EXPECT_EQ(w.result, 1);
  EXPECT_EQ(w.lines, (Lines{bad + "sim_config.ini", "D d", "F d/sim_config.ini 261 261 262", "E d"}));
}

}  // namespace
