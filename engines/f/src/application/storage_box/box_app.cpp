// The storage box's logic: its record, start and end, the frame that runs
// one action or the cursor place's handler, the preview of the creature
// under the cursor, and what the graphics may read.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/application.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/species_data.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/voskel_traits.h"

#include "host/asset.h"

namespace QZ_NS {

// Init builds one BoxAppMan on HEAP_BOX_APP with its graphics on a heap of their own, Main runs
// once a frame, and Exit takes both down. In a frame a registered action has the right of way;
// without one, the handler registered for the cursor's place reads the keys. Actions and handlers
// keep their progress in actionStep and handlerStep, which registering sets back to 0. The
// graphics read the record through the getters at the end.
QZ_MACHDATA ApplicationManagerTemplate boxAppManTemplate = {BoxAppMan_Init, BoxAppMan_Main, BoxAppMan_Exit, 0};
QZ_ASSET(QZ_GAME_CODE, "storage_box_boxAppManTemplate", boxAppManTemplate, "ptr*3,u32")

// The touch rectangles.
QZ_MACHDATA static TouchScreenHitTable sMainPcButtons[3];
QZ_ASSET(QZ_GAME_CODE, "storage_box_sMainPcButtons", sMainPcButtons, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sCompareVoskelButtons[4];
QZ_ASSET(QZ_GAME_CODE, "storage_box_sCompareVoskelButtons", sCompareVoskelButtons, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sVoskelMarkingsButtons[7];
QZ_ASSET(QZ_GAME_CODE, "storage_box_sVoskelMarkingsButtons", sVoskelMarkingsButtons, "u8*4")

// The saved box number, box 0 for one past the boxes.
u8 BoxApp_SavedCurrentBox(const PCBoxes *boxes) {
  const u32 box = PCBoxes_GetCurrentBoxID(boxes);
  return (u8)(box < BOX_COUNT ? box : 0);
}

namespace {

enum : u32 {
  NAMING_KIND_BOX = 2,
  BOX_NAME_LENGTH = 8,
};

// Needs boxId set and the name string allocated beforehand, as it fills both fields for that box.
void LoadCustomization(BoxAppMan *app) {
  BoxCustomization *c = &app->customization;
  c->wallpaper = (u8)PCBoxes_GetWallpaper(app->pcBoxes, c->boxId);
  PCBoxes_BufferBoxName(app->pcBoxes, c->boxId, c->name);
}

// Picks the starting place by mode: the party for depositing, the header for comparing, the box
// otherwise. The preview comes last because it reads the location, the slots and previewSource set
// above.
void InitCursor(BoxAppMan *app) {
  app->boxCol = app->boxRow = app->boxSlot = 0;
  app->partySlot = 0;
  app->locationBeforeParty = CURSOR_IN_PARTY;
  switch (app->settings.boxMode) {
    case BOX_MODE_DEPOSIT:
      app->location = CURSOR_IN_PARTY;
      break;
    case BOX_MODE_COMPARE:
      app->location = CURSOR_ON_HEADER;
      break;
    default:
      app->location = CURSOR_IN_BOX;
      break;
  }
  app->previewSource = PREVIEW_SLOT;
  BoxAppMan_TryPreviewCursorVren(app);
}

// Fills the zeroed record. boxMode must already be set, since the touch buttons and the cursor
// depend on it.
void Load(BoxAppMan *app, BoxAppArgs *args) {
  SaveData *save = args->saveData;
  app->pcBoxes = (PCBoxes *)SaveData_GetPCBoxes(save);
  app->saveData = save;
  app->partyLink = SaveData_GetParty(save);
  app->options = SaveData_GetOptions(save);
  app->args = args;
  // Stays 0 unless BoxAppMan_FlagRecordBoxUseInJournal sets it during the run.
  args->boxUsed = 0;
  app->boxMessages = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, 26, BOX_MESSAGE_BANK, HEAP_BOX_APP);
  app->speciesNames = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, BOX_SPECIES_BANK, HEAP_BOX_APP);
  app->natureNames = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, 26, BOX_NATURE_BANK, HEAP_BOX_APP);
  app->abilityNames = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, 26, BOX_ABILITY_BANK, HEAP_BOX_APP);
  app->stringTemplate = StringTemplate_Default(HEAP_BOX_APP);
  if (!app->stringTemplate) ErrorHandling_AssertFail();
  app->scratchVoskel = Voskel_New(HEAP_BOX_APP);
  app->namingArgs = NamingScreenArgs_Init(HEAP_BOX_APP, NAMING_KIND_BOX, 0, BOX_NAME_LENGTH, app->options);
  // Comparing has its own table of four rectangles instead of three; both go to the same handler.
  if (app->settings.boxMode == BOX_MODE_COMPARE)
    app->mainButtons = TouchScreenActions_RegisterHandler(sCompareVoskelButtons, 4, BoxAppMan_BoxTouchScreenButtonHandler,
                                                          app, HEAP_BOX_APP);
  else
    app->mainButtons =
        TouchScreenActions_RegisterHandler(sMainPcButtons, 3, BoxAppMan_BoxTouchScreenButtonHandler, app, HEAP_BOX_APP);
  app->markingsButtons = TouchScreenActions_RegisterHandler(
      sVoskelMarkingsButtons, 7, BoxApp_BoxTouchScreenMarkingsButtonHandler, app, HEAP_BOX_APP);
  // Both start values lie outside their tables, which hold at most four and seven rectangles.
  app->pressedMainButton = 0xffff;
  app->pressedMarkingsButton = 8;
  app->boxes = app->pcBoxes;
  app->party = app->partyLink;
  app->lastStoreBox = 0;
  app->cursorItem = 0;
  app->settings.fastMode = 0;
  app->settings.transparencyMask = 0;
  PCVrenPreview *p = &app->preview;
  // The preview's strings are made once and refilled for each creature, so they have to exist
  // before InitCursor loads the first preview.
  p->nickname = String_Init(12, HEAP_BOX_APP);
  p->speciesName = String_Init(12, HEAP_BOX_APP);
  p->itemName = String_Init(18, HEAP_BOX_APP);
  p->natureName = String_Init(12, HEAP_BOX_APP);
  p->abilityName = String_Init(16, HEAP_BOX_APP);
  app->customization.boxId = BoxApp_SavedCurrentBox(app->pcBoxes);
  app->customization.name = String_Init(20, HEAP_BOX_APP);
  LoadCustomization(app);
  for (CompareVren &slot : app->compare.slots) {
    slot.name = String_Init(12, HEAP_BOX_APP);
    slot.natureName = String_Init(12, HEAP_BOX_APP);
  }
  // Room for a whole box of creatures, so any group picked from one box fits without a further
  // allocation.
  app->selection.buffer = (BoxVoskel *)Heap_Alloc(HEAP_BOX_APP, (u32)BOX_VOSKEL_SIZE * (u32)BOX_SLOTS);
  app->selection.groupCount = 0;
  app->selection.heldFromParty = 0;
  // Must stay last: it may load a preview, which uses the message loaders, the strings and the
  // save pointers set above.
  InitCursor(app);
}

