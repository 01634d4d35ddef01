// The festival mission view on the lower screen: the mission log it lists,
// its set-up and the field events it asks for.
#pragma once
#include "base/qz_types.h"
#include "m2/beacon_view_sub.h"
#include "m2/heap.h"
#include "m2/link_festival.h"

namespace QZ_NS {

// Describes a lower-screen view that lists mission log entries in three panels and offers six
// buttons. One FMissionView record carries the whole state, so the FMissionView_ functions take it
// first, apart from the one that creates it and the one that places a single panel's texts. The
// seq and step fields say where the view is in its work, and request holds the number of a wanted
// field event until an event is created for it. The FMissionLogFV_ and FMissionLogEntryFV_
// functions work on logs and entries alone and need no FMissionView.
struct BeaconStatus;
struct BeaconViewMenu;
struct BmpWin;
struct ClActUnit;
struct QJL_ArcTool;
struct QJL_Font;
struct ClActor;
struct Field;
struct FieldSubscreen;
struct GameData;
struct GameEvent;
struct GameSystem;
struct PassPowerData;
struct PrintQueue;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct QJL_WordSet;

// Sizes, button indexes and button states share this enum, so the same number has several
// meanings: 2 is both the quit button and the disabled state. FMISSION_VIEW_ALL_BUTTONS is 7, past
// the last button index of 5, so it must not be used to index the button arrays.
enum : u32 {
  FMISSION_VIEW_PANELS = 3,
  FMISSION_VIEW_BUTTONS = 6,
  FMISSION_VIEW_ALL_BUTTONS = 7,
  FMISSION_VIEW_FREE = 255,
  FMISSION_BUTTON_PASS_POWER = 0,
  FMISSION_BUTTON_GREETING = 1,
  FMISSION_BUTTON_QUIT = 2,
  FMISSION_BUTTON_FESTIVAL = 3,
  FMISSION_BUTTON_UP = 4,
  FMISSION_BUTTON_DOWN = 5,
  FMISSION_BUTTON_NORMAL = 0,
  FMISSION_BUTTON_PRESS = 1,
  FMISSION_BUTTON_DISABLED = 2,
};

// Sequences of the view.
enum : u32 {
  FMISSION_SEQ_MAIN = 0,
  FMISSION_SEQ_NEW_ENTRY = 1,
  FMISSION_SEQ_WAIT = 2,
  FMISSION_SEQ_SCROLL = 3,
  FMISSION_SEQ_QUIT = 4,
  FMISSION_SEQ_BACK = 5,
};

// Event requests of the view.
enum : u16 {
  // The numbers have gaps at 1 to 3 and at 9, so they can't index a packed table. They fit the u16
  // request field.
  FMISSION_REQ_NONE = 0,
  FMISSION_REQ_FESTIVAL = 4,
  FMISSION_REQ_RETIRE = 5,
  FMISSION_REQ_ACTIVATE = 6,
  FMISSION_REQ_PASS_POWER = 7,
  FMISSION_REQ_PASS_POWER_LIST = 8,
  FMISSION_REQ_GREETING = 10,
};

struct FMissionViewPanel {
  u8 id;
  u8 ringIndex;
  // The fields fill all 16 bits, so a value too large for its field spills into the next one. Slot
  // 2 with look 5 and the female bit is 2 << 1 plus 5 << 3 plus 256, which is 300; the transfer
  // bit makes it 301.
  u16 flags;  // bit 0 transfer, 1-2 slot, 3-7 look, 8 female, 9 own, 10-11 frame kind, 12-15 mark
  u16 value;
  s16 x, y;
  ClActor *frame, *mark, *look;
  // Signed so that -1 can mark the empty case, which leaves 0 free as a slot number. Test against
  // -1, not against zero.
  s32 lookChars;  // the look's own character slot, or -1
  u8 markTimer;
  // The name, message and score text sprites.
  struct QJL_Bitmap *texts[3];
  struct BmpOamActor *textSprites[3];
};

enum : u32 {
  FMISSION_VIEW_WINDOWS = 4,  // message, title, information, member count
};

// The panels are stored inside the view rather than pointed to, so a pointer to one is good only
// as long as the view itself.
struct FMissionView {
  GameSystem *system;
  GameData *gameData;
  Field *field;
  FieldSubscreen *subscreen;
  LinkFestival *festival;
  FestMissionConfig *mission;
  struct FestMissionText *missionTexts;
  BeaconStatus *status;
  PassPowerData *passPower;
  FestMissionLog *pending;
  FestMissionLog *log;
  FestMissionPassPowers *passPowers;
  FestMissionLogEntry *scratch[3];
  u32 firstPassPower;
  u32 ownEdition;
  HeapID heap;
  // Bytes, so none of these can count past 255 lines.
  u8 count, top, visible;
  u8 shownMembers;
  s32 memberPrint;
  u8 passPowerToActivate;
  u8 activationArg;
  u8 eventRunning;
  u8 callFinished;
  // Holds a single FMISSION_REQ_ number, so a second request written before the first is handled
  // replaces it.
  u16 request;
  u32 lastActive;
  u32 seq;
  // Read this together with seq, because the same step number means different work in each
  // sequence.
  u32 step;
  u32 coolDown;
  s32 pendingTasks;
  QJL_TCBExMgr *tasks;
  PrintQueue *printQueue;
  QJL_WordSet *words;
  QJL_StrBuf *giverName;
  BeaconViewMenu *menu;
  ClActor *buttons[FMISSION_VIEW_BUTTONS];
  // Uses the same index as buttons, one byte for each FMISSION_BUTTON_ number from 0 to 5.
  u8 buttonLooks[FMISSION_VIEW_BUTTONS];
  // Graphics.
  QJL_ArcTool *archive;
  ClActUnit *unit;
  // The first index picks the set and the second the kind, so resources[1][2] is the cells of the
  // second set.
  s32 resources[2][3];  // per set: palettes, characters, cells
  BeaconViewLooks looks;
  BmpWin *windows[FMISSION_VIEW_WINDOWS];
  QJL_Font *font;
  struct QJL_MsgData *msg;
  struct BmpOam *bmpOam;
  struct QJL_TCB *vblankTask;
  struct PaletteFade *fade;
  u8 dimmed;
  QJL_StrBuf *msgSource, *msgFormatted;
  u8 drawn;
  FMissionViewPanel panels[FMISSION_VIEW_PANELS];
  // scrollReturn is a byte, which is wide enough for the FMISSION_SEQ_ numbers 0 to 5.
  u8 scrolling, stopRequested, scrollReturn;
  u32 scrollDirection;  // 1 up (a line enters at the top), 0 down
  u8 addedRing;     // the line that step 0 of a new entry added
  u8 offering;      // an offer task runs
  // Has the width of the slot word that FMissionLogFV_GetPassPower writes, though the offer and
  // remove functions take it as u32.
  u16 offerSlotWord;
};

// The log's view position (ring start) and the view's first visible line
// live in the two bytes around the count.
u32 FMissionLogFV_GetCount(const FestMissionLog *log);
u32 FMissionLogFV_GetTop(const FestMissionLog *log);
void FMissionLogFV_SetTop(FestMissionLog *log, u32 top);
FestMissionLogEntry *FMissionLogFV_AllocEntry(HeapID heap);
// The entry is written to storage the caller provides. Check the result before reading it, since
// an empty log has nothing to give.
BOOL FMissionLogFV_PopEntry(FestMissionLog *pending, FestMissionLogEntry *out);
u32 FMissionLogFV_PushEntry(FestMissionLog *view, const FestMissionLogEntry *entry);
u32 FMissionLogFV_GetIndex(const FestMissionLog *log, s32 position);
BOOL FMissionLogFV_GetEntry(const FestMissionLog *view, FestMissionLogEntry *out, s32 position);
u32 FMissionLogFV_GetPassPower(const FestMissionPassPowers *list, u16 *name, u16 *slotWord);
void FMissionLogFV_RemovePassPower(FestMissionPassPowers *list, u32 slotWord);

void FMissionLogEntryFV_GetText(const FestMissionLogEntry *entry, QJL_StrBuf *buffer);
u32 FMissionLogEntryFV_GetLook(const FestMissionLogEntry *entry);
u32 FMissionLogEntryFV_GetGender(const FestMissionLogEntry *entry);
BOOL FMissionLogEntryFV_IsOwn(const FestMissionLogEntry *entry);
u32 FMissionLogEntryFV_GetKind(const FestMissionLogEntry *entry);
u32 FMissionLogEntryFV_GetValue(const FestMissionLogEntry *entry);
u32 FMissionLogEntryFV_GetScore(const FestMissionLogEntry *entry);
void FMissionLogEntryFV_SetWords(const FestMissionLogEntry *entry, QJL_WordSet *words, HeapID heap);

// The view (the manager's mode 10).
FMissionView *FMissionView_Create(GameSystem *system, FieldSubscreen *subscreen);
void FMissionView_Free(FMissionView *view);
void FMissionView_Update(FMissionView *view, BOOL active);
BOOL FMissionView_IsPrinting(FMissionView *view);
GameEvent *FMissionView_CheckEvent(FMissionView *view, BOOL allowed);
// Both numbers are plain u32, so swapped arguments still compile: button 2 with state 1 is quit
// pressed, while 1 and 2 mean greeting disabled.
void FMissionView_SetButtonState(FMissionView *view, u32 button, u32 state);
BOOL FMissionView_IsButtonAnimating(FMissionView *view, u32 button);
void FMissionView_TransferPanels(FMissionView *view);
void FMissionView_InitGraphics(FMissionView *view);
void FMissionView_FreeGraphics(FMissionView *view);
void FMissionView_DrawMemberCount(FMissionView *view);
void FMissionView_DrawMission(FMissionView *view);
void FMissionView_Dim(FMissionView *view, BOOL dimmed);
void FMissionView_ShowMessage(FMissionView *view, u32 messageId);
void FMissionView_PrintPanel(FMissionView *view, FMissionViewPanel *panel, const FestMissionLogEntry *entry,
                             u32 frameKind);
void FMissionView_PlacePanelTexts(FMissionViewPanel *panel, BOOL shown);
void FMissionView_LoadPanelIcon(FMissionView *view, FMissionViewPanel *panel);
u32 FMissionView_RunSequence(FMissionView *view);
BOOL FMissionView_TakeNewEntry(FMissionView *view);
BOOL FMissionView_CheckPassPower(FMissionView *view);
BOOL FMissionView_OfferPassPower(FMissionView *view, u32 passPower, u32 slotWord);
BOOL FMissionView_RefreshMemberCount(FMissionView *view);
u32 FMissionView_CheckTouch(FMissionView *view);
void FMissionView_StartQuit(FMissionView *view);
void FMissionView_StartScroll(FMissionView *view, u32 direction, u32 returnSeq);
BOOL FMissionView_ScrollLine(FMissionView *view);
void FMissionView_AddPanel(FMissionView *view, const FestMissionLogEntry *entry, u32 ringIndex, u32 direction,
                           BOOL withMark);

// Set-up and events.
FMissionView *FMissionViewSetup_Create(GameSystem *system, FieldSubscreen *subscreen);
// The FMissionViewSetup_ functions for creating, freeing and checking events have the same
// signatures as their FMissionView_ namesakes, so the compiler won't notice a mix-up. Free a view
// with the function that has the prefix it was created with.
void FMissionViewSetup_Free(FMissionView *view);
void FMissionViewSetup_RequestEvent(FMissionView *view, u16 request);
void FMissionViewSetup_ClearEventRequest(FMissionView *view);
GameEvent *FMissionViewSetup_CheckEvent(FMissionView *view, BOOL allowed);

// Events of other subsystems these views start.
GameEvent *EventPassPowerList_Create(GameSystem *system, void *field);
// The field is passed as void pointer, so the compiler does not check that a Field is given.
GameEvent *EventFestMissionRetire_Create(GameSystem *system, void *field);

} // namespace QZ_NS
