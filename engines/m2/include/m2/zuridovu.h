// The film studio as the field sees it: the studio system kept in the game
// data while the studio's maps run, the parameter blocks of its screens, and
// its events (acting, watching, the film book, the menu, the cast selection
// and the record monitor), which live in the studio's overlay.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/regulation.h"
#include "m2/vskw_briefing.h"
#include "m2/zuridovu_save.h"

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
struct VoskListParam;
struct VStatusParam;
struct QJL_StrBuf;

enum : u32 {
  ZURIDOVU_EVENT_OVERLAY = 23,
  ZURIDOVU_FILMS = 40,          // films with studio flags and unlock rules
  ZURIDOVU_WATCH_OWN_SLOT = 8,  // the studio's own recorded film
  ZURIDOVU_FIELD_KINDS = 4,     // values of a film by kind 0-3
};

// The screens' parameters, built from the game system and freed by the
// caller once the starting event has copied them.
struct ZuridovuBookParam {
  PlayerInfo *player;
  ZuridovuSave *save;
  u16 *result;
};

struct ZuridovuMenuParam {
  PlayerInfo *player;
  SaveControl *saveControl;
  u16 *result;
  ZuridovuSave *save;
  u32 mode;
};

struct ZuridovuRecordMonitorParam {
  PlayerInfo *player;
  ZuridovuSave *save;
};

enum : u32 {
  ZURIDOVU_CAST_MAX = 6,
  ZURIDOVU_SLOT_ROM = 8,  // the film kept in the studio's archive
  ZURIDOVU_BLK_SIZE = 1204,
};

// The studio's run-time system, kept in the game data while the studio's
// maps run.
struct ZuridovuSystem {
  u16 heapId;
  u8 cast[ZURIDOVU_CAST_MAX];  // party positions, 1-based, 0 = none
  s16 listReturnMode;
  s16 listEndFlag;
  Regulation regulation;  // bytes 2 and 3: the movie's cast size
  RegulationExtraRule restriction;
  u16 movie;
  u16 *resultVar;
  u16 usePlayerCast;
  s16 saveSlot;
  void *blk;  // the filmed take until it is saved
  ZuridovuRecord take;
  u32 ending;
  u8 slotSeries[ZURIDOVU_SLOTS];  // series + 1 of each slot's film, 0 = none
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

// The studio system.
ZuridovuSystem *ZuridovuSystem_Create(HeapID heap);
void ZuridovuSystem_Free(ZuridovuSystem *sys);
void ZuridovuSystem_SetMovie(ZuridovuSystem *sys, u16 movie);
u16 ZuridovuSystem_GetMovie(ZuridovuSystem *sys);
void ZuridovuSystem_SetSaveSlot(ZuridovuSystem *sys, s16 slot);
s16 ZuridovuSystem_GetSaveSlot(ZuridovuSystem *sys);
void ZuridovuSystem_SetUsePlayerCast(ZuridovuSystem *sys, u16 value);
u16 ZuridovuSystem_GetUsePlayerCast(ZuridovuSystem *sys);
void ZuridovuSystem_SetResultVar(ZuridovuSystem *sys, u16 *var);
u16 *ZuridovuSystem_GetResultVar(ZuridovuSystem *sys);
void *ZuridovuSystem_GetZuridovuBlk(ZuridovuSystem *sys);
void ZuridovuSystem_SetSlotInfo(ZuridovuSystem *sys, const u8 *slots);
u32 ZuridovuSystem_GetCastSize(ZuridovuSystem *sys);
void ZuridovuSystem_SetupVoskList(ZuridovuSystem *sys, GameData *gd, VoskListParam *list);
void ZuridovuSystem_SetupVStatus(ZuridovuSystem *sys, GameData *gd, VStatusParam *status);
void ZuridovuSystem_SetCastFromVoskList(ZuridovuSystem *sys, VoskListParam *list);
void ZuridovuSystem_CopyCast(ZuridovuSystem *sys, GameData *gd, VoskParty *party);
void ZuridovuSystem_SetRecord(ZuridovuSystem *sys, BtlSetup *setup, u32 movie);
void ZuridovuSystem_SetResultFlag(ZuridovuSystem *sys, GameData *gd, u32 movie, u32 ending);
void ZuridovuSystem_AddGradePoints(GameData *gd, ZuridovuSystem *sys, u32 ending, s32 slot);
void Zuridovu_CheckMedals(GameData *gd);
BOOL Zuridovu_IsSeriesComplete(const ZuridovuSave *save, u32 series);
void Zuridovu_KeepMovieResults(ZuridovuSystem *sys, GameData *gd, ZuridovuSave *save, s32 slot);
void ZuridovuSystem_PushLastSeries(GameData *gd, ZuridovuSystem *sys, s32 slot);
void ZuridovuSystem_KeepBestRecord(GameData *gd, ZuridovuSystem *sys);
void ZuridovuSystem_RecordScore(GameData *gd, ZuridovuSystem *sys);
void ZuridovuSystem_UpdateCastFame(GameData *gd, ZuridovuSystem *sys);
// Keeps the filmed movie's results and saves its film; the result, when
// asked for, is 1 when the film was saved and 0 when saving failed.
GameEvent *EventZuridovuSave_Create(GameSystem *system, s16 *result);

// The screens' parameter blocks.
ZuridovuBookParam *ZuridovuSetup_CreateBookParam(HeapID heap, GameSystem *system, u16 *result);
void ZuridovuSetup_FreeBookParam(ZuridovuBookParam *param);
ZuridovuMenuParam *ZuridovuSetup_CreateMenuParam(HeapID heap, GameSystem *system, u32 mode, u16 *result);
void ZuridovuSetup_FreeMenuParam(ZuridovuMenuParam *param);
ZuridovuRecordMonitorParam *ZuridovuSetup_CreateRecordMonitorParam(HeapID heap, GameSystem *system);
void ZuridovuSetup_FreeRecordMonitorParam(ZuridovuRecordMonitorParam *param);

// The studio system and save of the game data, a film's values by kind, and
// the eight download slots (a film that does not load counts as none).
ZuridovuSystem *Zuridovu_GetSystem(GameData *gd);
ZuridovuSave *Zuridovu_GetSave(GameData *gd);
u32 Zuridovu_GetMovieField(u32 movie, u32 field);
void *Zuridovu_LoadMovie(HeapID heap, u32 movie);  // the movie's definition file, or none
u32 Zuridovu_CountDownloadedMovies(SaveControl *save, HeapID heap);
BOOL Zuridovu_CheckDownloadedMovie(SaveControl *save, HeapID heap, u32 slot);
struct PartyVsk;
u32 Zuridovu_GetDownloadedMovieField(SaveControl *save, HeapID heap, u32 slot, u32 field, PartyVsk *creature);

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