// Releases what Load allocated. It reads the pointers out of the record, so it has to run before
// the record itself is freed.
void Free(BoxAppMan *app) {
  TouchScreenActions_Free(app->mainButtons);
  TouchScreenActions_Free(app->markingsButtons);
  Heap_Free(app->scratchVoskel);
  if (app->stringTemplate) StringTemplate_Free(app->stringTemplate);
  for (MessageLoader *l : {app->boxMessages, app->speciesNames, app->natureNames, app->abilityNames})
    MessageLoader_Free(l);
  NamingScreenArgs_Free(app->namingArgs);
  PCVrenPreview *p = &app->preview;
  for (String *s : {p->nickname, p->speciesName, p->itemName, p->natureName, p->abilityName}) String_Free(s);
  Heap_Free(app->selection.buffer);
  String_Free(app->customization.name);
  for (CompareVren &slot : app->compare.slots) String_Free(slot.name), String_Free(slot.natureName);
}

// Ends a run that can't begin: the box counts as unused.
int EndAtOnce(ApplicationManager *manager, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": storage box not opened: %s\n", why);
  BoxAppArgs *args = (BoxAppArgs *)ApplicationManager_Args(manager);
  if (args) args->boxUsed = 0;
  Heap_Destroy(HEAP_BOX_GRAPHICS);
  Heap_Destroy(HEAP_BOX_APP);
  return 1;
}

