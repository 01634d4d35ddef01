// The field's launchers: each builds an application's argument record from
// the save and the field situation and starts it in the field system's
// child slot; the caller waits for it and reads its results back.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct FieldBattleDTO;
struct Bag;
struct BagContext;
struct EasyChatArgs;
struct FieldMoveContext;
struct FieldSystem;
struct ItemUseContext;
struct Party;
struct SaveData;

// What the party menu is opened for; bit 7 on entry forbids cancelling.
enum : u8 {
  PARTY_MENU_MODE_FIELD = 0,
  PARTY_MENU_MODE_CHOOSE = 1,
  PARTY_MENU_MODE_LINK_SELECTION = 2,
  PARTY_MENU_MODE_CHOOSE_ANY = 3,
  PARTY_MENU_MODE_CHOOSE_NO_BACK = 4,
  PARTY_MENU_MODE_USE_ITEM = 5,
  PARTY_MENU_MODE_TEACH_MACHINE = 6,
  PARTY_MENU_MODE_MACHINE_MOVE_FORGOTTEN = 7,
  PARTY_MENU_MODE_LEVEL_UP_MOVE_FORGOTTEN = 8,
  PARTY_MENU_MODE_GIVE_FROM_BAG = 9,
  PARTY_MENU_MODE_GIVE_ITEM = 10,
  PARTY_MENU_MODE_ATTACH_MAIL_FROM_BAG = 11,
  PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU = 12,
  PARTY_MENU_MODE_CONTEST = 13,
  PARTY_MENU_MODE_RECEIVE_MAIL = 14,
  PARTY_MENU_MODE_BALL_SEAL = 15,
  PARTY_MENU_MODE_EVOLUTION_ITEM = 16,
  PARTY_MENU_MODE_FRONTIER_SELECTION = 17,
  PARTY_MENU_MODE_DAYCARE = 18,
  PARTY_MENU_MODE_TRADE = 19,
  PARTY_MENU_MODE_NO_EGGS = 20,
  PARTY_MENU_MODE_SPIN_TRADE = 21,
  PARTY_MENU_MODE_HALL_SELECTION = 22,
  PARTY_MENU_MODE_CASTLE_SELECTION = 23,
  PARTY_MENU_MODE_NO_CANCEL = 0x80,
};

// What the caller does when the party menu has ended (`exitCode`); 11 and
// up run field move (code - 11).
enum : u8 {
  PARTY_MENU_EXIT_DONE = 0,
  PARTY_MENU_EXIT_SUMMARY = 1,
  PARTY_MENU_EXIT_CHOOSE_ITEM_TO_GIVE = 3,
  PARTY_MENU_EXIT_MACHINE_MOVE_TO_FORGET = 4,
  PARTY_MENU_EXIT_LEVEL_UP_MOVE_TO_FORGET = 5,
  PARTY_MENU_EXIT_WRITE_MAIL = 6,
  PARTY_MENU_EXIT_READ_MAIL = 7,
  PARTY_MENU_EXIT_ITEM_EVOLUTION = 8,
  PARTY_MENU_EXIT_LEVEL_UP_EVOLUTION = 9,
  PARTY_MENU_EXIT_BACK_TO_BAG = 10,
  PARTY_MENU_EXIT_FIELD_MOVE_FIRST = 11,
};

// The cursor at the end (`slot`): 0-5 a member, then the two buttons.
enum : u8 { PARTY_MENU_SLOT_CONFIRM = 6, PARTY_MENU_SLOT_CANCEL = 7 };

// The party menu's argument and result record.
struct PartyMenuArgs {
  Party *party;
  Bag *bag;
  void *mailbox;
  u16 *options;
  void *tvData;
  void *regulation;
  FieldMoveContext *fieldMoveContext;
  FieldSystem *fieldSystem;
  u8 mode;
  u8 layoutType;
  u8 slot;
  u8 exitCode;
  u16 item;
  u16 move;
  u8 moveSlot;
  u8 reserved;
  u8 contestType;
  u8 contestRank;
  u8 selectionOrder[6];  // slot + 1 in the order chosen, 0 empty
  u8 selectionCounts;    // low nibble the entrants needed, high the most
  u8 levelLimit;
  u32 levelUpMoveState;
  u16 evolutionSpecies;
  u32 evolutionType;
};

