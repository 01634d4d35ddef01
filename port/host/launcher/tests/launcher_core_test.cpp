/*
 * Checks the launcher core's basics against a temporary library: the game table and its look-up,
 * the texts built from it, what counts as an installed game, and the two file helpers that the
 * save code rests on. The folder tests build a library step by step and ask again after each
 * change, so their order matters. Several cases use buffers or limits that are just too small, to
 * pin down what is cut, refused or reported.
 */
#include "launcher_testing.h"

#include <cstring>

using namespace lctest;

namespace {

using LauncherCore = Library;

TEST_F(LauncherCore, TableAndLookUp) {
  int n = 0;
  const LC_Game *g = LC_Games(&n);
  ASSERT_EQ(n, 7);
  const char *codes[] = {"KXAO", "KXBO", "KXCO", "KXDO", "KXEE", "KXFE", "KXGE"};
  // The order is part of the contract: scans and name lists below are expected to follow it.
  for (int i = 0; i < 7; i++) EXPECT_STREQ(g[i].code, codes[i]);
  EXPECT_STREQ(g[4].title, "Voskel Ferrion");
  EXPECT_EQ(g[5].block1Start, 0xF700u);
  EXPECT_EQ(LC_GameByCode(nullptr), nullptr);
  EXPECT_EQ(LC_GameByCode("KXAO"), &g[0]);
  EXPECT_EQ(LC_GameByCode("KXAE"), nullptr);
  // An unknown game and a digest in upper case are both refused; Sha1Hex writes lower case, so a
  // digest in capitals could never equal its text.
  EXPECT_EQ(LC_SetTestDigest("KXZZ", ""), -1);
  EXPECT_EQ(LC_SetTestDigest("KXAO", "ABCDEF0123456789ABCDEF0123456789ABCDEF01"), -1);  // upper case
}

TEST_F(LauncherCore, EditionAndPlayableNames) {
  char b[128];
  LC_Edition(Row("KXAO"), b, sizeof b);
  EXPECT_STREQ(b, "USA / Europe  \xC2\xB7  VHXy Enhanced");
  LC_Edition(Row("KXEE"), b, sizeof b);
  EXPECT_STREQ(b, "USA  \xC2\xB7  Rev 1");
  // One byte has room for the terminator alone, so the text is empty.
  LC_Edition(Row("KXEE"), b, 1);
  EXPECT_STREQ(b, "");
  LC_Edition(Row("KXEE"), b, 6);  // "USA" fits, the separator does not
  EXPECT_STREQ(b, "USA");

  // No digest is set yet, so no game counts as playable. Any 40 lower-case hex characters make one
  // playable, and an empty text takes that back, which leaves two names joined by "and" without a
  // comma.
  LC_PlayableNames(b, sizeof b);
  EXPECT_STREQ(b, "");
  const std::string d(40, 'a');
  for (const char *c : {"KXAO", "KXBO", "KXCO", "KXDO", "KXEE", "KXFE", "KXGE"}) LC_SetTestDigest(c, d.c_str());
  LC_PlayableNames(b, sizeof b);
  EXPECT_STREQ(b, "Morvane, Lunvane, Morvane 2, Lunvane 2, Ferrion, Emberoak and Frostvane");
  for (const char *c : {"KXAO", "KXBO", "KXCO", "KXDO", "KXGE"}) LC_SetTestDigest(c, "");
  LC_PlayableNames(b, sizeof b);
  EXPECT_STREQ(b, "Ferrion and Emberoak");
}

TEST_F(LauncherCore, FoldersAndPresence) {
  const LC_Game *g = Row("KXAO");
  char dir[2000];
  // The result is the length without the terminator: root, one slash and the folder's name.
  EXPECT_EQ(LC_GameDir(g, dir, sizeof dir), (int)(root.size() + 1 + std::strlen(g->folder)));
  EXPECT_EQ(std::string(dir), root + "/Voskel Morvane");

  const fs::path w = fs::path(root) / "work";
  fs::create_directories(w);
  EXPECT_FALSE(LC_HasFilesIn(w.c_str()));
  Put(w / "header.bin", std::string(512, 'h'));
  EXPECT_FALSE(LC_HasFilesIn(w.c_str()));
  fs::create_directories(w / "a/0/0/0");
  EXPECT_FALSE(LC_HasFilesIn(w.c_str())) << "a/0/0/0 as a directory does not count";
  fs::remove(w / "a/0/0/0");
  Put(w / "a/0/0/0", "x");
  EXPECT_TRUE(LC_HasFilesIn(w.c_str()));
  fs::remove(w / "a/0/0/0");
  // The header is still there from above, so the marker now does what a/0/0/0 did before: either
  // one beside header.bin is enough.
  Put(w / ".qzport-extracted", "1 files\n");
  EXPECT_TRUE(LC_HasFilesIn(w.c_str()));

  // Made out of table order on purpose: the scan must answer in table order and stop at the
  // caller's limit, so a limit of 2 gives KXBO and KXCO.
  for (const char *c : {"KXGE", "KXBO", "KXEE", "KXCO"}) fs::create_directories(GameDir(c));
  const LC_Game *found[7];
  ASSERT_EQ(LC_Scan(found, 2), 2);
  EXPECT_EQ(found[0], Row("KXBO"));
  EXPECT_EQ(found[1], Row("KXCO"));
  EXPECT_EQ(LC_Scan(found, 7), 4);
  EXPECT_FALSE(LC_HasRom(Row("KXBO")));
  Put(GameDir("KXBO") / "Voskel Lunvane.vhx", "rom");
  EXPECT_TRUE(LC_HasRom(Row("KXBO")));
  EXPECT_FALSE(LC_HasSave(Row("KXBO")));
  Put(GameDir("KXBO") / "save.bin", "s");
  EXPECT_TRUE(LC_HasSave(Row("KXBO")));

  // Separate roots: the game folder from the library root, files from the work root.
  const fs::path lib = fs::path(root) / "lib", work = fs::path(root) / "wrk";
  LC_Init(lib.c_str(), work.c_str());
  fs::create_directories(work / "Voskel Morvane");
  Put(work / "Voskel Morvane/header.bin", "h");
  Put(work / "Voskel Morvane/.qzport-extracted", "1 files\n");
  EXPECT_TRUE(LC_HasFiles(g));
  // The game's folder exists under the work root but not under the new library root, and the scan
  // looks in the library.
  EXPECT_EQ(LC_Scan(found, 7), 0);

  // A root too long to hold is refused whole; the old one stays.
  const std::string longRoot(1200, 'r');
  // 1200 characters are more than the 1100 a root may hold.
  LC_Init(longRoot.c_str(), nullptr);
  LC_GameDir(g, dir, sizeof dir);
  EXPECT_EQ(std::string(dir), lib.string() + "/Voskel Morvane");
}

TEST_F(LauncherCore, ReadAllTellsALongerFile) {
  const fs::path p = fs::path(root) / "ten";
  Put(p, "0123456789");
  char b[16];
  EXPECT_EQ(lc::ReadAll(p.c_str(), b, 10), 10);
  // The answer 10 means "longer than 9" here, but an exact length in the line above: a caller has
  // to compare the result with the limit it passed.
  EXPECT_EQ(lc::ReadAll(p.c_str(), b, 9), 10);
  EXPECT_EQ(lc::ReadAll(p.c_str(), b, 11), 10);
  EXPECT_EQ(lc::ReadAll((fs::path(root) / "none").c_str(), b, 11), -1);
}

TEST_F(LauncherCore, WriteVerifiedNeverLeavesAPartialOrATemporaryFile) {
  const fs::path p = fs::path(root) / "settings.ini";
  EXPECT_EQ(lc::WriteVerified(p.c_str(), "one", 3, 0), 0);
  EXPECT_EQ(Text(p), "one");
  // With `replace` 0 an existing file makes the call fail, its contents stay, and the temporary
  // file is gone as well.
  EXPECT_EQ(lc::WriteVerified(p.c_str(), "two", 3, 0), -1);
  EXPECT_EQ(Text(p), "one");
  EXPECT_FALSE(fs::exists(p.string() + ".tmp"));
  EXPECT_EQ(lc::WriteVerified(p.c_str(), "three", 5, 1), 0);
  EXPECT_EQ(Text(p), "three");
  // Bigger than the static read-back buffer.
  romfix::Bytes big = romfix::Noise(3, LC_SAVE_SIZE + 1000);
  EXPECT_EQ(lc::WriteVerified(p.c_str(), big.data(), big.size(), 1), 0);
  EXPECT_EQ(Slurp(p), big);
  // A folder that isn't there: nothing is left behind.
  const fs::path q = fs::path(root) / "none" / "x.ini";
  EXPECT_EQ(lc::WriteVerified(q.c_str(), "x", 1, 1), -1);
  // The whole tree is compared, so a leftover temporary file from any of the calls above would
  // show up here.
  EXPECT_EQ(Tree(root), (std::set<std::string>{"settings.ini"}));
}

}  // namespace
