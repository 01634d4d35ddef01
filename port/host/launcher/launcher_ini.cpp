// launcher.ini and the one-time move of the older flat layout (the first
// edition's files in the root) into the library, undone on any failure.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/path_join.h"
#include "base/line_read.h"
#include "launcher/launcher_util.h"
#include "base/options.h"

using namespace lc;

// Holds up to 7 characters and the terminator.
static char sLast[8];
static int sStart, sLayout, sCovers = 1, sSkipMenu;
static bool sIniRead;

namespace lc {

// Set to n, this makes the nth move of a migration fail; 0 turns it off.
int sFailMove;

// The next getter or setter reads launcher.ini again and drops the values in memory.
void ForgetIni() { sIniRead = false; }

}  // namespace lc

// Reads the file once; later calls return at once. The flag is set before opening, so a missing
// file isn't looked for again by each getter.
static void ReadIni() {
  if (sIniRead) return;
  sIniRead = true;
  // What the file doesn't say (or a file that isn't there) gives the defaults.
  sLast[0] = 0;
  sStart = 0, sLayout = 0, sCovers = 1, sSkipMenu = 0;
  char path[kPathMax], line[128];
  FILE *f = PathOf(path, sizeof path, "%s/launcher.ini", Root()) ? std::fopen(path, "r") : nullptr;
  if (!f) return;
  while (QzReadLineCut(line, sizeof line, f)) {
    line[std::strcspn(line, "\r")] = 0;
    // Returns what follows the key, or null. The keys include "=" and must stand at the start of
    // the line in this exact case, so a comment line beginning with ";" matches none. When a key
    // is repeated, the last line wins.
    auto value = [&](const char *key) -> const char * {
      size_t n = std::strlen(key);
      return std::strncmp(line, key, n) == 0 ? line + n : nullptr;
    };
    // A longer value is cut to 7 characters. An unknown code is kept as it is, and LC_LastGame
    // then finds no row for it.
    if (const char *v = value("LastGame=")) {
      size_t n = strnlen(v, sizeof sLast - 1);
      std::memcpy(sLast, v, n);
      sLast[n] = 0;
    }
    else if (const char *v = value("Start=")) sStart = std::strcmp(v, "launcher") == 0;
    else if (const char *v = value("Layout=")) sLayout = std::strcmp(v, "tabs") == 0;
    else if (const char *v = value("DownloadArtwork=")) sCovers = std::strcmp(v, "off") != 0;
    else if (const char *v = value("SkipMenu=")) sSkipMenu = std::strcmp(v, "on") == 0;
  }
  std::fclose(f);
}

// The whole file is written anew from the variables, so each setter calls ReadIni first; without
// that, the other settings would fall back to their defaults. Lines added by hand don't survive.
static int WriteIni() {
  char text[641], path[kPathMax];
  int n = std::snprintf(text, sizeof text,
                        "; qz-port's launcher (port/src/launcher_core). Start=last|launcher, Layout=library|tabs,\n"
                        "; DownloadArtwork=on|off (the games' covers from GameTDB or libretro-thumbnails),\n"
                        "; SkipMenu=on|off (a start goes into the save as CONTINUE does: no logos, title or menu)\n"
                        "LastGame=%s\nStart=%s\nLayout=%s\nDownloadArtwork=%s\nSkipMenu=%s\n",
                        sLast, sStart == 1 ? "launcher" : "last", sLayout == 1 ? "tabs" : "library",
                        sCovers ? "on" : "off", sSkipMenu ? "on" : "off");
  // A text that was cut is not written, and the earlier file stays.
  if (n < 0 || (size_t)n >= sizeof text || !PathOf(path, sizeof path, "%s/launcher.ini", Root())) return -1;
  return WriteVerified(path, text, (size_t)n, 1);
}

const LC_Game *LC_LastGame(void) {
  ReadIni();
  return LC_GameByCode(sLast);
}

// Choosing the same game again writes nothing. When the write fails, the new choice still holds
// for this run.
int LC_SetLastGame(const LC_Game *row) {
  ReadIni();
  if (!row) return -1;
  if (std::strcmp(sLast, row->code) == 0) return 0;
  std::snprintf(sLast, sizeof sLast, "%s", row->code);
  return WriteIni();
}

int LC_StartMode(void) { return ReadIni(), sStart; }
// The comma operator works from left to right: read the file, change one value, write everything;
// the result is WriteIni's. Values other than 1 are saved as "last".
int LC_SetStartMode(int value) { return ReadIni(), sStart = value, WriteIni(); }
int LC_Layout(void) { return ReadIni(), sLayout; }
int LC_SetLayout(int value) { return ReadIni(), sLayout = value, WriteIni(); }
int LC_CoverDownloads(void) { return ReadIni(), sCovers; }
int LC_SetCoverDownloads(int on) { return ReadIni(), sCovers = on != 0, WriteIni(); }
int LC_SkipMenu(void) { return ReadIni(), sSkipMenu; }
int LC_SetSkipMenu(int on) { return ReadIni(), sSkipMenu = on != 0, WriteIni(); }