// Shows the box screen, then runs the fade in, each waited for.
void ShowThenFade(BoxAppMan *app, u32 *step, u32 fade) {
  switch (*step) {
    case 0:
      BoxGraphics_TaskHandler(app->graphics, BOX_TASK_ShowBoxScreen);
      (*step)++;
      break;
    case 1:
      if (!BoxGraphics_IsSysTaskDone(app->graphics, BOX_TASK_ShowBoxScreen)) break;
      BoxGraphics_TaskHandler(app->graphics, fade);
      (*step)++;
      break;
    default:
      if (BoxGraphics_IsSysTaskDone(app->graphics, fade)) BoxAppMan_ClearBoxApplicationAction(app);
      break;
  }
}

}  // namespace

int BoxAppMan_Init(ApplicationManager *manager, int *) {
  BoxAppArgs *args = (BoxAppArgs *)ApplicationManager_Args(manager);
  Heap_Create(3, HEAP_BOX_APP, BOX_APP_HEAP_SIZE);
  Heap_Create(3, HEAP_BOX_GRAPHICS, BOX_GRAPHICS_HEAP_SIZE);
  // Checked only after both heaps exist, because EndAtOnce destroys the two of them.
  if (!args || args->boxMode >= BOX_MODE_COUNT) return EndAtOnce(manager, "no such box mode");
  BoxAppMan *app = (BoxAppMan *)ApplicationManager_NewData(manager, sizeof(BoxAppMan), HEAP_BOX_APP);
  if (!app) return EndAtOnce(manager, "no room for its record");
  // Zeroing leaves action, graphics and subApplication null, which is what the checks elsewhere
  // take as absent.
  std::memset(app, 0, sizeof *app);
  app->settings.boxMode = (u8)args->boxMode;
  Load(app, args);
  // The graphics get the record to read from, so Load has to fill it first.
  BoxGraphics_Load(&app->graphics, app, app);
  app->handlerStep = 0;
  BoxAppMan_RegisterCursorLocationInputHandler(app, BoxAppMan_GetCursorLocationInputHandler(app));
  // The handler is already registered, but Main prefers the action, so no key is read until the
  // login fade has finished and cleared it.
  BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_LogInAction);
  return 1;
}

int BoxAppMan_Main(ApplicationManager *manager, int *) {
  BoxAppMan *app = (BoxAppMan *)ApplicationManager_Data(manager);
  // A start that ended at once left no record: the manager goes on to the end.
  if (!app) return 1;
  // A frame with an action ends here even if the action has just cleared itself; input is read
  // from the next frame on.
  if (app->action) {
    app->action(app, &app->actionStep);
    return 0;
  }
  if (!app->inputHandler) {
    ErrorHandling_AssertFail();
    return 1;
  }
  // Y switches fast mode between 0 and 1, but only while no graphics task is running. Otherwise
  // the press goes on to the handler below like any other key.
  if ((gSystem.pressedKeys & PAD_BUTTON_Y) && app->graphics && BoxGraphics_CheckAllTasksDone(app->graphics)) {
    app->settings.fastMode ^= 1;
    BoxGraphics_TaskHandler(app->graphics, BOX_TASK_UpdateCursorPalette);
    return 0;
  }
  // The handler's return value decides whether the application goes on: 0 keeps it running.
  return app->inputHandler(app);
}

