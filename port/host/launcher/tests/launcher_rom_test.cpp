/*
 * Drives the ROM side of the launcher with small synthetic images: import, extraction, the check
 * for a whole extraction, and removal. An import checks the header, the game and the digest,
 * copies the ROM into the game's folder and extracts it there; a marker file then ties the
 * extracted files to that image. Tests that call LC_ExtractRom directly skip the import's checks
 * and look at extraction alone. Most failures are judged by comparing the folder tree before and
 * after, so that a partial result can't go unnoticed.
 */
#include "launcher_testing.h"
#include "testsupport/capture.h"

#include <cstring>

using namespace lctest;

namespace {

using LauncherRom = Library;

// Builds the log line an import must print. The digest covers the image padded to its chip's
// capacity, which is 0x20000 shifted left by the low four bits of header byte 20: a value of 0
// gives 131072 bytes, 1 gives 262144. The size named first is that of the file as it is.
std::string Padded(const romfix::Image &img, const std::string &path) {
  const size_t capacity = (size_t)0x20000 << (img.rom[20] & 15);
  return "qzport: launcher: import " + path + ": " + std::to_string(img.rom.size()) + " bytes, sha1 (padded to " +
         std::to_string(capacity) + ") " + img.sha1 + "\n";
}

TEST_F(LauncherRom, ImportCopiesVerifiesAndExtracts) {
  const romfix::Image img = Rom(romfix::Newer(), "in.vhx");
  const std::string src = root + "/in.vhx";
  const LC_Game *row = nullptr;
  CaptureStderr();
  ASSERT_EQ(LC_ImportRom(src.c_str(), &row, msg, sizeof msg), 0) << msg;
  const std::string log = CapturedStderr();
  EXPECT_EQ(row, Row("KXAO"));
  // Success leaves the message empty, so a caller may show it whenever it holds text.
  EXPECT_STREQ(msg, "");
  EXPECT_NE(log.find(Padded(img, src)), std::string::npos) << log;
  EXPECT_NE(log.find("qzport: extracting " + GameDir("KXAO").string() + "/Voskel Morvane.vhx\n"), std::string::npos);
  EXPECT_NE(log.find("qzport: 3 files extracted\n"), std::string::npos) << log;
  EXPECT_NE(log.find("qzport: launcher: imported Voskel Morvane into " + GameDir("KXAO").string() + "\n"),
            std::string::npos);

  const fs::path game = GameDir("KXAO");
  EXPECT_EQ(Slurp(game / "Voskel Morvane.vhx"), img.rom);
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(game / path), data) << path;
  EXPECT_EQ(Slurp(game / "header.bin"), img.headerBin);
  // The marker names the image it was extracted from.
  EXPECT_EQ(Text(game / ".qzport-extracted").rfind("3 files\nsha1 ", 0), 0u) << Text(game / ".qzport-extracted");
  // Both are working names used on the way; one left behind would mean that the import didn't tidy
  // up after itself.
  EXPECT_FALSE(fs::exists(game / "import.tmp"));
  EXPECT_FALSE(fs::exists(game / ".qzport-extracting"));
  EXPECT_TRUE(LC_HasRom(row) && LC_HasFiles(row));
  EXPECT_EQ(LC_CopyPercent(), 100);
  // The extraction's percentage stays below 100 even after the last file, unlike the copy's, so
  // nothing may wait for it to reach 100.
  EXPECT_GT(PORT_ExtractPercent(), 0);
  EXPECT_LT(PORT_ExtractPercent(), 100);
}

TEST_F(LauncherRom, TrimmedAndPaddedDumpsImportAndAByteMoreIsRefused) {
  romfix::Spec s = romfix::Older();
  s.untrimmed = true;
  const romfix::Image padded = Rom(s, "padded.vhx");
  s.untrimmed = false;
  const romfix::Image trimmed = Rom(s, "trimmed.vhx");
  // The same content with and without its padding has one digest; that is what lets a trimmed dump
  // match the digest of the full one.
  ASSERT_EQ(padded.sha1, trimmed.sha1);
  ASSERT_LT(trimmed.rom.size(), padded.rom.size());
  for (const char *name : {"trimmed.vhx", "padded.vhx"})
    EXPECT_EQ(LC_ImportRom((root + "/" + name).c_str(), nullptr, msg, sizeof msg), 0) << name << ": " << msg;

  // The extra byte lies past the chip's capacity, so the size alone refuses the file, although
  // every byte before it is good.
  romfix::Bytes over = padded.rom;
  over.push_back(0xFF);
  Put(fs::path(root) / "over.vhx", over);
  EXPECT_EQ(LC_ImportRom((root + "/over.vhx").c_str(), nullptr, msg, sizeof msg), -2);
  EXPECT_EQ(std::string(msg), "This Voskel Ferrion file is bigger than its chip (" + std::to_string(over.size()) +
                                  " bytes): not a clean dump.");
}

