// The creature index application and the frame its pages are built on: a
// page is a screen of a data part and a graphics part with three steps
// each, four updaters run the pages on screen (upper and touch page, upper
// and touch frame), and four switchers replace pages when a page raises a
// request bit of its transition table.
#pragma once
#include "base/qz_types.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_sort.h"

namespace QZ_NS {

// Describes pages as plain records of function pointers and runs them through a few generic
// drivers. A VoskzuvScreen describes a page but keeps no progress; an updater takes up its parts
// and step functions through a VoskzuvPageSetup and holds the running state. Data flows one way:
// data steps may change the data part, while graphics steps receive it, and its manager, as const.
// A page asks to be replaced through its slot's request word, which a switcher compares with the
// masks of the page's transition table. The transition it starts keeps its progress in the table
// entry itself.
struct ApplicationManager;
struct VoskzuvApp;
struct VoskzuvMemory;

enum : u32 {
  VOSKZUV_HEAP = 37,
  VOSKZUV_HEAP_SIZE = 0x40000,
  // Sizes the per-slot arrays in the app and in the four-page and exit records, so it has to grow
  // together with the slot numbers below.
  VOSKZUV_SLOTS = 4,
  // Array bound in VoskzuvApp: upper screen indices run from 0 to 9, touch screen indices only
  // from 0 to 7, so an index valid for one array may be out of range for the other.
  VOSKZUV_UPPER_SCREENS = 10,
  VOSKZUV_TOUCH_SCREENS = 8,
};

// Slots: the pages that fill both screens, and the entry's frame pair.
enum : u32 {
  VOSKZUV_SLOT_UPPER_PAGE = 0,
  VOSKZUV_SLOT_TOUCH_PAGE = 1,
  VOSKZUV_SLOT_UPPER_FRAME = 2,
  VOSKZUV_SLOT_TOUCH_FRAME = 3,
};

// Updater states.
enum : s32 {
  // The numbering is symmetrical: data comes up before graphics and goes down after it, because
  // graphics steps read the data part and must not run without it. Zero is the first init state,
  // so an updater that is merely zero-filled reads as starting a page, not as exited.
  VOSKZUV_UPDATER_DATA_INIT = 0,
  VOSKZUV_UPDATER_GRAPHICS_INIT = 1,
  VOSKZUV_UPDATER_RUNNING = 2,
  VOSKZUV_UPDATER_GRAPHICS_EXIT = 3,
  VOSKZUV_UPDATER_DATA_EXIT = 4,
  VOSKZUV_UPDATER_EXITED = 5,
};

struct VoskzuvDataMan {
  s32 state;
  s32 heapId;
  void *work;
  s32 exit;       // 1: data main is asked to finish
  s32 unchanged;  // 1 while a switcher runs a transition
};

// Has no exit or unchanged flag of its own; a graphics step reads those from the data manager
// passed beside it.
struct VoskzuvGraphicsMan {
  s32 state;
  s32 heapId;
  void *work;
};

typedef int (*VoskzuvDataFunc)(VoskzuvDataMan *dataMan, void *data);
// The order differs from the data function: here the part comes first and its manager second.
typedef int (*VoskzuvGraphicsFunc)(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data,
                                   const VoskzuvDataMan *dataMan);

struct VoskzuvTransitionStep {
  u32 step;
  // Untyped, so the compiler can't check it: the function in `run` and the record set here must be
  // chosen as a pair.
  void *args;
};
// The record is the only argument, so whatever a transition touches (updaters, switchers, screens,
// the app) has to be reachable through `args`.
typedef BOOL (*VoskzuvTransitionFunc)(VoskzuvTransitionStep *record);

struct VoskzuvTransition {
  // With one bit for each transition, a 32-bit word can tell apart at most 32 requests in a page's
  // table.
  u32 mask;
  VoskzuvTransitionFunc run;
  // Held by value, so the step count lives in the table. The table must outlast a transition that
  // is still running from it.
  VoskzuvTransitionStep record;
};

struct VoskzuvScreen {
  void *data;
  void *graphics;
  // The index order 0, 1, 2 is shared with the updater's arrays and the page setup; a function
  // placed in another position would run in the wrong phase.
  VoskzuvDataFunc dataFuncs[3];          // init, main, exit
  VoskzuvGraphicsFunc graphicsFuncs[3];  // init, main, exit
  VoskzuvTransition *transitions;
  s32 transitionCount;
};

struct VoskzuvUpdater {
  void *data;
  void *graphics;
  s32 state;
  VoskzuvDataMan dataMan;
  VoskzuvDataFunc dataFuncs[3];
  VoskzuvGraphicsMan graphicsMan;
  VoskzuvGraphicsFunc graphicsFuncs[3];
  s32 heapId;
};

struct VoskzuvPageSetup {
  void *data;
  void *graphics;
  // Points to the functions without a count; it must reach three of them, as many as the updater
  // has room for.
  const VoskzuvDataFunc *dataFuncs;
  const VoskzuvGraphicsFunc *graphicsFuncs;
};

struct VoskzuvSwitcher {
  VoskzuvTransition *transitions;
  s32 count;
  // Points at a table entry, so the table must not be moved or freed while that entry is in use.
  VoskzuvTransition *current;
};

// Names only one screen: the updater already holds the parts and functions of the page in place.
// The switcher is needed because another page brings another transition table.
struct VoskzuvOnePageSwitch {
  VoskzuvScreen *screen;
  VoskzuvUpdater *updater;
  VoskzuvSwitcher *switcher;
};

// The fields are in a different order from the one-page record, with the screens last, which
// matters when it is filled by position. Each letter ties together an updater, a switcher and a
// screen.
struct VoskzuvTwoPageSwitch {
  VoskzuvUpdater *updaterA;
  VoskzuvUpdater *updaterB;
  VoskzuvSwitcher *switcherA;
  VoskzuvSwitcher *switcherB;
  VoskzuvScreen *screenA;
  VoskzuvScreen *screenB;
};

struct VoskzuvFourPageSwitch {
  VoskzuvUpdater *updaters[VOSKZUV_SLOTS];
  VoskzuvSwitcher *switchers[VOSKZUV_SLOTS];
  VoskzuvScreen *screens[VOSKZUV_SLOTS];  // none: the slot stays exited
};

// Carries no screens or switchers, since no page follows; the app pointer gives access to its
// `exit` field.
struct VoskzuvExitSwitch {
  VoskzuvUpdater *updaters[VOSKZUV_SLOTS];
  VoskzuvApp *app;
};

// The sort data, graphic data, request words and screens are members by value, and pages keep
// pointers to such records. The app must therefore stay at one address for as long as any page
// exists.
struct VoskzuvApp {
  s32 exit;
  s32 heapId;
  VoskzuvMemory *memory;
  VoskzuvSortData sortData;
  VoskzuvGraphicData graphicData;
  u32 request[VOSKZUV_SLOTS];
  VoskzuvSwitcher *switcher[VOSKZUV_SLOTS];
  VoskzuvTransition listTransition;
  VoskzuvScreen upperScreens[VOSKZUV_UPPER_SCREENS];
  VoskzuvScreen touchScreens[VOSKZUV_TOUCH_SCREENS];
  VoskzuvUpdater *updater[VOSKZUV_SLOTS];
};

// ---------------------------------------------------------------- application

int VoskzuvMain_Init(ApplicationManager *manager, int *state);
int VoskzuvMain_Main(ApplicationManager *manager, int *state);
int VoskzuvMain_Exit(ApplicationManager *manager, int *state);
VoskzuvApp *VoskzuvMain_NewVoskzuvApp(u32 heapId, const void *args);
BOOL VoskzuvMain_RunFrame(VoskzuvApp *app);

VoskzuvUpdater *VoskzuvMain_GetUpperPageUpdater(VoskzuvApp *app);
VoskzuvUpdater *VoskzuvMain_GetTouchPageUpdater(VoskzuvApp *app);
VoskzuvUpdater *VoskzuvMain_GetUpperFrameUpdater(VoskzuvApp *app);
VoskzuvUpdater *VoskzuvMain_GetTouchFrameUpdater(VoskzuvApp *app);
VoskzuvSwitcher *VoskzuvMain_GetUpperPageSwitcher(VoskzuvApp *app);
VoskzuvSwitcher *VoskzuvMain_GetTouchPageSwitcher(VoskzuvApp *app);
VoskzuvSwitcher *VoskzuvMain_GetUpperFrameSwitcher(VoskzuvApp *app);
VoskzuvSwitcher *VoskzuvMain_GetTouchFrameSwitcher(VoskzuvApp *app);
// Returns the address rather than the value, so a page can keep it (the search and size pages have
// a `request` pointer) and raise a bit later without knowing the app.
u32 *VoskzuvMain_GetUpperPageRequest(VoskzuvApp *app);
u32 *VoskzuvMain_GetTouchPageRequest(VoskzuvApp *app);
u32 *VoskzuvMain_GetUpperFrameRequest(VoskzuvApp *app);
u32 *VoskzuvMain_GetTouchFrameRequest(VoskzuvApp *app);
VoskzuvApp *VoskzuvMain_GetApp(VoskzuvApp *app);
VoskzuvSortData *VoskzuvMain_GetSortData(VoskzuvApp *app);
VoskzuvGraphicData *VoskzuvMain_GetGraphicData(VoskzuvApp *app);
VoskzuvScreen *VoskzuvMain_GetUpperScreen(VoskzuvApp *app, u32 index);
VoskzuvScreen *VoskzuvMain_GetTouchScreen(VoskzuvApp *app, u32 index);

// ---------------------------------------------------------------- updaters and switchers

VoskzuvUpdater *VoskzuvUpdater_New(u32 heapId);
void VoskzuvUpdater_Free(VoskzuvUpdater *updater);
void VoskzuvUpdater_PopulateUpdater(VoskzuvUpdater *updater, const VoskzuvPageSetup *setup);
BOOL VoskzuvUpdater_UpdateData(VoskzuvUpdater *updater);
BOOL VoskzuvUpdater_UpdateGraphics(VoskzuvUpdater *updater);
void VoskzuvUpdater_SetDataUnchanged(VoskzuvUpdater *updater, s32 flag);
void VoskzuvUpdater_DataExit(VoskzuvUpdater *updater);
BOOL VoskzuvUpdater_IsPageExited(const VoskzuvUpdater *updater);
BOOL VoskzuvUpdater_IsPageDataActive(const VoskzuvUpdater *updater);

VoskzuvSwitcher *VoskzuvSwitcher_New(u32 heapId);
void VoskzuvSwitcher_Free(VoskzuvSwitcher *switcher);
// The table and its length are passed separately; take both from the same screen, or entries are
// missed or read past the end.
void VoskzuvSwitcher_SetTransitions(VoskzuvSwitcher *switcher, VoskzuvTransition *transitions, s32 count);
// The request arrives by value, so the switcher can't clear the caller's word; a bit stays raised
// until other code lowers it.
void VoskzuvSwitcher_Update(VoskzuvSwitcher *switcher, u32 request);
BOOL VoskzuvSwitcher_IsSwitching(const VoskzuvSwitcher *switcher);

// ---------------------------------------------------------------- transitions

BOOL VoskzuvTransition_SwitchOnePage(VoskzuvTransitionStep *record);
BOOL VoskzuvTransition_SwitchTwoPages(VoskzuvTransitionStep *record);
BOOL VoskzuvTransition_SwitchFourPages(VoskzuvTransitionStep *record);
BOOL VoskzuvTransition_ExitApp(VoskzuvTransitionStep *record);
void VoskzuvTransition_Free(VoskzuvTransition *transition);

// Sets up one entry for one mask, so a page with three ways out needs three table entries, three
// calls and three masks.
void VoskzuvTransition_InitToList(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToSearch(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToEntry(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitExit(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
// Takes its arguments in a different order from its neighbours: the heap comes third, after the
// app. As heap and mask are both u32, swapping the last two still compiles.
void VoskzuvTransition_InitToListUpper(VoskzuvTransition *entry, VoskzuvApp *app, u32 heapId, u32 mask);
void VoskzuvTransition_InitToInfo(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToAreaMap(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToCry(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToHeight(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToForms(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToHeightUpper(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToWeightUpper(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToInfoUpper(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);
void VoskzuvTransition_InitToForeignInfoUpper(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask);

// A page's screen: its data and graphics parts and transition table
// allocated all zero and its steps set; false, keeping nothing, when one
// can't be had. Freed with the transitions' arguments.
BOOL VoskzuvScreen_Alloc(VoskzuvScreen *screen, u32 heapId, u32 dataSize, u32 graphicsSize, s32 transitions,
                         const VoskzuvDataFunc *dataFuncs, const VoskzuvGraphicsFunc *graphicsFuncs);
void VoskzuvScreen_Free(VoskzuvScreen *screen);
// A graphics step's work record, all zero (none, asserted, when it can't be had).
void *VoskzuvGraphicsMan_AllocWork(VoskzuvGraphicsMan *graphicsMan, u32 size);
void VoskzuvGraphicsMan_FreeWork(VoskzuvGraphicsMan *graphicsMan);
// ---------------------------------------------------------------- the screens' constructors (their pages' units)

void VoskzuvListMain_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
// How the pages an entry leaves move their creature (their units).
void InfoMainForeign_SetDisplayPosition(VoskzuvScreen *screen, s32 x, s32 y);
void InfoMainForeign_SetAnimationMode(VoskzuvScreen *screen, s32 mode);
// The foreign description's language (its entry text from the first page),
// entry page (1 reads as 0; false then) and its states, none.
void InfoMainForeign_SetLanguage(VoskzuvScreen *screen, s32 language);
BOOL InfoMainForeign_SetEntryOffset(VoskzuvScreen *screen, s32 offset);
s32 InfoMainForeign_GetScreenStateCount(VoskzuvScreen *screen);
// These setters take the generic screen, whose data part is a void pointer; passing another page's
// screen compiles but would treat the wrong record as the area page's.
void VoskzuvAreaMain_SetExitPosition(VoskzuvScreen *screen, s32 x, s32 y);
void VoskzuvAreaMain_SetExitMove(VoskzuvScreen *screen, s32 flag);
void VoskzuvAreaMain_SetExitSteps(VoskzuvScreen *screen, s32 steps);
// The area page's time of day (0 morning, 1 day, 2 night), which the
// touch screen changes.
s32 VoskzuvAreaMain_GetTimeOfDay(VoskzuvScreen *screen);
void VoskzuvAreaMain_SetTimeOfDay(VoskzuvScreen *screen, s32 index);
void CryMain_SetExitPosition(VoskzuvScreen *screen, s32 x, s32 y);
void CryMain_SetExitMove(VoskzuvScreen *screen, s32 flag);
void CryMain_SetExitSteps(VoskzuvScreen *screen, s32 steps);
void VoskzuvListMain_FreeScreen(VoskzuvScreen *screen);
// Takes the same arguments as the InitScreen functions around it, and is paired with
// VoskzuvSearch_FreeData.
void VoskzuvSearch_TransitionFunctions(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void VoskzuvSearch_FreeData(VoskzuvScreen *screen);
void InfoMain_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void InfoMain_FreeScreen(VoskzuvScreen *screen);
void FormMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void FormMain_Free(VoskzuvScreen *screen);
void InfoMainForeign_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void InfoMainForeign_FreeScreen(VoskzuvScreen *screen);
void EntryMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void EntryMain_Free(VoskzuvScreen *screen);
void VoskzuvAreaMain_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void VoskzuvAreaMain_FreeScreen(VoskzuvScreen *screen);
void CryMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void CryMain_Free(VoskzuvScreen *screen);
void HeightCheckMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void HeightCheckMain_Free(VoskzuvScreen *screen);
void WeightCheckMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void WeightCheckMain_Free(VoskzuvScreen *screen);
// From here on come the touch screens' pairs, eight of them to match VOSKZUV_TOUCH_SCREENS, as the
// ten above match VOSKZUV_UPPER_SCREENS. A new page needs its pair and a larger bound.
void VoskzuvListSub_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void VoskzuvListSub_FreeScreen(VoskzuvScreen *screen);
void SearchSub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void SearchSub_Free(VoskzuvScreen *screen);
void InfoSub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void InfoSub_Free(VoskzuvScreen *screen);
void EntrySub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void EntrySub_Free(VoskzuvScreen *screen);
void VoskzuvAreaSub_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void VoskzuvAreaSub_FreeScreen(VoskzuvScreen *screen);
void CrySub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void CrySub_Free(VoskzuvScreen *screen);
// One touch page serves both the height and the weight page above, which, with the foreign
// description having no touch page of its own, accounts for ten upper screens against eight touch
// screens.
void SizeCheckSub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void SizeCheckSub_Free(VoskzuvScreen *screen);
void FormSub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId);
void FormSub_Free(VoskzuvScreen *screen);

}  // namespace QZ_NS