int BoxAppMan_Exit(ApplicationManager *manager, int *) {
  BoxAppMan *app = (BoxAppMan *)ApplicationManager_Data(manager);
  if (!app) return 1;
  // With no BOX_SPECIES_TISLOUTH left in the party, the cry kept in the save is reset. This needs
  // the record's save pointers, so it comes before the release.
  if (!Party_HasSpecies(app->partyLink, BOX_SPECIES_TISLOUTH))
    TislouthCry_ResetStatus(SaveData_GetTislouthCry(app->saveData));
  // Null while another application has taken its place. When present it goes before Free, since it
  // was given the record to read from.
  if (app->graphics) BoxGraphics_Free(app->graphics);
  Free(app);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_BOX_APP);
  Heap_Destroy(HEAP_BOX_GRAPHICS);
  return 1;
}

// Main passes the address of actionStep to the running action. An action that registers its
// successor must therefore not change its step afterwards, or the successor would not begin at 0.
void BoxAppMan_RegisterBoxApplicationAction(BoxAppMan *app, BoxAction action) {
  app->action = action;
  app->actionStep = 0;
}

void BoxAppMan_ClearBoxApplicationAction(BoxAppMan *app) { app->action = nullptr; }

// Resets handlerStep, so a handler that works in several frames, such as one calling
// BoxAppMan_LogOffScreenFade, begins at its first step.
void BoxAppMan_RegisterCursorLocationInputHandler(BoxAppMan *app, BoxInputHandler handler) {
  app->inputHandler = handler;
  app->handlerStep = 0;
}

// Only looks the handler up. Changing location has no effect on Main until the result is
// registered.
BoxInputHandler BoxAppMan_GetCursorLocationInputHandler(BoxAppMan *app) {
  switch (app->location) {
    case CURSOR_IN_PARTY:
      return BoxAppMan_CursorInPartyInputHandler;
    case CURSOR_ON_HEADER:
      return BoxAppMan_CursorOnHeaderInputHandler;
    case CURSOR_ON_PARTY_BUTTON:
      return BoxAppMan_CursorOnPartyButtonInputHandler;
    case CURSOR_ON_CLOSE:
      return BoxAppMan_CursorOnCloseInputHandler;
    default:
      return BoxAppMan_CursorInBoxInputHandler;
  }
}

void BoxApp_SetBoxMessage(BoxAppMan *app, u32 entry) { app->boxMessage = entry; }

void BoxAppMan_FlagRecordBoxUseInJournal(BoxAppMan *app) { app->args->boxUsed = 1; }

// Gives up the graphics and their heap to make room, and keeps the record and its heap, from which
// the new manager comes. With a null template no application starts, and
// BoxAppMan_RunOtherApplication then finishes on its first call with ran set to FALSE.
void BoxAppMan_StartOtherApplication(BoxAppMan *app, const ApplicationManagerTemplate *appTemplate, void *args) {
  BoxGraphics_Free(app->graphics);
  app->graphics = nullptr;
  Heap_Destroy(HEAP_BOX_GRAPHICS);
  app->subApplication = appTemplate ? ApplicationManager_New(appTemplate, args, HEAP_BOX_APP) : nullptr;
}

// Call it each frame until it returns TRUE; ran is written only then. The graphics heap exists
// again afterwards, but app->graphics is still null, so the caller has to load the graphics anew.
BOOL BoxAppMan_RunOtherApplication(BoxAppMan *app, BOOL *ran) {
  ApplicationManager *other = app->subApplication;
  if (other && !ApplicationManager_Exec(other)) return FALSE;
  if (other) ApplicationManager_Free(other);
  app->subApplication = nullptr;
  *ran = other != nullptr;
  Heap_Create(3, HEAP_BOX_GRAPHICS, BOX_GRAPHICS_HEAP_SIZE);
  return TRUE;
}

void BoxAppMan_LogInAction(BoxAppMan *app, u32 *step) { ShowThenFade(app, step, BOX_TASK_ScreenFadeBothToBlackLogIn); }

void BoxAppMan_ReturnToBoxFadeAction(BoxAppMan *app, u32 *step) {
  ShowThenFade(app, step, BOX_TASK_ScreenFadeInReturnToBox);
}

