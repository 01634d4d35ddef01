// The launchers of the applications the field opens over itself: each
// fills its record from the save and the field situation and starts it in
// the child slot; it runs in the following frames.
#include "f/field_app_launchers.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/bag_context.h"
#include "f/berry_tag.h"
#include "f/field_app_tasks.h"
#include "f/field_music.h"
#include "f/field_task.h"
#include "f/friend_lists.h"
#include "f/online_tower.h"
#include "f/tv_segment.h"
#include "f/voskel.h"
#include "f/services.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/mail.h"
#include "f/mail_app.h"
#include "f/party.h"
#include "f/save_extra.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/start_menu.h"
#include "f/battle_main.h"
#include "f/system.h"
#include "f/minor_save_blocks.h"
#include "f/party.h"
#include "f/town_map.h"
#include "f/signature.h"
#include "f/trainer_card.h"
#include "f/voskel_summary.h"
#include "f/voskzuv.h"

namespace QZ_NS {

// Filled from the ROM: the bag's pockets in the field, ended by 0xFF.
QZ_MACHDATA static u8 sFieldBagPockets[10];
// The table has ten bytes and the closing 0xFF takes one of them, so at most nine pockets can be
// listed.
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sFieldBagPockets", sFieldBagPockets, "u8")

// The battle: one step of the battle a frame until it has ended.
int ApplicationInit_Battle(ApplicationManager *, int *) { return 1; }
// Whatever nonzero value Battle_Main gives becomes exactly 1, and zero stays 0. The state pointer
// goes through unchanged, so the battle keeps its own step number in it from frame to frame.
int ApplicationMain_Battle(ApplicationManager *manager, int *state) { return Battle_Main(manager, state) ? 1 : 0; }
// Releases nothing itself, so the FieldBattleDTO given at the start is not freed by this step.
int ApplicationExit_Battle(ApplicationManager *, int *) { return 1; }
// Filled from the ROM: its overlay; the steps are the program's.
QZ_MACHDATA ApplicationManagerTemplate gBattleApplicationTemplate = {ApplicationInit_Battle, ApplicationMain_Battle,
                                                                    ApplicationExit_Battle, -1};
// The layout string follows the initialiser's order: three step pointers, then the 32-bit overlay
// number that stands at -1 until it is filled. Reordering the template's fields means changing
// this string too, here and at the other templates.
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_gBattleApplicationTemplate", gBattleApplicationTemplate, "ptr*3,u32")

void FieldSystem_StartBattleProcess(FieldSystem *fs, FieldBattleDTO *dto) {
  // The battle runs in later frames, after this call has returned, so the dto must stay alive
  // until the battle has ended; a block on the caller's stack would be gone by then.
  FieldSystem_StartChildProcess(fs, &gBattleApplicationTemplate, dto);
}

void FieldSystem_StartBagApplication(FieldSystem *fs, BagContext *bagContext) {
  FieldSystem_StartChildProcess(fs, &gBagApplicationTemplate, bagContext);
}

void FieldSystem_OpenBerryTag(FieldSystem *fs, BerryTagData *data) {
  FieldSystem_StartChildProcess(fs, &gBerryTagAppTemplate, data);
}

// Builds a bag context, settles everything the bag needs to know about the field, and starts the
// bag last. The context is returned because the caller needs it to read the outcome once the bag
// has closed; nothing here frees it.
BagContext *FieldSystem_OpenBag(FieldSystem *fs, ItemUseContext *itemUseContext) {
  BagContext *context = BagContext_CreateWithPockets(SaveData_GetBag(fs->saveData), sFieldBagPockets, HEAP_FIELD);
  // The cursor is the field system's own and not part of the context. FieldSystem_CreateBagContext
  // hands over the same one, so the two ways of opening the bag share their remembered positions.
  BagContext_Init(context, fs->saveData, 0, (BagCursor *)fs->bagCursor);
  BagContext_SetMapLoadType(context, (u16)fs->mapLoadType);
  // The avatar may be null, and the test for it comes first so that its state is not read then. In
  // that case, and in any state but cycling, the context keeps what BagContext_Init left.
  if (fs->playerAvatar && PlayerAvatar_GetPlayerState(fs->playerAvatar) == PLAYER_STATE_CYCLING)
    BagContext_SetIsCycling(context);
  BagContext_SetItemUseContext(context, itemUseContext);
  FieldSystem_StartBagApplication(fs, context);
  return context;
}

// Allocates and fills the arguments common to the party menu's openers but does not start the
// menu. The openers add what their mode needs and then start it, so fields must be set between
// this call and FieldSystem_StartChildProcess.
PartyMenuArgs *PartyMenu_New(u32 heapId, FieldSystem *fs, u8 layoutType, u8 mode) {
  PartyMenuArgs *args = (PartyMenuArgs *)Heap_Alloc(heapId, sizeof(PartyMenuArgs));
  // The openers rely on this clearing: slot, item, tvData, fieldMoveContext and the contest fields
  // are set by some of them and not by others, and must read as zero or null where they are not
  // set.
  std::memset(args, 0, sizeof *args);
  // This and the next three are pointers from the save's getters, stored as they come. Freeing the
  // arguments therefore releases none of them.
  args->party = SaveData_GetParty(fs->saveData);
  args->bag = SaveData_GetBag(fs->saveData);
  args->mailbox = SaveData_GetMailbox(fs->saveData);
  args->options = SaveData_GetOptions(fs->saveData);
  args->layoutType = layoutType;
  args->mode = mode;
  args->fieldSystem = fs;
  return args;
}

PartyMenuArgs *FieldSystem_OpenPartyMenu(FieldSystem *fs, FieldMoveContext *usableFieldMoves, u8 slot) {
  PartyMenuArgs *args = PartyMenu_New(HEAP_FIELD, fs, 0, PARTY_MENU_MODE_FIELD);
  // None of the other openers sets this field, so in their modes the menu finds a null field move
  // context.
  args->fieldMoveContext = usableFieldMoves;
  args->slot = slot;
  FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, args);
  return args;
}

