// The field's application launchers: each fills what its screen reads
// from the field system and the save, and hands the record to the caller,
// who reads the results from it after the screen has ended and frees it.
#include "e/bag.h"
#include "e/field_app_launchers.h"

#include <cstring>

#include "base/machine_mem.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/mail.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/services.h"

namespace QZ_NS {

namespace {

// Starts the screens that the field hands over to. One table holds three step functions and an
// overlay id for each screen, and a launcher passes one row of it, with an argument record, to the
// field system. Some launchers build the record on the field's heap, with pointers taken from the
// save and the field system, and return it; others pass on a record the caller made. These values
// are the table's row numbers, so a new screen needs its place in both, in the same order.
enum : u32 {
  APP_BATTLE,
  APP_PARTY_MENU,
  APP_VOSKZUV,
  APP_OPTIONS,
  APP_PC_BOX,
  APP_EASY_CHAT,
  APP_PHOTO_ALBUM,
  APP_FLIPRI_PUZZLE,
  APP_MUFIRK_REPORT,
  APP_BERRY_POTS,
  APP_CREDITS,
  APP_REGISTER_HALL_OF_FAME,
  APP_BAG,
  APP_COUNT,
};

} // namespace

// The screens' step functions are fixed here; their overlay ids come from
// the ROM.
QZ_MACHDATA OverlayManagerTemplate sFieldApplications[APP_COUNT] = {
    {Battle_Init, Battle_Main, Battle_Exit, -1},
    {PartyMenuApp_Init, PartyMenuApp_Main, PartyMenuApp_Exit, -1},
    {Voskzuv_Init, Voskzuv_Main, Voskzuv_Exit, -1},
    {OptionsMenu_Init, OptionsMenu_Main, OptionsMenu_Exit, -1},
    {PCBox_Init, PCBox_Main, PCBox_Exit, -1},
    {EasyChat_Init, EasyChat_Main, EasyChat_Exit, -1},
    {PhotoAlbum_Init, PhotoAlbum_Main, PhotoAlbum_Exit, -1},
    {FlipriPuzzle_Init, FlipriPuzzle_Main, FlipriPuzzle_Exit, -1},
    {MufirkReport_Init, MufirkReport_Main, MufirkReport_Exit, -1},
    {BerryPots_Init, BerryPots_Main, BerryPots_Exit, -1},
    {Credits_Init, Credits_Main, Credits_Exit, -1},
    {RegisterHallOfFame_Init, RegisterHallOfFame_Main, RegisterHallOfFame_Exit, -1},
    {Bag_Init, Bag_Main, Bag_Exit, -1},
};
VAZ_ROM_TABLE("field_app_launchers_sFieldApplications", sFieldApplications, "ptr*3,u32")

// The field bag's pockets, in the order it shows them, ended by no pocket.
QZ_MACHDATA u8 sAllPockets[BAG_POCKETS + 1];
VAZ_ROM_TABLE("field_app_launchers_sAllPockets", sAllPockets, "u8")

namespace {

// The value is used as an index without a check, so it has to be one of the APP_ values below
// APP_COUNT.
void Launch(FieldSystem *fs, u32 app, void *args) { FieldSystem_LaunchApplication(fs, &sFieldApplications[app], args); }

// A cleared record from the end of the field's heap.
template <typename T> T *ClearedAtEnd() {
  T *args = static_cast<T *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(T)));
  // Fields that a launcher does not set therefore read as zero when the screen starts.
  std::memset(args, 0, sizeof *args);
  return args;
}

// Serves the launches that need no more than a context and a starting slot, with layout 0. The
// slot is cut to a byte, so 256 would become 0.
void *LaunchPartyMenu(FieldSystem *fs, u8 context, u32 slot) {
  PartyMenuArgs *args = PartyMenu_CreateArgs(HEAP_FIELD, fs, 0, context);
  args->slot = (u8)slot;
  Launch(fs, APP_PARTY_MENU, args);
  return args;
}

} // namespace

