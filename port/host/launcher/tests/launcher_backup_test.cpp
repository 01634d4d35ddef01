/*
 * Drives the backup calls against real files in a temporary library, with the launcher clock set
 * by hand so that the copies' names can be predicted. Two kinds of copy are told apart by name:
 * those made before a change end in "-before" and are held to twenty, while the kept ones are
 * thinned by age. The tests put a save in place, set the clock, make the call, then compare the
 * listed names and the bytes on disk. Import, delete and restore are run as well, since each must
 * leave the save it replaces among the backups.
 */
#include "launcher_testing.h"

#include <vector>

using namespace lctest;

namespace {

using LauncherBackup = Library;

const time_t kJan1Noon = 1704110400;  // 2024-01-01 12:00:00 UTC

// Keeps the order LC_ListBackups gives, newest first, because the tests compare whole lists. The
// names are copied out of the static array, so a later call doesn't disturb an earlier result.
std::vector<std::string> Names(const LC_Game *g) {
  static LC_Backup list[512];
  std::vector<std::string> v;
  for (int i = 0, n = LC_ListBackups(g, list, 512); i < n; i++) v.push_back(list[i].name);
  return v;
}

TEST_F(LauncherBackup, NamesTakeTheNextFreeSecond) {
  const LC_Game *g = Row("KXAO");
  EXPECT_EQ(LC_BackupBefore(g, msg, sizeof msg), 0) << "no save: nothing to back up";
  EXPECT_FALSE(fs::exists(GameDir("KXAO") / "backups"));
  Put(GameDir("KXAO") / "save.bin", NewerSave(g));
  LC_SetClock(kJan1Noon);
  EXPECT_EQ(LC_BackupBefore(g, msg, sizeof msg), 0);
  // The clock hasn't moved, so 12:00:00 is taken and this copy must be named for 12:00:01 instead
  // of replacing the first.
  EXPECT_EQ(LC_BackupBefore(g, msg, sizeof msg), 0);
  EXPECT_EQ(Names(g), (std::vector<std::string>{"save-2024-01-01-120001-before.bin",
                                                "save-2024-01-01-120000-before.bin"}));
  EXPECT_EQ(Slurp(GameDir("KXAO") / "backups/save-2024-01-01-120001-before.bin"), NewerSave(g));
}

TEST_F(LauncherBackup, TheTwentyNewestCopiesBeforeAChangeStay) {
  const LC_Game *g = Row("KXEE");
  Put(GameDir("KXEE") / "save.bin", OlderSave(g));
  // This name carries no date, so it stands outside the count of twenty.
  Put(GameDir("KXEE") / "backups/save-before-launcher.bin", OlderSave(g));
  Put(GameDir("KXEE") / "backups/notes.txt", "mine");
  LC_SetClock(kJan1Noon);
  // The clock moves after each copy, so the names run from 12:00 to 12:24. The five oldest go,
  // which leaves 12:05 to 12:24, and the undated copy makes 21.
  for (int i = 0; i < 25; i++) {
    ASSERT_EQ(LC_BackupBefore(g, msg, sizeof msg), 0);
    LC_SetClock(kJan1Noon + 60 * (i + 1));
  }
  std::vector<std::string> names = Names(g);
  ASSERT_EQ(names.size(), 21u);
  EXPECT_EQ(names.front(), "save-2024-01-01-122400-before.bin");
  EXPECT_EQ(names[19], "save-2024-01-01-120500-before.bin");
  EXPECT_EQ(names.back(), "save-before-launcher.bin") << "kept for ever, listed last";
  EXPECT_TRUE(fs::exists(GameDir("KXEE") / "backups/notes.txt")) << "other files are ignored";
}

// Whatever the launcher clock says against the existing copies' names (set
// back, the same second, ahead), the save a change replaces or deletes can
// be had back from the copy made just before it.
TEST_F(LauncherBackup, TheCopyBeforeAChangeStaysWhateverTheClock) {
  const LC_Game *g = Row("KXAO");
  const fs::path dir = GameDir("KXAO") / "backups", save = GameDir("KXAO") / "save.bin";
  const fs::path incoming = fs::path(root) / "incoming.sav";
  const time_t newest = kJan1Noon + 60 * 30;  // the existing copies: one a minute up to 12:30
  const struct { const char *clock; time_t now; } clocks[] = {
      {"behind", newest - 86400}, {"equal", newest}, {"ahead", newest + 86400}};
  // Gives each of the 18 rounds a different save, so finding its bytes in the folder proves that
  // this round's copy was kept and not one that was there before.
  int change = 0;
  for (const auto &c : clocks)
    for (int existing : {19, 20, 21})
      for (bool del : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.clock << ", " << existing << " copies, " << (del ? "delete" : "import"));
        fs::remove_all(dir);
        for (int i = 0; i < existing; i++) {
          char name[64];
          // The last copy falls on `newest` itself: 19 copies run from 12:12 to 12:30.
          const time_t t = newest - 60 * (existing - 1 - i);
          struct tm tm;
          gmtime_r(&t, &tm);
          std::strftime(name, sizeof name, "save-%Y-%m-%d-%H%M%S-before.bin", &tm);
          // Filled with the other save layout, so no existing copy can pass for the current save.
          Put(dir / name, OlderSave(g));
        }
        romfix::Bytes current = NewerSave(g);
        romfix::Put32(current, LC_SAVE_SIZE - 4, (u32)++change);  // this round's save
        Put(save, current);
        Put(incoming, NewerSave(g));
        // With the clock a day behind, a name taken straight from it would sort as the oldest, the
        // first to go if pruning went by name alone.
        LC_SetClock(c.now);
        if (del) ASSERT_EQ(LC_DeleteSave(g, msg, sizeof msg), 0) << msg;
        else ASSERT_EQ(LC_ImportSave(g, incoming.string().c_str(), msg, sizeof msg), 0) << msg;
        int copies = 0;
        bool recoverable = false;
        for (const std::string &n : Names(g)) {
          copies++;
          recoverable = recoverable || Slurp(dir / n) == current;
        }
        EXPECT_TRUE(recoverable) << "the replaced save is in no backup";
        // One more than 19 just fills the limit; from 20 and 21 the pruning has to remove one and
        // two older copies.
        EXPECT_EQ(copies, 20) << "the twenty copies before a change, the new one among them";
      }
}

