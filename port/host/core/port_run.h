// Start-up before main, game entry and the run sequence.
#pragma once
#include <csetjmp>
#include <cstddef>

struct LC_Game;

// Picks the working folder, writes the default settings and decides between
// the launcher and a game. Run by a static constructor of the program.
void PortStart(void);
int LauncherStart(void);
int PORT_EnterGame(const LC_Game *game);
// Whether this build can play the edition: its engine and its game data
// (the digests only decide which ROMs can be added). When not, a whole
// sentence saying why goes into `why`.
int PORT_Playable(const LC_Game *row, char *why, size_t size);
// 1 when the working folder holds a whole extraction (made now from its
// ROM when needed), 0 when there is neither files nor a ROM, -1 when the
// ROM failed to extract.
int PORT_ExtractRomIfMissing(void);
int PORT_LauncherWanted(void);
void PORT_SetLauncherWanted(int on);
// Called by the frame hooks: applies to the environment a launcher wish set
// on another thread.
void PORT_LauncherWantedFrame(void);
const char *PORT_LauncherRoot(void);
// 1 when Game > Games... has a library to open; else 0 with the reason.
int PORT_LibraryAvailable(char *why, size_t size);
const LC_Game *PORT_LauncherAutoPlay(void);
extern int PORT_LauncherUp;


void ChooseGame(void);
// Called once, last, by main; does not return while the game runs.
void SIM_RunGame(void);
