// The launcher's core: the editions, the library on disk, ROM import and
// extraction, saves and backups, settings and the layout migration, and the
// test script. No user interface. Operations that can fail in a way the user
// must see take a message buffer (may be null or of size 0) last; every
// message also goes to the log (standard error, "qzport: launcher: ").
#pragma once
#include <cstddef>
#include <ctime>
#include "base/qz_types.h"

struct LC_Game {
  const char *code;       // 4 letters, as in the ROM header
  const char *title;
  const char *shortName;
  const char *folder;     // the game folder's name and the ROM copy's base name
  const char *sha1[2];    // expected digests of the supported dump; "" when none
  const char *dumpName;
  u32 saveEnd;            // end of the save data in one copy
  u32 copyOffset;         // offset of the second copy in the save image
  u32 block0Size;         // older engines: first block's size (0: a newer engine)
  u32 block1Start;        // older engines: second block's start
  u32 footerSize;         // older engines: 20 or 16
  u32 color[3];           // theme colours, 0xRRGGBB
  s32 dark;
};

// One backup of a game's save.
struct LC_Backup {
  char name[64];
  time_t time;  // from the name, local time; 0 for the migration's copy
  s32 kind;     // 0 before a change, 1 a kept copy, 2 before the library
};

enum { LC_SAVE_SIZE = 524288 };

// The table of editions (seven rows, library order).
const LC_Game *LC_Games(int *count);
const LC_Game *LC_GameByCode(const char *code);
// The dump's region and variant, e.g. "USA / Europe  ·  VHXy Enhanced".
void LC_Edition(const LC_Game *row, char *buffer, size_t size);
// The short names of the playable rows as one phrase ("A, B and C").
void LC_PlayableNames(char *buffer, size_t size);
// Whether the build knows the digest of any supported dump (a build made
// without the digests file knows none).
int LC_HasDigests(void);

// The library root (game folders, launcher.ini) and the work root (the
// extracted files); absent `work` means `root`.
void LC_Init(const char *root, const char *work);
// Sets the launcher clock; 0 returns to the real clock.
void LC_SetClock(time_t time);

// The game folder and the work folder; the formatted length.
int LC_GameDir(const LC_Game *row, char *out, size_t size);
int LC_GameWorkDir(const LC_Game *row, char *out, size_t size);
int LC_HasRom(const LC_Game *row);
// A folder holding a whole extraction: header.bin and the marker the
// extraction writes last (or, from other extractors, a/0/0/0).
int LC_HasFilesIn(const char *folder);
// Whether `folder` holds a whole extraction of the image at `rom`: its
// marker names the image's digest.
int LC_HasFilesOf(const char *folder, const char *rom);
int LC_HasFiles(const LC_Game *row);
int LC_HasSave(const LC_Game *row);
// Whether the save holds anything the game wrote: 0 when there is none or
// every byte is still erased (a backup the game only opened).
int LC_SaveWritten(const LC_Game *row);
// Rows whose game folder exists, in table order, at most `max`.
int LC_Scan(const LC_Game **rows, int max);

// ROM import: 0 (and the row), -1 unreadable, -2 refused by its header,
// -3 copying, verifying, placing or extracting failed.
int LC_ImportRom(const char *path, const LC_Game **row, char *message, size_t size);
// Extracts the image's file tree into a temporary folder inside `folder`,
// moves it into place whole and writes the marker last; the number of files
// written, 0 when any entry failed (nothing is put in place then).
int LC_ExtractRom(const char *path, const char *folder);
// What made the last extraction fail ("" when it was no entry of the image).
const char *LC_ExtractFailure(void);
// Removes the extracted files and the ROM copy; the save and backups stay.
// 0, -1 no ROM copy, -2 files left, -3 the ROM copy left.
int LC_RemoveRom(const LC_Game *row, char *message, size_t size);
int LC_CopyPercent(void);
int PORT_ExtractPercent(void);

// Saves: 1 blank, 0 a save of the row, -1 wrong length, -2 no save of the
// row, -3 a save of another row.
int LC_CheckSave(const LC_Game *row, const u8 *image, size_t length, char *message, size_t size);
int LC_CheckSaveFile(const LC_Game *row, const char *path, char *message, size_t size);
int LC_ImportSave(const LC_Game *row, const char *path, char *message, size_t size);
int LC_ExportSave(const LC_Game *row, const char *folder, char *path, size_t pathSize, char *message, size_t size);
int LC_DeleteSave(const LC_Game *row, char *message, size_t size);
// Play time and date of the save file's newest copy (newer engines); row may
// be null to recognise it. 0 or -1.
int LC_SaveFileInfo(const LC_Game *row, const char *path, long *played, time_t *saved);

// Backups in the game folder's "backups".
int LC_BackupBefore(const LC_Game *row, char *message, size_t size);
// A kept copy when the save changed since the newest one: 1 written, else 0.
int LC_TierBackup(const LC_Game *row);
int LC_ListBackups(const LC_Game *row, LC_Backup *out, int max);
int LC_RestoreBackup(const LC_Game *row, const char *name, char *message, size_t size);

// launcher.ini; each setter rewrites the file (0, or -1).
const LC_Game *LC_LastGame(void);
int LC_SetLastGame(const LC_Game *row);
int LC_StartMode(void);
int LC_SetStartMode(int value);
int LC_Layout(void);
int LC_SetLayout(int value);
int LC_CoverDownloads(void);
int LC_SetCoverDownloads(int on);
int LC_SkipMenu(void);
int LC_SetSkipMenu(int on);

// The older flat layout (the first edition's files in the root) and its
// one-time move into the library: 1 nothing to do, 0 done, -1 no verified
// ROM, -2 the game folder can't be made, -3 failed and undone.
int LC_IsFlat(void);
int LC_Migrate(char *message, size_t size);

// Cover art. Whether the row should get a cover now (downloads on, neither
// artwork nor cover, not tried yet in this run); a yes marks it tried.
int LC_CoverWanted(const LC_Game *row);
// Tests only: every row may be tried again.
void LC_ForgetCoverTries(void);
// Downloads the row's cover: 0 when "cover.jpg" was written, else -1.
int LC_FetchCover(const LC_Game *row, char *message, size_t size);
// Stores 8-bit RGB pixels as a JPEG of at most 1500 pixels a side, through
// "<path>.tmp"; 0 or -1.
int LC_WriteImage(const u8 *rgb, int width, int height, const char *path);
// Where the row's cover came from: -1 without "cover.jpg" (or with an
// unreadable record of it), else 0 with the source's name and credit page.
int LC_CoverSource(const LC_Game *row, char *name, size_t nameSize, char *page, size_t pageSize);

// Runs a QZPORT_LCTEST script; the number of failed commands.
int LC_TestScript(const char *script);

// Tests only: sets the row's expected digest (40 lower-case hex characters,
// or "" for none); -1 for an unknown code or a malformed digest.
int LC_SetTestDigest(const char *code, const char *sha1);

// Runs the launcher's window until the user enters a game.
void PORT_RunLauncher(void);