// Needs handlerStep at 0 on the first call, which starts the fade and returns FALSE. Later calls
// return TRUE once every graphics task is done, not just the fade.
BOOL BoxAppMan_LogOffScreenFade(BoxAppMan *app) {
  if (app->handlerStep == 0) {
    BoxGraphics_TaskHandler(app->graphics, BOX_TASK_ScreenFadeBothToBlackLogOff);
    app->handlerStep = 1;
    return FALSE;
  }
  return BoxGraphics_CheckAllTasksDone(app->graphics);
}

// Returns TRUE only when it loaded a preview. An empty slot gives FALSE with the flag at 0; a
// creature under the cursor while another is held gives FALSE with the flag at 1.
BOOL BoxAppMan_TryPreviewCursorVren(BoxAppMan *app) {
  app->creatureUnderCursorFlag = 0;
  BoxVoskel *creature = nullptr;
  if (app->location == CURSOR_IN_BOX) {
    creature = PCBoxes_GetBoxVrenAt(app->pcBoxes, (u32)-1, (u32)app->boxSlot);
  } else if (app->location == CURSOR_IN_PARTY) {
    // The cast makes a negative slot a huge number, so it fails this test like any slot past the
    // end of the party.
    if ((u32)app->partySlot < Party_GetCurrentCount(app->partyLink))
      creature = Voskel_GetBoxVoskel(Party_GetVoskelBySlotIndex(app->partyLink, app->partySlot));
  }
  app->creatureUnderCursor = creature;
  if (!creature || !BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES_EXISTS, nullptr)) return FALSE;
  app->creatureUnderCursorFlag = 1;
  // While a creature or group is carried, the preview must go on showing that and not what the
  // cursor passes over.
  if (app->previewSource & (PREVIEW_HELD | PREVIEW_GROUP_FIXED)) return FALSE;
  BoxApp_PreviewBoxVren(app, creature);
  return TRUE;
}

void BoxApp_PreviewBoxVren(BoxAppMan *app, void *creature) {
  BoxApp_LoadBoxVrenIntoPreview(app, creature);
  if (app->settings.boxMode == BOX_MODE_COMPARE) BoxApp_LoadBoxVrenIntoComparison(app, creature);
}

// Copies the values into the preview, but keeps only a pointer to the creature itself, so that
// pointer is good no longer than the record it points to.
void BoxApp_LoadBoxVrenIntoPreview(BoxAppMan *app, void *record) {
  BoxVoskel *box = (BoxVoskel *)record;
  PCVrenPreview *p = &app->preview;
  // One context around all the reads saves opening it for each. The result goes back to the exit
  // call, so a context that was already open is left to whoever opened it.
  const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
  p->creature = record;
  p->species = (u16)BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
  p->heldItem = (u16)BoxVoskel_GetValue(box, VOSKEL_VALUE_HELD_ITEM, nullptr);
  p->indexNumber = (u16)GetZuvNumber(SaveData_GetZuvMode(app->saveData), p->species);
  p->egg = (u8)BoxVoskel_GetValue(box, VOSKEL_VALUE_IS_EGG_OR_BAD, nullptr);
  SpeciesData *species = SpeciesData_FromVrenSpecies(p->species, HEAP_BOX_APP);
  p->level = (u8)SpeciesData_GetLevelAt(species, p->species, BoxVoskel_GetValue(box, VOSKEL_VALUE_EXPERIENCE, nullptr));
  p->markings = (u8)BoxVoskel_GetValue(box, VOSKEL_VALUE_MARKINGS, nullptr);
  p->type1 = (u8)BoxVoskel_GetValue(box, VOSKEL_VALUE_TYPE1, nullptr);
  p->type2 = (u8)BoxVoskel_GetValue(box, VOSKEL_VALUE_TYPE2, nullptr);
  // 255 stands for no gender to show, used for eggs and for creatures whose gender is kept hidden.
  if (p->egg || !BoxVoskel_GetValue(box, VOSKEL_VALUE_SHOWS_GENDER, nullptr))
    p->gender = 255;
  else
    p->gender = SpeciesData_GetGenderOf(species, p->species, BoxVoskel_GetValue(box, VOSKEL_VALUE_PERSONALITY, nullptr));
  BoxVoskel_GetValue(box, VOSKEL_VALUE_NICKNAME_STRING, p->nickname);
  // An egg's nickname text moves to the species name and the nickname is emptied, so the real
  // species name doesn't show.
  if (p->egg) {
    String_Copy(p->speciesName, p->nickname);
    String_Clear(p->nickname);
  } else {
    MessageLoader_GetString(app->speciesNames, p->species, p->speciesName);
  }
  // Item 0 means nothing held, and a text for that fills the name so that the string never keeps
  // the previous creature's item.
  if (p->heldItem)
    Item_LoadName(p->itemName, p->heldItem, HEAP_BOX_APP);
  else
    MessageLoader_GetString(app->boxMessages, BOX_NOTHING_HELD_ENTRY, p->itemName);
  MessageLoader_GetString(app->natureNames, BoxVoskel_GetNature(box), p->natureName);
  MessageLoader_GetString(app->abilityNames, BoxVoskel_GetValue(box, VOSKEL_VALUE_ABILITY, nullptr), p->abilityName);
  // Allocated on HEAP_BOX_APP for each preview, so it has to be freed here; the level and gender
  // above were its last uses.
  SpeciesData_Free(species);
  BoxVoskel_ExitDecryptionContext(box, entered);
}

