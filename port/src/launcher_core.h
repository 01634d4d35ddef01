// The launcher's core: the editions, the library on disk, ROM import and
// extraction, saves and backups. No user interface.
#pragma once
#include <cstddef>
#include "qz_types.h"

struct LC_Game {
  const char *code;
  const char *title;
  const char *shortName;
  const char *folder;
  const char *sha1[2];
  const char *dumpName;
  u32 saveEnd;
  u32 copyOffset;
  u32 block0Size;
  u32 block1Start;
  u32 footerSize;
  u32 color[3];
  s32 dark;
};

void LC_Init(const char *root, const char *work);
int LC_TestScript(const char *path);
int LC_IsFlat(void);
int LC_Migrate(char *message, size_t size);
int LC_Scan(const LC_Game **rows, int max);
const LC_Game *LC_LastGame(void);
void LC_SetLastGame(const LC_Game *row);
const LC_Game *LC_Games(int *count);
const LC_Game *LC_GameByCode(const char *code);
int LC_HasRom(const LC_Game *row);
int LC_HasFiles(const LC_Game *row);
int LC_HasFilesIn(const char *folder);
int LC_ImportRom(const char *path, const LC_Game **row, char *message, size_t size);
int LC_ExtractRom(const char *path, const char *folder);
int LC_StartMode(void);
int LC_SkipMenu(void);
int LC_GameDir(const LC_Game *row, char *out, size_t size);
int LC_GameWorkDir(const LC_Game *row, char *out, size_t size);
void LC_TierBackup(const LC_Game *row);

// Runs the launcher's window until the user enters a game.
void PORT_RunLauncher(void);
