// The wireless club rooms: a player hosts a group for a link activity or
// joins one another player hosts nearby. One manager runs at a time; the
// script that started it polls its result.
#pragma once

#include "base/qz_types.h"

#include "f/window.h"

namespace QZ_NS {

struct FieldSystem;
struct ListMenu;
struct ListMenuTemplate;
struct Menu;
struct MessageLoader;
struct String;
struct StringList;
struct StringTemplate;
struct SysTask;
struct TrainerInfo;

enum : u32 {
  COMM_CLUB_STRINGS = 8,
  COMM_CLUB_NET_IDS = 8,
  COMM_CLUB_TYPES = 33,
};

// The club's answer: 0 while it runs.
enum : int {
  COMM_CLUB_RUNNING = 0,
  COMM_CLUB_NO_GROUP = 1,
  COMM_CLUB_GROUP_FORMED = 2,
  COMM_CLUB_COMM_ERROR = 3,
  COMM_CLUB_DIFFERENT_REGULATION = 4,
};

// The host's two-byte answers to a joining player.
enum : u32 { CLUB_ANSWER_ACCEPTED = 2, CLUB_ANSWER_REFUSED = 3, CLUB_ANSWER_REGULATION = 4, CLUB_ANSWER_DISMISSED = 5 };

struct CommClubMan;
typedef void (*CommClubTask)(SysTask *task, CommClubMan *manager);

struct CommClubMan {
  String *strings[COMM_CLUB_STRINGS];  // pairs of message and formatted text
  Window listWindow;
  Window infoWindow;
  Window msgWindow;
  StringTemplate *listTemplate;
  StringTemplate *infoTemplate;
  StringTemplate *msgTemplate;
  ListMenu *list;
  Menu *yesNo;
  StringList *listStrings;
  FieldSystem *fieldSystem;
  CommClubTask task;
  MessageLoader *loader;
  TrainerInfo *player;
  TrainerInfo *other;
  u8 shown[COMM_CLUB_NET_IDS];
  int result;
  u16 chosen;  // the chosen list row, then the chosen host's scan-list place
  u8 expectedMembers;
  u8 type;
  u8 a;
  u8 b;
  u8 printer;
  u8 entrant;
  u8 timer;
  u8 infoShown;
  u8 redraw;
  SysTask *runTask;  // the system task that runs the steps
};

// The manager of the running club, or null.
extern CommClubMan *sCommClubMan;

void CommClub_StartBattleClient(FieldSystem *fieldSystem, u32 type, u32 a, u32 b);
void CommClub_StartBattleServer(FieldSystem *fieldSystem, u32 type, u32 a, u32 b);
int CommClub_CheckWindowOpenClient(void);
int CommClub_CheckWindowOpenServer(void);
void CommClub_PrintChooseJoinMsg(void);

// The manager's operations, shared by the joining and the hosting side.
void CommClubMan_Init(FieldSystem *fieldSystem);
void CommClubMan_Delete(void);
u32 CommClubMan_Regulation(void);
void CommClubMan_Run(SysTask *task, void *manager);
void CommClubMan_SetTask(CommClubTask task);
void CommClubMan_StartRunTask(CommClubMan *manager);
void CommClubMan_PrintMessage(u32 id, BOOL formatted);
void CommClubMan_PrintMessageFastSpeed(u32 id, BOOL formatted);
void CommClubMan_DisplayPersonalTrainerInfo(void);
void CommClubMan_CreateList(const ListMenuTemplate *listTemplate, u8 x, u8 y, u8 width, u8 height, u16 baseTile);
void CommClubMan_DestroyList(SysTask *task, CommClubMan *manager);
void CommClubMan_Disconnect(void);
u32 CommClubMan_MinPlayers(void);
u32 CommClubMan_MaxPlayers(void);
BOOL CommClubMan_Printed(const CommClubMan *manager);
// The yes/no menu opened over the club, and its answer (yes 0, no or B
// -2, none -1); a given answer closes it.
void CommClubMan_OpenYesNo(CommClubMan *manager);
s32 CommClubMan_YesNoAnswer(CommClubMan *manager);
void CommClubMan_CloseYesNo(CommClubMan *manager);
BOOL CommClubMan_NewlyPressedAOrB(void);
void CommClubMan_SetName(CommClubMan *manager, u32 slot, const TrainerInfo *info);
BOOL ov7_0224B4E4(void);

// The steps the hosting side shares with the joining side.
void ov7_0224B08C(CommClubMan *manager);
void ov7_0224B0E8(SysTask *task, CommClubMan *manager);
void ov7_0224B3A8(CommClubMan *manager);
void CommClubTask_DifferentRegulation(SysTask *task, CommClubMan *manager);

// The hosting side, called once the host is connected to itself.
void ov7_0224B4B8(void);
void ov7_0224A53C(CommClubMan *manager);
// A two-player group is complete: the host waits for the start as a
// joining player does.
void ov7_0224B054(CommClubMan *manager);

}  // namespace QZ_NS