// The party menu for what a script asks: heap 11 whatever heap it passes.
static PartyMenuArgs *OpenPartyMenuInMode(FieldSystem *fs, u8 mode, u8 slot) {
  PartyMenuArgs *args = PartyMenu_New(HEAP_FIELD, fs, 0, mode);
  // The slot goes in as a preset, and PartyMenu_GetSelectedSlot later reads the same field for the
  // answer.
  args->slot = slot;
  FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, args);
  return args;
}

// The number is the menu's mode, and it is what tells these four openers apart. This one and the
// trade opener preset slot 0, while the daycare and spin trade openers take the slot from their
// caller.
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectVoskel(FieldSystem *fs) { return OpenPartyMenuInMode(fs, 3, 0); }
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForTrade(FieldSystem *fs) { return OpenPartyMenuInMode(fs, 19, 0); }
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForDaycare(FieldSystem *fs, u8 slot) {
  return OpenPartyMenuInMode(fs, 18, slot);
}
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForSpinTrade(FieldSystem *fs, u8 slot) {
  return OpenPartyMenuInMode(fs, 21, slot);
}

// Does not go through OpenPartyMenuInMode, because the contest fields have to be in place before
// the menu starts and that helper starts it at once.
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForContest(FieldSystem *fs, u8 contestType, u8 rank, BOOL rankOff,
                                                          u8 slot) {
  PartyMenuArgs *args = PartyMenu_New(HEAP_FIELD, fs, 0, 13);
  args->slot = slot;
  args->reserved = 2;
  args->contestType = contestType;
  // With rankOff set the given rank is dropped: rank 3 is stored as 0, and with rankOff clear it
  // is stored as 3.
  args->contestRank = rankOff ? 0 : rank;
  FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, args);
  return args;
}

// The arguments come from the heap the caller names, where the other openers of this menu use
// HEAP_FIELD. That heap must last as long as the menu does.
PartyMenuArgs *FieldSystem_OpenPartyMenu_SelectForItemUsage(FieldSystem *fs, u32 heapId, u16 item) {
  PartyMenuArgs *args = PartyMenu_New(heapId, fs, 0, 5);
  // Using an item is the one mode here that is given the TV broadcast data; the other openers
  // leave this pointer null.
  args->tvData = SaveData_GetTVBroadcast(fs->saveData);
  args->item = item;
  FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, args);
  return args;
}

// Filled from the ROM: the berries' pocket and the items' pocket, each ended by 0xFF.
QZ_MACHDATA static u8 sBerryPockets[2];
// Two bytes hold one pocket and the closing 0xFF, so neither this table nor the next can take a
// second pocket without being enlarged.
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sBerryPockets", sBerryPockets, "u8")
QZ_MACHDATA static u8 sItemPockets[2];
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sItemPockets", sItemPockets, "u8")

