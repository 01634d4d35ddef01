// Festival missions in the field: the mission data and texts, the places
// of a mission's glittering spots and people when a zone is entered, the
// hidden-people set-up, and the events that start a mission from the hub
// and show the mission application. Linked machines draw the same places
// from the same seed, so the order of the draws is fixed.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/event_data.h"
#include "m2/heap.h"
#include "m2/link_festival.h"
#include "m2/proc.h"
#include "m2/random.h"
#include "m2/strbuf.h"

namespace QZ_NS {

struct FieldActor;
struct FldActSys;
struct GameData;
struct GameEvent;
struct GameSystem;
struct QJL_MsgData;
struct QJL_WordSet;

enum : u32 {
  FEST_MISSIONS = 55,
  FEST_HEADER_SIZE = 4,
  FEST_RECORD_SIZE = 40,
  FEST_DATA_SIZE = FEST_HEADER_SIZE + FEST_RECORD_SIZE,
  FEST_LEVELS = 4,
  FEST_CANDIDATES = 20,
  FEST_SPOTS = 8,
  FEST_PEOPLE = 4,
  FEST_HISTORY = 6,
  FEST_SPECIES_BYTES = 1280,
  FEST_HOLLOW_PEOPLE = 10,
  FEST_MSG_FILE = 36,
  FEST_TYPE_SPOTS = 4,
  FEST_TYPE_PEOPLE = 5,
};

// The festival's text handle: the mission archive and the mission texts.
struct FestMissionText {
  QJL_ArcTool *archive;
  QJL_MsgData *msg;
};

struct FestSparkleHistory {
  u16 zone;
  u16 count;
  u8 found[FEST_SPOTS];
};

struct FestSparkleWork {
  u16 zone;
  u8 candidateCount;
  u8 chosenCount;
  BGEntity candidates[FEST_CANDIDATES];
  u8 chosen[FEST_SPOTS];
  u16 species[FEST_SPOTS];
  s32 historyCount;
  FestSparkleHistory history[FEST_HISTORY];
};

struct FestPeopleHistory {
  u16 zone;
  u16 count;
  u8 done[FEST_PEOPLE];
};

struct FestPeopleWork {
  LinkFestival *festival;
  u16 zone;
  u8 candidateCount;
  u8 chosenCount;
  BGEntity candidates[FEST_CANDIDATES];
  u8 chosen[FEST_PEOPLE];
  u16 params[FEST_PEOPLE][3];
  FieldActor *actors[FEST_PEOPLE];
  s32 historyCount;
  FestPeopleHistory history[FEST_HISTORY];
  u32 speciesBytes;
  u16 species[FEST_SPECIES_BYTES / 2];
};
static_assert(sizeof(FestSparkleWork) <= FEST_MISSION_WORK_SIZE && sizeof(FestPeopleWork) <= FEST_MISSION_WORK_SIZE,
              "the zone work lives in the festival's mission work");

struct FesMissionHollowPerson {
  u8 place;
  u8 marked;
  u8 one;
  u8 zero;
  u16 species;
  u8 form;
  u8 pad;
};
static_assert(sizeof(FesMissionHollowPerson) == 8, "a hidden person");

// The festival application's parameter.
struct FestivalAppParam {
  GameSystem *system;
  GameData *gameData;
  u32 mode;
  LinkFestival *festival;
  FestMissionConfig *config;
  void *records;
};

// Mission data and texts.
FestMissionText *getTextFileForFestMissions(HeapID heap);
void FestivalText_Free(FestMissionText *text);
void *FestMissionData_LoadHeaders(QJL_ArcTool *archive, HeapID heap);
BOOL FestMissionData_Load(QJL_ArcTool *archive, u32 mission, u8 *out);
u8 *FestMissionData_LoadAll(QJL_ArcTool *archive, HeapID heap);
u8 *FestivalText_LoadAllMissions(FestMissionText *text, HeapID heap);
// A mission for one level from its header and record (archive 289's
// members 0 and 1); a mission number at or above 55, a level above 3 or a
// record past its member leaves the configuration without a mission.
void FestMission_Load(void *archive, u32 mission, u32 level, void *out);
// The same from the two members already read.
BOOL FestMission_FromRecord(const u8 *header, const u8 *record, u32 mission, u32 level, FestMissionConfig *out);
void FestivalText_LoadMission(FestMissionText *text, u32 mission, u32 level, FestMissionConfig *out);
void FestMission_GetMessage(FestMissionText *text, QJL_StrBuf *out, void *config, HeapID heap);
void FestMission_GetResultMessage(FestMissionText *text, QJL_StrBuf *out, void *config, HeapID heap);
void FestMission_SetTargetWord(QJL_WordSet *set, QJL_StrBuf *text, u32 slot, u32 kind, u32 target);

// The places of a mission.
u32 FestMission_GetMissionZone(u32 zone);
void FestMission_InitRand(u32 seed, u32 skip, MATHRandContext32 *rng);
u32 FestMission_RandExcluding(MATHRandContext32 *rng, u32 n, const u8 *list, u32 count);
void FestMission_OnZoneEnter(GameSystem *system, u32 zone);
void FestSparkle_PlaceInZone(FestSparkleWork *work, const FestMissionConfig *config, EventData *ed, u32 zone);
void FesMissionPeople_ChooseInZone(FestPeopleWork *work, const FestMissionConfig *config, EventData *ed, u32 zone);
void FesMissionPeople_PlaceActors(FestPeopleWork *work, const FestMissionConfig *config, FldActSys *actors);

// The people mission's species and person, for the festival gimmick.
void FesMissionPeople_LoadSpecies(QJL_ArcTool *archive, const FestMissionConfig *config, FestPeopleWork *work);
u32 FesMissionPeople_IsOnSale(const FestMissionConfig *config);
u32 FesMissionPeople_GetObjCode(FestPeopleWork *work, const FestMissionConfig *config);
FestPeopleHistory *FesMissionPeople_GetZone(FestPeopleWork *work, u32 zone);
u16 FesMissionPeople_GetAnswer(u32 index);

// The hidden people of one mission kind: the ten records of the gimmick's
// mission work from the mission's seed.
void FesMissionHollow_Setup(FesMissionHollowPerson *records, const FestMissionConfig *config);
BOOL FesMissionHollow_IsActive(const FestMissionConfig *config);

// Events.
GameEvent *EventFestival_Create(GameSystem *system, void *mode);
BOOL EventFestival_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventRotadaMission_Create(GameSystem *system);
BOOL EventRotadaMission_Callback(GameEvent *event, int *seq, void *work);

// ---- services of other units
extern PROC_FUNCTIONS FMISSION_APP_PROC_FUNCTIONS;
void NetWhpipe_SetSearchPaused(BOOL paused);
GameEvent *EventFestMissionStart_Create(GameSystem *system, void *request);
void GimmickRotadaLevels_PlayStartEffect(GameSystem *system);
void GimmickRotadaLevels_PlayLeaveEffect(GameSystem *system);
struct FesGimmick;
u32 FesGimmick_EndMission(FesGimmick *gimmick);
BOOL FesGimmick_IsCurrent(FesGimmick *gimmick, u32 kind);
void DeleteRotadaActor(FesGimmick *gimmick, u32 zone, u32 actorId);

} // namespace QZ_NS
