// The musical event: from the hall to the dressing room, the dress-up, the
// stage and the show, the photo, the audience's gifts and the records of one
// show, and back to the hall; single or with linked players.
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"
#include "m1/heap.h"
#include "m1/musical_program.h"
#include "m1/proc.h"

namespace QZ_NS {

// Carries one musical show from start to end, keeping its state in a single MusicalEventWork.
// MusicalEvent_Create starts from a party slot, a mode and the script's link record, and
// MusicalEvent_Callback steps the event through a sequence number kept by its caller. The other
// event functions take the work and share its performer, programme, stage parameter and save
// pointers. In a linked show the MusComm functions exchange the players' data through the comm
// handle.
struct BoxVsk;
struct GameCommSys;
struct GameData;
struct MusicalSave;
struct PartyVsk;
struct PlayerInfo;
struct QJL_StrBuf;
struct QJL_WordSet;
struct SaveControl;

enum : u32 {
  MUSICAL_EVENT_HEAP = 44,
  MUSICAL_EVENT_HEAP_SIZE = 0x42000,
  MUSICAL_OVL_SHOW = 112,
  MUSICAL_ZONE_DRESSING_ROOM = 78,
  MUSICAL_ZONE_HALL = 77,
  MUSICAL_GIFT_THRESHOLDS = 10,
  MUSICAL_GIFT_LISTS = 7,
  MUSICAL_GIFT_LIST_PROPS = 40,
  // Kinds run from 0 to 3, so 4 is free to mean none; MUSICAL_BEST_KIND_TIE uses the same number.
  // Rule it out before indexing an array of MUSICAL_KINDS elements.
  MUSICAL_GIFT_KIND_NONE = 4,
  MUSICAL_SHOT_SIZE = 432,
  MUSICAL_SHOT_NAME_BYTES = 16,
  MUSICAL_SHOT_PROPS = 8,
  MUSICAL_SHOT_TITLE_CHARS = 37,
  MUSICAL_BEST_KIND_TIE = 4,
};

// The script's record of the running musical.
struct MusicalLinkWork {
  void *event;  // the event's work while it runs
  void *comm;   // the link handle; none alone
};

struct MusicalShotProp {
  // Empty is 255, not 0, so filling the photo with zeros doesn't empty its slots: each would hold
  // prop 0.
  u16 prop;  // MUSICAL_NO_PROP when empty
  u16 value;
  // MusicalPerformer has nine entries, 0 to 8, so 10 can't be a real one.
  u8 entry;  // the performer's equipment entry, 10 none
  u8 zero[3];
};

struct MusicalShotPerformer {
  u16 species;
  // Form has five bits here, so only 0 to 31 fit, though MusicalPerformer gives it a whole byte.
  // Sex 1, rare and form 3 make 1 + 4 + 24 = 29.
  u8 look;  // bits 0-1 sex, 2 rare colouring, 3-7 form
  u8 zero;
  u32 personality;
  u16 ownerName[MUSICAL_SHOT_NAME_BYTES / 2];
  MusicalShotProp props[MUSICAL_SHOT_PROPS];
};

struct MusicalShot {
  u32 header;  // programme id, winners, date, own position
  MusicalShotPerformer performers[MUSICAL_POSITIONS];
  u16 title[MUSICAL_SHOT_TITLE_CHARS];
  u8 trailer[2];
};
static_assert(sizeof(MusicalShotPerformer) == 88, "a performer of the photo");
// 4 + 4 * 88 + 74 for the title + 2 = 432, the length of MusicalSave's shot array. Reordering
// fields keeps this sum but changes how photos already saved are read.
static_assert(sizeof(MusicalShot) == MUSICAL_SHOT_SIZE, "the photo as the save keeps it");

struct MusicalShowParam {
  u32 state;  // 1 once the photo is complete
  MusicalShot *shot;
  MusicalSave *save;
  void *comm;
};

// A show played alone has no link handle, so steps shared by both modes must check the mode before
// relying on comm.
struct MusicalEventWork {
  GSYS *gsys;
  GameData *gameData;
  MusicalLinkWork *link;
  s32 state;
  u8 subState;
  u32 mode;  // 0 single, 1 linked
  PartyVsk *creature;
  SaveControl *save;
  GameCommSys *commSys;
  MusicalProgramData *system;
  void *comm;
  MusicalDressUpParam *dressUp;
  MusicalStageParam *stage;
  MusicalShowParam *show;
  MusicalProgram *program;
  MusicalPerformer *performer;
  MusicalSave *musicalSave;
  u8 entryOrder[MUSICAL_POSITIONS];
  u8 ranking[MUSICAL_POSITIONS];
  u8 ownPos;
  u32 netError;
};

GameEvent *MusicalEvent_Create(GSYS *gsys, GameData *gd, u32 partySlot, u32 mode, MusicalLinkWork *link);
int MusicalEvent_Callback(GameEvent *event, int *seq, void *work);

QJL_StrBuf *MusicalEvent_GetProgramTitle(MusicalEventWork *w, HeapID heap);
u32 MusicalEvent_GetEntryIndex(MusicalEventWork *w, u32 position);
u32 MusicalEvent_GetNpcIndex(MusicalEventWork *w, u32 entries);
u32 MusicalEvent_GetPlayerPos(MusicalEventWork *w);
u32 MusicalEvent_GetTopPropKind(MusicalEventWork *w);
u32 MusicalEvent_GetPoints(MusicalEventWork *w, u32 position);
u32 MusicalEvent_GetMaxPoints(MusicalEventWork *w);
u32 MusicalEvent_GetMinPoints(MusicalEventWork *w);
u32 MusicalEvent_GetPosAtRank(MusicalEventWork *w, u32 rank);
u32 MusicalEvent_GetBestPropKind(MusicalEventWork *w, u32 position);
u32 MusicalEvent_GetOwnerTrainerClass(MusicalEventWork *w, u32 position);
void MusicalEvent_WordSetOwnerName(MusicalEventWork *w, u32 position, QJL_WordSet *set, u32 slot);
void MusicalEvent_WordSetVoskName(MusicalEventWork *w, u32 position, QJL_WordSet *set, u32 slot);
BOOL MusicalEvent_IsNetError(MusicalEventWork *w);
void MusicalEvent_CheckNetError(MusicalEventWork *w);

void MusicalEvent_InitVosk(MusicalEventWork *w);
void MusicalEvent_CreateDressUpParam(MusicalEventWork *w);
void MusicalEvent_SendVosk(MusicalEventWork *w);
void MusicalEvent_SetReceivedProgram(MusicalEventWork *w);
void MusicalEvent_CreateStageParam(MusicalEventWork *w);
void MusicalEvent_AddLikedPropPoints(MusicalEventWork *w);
void MusicalEvent_TakeShot(MusicalEventWork *w);
void MusicalEvent_DrawAudienceGifts(MusicalEventWork *w);
void MusicalEvent_RecordShow(MusicalEventWork *w);
void MusicalEvent_Release(MusicalEventWork *w);

// ---- the musical core's show and link
extern PROC_FUNCTIONS MUSICAL_SHOT_PROC_FUNCTIONS;
void MusComm_SetUp(void *comm, PlayerInfo *info, BoxVsk *creature, GameCommSys *commSys, MusicalProgramData *system,
                   HeapID heap);
BOOL MusComm_AreAllInfoReceived(void *comm);
BOOL MusComm_IsProgramReceived(void *comm);
void MusComm_BeginDataTiming(void *comm, u32 points, u32 npcs);
u32 MusComm_GetProgramPoints(void *comm);
u32 MusComm_GetProgramNpcs(void *comm);
u8 MusComm_GetSelfPos(void *comm);
// Turns an entry into a stage position. The info, creature and musical id getters take an entry,
// but MusComm_GetVoskByPos and MusComm_GetPlayerEquip take a position; where the two differ, a
// mix-up reads another player's data.
u8 MusComm_GetPlayerPos(void *comm, u32 entry);
PlayerInfo *MusComm_GetPlayerInfo(void *comm, u32 entry);
BoxVsk *MusComm_GetPlayerVsk(void *comm, u32 entry);
MusicalPerformer *MusComm_GetVoskByPos(void *comm, u32 position);
u16 *MusComm_GetPlayerMusicalId(void *comm, u32 entry);
u8 MusComm_GetPlayerEquip(void *comm, u32 position, u32 which);
void MusComm_BeginProgramTiming(void *comm);
void MusComm_BeginSendVosk(void *comm, MusicalPerformer *performer);

} // namespace QZ_NS