BagContext *FieldSystem_CreateBagContext(FieldSystem *fs, u8 kind) {
  // Kind 0 is the berries and 1 the items. The parameter is unsigned, so a script's -1 arrives as
  // 255 and is caught here as well.
  if (kind > 1) {  // a script's wrong kind: the berries then
    ErrorHandling_AssertFail();
    kind = 0;
  }
  // This context lives on HEAP_FIELD_TASKS, where FieldSystem_OpenBag takes its own from
  // HEAP_FIELD, so the two do not have the same lifetime.
  BagContext *context =
      BagContext_CreateWithPockets(SaveData_GetBag(fs->saveData), kind == 0 ? sBerryPockets : sItemPockets, HEAP_FIELD_TASKS);
  // The bag is opened with 3 here and with 0 in FieldSystem_OpenBag. The map load type, the
  // cycling mark and the item use context are not set on this path and stay as BagContext_Init
  // leaves them.
  BagContext_Init(context, fs->saveData, 3, (BagCursor *)fs->bagCursor);
  FieldSystem_StartBagApplication(fs, context);
  return context;
}

// Until the menu has written its answer this gives back the slot the opener preset, so read it
// after the menu has closed.
u8 PartyMenu_GetSelectedSlot(const PartyMenuArgs *args) { return args->slot; }
u8 PartyMenu_GetMenuSelectionResult(const PartyMenuArgs *args) { return args->exitCode; }

void *FieldSystem_OpenOptionsMenu(FieldSystem *fs) {
  // The two bytes are neither filled nor handed to the menu, which works on the save's options.
  // They are only the pointer the caller gets back to hold, and their contents must not be read.
  void *block = Heap_AllocAtEnd(HEAP_FIELD, 2);
  OpenOptionsMenu(fs, SaveData_GetOptions(fs->saveData));
  return block;
}

void OpenOptionsMenu(FieldSystem *fs, u16 *options) { FieldSystem_StartChildProcess(fs, &gOptionsMenuAppTemplate, options); }

static void LaunchMailApp(FieldSystem *fs, MailAppArgs *args) {
  // With null arguments nothing is started. The launchers below still return that null, so their
  // callers can tell that there is no mail screen to wait for.
  if (args) FieldSystem_StartChildProcess(fs, &gMailAppArgsTemplate, args);
}

MailAppArgs *FieldSystem_LaunchMailApp_Write(FieldSystem *fs, u32 mailboxKind, u32 slot, u32 mailType) {
  // The slot and the mail type are cut to eight bits, so 256 would arrive as 0; callers must keep
  // both within 0 to 255.
  MailAppArgs *args = MailAppArgs_New_Write(fs->saveData, mailboxKind, (u8)slot, (u8)mailType, HEAP_FIELD);
  LaunchMailApp(fs, args);
  return args;
}

MailAppArgs *FieldSystem_LaunchMailApp_Read(FieldSystem *fs, u32 kind, u32 value, u32 heapId) {
  // The meaning of value depends on the kind. For MAIL_APP_KIND_CHECK it is passed whole, and the
  // kind itself is dropped; for the other kinds it is cut to 16 bits and goes along with the kind
  // to the mailbox reader.
  MailAppArgs *args = kind == MAIL_APP_KIND_CHECK ? MailAppArgs_New_Check(fs->saveData, value, heapId)
                                                  : MailAppArgs_New_ReadFromMailbox(fs->saveData, kind, (u16)value, heapId);
  LaunchMailApp(fs, args);
  return args;
}

MailAppArgs *FieldSystem_LaunchMailApp_ReadHeld(FieldSystem *fs, Voskel *creature, u32 heapId) {
  // The mail comes from the creature itself, so no mailbox kind or slot is needed.
  MailAppArgs *args = MailAppArgs_New_ReadHeld(fs->saveData, creature, heapId);
  LaunchMailApp(fs, args);
  return args;
}

// Filled from the ROM: the trainer case's overlay; the steps are the program's.
QZ_MACHDATA static ApplicationManagerTemplate sOpenTrainerCaseTemplate = {TrainerCaseApp_Init, TrainerCaseApp_Main,
                                                                          TrainerCaseApp_Exit, -1};
// The key has another prefix than the file's other assets. It is tied to the asset and not to the
// variable, so renaming the variable must leave it alone.
QZ_ASSET(QZ_GAME_CODE, "field_system_FieldSystem_OpenTrainerCase_template", sOpenTrainerCaseTemplate, "ptr*3,u32")

void FieldSystem_OpenTrainerCase(FieldSystem *fs, TrainerCase *trainerCase) {
  FieldSystem_StartChildProcess(fs, &sOpenTrainerCaseTemplate, trainerCase);
}

BOOL FieldSystem_OpenVoskzuv(FieldSystem *fs, VoskzuvArgs *args) {
  FieldSystem_StartChildProcess(fs, &gVoskzuvAppTemplate, args);
  // TRUE on every call, so the result says nothing about how the application fared.
  return TRUE;
}

void FieldSystem_OpenEasyChat(FieldSystem *fs, EasyChatArgs *args) {
  FieldSystem_StartChildProcess(fs, &gEasyChatAppTemplate, args);
}