// The cases run in the order of the import's checks: a valid header, a known game, the right
// region, then the digest. The first three give -2 and a wrong digest gives -3.
TEST_F(LauncherRom, RefusalsChangeNothing) {
  const romfix::Image newer = romfix::Build(romfix::Newer());
  LC_SetTestDigest("KXAO", newer.sha1.c_str());
  romfix::Spec other = romfix::Newer(), foreign = romfix::Newer(), badCrc = romfix::Newer();
  other.code = "KXAE";
  foreign.code = "KQZE";
  badCrc.badHeaderCrc = true;
  romfix::Bytes revision = newer.rom;
  revision[revision.size() - 1] ^= 1;  // in the signature block: the header stays valid
  // One byte less than the 512 a header takes.
  const romfix::Bytes oneShort(newer.rom.begin(), newer.rom.begin() + 511);
  const struct { const char *name; romfix::Bytes rom; int code; std::string text; } cases[] = {
      {"short.vhx", oneShort, -2, "This file is not a VQH ROM (511 bytes, no valid VQH header)."},
      {"crc.vhx", romfix::Build(badCrc).rom, -2,
       "This file is not a VQH ROM (" + std::to_string(newer.rom.size()) + " bytes, no valid VQH header)."},
      {"region.vhx", romfix::Build(other).rom, -2,
       "This is Voskel Morvane (USA, KXAE). This build plays the USA/Europe dump (KXAO) only."},
      {"foreign.vhx", romfix::Build(foreign).rom, -2,
       "This ROM is \"SYNTH NEWER\" (KQZE), a game this build doesn't play."},
      {"rev.vhx", revision, -3, "This Voskel Morvane ROM is not the supported dump (sha1 "},
  };
  for (const auto &c : cases) Put(fs::path(root) / c.name, c.rom);
  // Taken after the case files are written, so they count as part of the unchanged state.
  const std::set<std::string> before = Tree(root);
  for (const auto &c : cases) {
    // Cleared so that the text of the case before can't satisfy this one.
    msg[0] = 0;
    EXPECT_EQ(LC_ImportRom((root + "/" + c.name).c_str(), nullptr, msg, sizeof msg), c.code) << c.name;
    // Only the start is compared, because the text for rev.vhx goes on with the digest that was
    // found.
    EXPECT_EQ(std::string(msg).substr(0, c.text.size()), c.text) << c.name;
    EXPECT_EQ(Tree(root), before) << c.name;
  }
  // msg still holds the text of the last case, so rev.vhx has to stay at the end of the table.
  EXPECT_NE(std::string(msg).find("): it may be a bad dump or another version."), std::string::npos) << msg;

  EXPECT_EQ(LC_ImportRom((root + "/none.vhx").c_str(), nullptr, msg, sizeof msg), -1);
  EXPECT_STREQ(msg, "That file couldn't be read.");
  LC_SetTestDigest("KXAO", "");
  // With KXAO's digest gone but another game's present, the message speaks of this one game; once
  // no digest is left at all, it blames the build.
  LC_SetTestDigest("KXEE", "0123456789abcdef0123456789abcdef01234567");  // a build that knows some digests
  EXPECT_EQ(LC_ImportRom((root + "/rev.vhx").c_str(), nullptr, msg, sizeof msg), -2);
  EXPECT_STREQ(msg, "Voskel Morvane (KXAO) is not playable in this build yet.");
  // A build without any digest names that as the cause.
  int count = 0;
  const LC_Game *games = LC_Games(&count);
  for (int i = 0; i < count; i++) LC_SetTestDigest(games[i].code, "");
  EXPECT_FALSE(LC_HasDigests());
  EXPECT_EQ(LC_ImportRom((root + "/rev.vhx").c_str(), nullptr, msg, sizeof msg), -2);
  EXPECT_STREQ(msg, "Voskel Morvane (KXAO) can't be added: this build was made without the digests of the supported "
                    "ROM dumps: see the README.");
  EXPECT_EQ(Tree(root), before);
}