BOOL BoxAppMan_HasCheckedCanReleaseVren(const BoxAppMan *app) { return app->releaseCheck.done; }
// Also 0 while the check is still running, so ask BoxAppMan_HasCheckedCanReleaseVren first to tell
// that from a refusal.
BOOL BoxAppMan_CanReleaseVren(const BoxAppMan *app) {
  return app->releaseCheck.done ? app->releaseCheck.releaseAllowed : 0;
}
MessageLoader *BoxAppMan_GetBoxMessagesLoader(const BoxAppMan *app) { return app->boxMessages; }
StringTemplate *BoxAppMan_GetMessageVariableBuffer(const BoxAppMan *app) { return app->stringTemplate; }
u32 BoxAppMan_GetOptionsFrame(const BoxAppMan *app) { return Options_Frame(app->options); }
u32 BoxApp_GetBoxMode(const BoxAppMan *app) { return app->settings.boxMode; }
u32 BoxApp_GetCursorLocation(const BoxAppMan *app) { return app->location; }
u32 BoxApp_GetCursorBoxCol(const BoxAppMan *app) { return (u32)app->boxCol; }
u32 BoxApp_GetCursorBoxRow(const BoxAppMan *app) { return (u32)app->boxRow; }
u32 BoxApp_GetCursorBoxPosition(const BoxAppMan *app) { return (u32)app->boxSlot; }
u32 BoxApp_GetCursorPartyPosition(const BoxAppMan *app) { return (u32)app->partySlot; }
BOOL BoxApp_IsVrenUnderCursor(const BoxAppMan *app) { return app->creatureUnderCursorFlag; }
u32 BoxApp_GetPreviewVrenSource(const BoxAppMan *app) { return app->previewSource; }
// heldFromParty may be left from an earlier lift, so it counts only while previewSource is not 0.
BOOL BoxApp_IsCursorVrenFromParty(const BoxAppMan *app) {
  return app->previewSource ? app->selection.heldFromParty : 0;
}
// A carried creature or group is available even above an empty slot.
BOOL BoxApp_IsVrenAvailableToCursor(const BoxAppMan *app) {
  return app->previewSource == PREVIEW_HELD || app->previewSource == PREVIEW_GROUP_FIXED ||
         app->creatureUnderCursorFlag;
}
u32 BoxApp_GetCurrentBox(const BoxAppMan *app) { return app->customization.boxId; }
const PCVrenPreview *BoxApp_GetPCVrenPreview(const BoxAppMan *app) { return &app->preview; }
// The preview keeps its last creature when the cursor moves to an empty slot, so without this test
// an old item would be reported.
u16 BoxApp_GetPreviewedVrenHeldItem(const BoxAppMan *app) {
  return BoxApp_IsVrenAvailableToCursor(app) ? app->preview.heldItem : 0;
}
const BoxCustomization *BoxApp_GetBoxCustomization(const BoxAppMan *app) { return &app->customization; }
PCBoxes *BoxApp_GetPCBoxes(const BoxAppMan *app) { return app->boxes; }
u32 BoxApp_GetBoxMessageID(const BoxAppMan *app) { return app->boxMessage; }
// Not guarded as the held item is: over an empty slot it still points at the creature loaded last.
void *BoxApp_GetPreviewedBoxVren(const BoxAppMan *app) { return app->preview.creature; }
u32 BoxApp_GetPreviewedVrenMarkings(const BoxAppMan *app) { return app->preview.markings; }
u32 BoxApp_GetBoxSelectionBoxID(const BoxAppMan *app) { return app->selectionBox; }
s32 BoxApp_GetDialScrollDelta(const BoxAppMan *app) { return app->dials.dialScrollDelta; }
u32 BoxApp_GetDialOffset(const BoxAppMan *app) { return app->dials.dialOffset; }
u32 BoxApp_GetMarkingsButtonsScrollOffset(const BoxAppMan *app) { return app->dials.markingsScroll; }
// The item mode overrides the stored mask with 1.
u32 BoxApp_GetVrenSpriteTransparencyMask(const BoxAppMan *app) {
  return app->settings.boxMode == BOX_MODE_ITEMS ? 1 : app->settings.transparencyMask;
}
BOOL BoxApp_IsCursorFastMode(const BoxAppMan *app) { return app->settings.fastMode; }