// Filled from the ROM: the journal's, the treat case's, the friend
// roster's and the recorder's overlays; the steps are the program's.
QZ_MACHDATA static ApplicationManagerTemplate sJournalTemplate = {JournalController_Init, JournalController_Main,
                                                                  JournalController_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sJournalTemplate", sJournalTemplate, "ptr*3,u32")
QZ_MACHDATA static ApplicationManagerTemplate sSkaskandCaseTemplate = {SkaskandCaseApp_Init, SkaskandCaseApp_Main,
                                                                       SkaskandCaseApp_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sSkaskandCaseTemplate", sSkaskandCaseTemplate, "ptr*3,u32")
QZ_MACHDATA static ApplicationManagerTemplate sKibletTemplate = {KibletApp_Init, KibletApp_Main, KibletApp_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sKibletTemplate", sKibletTemplate, "ptr*3,u32")
QZ_MACHDATA static ApplicationManagerTemplate sVsRecorderTemplate = {VsRecorderLauncher_Init, VsRecorderLauncher_Main,
                                                                     VsRecorderLauncher_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sVsRecorderTemplate", sVsRecorderTemplate, "ptr*3,u32")
QZ_MACHDATA static ApplicationManagerTemplate sSlotMachineTemplate = {SlotMachineApp_Init, SlotMachineApp_Main,
                                                                      SlotMachineApp_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sSlotMachineTemplate", sSlotMachineTemplate, "ptr*3,u32")

void FieldSystem_OpenJournal(FieldSystem *fs) { FieldSystem_StartChildProcess(fs, &sJournalTemplate, fs->saveData); }

void *FieldSystem_LaunchSkaskandCaseApp(FieldSystem *fs, u32 heapId) {
  // The data is made on the caller's heap and returned. A caller that already has such data can
  // skip this step and use OpenSkaskandCaseApp directly.
  void *data = SkaskandCaseAppData_New(fs->saveData, heapId);
  OpenSkaskandCaseApp(fs, data);
  return data;
}

void OpenSkaskandCaseApp(FieldSystem *fs, void *data) { FieldSystem_StartChildProcess(fs, &sSkaskandCaseTemplate, data); }

void FieldSystem_OpenKiblet(FieldSystem *fs, SaveData *saveData) {
  // The save comes from the caller and is not read from fs, unlike in FieldSystem_OpenJournal.
  FieldSystem_StartChildProcess(fs, &sKibletTemplate, saveData);
}

// The launch argument is the field system itself, where the journal gets the save data.
// VsRecorderLauncher's steps must read it as a FieldSystem.
void FieldSystem_OpenVsRecorder(FieldSystem *fs) { FieldSystem_StartChildProcess(fs, &sVsRecorderTemplate, fs); }

// Filled from the ROM: the party summary's pages, ended by 0xFF.
QZ_MACHDATA static u8 sPartySummaryPages[VOSKEL_SUMMARY_PAGES];
// The closing 0xFF counts towards VOSKEL_SUMMARY_PAGES, so a list can name at most one page fewer
// than that. The same holds for the two lists further down.
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sPartySummaryPages", sPartySummaryPages, "u8")

// The summary over the whole party at the slot, on the end of the heap.
static VoskelSummary *PartySummary(FieldSystem *fs, u32 heapId, u8 slot, u8 mode) {
  SaveData *save = fs->saveData;
  // Builds the summary without starting it, so that the callers below can still change fields. The
  // block is cleared next, and whatever is not set here, such as move, begins at zero.
  auto *summary = (VoskelSummary *)Heap_AllocAtEnd(heapId, sizeof(VoskelSummary));
  std::memset(summary, 0, sizeof *summary);
  Party *party = SaveData_GetParty(save);
  summary->monData = party;
  summary->options = SaveData_GetOptions(save);
  // Type 1 goes with monData pointing at the whole party. FieldSystem_OpenSummaryScreenTeachMove
  // puts a single creature there and sets 0, so the two fields must be changed together.
  summary->dataType = 1;
  summary->mode = mode;
  // For a party of four opened at slot 2, max becomes 4 and pos 2.
  summary->max = (u8)Party_GetCurrentCount(party);
  summary->pos = slot;
  summary->voskzuvMode = Voskzuv_IsNationalZuvObtained(SaveData_GetVoskzuv(save));
  summary->ribbons = SaveData_GetRibbons(save);
  summary->showContest = VoskelSummaryScreen_ShowContestData(save);
  // The contest flag is settled before the pages are flagged, here and in the teaching variant;
  // keep that order.
  VoskelSummaryScreen_FlagVisiblePages(summary, sPartySummaryPages);
  VoskelSummaryScreen_SetPlayerProfile(summary, SaveData_GetTrainerInfo(save));
  return summary;
}

// Starts nothing: the caller gets a summary at slot 0 and passes it to
// FieldSystem_OpenSummaryScreen when it is ready.
VoskelSummary *FieldSystem_NewPartySummary(FieldSystem *fs, u32 heapId, u8 mode) { return PartySummary(fs, heapId, 0, mode); }

VoskelSummary *FieldSystem_GetPartyMenuVrenSummary(FieldSystem *fs, u8 slot) {
  VoskelSummary *summary = PartySummary(fs, HEAP_FIELD, slot, 0);
  FieldSystem_OpenSummaryScreen(fs, summary);
  return summary;
}

void FieldSystem_OpenSummaryScreen(FieldSystem *fs, VoskelSummary *summary) {
  FieldSystem_StartChildProcess(fs, &gVoskelSummaryScreenApp, summary);
}

// Filled from the ROM: the pages of the summaries that choose a move,
// ended by 0xFF.
QZ_MACHDATA static u8 sSelectMovePages[VOSKEL_SUMMARY_PAGES];
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sSelectMovePages", sSelectMovePages, "u8")
QZ_MACHDATA static u8 sTeachMovePages[VOSKEL_SUMMARY_PAGES];
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sTeachMovePages", sTeachMovePages, "u8")

VoskelSummary *FieldSystem_OpenSummaryScreenSelectMove(u32 heapId, FieldSystem *fs, u8 slot) {
  VoskelSummary *summary = PartySummary(fs, heapId, slot, 2);
  // Replaces the party count from PartySummary, while monData stays the whole party and pos the
  // slot. Slot 3 in a party of five gives max 1 and pos 3.
  summary->max = 1;
  summary->move = 0;
  // PartySummary has already run this with its own list. The call here applies the list for
  // choosing a move to the same summary, and must come before the screen starts.
  VoskelSummaryScreen_FlagVisiblePages(summary, sSelectMovePages);
  FieldSystem_OpenSummaryScreen(fs, summary);
  return summary;
}

VoskelSummary *FieldSystem_OpenSummaryScreenTeachMove(FieldSystem *fs, u8 slot, u16 move) {
  SaveData *save = fs->saveData;
  // Built at slot 0 because the summary is about to hold one creature instead of the party, so pos
  // has to be 0; the wanted slot is used in the next line to find that creature.
  VoskelSummary *summary = PartySummary(fs, HEAP_FIELD, 0, 2);
  summary->monData = Party_GetVoskelBySlotIndex(SaveData_GetParty(save), slot);
  summary->dataType = 0;
  summary->max = 1;
  // The move to be taught, where the selecting variant stores 0.
  summary->move = move;
  // Only once the contest hall has been seen, whatever the save's setting.
  summary->showContest = SystemFlag_CheckContestHallVisited(SaveData_GetVarsFlags(save));
  VoskelSummaryScreen_FlagVisiblePages(summary, sTeachMovePages);
  FieldSystem_OpenSummaryScreen(fs, summary);
  return summary;
}

// Filled from the ROM: the hall of fame viewer's overlay; the steps are
// the program's.
QZ_MACHDATA static ApplicationManagerTemplate sPCHallOfFameTemplate = {PCHallOfFameManager_Init, PCHallOfFameManager_Main,
                                                                       PCHallOfFameManager_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "field_app_launchers_sPCHallOfFameTemplate", sPCHallOfFameTemplate, "ptr*3,u32")

void *FieldTask_OpenPCHallOfFameScreen(FieldSystem *fs) {
  u32 status = 0;
  // The loader allocates on HEAP_FIELD and reports through status. The block has to be dealt with
  // whatever the status is.
  void *hallOfFame = SaveData_HallOfFame(fs->saveData, HEAP_FIELD, &status);
  if (status == EXTRA_STATUS_BROKEN) {  // neither copy holds one
    // A block is handed over even when the data is broken, so it is freed here; the null then
    // tells the caller that no screen was started and there is nothing to wait for or free.
    Heap_Free(hallOfFame);
    return nullptr;
  }
  FieldSystem_StartChildProcess(fs, &sPCHallOfFameTemplate, hallOfFame);
  return hallOfFame;
}

// Filled from the ROM: the overlays of the screens over the save data;
// the steps are the program's.
#define QZ_SAVE_SCREEN_TEMPLATE(var, prefix, name)                                                              \
  QZ_MACHDATA static ApplicationManagerTemplate var = {prefix##_Init, prefix##_Main, prefix##_Exit, -1};     \
  QZ_ASSET(QZ_GAME_CODE, name, var, "ptr*3,u32")
// The macro joins the prefix to the three step names: Diploma gives Diploma_Init, Diploma_Main and
// Diploma_Exit. An application whose steps are named otherwise does not fit it.
QZ_SAVE_SCREEN_TEMPLATE(sDiplomaTemplate, Diploma, "field_app_launchers_sDiplomaTemplate")
QZ_SAVE_SCREEN_TEMPLATE(sFrontierRecordsTemplate, BattleFrontierRecordsApp, "field_app_launchers_sFrontierRecordsTemplate")
QZ_SAVE_SCREEN_TEMPLATE(sScratchCardsTemplate, ScratchOffCardApp, "field_app_launchers_sScratchCardsTemplate")
QZ_SAVE_SCREEN_TEMPLATE(sLibraryTVTemplate, LibraryTV, "field_app_launchers_sLibraryTVTemplate")
QZ_SAVE_SCREEN_TEMPLATE(sDWWarpTemplate, DWWarp, "field_app_launchers_sDWWarpTemplate")
QZ_SAVE_SCREEN_TEMPLATE(sGlobeTemplate, WiFiEarth, "field_app_launchers_sGlobeTemplate")
QZ_SAVE_SCREEN_TEMPLATE(sSignatureTemplate, SignatureApp, "field_app_launchers_sSignatureTemplate")
#undef QZ_SAVE_SCREEN_TEMPLATE

DiplomaArgs *FieldSystem_ShowDiploma(FieldSystem *fs, u32 heapId, u32 kind) {
  // The block is not cleared, unlike those of the next two launchers, so a field added to
  // DiplomaArgs has to be set here as well.
  auto *args = (DiplomaArgs *)Heap_Alloc(heapId, sizeof(DiplomaArgs));
  args->saveData = fs->saveData;
  args->kind = kind;
  FieldSystem_StartChildProcess(fs, &sDiplomaTemplate, args);
  return args;
}

FrontierRecordsArgs *FieldSystem_OpenBattleFrontierRecord(FieldSystem *fs, u8 a, u8 b, u16 c, u32 heapId) {
  auto *args = (FrontierRecordsArgs *)Heap_Alloc(heapId, sizeof(FrontierRecordsArgs));
  // Anything added to the record and not set below reads as zero.
  std::memset(args, 0, sizeof *args);
  args->saveData = fs->saveData;
  args->a = a;
  args->b = b;
  args->c = c;
  FieldSystem_StartChildProcess(fs, &sFrontierRecordsTemplate, args);
  return args;
}

ScratchCardsArgs *FieldSystem_OpenScratchOffCardsApp(FieldSystem *fs, u32 heapId) {
  auto *args = (ScratchCardsArgs *)Heap_Alloc(heapId, sizeof(ScratchCardsArgs));
  std::memset(args, 0, sizeof *args);
  args->saveData = fs->saveData;
  FieldSystem_StartChildProcess(fs, &sScratchCardsTemplate, args);
  return args;
}

// This launcher and the next three pass the save data itself. Nothing is allocated, so there is
// nothing to return or for the caller to free.
void FieldSystem_StartLibraryTV(FieldSystem *fs) { FieldSystem_StartChildProcess(fs, &sLibraryTVTemplate, fs->saveData); }
void FieldSystem_StartDWWarp(FieldSystem *fs) { FieldSystem_StartChildProcess(fs, &sDWWarpTemplate, fs->saveData); }
void FieldSystem_OpenGlobe(FieldSystem *fs) { FieldSystem_StartChildProcess(fs, &sGlobeTemplate, fs->saveData); }
void FieldSystem_LaunchSignatureApp(FieldSystem *fs) {
  FieldSystem_StartChildProcess(fs, &sSignatureTemplate, fs->saveData);
}

void FieldSystem_StartSlotMachine(FieldSystem *fs, SlotMachineArgs *args) {
  FieldSystem_StartChildProcess(fs, &sSlotMachineTemplate, args);
}

void FieldSystem_OpenTownMap(FieldSystem *fs, TownMapContext *context) {
  FieldSystem_StartChildProcess(fs, &gTownMapAppTemplate, context);
}

TownMapContext *FieldSystem_OpenTownMapItem(FieldSystem *fs) {
  TownMapContext *context = (TownMapContext *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(TownMapContext));
  // The allocated block holds no usable values until this has filled it, so it must come before
  // the map starts. A caller with a context of its own goes straight to FieldSystem_OpenTownMap.
  TownMapContext_Init(fs, context, TOWN_MAP_MODE_ITEM);
  FieldSystem_OpenTownMap(fs, context);
  return context;
}

// Filled from the ROM: the overlays of the other launchers' applications;
// the steps are the program's.
#define QZ_LAUNCHED_TEMPLATE(var, init, main, exit, name)                          \
  QZ_MACHDATA static ApplicationManagerTemplate var = {init, main, exit, -1};     \
  QZ_ASSET(QZ_GAME_CODE, name, var, "ptr*3,u32")
// The steps are spelled out in full because their names follow no single pattern: the last one
// here ends in _Free, and the online tower's begin with App.
QZ_LAUNCHED_TEMPLATE(sTowerRecordsTemplate, BattleTowerRecordsApp_Init, BattleTowerRecordsApp_Main,
                     BattleTowerRecordsApp_Free, "field_app_launchers_sTowerRecordsTemplate")
QZ_LAUNCHED_TEMPLATE(sPhotoDressUpTemplate, PhotoDressUp_Init, PhotoDressUp_Main, PhotoDressUp_Exit,
                     "field_app_launchers_sPhotoDressUpTemplate")
QZ_LAUNCHED_TEMPLATE(sPhotoViewerTemplate, PhotoViewer_Init, PhotoViewer_Main, PhotoViewer_Exit,
                     "field_app_launchers_sPhotoViewerTemplate")
QZ_LAUNCHED_TEMPLATE(sDrawingBoardTemplate, DrawingBoard_Init, DrawingBoard_Main, DrawingBoard_Exit,
                     "field_app_launchers_sDrawingBoardTemplate")
QZ_LAUNCHED_TEMPLATE(sRecordMixTemplate, RecordMix_Init, RecordMix_Main, RecordMix_Exit,
                     "field_app_launchers_sRecordMixTemplate")
QZ_LAUNCHED_TEMPLATE(sQXTTemplate, QXTApplication_Init, QXTApplication_Main, QXTApplication_Exit,
                     "field_app_launchers_sQXTTemplate")
QZ_LAUNCHED_TEMPLATE(sOnlineTowerTemplate, WifiBattleTower_AppInit, WifiBattleTower_AppMain, WifiBattleTower_AppExit,
                     "field_app_launchers_sOnlineTowerTemplate")
QZ_LAUNCHED_TEMPLATE(sOnlineLinkTemplate, OnlineLink_Init, OnlineLink_Main, OnlineLink_Exit,
                     "field_app_launchers_sOnlineLinkTemplate")
QZ_LAUNCHED_TEMPLATE(sMoveReminderTemplate, MoveReminder_Init, MoveReminder_Main, MoveReminder_Exit,
                     "field_app_launchers_sMoveReminderTemplate")
#undef QZ_LAUNCHED_TEMPLATE

void FieldSystem_OpenBattleTowerRecordsApp(FieldSystem *fs, void *args) {
  FieldSystem_StartChildProcess(fs, &sTowerRecordsTemplate, args);
}

void FieldSystem_OpenMoveReminderMenu(FieldSystem *fs, void *args) {
  FieldSystem_StartChildProcess(fs, &sMoveReminderTemplate, args);
}

BOOL FieldSystem_StartDressUp(FieldSystem *fs, DressUpArgs *args) {
  FieldSystem_StartChildProcess(fs, &sPhotoDressUpTemplate, args);
  // TRUE whatever happens, as in FieldSystem_ShowDressUpPhoto; the outcome is not reported here.
  return TRUE;
}

BOOL FieldSystem_ShowDressUpPhoto(FieldSystem *fs, void *args) {
  FieldSystem_StartChildProcess(fs, &sPhotoViewerTemplate, args);
  return TRUE;
}

UnionRoomGroupAppArgs *FieldSystem_OpenUnionRoomGroupApp(FieldSystem *fs) {
  // Taken from HEAP_FIELD_TASKS and not cleared, so each field the application reads has to be set
  // here. The union room view and the journal entry come from the field system, while the options
  // come from the save.
  auto *args = (UnionRoomGroupAppArgs *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(UnionRoomGroupAppArgs));
  args->unionRoomView = fs->unionRoomView;
  args->journalEntry = fs->journalEntry;
  args->options = SaveData_GetOptions(fs->saveData);
  FieldSystem_StartChildProcess(fs, &sDrawingBoardTemplate, args);
  return args;
}

RecordMixingArgs *FieldSystem_OpenRecordMixing(FieldSystem *fs) {
  // Not cleared either: the five assignments below are all that gives the record its contents.
  auto *args = (RecordMixingArgs *)Heap_Alloc(HEAP_FIELD, sizeof(RecordMixingArgs));
  args->saveData = fs->saveData;
  args->unionRoomView = fs->unionRoomView;
  args->options = SaveData_GetOptions(fs->saveData);
  args->records = SaveData_GetGameRecords(fs->saveData);
  args->journalEntry = fs->journalEntry;
  FieldSystem_StartChildProcess(fs, &sRecordMixTemplate, args);
  return args;
}

QXTAppArgs *FieldSystem_LaunchQXTApp(FieldSystem *fs, u32 mode) {
  SaveData *save = fs->saveData;
  auto *args = (QXTAppArgs *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(QXTAppArgs));
  std::memset(args, 0, sizeof *args);
  // Fetched once and used twice, as the application's friend list and as the source of the profile
  // id.
  WiFiList *list = SaveData_GetWiFiList(save);
  args->globalTrade = SaveData_GetGlobalTrade(save);
  args->systemData = SaveData_GetSystemData(save);
  args->saveTable2 = SaveData_SaveTable(save, 2);
  args->boxes = SaveData_GetPCBoxes(save);
  args->voskzuv = SaveData_GetVoskzuv(save);
  args->wifiList = list;
  args->wifiHistory = SaveData_WiFiHistory(save);
  args->trainerInfo = SaveData_GetTrainerInfo(save);
  args->saveData = save;
  args->options = SaveData_GetOptions(save);
  args->records = SaveData_GetGameRecords(save);
  args->journalEntry = fs->journalEntry;
  // This and showContestData are answers worked out at launch. A change in the save while the
  // application runs does not reach them, unlike what it reads through the pointers.
  args->voskzuvMode = Voskzuv_IsNationalZuvObtained(SaveData_GetVoskzuv(save));
  args->profileId = WiFiList_GetUserGsProfileId(list);
  args->bag = SaveData_GetBag(save);
  args->showContestData = VoskelSummaryScreen_ShowContestData(save);
  args->mode = mode;
  FieldSystem_StartChildProcess(fs, &sQXTTemplate, args);
  return args;
}

OnlineBattleTowerArgs *FieldSystem_OpenOnlineBattleTower(FieldSystem *fs, u16 valueA, u16 valueB) {
  SaveData *save = fs->saveData;
  auto *args = (OnlineBattleTowerArgs *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(OnlineBattleTowerArgs));
  std::memset(args, 0, sizeof *args);
  // The list itself is not handed to the tower. The record gets its user data and the profile id
  // read from it.
  WiFiList *list = SaveData_GetWiFiList(save);
  args->record = SaveData_GetWifiBattleTowerRecord(save);
  args->downloadData = SaveData_GetWifiBattleTowerDownloadData(save);
  args->systemData = SaveData_GetSystemData(save);
  args->saveData = save;
  args->options = SaveData_GetOptions(save);
  args->wifiUserData = WiFiList_GetUserData(list);
  args->profileId = WiFiList_GetUserGsProfileId(list);
  args->valueA = valueA;
  args->valueB = valueB;
  args->one = 1;
  FieldSystem_StartChildProcess(fs, &sOnlineTowerTemplate, args);
  return args;
}

OnlineDataServiceArgs *FieldSystem_StartOnlineDataService(FieldSystem *fs, u32 value, u32 selector) {
  // The block is not cleared, so the four fields below are the ones with defined contents; a new
  // field needs its own assignment.
  auto *args = (OnlineDataServiceArgs *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(OnlineDataServiceArgs));
  args->fieldSystem = fs;
  args->saveData = fs->saveData;
  args->value = value;
  args->selector = selector;
  FieldSystem_StartChildProcess(fs, &sOnlineLinkTemplate, args);
  return args;
}

// Hatches one egg, the first in party order. Unlike the launchers above it does not use the child
// slot but hands the hatching to the field's running task.
BOOL FieldSystem_HatchEgg(FieldSystem *fs) {
  SaveData *save = fs->saveData;
  Party *party = SaveData_GetParty(save);
  Voskel *egg = nullptr;
  const u32 count = Party_GetCurrentCount(party);
  // The loop stops at the first egg found. In a party of a creature followed by two eggs it takes
  // slot 1 and does not look at slot 2, which is left for a later call.
  for (u32 i = 0; i < count && !egg; i++) {
    Voskel *creature = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (Voskel_GetValue(creature, VOSKEL_VALUE_IS_EGG, nullptr)) egg = creature;
  }
  // The hatching script checks for an egg first; without one (or without
  // a task to run it on) nothing starts.
  if (!egg || !fs->task) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // Done before the hatching is handed over, while the creature is still an egg.
  TVSegment_Save_HappyHappyEggClub(fs, egg);
  EggHatchArgs args = {};
  args.egg = egg;
  args.options = SaveData_GetOptions(save);
  args.trainerInfo = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  // Looked up for the map the player is on now, before the hatching begins.
  args.music = FieldBGM_GetEffective(fs, (u32)fs->location->mapId);
  // Needs the field task that was checked above, because the hatching is run on it.
  EggHatch_HatchEgg(fs->task, &args);
  return TRUE;
}

}  // namespace QZ_NS