TEST_F(LauncherRom, AnImageWithoutFilesIsUndone) {
  romfix::Spec s = romfix::Newer();
  s.files.clear();
  Rom(s, "empty.vhx");
  // An extraction that yields no files counts as failed, and the ROM copy and the game folder made
  // for it are taken away again.
  EXPECT_EQ(LC_ImportRom((root + "/empty.vhx").c_str(), nullptr, msg, sizeof msg), -3);
  EXPECT_STREQ(msg, "The ROM's files couldn't be extracted (is the disk full?).");
  EXPECT_EQ(Tree(root), (std::set<std::string>{"empty.vhx"}));
}

TEST_F(LauncherRom, ExistingFilesAreKeptWhenTheRomIsReplaced) {
  const romfix::Image img = Rom(romfix::Newer(), "in.vhx");
  ASSERT_EQ(LC_ImportRom((root + "/in.vhx").c_str(), nullptr, msg, sizeof msg), 0);
  const fs::path game = GameDir("KXAO");
  // Stands for an extracted file that was changed afterwards; the marker still names the same
  // image.
  Put(game / "a/0/0/1", "played with");
  Put(game / "Voskel Morvane.vhx", "an older copy");
  CaptureStderr();
  EXPECT_EQ(LC_ImportRom((root + "/in.vhx").c_str(), nullptr, msg, sizeof msg), 0);
  // The marker decides and not the files' contents, so the ROM copy is replaced while the
  // extracted files stay as they are.
  EXPECT_EQ(CapturedStderr().find("qzport: extracting"), std::string::npos);
  EXPECT_EQ(Slurp(game / "Voskel Morvane.vhx"), img.rom);
  EXPECT_EQ(Text(game / "a/0/0/1"), "played with");
}

TEST_F(LauncherRom, RemoveKeepsTheSaveAndBackups) {
  Rom(romfix::Newer(), "in.vhx");
  ASSERT_EQ(LC_ImportRom((root + "/in.vhx").c_str(), nullptr, msg, sizeof msg), 0);
  const fs::path game = GameDir("KXAO");
  Put(game / "save.bin", "save");
  Put(game / "backups/save-2024-01-01-120000.bin", "b");
  Put(game / "DbgLog.txt", "log");
  CaptureStderr();
  EXPECT_EQ(LC_RemoveRom(Row("KXAO"), msg, sizeof msg), 0) << msg;
  EXPECT_NE(CapturedStderr().find(
                "qzport: launcher: removed Voskel Morvane: 3 files and the ROM copy; save.bin and backups/ stay\n"),
            std::string::npos);
  // header.bin, the marker and DbgLog.txt are gone with the extracted files, though they aren't in
  // the image's file list.
  EXPECT_EQ(Tree(game), (std::set<std::string>{"save.bin", "backups", "backups/save-2024-01-01-120000.bin"}));
  // The list of what to delete is read from the ROM copy, so a second removal has nothing to go by
  // and must refuse instead of guessing.
  EXPECT_EQ(LC_RemoveRom(Row("KXAO"), msg, sizeof msg), -1);
  EXPECT_STREQ(msg,
               "Voskel Morvane's ROM copy is not there, so its file list can't be read: nothing was removed.");
}

// An image that lists one fault for many entries logs the first 16 of them;
// the count of entries left out still has them all.
TEST_F(LauncherRom, OneKindOfLeftOutEntryLogsAtMostSixteenLines) {
  romfix::Spec s = romfix::Newer();
  // A backslash makes these 40 names unusable. Such entries are skipped without failing the
  // extraction, so the count below is still positive.
  for (int i = 0; i < 40; i++) s.rawNames.push_back({"bad\\" + std::to_string(i), romfix::Noise(7, 4)});
  const romfix::Image img = romfix::Build(s);
  const fs::path game = GameDir("KXAO");
  Put(game / "Voskel Morvane.vhx", img.rom);
  CaptureStderr();
  EXPECT_GT(LC_ExtractRom((game / "Voskel Morvane.vhx").c_str(), game.c_str()), 0);
  const std::string log = CapturedStderr();
  size_t lines = 0;
  // Searching on from one past each hit counts every occurrence in the log.
  for (size_t at = log.find("skipped: not a name"); at != std::string::npos; at = log.find("skipped: not a name", at + 1))
    lines++;
  EXPECT_EQ(lines, 16u) << log;
  // The names left out by design are all counted, logged or not, so the
  // extraction still ends whole.
  EXPECT_NE(log.find("qzport: 3 files extracted\n"), std::string::npos) << log;
}