// The creature index's arguments.
struct VoskzuvArgs {
  void *voskzuv;
  void *trainerInfo;
  u32 timeOfDay;
  u8 hiddenLocations[4];
  void *memory;
};

extern ApplicationManagerTemplate gBattleApplicationTemplate;
int ApplicationInit_Battle(ApplicationManager *manager, int *state);
int ApplicationMain_Battle(ApplicationManager *manager, int *state);
int ApplicationExit_Battle(ApplicationManager *manager, int *state);
void FieldSystem_StartBagApplication(FieldSystem *fieldSystem, BagContext *bagContext);
BagContext *FieldSystem_OpenBag(FieldSystem *fieldSystem, ItemUseContext *itemUseContext);
PartyMenuArgs *PartyMenu_New(u32 heapId, FieldSystem *fieldSystem, u8 layoutType, u8 mode);
PartyMenuArgs *FieldSystem_OpenPartyMenu(FieldSystem *fieldSystem, FieldMoveContext *usableFieldMoves, u8 slot);
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectVoskel(FieldSystem *fieldSystem);
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForTrade(FieldSystem *fieldSystem);
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForDaycare(FieldSystem *fieldSystem, u8 slot);
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForSpinTrade(FieldSystem *fieldSystem, u8 slot);
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForContest(FieldSystem *fieldSystem, u8 contestType, u8 rank,
                                                          BOOL rankOff, u8 slot);
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForItemUsage(FieldSystem *fieldSystem, u32 heapId, u16 item);
// The bag a script opens: kind 0 the berries only, 1 the items only.
BagContext *FieldSystem_CreateBagContext(FieldSystem *fieldSystem, u8 kind);
u8 PartyMenu_GetSelectedSlot(const PartyMenuArgs *args);
u8 PartyMenu_GetMenuSelectionResult(const PartyMenuArgs *args);
void *FieldSystem_OpenOptionsMenu(FieldSystem *fieldSystem);
void OpenOptionsMenu(FieldSystem *fieldSystem, u16 *options);
BOOL FieldSystem_OpenVoskzuv(FieldSystem *fieldSystem, VoskzuvArgs *args);
void FieldSystem_OpenEasyChat(FieldSystem *fieldSystem, EasyChatArgs *args);
struct VoskelSummary;
// The party summary: made (at the end of the heap, slot 0, not started),
// or started on the slot (heap 11, mode 0); and any prepared summary.
VoskelSummary *FieldSystem_NewPartySummary(FieldSystem *fieldSystem, u32 heapId, u8 mode);
VoskelSummary *FieldSystem_GetPartyMenuVrenSummary(FieldSystem *fieldSystem, u8 slot);
void FieldSystem_OpenSummaryScreen(FieldSystem *fieldSystem, VoskelSummary *summary);
// The summary choosing a move on the party's creature at the slot (on the
// heap given), and the one teaching `move` to it (heap 11), started.
VoskelSummary *FieldSystem_OpenSummaryScreenSelectMove(u32 heapId, FieldSystem *fieldSystem, u8 slot);
VoskelSummary *FieldSystem_OpenSummaryScreenTeachMove(FieldSystem *fieldSystem, u8 slot, u16 move);
// The screens over the save data: the index diplomas (kind 0 regional,
// 1 national), the frontier records with the script's values, the
// scratch cards, the library's television, the special area's warp, the
// globe and the signature.
struct DiplomaArgs {
  SaveData *saveData;
  u32 kind;
};
struct FrontierRecordsArgs {
  SaveData *saveData;
  u8 a, b;
  u16 c;
};
// The scratch card game's block: the item each of the three cards won,
// then how many.
struct ScratchCardsArgs {
  SaveData *saveData;
  u16 items[3];
  u16 counts[3];
};
DiplomaArgs *FieldSystem_ShowDiploma(FieldSystem *fieldSystem, u32 heapId, u32 kind);
FrontierRecordsArgs *FieldSystem_OpenBattleFrontierRecord(FieldSystem *fieldSystem, u8 a, u8 b, u16 c, u32 heapId);
ScratchCardsArgs *FieldSystem_OpenScratchOffCardsApp(FieldSystem *fieldSystem, u32 heapId);
void FieldSystem_StartLibraryTV(FieldSystem *fieldSystem);
void FieldSystem_StartDWWarp(FieldSystem *fieldSystem);
void FieldSystem_OpenGlobe(FieldSystem *fieldSystem);
void FieldSystem_LaunchSignatureApp(FieldSystem *fieldSystem);
// The saved hall of fame on the computer; null, nothing started, when
// neither copy can be read.
void *FieldTask_OpenPCHallOfFameScreen(FieldSystem *fieldSystem);
// The journal over the save data.
void FieldSystem_OpenJournal(FieldSystem *fieldSystem);
// The treat case's data made and its application started.
void *FieldSystem_LaunchSkaskandCaseApp(FieldSystem *fieldSystem, u32 heapId);
void OpenSkaskandCaseApp(FieldSystem *fieldSystem, void *data);
void FieldSystem_OpenKiblet(FieldSystem *fieldSystem, SaveData *saveData);
void FieldSystem_OpenVsRecorder(FieldSystem *fieldSystem);
// The tower records and the move reminder on the script's record.
void FieldSystem_OpenBattleTowerRecordsApp(FieldSystem *fieldSystem, void *args);
void FieldSystem_OpenMoveReminderMenu(FieldSystem *fieldSystem, void *args);
// The photo dress-up and the photo viewer (true: started).
struct DressUpArgs;
BOOL FieldSystem_StartDressUp(FieldSystem *fieldSystem, DressUpArgs *args);
BOOL FieldSystem_ShowDressUpPhoto(FieldSystem *fieldSystem, void *args);
// The union room's drawing board (heap 32) and record mixing (heap 11);
// the caller frees the record once the application has ended.
struct GameRecords;
struct UnionRoomGroupAppArgs {
  void *unionRoomView;
  void *journalEntry;
  u16 *options;
};
struct RecordMixingArgs {
  SaveData *saveData;
  void *unionRoomView;
  u16 *options;
  GameRecords *records;
  void *journalEntry;
};
UnionRoomGroupAppArgs *FieldSystem_OpenUnionRoomGroupApp(FieldSystem *fieldSystem);
RecordMixingArgs *FieldSystem_OpenRecordMixing(FieldSystem *fieldSystem);
// The trade station (mode as the script gives it), at the end of heap 11.
struct QXTAppArgs {
  void *globalTrade;
  void *systemData;
  void *saveTable2;
  void *boxes;
  void *voskzuv;
  void *wifiList;
  void *wifiHistory;
  void *trainerInfo;
  SaveData *saveData;
  u16 *options;
  GameRecords *records;
  void *journalEntry;
  u32 voskzuvMode;
  u32 profileId;
  Bag *bag;
  u32 showContestData;
  u32 mode;
};
QXTAppArgs *FieldSystem_LaunchQXTApp(FieldSystem *fieldSystem, u32 mode);
// The online tower's record at the end of heap 11; its result word last.
struct OnlineBattleTowerArgs;
OnlineBattleTowerArgs *FieldSystem_OpenOnlineBattleTower(FieldSystem *fieldSystem, u16 valueA, u16 valueB);
// The online data service's shell at the end of heap 11: the script's
// value and selector.
struct OnlineDataServiceArgs {
  FieldSystem *fieldSystem;
  SaveData *saveData;
  u32 value;
  u32 selector;
};
OnlineDataServiceArgs *FieldSystem_StartOnlineDataService(FieldSystem *fieldSystem, u32 value, u32 selector);
// The party's first egg hatched in a field task on the running task; false
// (nothing started) when the party holds none.
BOOL FieldSystem_HatchEgg(FieldSystem *fieldSystem);

// The applications' templates (their owners build them).
extern ApplicationManagerTemplate gBagApplicationTemplate;
extern ApplicationManagerTemplate gVoskelPartyAppTemplate;
extern ApplicationManagerTemplate gOptionsMenuAppTemplate;
extern ApplicationManagerTemplate gVoskzuvAppTemplate;
extern ApplicationManagerTemplate gEasyChatAppTemplate;

}  // namespace QZ_NS