// The battle's init and exit steps have nothing to do and return TRUE at once. The work is in
// Battle_Run, which the main step calls with the state word.
BOOL Battle_Init(OverlayManager *, u32 *) { return TRUE; }
BOOL Battle_Main(OverlayManager *app, u32 *state) { return Battle_Run(app, state); }
BOOL Battle_Exit(OverlayManager *, u32 *) { return TRUE; }
void Battle_LaunchApp(FieldSystem *fs, BattleSetup *setup) { Launch(fs, APP_BATTLE, setup); }

// Fills in what the party menu launches here have in common. The slot, the result and the field
// move check stay zero, so a launcher sets what it needs before the screen starts. The record
// belongs to the caller.
PartyMenuArgs *PartyMenu_CreateArgs(u32 heapId, FieldSystem *fs, u8 layout, u8 context) {
  PartyMenuArgs *args = static_cast<PartyMenuArgs *>(Heap_Alloc(heapId, sizeof(PartyMenuArgs)));
  std::memset(args, 0, sizeof *args);
  args->party = SaveArray_Party_Get(fs->saveData);
  args->bag = Save_Bag_Get(fs->saveData);
  args->mailbox = Save_Mailbox_Get(fs->saveData);
  args->options = Save_PlayerData_GetOptionsAddr(fs->saveData);
  args->layout = layout;
  args->context = context;
  args->fieldSystem = fs;
  // Points into the field system itself, so what the menu writes there is still present after the
  // record is freed.
  args->menuInputState = &fs->menuInputState;
  return args;
}

// Builds the record itself because the field move check has to be in place before the launch, and
// LaunchPartyMenu has no way to pass it.
void *PartyMenu_LaunchApp_Unk1(FieldSystem *fs, void *fieldMoveCheck, u32 slot) {
  PartyMenuArgs *args = PartyMenu_CreateArgs(HEAP_FIELD, fs, 0, PARTY_MENU_CONTEXT_FIELD);
  args->fieldMoveCheck = fieldMoveCheck;
  args->slot = (u8)slot;
  Launch(fs, APP_PARTY_MENU, args);
  return args;
}
// The first argument is not read; the record comes from the field's heap whatever is passed.
void *PartyMenu_LaunchApp_Unk2(u32, FieldSystem *fs) { return LaunchPartyMenu(fs, PARTY_MENU_CONTEXT_UNK3, 0); }
void *PartyMenu_LaunchApp_InGameTrade(u32, FieldSystem *fs) {
  return LaunchPartyMenu(fs, PARTY_MENU_CONTEXT_IN_GAME_TRADE, 0);
}
void *PartyMenu_LaunchApp_Unk4(u32, FieldSystem *fs, u32 slot) {
  return LaunchPartyMenu(fs, PARTY_MENU_CONTEXT_UNK18, slot);
}
void *PartyMenu_LaunchApp_Unk5(FieldSystem *fs, u32 slot) { return LaunchPartyMenu(fs, PARTY_MENU_CONTEXT_UNK21, slot); }
// Until the screen changes it, this is the starting slot that the launcher stored.
u8 PartyMenuArgs_GetSlot(const PartyMenuArgs *args) { return args->slot; }
// Reads as zero until the screen writes a result, because the record is cleared when it is made.
u8 PartyMenuArgs_GetResult(const PartyMenuArgs *args) { return args->result; }

// The TRUE is fixed and says nothing about how the launch went.
BOOL Voskzuv_LaunchApp(FieldSystem *fs, void *args) {
  Launch(fs, APP_VOSKZUV, args);
  return TRUE;
}

void *OptionsMenu_LaunchApp(FieldSystem *fs) {
  OptionsMenuArgs *args = static_cast<OptionsMenuArgs *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(OptionsMenuArgs)));
  args->options = Save_PlayerData_GetOptionsAddr(fs->saveData);
  args->menuInputState = &fs->menuInputState;
  Launch(fs, APP_OPTIONS, args);
  return args;
}

