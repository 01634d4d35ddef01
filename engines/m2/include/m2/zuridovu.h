// The film studio as the field sees it: the studio system kept in the game
// data while the studio's maps run, the parameter blocks of its screens, and
// its events (acting, watching, the film book, the menu, the cast selection
// and the record monitor), which live in the studio's overlay.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct GameData;
struct GameEvent;
struct GameSystem;
struct SaveControl;
struct ZuridovuSave;
struct ZuridovuSystem;
struct BtlSetup;
struct PlayerInfo;
struct VoskParty;
struct QJL_StrBuf;

enum : u32 {
  ZURIDOVU_EVENT_OVERLAY = 23,
  ZURIDOVU_FILMS = 40,          // films with studio flags and unlock rules
  ZURIDOVU_WATCH_OWN_SLOT = 8,  // the studio's own recorded film
  ZURIDOVU_FIELD_KINDS = 4,     // values of a film by kind 0-3
};

// The film book's parameter as its event takes it.
struct ZuridovuBookParam {
  void *book;
  u32 value;
  s16 *choice;
};

// The studio menu's kind and the script variable it answers in.
struct ZuridovuMenuParam {
  u32 kind;
  u16 *result;
};

// The record monitor's two values.
struct ZuridovuRecordMonitorParam {
  u32 value0;
  u32 value1;
};

// What the showing's title count, briefing and credits screens take.
struct CinevraTitleParam {
  u32 film;
  u32 gender;
  QJL_StrBuf *title;
};

struct CinevraBriefingParam {
  u32 film;
  u32 ticks;
  BtlSetup *setup;
  PlayerInfo *player;
  u32 firstShowing;
  u32 choice;  // written by the briefing
  u32 skip;    // non-zero: the showing skips the battle
};

struct CinevraResultParam {
  u32 film;
  u32 ticks;
  u32 choice;
  BtlSetup *setup;
  PlayerInfo *player;
  SaveControl *save;
  GameData *gameData;
  u32 firstShowing;
};

// The studio's screens (the avenue, studio and musical subsystem's).
extern PROC_FUNCTIONS VSKW_BOOK_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VSKW_SELECTSCREEN_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VSKW_COUNT_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VSKW_BRIEFING_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VSKW_RECORD_MONITOR_PROC_FUNCTIONS;

// The beacon's notice that a received film is being watched.
void GameBeacon_BroadcastVoskstarWatching(u32 film);

// The studio system (the avenue, studio and musical subsystem's).
ZuridovuSystem *ZuridovuSystem_Create(HeapID heap);
void ZuridovuSystem_Free(ZuridovuSystem *sys);
void ZuridovuSystem_SetResultVar(ZuridovuSystem *sys, u16 *var);
void ZuridovuSystem_SetSaveSlot(ZuridovuSystem *sys, u32 slot);
void ZuridovuSystem_SetUsePlayerCast(ZuridovuSystem *sys, u32 value);
u16 *CinevraSystem_GetResultVar(ZuridovuSystem *sys);
BOOL CinevraSystem_GetUsePlayerCast(ZuridovuSystem *sys);
void CinevraSystem_SetMovie(ZuridovuSystem *sys, u32 film);
void CinevraSystem_CopyCast(ZuridovuSystem *sys, VoskParty *party);
void CinevraSystem_SetupVoskList(ZuridovuSystem *sys, GameData *gd, HeapID heap);
void CinevraSystem_SetupVStatus(ZuridovuSystem *sys, GameData *gd, HeapID heap);
void *CinevraSystem_GetVoskListParam(ZuridovuSystem *sys);
void *CinevraSystem_GetVStatusParam(ZuridovuSystem *sys);
void CinevraSystem_SetCastFromVoskList(ZuridovuSystem *sys);
void CinevraSystem_SetRecord(ZuridovuSystem *sys, BtlSetup *setup, u32 film);
void CinevraSystem_SetSlotInfo(ZuridovuSystem *sys, const u8 *slots);
void CinevraSystem_SetResultFlag(ZuridovuSystem *sys, u32 film, u32 outcome);
void CinevraSystem_AddGradePoints(ZuridovuSystem *sys, u32 outcome, s32 slot);
void Cinevra_CheckMedals(ZuridovuSystem *sys, GameData *gd);

// The screens' parameter blocks.
ZuridovuBookParam *ZuridovuSetup_CreateBookParam(HeapID heap, GameSystem *system, u16 *result);
void ZuridovuSetup_FreeBookParam(ZuridovuBookParam *param);
ZuridovuMenuParam *ZuridovuSetup_CreateMenuParam(HeapID heap, GameSystem *system, u32 kind, u16 *result);
void ZuridovuSetup_FreeMenuParam(ZuridovuMenuParam *param);
ZuridovuRecordMonitorParam *ZuridovuSetup_CreateRecordMonitorParam(HeapID heap, GameSystem *system);
void ZuridovuSetup_FreeRecordMonitorParam(ZuridovuRecordMonitorParam *param);

// The studio system and save of the game data, a film's values by kind, and
// the eight download slots (a film that does not load counts as none).
ZuridovuSystem *Zuridovu_GetSystem(GameData *gd);
ZuridovuSave *Zuridovu_GetSave(GameData *gd);
u32 Zuridovu_GetMovieField(u32 film, u32 kind);
u32 Zuridovu_CountDownloadedMovies(SaveControl *save, HeapID heap);
BOOL Zuridovu_CheckDownloadedMovie(SaveControl *save, HeapID heap, u32 slot);
u32 Zuridovu_GetDownloadedMovieField(SaveControl *save, HeapID heap, u32 slot, u32 field);

// The studio's events; each creator takes its parameter as the overlay
// delegate hands it and copies what it keeps.
GameEvent *EventCinevra_CreateFilmEvent(GameSystem *system, void *request);     // s32[2]: slot, film
GameEvent *EventCinevra_CreateWatchSlotEvent(GameSystem *system, void *slot);   // s32
GameEvent *EventCinevra_CreateWatchBlockEvent(GameSystem *system, void *unused);
GameEvent *EventCinevra_CreateMoviePickerEvent(GameSystem *system, void *param);  // ZuridovuBookParam
GameEvent *EventCinevra_CreateMenuEvent(GameSystem *system, void *param);            // ZuridovuMenuParam
GameEvent *EventCinevra_CreateCastSelectEvent(GameSystem *system, void *studio);  // ZuridovuSystem
GameEvent *EventCinevra_CreateScreenEvent(GameSystem *system, void *param);       // ZuridovuRecordMonitorParam
struct CinevraMovieWork;
GameEvent *EventCinevra_CreateRunEvent(GameSystem *system, CinevraMovieWork *movie);
BOOL EventCinevra_RunMovie(GameEvent *event, int *seq, void *work);
BOOL EventCinevra_RunFilm(GameEvent *event, int *seq, void *work);
BOOL EventCinevra_RunWatch(GameEvent *event, int *seq, void *work);
BOOL EventCinevra_GetCastRange(const u8 *file, u32 length, u32 cast, u32 *first, u32 *count);
const u8 *EventCinevra_GetCastRecord(const u8 *file, u32 index);
void EventCinevra_CreateCastParty(PlayerInfo *player, VoskParty *out, HeapID heap, u32 film, u32 cast);
void EventCinevra_CreateCastPartyFromSave(PlayerInfo *player, VoskParty *out, HeapID heap, u32 film, u32 cast);
void EventCinevra_UnlockMovies(ZuridovuSave *save, GameData *gd, u32 film, u32 outcome, s32 audience);
u32 EventCinevra_GetUnlockKind(u32 film);

}  // namespace QZ_NS
