// The musical event: one show from the theatre's lobby to the end, the
// dressing room, the stage, the photograph, the audience's gifts and the
// records, between warps through the theatre's maps and its scripts.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"
#include "m2/musical_program.h"
#include "m2/musical_shot.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs a whole musical as one game event, with MusicalEvent_Callback stepping through
// MusicalEventWork. The work gathers the parameters of the dressing room, stage and photograph, so
// results pass from one part of the show to the next through it. In linked play, participants and
// the program come from the communication work instead of being made locally alone. After the
// show, points must be final before the photograph and records use them, and the release comes
// last.
struct BoxVsk;
struct Field;
struct GameCommSys;
struct GameData;
struct GameEvent;
struct GameSystem;
struct MusicalSave;
struct PartyVsk;
struct PlayerInfo;
struct SaveControl;

enum : u32 {
  // Equal to MUS_COMM_FILES_HEAP, so in linked play the received message archive, script and sound
  // also take their room from this heap.
  MUSICAL_HEAP = 44,
  MUSICAL_HEAP_SIZE = 0x42000,
  MUSICAL_OVL_SHOT = 209,
  MUSICAL_ZONE_DRESSING = 78,
  MUSICAL_ZONE_HALL = 77,
  MUSICAL_GIFT_COUNTS = 10,
  MUSICAL_GIFT_LISTS = 7,
  // With seven lists this makes 7 * 40 = 280 entries in all.
  MUSICAL_GIFT_LIST_PROPS = 40,
  MUSICAL_GIFT_NONE = 4,
  MUSICAL_NAME_CHARS = 8,
};

// The game data's record of the running musical: the event while it lives,
// and the communication work in linked play.
struct MusicalLinkRecord {
  void *event;
  // Has meaning only in linked play; test the event's linked field before handing it to a MusComm
  // call.
  void *comm;
};

struct MusicalEventWork {
  GameSystem *system;
  GameData *gameData;
  MusicalLinkRecord *link;
  // The position in the show is kept here as well as in the callback's seq, with subStep for the
  // stages inside one step.
  u32 step;
  u8 subStep;
  u32 linked;
  PartyVsk *creature;
  SaveControl *save;
  GameCommSys *commSys;
  MusicalProgramData *programData;
  void *comm;
  MusicalDressUpParam *dressUp;
  MusicalStageParam *stage;
  MusicalShotParam *shot;
  MusicalProgram *program;
  MusicalVoskParam *performer;
  MusicalSave *musicalSave;
  // Stage positions, entries and ranks are three different numberings, all small integers, so a
  // mix-up compiles and quietly picks the wrong participant.
  u8 positions[MUSICAL_POSITIONS];
  u8 ranking[MUSICAL_POSITIONS];
  u8 ownPos;
  u32 netError;
};

GameEvent *MusicalEvent_Create(GameSystem *system, GameData *gd, u32 partySlot, u32 linked, MusicalLinkRecord *link);
BOOL MusicalEvent_Callback(GameEvent *event, int *seq, void *work);
u32 MusicalEvent_GetPlayerPos(MusicalEventWork *w);
// Bridges two numberings: MusComm_GetPlayerInfo and MusComm_GetPlayerVsk take an entry, whereas
// MusComm_GetVoskByPos and most getters here take a stage position.
u32 MusicalEvent_GetEntryIndex(MusicalEventWork *w, u32 pos);
u32 MusicalEvent_GetTopPropKind(MusicalEventWork *w);
QJL_StrBuf *MusicalEvent_GetProgramTitle(MusicalEventWork *w, HeapID heap);
u32 MusicalEvent_GetPoints(MusicalEventWork *w, u32 pos);
u32 MusicalEvent_GetMaxPoints(MusicalEventWork *w);
u32 MusicalEvent_GetMinPoints(MusicalEventWork *w);
u32 MusicalEvent_GetPosAtRank(MusicalEventWork *w, u32 rank);
u32 MusicalEvent_GetBestPropKind(MusicalEventWork *w, u32 pos);
u32 MusicalEvent_GetOwnerTrainerClass(MusicalEventWork *w, u32 pos);
void MusicalEvent_WordSetOwnerName(MusicalEventWork *w, u32 pos, QJL_WordSet *set, u32 slot);
void MusicalEvent_WordSetVoskName(MusicalEventWork *w, u32 pos, QJL_WordSet *set, u32 slot);
void MusicalEvent_CheckNetError(MusicalEventWork *w);
// Reports the error kept in the work, while MusicalEvent_CheckNetError is the call that looks for
// one.
BOOL MusicalEvent_IsNetError(MusicalEventWork *w);
void MusicalEvent_SetReceivedProgram(MusicalEventWork *w);
// The steps after the show, as its frames run them.
void MusicalEvent_AddLikedPropPoints(MusicalEventWork *w);
// The photo header stores the top scorers in bits 5-8, four bits for four participants so that
// ties fit. It therefore has to follow MusicalEvent_AddLikedPropPoints, which can still change who
// leads.
void MusicalEvent_MakeShot(MusicalEventWork *w);
void MusicalEvent_DrawGifts(MusicalEventWork *w);
void MusicalEvent_RecordShow(MusicalEventWork *w);
void MusicalEvent_Release(MusicalEventWork *w);

// ---- services of other units the event calls
void GameBeacon_BroadcastMusical(const QJL_StrBuf *name);
GameEvent *EventMapChange_CreateGridDefault(GameSystem *system, Field *field, u32 zone, const VEC_Vec *pos, u32 flag);
// Repeats a declaration from mus_comm.h, as do the other MusComm lines. A parameter changed in
// only one place would declare a separate overload and surface as a link error, not at the call.
void MusComm_SetUp(void *comm, PlayerInfo *info, BoxVsk *creature, GameCommSys *commSys, MusicalProgramData *data,
                   HeapID heap);
BOOL MusComm_AreAllInfoReceived(void *comm);
BOOL MusComm_IsProgramReceived(void *comm);
void MusComm_BeginDataTiming(void *comm, u32 points, u32 npcs);
u32 MusComm_GetProgramPoints(void *comm);
u32 MusComm_GetProgramNpcs(void *comm);
u8 MusComm_GetSelfPos(void *comm);
u8 MusComm_GetPlayerPos(void *comm, u32 player);
PlayerInfo *MusComm_GetPlayerInfo(void *comm, u32 entry);
BoxVsk *MusComm_GetPlayerVsk(void *comm, u32 entry);
MusicalVoskParam *MusComm_GetVoskByPos(void *comm, u32 pos);
u16 *MusComm_GetPlayerMusicalId(void *comm, u32 entry);
u8 MusComm_GetPlayerEquip(void *comm, u32 pos, u32 which);
void MusComm_BeginProgramTiming(void *comm);
void MusComm_BeginSendVosk(void *comm, MusicalVoskParam *vosk);

} // namespace QZ_NS