// For the launchers that take a ready record, the caller's pointer is passed on as it is, so the
// record has to stay allocated until the screen has ended.
void PCBox_LaunchApp(FieldSystem *fs, void *args) { Launch(fs, APP_PC_BOX, args); }
void EasyChat_LaunchApp(FieldSystem *fs, EasyChatArgs *args) { Launch(fs, APP_EASY_CHAT, args); }
void Credits_LaunchApp(FieldSystem *fs, void *args) { Launch(fs, APP_CREDITS, args); }
void RegisterHallOfFame_LaunchApp(FieldSystem *fs, void *args) { Launch(fs, APP_REGISTER_HALL_OF_FAME, args); }

void PartyMenu_LaunchApp(FieldSystem *fs, PartyMenuArgs *args) { Launch(fs, APP_PARTY_MENU, args); }

void Bag_LaunchApp(FieldSystem *fs, BagView *view) { Launch(fs, APP_BAG, view); }

// Builds the bag's view step by step and launches it last, once all its settings are in place. The
// view is returned for the caller to read and free.
void *FieldSystem_LaunchBag(FieldSystem *fs, void *itemCheck) {
  BagView *view = Bag_CreateView(Save_Bag_Get(fs->saveData), sAllPockets, HEAP_FIELD);
  // Without a view no screen is launched, so a caller that gets null must not wait for one to end.
  if (!view) return nullptr;
  // The cursor is the field system's own and not part of the view, so it outlives this visit to
  // the bag.
  BagView_Init(view, fs->saveData, 0, static_cast<BagCursor *>(fs->bagCursor), &fs->menuInputState);
  BagView_SetMapLoadType(view, (u16)fs->mapLoadMode);
  // The avatar can be missing, and the state is read after that test; the view is then left
  // without the bike setting.
  if (fs->playerAvatar && PlayerAvatar_GetState(fs->playerAvatar) == PLAYER_STATE_CYCLING) BagView_SetOnBike(view);
  BagView_SetCheckUseData(view, itemCheck);
  Bag_LaunchApp(fs, view);
  return view;
}

// The unnamed second number is not read; the value the screen gets is the third argument.
void *PhotoAlbum_LaunchApp(FieldSystem *fs, u32, u16 value) {
  PhotoAlbumArgs *args = ClearedAtEnd<PhotoAlbumArgs>();
  args->value = value;
  args->menuInputState = &fs->menuInputState;
  args->save = fs->saveData;
  Launch(fs, APP_PHOTO_ALBUM, args);
  return args;
}

void *FlipriPuzzle_LaunchApp(FieldSystem *fs, u8 puzzle) {
  // The record comes back cleared, so the puzzle number and the two pointers are all the screen is
  // given.
  FlipriPuzzleArgs *args = ClearedAtEnd<FlipriPuzzleArgs>();
  args->puzzle = puzzle;
  args->menuInputState = &fs->menuInputState;
  args->save = fs->saveData;
  Launch(fs, APP_FLIPRI_PUZZLE, args);
  return args;
}

void *MufirkReport_LaunchApp(FieldSystem *fs) {
  MufirkReportArgs *args = ClearedAtEnd<MufirkReportArgs>();
  args->menuInputState = &fs->menuInputState;
  args->save = fs->saveData;
  Launch(fs, APP_MUFIRK_REPORT, args);
  return args;
}

// Hands over the field's bag cursor as well, the same one that FieldSystem_LaunchBag gives to its
// view.
void *BerryPots_LaunchApp(FieldSystem *fs) {
  BerryPotsArgs *args = ClearedAtEnd<BerryPotsArgs>();
  args->menuInputState = &fs->menuInputState;
  args->bagCursor = fs->bagCursor;
  args->save = fs->saveData;
  Launch(fs, APP_BERRY_POTS, args);
  return args;
}

} // namespace QZ_NS
