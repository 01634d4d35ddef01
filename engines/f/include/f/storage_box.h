// The storage box: its argument record, modes, cursor places and preview
// sources, the logic's record (which never draws) and the graphics record
// whose numbered tasks the logic starts and polls.
#pragma once
#include "base/qz_types.h"

#include "f/application.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/touch_screen.h"
#include "f/voskel_summary.h"

// These two types are declared before QZ_NS opens because the same lines inside it would name
// different types, QZ_NS::G2dPaletteProxy and QZ_NS::G2dCharacterData, and the pointers below
// would no longer match the global ones.
struct G2dPaletteProxy;
struct G2dCharacterData;

namespace QZ_NS {

struct BgConfig;
struct BoxVoskel;
struct MessageLoader;
struct NamingScreenArgs;
struct PCBoxes;
struct Party;
struct SaveData;
struct String;
struct StringTemplate;
struct SysTask;
struct TouchScreenActions;
struct VARC;
struct Voskel;
struct VoskelSpriteManager;
// A typedef may be repeated across headers as long as it names the same type each time. Changing
// this one means changing its copies too, or a source including both headers stops compiling.
typedef u16 Options;

// The logic and the graphics have separate heaps of 16384 and 245760 bytes, which is what lets the
// graphics heap go while another screen runs and the logic's record stays. BOX_COUNT and
// BOX_ARCHIVE are both 18 by chance and must not stand in for each other. 18 boxes of 30 slots
// make 540 places.
enum : u32 {
  HEAP_BOX_APP = 9,
  HEAP_BOX_GRAPHICS = 10,
  BOX_APP_HEAP_SIZE = 0x4000,
  BOX_GRAPHICS_HEAP_SIZE = 0x3c000,
  BOX_MESSAGE_BANK = 19,
  BOX_SPECIES_BANK = 412,
  BOX_NATURE_BANK = 202,
  BOX_ABILITY_BANK = 610,
  BOX_ARCHIVE = 18,
  BOX_COUNT = 18,
  BOX_SLOTS = 30,
  // This sizes BoxGraphics::tasks, so at most four graphics tasks have a slot there at one time.
  BOX_GRAPHICS_TASK_SLOTS = 4,
  // Has to equal the number of BOX_TASK_ ids below. They run from 0 to 51, which makes 52, and a
  // new id needs this raised with it.
  BOX_GRAPHICS_TASK_COUNT = 52,
  BOX_DEFERRED_FREES = 32,
  BOX_SPRITES = 128,
  BOX_NOTHING_HELD_ENTRY = 20,
  BOX_SPECIES_TISLOUTH = 441,
};

// The mode decides which graphics parts exist: the item icons are made only in BOX_MODE_ITEMS, the
// comparison screen only in BOX_MODE_COMPARE, and the dials in every mode but compare.
// BOX_MODE_COUNT is 5 and is a bound, not a mode.
enum : u8 {
  BOX_MODE_DEPOSIT,
  BOX_MODE_WITHDRAW,
  BOX_MODE_MOVE,
  BOX_MODE_ITEMS,
  BOX_MODE_COMPARE,
  BOX_MODE_COUNT,
};

// There is one input handler for each of these five places, so a new place needs a handler of its
// own. The logic and the cursor graphics each store a location, and the graphics also keep a
// target while the hand is moving.
enum : u8 {
  CURSOR_IN_BOX,
  CURSOR_IN_PARTY,
  CURSOR_ON_HEADER,
  CURSOR_ON_PARTY_BUTTON,
  CURSOR_ON_CLOSE,
};

// Each source has its own bit, so one mask can test for several: PREVIEW_GROUP_FIXED |
// PREVIEW_GROUP_FOLLOW is 12 and matches either kind of group. A further source has to take the
// next free bit, 16.
enum : u8 {
  PREVIEW_SLOT = 1,
  PREVIEW_HELD = 2,
  PREVIEW_GROUP_FIXED = 4,
  PREVIEW_GROUP_FOLLOW = 8,
};

// The graphics tasks, by their handlers' names.
enum : u32 {
  // Ids count up from 0 without gaps, so inserting one in the middle renumbers all that follow.
  // Starting a task and asking whether it is done both go by this id, through
  // BoxGraphics_TaskHandler and BoxGraphics_IsSysTaskDone.
  BOX_TASK_ShowBoxScreen,
  BOX_TASK_ScreenFadeBothToBlackLogIn,
  BOX_TASK_ScreenFadeInReturnToBox,
  BOX_TASK_ScreenFadeOutToOtherApp,
  BOX_TASK_ChangeToNewBox,
  BOX_TASK_MoveCursor,
  BOX_TASK_PreviewVren,
  BOX_TASK_UpdateMarkingsIcon,
  BOX_TASK_ClearVrenPreview,
  BOX_TASK_PickUpVrenIntoCursor,
  BOX_TASK_PlaceVrenDownFromCursor,
  BOX_TASK_PlayShiftVrenAnimation,
  BOX_TASK_StoreVrenFromCursor,
  BOX_TASK_StoreVrenFromParty,
  BOX_TASK_PlayReleaseCursorVrenAnimation,
  BOX_TASK_PlayReleaseBoxVrenAnimation,
  BOX_TASK_PlayReleasePartyVrenAnimation,
  BOX_TASK_DisplayItemInfo,
  BOX_TASK_CloseItemInfo,
  BOX_TASK_PlayTakeItemAnimation,
  BOX_TASK_PlayGiveItemAnimation,
  BOX_TASK_PlaySwitchItemAnimation,
  BOX_TASK_UpdateHeldItemIcon,
  BOX_TASK_ItemShrinkToNothing,
  BOX_TASK_DisplayBoxMessage,
  BOX_TASK_ShowMenu,
  BOX_TASK_CloseMessageBox,
  BOX_TASK_CloseMenu,
  BOX_TASK_UpdateMenuCursor,
  BOX_TASK_UpdateMenuMarkings,
  BOX_TASK_ShowBoxSelectionPopup,
  BOX_TASK_ScrollBoxSelectionPopup,
  BOX_TASK_CloseBoxSelectionPopup,
  BOX_TASK_TransitionWallpaper,
  BOX_TASK_PressBoxButton,
  BOX_TASK_OpenPartyPopup,
  BOX_TASK_ClosePartyPopup,
  BOX_TASK_PlayAdjustPartyAnimation,
  BOX_TASK_FinishAdjustPartyAnimation,
  BOX_TASK_SetVrenMarkingsTransparency,
  BOX_TASK_OpenOrCloseSelectedDial,
  BOX_TASK_UpdateSelectedDial,
  BOX_TASK_UpdateMarkingsTouchButton,
  BOX_TASK_UpdateCursorPalette,
  BOX_TASK_StartDrawMultiSelect,
  BOX_TASK_ClearMultiSelectShading,
  BOX_TASK_ApplyMultiSelectVrenShading,
  BOX_TASK_PickUpMultiSelectedVrensIntoCursor,
  BOX_TASK_SetCompareSlotTab,
  BOX_TASK_SwitchCompareSlotTab,
  BOX_TASK_TransitionCompareMode,
  // The last id, 51. It is one less than BOX_GRAPHICS_TASK_COUNT, which has to stay so when tasks
  // are added.
  BOX_TASK_ScreenFadeBothToBlackLogOff,
};

// The logic's record holds a pointer to this in its args field, so the caller must keep the record
// alive for as long as the box application runs.
struct BoxAppArgs {
  SaveData *saveData;
  u32 boxMode;
  u32 boxUsed;
};

// The rectangle of a multi-select and the group lifted from it. The start and end corners are kept
// apart from the left, right, top and bottom that BoxApp_GetMultiSelectBoundingBox hands out, so
// code here should not take start for the smaller one.
struct BoxVrenSelection {
  BoxVoskel *buffer;
  u8 startCol, startRow;
  u8 endCol, endRow;
  u8 groupCount;
  u8 topLeftAtLifting;
  u8 heldFromParty;
  // Room for a whole box: a group can have up to 30 members, and groupCount tells how many entries
  // count.
  u8 groupSlots[BOX_SLOTS];
};

// What the view needs to draw one box without reading the save. BoxView_Show and
// BoxView_StartScroll take it as const, so the logic has to fill it before it starts the task that
// draws the new box.
struct BoxCustomization {
  u8 boxId;
  u8 wallpaper;
  String *name;
};

// The mode is narrowed here to a u8 from the u32 of BoxAppArgs, which is enough for its values 0
// to 4. The transparency mask is 16 bits here and handed to the icon helper as a u32.
struct BoxSettings {
  u8 boxMode;
  u8 fastMode;
  u16 transparencyMask;
};

// A copy of one creature's details, so the graphics can draw the panel through a const pointer
// without opening the creature. After the creature's markings or item change, the copy has to be
// refreshed as well or the panel shows the old values.
struct PCVrenPreview {
  void *creature;
  u16 species;
  u16 heldItem;
  u16 indexNumber;
  u8 level;
  // Six markings exist in the menu, ids 56 to 61, so one bit for each fits in this byte with two
  // to spare.
  u8 markings;
  u8 type1, type2;
  u8 gender;
  u8 egg;
  String *nickname;
  String *speciesName;
  String *itemName;
  String *natureName;
  String *abilityName;
};

// The menu being shown, as ids in display order. The first count entries are valid, and the cursor
// is an index into them, not an id: the chosen id is items[cursor].
struct BoxMenu {
  // Eight places, the same as BOX_MENU_ITEMS_MAX, and the two must change together. Six markings
  // with confirm and cancel come to exactly 8, so a seventh marking would not fit.
  u32 items[8];
  u8 cursor;
  u8 count;
  // The menu has its own markings byte besides the preview's, so marks can be toggled here while
  // the creature's stay as they were until they are confirmed.
  u8 markings;
};

struct BoxDialHelper {
  u8 openDial;
  u8 markingsScroll;
  u8 dialOffset;
  // Signed, because a dial turns both ways. The getter and the setter pass it as an s32, so an
  // amount has to lie within -32768 to 32767 to survive the store.
  s16 dialScrollDelta;
};

// One side of the comparison, filled in advance so that all three pages can be drawn from it
// without the creature being read again.
struct CompareVren {
  void *creature;
  u16 species;
  u8 egg;
  u8 form;
  u16 level;
  u16 maxHp, attack, defense, spAttack, spDefense, speed;
  // Five values, matching the five dot sprites that BoxCompareGraphics keeps for each slot. A
  // change here needs the same change there.
  u16 conditions[5];
  u16 moves[4];
  String *name;
  String *natureName;
};

// activeSlot indexes slotFilled and slots alike and is 0 or 1. A slot's record means something
// only when its slotFilled entry is set, so BoxApp_CompareSlotHasVren should be asked before
// BoxApp_GetCompareVrenFrom is read.
struct PCCompareHelper {
  u8 activeSlot;
  u8 page;
  u8 slotFilled[2];
  u32 pageButtonHeld;
  CompareVren slots[2];
};

// The work record of CheckLastVrenWithReleaseBlockingMove, which has the signature of a system
// task and receives this as its parameter. The search can therefore be spread over frames, with
// box and halfStart keeping the place between calls. The record must stay in place until done is
// set.
struct ReleaseMoveCheck {
  u8 done;
  // Means something only once done is set. Reading it sooner gives whatever the record was
  // prepared with, not an answer.
  u8 releaseAllowed;
  u8 box;
  u8 halfStart;
  // knowsMove and counts are parallel arrays with one entry for each of three moves, so both have
  // to grow together if another move is to block a release.
  u8 knowsMove[3];
  s16 counts[3];
  void *releasing;
  PCBoxes *boxes;
  Party *party;
  u32 countHeld;
};

// The state of choosing a box from the popup, kept between frames because
// BoxAppMan_TrySelectBoxFromPopup is called again until the choice is over. Box ids 0 to 17 fit
// the s8, and the sign leaves room for a value below 0.
struct BoxSelectorPopup {
  u32 step;
  u8 reentry;
  s8 box;
  u16 message;
};

// What follows a touch on the dial: the time since the release, whether a jump to a box is still
// waiting and the last amount scrolled. The touch itself is tracked in BoxDial, a separate record,
// so resetting one does not reset the other.
struct BoxDialState {
  u32 framesSinceRelease;
  u32 jumpPending;
  u32 released;
  s32 lastScrollAmount;
};

// A quarter-ring dial on the touch screen: what its touch does each frame.
enum : u32 {
  BOX_DIAL_NOTHING,
  BOX_DIAL_TOUCH_BEGAN,
  BOX_DIAL_TOUCH_HELD,
  BOX_DIAL_TOUCH_ENDED,
};
// Declared ahead because the types refer to each other: BoxDialAction takes a BoxDial pointer and
// BoxDial holds a BoxDialAction.
struct BoxDial;
// The dial is a small state machine whose state is the function itself. The action gets this
// frame's touch, returns a u32 to its caller, and can register another action to be the one called
// next.
typedef u32 (*BoxDialAction)(BoxDial *dial, BOOL touching, BOOL isNew);
struct BoxDial {
  s32 startX, startY;  // where the touch began
  s32 centreX, centreY;
  s32 lastX, lastY;  // the latest touch on the ring
  s32 onRing;        // last frame's touch was on the ring
  s32 startAngle;
  s32 direction;  // +1 left of the screen's middle, -1 right of it
  // The ring is what lies between the two radii given to BoxDial_Init: a touch counts when it is
  // within the outer circle and not within the inner one. With radii of 40 and 80, a touch 60 from
  // the centre is on the ring and one at 20 is not.
  TouchScreenHitTable inner[2];
  TouchScreenHitTable outer[2];
  // The current action. It has to be set before the dial is first handled, as it is called through
  // this pointer.
  BoxDialAction state;
};

struct BoxAppMan;
struct BoxGraphics;
typedef BOOL (*BoxInputHandler)(BoxAppMan *app);
// An action works over many frames. It does one part, stores in *step where to go on and returns,
// and the next call resumes from there. This is how the logic waits for a graphics task without
// blocking the frame.
typedef void (*BoxAction)(BoxAppMan *app, u32 *step);

// The logic's whole state. The graphics read it through the const getters below, and the logic
// never draws: it changes this record first and then starts a graphics task that shows the change.
// Starting the task before the data is ready would draw the old state.
struct BoxAppMan {
  PCBoxes *boxes;
  Party *party;
  // Held as void * because it is passed on as a plain creature pointer. It refers to a creature
  // owned elsewhere, so moving or removing that creature makes it stale until the cursor's place
  // is read again.
  void *creatureUnderCursor;
  u8 location;
  // The place is kept twice, as column and row and as a slot number, and they must agree. Setting
  // it through BoxApp_SetCursorBoxLocation keeps the update in one spot.
  s8 boxCol;
  s8 boxRow;
  s8 boxSlot;
  s8 partySlot;
  // Where the cursor came from when it went to the party, so that BoxAppMan_ReturnCursorToBox can
  // put it back there.
  u8 locationBeforeParty;
  u8 creatureUnderCursorFlag;
  u8 previewSource;
  BoxVrenSelection selection;
  BoxCustomization customization;
  BoxSettings settings;
  PCVrenPreview preview;
  BoxMenu menu;
  // The box chosen in the popup or on the dial, apart from the current box, so that browsing does
  // not change the box shown.
  u32 selectionBox;
  BoxDialHelper dials;
  PCCompareHelper compare;
  u32 boxMessage;
  u16 lastStoreBox;
  // The item carried by the cursor in item mode. It belongs to neither a creature nor the bag
  // while it is here, so an exit that forgets it would lose the item.
  u16 cursorItem;
  BoxGraphics *graphics;
  BoxAppArgs *args;
  SaveData *saveData;
  PCBoxes *pcBoxes;
  Party *partyLink;
  NamingScreenArgs *namingArgs;
  VoskelSummary summaryArgs;  // filled before each summary
  ReleaseMoveCheck releaseCheck;
  u8 releasedFrom;  // the release's place: held, box or party
  TouchScreenActions *mainButtons;
  TouchScreenActions *markingsButtons;
  u32 pressedMainButton;
  u32 pressedMarkingsButton;
  MessageLoader *boxMessages;
  MessageLoader *speciesNames;
  MessageLoader *natureNames;
  MessageLoader *abilityNames;
  StringTemplate *stringTemplate;
  Voskel *scratchVoskel;
  Options *options;
  // The handler takes the keys when no action is running, and the action takes over once the
  // handler has registered one. Each has its own step counter below, so a running action does not
  // disturb the handler's place.
  BoxInputHandler inputHandler;
  BoxAction action;
  u32 handlerStep;
  u32 actionStep;
  // A u32, while BoxMenu_GetMenuNavigation returns an s32 with negative codes. Stored here, -1
  // becomes 0xFFFFFFFF, so the codes have to be compared as signed values before the choice is
  // kept.
  u32 menuChoice;
  BoxSelectorPopup popup;
  BoxDialState dial;
  BoxDial touchDial;
  // The other screen while it runs in the box's place. The graphics record and its heap are gone
  // for that time, so nothing reached through the graphics field may be used until
  // BoxAppMan_RunOtherApplication has returned true.
  ApplicationManager *subApplication;
  void *bagContext;
  u16 bagItem;         // chosen in the bag, 0 for none
  u8 bagItemRefused;   // ... and not given (item 112 on another species)
};

extern ApplicationManagerTemplate boxAppManTemplate;

int BoxAppMan_Init(ApplicationManager *manager, int *state);
int BoxAppMan_Main(ApplicationManager *manager, int *state);
int BoxAppMan_Exit(ApplicationManager *manager, int *state);

// Registering sets what runs from the following frames on, so an input handler should return after
// it instead of starting a second action. A finished action has to call
// BoxAppMan_ClearBoxApplicationAction, or it would be called again.
void BoxAppMan_RegisterBoxApplicationAction(BoxAppMan *app, BoxAction action);
void BoxAppMan_ClearBoxApplicationAction(BoxAppMan *app);
void BoxAppMan_RegisterCursorLocationInputHandler(BoxAppMan *app, BoxInputHandler handler);
BoxInputHandler BoxAppMan_GetCursorLocationInputHandler(BoxAppMan *app);
void BoxApp_SetBoxMessage(BoxAppMan *app, u32 entry);
void BoxAppMan_FlagRecordBoxUseInJournal(BoxAppMan *app);
// The result tells whether there was a creature to preview. The caller needs it to choose between
// drawing the panel and clearing it.
BOOL BoxAppMan_TryPreviewCursorVren(BoxAppMan *app);
void BoxApp_PreviewBoxVren(BoxAppMan *app, void *creature);
void BoxApp_LoadBoxVrenIntoPreview(BoxAppMan *app, void *creature);
void BoxAppMan_LogInAction(BoxAppMan *app, u32 *step);
void BoxAppMan_ReturnToBoxFadeAction(BoxAppMan *app, u32 *step);
BOOL BoxAppMan_LogOffScreenFade(BoxAppMan *app);
// Another screen in the box's place: the graphics and their heap go while
// it runs on the box's logic heap (a null template starts none); each
// frame it runs until it has ended, then it is freed and the graphics heap
// made again: true, with whether it ran at all.
void BoxAppMan_StartOtherApplication(BoxAppMan *app, const ApplicationManagerTemplate *appTemplate, void *args);
// A true result covers both the case where a screen ran and ended and the case where none was
// started. The caller must look at *ran before it takes any result from the other screen's record.
BOOL BoxAppMan_RunOtherApplication(BoxAppMan *app, BOOL *ran);

// The handlers of the cursor's places, the touch callbacks and the
// comparison fill.
BOOL BoxAppMan_CursorInBoxInputHandler(BoxAppMan *app);
BOOL BoxAppMan_CursorInPartyInputHandler(BoxAppMan *app);
BOOL BoxAppMan_CursorOnHeaderInputHandler(BoxAppMan *app);
BOOL BoxAppMan_CursorOnPartyButtonInputHandler(BoxAppMan *app);
BOOL BoxAppMan_CursorOnCloseInputHandler(BoxAppMan *app);
// The touch buttons report through this signature, with the application passed as a void * and
// cast back inside. It fits the use of noting the button in the record for the logic to act on
// during its own step.
void BoxAppMan_BoxTouchScreenButtonHandler(u32 button, u32 event, void *app);
void BoxApp_BoxTouchScreenMarkingsButtonHandler(u32 button, u32 event, void *app);
void BoxApp_LoadBoxVrenIntoComparison(BoxAppMan *app, void *creature);

// What the graphics read.
BOOL BoxAppMan_HasCheckedCanReleaseVren(const BoxAppMan *app);
// The answer holds only after BoxAppMan_HasCheckedCanReleaseVren has returned true, because the
// search runs beside the release animation.
BOOL BoxAppMan_CanReleaseVren(const BoxAppMan *app);
MessageLoader *BoxAppMan_GetBoxMessagesLoader(const BoxAppMan *app);
StringTemplate *BoxAppMan_GetMessageVariableBuffer(const BoxAppMan *app);
u32 BoxAppMan_GetOptionsFrame(const BoxAppMan *app);
u32 BoxApp_GetBoxMode(const BoxAppMan *app);
u32 BoxApp_GetCursorLocation(const BoxAppMan *app);
u32 BoxApp_GetCursorBoxCol(const BoxAppMan *app);
u32 BoxApp_GetCursorBoxRow(const BoxAppMan *app);
u32 BoxApp_GetCursorBoxPosition(const BoxAppMan *app);
u32 BoxApp_GetCursorPartyPosition(const BoxAppMan *app);
BOOL BoxApp_IsVrenUnderCursor(const BoxAppMan *app);
u32 BoxApp_GetPreviewVrenSource(const BoxAppMan *app);
BOOL BoxApp_IsCursorVrenFromParty(const BoxAppMan *app);
BOOL BoxApp_IsVrenAvailableToCursor(const BoxAppMan *app);
u32 BoxApp_GetCurrentBox(const BoxAppMan *app);
const PCVrenPreview *BoxApp_GetPCVrenPreview(const BoxAppMan *app);
u16 BoxApp_GetPreviewedVrenHeldItem(const BoxAppMan *app);
const BoxCustomization *BoxApp_GetBoxCustomization(const BoxAppMan *app);
PCBoxes *BoxApp_GetPCBoxes(const BoxAppMan *app);
// The saved current box the box opens on.
u8 BoxApp_SavedCurrentBox(const PCBoxes *boxes);
u32 BoxApp_GetBoxMessageID(const BoxAppMan *app);
void *BoxApp_GetPreviewedBoxVren(const BoxAppMan *app);
u32 BoxApp_GetPreviewedVrenMarkings(const BoxAppMan *app);
u32 BoxApp_GetBoxSelectionBoxID(const BoxAppMan *app);
s32 BoxApp_GetDialScrollDelta(const BoxAppMan *app);
u32 BoxApp_GetDialOffset(const BoxAppMan *app);
u32 BoxApp_GetMarkingsButtonsScrollOffset(const BoxAppMan *app);
u32 BoxApp_GetVrenSpriteTransparencyMask(const BoxAppMan *app);
BOOL BoxApp_IsCursorFastMode(const BoxAppMan *app);
// Returns the bounds through its four pointers, all of which the caller has to supply. They are
// ordered, unlike the stored corners: a drag from column 4, row 3 to column 2, row 1 has left 2,
// right 4, top 1 and bottom 3.
void BoxApp_GetMultiSelectBoundingBox(const BoxAppMan *app, u32 *left, u32 *right, u32 *top, u32 *bottom);
BOOL BoxApp_IsMultiSelectSingleSelect(const BoxAppMan *app);
u32 BoxApp_GetMultiSelectTopLeftPos(const BoxAppMan *app);
// The result is signed, so a caller must not store it unsigned before testing it or use it
// unchecked as an index.
s32 BoxApp_GetRelativeVrenPosInMultiSelection(const BoxAppMan *app, u32 member);
u16 BoxApp_GetCursorItem(const BoxAppMan *app);
u16 BoxApp_GetCursorOrPreviewedItem(const BoxAppMan *app);
u32 BoxApp_GetCompareVrenSlot(const BoxAppMan *app);
u32 BoxApp_GetCompareMode(const BoxAppMan *app);
const CompareVren *BoxApp_GetCompareVrenFrom(const BoxAppMan *app, u32 slot);
BOOL BoxApp_CompareSlotHasVren(const BoxAppMan *app, u32 slot);
BOOL BoxApp_IsCompareButtonPressed(const BoxAppMan *app);
BOOL BoxApp_IsPreviewedVrenEgg(const BoxAppMan *app);

// The graphics side's sub-objects; each Part that draws one fills its
// record.
// One creature icon, kept by its owner and copied whole between owners.
struct VrenIcon {
  // This pointer is the test for a used record, so records have to go through
  // VrenIconHelper_InitIcons before anything asks about them. Without that, leftover bytes would
  // pass for a sprite.
  Sprite *sprite;  // null: an empty record
  G2dImageProxy imageProxy;
  u32 iconFileId;
  u16 paletteIndex;
  u16 markings;
  u16 heldItem;
};

// A whole icon file is read, of which the picture takes 512 bytes, and the other 128 leave room
// for the data around it. 512 bytes are 16 tiles at 32 bytes each. A buffer for a file needs the
// larger number, the copy to video memory the smaller.
enum : u32 {
  VREN_ICON_FILE_READ = 640,
  VREN_ICON_PICTURE_BYTES = 512,
};

// Shared by the box view, the cursor, the party panel, the comparison and the item icons, which
// each hold a pointer to it. It must be set up before them and freed after them. The banks are
// used out of the file blocks listed beside them, so a block has to stay loaded while its bank is
// in use.
struct VrenIconHelper {
  void *iconAnimBankFile;
  G2dAnimBank *iconAnimBank;
  void *iconCellBankFile;
  G2dCellDataBank *iconCellBank;
  void *itemCellBankFile;
  void *itemAnimBankFile;
  G2dCellDataBank *itemCellBank;
  G2dAnimBank *itemAnimBank;
  SpriteList *spriteList;
  BoxAppMan *boxApp;
  BoxGraphics *graphics;
  VARC *iconFileArchive;
  // One buffer for single reads, so the data of one icon has to be used before the next is read.
  // Loading a whole box needs a buffer for each slot, which BoxView keeps as iconFiles.
  u8 readBuffer[VREN_ICON_FILE_READ];
};
enum : u32 {
  BOX_WALLPAPERS = 32,
  BOX_WHITENED_LEVELS = 9,
};

// The box on screen, held as two pages so that the old box and the new one can both be there
// during a scroll. page and prevPage index the first dimension of icons, and the scroll fields
// carry the motion from frame to frame until BoxView_IsScrollDone says it has ended.
struct BoxView {
  u8 boxId;
  u8 wallpaperColumn;
  u8 page;
  u8 prevPage;
  s32 scrollFramesLeft;
  s32 scrollPos;
  s32 bgXOffset;
  s32 scrollStep;
  s32 scrollTargetX;
  s32 scrollBoxId;
  s32 scrollPage;
  s32 incomingX[2][6];
  s32 outgoingX[2][6];
  s32 scrollFramesUsed;
  s32 scrollDone;
  // The slot whose creature is being let go. The caller gives it once to
  // BoxView_StartReleaseVrenAnimation, and the later polls work from this copy with releaseStep.
  u16 releasePos;
  u8 wallpaperChangeStep;
  u8 wallpaperTaskActive;
  u8 releaseStep;
  // Two pages of 30, so up to 60 icons while one box slides out and the next comes in. Code that
  // wants the icon at a slot has to take the current page, which is what BoxView_GetIcon is for.
  VrenIcon icons[2][BOX_SLOTS];
  // 30 files of 640 bytes are 19200 bytes, held inside this record and so inside BoxGraphics. The
  // ids and species beside it have the same index, which lets reading the files and making the
  // icons be separate steps.
  u8 iconFiles[BOX_SLOTS][VREN_ICON_FILE_READ];
  u16 iconFileIds[BOX_SLOTS];
  u16 iconSpecies[BOX_SLOTS];
  s32 visibleLeft;
  s32 visibleRight;
  s32 xOffset;
  // Nine palettes of 16 colours, 288 bytes, worked out ahead so that a fade copies a ready row
  // each frame instead of blending 16 colours.
  u16 whitenedPalettes[BOX_WHITENED_LEVELS][16];
  VrenIconHelper *iconHelper;
  BgConfig *bgConfig;
  BoxAppMan *boxApp;
  BoxGraphics *graphics;
};
// The cursor holds pointers to these two parts, which are defined further down, so their names
// have to be known here.
struct BoxItemIconGraphics;
struct BoxPartyGraphics;

// The hand cursor, its shadow and the two box-change arrows.
struct BoxCursorGraphics {
  SpriteList *spriteList;
  Sprite *cursorSprite;
  Sprite *shadowSprite;
  Sprite *leftArrowSprite;
  Sprite *rightArrowSprite;
  void *cellBankFile;
  void *animBankFile;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  G2dImageProxy imageProxy;
  VrenIconHelper *iconHelper;
  // The icons in the hand, moved here whole from the box or the party on a pick-up. The first
  // heldIconCount entries count, one for a single creature and up to 30 for a group.
  VrenIcon heldIcons[BOX_SLOTS];
  // Kept apart from the icons so that the group keeps its shape as the hand moves. Note the
  // different signs: with the hand at y 100 and dy at 8 pixels, 8 * 4096 = 32768, the icon stands
  // at y 92, so a positive dy lifts it.
  struct {
    s32 dx, dy;  // 20.12: x = hand x + dx, y = hand y - dy
  } heldIconOffsets[BOX_SLOTS];
  u32 heldIconCount;
  BoxView *boxView;
  BoxPartyGraphics *partyGraphics;
  BoxItemIconGraphics *itemIconGraphics;
  s32 x, y;
  // The target is stored beside the step because a distance divided into frames rarely comes out
  // even. Ending on the target itself, instead of the last sum, keeps the remainder from building
  // up over many moves.
  s32 targetX, targetY;
  s32 posX, posY;
  s32 stepX, stepY;
  u8 animStep;
  u8 location;
  // Differs from location during a move. A move's look can depend on both where the hand leaves
  // and where it arrives, so location should follow only when the move ends.
  u8 targetLocation;
  u8 framesLeft;
  u8 animating;
  s8 boxCol;
  u8 boxRow;
  u8 partyPos;
  u8 carriesVren;
  u8 carriesItem;
  u8 shadowFollows;
  BoxAppMan *boxApp;
  BoxGraphics *graphics;
};

// One sprite's half-sine hop, from heap 10.
struct SpriteArcMove {
  // The block comes from the graphics heap, so the hop has to end before that heap is destroyed.
  // The sprite is borrowed and not owned: deleting it in mid-hop would leave the hop moving a dead
  // sprite.
  Sprite *sprite;
  u16 framesLeft;
  u16 priorityFrame;
  s32 newPriority;
  s32 arcY;
  s32 arcTargetY;
  s32 baseX;
  // The angle goes through half a circle in the hop's frames, so the sine is 0 at both ends and 1
  // in the middle. The sprite therefore leaves and lands on its straight path and is a full
  // amplitude away from it halfway.
  s32 angle;
  s32 arcStepY;
  s32 angleStep;
  s32 amplitude;
  BoxCursorGraphics *owner;
};
// One sprite shows both main touch buttons, so a press is shown by changing this sprite's look
// through BoxButtonsGraphics_SetPressedButton and not by moving or hiding a button.
struct BoxButtonsGraphics {
  SpriteList *spriteList;
  Sprite *buttonsSprite;
  void *cellBankFile;
  void *animBankFile;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  G2dImageProxy imageProxy;
  BoxAppMan *boxApp;
  BoxGraphics *graphics;
};
struct Window;
struct FontSpecialChars;
struct VoskelSprite;
// The rotating line's task state.
struct PreviewRotationState {
  u16 state;
  u16 page;
  u16 timer;
  u16 scroll;
  // Written with the struct keyword because the type is defined only below; naming it this way
  // also declares it in the enclosing namespace.
  struct PCVrenPreviewDisplay *display;
};

// The panel describing the creature under or in the cursor.
struct PCVrenPreviewDisplay {
  // Every pointer here belongs to the panel's lifetime. The rotating line runs in a task of its
  // own that draws through this record, so it has to be stopped before the windows and the strings
  // it uses are freed.
  BOOL active;
  Window *windows;  // 0 species, 1 number, 2 nickname and level, 3 the rotating line
  BgConfig *bgConfig;
  SpriteList *spriteList;
  BoxAppMan *boxAppMan;
  BoxGraphics *boxGraphics;
  FontSpecialChars *numberGlyphs;
  FontSpecialChars *levelGlyphs;
  VoskelSpriteManager *vrenSpriteManager;
  VoskelSprite *vrenSprite;
  void *decorCellBankBlock;
  G2dCellDataBank *decorCellBank;
  Sprite *decorSprite;
  void *typeCellBankBlock;
  G2dCellDataBank *typeCellBank;
  // One icon for each of type1 and type2 of the preview record.
  Sprite *typeIconSprites[2];
  String *maleSymbol;
  String *femaleSymbol;
  // The task and its state go together: ending the task without releasing the state leaks it, and
  // releasing the state first leaves the task reading freed memory.
  SysTask *rotationTask;
  PreviewRotationState *rotation;
  G2dImageProxy typeIconProxies[2];  // the sprites' tiles, kept for their lifetime
  G2dImageProxy decorProxy;
};

// The message box and the menu on main layer 1.
struct BoxMenuGraphics {
  BgConfig *bgConfig;
  BoxAppMan *boxAppMan;
  BoxGraphics *boxGraphics;
  MessageLoader *boxMessages;
  MessageLoader *menuLabels;
  Window *windows;  // 0 the message, 1 the menu
  // These two flags tell whether the box and the menu stand on the layer, so that closing one that
  // is not open can be told apart from closing a drawn one. The two are separate since a message
  // can stay up while its menu closes.
  u16 messageShown;
  u16 menuShown;
  u32 frameStyle;
  void *markingGlyphsBlock;
  void *markingGlyphs;  // G2dCharacterData
  StringTemplate *stringTemplate;
  // The text as loaded, before the template's words are put in; message receives the finished
  // text. Two strings are needed because the expansion reads one while it writes the other.
  String *rawMessage;
  String *message;
};
// The box selection popup and the item information panel on main layer 1.
struct BoxPopupGraphics {
  BoxGraphics *boxGraphics;
  BgConfig *bgConfig;
  SpriteList *spriteList;
  BoxAppMan *boxAppMan;
  Window *windows;  // 0 the box's name, 1 the counts, 2 the item's description
  void *thumbnailCharBlock;
  void *thumbnailChar;  // G2dCharacterData
  void *thumbnailCellBlock;
  G2dCellDataBank *thumbnailCellBank;
  void *popupScreenBlock;
  void *popupScreen;
  void *itemInfoScreenBlock;
  void *itemInfoScreen;
  u8 *thumbnailPixels;
  u16 thumbnailWidth, thumbnailHeight;
  FontSpecialChars *countGlyphs;
  Sprite *thumbnailSprites[BOX_COUNT];
  Sprite *itemIconSprite;
  s32 boxCounts[BOX_COUNT];
  // The popup's opening, scrolling and closing run in this task, and the polls below report on it.
  // A new animation should start only after the last has been reported as done.
  SysTask *animTask;
  s32 selectedBox;
  // Eight steps of 48 colours, which is three palettes of 16 for each step, 768 bytes in all.
  u16 fadePalettes[8][48];
  // 18 thumbnails of 1024 bytes are 18432 bytes. A row may be used only if its flag in
  // thumbnailCached is set, and a box whose contents or wallpaper change needs its flag cleared
  // for the new picture to be made.
  u8 thumbnailCache[BOX_COUNT][1024];
  u8 thumbnailCached[BOX_COUNT];
  MessageLoader *itemDescriptions;
  String *text;
  // Seven entries against 18 boxes, so a box id such as 12 is not a valid index here.
  G2dImageProxy thumbnailProxies[7];  // the sprites' tiles, kept for their lifetime
  G2dImageProxy itemIconProxy;
};

// Takes the destination as an offset, a screen and a proxy, so the same drawing serves the popup
// and the touch screen dial. BoxDialGraphics has thumbnail sprites but no cell bank for them,
// which the next function can provide; the popup therefore has to outlive the dial's sprites.
void BoxPopupGraphics_LoadBoxThumbnail(BoxPopupGraphics *popup, u32 box, u32 charOffset, u32 screen,
                                       G2dImageProxy *imageProxy);
G2dCellDataBank *BoxPopupGraphics_GetThumbnailCellBank(BoxPopupGraphics *popup);
enum : u32 {
  // The icons array has this size, and slots run from 0 to 5.
  BOX_PARTY_SLOTS = 6,
  BOX_PARTY_PATH_STEPS = 8,
};

// The party panel on main layer 2 and its six icons.
struct BoxPartyGraphics {
  BoxGraphics *boxGraphics;
  BgConfig *bgConfig;
  SpriteList *spriteList;
  BoxAppMan *boxAppMan;
  BoxView *boxView;
  void *panelScreenBlock;
  void *panelScreen;
  // A pointer to rows of 8 positions, read as shiftPath[path][step]. Six slots have five gaps
  // between them, which is why five paths are enough: after slot 2 empties, the icons of 3, 4 and
  // 5 each move up by one, using three.
  VEC_Vec (*shiftPath)[BOX_PARTY_PATH_STEPS];  // 6 paths; 0-4 used
  s32 glideStepX, glideStepY;
  u8 slot;
  u8 shiftCount;
  u8 frame;
  // How far the panel has come between closed and open. The icons hang on the panel, so their
  // positions have to be updated in the same frame as this or they would slip against it.
  u8 panelPos;
  BOOL animating;
  s32 panelLeft;
  s32 xOffset;
  VrenIconHelper *iconHelper;
  VrenIcon icons[BOX_PARTY_SLOTS];
  u8 releaseState;
};
struct Window;
struct BoxDialGraphics;

// The box dial has 10 thumbnails for 18 boxes, so a thumbnail's index is a place on the ring and
// not a box id. The markings dial has all of its 8 buttons on the ring at once.
enum : u32 { BOX_DIAL_THUMBNAILS = 10, BOX_DIAL_BUTTONS = 8, BOX_DIAL_FADE_STEPS = 16 };

// The slide and cross-fade of the dial panels when one opens, closes or
// takes the other's place.
struct DialSwitchAnim {
  // A pointer back to the record that contains this one, needed because the animation's task is
  // handed a single parameter.
  BoxDialGraphics *dial;
  u32 state;
  Sprite *tabSprite;
  u16 frames;
  // Indexes the 16-entry fade tables, so it must stay within 0 to 15 at the time of use. Being
  // signed, it can count down past 0 and be tested there without wrapping.
  s16 blendIndex;
  s32 x;      // the panel layer's offset, pixels * 4096
  s32 stepX;  // pixels * 4096 a frame
  // In pixels, while x is in pixels * 4096, so they cannot be compared directly. An x of 163840 is
  // 40 pixels and has reached an endX of 40 only after the division.
  s32 endX;   // pixels
};

// The two touch dials on the sub screen: the box dial's ten thumbnails
// with the boxes' names, the markings dial's eight filter buttons, and
// their tabs; made in every mode but compare.
struct BoxDialGraphics {
  BoxGraphics *boxGraphics;
  BoxAppMan *boxAppMan;
  BgConfig *bgConfig;
  SpriteList *spriteList;
  s32 dialState;  // 0 none, 1 the box dial, 2 the markings dial
  SysTask *animTask;
  G2dPaletteProxy paletteProxy;
  Sprite *tabSprites[2];
  Sprite *buttonSprites[BOX_DIAL_BUTTONS];
  Sprite *thumbnailSprites[BOX_DIAL_THUMBNAILS];
  // How many new thumbnails the present turn brings in. They have to be loaded by
  // BoxDialGraphics_LoadIncomingThumbnails before they come into view, or the sprites would show
  // the pictures of the boxes that left.
  s32 incomingCount;
  s32 scroll;  // the item at the first place
  String *nameText;
  Window *namesWindow;
  void *tabCellBlock;
  G2dCellDataBank *tabCellBank;
  void *tabAnimBlock;
  G2dAnimBank *tabAnimBank;
  void *buttonCellBlock;
  G2dCellDataBank *buttonCellBank;
  void *buttonAnimBlock;
  G2dAnimBank *buttonAnimBank;
  void *buttonCharBlock;  // the buttons' one picture, mapped when they are made
  G2dCharacterData *buttonChars;
  DialSwitchAnim switchAnim;
  // Two tables with the same index, one for each side of the cross-fade, so that both weights for
  // a frame come from a single blendIndex.
  u8 fadeA[BOX_DIAL_FADE_STEPS];
  u8 fadeB[BOX_DIAL_FADE_STEPS];
  G2dImageProxy tabImage, buttonImage;  // kept for the sprites' lifetime
  G2dImageProxy thumbnailImages[BOX_DIAL_THUMBNAILS];
};

// Three slots allow the three busy roles at the same time: the old item can still be shrinking
// while the new one appears and the cursor holds a third. Seven windows are two names, one for
// labels, two for stats and two for moves.
enum : u32 { BOX_ITEM_ICON_SLOTS = 3, BOX_COMPARE_WINDOWS = 7 };

// Compare mode's touch screen: the two slots' tabs, icons and names, the
// page shown (0 battle stats, 1 contest conditions, 2 moves) and its
// button; made only in compare mode.
struct BoxCompareGraphics {
  BoxGraphics *boxGraphics;
  BoxAppMan *boxAppMan;
  BgConfig *bgConfig;
  SpriteList *spriteList;
  VrenIconHelper *iconHelper;
  // Where each slot's icon picture lies in video memory. Refreshing a slot writes over the same
  // place instead of taking more.
  u32 iconCharOffsets[2];
  Sprite *iconSprites[2];
  Sprite *tabSprites[2];
  Sprite *buttonSprite;
  Sprite *dotSprites[2][5];
  void *cellBankBlock;
  G2dCellDataBank *cellBank;
  void *animBankBlock;
  G2dAnimBank *animBank;
  MessageLoader *boxMessages;
  MessageLoader *moveNames;
  String *text;
  Window *windows;  // 0, 1 the names; 2 the labels; 3, 4 the stats; 5, 6 the moves
  // Holds one file at a time, so filling both slots means reading, uploading and only then reading
  // the next.
  u8 iconBuffer[VREN_ICON_FILE_READ];
  void *highlightScreen0, *highlightScreen1;
  void *highlightBlock0, *highlightBlock1;
  // The page drawn now. The logic's own page changes at once, while this follows during the page
  // change, so the two differ until BoxCompareGraphics_IsPageChangeDone returns true.
  s32 shownPage;
  s32 pageStep;
  SysTask *buttonTask;
  G2dPaletteProxy *paletteProxy;
  G2dImageProxy imageProxy;  // the tabs', dots' and button's tiles
  G2dImageProxy iconProxies[2];
};

// The item icons of item mode: three sprites, each slot with its role
// (0 free, 1 the previewed creature's item, 2 that item leaving, 3 the
// cursor's); made only in item mode.
struct BoxItemIconGraphics {
  BOOL enabled;
  BoxGraphics *boxGraphics;
  BoxAppMan *boxAppMan;
  BgConfig *bgConfig;
  SpriteList *spriteList;
  VrenIconHelper *iconHelper;
  BoxCursorGraphics *cursorGraphics;
  Sprite *sprites[BOX_ITEM_ICON_SLOTS];
  // Parallel to sprites and imageProxies. Sprites are found by role and not by a fixed index:
  // after a take, the slot that showed the creature's item becomes the cursor's by changing its
  // role, with no need to remake the sprite.
  s32 roles[BOX_ITEM_ICON_SLOTS];
  // Counts the item movements still under way, since a swap has two at once. The operation is over
  // when it is back at 0, not when the first of them ends.
  s32 activeMoves;
  s32 shrinkSlot;
  G2dImageProxy imageProxies[BOX_ITEM_ICON_SLOTS];  // the slots' tiles, kept for the sprites
};

// The graphics side as one block. The parts embedded in it exist in all modes, while the dials,
// item icons and comparison are pointers because they depend on the mode; code has to respect the
// mode before following one of them. The parts hold pointers to each other and into this record,
// so it must not be copied or moved.
struct BoxGraphics {
  SysTask *drawSceneTask;
  SysTask *vBlankTask;
  // An entry for each running graphics task, so several can run side by side, such as the cursor's
  // move and the preview's refresh.
  SysTask *tasks[BOX_GRAPHICS_TASK_SLOTS];
  SpriteList *spriteList;
  SpriteRenderer renderer;
  G2dPaletteProxy *paletteProxy;
  VoskelSpriteManager *voskelSpriteManager;
  BgConfig *bgConfig;
  BoxAppMan *boxApp;
  VrenIconHelper iconHelper;
  BoxView boxView;
  BoxCursorGraphics cursorGraphics;
  BoxButtonsGraphics buttonsGraphics;
  PCVrenPreviewDisplay previewDisplay;
  BoxMenuGraphics menuGraphics;
  BoxPopupGraphics popupGraphics;
  BoxPartyGraphics partyGraphics;
  BoxDialGraphics *dialGraphics;
  BoxItemIconGraphics *itemIconGraphics;
  BoxCompareGraphics *compareGraphics;
  BoxAppMan *boxAppMan;
};

// The record each running task works with. step and counter keep its place between frames, and
// slot names its entry in BoxGraphics::tasks, which has to be cleared at the end so that polls see
// the task as done and the slot can be reused.
struct BoxGraphicsTaskHeader {
  u32 taskId;
  u16 slot;
  u16 step;
  u16 counter;
  BoxGraphics *graphics;
  void *data;
};

// Called with the argument given at the time of deferral. The argument must therefore still be
// valid when the free takes place, so a pointer to a local variable will not do.
typedef void (*BoxDeferredFreeCallback)(void *argument);

BOOL BoxGraphics_Load(BoxGraphics **out, BoxAppMan *app, BoxAppMan *appMan);
void BoxGraphics_Free(BoxGraphics *graphics);
// Starts a task and returns at once; the work is done over the following frames. The logic then
// polls BoxGraphics_IsSysTaskDone with the same id, or BoxGraphics_CheckAllTasksDone when it
// started more than one.
void BoxGraphics_TaskHandler(BoxGraphics *graphics, u32 taskId);
BOOL BoxGraphics_IsSysTaskDone(BoxGraphics *graphics, u32 taskId);
BOOL BoxGraphics_CheckAllTasksDone(BoxGraphics *graphics);
G2dPaletteProxy *BoxGraphics_GetImagePaletteProxy(BoxGraphics *graphics);
VrenIconHelper *BoxGraphics_GetVrenIconHelper(BoxGraphics *graphics);
BoxView *BoxGraphics_GetBoxView(BoxGraphics *graphics);
BoxPartyGraphics *BoxGraphics_GetPartyGraphics(BoxGraphics *graphics);
BoxCursorGraphics *BoxGraphics_GetCursorGraphics(BoxGraphics *graphics);
BoxItemIconGraphics *BoxGraphics_GetItemIconGraphics(BoxGraphics *graphics);
BoxPopupGraphics *BoxGraphics_GetPopupGraphics(BoxGraphics *graphics);
VoskelSpriteManager *BoxGraphics_GetVrenSpriteManager(BoxGraphics *graphics);
BoxAppMan *BoxGraphics_GetBoxAppMan(BoxGraphics *graphics);
s32 BoxGraphics_GetCompareModeXOffset(BoxGraphics *graphics);
SysTask *BoxGraphics_StartVBlankTask(void (*callback)(SysTask *, void *), void *parameter, u32 priority);
// The header refers to the proxies and banks it is given instead of copying them, which is why the
// owners above keep their proxies for the sprites' lifetime. A proxy on the stack of the creating
// function would be gone while the sprite still used it.
void SpriteResourcesHeader_InitFromProxies(SpriteResourcesHeader *header, G2dImageProxy *imageProxy,
                                           G2dPaletteProxy *paletteProxy, G2dCellDataBank *cellBank,
                                           G2dAnimBank *animBank, u8 bgPriority);
Sprite *BoxGraphics_CreateSprite(SpriteList *list, SpriteResourcesHeader *header, s32 x, s32 y, u32 listPriority,
                                 u32 screen);
void BoxGraphics_SetSpritePriority(Sprite *sprite, u32 priority);
// Reads from source and writes to destination, so a fade can work out each level from the
// untouched colours. Blending a palette onto itself again and again would add up the rounding of
// every step.
void BoxGraphics_BlendPltt(const u16 *source, u16 *destination, u32 count, u16 target, u32 fraction);
// For memory that something may still read after the call. The caller gives up the block here but
// cannot count on its space being free yet, and BoxGraphics_DeferredFreeCount tells how many are
// waiting.
void BoxGraphics_DeferFree(void *block, BoxDeferredFreeCallback callback, void *argument);
s32 BoxGraphics_GetBoxMoveDirection(u32 shownBox, u32 newBox);
u32 BoxGraphics_DeferredFreeCount(void);

// The sub-objects' operations the frame and its tasks call.
BOOL VrenIconHelper_Init(VrenIconHelper *helper, BoxGraphics *graphics, BoxAppMan *app, SpriteList *list,
                         VARC *archive);
void VrenIconHelper_Free(VrenIconHelper *helper);
void VrenIconHelper_InitIcons(VrenIconHelper *helper, VrenIcon *icons, u32 count);
void VrenIconHelper_DeleteIcons(VrenIconHelper *helper, VrenIcon *icons, u32 count);
// Copies the sprite pointer with the rest, so afterwards two records name one sprite. The source
// has to be emptied, not deleted, or the sprite would be lost to its new owner.
void VrenIcon_Copy(const VrenIcon *source, VrenIcon *destination, u32 count);
void VrenIconHelper_CreateIcon(VrenIconHelper *helper, BoxVoskel *creature, s32 x, s32 y, u8 bgPriority,
                               u32 listPriority, u32 unit, VrenIcon *icon);
// For icons whose file is already in memory, so making a whole box of them does not read the
// archive 30 times in one go. iconData has to be the file of iconFileId, since the palette goes by
// the id.
void VrenIconHelper_CreateIconFromTiles(VrenIconHelper *helper, BoxVoskel *creature, u32 species, u32 iconFileId,
                                        void *iconData, s32 x, s32 y, u8 bgPriority, u32 listPriority, u32 unit,
                                        VrenIcon *icon);
// size must not exceed the destination, which is VREN_ICON_FILE_READ, 640 bytes, for the buffers
// in this header.
void VrenIconHelper_ReadIconData(VrenIconHelper *helper, void *destination, u32 iconFileId, u32 size);
void VrenIconHelper_MoveIconTiles(VrenIconHelper *helper, VrenIcon *icon, u32 unit);
void VrenIconHelper_UpdateTransparency(VrenIconHelper *helper, VrenIcon *icon, u32 mask);
void VrenIconHelper_UpdateIconForm(VrenIconHelper *helper, VrenIcon *icon, BOOL revert);
void VrenIconHelper_SetMarkings(VrenIconHelper *helper, VrenIcon *icon, u16 markings);
void VrenIconHelper_SetHeldItem(VrenIconHelper *helper, VrenIcon *icon, u16 item);
void VrenIconHelper_SetIconAnim(VrenIconHelper *helper, VrenIcon *icon, u32 animation);
BOOL VrenIconHelper_IsIconAnimDone(VrenIconHelper *helper, VrenIcon *icon);
void VrenIconHelper_SetMultiSelectShading(VrenIconHelper *helper, VrenIcon *icon, BOOL on);
G2dCellDataBank *VrenIconHelper_GetIconCellBank(VrenIconHelper *helper);
G2dAnimBank *VrenIconHelper_GetIconAnimBank(VrenIconHelper *helper);
// The wallpaper the view draws for a stored one.
u32 BoxView_DrawnWallpaper(u32 stored);
BOOL BoxView_Init(BoxView *view, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig);
void BoxView_Free(BoxView *view);
void BoxView_InitBgScroll(BoxView *view);
// Puts the box there at once, as on entry, whereas BoxView_StartScroll below moves it in over
// several frames and has to be polled.
void BoxView_Show(BoxView *view, const BoxCustomization *customization, s32 direction, BOOL loadPaletteNow);
void BoxView_StartScroll(BoxView *view, const BoxCustomization *customization, s32 direction);
BOOL BoxView_IsScrollDone(BoxView *view);
void BoxView_UpdateMarkingsIcon(BoxView *view);
void BoxView_StartReleaseVrenAnimation(BoxView *view, u32 position);
BOOL BoxView_IsReleaseVrenAnimationDone(BoxView *view);
void BoxView_UpdateHeldItemIcon(BoxView *view, u32 position, u16 item);
void BoxView_StartWallpaperChange(BoxView *view);
BOOL BoxView_IsWallpaperChangeDone(BoxView *view);
void BoxView_UpdateMarkingsTransparency(BoxView *view);
void BoxView_ApplyMultiSelectVrenShading(BoxView *view);
void BoxView_ClearMultiSelectShading(BoxView *view);
// Moves the icon into the destination record and its tiles to the given unit, leaving the slot
// empty. The tiles have to move too, because the slot's own place may be filled by another
// creature while this one is in the hand.
void BoxView_PickUpIcon(BoxView *view, u32 position, u32 unit, VrenIcon *destination);
void BoxView_PlaceDownIcon(BoxView *view, u32 position, VrenIcon *source);
VrenIcon *BoxView_GetIcon(BoxView *view, u32 position);
void BoxView_CreateMissingIcons(BoxView *view);
BOOL BoxCursorGraphics_Init(BoxCursorGraphics *cursor, BoxGraphics *graphics, BoxAppMan *app, SpriteList *list,
                            VARC *archive);
void BoxCursorGraphics_Free(BoxCursorGraphics *cursor);
void BoxCursorGraphics_Load(BoxCursorGraphics *cursor, VARC *archive);
// From here on most operations come as a start and a poll, with the poll declared directly after
// its start. The numbered polls do not say in their names what they belong to, so go by this order
// when adding a wait.
void BoxCursorGraphics_StartMove(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsMoveDone(BoxCursorGraphics *cursor);
void BoxCursorGraphics_UpdateMarkingsIcon(BoxCursorGraphics *cursor);
void BoxCursorGraphics_StartPickUpAnimation(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsPickUpAnimationDone(BoxCursorGraphics *cursor);
void BoxCursorGraphics_StartPlaceDownAnimation(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsPlaceDownAnimationDone(BoxCursorGraphics *cursor);
void BoxCursorGraphics_StartShiftAnimation(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsShiftAnimationDone(BoxCursorGraphics *cursor);
void BoxCursorGraphics_OnVrenStoredFromCursor(BoxCursorGraphics *cursor);
void BoxCursorGraphics_StartReleaseAnimation(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsReleaseAnimationDone(BoxCursorGraphics *cursor);
void BoxCursorGraphics_StartTakeItemAnimation(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsAnimationDone3(BoxCursorGraphics *cursor);
void BoxCursorGraphics_StartGiveItemAnimation(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsAnimationDone4(BoxCursorGraphics *cursor);
void BoxCursorGraphics_StartSwitchItemAnimation(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsAnimationDone5(BoxCursorGraphics *cursor);
void BoxCursorGraphics_UpdateHeldItemIcon(BoxCursorGraphics *cursor, u16 item);
void BoxCursorGraphics_ShowReachingPose(BoxCursorGraphics *cursor);
void BoxCursorGraphics_ClearHeldItem(BoxCursorGraphics *cursor);
void BoxCursorGraphics_StartButtonPressAnimation(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsAnimationDone2(BoxCursorGraphics *cursor);
void BoxCursorGraphics_StartReturnToRestAnimation(BoxCursorGraphics *cursor);
BOOL BoxCursorGraphics_IsReturnToRestAnimationDone(BoxCursorGraphics *cursor);
void BoxCursorGraphics_RaisePriority(BoxCursorGraphics *cursor);
void BoxCursorGraphics_RestorePriority(BoxCursorGraphics *cursor);
void BoxCursorGraphics_UpdateHeldVrenTransparency(BoxCursorGraphics *cursor);
void BoxCursorGraphics_UpdateFastModePalette(BoxCursorGraphics *cursor);
void BoxGraphics_OpenMultiSelectCursor(BoxGraphics *graphics);
void BoxCursorGraphics_GetPosition(BoxCursorGraphics *cursor, VEC_Vec *position);
void BoxItemIconGraphics_SetHeldIconPosition(BoxItemIconGraphics *icons, const VEC_Vec *position);
void BoxItemIconGraphics_SetHeldIconBgPriority(BoxItemIconGraphics *icons, u32 priority);
void BoxItemIconGraphics_StartTakeItem(BoxItemIconGraphics *icons);
BOOL BoxItemIconGraphics_IsTakeItemDone(BoxItemIconGraphics *icons);
void BoxItemIconGraphics_StartGiveItem(BoxItemIconGraphics *icons);
BOOL BoxItemIconGraphics_IsTakeItemDone2(BoxItemIconGraphics *icons);
void BoxItemIconGraphics_StartSwapItems(BoxItemIconGraphics *icons);
BOOL BoxItemIconGraphics_IsTakeItemDone3(BoxItemIconGraphics *icons);
BOOL BoxButtonsGraphics_Init(BoxButtonsGraphics *buttons, BoxGraphics *graphics, BoxAppMan *app, SpriteList *list,
                             VARC *archive);
void BoxButtonsGraphics_Free(BoxButtonsGraphics *buttons);
void BoxButtonsGraphics_CreateSprite(BoxButtonsGraphics *buttons, VARC *archive);
void BoxButtonsGraphics_SetPressedButton(BoxButtonsGraphics *buttons, u32 button);
BOOL PCVrenPreviewDisplay_Init(PCVrenPreviewDisplay *display, BoxGraphics *graphics, BoxAppMan *app,
                               BgConfig *bgConfig, SpriteList *list, MessageLoader *boxMessages, VARC *archive);
void PCVrenPreviewDisplay_Free(PCVrenPreviewDisplay *display);
void PCVrenPreviewDisplay_LoadGraphics(PCVrenPreviewDisplay *display);
void PCVrenPreviewDisplay_CreatePlaceholderSprite(PCVrenPreviewDisplay *display);
BOOL PCVrenPreviewDisplay_IsPlaceholderSpriteDeleted(PCVrenPreviewDisplay *display);
void PCVrenPreviewDisplay_ShowInitial(PCVrenPreviewDisplay *display);
void PCVrenPreviewDisplay_Refresh(PCVrenPreviewDisplay *display);
BOOL PCVrenPreviewDisplay_IsRefreshDone(PCVrenPreviewDisplay *display);
void PCVrenPreviewDisplay_UpdateMarkings(PCVrenPreviewDisplay *display);
void PCVrenPreviewDisplay_Clear(PCVrenPreviewDisplay *display);
void PCVrenPreviewDisplay_UpdateHeldItem(PCVrenPreviewDisplay *display);
void PCVrenPreviewDisplay_UpdateAnimation(PCVrenPreviewDisplay *display);
BOOL BoxMenuGraphics_Init(BoxMenuGraphics *menu, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                          SpriteList *list, MessageLoader *boxMessages, StringTemplate *stringTemplate,
                          u32 frameStyle, VARC *archive);
void BoxMenuGraphics_Free(BoxMenuGraphics *menu);
void BoxMenuGraphics_LoadGraphics(BoxMenuGraphics *menu);
void BoxMenuGraphics_ShowMessage(BoxMenuGraphics *menu, u32 entry);
void BoxMenuGraphics_ShowMenu(BoxMenuGraphics *menu, const BoxMenu *boxMenu);
void BoxMenuGraphics_CloseMessageBox(BoxMenuGraphics *menu);
void BoxMenuGraphics_CloseMenu(BoxMenuGraphics *menu);
void BoxMenuGraphics_DrawMenuCursor(BoxMenuGraphics *menu, const BoxMenu *boxMenu);
void BoxMenuGraphics_UpdateMarkings(BoxMenuGraphics *menu, const BoxMenu *boxMenu);
// A thumbnail's colours: its ground's for a stored wallpaper, and a
// creature's entry of the body colour table.
u32 BoxPopupGraphics_WallpaperColour(u32 stored);
u32 BoxPopupGraphics_BodyColour(BoxVoskel *creature);
BOOL BoxPopupGraphics_Init(BoxPopupGraphics *popup, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                           SpriteList *list, VARC *archive);
void BoxPopupGraphics_Free(BoxPopupGraphics *popup);
void BoxPopupGraphics_LoadGraphics(BoxPopupGraphics *popup);
void BoxPopupGraphics_OpenItemInfo(BoxPopupGraphics *popup);
BOOL BoxPopupGraphics_IsAnimDone2(BoxPopupGraphics *popup);
void BoxPopupGraphics_CloseItemInfo(BoxPopupGraphics *popup);
BOOL BoxPopupGraphics_IsItemInfoClosed(BoxPopupGraphics *popup);
void BoxPopupGraphics_OpenBoxSelection(BoxPopupGraphics *popup);
BOOL BoxPopupGraphics_IsBoxSelectionOpen(BoxPopupGraphics *popup);
void BoxPopupGraphics_ScrollBoxSelection(BoxPopupGraphics *popup);
void BoxPopupGraphics_CloseBoxSelection(BoxPopupGraphics *popup);
BOOL BoxPopupGraphics_IsBoxSelectionOpen2(BoxPopupGraphics *popup);
BOOL BoxPartyGraphics_Init(BoxPartyGraphics *party, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                           SpriteList *list, VARC *archive);
void BoxPartyGraphics_Free(BoxPartyGraphics *party);
void BoxPartyGraphics_ShowInstantly(BoxPartyGraphics *party);
void BoxPartyGraphics_UpdateMarkingsIcon(BoxPartyGraphics *party);
void BoxPartyGraphics_StoreVren(BoxPartyGraphics *party);
void BoxPartyGraphics_ShiftIconsUp(BoxPartyGraphics *party);
BOOL BoxPartyGraphics_HasFinishedAnimating(BoxPartyGraphics *party);
BOOL BoxPartyGraphics_HasFinishedAnimating2(BoxPartyGraphics *party);
BOOL BoxPartyGraphics_HasFinishedAnimating3(BoxPartyGraphics *party);
void BoxPartyGraphics_StartReleaseVrenAnimation(BoxPartyGraphics *party, u32 slot);
BOOL BoxPartyGraphics_IsReleaseVrenAnimationDone(BoxPartyGraphics *party);
void BoxPartyGraphics_UpdateHeldItemIcon(BoxPartyGraphics *party, u32 slot, u16 item);
void BoxPartyGraphics_Open(BoxPartyGraphics *party);
void BoxPartyGraphics_Close(BoxPartyGraphics *party);
BOOL BoxPartyGraphics_IsClosed(BoxPartyGraphics *party);
void BoxPartyGraphics_GlideIconToLastSlot(BoxPartyGraphics *party);
void BoxPartyGraphics_UpdateMarkingsTransparency(BoxPartyGraphics *party);
void BoxPartyGraphics_PickUpIcon(BoxPartyGraphics *party, u32 slot, u32 unit, VrenIcon *cursorIcon);
void BoxPartyGraphics_PlaceDownIcon(BoxPartyGraphics *party, u32 slot, VrenIcon *cursorIcon);
void BoxPartyGraphics_PlaceDownIconAtSlot(BoxPartyGraphics *party, u32 slot, VrenIcon *cursorIcon);
VrenIcon *BoxPartyGraphics_GetIcon(BoxPartyGraphics *party, u32 slot);
void BoxPartyGraphics_GetCursorSlotPosition(BoxPartyGraphics *party, u32 slot, s32 *x, s32 *y);
BOOL BoxDialGraphics_Init(BoxDialGraphics **out, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                          SpriteList *list);
void BoxDialGraphics_Free(BoxDialGraphics *dial);
void BoxDialGraphics_LoadGraphics(BoxDialGraphics *dial, VARC *archive);
void BoxDialGraphics_SwitchDial(BoxDialGraphics *dial);
BOOL BoxDialGraphics_IsSwitchDone(BoxDialGraphics *dial);
void BoxDialGraphics_PopulateDial(BoxDialGraphics *dial);
BOOL BoxDialGraphics_IsPopulateDone(BoxDialGraphics *dial);
void BoxDialGraphics_RotateDial(BoxDialGraphics *dial);
BOOL BoxDialGraphics_IsRotateDone(BoxDialGraphics *dial);
void BoxDialGraphics_UpdateMarkingButtons(BoxDialGraphics *dial);
// The ring motion of the dials' items, started by the operations above.
void BoxDialGraphics_StartThumbnailsAppear(BoxDialGraphics *dial);
void BoxDialGraphics_StartMarkingButtonsAppear(BoxDialGraphics *dial);
void BoxDialGraphics_StartThumbnailsRotate(BoxDialGraphics *dial);
void BoxDialGraphics_StartMarkingButtonsRotate(BoxDialGraphics *dial);
void BoxDialGraphics_LoadIncomingThumbnails(BoxDialGraphics *dial);
void BoxDialGraphics_UpdateThumbnailRotation(BoxDialGraphics *dial);
void BoxDialGraphics_UpdateMarkingButtonRotation(BoxDialGraphics *dial);
// Arc point `index` of the ring, the last for an index past the arc.
void BoxDialGraphics_ArcPoint(u32 index, BOOL mirrored, s32 *x, s32 *y);
BOOL BoxItemIconGraphics_Init(BoxItemIconGraphics **out, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                              SpriteList *list);
void BoxItemIconGraphics_Free(BoxItemIconGraphics *icons);
void BoxItemIconGraphics_ShowInitialIcons(BoxItemIconGraphics *icons);
void BoxItemIconGraphics_HidePreviewIcon(BoxItemIconGraphics *icons);
BOOL BoxItemIconGraphics_IsPreviewIconHidden(BoxItemIconGraphics *icons);
void BoxItemIconGraphics_UpdatePreviewIcon(BoxItemIconGraphics *icons);
BOOL BoxItemIconGraphics_IsPreviewUpdateDone(BoxItemIconGraphics *icons);
void BoxItemIconGraphics_StartShrinkItem(BoxItemIconGraphics *icons);
BOOL BoxItemIconGraphics_IsShrinkItemDone(BoxItemIconGraphics *icons);
BOOL BoxCompareGraphics_Init(BoxCompareGraphics **out, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                             SpriteList *list, MessageLoader *boxMessages, VARC *archive);
void BoxCompareGraphics_Free(BoxCompareGraphics *compare);
void BoxCompareGraphics_LoadGraphics(BoxCompareGraphics *compare, VARC *archive);
void BoxCompareGraphics_RefreshSelectedSlot(BoxCompareGraphics *compare);
BOOL BoxCompareGraphics_ReturnTrue(BoxCompareGraphics *compare);
void BoxCompareGraphics_UpdateSlotTabs(BoxCompareGraphics *compare, BOOL switched);
void BoxCompareGraphics_StartPageChange(BoxCompareGraphics *compare);
BOOL BoxCompareGraphics_IsPageChangeDone(BoxCompareGraphics *compare);

// The box's menus: item ids, their filling and the per-frame keys.
enum : u32 {
  // These ids go into BoxMenu::items and come back as the choice. Several groups are used as
  // ranges, where the distance from the first id carries a value, so a new id must not be put
  // inside a range.
  BOX_MENU_JUMP = 0,
  BOX_MENU_WALLPAPER = 1,
  BOX_MENU_NAME = 2,
  BOX_MENU_HEADER_CANCEL = 3,
  // Four pages, ids 4 to 7, lead to the 16 wallpapers from id 10, which is four to a page. The two
  // extra pages lead to the 8 from id 26, again four to a page.
  BOX_MENU_WALLPAPER_PAGE_1 = 4,
  BOX_MENU_EXTRA_PAGE_1 = 8,
  BOX_MENU_EXTRA_PAGE_2 = 9,
  // Ids 10 to 25 are 16 wallpapers, so an id less 10 gives the place in the range: 13 is the
  // fourth, index 3. The extra range follows directly at 26 and ends at 33, just before
  // BOX_MENU_MOVE.
  BOX_MENU_WALLPAPER_0 = 10,
  BOX_MENU_EXTRA_WALLPAPER_0 = 26,
  BOX_MENU_MOVE = 34,
  BOX_MENU_PLACE = 35,
  BOX_MENU_SHIFT = 36,
  BOX_MENU_SUMMARY = 37,
  BOX_MENU_WITHDRAW = 38,
  BOX_MENU_STORE = 39,
  BOX_MENU_ITEM = 40,
  BOX_MENU_MARK = 41,
  BOX_MENU_RELEASE = 42,
  BOX_MENU_CANCEL = 43,
  BOX_MENU_MARKINGS_CONFIRM = 44,
  BOX_MENU_MARKINGS_CANCEL = 45,
  BOX_MENU_GIVE = 46,
  BOX_MENU_TAKE = 47,
  BOX_MENU_INFO = 48,
  BOX_MENU_SWAP = 49,
  BOX_MENU_PUT_AWAY = 50,
  BOX_MENU_ITEM_CANCEL = 51,
  BOX_MENU_COMPARE_0 = 52,
  BOX_MENU_COMPARE_1 = 53,
  BOX_MENU_YES = 54,
  BOX_MENU_NO = 55,
  // Ids 56 to 61 are the six markings, and an id less 56 gives an index from 0 to 5.
  BOX_MENU_MARKING_1 = 56,
  BOX_MENU_MARKING_6 = 61,
  BOX_MENU_ITEMS_MAX = 8,
};

// All negative, so they cannot be mistaken for an item id, which starts at 0. Testing for a choice
// therefore means testing for >= 0, not for non-zero, as BOX_MENU_JUMP is 0.
enum : s32 {
  BOX_MENU_CANCELLED = -1,
  BOX_MENU_CURSOR_MOVED = -2,
  BOX_MENU_NOTHING = -3,
};

void BoxMenu_ClearMenuItems(BoxMenu *menu);
// Adds to the end, so the order of the calls is the order on screen. The menu has to be cleared
// before it is filled again, and no more than 8 items may be added.
void BoxMenu_AddMenuItem(BoxMenu *menu, u32 id);
void BoxMenu_FillYesNo(BoxAppMan *app, u32 cursor);
void BoxMenu_FillTopLevelMenuItems(BoxAppMan *app);
void BoxMenu_FillItemsMenu(BoxAppMan *app);
void BoxMenu_FillHeaderMenu(BoxAppMan *app);
void BoxMenu_FillWallpaperMenu(BoxAppMan *app, u32 pageItem);
void BoxMenu_FillWallpaperSelectionMenu(BoxAppMan *app, u32 pageItem);
void BoxMenu_FillMarkingsMenu(BoxAppMan *app);
// A second call with the same bit restores the mark, so the menu needs no separate way to remove
// one.
void BoxMenu_ToggleMarking(BoxAppMan *app, u32 bit);
s32 BoxMenu_GetMenuNavigation(BoxAppMan *app);
// A yes/no menu once nothing is drawn: yes, no (B too) or nothing yet; a
// cursor move is drawn.
s32 BoxMenu_PollYesNo(BoxAppMan *app);
u32 BoxMenu_GetSelectedMenuItem(const BoxAppMan *app);
u32 BoxMenu_GetDefaultMenuItem(const BoxAppMan *app);

// The cursor's moves, the box change, the party panel and leaving.
void BoxApp_SetCursorBoxLocation(BoxAppMan *app, u32 column, u32 row);
BOOL BoxApp_TryMoveCursor(BoxAppMan *app, s32 dx, s32 dy);
BOOL BoxAppMan_TryMoveCursorFromUserInput(u32 keys, BoxAppMan *app);
void BoxApp_LoadLeftBoxCustomization(BoxAppMan *app);
void BoxApp_LoadRightBoxCustomization(BoxAppMan *app);
void BoxAppMan_MoveCursorToParty(BoxAppMan *app);
void BoxAppMan_ReturnCursorToBox(BoxAppMan *app);
void BoxAppMan_ChangeToNewBoxAction(BoxAppMan *app, u32 *step);
void BoxAppMan_ContinueBoxOperationsAction(BoxAppMan *app, u32 *step);
void BoxAppMan_CloseBoxAction(BoxAppMan *app, u32 *step);

// Moving single creatures: the creature menu, pick-up, place, shift,
// withdraw and store, and the box selection popup.
void BoxAppMan_VrenCursorMenuAction(BoxAppMan *app, u32 *step);
void BoxAppMan_PickUpVrenAction(BoxAppMan *app, u32 *step);
void BoxAppMan_PlaceVrenAction(BoxAppMan *app, u32 *step);
void BoxAppMan_ShiftVrenAction(BoxAppMan *app, u32 *step);
void BoxAppMan_WithdrawVrenAction(BoxAppMan *app, u32 *step);
void BoxAppMan_StoreVrenAction(BoxAppMan *app, u32 *step);
void BoxAppMan_PickUpVren(BoxAppMan *app, BoxVrenSelection *selection);
void BoxAppMan_PutDownCursorVren(BoxAppMan *app, BoxVrenSelection *selection);
void BoxAppMan_SwapVrenInCursor(BoxAppMan *app, BoxVrenSelection *selection);
BOOL BoxAppMan_OnLastAliveVren(BoxAppMan *app);
// Gives the reason as a message entry through the pointer, so the action can refuse the move and
// tell the player why in one go. The check has to come before any data is moved.
BOOL BoxAppMan_CheckLastAliveVrenReason(BoxAppMan *app, u32 *message);
BOOL BoxAppMan_IsPreviewedVrenHoldingMailOrHasBallCapsule(BoxAppMan *app, u32 *message);
u32 BoxApp_GetPreviewedVrenValue(BoxAppMan *app, u32 field, void *out);
u32 BoxApp_GetPreviewedOrSelectedVrenValue(BoxAppMan *app, u32 field, void *out);
void BoxApp_SetPreviewedBoxVren(BoxAppMan *app, void *creature);
void BoxSelectorPopup_Init(BoxAppMan *app, s32 box, u32 message);
BOOL BoxAppMan_TrySelectBoxFromPopup(BoxAppMan *app);
void BoxSelectorPopup_Reset(BoxAppMan *app);
void BoxApp_SetBoxSelectionBoxID(BoxAppMan *app, u32 box);
// A full box makes this fail, so the result has to be looked at before an animation is started
// that shows the creature leaving the hand.
BOOL BoxAppMan_TryStoreCursorVrenInBox(BoxAppMan *app, u32 box);
BOOL BoxAppMan_TryStoreSelectedVrenInBox(BoxAppMan *app, u32 box);

// The actions of the next steps that these start.
void BoxAppMan_ReleaseVrenAction(BoxAppMan *app, u32 *step);
void BoxAppMan_MarkAction(BoxAppMan *app, u32 *step);
void BoxAppMan_OpenSummaryAction(BoxAppMan *app, u32 *step);
void BoxAppMan_MultiSelectAction(BoxAppMan *app, u32 *step);
void BoxAppMan_VrenItemMenuAction(BoxAppMan *app, u32 *step);
void BoxAppMan_GiveItemFromBagAction(BoxAppMan *app, u32 *step);
void BoxAppMan_VrenItemHeldAction(BoxAppMan *app, u32 *step);
void BoxAppMan_PutAwayItemAction(BoxAppMan *app, u32 *step);
void BoxAppMan_BoxHeaderMenuAction(BoxAppMan *app, u32 *step);

// The header menu's actions, the touch buttons, the dials and compare mode.
void BoxAppMan_BoxJumpAction(BoxAppMan *app, u32 *step);
void BoxAppMan_RenameBoxAction(BoxAppMan *app, u32 *step);
void BoxAppMan_WallpaperMenu(BoxAppMan *app, u32 *step);
void BoxApp_LoadCustomizationsFor(BoxAppMan *app, u32 box);
void BoxApp_LoadWallpaper(BoxAppMan *app, PCBoxes *boxes);
BOOL BoxAppMan_TryPressTouchScreenButton(BoxAppMan *app);
BOOL BoxAppMan_TryPressMarkingsButton(BoxAppMan *app);
void BoxApp_SetVrenSpriteTransparencyMask(BoxAppMan *app, u32 entry);
void BoxAppMan_TouchScreenBoxJump(BoxAppMan *app, u32 *step);
void BoxAppMan_MarkingsFilterAction(BoxAppMan *app, u32 *step);
void BoxApp_SetDialSelected(BoxAppMan *app, u32 dial);
void BoxApp_SetDialOffset(BoxAppMan *app, u32 offset);
void BoxApp_SetDialScrollDelta(BoxAppMan *app, s32 delta);
void BoxApp_SetMarkingsButtonsScrollOffset(BoxAppMan *app, u32 offset);
void BoxDial_Init(BoxDial *dial, s32 centreX, s32 centreY, u32 innerRadius, u32 outerRadius);
u32 BoxDial_HandleAction(BoxDial *dial);
s32 BoxDial_CalcScrollAmount(BoxDial *dial);
s32 BoxDial_GetTouchAngle(BoxDial *dial, s32 x, s32 y);
s32 BoxDial_CalcScrollAmountFromAngle(BoxDial *dial, s32 startAngle, s32 angle);
u32 BoxDial_TrySetInitialTouchAction(BoxDial *dial, BOOL touching, BOOL isNew);
u32 BoxDial_WaitForReleaseAction(BoxDial *dial, BOOL touching, BOOL isNew);
// Sets the function that the next BoxDial_HandleAction calls. BoxDial_WaitForReleaseAction serves
// for a touch that is not to turn the dial, so that sliding onto the ring later does not start a
// turn.
void BoxDial_RegisterAction(BoxDial *dial, BoxDialAction action);
void BoxApp_ToggleCompareVrenSlot(BoxAppMan *app);
void BoxAppMan_PreviewCompareVren(BoxAppMan *app);
void BoxApp_NextCompareMode(BoxAppMan *app);
void BoxApp_SetCompareButtonPressed(BoxAppMan *app, BOOL held);

// Held items: the item's moves between creature, cursor and bag.
void BoxAppMan_DisplayItemInfoAction(BoxAppMan *app, u32 *step);
void BoxApp_GiveItemToSelectedVren(BoxAppMan *app, u16 item);
void BoxApp_GiveItemFromCursor(BoxAppMan *app);
void BoxApp_PickUpHeldItem(BoxAppMan *app);
void BoxApp_SwapVrenAndCursorItems(BoxAppMan *app);
void BoxApp_RemoveCursorItem(BoxAppMan *app);

// Release, markings and summary.
BOOL BoxVoskel_HasMove(BoxVoskel *creature, u16 move);
BOOL BoxAppMan_CheckReleaseVrenValid(BoxAppMan *app, u32 *message);
void BoxAppMan_CheckShouldVrenReturn(BoxAppMan *app);
// Has the signature of a system task, with check being the ReleaseMoveCheck. When it finds its
// answer it has to write releaseAllowed before done, since the other side takes done as the sign
// that the answer is there.
void CheckLastVrenWithReleaseBlockingMove(SysTask *task, void *check);
void BoxAppMan_RemoveCursorVren(BoxAppMan *app);
void BoxAppMan_RemoveVrenUnderCursor(BoxAppMan *app);
void BoxApp_UpdatePreviewVrenMarkings(BoxAppMan *app);
void BoxAppMan_InitSummary(BoxAppMan *app);
void BoxApp_SetCursorPosToSummaryVrenPos(BoxAppMan *app, VoskelSummary *summary);

// Multi-select: the rectangle, the moves of the cursor with a group (1
// moved, 2 blocked, 3 and 4 past the left and right edges) and the group.
void BoxAppMan_ResetMultiSelectLocation(BoxAppMan *app, BoxVrenSelection *selection);
void BoxAppMan_SetMultiSelectionEndLocation(BoxAppMan *app, BoxVrenSelection *selection);
// All the results described above are non-zero, so this cannot be tested as a BOOL: a blocked move
// gives 2, which would count as true. Compare with 1 for a move, and treat 3 and 4 as the wish to
// go to the neighbouring box.
u32 BoxAppMan_TryMoveSelectionFromUserInput(u32 keys, BoxAppMan *app);
u32 BoxApp_TryMoveSelection(BoxAppMan *app, s32 dx, s32 dy);
void BoxAppMan_PickUpMultiSelectedVrens(BoxAppMan *app, BoxVrenSelection *selection);
BOOL BoxApp_IsBoxUnderSelectedVrensEmpty(BoxAppMan *app);
// Needs the places under the group to be free, which BoxApp_IsBoxUnderSelectedVrensEmpty checks
// beforehand. Putting the group down over filled slots would overwrite the creatures in them.
void BoxAppMan_PutDownSelectedVrens(BoxAppMan *app, BoxVrenSelection *selection);
BOOL BoxAppMan_TryHandleMainTouchScreenButton(BoxAppMan *app);

// The field's launcher.
struct FieldSystem;
void FieldSystem_OpenVoskelStorage(FieldSystem *fieldSystem, BoxAppArgs *args);

}  // namespace QZ_NS