// The selection may be drawn in any direction, so start and end are sorted: startCol 4 and endCol
// 1 give left 1 and right 4. Both edges belong to the box.
void BoxApp_GetMultiSelectBoundingBox(const BoxAppMan *app, u32 *left, u32 *right, u32 *top, u32 *bottom) {
  const BoxVrenSelection *s = &app->selection;
  *left = s->startCol < s->endCol ? s->startCol : s->endCol;
  *right = s->startCol < s->endCol ? s->endCol : s->startCol;
  *top = s->startRow < s->endRow ? s->startRow : s->endRow;
  *bottom = s->startRow < s->endRow ? s->endRow : s->startRow;
}

BOOL BoxApp_IsMultiSelectSingleSelect(const BoxAppMan *app) {
  return app->selection.startCol == app->selection.endCol && app->selection.startRow == app->selection.endRow;
}

// The distance in slots from the group's top left corner at lifting: slot 14 with the corner at 7
// gives 7. A member number past the box gives 0.
s32 BoxApp_GetRelativeVrenPosInMultiSelection(const BoxAppMan *app, u32 member) {
  if (member >= BOX_SLOTS) return 0;
  return (s32)app->selection.groupSlots[member] - (s32)app->selection.topLeftAtLifting;
}

u16 BoxApp_GetCursorItem(const BoxAppMan *app) { return app->cursorItem; }
// An item carried by the cursor comes first; 0 means there is none, and the previewed creature's
// item is used.
u16 BoxApp_GetCursorOrPreviewedItem(const BoxAppMan *app) {
  return app->cursorItem ? app->cursorItem : BoxApp_GetPreviewedVrenHeldItem(app);
}
u32 BoxApp_GetCompareVrenSlot(const BoxAppMan *app) { return app->compare.activeSlot; }
u32 BoxApp_GetCompareMode(const BoxAppMan *app) { return app->compare.page; }
// There are two slots, and the mask keeps any number within them: 2 reads slot 0 and 3 reads slot
// 1.
const CompareVren *BoxApp_GetCompareVrenFrom(const BoxAppMan *app, u32 slot) { return &app->compare.slots[slot & 1]; }
BOOL BoxApp_CompareSlotHasVren(const BoxAppMan *app, u32 slot) { return app->compare.slotFilled[slot & 1]; }
BOOL BoxApp_IsCompareButtonPressed(const BoxAppMan *app) { return app->compare.pageButtonHeld != 0; }
BOOL BoxApp_IsPreviewedVrenEgg(const BoxAppMan *app) { return app->preview.egg; }

}  // namespace QZ_NS