TEST_F(LauncherRom, HostileNamesNeverLeaveTheGameFolder) {
  // The library sits in a sentinel folder: nothing may appear beside it.
  const std::string top = root;
  root = top + "/sentinel";
  fs::create_directories(root);
  // The launcher has to be told of the new root, or it would go on working in the outer folder.
  LC_Init(root.c_str(), root.c_str());
  romfix::Spec s = romfix::Hostile();
  // Names that the launcher keeps for itself in a game folder. An image listing them must neither
  // overwrite the player's files nor forge the marker.
  for (const char *own : {"Voskel Morvane.vhx", "backups", "header.bin", ".qzport-extracted", "cover.jpg",
                          "cover.txt", "artwork.jpg", "import.tmp", "cover.download"})
    s.rawNames.push_back({own, romfix::Noise(9, 8)});
  const romfix::Image img = romfix::Build(s);
  const fs::path game = GameDir("KXAO");
  Put(game / "Voskel Morvane.vhx", img.rom);
  Put(game / "save.bin", "the player's save");
  Put(game / "cover.jpg", "a cover");

  CaptureStderr();
  const int done = LC_ExtractRom((game / "Voskel Morvane.vhx").c_str(), game.c_str());
  const std::string log = CapturedStderr();
  // Entries that can't be extracted leave the extraction unfinished: nothing
  // of it is put in place.
  EXPECT_EQ(done, 0);
  // A name such as ../x, if followed, would leave something beside the sentinel folder or beside
  // the game's.
  for (const auto &e : fs::directory_iterator(top)) EXPECT_EQ(e.path(), fs::path(root));
  for (const auto &e : fs::directory_iterator(root)) EXPECT_EQ(e.path(), game);
  EXPECT_EQ(Text(game / "save.bin"), "the player's save");
  EXPECT_EQ(Text(game / "cover.jpg"), "a cover");
  EXPECT_EQ(Slurp(game / "Voskel Morvane.vhx"), img.rom);
  // Neither the marker nor header.bin nor the temporary folder remains, so the folder can't be
  // taken for an extracted game.
  EXPECT_EQ(Tree(game), (std::set<std::string>{"Voskel Morvane.vhx", "save.bin", "cover.jpg"}));
  EXPECT_NE(log.find("the file \"../x\" in \"\" skipped"), std::string::npos) << log;
  EXPECT_NE(log.find("is listed again: skipped"), std::string::npos) << log;
  // An entry whose end lies before its start has no usable length; it makes the extraction fail,
  // where a bad name is only skipped.
  EXPECT_NE(log.find("end_before_start: bytes"), std::string::npos) << log;
  EXPECT_NE(log.find(" failed at "), std::string::npos) << log;
  EXPECT_NE(log.find(": nothing was put in place\n"), std::string::npos) << log;

  // Sixteen levels are walked: n17 is entered, nothing below it (an image
  // whose only fault is its depth).
  romfix::Spec d = romfix::Newer();
  d.nestDepth = 20;
  const romfix::Image deepImg = romfix::Build(d);
  const fs::path other = fs::path(root) / "deep";
  fs::create_directories(other);
  Put(fs::path(top) / "deep.vhx", deepImg.rom);
  EXPECT_GT(LC_ExtractRom((fs::path(top) / "deep.vhx").c_str(), other.c_str()), 0);
  // Builds n1/n2 and so on to n17, which is seventeen names: the root is the first of the sixteen
  // levels walked and n16 the last, so n17 is created as an entry of n16 but its own list isn't
  // read.
  std::string deep = "n1";
  for (int i = 2; i <= 17; i++) deep += "/n" + std::to_string(i);
  EXPECT_TRUE(fs::is_directory(other / deep));
  EXPECT_TRUE(fs::is_empty(other / deep));
  // The deep image and its output lie under the outer folder and have to go before its whole tree
  // is compared below.
  fs::remove_all(other);
  fs::remove(fs::path(top) / "deep.vhx");

  // Removal walks the same hostile list, which names cover.jpg and ../x, and must still delete
  // nothing but the ROM copy here.
  EXPECT_EQ(LC_RemoveRom(Row("KXAO"), msg, sizeof msg), 0) << msg;
  EXPECT_EQ(Tree(game), (std::set<std::string>{"save.bin", "cover.jpg"}));
  EXPECT_EQ(Tree(top), (std::set<std::string>{"sentinel", "sentinel/Voskel Morvane", "sentinel/Voskel Morvane/save.bin",
                                              "sentinel/Voskel Morvane/cover.jpg"}));
  root = top;  // removed whole after the test
}

