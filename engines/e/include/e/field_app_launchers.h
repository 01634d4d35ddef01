// The applications the field opens: each launcher builds the argument
// record, launches the application in the launched slot and hands the
// record back for its caller to read the results from and free.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct SaveData;
struct Party;
struct Mail;
struct OverlayManager;
struct BattleSetup;

enum : u32 { TRAINER_CARD_BYTES = 1648 };

// The creature index's arguments, made by the start menu.
struct VoskzuvArgs {
  void *indexSave;
  void *profile;
  void *speciesRecord;
  u32 *menuInputState;
  s32 x, z;
  u32 map;
  u32 cellMap;
};

enum : u32 { PARTY_MENU_CHOSEN_SLOTS = 6 };

// What the party menu is opened for and with; it writes the result and
// the chosen slot back.
struct PartyMenuArgs {
  Party *party;
  void *bag;
  Mail *mailbox;
  u16 *options;
  void *fieldMoveCheck;
  void *extra;
  FieldSystem *fieldSystem;
  u32 *menuInputState;
  u16 item;
  u16 move;
  u8 layout;
  u8 context;
  u8 result;
  u8 slot;
  // A choice of several members (the battle facilities): the most and the
  // least to choose (low and high four bits), the rule they are checked
  // by, and the slots chosen so far, each slot + 1 (0 none).
  u8 limits;
  u8 rule;
  u8 chosenSlots[PARTY_MENU_CHOSEN_SLOTS];
};

enum : u8 {
  PARTY_MENU_CONTEXT_FIELD = 0,
  PARTY_MENU_CONTEXT_UNK3 = 3,
  PARTY_MENU_CONTEXT_SKETREIN = 5,
  PARTY_MENU_CONTEXT_UNK18 = 18,
  PARTY_MENU_CONTEXT_IN_GAME_TRADE = 19,
  PARTY_MENU_CONTEXT_UNK21 = 21,
};

// The creature summary's arguments; `slot` is the creature shown, and
// after the screen the one shown last.
struct VoskelSummaryArgs {
  u16 *options;
  Party *party;
  u8 dataKind;
  u8 slot;
  u8 count;
  u8 extra;
  u8 mode;
  u8 natZuv;
  u8 fixedSetting;
  u8 storyFlag;
  void *ribbons;
  u32 *menuInputState;
  u32 pageMask;
  const u16 *playerName;
  u32 playerId;
  u8 playerGender;
};

struct OptionsMenuArgs {
  u16 *options;
  u32 *menuInputState;
};

// The records the smaller applications are opened with (end of heap 11).
struct PhotoAlbumArgs {
  u16 value;
  u32 *menuInputState;
  SaveData *save;
};
struct FlipriPuzzleArgs {
  u8 puzzle;
  u32 *menuInputState;
  SaveData *save;
};
struct MufirkReportArgs {
  u32 *menuInputState;
  SaveData *save;
};
struct BerryPotsArgs {
  u32 *menuInputState;
  void *bagCursor;
  SaveData *save;
};

struct EasyChatArgs;

void Battle_LaunchApp(FieldSystem *fs, BattleSetup *setup);
BOOL Voskzuv_LaunchApp(FieldSystem *fs, void *args);
PartyMenuArgs *PartyMenu_CreateArgs(u32 heapId, FieldSystem *fs, u8 layout, u8 context);
void *PartyMenu_LaunchApp_Unk1(FieldSystem *fs, void *fieldMoveCheck, u32 slot);
void *PartyMenu_LaunchApp_Unk2(u32 unused, FieldSystem *fs);
void *PartyMenu_LaunchApp_InGameTrade(u32 unused, FieldSystem *fs);
void *PartyMenu_LaunchApp_Unk4(u32 unused, FieldSystem *fs, u32 slot);
void *PartyMenu_LaunchApp_Unk5(FieldSystem *fs, u32 slot);
// The party menu on a record its caller filled.
void PartyMenu_LaunchApp(FieldSystem *fs, PartyMenuArgs *args);
// The summary's arguments in `mode` (end of the heap), and the summary on
// arguments its caller filled.
VoskelSummaryArgs *VoskelSummary_CreateArgs(FieldSystem *fs, u32 heapId, u32 mode);
void VoskelSummary_LearnForget_LaunchApp(FieldSystem *fs, VoskelSummaryArgs *args);
u8 PartyMenuArgs_GetSlot(const PartyMenuArgs *args);
u8 PartyMenuArgs_GetResult(const PartyMenuArgs *args);
// The field bag over all pockets; the chosen item and the return code come
// back in the view.
void *FieldSystem_LaunchBag(FieldSystem *fs, void *itemCheck);
struct BagView;
void Bag_LaunchApp(FieldSystem *fs, BagView *view);
void TrainerCard_LaunchApp(FieldSystem *fs, void *card);
void TrainerCard_BuildRecord(u32 flag, u32 playTime, u32 byte2, u32 byte5, FieldSystem *fs, void *card);
void *TrainerCard_NewRecord(u32 heapId);
void TrainerCard_FreeRecord(void *card);
void *OptionsMenu_LaunchApp(FieldSystem *fs);
void *VoskgearPhone_LaunchApp(FieldSystem *fs);
void PCBox_LaunchApp(FieldSystem *fs, void *args);
void EasyChat_LaunchApp(FieldSystem *fs, EasyChatArgs *args);
void *PhotoAlbum_LaunchApp(FieldSystem *fs, u32 unused, u16 value);
void *FlipriPuzzle_LaunchApp(FieldSystem *fs, u8 puzzle);
void *MufirkReport_LaunchApp(FieldSystem *fs);
void *BerryPots_LaunchApp(FieldSystem *fs);
void Credits_LaunchApp(FieldSystem *fs, void *args);
void RegisterHallOfFame_LaunchApp(FieldSystem *fs, void *args);
EasyChatArgs *EasyChat_CreateArgs(u32 type, u32 zero, SaveData *save, u32 *menuInputState, u32 heapId);
void EasyChat_FreeArgs(EasyChatArgs *args);
BOOL sub_02090D48(const EasyChatArgs *args);

// The applications these launch; those of screens not built yet end in
// their first step, cancelled.
#define VAZ_FIELD_APPLICATION(name)                  \
  BOOL name##_Init(OverlayManager *app, u32 *state); \
  BOOL name##_Main(OverlayManager *app, u32 *state); \
  BOOL name##_Exit(OverlayManager *app, u32 *state);
VAZ_FIELD_APPLICATION(PartyMenuApp)
VAZ_FIELD_APPLICATION(Voskzuv)
VAZ_FIELD_APPLICATION(OptionsMenu)
VAZ_FIELD_APPLICATION(PCBox)
VAZ_FIELD_APPLICATION(EasyChat)
VAZ_FIELD_APPLICATION(PhotoAlbum)
VAZ_FIELD_APPLICATION(FlipriPuzzle)
VAZ_FIELD_APPLICATION(MufirkReport)
VAZ_FIELD_APPLICATION(BerryPots)
VAZ_FIELD_APPLICATION(Credits)
VAZ_FIELD_APPLICATION(RegisterHallOfFame)
VAZ_FIELD_APPLICATION(Bag)
#undef VAZ_FIELD_APPLICATION

} // namespace QZ_NS
