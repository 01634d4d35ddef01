// The Wi-Fi club's status record: built from the player's trainer info and
// published; a friend's status matches this player's by fixed pairs. And
// the club's field task: the lobby, then what was chosen there, then the
// lobby again until the player leaves.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/host_services.h"

#include "f/application.h"
#include "f/battle_frontier_app.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/minigame_args.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/wifi_club.h"
#include "f/wifi_user_data.h"
#include "f/ytc_overlays.h"

namespace QZ_NS {

namespace {
// (own status, friend status) pairs that form a match.
constexpr u8 MATCHING_STATUSES[][2] = {{12, 5},  {13, 6},  {14, 7},  {9, 2},   {10, 3},  {11, 4},  {15, 8},
                                       {19, 18}, {21, 20}, {23, 22}, {25, 24}, {27, 26}, {16, 1}};

enum : u32 {
  HEAP_CONNECTION_SETTINGS = 54,
  CONNECTION_SETTINGS_HEAP_SIZE = 262400,
  HEAP_PARENT = 3,
  OVERLAY_MINIGAME_LIBRARY = 114,
  TRAINER_SCORE_EVENT_WIFI_MINIGAME = 50,
  MODE_LOGIN_AND_RETURN = 1,
  MODE_CLUB = 2,
  // This is compared with args->mode, which carries the request into the lobby and the lobby's
  // result back out. The results and the MODE_ values therefore share one number range, and 1 and
  // 2 occur in both.
  LOBBY_RESULT_LOGGED_IN = 10,
};

// The club task's record.
struct WiFiClubTask {
  // Owned by the task and freed together with this record when it ends.
  WifiClubArgs *args;
  u32 state;
  // Null when started through WiFiClub_StartTask, so each write tests it first. Otherwise it must
  // stay valid until the task ends.
  u16 *result;    // the second start form's variable
  u8 levelCap;
  u8 battleForm;  // 0 single, 1 double
  void *child;    // the running activity's record
  // Copied out of the recruiting record before that is freed, because the activity that needs it
  // starts in a later state.
  u32 recruitValue;
};
// With 8-byte pointers the fields end at byte 44 and alignment rounds the size up to 48.
static_assert(sizeof(WiFiClubTask) == 48, "the club task's record");
static_assert(sizeof(WifiClubArgs) == 16, "the lobby's arguments");
static_assert(sizeof(WifiGroupRoomArgs) == 16, "the recruiting record");
static_assert(sizeof(MinigameArgs) == 88, "the minigame record");

// The second minigame reads its flags as two words.
struct WordFlagMinigameArgs {
  // 80 bytes of head put plazaFlag at 80 and voiceChat at 84, which fills the 88 bytes of
  // MinigameArgs exactly.
  u8 head[80];
  u32 plazaFlag;
  u32 voiceChat;
};
static_assert(sizeof(WordFlagMinigameArgs) == sizeof(MinigameArgs), "the second minigame's record");

// The lobby's battle results 1-6: level cap and battle form.
constexpr u8 LOBBY_BATTLES[6][2] = {{50, 0}, {100, 0}, {0, 0}, {50, 1}, {100, 1}, {0, 1}};
// Per activity: the recruiting state, and where an accepted group goes.
constexpr u32 RECRUIT_STATES[WIFI_CLUB_ACTIVITIES] = {12, 18, 22, 26};
// Each value is its recruiting state plus 2, as the state between them waits for the recruiting
// screen: 18 starts it, 19 waits, 20 starts the activity.
constexpr u32 ACTIVITY_STATES[WIFI_CLUB_ACTIVITIES] = {14, 20, 24, 28};

} // namespace

// Per activity, the most members its group takes.
QZ_MACHDATA u8 sGroupRoomMaxMembers[WIFI_CLUB_ACTIVITIES];
QZ_ASSET(QZ_GAME_CODE, "wifi_club_sGroupRoomMaxMembers", sGroupRoomMaxMembers, "u8")

QZ_MACHDATA static ApplicationManagerTemplate sGroupRoomTemplate = {WifiGroupRoom_Init, WifiGroupRoom_Main,
                                                                    WifiGroupRoom_Exit, -1};
// Indexed by the minigame number less one.
QZ_MACHDATA static ApplicationManagerTemplate sMinigameTemplates[3] = {
    {ov115_02260440, ov115_0226048C, ov115_022608E4, 115},
    {ov116_022609B4, ov116_02260CF4, ov116_0226126C, 116},
    {ov117_02260440, ov117_02260474, ov117_022605C0, 117},
};

// Returns null if the allocation fails. Otherwise the caller owns the record and gives it back
// through WiFiClub_FreeStatusData.
WiFiClubStatus *WiFiClub_NewStatusData(const TrainerInfo *info, u32 heapId) {
  WiFiClubStatus *record = (WiFiClubStatus *)Heap_Alloc(heapId, sizeof(WiFiClubStatus));
  if (!record) return nullptr;
  std::memset(record, 0, sizeof *record);
  record->gameCode = (u8)TrainerInfo_GameCode(info);
  record->language = (u8)TrainerInfo_Language(info);
  record->status = WIFI_CLUB_STATUS_CREATED;
  record->appearance = (u8)TrainerInfo_Appearance(info);
  record->gender = (u8)TrainerInfo_Gender(info);
  if (QorvantYTC_SetStatusData(record, sizeof *record) != 1) ErrorHandling_AssertFail();
  return record;
}

void WiFiClub_FreeStatusData(WiFiClubStatus *record) { Heap_Free(record); }

BOOL WiFiClub_FriendStatusMatches(u32 friendIndex) {
  const WiFiClubStatus *statuses = (const WiFiClubStatus *)CommManager_GetWifiWork();
  if (!statuses || friendIndex >= WIFI_CLUB_STATUS_FRIENDS) return FALSE;
  // Entry 0 is the player's own status and friend n sits at n + 1, so friend 0 is read from entry
  // 1.
  const u8 own = statuses[0].status, other = statuses[friendIndex + 1].status;
  // The pairs work in one direction: own 12 with friend 5 matches, own 5 with friend 12 does not.
  for (const auto &pair : MATCHING_STATUSES)
    if (pair[0] == own && pair[1] == other) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- the field task

static void StartRecruiting(FieldSystem *fieldSystem, WiFiClubTask *club, u32 activity) {
  WifiGroupRoomArgs *record = (WifiGroupRoomArgs *)Heap_Alloc(HEAP_FIELD, sizeof(WifiGroupRoomArgs));
  // child is still null here, so after a failed allocation EndRecruiting finds no record and sends
  // the task back to the lobby.
  if (!record) return;
  std::memset(record, 0, sizeof *record);
  record->activity = (u8)activity;
  record->minMembers = 2;
  record->maxMembers = sGroupRoomMaxMembers[activity];
  record->saveData = club->args->saveData;
  club->child = record;
  FieldSystem_StartChildProcess(fieldSystem, &sGroupRoomTemplate, record);
}

// The state after the recruiting screen; the record is freed.
static u32 EndRecruiting(WiFiClubTask *club) {
  WifiGroupRoomArgs *record = (WifiGroupRoomArgs *)club->child;
  club->child = nullptr;
  if (!record) return 1;
  club->recruitValue = record->voiceChat;
  // Worked out before the record is freed. A started group with activity 2 gives state 24, the
  // second minigame; a group that did not start gives 1, which leads back to the lobby.
  const u32 next = record->started == 1 && record->activity < WIFI_CLUB_ACTIVITIES ? ACTIVITY_STATES[record->activity] : 1;
  Heap_Free(record);
  return next;
}

// Minigame 1-3 with the recruiting value as its voice chat flag.
static void StartMinigame(FieldSystem *fieldSystem, WiFiClubTask *club, u32 game) {
  SaveData *save = club->args->saveData;
  GameRecords_IncrementTrainerScore(SaveData_GetGameRecords(save), TRAINER_SCORE_EVENT_WIFI_MINIGAME);
  // Loaded before the allocation is tested. The waiting state unloads the overlay whether or not a
  // record was made, so the two calls stay paired.
  Overlay_LoadByID(OVERLAY_MINIGAME_LIBRARY, OVERLAY_LOAD_NO_INIT_ASYNC);
  MinigameArgs *record = (MinigameArgs *)Heap_Alloc(HEAP_FIELD, sizeof(MinigameArgs));
  if (!record) return;
  std::memset(record, 0, sizeof *record);
  record->saveData = save;
  // The second minigame reads the flag as a 32-bit word at byte 84, so the value is written
  // through its own layout.
  if (game == 2) {
    ((WordFlagMinigameArgs *)(void *)record)->voiceChat = club->recruitValue;
  } else {
    record->voiceChat = (u8)club->recruitValue;
  }
  club->child = record;
  FieldSystem_StartChildProcess(fieldSystem, &sMinigameTemplates[game - 1], record);
}

static void FreeChild(WiFiClubTask *club) {
  if (club->child) Heap_Free(club->child);
  club->child = nullptr;
}

// Each call runs one state and returns FALSE to be called again. The lobby is states 2 and 3, and
// the other activities lead back to it. States 9 to 11 free everything and return TRUE, after
// which club must not be touched.
static BOOL FieldTask_WifiClub(FieldTask *task) {
  FieldSystem *fieldSystem = FieldTask_GetFieldSystem(task);
  WiFiClubTask *club = (WiFiClubTask *)FieldTask_GetEnv(task);
  WifiClubArgs *args = club->args;
  switch (club->state) {
  case 0:
    args->saveData = FieldSystem_GetSaveData(fieldSystem);
    [[fallthrough]];
  case 1:
    // State 0 falls in here and only advances to 1, so the login test runs again on the next call
    // before the lobby opens. A valid login in MODE_LOGIN_AND_RETURN overrides the step with 10
    // and ends the task without a lobby.
    club->state++;
    if (args->mode == MODE_LOGIN_AND_RETURN && WiFiList_HasValidLogin(args->saveData)) {
      club->state = 10;
      if (club->result) *club->result = 0;
    }
    break;
  case 2:
    FieldTask_RunApplication(task, &gWifiClubAppTemplate, args);
    club->state = 3;
    break;
  case 3: {
    if (WiFiList_HasValidLogin(args->saveData)) SystemFlag_SetConnectedToWiFi(SaveData_GetVarsFlags(args->saveData));
    // The lobby has replaced the requested mode with its result.
    const s32 result = args->mode;
    if (result >= 1 && result <= 6) {
      // Result 5 reads row 4: level cap 100, double battle.
      club->levelCap = LOBBY_BATTLES[result - 1][0];
      club->battleForm = LOBBY_BATTLES[result - 1][1];
      club->state = 4;
    } else if (result == 7) {
      club->state = 6;
    } else if (result == (s32)WIFI_CLUB_RESULT_LEAVE) {
      club->state = 9;
    } else if (result == 9) {
      club->state = 8;
    } else if (result == LOBBY_RESULT_LOGGED_IN) {
      // 1 reports a login made in the lobby, while state 1 writes 0 for a login that was already
      // valid.
      if (club->result) *club->result = 1;
      club->state = 11;
    } else if (result == 11) {
      club->state = RECRUIT_STATES[0];
    } else if (result == 12) {
      club->state = 16;
    } else if (result >= 13 && result <= 15) {
      // Result 13 takes entry 1, state 18; result 15 takes entry 3, state 26. Result 11 has taken
      // entry 0 above, and 12 is the facility selector, which has no recruiting.
      club->state = RECRUIT_STATES[result - 12];
    } else {
      // Waiting here would hold the field for good: the player leaves.
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": the Wi-Fi club's lobby gave result %d: leaving\n", (int)result);
      club->state = 9;
    }
    break;
  }
  case 4:
    Encounter_NewVsWiFi(task, args->hostFriend, club->levelCap, club->battleForm);
    club->state = 5;
    break;
  case 5:
  // This goes to 2 and not to 1 because args->mode still holds the lobby's result. Battle result 1
  // equals MODE_LOGIN_AND_RETURN, so state 1 would end the task instead of reopening the lobby.
  case 7: club->state = 2; break;
  case 6:
    sub_0203DDDC(task);
    club->state = 7;
    break;
  case 8:
    // The heap has to exist before the settings application is started with its id.
    Heap_Create(HEAP_PARENT, HEAP_CONNECTION_SETTINGS, CONNECTION_SETTINGS_HEAP_SIZE);
    Overlay_LoadYTCSettingsOverlay();
    YTCSettings_StartApplication(HEAP_CONNECTION_SETTINGS);
    PORT_ResetSystem(0, "FieldTask_WifiClub");
  case 9:
  case 10:
  case 11:
    Heap_Free(args);
    Heap_Free(club);
    return TRUE;
  case 12:
  case 18:
  case 22:
  case 26:
    // The states 12, 18, 22 and 26 become activities 0 to 3, and the increment moves on to the
    // matching waiting state.
    StartRecruiting(fieldSystem, club, club->state == 12 ? 0 : club->state == 18 ? 1 : club->state == 22 ? 2 : 3);
    club->state++;
    break;
  case 13:
  case 19:
  case 23:
  case 27:
    // The screen works on the child record, so it is read and freed only once the application has
    // stopped.
    if (FieldSystem_IsRunningApplication(fieldSystem)) break;
    club->state = EndRecruiting(club);
    break;
  case 14:
    club->child = SkaskandBerrySelectionContext_CreateVoiceChat(fieldSystem, HEAP_FIELD, club->recruitValue);
    club->state = 15;
    break;
  case 16:
    CommSys_SetSendEveryFrame(0);
    club->child = BattleFrontier_LaunchYTCFacilitySelector(fieldSystem, nullptr);
    club->state = 17;
    break;
  case 15:
  case 17:
    if (FieldSystem_IsRunningApplication(fieldSystem)) break;
    FreeChild(club);
    club->state = 2;
    break;
  case 20:
  case 24:
  case 28:
    // State 20 gives game 1, 24 gives 2 and 28 gives 3.
    StartMinigame(fieldSystem, club, (club->state - 16) / 4);
    club->state++;
    break;
  case 21:
  case 25:
  case 29:
    if (FieldSystem_IsRunningApplication(fieldSystem)) break;
    club->state = 2;
    FreeChild(club);
    // Pairs with the load in StartMinigame and comes only after the minigame has stopped running.
    Overlay_UnloadByID(OVERLAY_MINIGAME_LIBRARY);
    break;
  default: return TRUE;
  }
  return FALSE;
}

static void StartClubTask(FieldTask *task, s32 mode, u16 *result) {
  WiFiClubTask *club = (WiFiClubTask *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(WiFiClubTask));
  WifiClubArgs *args = (WifiClubArgs *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(WifiClubArgs));
  // If either allocation fails, the other is released and no task is started; the caller is not
  // told.
  if (!club || !args) {
    if (club) Heap_Free(club);
    if (args) Heap_Free(args);
    return;
  }
  std::memset(club, 0, sizeof *club);
  std::memset(args, 0, sizeof *args);
  args->mode = mode;
  club->args = args;
  club->result = result;
  // From here the task owns both records. If it could not be installed, its ending states will
  // never run, so they are freed here.
  if (!FieldTask_InitCall(task, FieldTask_WifiClub, club)) {
    Heap_Free(args);
    Heap_Free(club);
  }
}

void WiFiClub_StartTask(FieldTask *task) { StartClubTask(task, MODE_CLUB, nullptr); }

// With a valid login the task ends at once and writes 0. Otherwise the lobby opens, and 1 is
// written if it reports a login.
void WiFiClub_StartTaskWithResult(FieldTask *task, u16 *result) { StartClubTask(task, MODE_LOGIN_AND_RETURN, result); }

} // namespace QZ_NS