TEST_F(LauncherBackup, KeptCopiesThinIntoDayWeekAndMonthTiers) {
  const LC_Game *g = Row("KXAO");
  const fs::path save = GameDir("KXAO") / "save.bin";
  romfix::Bytes b = NewerSave(g);
  // A kept copy older than a year goes at the next pruning, even alone.
  Put(GameDir("KXAO") / "backups/save-2022-12-01-120000.bin", b);
  LC_SetClock(kJan1Noon);
  // Day 0 is January 1 and day 39 February 9. Seen from there, February 3 to 9 stay as single
  // days. January 31, 24, 17 and 10 are Wednesdays, each the last day of its week; January 10 is
  // 30 days old and still in the weekly range, while January 3 is 37 days old and gives way to
  // January 31 as its month's newest.
  for (u32 day = 0; day < 40; day++) {
    romfix::Put32(b, LC_SAVE_SIZE - 4, day);  // each day's save differs
    Put(save, b);
    EXPECT_EQ(LC_TierBackup(g), 1) << day;
    LC_SetClock(kJan1Noon + 86400 * (day + 1));
  }
  // The last 7 days; then the newest of each seven-day week (weeks from the
  // epoch begin on Thursdays), where a newer copy of that week doesn't exist;
  // past 31 days the newest of each month: January has newer ones.
  EXPECT_EQ(Names(g), (std::vector<std::string>{
                          "save-2024-02-09-120000.bin", "save-2024-02-08-120000.bin", "save-2024-02-07-120000.bin",
                          "save-2024-02-06-120000.bin", "save-2024-02-05-120000.bin", "save-2024-02-04-120000.bin",
                          "save-2024-02-03-120000.bin", "save-2024-01-31-120000.bin", "save-2024-01-24-120000.bin",
                          "save-2024-01-17-120000.bin", "save-2024-01-10-120000.bin"}));

  // Entering the game again that day without playing writes nothing.
  LC_SetClock(kJan1Noon + 86400 * 39 + 3600);
  // The save still holds day 39's bytes, so an hour later there is nothing new to keep. A missing
  // save, tried below, gives 0 as well and is no error.
  EXPECT_EQ(LC_TierBackup(g), 0);
  EXPECT_EQ(Names(g).size(), 11u);
  fs::remove(save);
  EXPECT_EQ(LC_TierBackup(g), 0);
}

TEST_F(LauncherBackup, RestoreChecksTheBackupFirst) {
  const LC_Game *g = Row("KXAO");
  const fs::path dir = GameDir("KXAO") / "backups";
  // An erased image is a legal save, a new game, so the blank backup can be restored at the end.
  const romfix::Bytes current = NewerSave(g), blank(LC_SAVE_SIZE, 0xFF);
  Put(GameDir("KXAO") / "save.bin", current);
  Put(dir / "save-2024-01-01-120000.bin", blank);
  Put(dir / "save-2024-01-02-120000.bin", romfix::Bytes(blank.begin(), blank.begin() + 1000));
  Put(dir / "save-2024-01-03-120000.bin", NewerSave(Row("KXCO")));
  // Its contents would pass the check, so the refusal below can rest on the name alone.
  Put(dir / "other.bin", blank);
  // Code -1 is for names that aren't a backup's: a path, or a file without the naming pattern.
  // Code -2 is for proper names whose file is cut short, belongs to another game or doesn't exist.
  const struct { const char *name; int code; const char *text; } refused[] = {
      {"../save.bin", -1, "../save.bin is not one of the backups."},
      {"sub\\save-2024-01-01-120000.bin", -1, "sub\\save-2024-01-01-120000.bin is not one of the backups."},
      {"other.bin", -1, "other.bin is not one of the backups."},
      {"save-2024-01-02-120000.bin", -2, "The backup save-2024-01-02-120000.bin couldn't be read or is damaged."},
      {"save-2024-01-03-120000.bin", -2, "The backup save-2024-01-03-120000.bin couldn't be read or is damaged."},
      {"save-2024-01-04-120000.bin", -2, "The backup save-2024-01-04-120000.bin couldn't be read or is damaged."},
  };
  for (const auto &r : refused) {
    EXPECT_EQ(LC_RestoreBackup(g, r.name, msg, sizeof msg), r.code) << r.name;
    EXPECT_STREQ(msg, r.text);
  }
  EXPECT_EQ(Slurp(GameDir("KXAO") / "save.bin"), current);
  // Still the three dated files: a refused restore makes no copy of the current save.
  EXPECT_EQ(Names(g).size(), 3u);

  LC_SetClock(kJan1Noon + 86400 * 10);
  EXPECT_EQ(LC_RestoreBackup(g, "save-2024-01-01-120000.bin", msg, sizeof msg), 0) << msg;
  EXPECT_EQ(Slurp(GameDir("KXAO") / "save.bin"), blank);
  // The replaced save is kept under the time of the restore, ten days after January 1, and not
  // under the restored backup's date.
  EXPECT_EQ(Slurp(dir / "save-2024-01-11-120000-before.bin"), current);
}

}  // namespace
