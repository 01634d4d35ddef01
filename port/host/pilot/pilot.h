// The pilot's helpers that every step shares, and the steps the interpreter
// calls. A step is called once per pilot frame while its token is current and
// returns nonzero when the token is done; a failing step ends the run.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "host/host_services.h"
#include "host/pilot.h"

namespace pilot {

enum : u32 { NO_ZONE = 0xFFFF };

// The tap key that mashing and PressEvent use (B, or A after Pa).
extern u32 sPulse;
// The tap rhythm shared by mashing, PressEvent and the question and save steps.
extern u32 sCnt;
// The script's encounter switch: -1 none, 0 on, 1 off.
extern int sEncOverride;
// The catch-talk state: 0 none, 1 asked by Cc.
extern int sCatchTalk;

void SetKeys(u32 keys);
// Key letters up to a colon or the token's end; `end` is where they stop.
u32 KeyBits(const char *text, const char **end);
// The first space or end of text at or after `p`.
const char *NextTok(const char *p);
int TokLen(const char *token);
bool Starts(const char *token, const char *prefix);
void PressEvent(const ZuraRizorStatus &status);
// Ends the run: exit 0 for "script done" and "end token", 1 for any other.
[[noreturn]] void End(const ZuraRizorStatus &status, const char *why);
// Ends the process at once with `code`, no position line (unknown tokens).
[[noreturn]] void Quit(int code);
int TokenTimeout(void);
int HangLimit(void);
void DumpMap(const ZuraRizorStatus &status, const char *why);
const char *Env(const char *name);
bool EnvOn(const char *name);
u32 VBlank(void);
bool BattleOn(void);
// A stamp is fresh while not 0 and at most 3 V-blanks old.
bool Fresh(s32 stamp);
// Whether the frame runs inside the field hook.
bool InFrame(void);

// Numbers in tokens: an optional sign and decimal digits (base 0 also takes
// 0x hex and 0 octal), saturated to 32 bits; `end` past the digits (= `p`
// when there are none). Stops at `limit`.
s32 Num(const char *p, const char *limit, const char **end, int base = 10);

// Screens and waits.
int YesNoStep(const ZuraRizorStatus &status, const char *token, int age);
int PkTokenMode(const char *token);
int NameStep(const ZuraRizorStatus &status, int age, int password);
int ListStep(const ZuraRizorStatus &status, const char *token, int age);
int WaitStep(const ZuraRizorStatus &status, const char *token, int age);
int SaveStep(const ZuraRizorStatus &status, int age);
u32 MenuDir(const ZuraRizorMenuProbe &menu, u32 lastDir);
void MenuGuideReset(void);
// The way into the field menu that the fly and teach steps share.
bool FieldMenuLive(void);
// Presses through an event (-1), releases for 7 frames (0), X on the 8th (1).
int MenuCallFrame(const ZuraRizorStatus &status, int wait);
// X held on the first frame; 1 the menu is up, -1 not in 300 frames, 0 not yet.
int MenuOpenWait(int wait);
// The cursor toward `slot` (or by `key`), A on it from the 7th frame (1);
// -1 while the menu is not up.
int MenuToSlot(int wait, s32 slot, s32 key, u32 *dir);

// Cheats and touches. The queue's words for a cheat or script token; false
// when the token matches no form.
bool CheatParse(const char *token, ZuraRizorCheatQueue *out);
// 0 queued now, else the engine's answer (1 done, 2 refused).
int CheatStep(const char *script, const char *token);
struct TouchToken {
  s32 x, y, x2, y2, frames;
};
TouchToken TouchParse(const char *token);
int TouchStep(const char *token);

// A token's identity: its offset in the script (kept by a rebase), or its
// address for a text of a step's own.
long TokenId(const char *token);

// The go step and what it shares with the other movement steps.
int GoStep(const ZuraRizorStatus &status, const char *token, int age);
// 0 walking, 1 on the tile, 2 gave up; `reset` only restarts the give-up count.
int WalkTo(const ZuraRizorStatus &status, s32 x, s32 z, int reset);
int OnPush(void);
int WatchWait(const ZuraRizorStatus &status, s32 wx, s32 wz);
int TargetEvent(const ZuraRizorStatus &status, const ZuraRizorGoal &goal, bool have, s32 wx, s32 wz);
int DoorPadDone(const ZuraRizorStatus &status, const ZuraRizorGoal &goal);
[[noreturn]] void GoFail(const ZuraRizorStatus &status, const char *token, const char *reason);
// The final actions; the reset call only clears their state.
int TalkStep(const ZuraRizorStatus &status, const char *token, int dir, int talk, int reset);
int WallStep(const ZuraRizorStatus &status, const char *token, int wall, int dir, s32 x, s32 z, int reset);
int RideStep(const ZuraRizorStatus &status, const char *token, int ride, int dir, int reset);
int FieldMoveStep(const ZuraRizorStatus &status, const char *token, int age);
int FmDir(const char *text);
// The tile and facing from which a move of `kind` (0 surf, 1 waterfall,
// 2 climb, 3 whirlpool) is used; 0 when there is none in the window.
int FmShore(const ZuraRizorMap &map, int kind, s32 *x, s32 *z, int *dir);
int FlyStep(const ZuraRizorStatus &status, const char *token, int age);
// The menus' cursor rhythm: keys pressed on 2 frames of every 6.
bool FlyPulse(int n);
int TeachStep(const ZuraRizorStatus &status, const char *token, int age);
bool TeachFresh(s32 stamp, u32 now);
int CatchStep(const ZuraRizorStatus &status, int age, const char *token);
// In place of PressEvent while a talk whose battle is a catch runs.
void CatchTalk(const ZuraRizorStatus &status);
void CatchShot(const char *name);
// The bag's keys to the ball (1), or 0 when it is not on the bag's page.
int BallKeys(int item);
// One frame of a comma-separated key list: 2 frames pressed, n released per
// entry; 1 once the list has run out.
int TapList(int *state, const char *list, int n);
const char *CatchKeys(int which);
// Whether the model refilled now holds a field.
bool MapFilled(void);

}  // namespace pilot

// The front end's screenshot request ("%s/%s.png" in the shots folder),
// through the installed host services.
inline void PORT_ShotRequest(const char *name) { PORT_HostEntry(&HostServices::ShotRequest, "ShotRequest")(name); }