// Extraction can't half-finish: it goes into a temporary folder that is
// moved into place whole, the marker last. A folder in the way of a file is
// replaced with the rest; an image cut inside a file's bytes puts nothing in
// place and names the file; a folder whose marker names another image is
// extracted again.
TEST_F(LauncherRom, AnExtractionIsPutInPlaceWholeOrNotAtAll) {
  const romfix::Image img = Rom(romfix::Newer(), "in.vhx");
  const fs::path work = fs::path(root) / "work";
  fs::create_directories(work / "a/0/0/0");  // an earlier, broken tree
  Put(work / "save.bin", "the player's save");
  CaptureStderr();
  EXPECT_EQ(LC_ExtractRom((root + "/in.vhx").c_str(), work.c_str()), 3);
  CapturedStderr();
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(work / path), data) << path;
  EXPECT_TRUE(fs::exists(work / ".qzport-extracted"));
  EXPECT_FALSE(fs::exists(work / ".qzport-extracting"));
  EXPECT_EQ(Text(work / "save.bin"), "the player's save");
  // The marker is compared with the image given, so the folder can be checked against a ROM that
  // lies elsewhere.
  EXPECT_TRUE(LC_HasFilesOf(work.c_str(), (root + "/in.vhx").c_str()));

  // An image cut inside a file's bytes.
  romfix::Bytes cut = img.rom;
  const u32 fat = romfix::Get32(cut, 0x48);
  // Each entry of the table is 8 bytes, a start and an end. Entry 3 begins at fat + 24 and its end
  // is at fat + 28, so cutting to that end minus 1 loses just the last byte of the file.
  cut.resize(romfix::Get32(cut, fat + 8 * 3 + 4) - 1);  // a/0/0/1's last byte (ids 0, 1: overlays)
  Put(fs::path(root) / "cut.vhx", cut);
  const fs::path w2 = fs::path(root) / "w2";
  fs::create_directories(w2);
  CaptureStderr();
  EXPECT_EQ(LC_ExtractRom((root + "/cut.vhx").c_str(), w2.c_str()), 0);
  const std::string log = CapturedStderr();
  EXPECT_NE(log.find("qzport: extracting " + root + "/cut.vhx failed at a/0/0/1 ("), std::string::npos) << log;
  EXPECT_TRUE(fs::is_empty(w2)) << "nothing in place, no marker, no temporary folder";
  EXPECT_FALSE(LC_HasFilesOf(w2.c_str(), (root + "/cut.vhx").c_str()));
  // A file that can't be read gives the same 0 as one that fails half-way; callers tell them apart
  // by the log alone, if at all.
  EXPECT_EQ(LC_ExtractRom((root + "/none.vhx").c_str(), w2.c_str()), 0);

  // The good folder is not the cut image's, nor a changed image's.
  EXPECT_FALSE(LC_HasFilesOf(work.c_str(), (root + "/cut.vhx").c_str()));
  romfix::Bytes changed = img.rom;
  // One flipped bit behind the 512-byte header: the header still matches, so only a digest over
  // the whole image can notice it.
  changed[0x200] ^= 1;
  Put(fs::path(root) / "in.vhx", changed);
  EXPECT_FALSE(LC_HasFilesOf(work.c_str(), (root + "/in.vhx").c_str()));
  Put(fs::path(root) / "in.vhx", img.rom);  // the same bytes, a new file time: the digest decides
  EXPECT_TRUE(LC_HasFilesOf(work.c_str(), (root + "/in.vhx").c_str()));
  // Every extracted file is still there, but without the marker nothing vouches for them.
  fs::remove(work / ".qzport-extracted");
  EXPECT_FALSE(LC_HasFilesOf(work.c_str(), (root + "/in.vhx").c_str()));
}

// A game folder whose extraction stopped half-way (no marker) is extracted
// again from its ROM copy by the next import of a good image.
TEST_F(LauncherRom, AHalfExtractedGameIsExtractedAgain) {
  const romfix::Image img = Rom(romfix::Newer(), "in.vhx");
  const fs::path game = GameDir("KXAO");
  Put(game / "a/0/0/0", "a part");
  Put(game / "header.bin", "x");
  Put(game / "Voskel Morvane.vhx", "a cut copy");
  EXPECT_FALSE(LC_HasFiles(Row("KXAO"))) << "header.bin and a/0/0/0 without the marker are no whole extraction";
  // The missing marker makes the import extract again, where a matching one would have kept the
  // files. The cut ROM copy is replaced first, as the files come from it.
  ASSERT_EQ(LC_ImportRom((root + "/in.vhx").c_str(), nullptr, msg, sizeof msg), 0) << msg;
  EXPECT_TRUE(LC_HasFiles(Row("KXAO")));
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(game / path), data) << path;
}

}  // namespace