int LC_IsFlat(void) {
  char path[kPathMax];
  // A save in the library root or a header in the work root suggests the flat layout. A game
  // folder in either root then rules it out: the loop looks through the work root and LC_Scan
  // through the library root.
  bool flat = (PathOf(path, sizeof path, "%s/save.bin", Root()) && IsFile(path)) ||
              (PathOf(path, sizeof path, "%s/header.bin", Work()) && IsFile(path));
  int count;
  const LC_Game *games = LC_Games(&count);
  for (int i = 0; i < count && flat; i++)
    if (QZ_PathJoin(path, sizeof path, Work(), games[i].folder) && IsDir(path)) flat = false;
  const LC_Game *found[1];
  return flat && LC_Scan(found, 1) == 0;
}

// ---- the migration ----

namespace {

enum { kJournalMax = 64, kJournalPath = 1260, kRootNames = 64, kRootName = 160 };

// The moves made so far, in order: entry i went from from[i] to to[i]. Undo walks it backwards.
struct Journal {
  char from[kJournalMax][kJournalPath];
  char to[kJournalMax][kJournalPath];
  int count;
};

// Static because of its size: 2 x 64 x 1260 bytes are 161280, a lot for a stack.
Journal sJournal;
char sRootList[kRootNames][kRootName];
int sRootCount;

int MoveOne(Journal *j, const char *from, const char *to, char *message, size_t size) {
  // With sFailMove at 2, the first call lowers it to 1 and goes on; the second sees 1, lowers it
  // to 0 and fails. After that the test is off.
  if (sFailMove > 0 && sFailMove-- == 1) {
    Say(message, size, "migration: test: the move of %s fails", from);
    return -1;
  }
  if (Exists(to)) {
    Say(message, size, "migration: %s already exists: nothing is overwritten", to);
    return -1;
  }
  // The journal's room is checked before the move, since a move it couldn't record couldn't be
  // undone. In that case errno says nothing about the cause, so the message has its own text.
  const bool full = j->count >= kJournalMax || std::strlen(from) >= kJournalPath || std::strlen(to) >= kJournalPath;
  if (full || RenameNew(from, to) != 0) {
    Say(message, size, "migration: can't move %s to %s (%s)", from, to, full ? "too many moves" : ErrorText());
    return -1;
  }
  // Recorded only after the move succeeded, so Undo never touches a file that stayed where it was.
  // The lengths were checked above.
  std::strcpy(j->from[j->count], from);
  std::strcpy(j->to[j->count], to);
  j->count++;
  return 0;
}

// The last move goes back first. A move that can't be undone is logged and the others still
// follow. The journal ends empty, so a second call does nothing.
void Undo(Journal *j) {
  while (j->count > 0) {
    j->count--;
    if (RenameNew(j->to[j->count], j->from[j->count]) != 0)
      std::fprintf(stderr, "qzport: launcher: migration: UNDO FAILED: %s stays at %s\n", j->from[j->count],
                   j->to[j->count]);
  }
}

// Lists the image's root entries; more than the list holds fails the walk,
// so no entry is left behind in the root unnoticed.
int RootFn(RomWalk *, const char *path, int kind, u32, u32, int depth) {
  // Only top-level entries are listed: moving a folder takes its content along.
  if (depth != 0 || kind == 2) return 0;
  if (sRootCount >= kRootNames || std::strlen(path) >= kRootName) return -1;
  std::strcpy(sRootList[sRootCount++], path);
  return kind == 1 ? 1 : 0;
}

// The length of 5 asks for at least one character before the ending, so a file named just ".vhx"
// is refused. Mixed case such as ".Vhx" doesn't match.
bool EndsInVhx(const char *name) {
  size_t n = std::strlen(name);
  return n >= 5 && (std::strcmp(name + n - 4, ".vhx") == 0 || std::strcmp(name + n - 4, ".VHX") == 0);
}

// The first verified ROM of the root, in directory order.
bool FindRootRom(const LC_Game *g, char *out, size_t size) {
  DIR *d = opendir(Root());
  if (!d) return false;
  bool found = false;
  while (struct dirent *e = readdir(d)) {
    // RomIs comes last, so only regular files with the right ending reach it. When nothing is
    // found, `out` may still hold a rejected path.
    if (EndsInVhx(e->d_name) && QZ_PathJoin(out, size, Root(), e->d_name) && IsFile(out) && RomIs(out, g) == 0) {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

// Copies the environment's ROM into place through a temporary name.
bool CopyRomIn(const char *from, const char *to, const LC_Game *g) {
  static u8 sBuf[1 << 16];
  char tmp[kPathMax];
  if (!PathOf(tmp, sizeof tmp, "%s.tmp", to)) return false;
  FILE *in = std::fopen(from, "rb");
  FILE *out = in ? std::fopen(tmp, "wb") : nullptr;
  bool ok = out != nullptr;
  // Stops at the end of the input, at a read error or at a short write; a read error looks like
  // the end here, which is why ferror is asked below.
  for (size_t n; ok && (n = std::fread(sBuf, 1, sizeof sBuf, in)) > 0;) ok = std::fwrite(sBuf, 1, n, out) == n;
  // ferror has to be read before the stream is closed.
  if (in) ok = !std::ferror(in) && ok, std::fclose(in);
  if (out) ok = SyncClose(out) == 0 && ok;
  // The digest is checked on the copy as written, not on the source, and RenameNew refuses a ROM
  // already in place.
  ok = ok && RomIs(tmp, g) == 0 && RenameNew(tmp, to) == 0;
  if (!ok) std::remove(tmp);
  return ok;
}

}  // namespace

int LC_Migrate(char *message, size_t size) {
  // With QZPORT_DIR set nothing is moved, whatever the folder holds.
  if (QzOptionText("QZPORT_DIR") || !LC_IsFlat()) return 1;
  // The flat layout belongs to the first row of the table.
  const LC_Game *g = LC_Games(nullptr);
  std::fprintf(stderr, "qzport: launcher: migration: a flat layout at %s: moving %s's files into its folder\n", Root(),
               g->title);

  // 3. The ROM: the root's, else QZPORT_ROM's where it is.
  char rom[kPathMax];
  bool envRom = false;
  if (!FindRootRom(g, rom, sizeof rom)) {
    const char *env = QzOptionText("QZPORT_ROM");
    if (env && PathOf(rom, sizeof rom, "%s", env) && IsFile(rom) && RomIs(rom, g) == 0) {
      envRom = true;
    } else {
      Say(message, size, "migration: no %s ROM with the supported sha1 at %s or in QZPORT_ROM: the flat layout stays",
          g->title, Root());
      return -1;
    }
  }

  // 4, 5. The folders.
  char gameDir[kPathMax], backups[kPathMax], workDir[kPathMax], romCopy[kPathMax], keep[kPathMax];
  // All paths are built before the first folder is made, so one that is too long leaves the disk
  // untouched.
  if (!QZ_PathJoin(gameDir, sizeof gameDir, Root(), g->folder) ||
      !PathOf(backups, sizeof backups, "%s/backups", gameDir) ||
      !QZ_PathJoin(workDir, sizeof workDir, Work(), g->folder) ||
      !PathOf(romCopy, sizeof romCopy, "%s/%s.vhx", gameDir, g->folder) ||
      !PathOf(keep, sizeof keep, "%s/save-before-launcher.bin", backups)) {
    Say(message, size, "migration: the library's paths are too long: the flat layout stays");
    return -2;
  }
  // mkdir also reports EEXIST for a plain file of that name; IsDir catches that.
  if ((mkdir(gameDir, 0755) != 0 && errno != EEXIST) || (mkdir(backups, 0755) != 0 && errno != EEXIST) ||
      !IsDir(backups)) {
    // The error text is fetched before other calls can change errno. rmdir removes only an empty
    // folder, so content already there stays.
    const char *why = ErrorText();
    Say(message, size, "migration: can't make %s (%s): the flat layout stays", backups, why);
    rmdir(gameDir);
    return -2;
  }
  Journal *j = &sJournal;
  j->count = 0;
  bool madeWork = false, wroteKeep = false;
  // The order matters: the moves go back first, then the save's copy is removed, then "backups"
  // and its parent, since rmdir takes only empty folders. Whatever Undo couldn't return therefore
  // keeps its folder. The work folder goes only if this run made it.
  auto failure = [&](bool undo) {
    if (undo) Undo(j);
    if (wroteKeep) std::remove(keep);
    rmdir(backups);
    rmdir(gameDir);
    if (madeWork) rmdir(workDir);
    std::fprintf(stderr,
                 "qzport: launcher: migration: failed: everything stays where it was; %s runs from the flat layout\n",
                 g->title);
    return -3;
  };
  // When both roots are the same, the work folder is the game folder made above.
  if (std::strcmp(workDir, gameDir) != 0 && !IsDir(workDir)) {
    if (mkdir(workDir, 0755) != 0) {
      Say(message, size, "migration: can't make %s (%s): the flat layout stays", workDir, ErrorText());
      return failure(true);
    }
    madeWork = true;
  }

  // 6. A verified copy of the save before anything moves.
  static u8 sSave[LC_SAVE_SIZE];
  char rootSave[kPathMax];
  const long long saveLen =
      PathOf(rootSave, sizeof rootSave, "%s/save.bin", Root()) ? ReadAll(rootSave, sSave, LC_SAVE_SIZE) : -1;
  if (saveLen >= 0) {
    // A save longer than LC_SAVE_SIZE comes back as 524289 and ends the migration instead of being
    // copied short. With replace 0 an older copy is not overwritten, and since wroteKeep is still
    // false then, failure() doesn't delete it.
    if (saveLen > LC_SAVE_SIZE || WriteVerified(keep, sSave, (size_t)saveLen, 0) != 0) {
      Say(message, size, "migration: the save's copy %s couldn't be written and verified: the flat layout stays", keep);
      return failure(true);
    }
    wroteKeep = true;
    Sha1 sha;
    Sha1Init(&sha);
    Sha1Update(&sha, sSave, (size_t)saveLen);
    char hex[41];
    Sha1Hex(&sha, hex);
    std::fprintf(stderr, "qzport: launcher: migration: save.bin copied to %s and read back (sha1 %s)\n", keep, hex);
  }

  // 7, 8. The save and the ROM.
  char path[kPathMax], target[kPathMax];
  if (saveLen >= 0 && (!PathOf(target, sizeof target, "%s/save.bin", gameDir) ||
                       MoveOne(j, rootSave, target, message, size) != 0))
    return failure(true);
  if (envRom) {
    Say(nullptr, 0, "migration: the ROM is QZPORT_ROM's (%s): it is copied in after the moves", rom);
  } else if (MoveOne(j, rom, romCopy, message, size) != 0) {
    return failure(true);
  }

  // 9. The ROM's root entries.
  RomWalk w{};
  w.callback = RootFn;
  w.folder = workDir;
  // RootFn appends to the list, so it has to start empty.
  sRootCount = 0;
  // The ROM is read where it now lies: QZPORT_ROM's is still in its own place, the root's has just
  // been moved to romCopy.
  if (Walk_(&w, envRom ? rom : romCopy) != 0 || sRootCount == 0) {
    Say(message, size, "migration: the ROM's file list couldn't be read");
    return failure(true);
  }

  // 10. The extracted files.
  bool incomplete = false;
  // The marker goes with the files it vouches for.
  static const char *const kPieces[] = {"header.bin", "arm9.bin", "banner.bin", "overlay9", "overlay7",
                                        ".qzport-extracted"};
  // The listed entries come first, then the six fixed pieces. With 3 entries, i = 0 to 2 are the
  // entries, 3 is header.bin and 4 to 8 are the rest. Only a gap up to i = 3 counts as incomplete,
  // so header.bin must stay first in kPieces and the 6 must match its length.
  for (int i = 0; i < sRootCount + 6; i++) {
    const char *name = i < sRootCount ? sRootList[i] : kPieces[i - sRootCount];
    if (!QZ_PathJoin(path, sizeof path, Work(), name) || !QZ_PathJoin(target, sizeof target, workDir, name))
      return failure(true);
    if (Exists(path)) {
      if (MoveOne(j, path, target, message, size) != 0) return failure(true);
    } else if (i <= sRootCount) {
      incomplete = true;  // a listed entry or header.bin
    }
  }

  // 11.
  if (envRom && !CopyRomIn(rom, romCopy, g)) {
    Say(message, size, "migration: the ROM couldn't be copied to %s", romCopy);
    return failure(true);
  }

  // 12.
  if (incomplete) {
    Say(nullptr, 0, "migration: some extracted files were missing: extracting again");
    if (LC_ExtractRom(romCopy, workDir) == 0) {
      // Undo comes first: it takes the moved files out of the work folder before RemoveFiles
      // clears what the extraction left there, and it puts the root's ROM back at the path
      // RemoveFiles is given.
      Undo(j);
      RemoveFiles(rom, workDir);  // the ROM is back at its place
      // The copy isn't in the journal, so it is removed by hand; otherwise the game folder
      // wouldn't be empty for rmdir.
      if (envRom) std::remove(romCopy);
      Say(message, size, "migration: the extraction failed");
      return failure(false);
    }
  }

  // 13, 14, 15.
  if (std::strcmp(Work(), Root()) != 0 && PathOf(path, sizeof path, "%s/save.bin", Work()) && IsLink(path))
    unlink(path);
  // Marked as read so that a later getter doesn't load the file over this choice. A failed write
  // is only logged: the moves are complete, and the result is still 0.
  sIniRead = true;
  std::snprintf(sLast, sizeof sLast, "%s", g->code);
  if (WriteIni() != 0)
    std::fprintf(stderr, "qzport: launcher: migration: launcher.ini couldn't be written (%s is chosen anyway)\n",
                 g->title);
  std::fprintf(stderr, "qzport: launcher: migration: done: %d moves into %s\n", j->count, gameDir);
  return 0;
}
