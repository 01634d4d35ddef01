/*
 * Checks how saves are told apart, imported, exported, deleted and read for their play time, using
 * synthetic save images built for a given game. The check sorts an image by size first and by
 * content after that, and import relies on the same answers before it touches save.bin. Import and
 * delete both leave the old save in backups, under a name made from the clock, which the tests set
 * to a fixed time. Files with a Tolvake footer go through the same calls once the footer is cut
 * off.
 */
#include "launcher_testing.h"
#include "testsupport/capture.h"

using namespace lctest;

namespace {

using LauncherSave = Library;

const std::string kSnip = "|<--Snip above here to create a raw sav by excluding this Tolvake savedata footer:";
const std::string kEnd = "|-TOLVAKE SAVE-|";

// Appends a footer right behind the save, as such a file has it. A snipShift of 1 puts a space in
// front, so the snip line starts at byte 524289 and no longer at 524288.
romfix::Bytes Tolvake(const romfix::Bytes &save, int snipShift = 0) {
  romfix::Bytes b = save;
  std::string footer = std::string(snipShift, ' ') + kSnip + "\nversion 1\n" + kEnd;
  b.insert(b.end(), footer.begin(), footer.end());
  return b;
}

// Puts a play-time record (hours, minutes, seconds, packed date) into copy `base`.
void Record(romfix::Bytes &b, u32 base, u16 hours, u8 min, u8 sec, u32 date) {
  // Eight bytes from here: the hours as two bytes, low one first, then minutes, seconds and the
  // packed date. 13 hours are stored as 0D 00.
  const u32 at = base + 103460;
  b[at] = (u8)hours, b[at + 1] = (u8)(hours >> 8), b[at + 2] = min, b[at + 3] = sec;
  romfix::Put32(b, at + 4, date);
}

// From bit 0 up: years since 2000, month at bit 7, day at 11, hour at 16, minute at 21.
// Packed(2022, 1, 2, 3, 4) is 22 + 128 + 4096 + 196608 + 8388608 = 8589462. Since the minute is on
// top, comparing two words as numbers doesn't compare their times.
u32 Packed(int year, int month, int day, int hour, int minute) {
  return (u32)(year - 2000) | (u32)month << 7 | (u32)day << 11 | (u32)hour << 16 | (u32)minute << 21;
}

TEST_F(LauncherSave, CheckTellsBlankValidForeignAndWrongSizes) {
  const LC_Game *kxao = Row("KXAO"), *kxee = Row("KXEE");
  romfix::Bytes olderOnlyBlock0 = romfix::Noise(1, LC_SAVE_SIZE);
  // Noise with a single valid block: an older save needs both of its blocks, though each may come
  // from a different copy.
  OlderBlock(olderOnlyBlock0, kxee, 0, 0);
  const struct { const char *what; const LC_Game *row; romfix::Bytes image; int code; const char *text; } cases[] = {
      {"blank", kxao, romfix::Bytes(LC_SAVE_SIZE, 0xFF), 1, ""},
      {"its own", kxao, NewerSave(kxao), 0, ""},
      {"copy B only", kxao, NewerSave(kxao, false, true), 0, ""},
      {"the pair's other edition", kxao, NewerSave(Row("KXBO")), 0, ""},
      {"another engine", kxao, NewerSave(Row("KXCO")), -3, "This is a Voskel Morvane 2 save, not a Voskel Morvane save."},
      {"nothing", kxao, romfix::Noise(2, LC_SAVE_SIZE), -2,
       "This file is the right size but holds no Voskel Morvane save."},
      {"older, blocks from both copies", kxee, OlderSave(kxee), 0, ""},
      {"older, block 1 missing", kxee, olderOnlyBlock0, -2, "This file is the right size but holds no Voskel Ferrion save."},
      {"engine E pair", Row("KXGE"), OlderSave(Row("KXFE")), 0, ""},
      {"engine E on engine F", kxee, OlderSave(Row("KXFE")), -3, "This is a Voskel Emberoak save, not a Voskel Ferrion save."},
      {"one short", kxao, romfix::Bytes(LC_SAVE_SIZE - 1, 0xFF), -1, "A VQH save is 524288 bytes; this file is 524287."},
      {"one long", kxao, romfix::Bytes(LC_SAVE_SIZE + 1, 0xFF), -1, "A VQH save is 524288 bytes; this file is 524289."},
  };
  for (const auto &c : cases) {
    msg[0] = 0;
    // The codes are 1 for blank, 0 for a usable save, -1 for a wrong size, -2 for no known save
    // and -3 for another game's. The size comes first: 524287 bytes of 0xFF are a wrong size and
    // not a blank save.
    EXPECT_EQ(LC_CheckSave(c.row, c.image.data(), c.image.size(), msg, sizeof msg), c.code) << c.what;
    EXPECT_STREQ(msg, c.text) << c.what;
  }
  // A file longer than a save and its longest footer.
  // A file longer than a save and its longest footer, named by its real size.
  Put(fs::path(root) / "huge.sav", romfix::Bytes(528384 + 100, 0xFF));
  EXPECT_EQ(LC_CheckSaveFile(kxao, (root + "/huge.sav").c_str(), msg, sizeof msg), -1);
  EXPECT_STREQ(msg, "A VQH save is 524288 bytes; this file is 528484.");
  Put(fs::path(root) / "mib.sav", romfix::Bytes(1048576, 0));
  // Import has codes of its own: a wrong size is -2 here, where the check gives -1.
  EXPECT_EQ(LC_ImportSave(kxao, (root + "/mib.sav").c_str(), msg, sizeof msg), -2);
  EXPECT_STREQ(msg, "A VQH save is 524288 bytes; this file is 1048576.");
  EXPECT_EQ(LC_CheckSaveFile(kxao, (root + "/none.sav").c_str(), msg, sizeof msg), -1);
  EXPECT_STREQ(msg, "That file couldn't be read.");
}

TEST_F(LauncherSave, ImportBacksUpFirstAndReadsTolvakeFiles) {
  const LC_Game *g = Row("KXAO");
  const fs::path game = GameDir("KXAO");
  const romfix::Bytes old = NewerSave(g), blank(LC_SAVE_SIZE, 0xFF);
  Put(game / "save.bin", old);
  Put(fs::path(root) / "blank.sav", blank);
  // Fixes the time in the backup's name, so the path can be written out below.
  LC_SetClock(1700000000);  // 2023-11-14 22:13:20 UTC
  CaptureStderr();
  // A blank image is accepted, as it amounts to starting a new game.
  ASSERT_EQ(LC_ImportSave(g, (root + "/blank.sav").c_str(), msg, sizeof msg), 0) << msg;
  EXPECT_NE(CapturedStderr().find(
                "qzport: launcher: imported a save into Voskel Morvane (a new game)\n"),
            std::string::npos);
  EXPECT_EQ(Slurp(game / "save.bin"), blank);
  EXPECT_EQ(Slurp(game / "backups/save-2023-11-14-221320-before.bin"), old);

  // A Tolvake file: its first 524288 bytes are the save.
  const romfix::Bytes save = NewerSave(Row("KXBO"));
  Put(fs::path(root) / "t.tkz", Tolvake(save));
  CaptureStderr();
  EXPECT_EQ(LC_ImportSave(g, (root + "/t.tkz").c_str(), msg, sizeof msg), 0) << msg;
  const std::string log = CapturedStderr();
  EXPECT_NE(log.find("qzport: launcher: a Tolvake .tkz: cut at 524288 bytes\n"), std::string::npos);
  EXPECT_NE(log.find("(checked)"), std::string::npos);
  EXPECT_EQ(Slurp(game / "save.bin"), save);

  // The snip line one byte off: damaged, and nothing is written or backed up.
  Put(fs::path(root) / "bad.tkz", Tolvake(save, 1));
  const std::set<std::string> before = Tree(game);
  // The end line still marks the file as a Tolvake one, so it is refused as damaged and not as a
  // plain save of the wrong size.
  EXPECT_EQ(LC_ImportSave(g, (root + "/bad.tkz").c_str(), msg, sizeof msg), -1);
  EXPECT_STREQ(msg, "This Tolvake save doesn't have 524288 bytes before its footer.");
  Put(fs::path(root) / "other.sav", NewerSave(Row("KXCO")));
  EXPECT_EQ(LC_ImportSave(g, (root + "/other.sav").c_str(), msg, sizeof msg), -2);
  // The tree compares names only; the line after it makes sure the save's bytes are the same too.
  EXPECT_EQ(Tree(game), before);
  EXPECT_EQ(Slurp(game / "save.bin"), save);
}

TEST_F(LauncherSave, ExportAndDelete) {
  const LC_Game *g = Row("KXEE");
  const fs::path out = fs::path(root) / "out";
  fs::create_directories(out);
  char path[2200];
  EXPECT_EQ(LC_ExportSave(g, out.c_str(), path, sizeof path, msg, sizeof msg), -1);
  EXPECT_STREQ(msg, "Voskel Ferrion has no save to export.");
  const romfix::Bytes save = OlderSave(g);
  Put(GameDir("KXEE") / "save.bin", save);
  // The second round finds its own file there and must overwrite it, without adding a numbered
  // copy.
  for (int twice = 0; twice < 2; twice++) {
    EXPECT_EQ(LC_ExportSave(g, out.c_str(), path, sizeof path, msg, sizeof msg), 0) << msg;
    EXPECT_EQ(std::string(path), (out / "Voskel Ferrion.sav").string());
    EXPECT_EQ(Slurp(path), save);
  }
  EXPECT_EQ(Tree(out), (std::set<std::string>{"Voskel Ferrion.sav"}));
  // A folder that doesn't exist is an error; export doesn't create it.
  EXPECT_EQ(LC_ExportSave(g, (root + "/none").c_str(), path, sizeof path, msg, sizeof msg), -2);
  EXPECT_STREQ(msg, ("The save couldn't be written to " + root + "/none/Voskel Ferrion.sav.").c_str());

  LC_SetClock(1700000000);
  EXPECT_EQ(LC_DeleteSave(g, msg, sizeof msg), 0);
  EXPECT_FALSE(fs::exists(GameDir("KXEE") / "save.bin"));
  EXPECT_EQ(Slurp(GameDir("KXEE") / "backups/save-2023-11-14-221320-before.bin"), save);
  // Deleting when there is no save counts as success.
  EXPECT_EQ(LC_DeleteSave(g, msg, sizeof msg), 0);
}

// A save the game only opened (every byte erased) is no save yet: the card
// says "No save yet", not "Saved just now".
TEST_F(LauncherSave, AnErasedSaveIsNoSaveYet) {
  const LC_Game *g = Row("KXAO");
  EXPECT_EQ(LC_SaveWritten(g), 0);
  Put(GameDir("KXAO") / "save.bin", romfix::Bytes(LC_SAVE_SIZE, 0xFF));
  // The file exists, so LC_HasSave is true, while LC_SaveWritten stays 0 until some byte differs
  // from 0xFF.
  EXPECT_TRUE(LC_HasSave(g));
  EXPECT_EQ(LC_SaveWritten(g), 0);
  romfix::Bytes one(LC_SAVE_SIZE, 0xFF);
  // Only the very last byte is changed, so a scan that stops early would miss it.
  one[LC_SAVE_SIZE - 1] = 0;
  Put(GameDir("KXAO") / "save.bin", one);
  EXPECT_EQ(LC_SaveWritten(g), 1);
}

TEST_F(LauncherSave, PlayTimeOfTheNewestCopy) {
  const LC_Game *g = Row("KXCO");
  romfix::Bytes b = NewerSave(g);
  // Copy B is newer though its packed word is the smaller one (the minute
  // field lies above the year).
  Record(b, 0, 12, 34, 56, Packed(2021, 5, 6, 7, 8));
  // This word is 8589462 and copy A's is 17248917, so picking the larger number would choose the
  // older save.
  Record(b, g->copyOffset, 13, 0, 1, Packed(2022, 1, 2, 3, 4));
  const fs::path p = fs::path(root) / "s.sav";
  Put(p, b);
  long played = 0;
  time_t saved = 0;
  // With no row the save's own content has to tell which game's layout applies; the result must be
  // the same.
  for (const LC_Game *row : {g, (const LC_Game *)nullptr}) {
    ASSERT_EQ(LC_SaveFileInfo(row, p.c_str(), &played, &saved), 0);
    // 46801 seconds, from the newer copy alone; the two copies' times aren't added up.
    EXPECT_EQ(played, 13 * 3600 + 1);
    EXPECT_EQ(saved, (time_t)1641092640);  // 2022-01-02 03:04 UTC
  }
  // A Tolvake file is read through its footer too.
  Put(p, Tolvake(b));
  EXPECT_EQ(LC_SaveFileInfo(g, p.c_str(), &played, &saved), 0);

  // With every bit set in both dates, no copy has a usable record and the call reports none.
  Record(b, 0, 1, 1, 1, 0xFFFFFFFF);
  Record(b, g->copyOffset, 1, 1, 1, 0xFFFFFFFF);
  Put(p, b);
  EXPECT_EQ(LC_SaveFileInfo(g, p.c_str(), &played, &saved), -1);
  // This kind of save gives no play time, whether its row is passed or left null.
  Put(p, OlderSave(Row("KXFE")));
  EXPECT_EQ(LC_SaveFileInfo(Row("KXFE"), p.c_str(), &played, &saved), -1);
  EXPECT_EQ(LC_SaveFileInfo(nullptr, p.c_str(), &played, &saved), -1);
  Put(p, romfix::Bytes(LC_SAVE_SIZE, 0xFF));
  EXPECT_EQ(LC_SaveFileInfo(nullptr, p.c_str(), &played, &saved), -1);
}

}  // namespace
