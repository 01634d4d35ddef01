// The beacon view on the lower screen: its line panels, the hit areas and
// the bar of the list, and the records and offers it pays out.
#pragma once
#include "base/qz_types.h"
#include "m2/app_task_menu.h"
#include "m2/game_beacon.h"
#include "m2/heap.h"
#include "m2/link_festival.h"
#include "m2/tcb.h"

struct G2dCharacterData;

namespace QZ_NS {

struct BeaconStatus;
struct ClActor;
struct BmpOam;
struct BmpOamActor;
struct BmpWin;
struct ClActUnit;
struct QJL_ArcTool;
struct QJL_Bitmap;
struct QJL_TCBEx;
struct EventWork;
struct FestMissionText;
struct Field;
struct FieldSubscreen;
struct GameData;
struct GameEvent;
struct GameSystem;
struct TrainerGameInfo;
struct WifiList;
struct PassPowerData;
struct PaletteFade;
struct QJL_MsgData;
struct QJL_TCBExMgr;
struct PrintQueue;
struct QJL_StrBuf;
struct QJL_WordSet;

enum : u32 {
  BEACON_VIEW_PANELS = 5,
  BEACON_VIEW_LINES = 4,
  BEACON_VIEW_LINE_HEIGHT = 40,
  BEACON_VIEW_FREE = 255,
  BEACON_VIEW_NO_MEDAL = 0xFFFF,
  BEACON_VIEW_RECORDS = 6,
  BEACON_VIEW_OLD_AGE = 10800,
  BEACON_VIEW_BAR_TOP = 44,
  BEACON_VIEW_BAR_BOTTOM = 132,
  BEACON_VIEW_BAR_X = 232,
  BEACON_VIEW_BAR_RIGHT = 248,
  BEACON_VIEW_TRACK_BOTTOM = 140,
  BEACON_VIEW_UP = 1,
  BEACON_VIEW_DOWN = 0,
  BEACON_VIEW_LINE_X = 8,
  BEACON_VIEW_PALETTE_COLOURS = 16,
  BEACON_VIEW_SET_COLOURS = 64,
  BEACON_VIEW_LOOKS = 16,
  BEACON_VIEW_ICON_SETS = 12,
};

// What a line's text sprite shows.
enum : u8 {
  BEACON_TEXT_NONE = 0,
  BEACON_TEXT_NAME = 1,
  BEACON_TEXT_GREETING = 2,
  BEACON_TEXT_MESSAGE = 3,  // a thanks or a phrase
};

// How a line is filled from its beacon.
enum : u32 {
  BEACON_FILL_ARRIVED = 0,
  BEACON_FILL_NEW_LINE = 1,
  BEACON_FILL_NAME = 2,
};

enum : u32 {
  BEACON_VIEW_BUTTONS = 4,
  BEACON_VIEW_ALL_BUTTONS = 4,
  BEACON_BUTTON_PASS_POWER = 0,
  BEACON_BUTTON_GREETING = 1,
  BEACON_BUTTON_THANKS = 2,
  BEACON_BUTTON_BACK = 3,
  BEACON_LOOK_NORMAL = 0,
  BEACON_LOOK_PRESS = 1,
  BEACON_LOOK_DISABLED = 2,
  BEACON_SEQ_MAIN = 0,
  BEACON_SEQ_NEW_BEACON = 1,
  BEACON_SEQ_WAIT = 2,
  BEACON_SEQ_SCROLL = 3,
  BEACON_SEQ_BAR = 4,
  BEACON_SEQ_THANKS = 5,
};

// What a touch in the thanks mode hit.
enum : u32 {
  BEACON_THANKS_NONE = 0,
  BEACON_THANKS_LEAVE = 1,   // the hub went off for low battery
  BEACON_THANKS_CANCEL = 2,  // the thanks button again
  BEACON_THANKS_LINE = 3,
  BEACON_THANKS_SCROLL = 4,
  BEACON_THANKS_BAR = 5,
};

// Event requests of the beacon view.
enum : u16 {
  BEACON_REQ_NONE = 0,
  BEACON_REQ_BACK = 1,
  BEACON_REQ_INVITED = 3,
  BEACON_REQ_DETAIL = 4,
  BEACON_REQ_MEDAL = 5,
  BEACON_REQ_PASS_POWER = 6,
  BEACON_REQ_ACTIVATE = 7,
  BEACON_REQ_PASS_POWER_LIST = 8,
  BEACON_REQ_GREETING = 10,
  BEACON_REQ_MISSION_START = 11,
  BEACON_REQ_MISSION_MESSAGE = 12,
  BEACON_REQ_MISSION_INFO = 13,
};

enum : u32 {
  BEACON_RECORD_LANGUAGE = 1,
  BEACON_RECORD_OTHER_EDITIONS = 2,
  BEACON_RECORD_HUNDREDS = 3,
  BEACON_RECORD_FULL_LOG = 4,
  BEACON_RECORD_OTHER_GENDER = 5,
  BEACON_RECORD_REPDIGIT = 6,
};

enum : u32 {
  MISSION_REFUSAL_NONE = 0,
  MISSION_REFUSAL_NO_TIME_ACCEPTING = 1,
  MISSION_REFUSAL_NO_TIME_VIEWING = 2,
  MISSION_REFUSAL_NO_FLAG = 3,
};

enum : u32 {
  BEACON_OFFER_GIVEN = 0,
  BEACON_OFFER_RECORD = 1,
};

enum : u32 {
  BEACON_VIEW_MENU_ITEMS = 3,
  BEACON_VIEW_MENU_TEXTS = 4,
  BEACON_VIEW_MENU_LAYOUTS = 4,
};

struct BeaconViewMenuItem {
  AppTaskMenuWin *button;
  AppTaskMenuItem item;
};

struct BeaconViewMenu {
  u16 heap;
  AppTaskMenuRes *res;
  QJL_MsgData *msg;
  QJL_StrBuf *texts[BEACON_VIEW_MENU_TEXTS];
  u8 layout;
  u8 count;
  BeaconViewMenuItem items[BEACON_VIEW_MENU_ITEMS];
};

// Inclusive touch rectangle.
struct BeaconViewRect {
  u8 top, bottom, left, right;
};

// The sixteen trainer looks a line can show (the festival mission view's
// lines too): their palette rows and character sets, read once.
struct BeaconViewLooks {
  const u16 *palettes;
  u32 paletteColours;
  void *paletteFile;
  void *files[BEACON_VIEW_LOOKS];
  G2dCharacterData *sets[BEACON_VIEW_LOOKS];
};

struct BeaconViewPanel {
  u8 id;
  u8 ringIndex;
  u8 slot;
  u8 rank;
  u8 gender;
  u8 nameClass;
  u8 editionCode;
  u8 colourSet;
  u8 medalCount;
  u16 favoriteMedal;
  u16 trainerId;
  s16 x, y;
  ClActor *base, *look, *icon, *medal, *digits[3];
  u16 digitFrames[3];
  u8 lookId;      // the sender's look, 0-15
  u8 iconSet;     // the kind's icon, one of the twelve sets
  u8 textKind;    // BEACON_TEXT_*
  u8 iconShown;
  u16 palette[BEACON_VIEW_PALETTE_COLOURS];  // the line palette
  QJL_Bitmap *textBitmap;                    // the text sprite's, or none
  BmpOamActor *textSprite;
  QJL_StrBuf *name, *greeting, *message;
  QJL_TCBEx *printTask, *iconTask;
  s32 lookChars, iconChars;  // the look's and icon's own character slots, or -1
};

struct BeaconView {
  BeaconStatus *status;
  PassPowerData *passPower;
  EventWork *eventWork;
  PrintQueue *printQueue;
  QJL_WordSet *words;
  QJL_StrBuf *giverName;
  HeapID heap;
  u32 ownGender;
  u32 ownEdition;
  u32 passerbyTotal;
  u8 top;
  u8 count;
  u8 otherGender;
  u8 otherEdition;
  s32 pendingTasks;
  BeaconViewPanel panels[BEACON_VIEW_PANELS];
  ClActor *upArrow, *downArrow, *barKnob;
  u16 upArrowSeq, downArrowSeq;
  u16 barY;
  u8 barTarget;
  u8 dragging;
  u32 refusal;
  FestMissionConfig offeredMission;
  // The flow's references and state.
  GameSystem *system;
  GameData *gameData;
  Field *field;
  FieldSubscreen *subscreen;
  TrainerGameInfo *gameInfo;
  WifiList *friends;
  LinkFestival *festival;
  u32 firstPassPower;
  GameBeaconInfoTable *queue;  // received, not yet shown
  GameBeaconInfoTable *log;
  GameBeacon scratch[3];  // drawing, counting, the new beacon
  u16 sideValue;
  BeaconViewPanel *newPanel;
  u8 newPosition, newRing, countBefore;
  u32 newSender;
  u32 lastActive, seq, step, dragReturn;
  u16 request;
  u16 waitEventRunning;
  u32 coolDown;
  u8 visible, selectedLine, selectedPanel;
  u8 passPowerToActivate;
  u8 chosenItem;
  QJL_TCBExMgr *tasks;
  BeaconViewMenu *menu;
  ClActor *buttons[BEACON_VIEW_BUTTONS];
  u8 immediateDraw;
  FestMissionText *missionTexts;
  // Lines and scrolling.
  u8 buttonLooks[BEACON_VIEW_BUTTONS];
  u8 scrolling, stopRequested, scrollReturn;
  u32 scrollDirection;
  QJL_Font *font;
  // The colour sets (base colours, dark and lit rank markers) and the
  // looks' palette rows, once the view's graphics are loaded.
  u16 setColours[BEACON_VIEW_SET_COLOURS];
  BeaconViewLooks looks;
  // The preloaded character sets a line's kind icon takes its from.
  void *iconFiles[BEACON_VIEW_ICON_SETS];
  G2dCharacterData *iconSets[BEACON_VIEW_ICON_SETS];
  // Graphics.
  QJL_ArcTool *archive;
  ClActUnit *unit;
  BmpOam *bmpOam;
  s32 resources[3][3];  // per set: palettes, characters, cells
  ClActor *decorations[2];
  BmpWin *messageWin, *totalWin;
  QJL_Bitmap *countBitmap;
  BmpOamActor *countSprite;
  QJL_MsgData *msg;
  QJL_StrBuf *msgSource, *msgFormatted, *msgShown;
  struct PaletteFade *fade;
  struct QJL_TCB *vblankTask;
  u8 dimmed;
  u8 drawn;  // the graphics were set up
};

// Drawing helpers.
void BeaconView_PlaySE(u32 sound);
void BeaconView_SetActorPos(ClActor *actor, s16 x, s16 y);
void BeaconView_SetActorAnim(ClActor *actor, u16 sequence);
void BeaconView_SetPrintTimeLimit(PrintQueue *queue, BOOL longBudget);
u32 BeaconView_GetTypeMsgId(const GameBeacon *beacon);
void BeaconView_StartBGSlide(QJL_TCBExMgr *tasks, u32 layer, BOOL out, s32 *counter);
BOOL BeaconView_WaitTimerOrTouch(u8 *timer, u32 layer);

BeaconViewMenu *BeaconViewMenu_Create(u32 layer, u32 palette, QJL_Font *font, PrintQueue *queue, HeapID heap);
void BeaconViewMenu_Free(BeaconViewMenu *menu);
void BeaconViewMenu_Open(BeaconViewMenu *menu, u32 layout);
s32 BeaconViewMenu_Update(BeaconViewMenu *menu);
BOOL BeaconViewMenu_WaitFlash(BeaconViewMenu *menu, u32 item);
void BeaconViewMenu_Close(BeaconViewMenu *menu);
AppTaskMenuWin *BeaconViewMenu_GetButton(BeaconViewMenu *menu, u32 item);

// Panels, hit areas, arrows and the bar.
void BeaconViewPanel_Assign(BeaconViewPanel *panel, u32 ringIndex, u32 slot);
BeaconViewPanel *BeaconView_FindPanel(BeaconView *view, u32 ringIndex);
BOOL BeaconViewPanel_HasNoMedals(const BeaconViewPanel *panel);
void BeaconViewPanel_SetMedals(BeaconViewPanel *panel, const GameBeacon *beacon);
u32 BeaconView_VisibleLines(const BeaconView *view);
s32 BeaconView_HitTestPanel(const BeaconView *view, u32 x, u32 y);
s32 BeaconView_HitTestMedal(const BeaconView *view, u32 x, u32 y);
s32 BeaconView_HitTestArrow(const BeaconView *view, u32 x, u32 y);
void BeaconView_UpdateArrows(BeaconView *view);
void BeaconView_UpdateBar(BeaconView *view);
BOOL BeaconView_DragBar(BeaconView *view, u32 y);
s32 BeaconView_HitTestButton(const BeaconView *view, u32 x, u32 y);
s32 BeaconView_HitTestBar(BeaconView *view, u32 x, u32 y);
void BeaconViewPanel_SetBeacon(BeaconView *view, BeaconViewPanel *panel, const GameBeacon *beacon, u32 mode,
                               BOOL skipText, s32 *counter);
void BeaconViewPanel_SetVisible(BeaconViewPanel *panel, BOOL visible);
void BeaconViewPanel_Print(BeaconView *view, BeaconViewPanel *panel, u8 kind, s32 *counter);
void BeaconViewPanel_StartIcon(BeaconView *view, BeaconViewPanel *panel, u32 kind, BOOL shown);
BOOL BeaconViewPanel_IsPrinting(const BeaconViewPanel *panel);
void BeaconView_UpdateNameColors(BeaconView *view);
void BeaconView_AddLine(BeaconView *view, const GameBeacon *beacon, u32 ringIndex, u32 direction, u32 frames,
                        u32 mode);
void BeaconView_MoveLines(BeaconView *view, u32 direction, u32 frames, BeaconViewPanel *entering,
                          BeaconViewPanel *excluded, s32 *counter);
void BeaconView_SlideInLine(BeaconView *view, BeaconViewPanel *panel, s32 *counter);
void BeaconView_ScrollLine(BeaconView *view, u32 direction, u32 frames);
void BeaconView_StartScroll(BeaconView *view, u32 direction, u32 returnSeq);
u32 BeaconView_SeqScroll(BeaconView *view);
u32 BeaconView_SeqBar(BeaconView *view);
void BeaconView_StartJump(BeaconView *view, u32 newTop);
void BeaconView_FlashSelected(BeaconView *view, u32 line);
void BeaconView_UpdateThanksButton(BeaconView *view);
u32 BeaconView_LookRow(u32 look);
void BeaconView_InitPanels(BeaconView *view);
void BeaconView_InitGraphics(BeaconView *view);
void BeaconView_FreeGraphics(BeaconView *view);
void BeaconViewPanel_TransferPalette(BeaconView *view, const BeaconViewPanel *panel);
void BeaconViewPanel_SetLook(BeaconView *view, BeaconViewPanel *panel);
void BeaconViewLooks_Load(BeaconViewLooks *looks, QJL_ArcTool *arc, HeapID heap);
void BeaconViewLooks_Free(BeaconViewLooks *looks);
// A sprite of its own characters for the looks, at least `least` bytes.
s32 BeaconViewLooks_AllocChars(const BeaconViewLooks *looks, u32 least, HeapID heap);
// Look `look`'s characters into the slot (none: -1) and palette row `row`
// into sprite palette `palette` of the lower screen, through the fader.
void BeaconViewLooks_Show(const BeaconViewLooks *looks, u32 look, u32 row, s32 chars, u32 palette,
                          PaletteFade *fade, BOOL dimmed);
// Sixteen colours into sprite palette `palette` of the lower screen: into
// the fader's buffers (dimmed as the view is) when it keeps them.
void BeaconView_LoadSubObjColours(const u16 *colours, u32 palette, PaletteFade *fade, BOOL dimmed);
void BeaconViewPanel_SetIconChars(BeaconView *view, BeaconViewPanel *panel);
void BeaconView_Dim(BeaconView *view, BOOL dimmed);
void BeaconView_PrintCount(BeaconView *view);
void BeaconView_PrintTotal(BeaconView *view, u32 mode, s32 *counter);
void BeaconView_ShowMessage(BeaconView *view, u32 messageId);
void BeaconView_StartMessage(BeaconView *view, const QJL_StrBuf *text, s32 *counter);
void BeaconView_DrawFirstLines(BeaconView *view);
void BeaconView_FreePanels(BeaconView *view);

// Records and offers.
void BeaconView_CountOthers(BeaconView *view, u32 *otherGender, u32 *otherEdition);
BOOL BeaconView_IsRepdigit(u32 n);
void BeaconView_CheckRecords(BeaconView *view, const GameBeacon *beacon, u32 countBefore);
u32 BeaconView_GetRecordPassPower(BeaconView *view);
BOOL BeaconView_CheckPassPower(BeaconView *view);
BOOL BeaconView_TakePassPower(BeaconView *view, const GameBeacon *beacon);
void BeaconView_OfferPassPower(BeaconView *view, u32 passPower, u32 source, s32 *counter);
void BeaconView_OfferRecordPassPower(BeaconView *view, u32 passPower);
BOOL BeaconView_GetMissionOffer(LinkFestival *festival, FestMissionConfig *config, QJL_StrBuf *name);
u32 BeaconView_CheckMissionRefusal(BeaconView *view, const FestMissionConfig *config, BOOL accepting);
void BeaconView_OfferMission(BeaconView *view, const FestMissionConfig *config, s32 *counter);
BOOL BeaconView_CheckMissionOffer(BeaconView *view);

// The flow: sequences, new beacons, touches and event requests.
BeaconView *BeaconView_Init(GameSystem *system, FieldSubscreen *subscreen);
void BeaconView_Exit(BeaconView *view);
void BeaconView_Update(BeaconView *view, BOOL active);
void BeaconView_Draw(BeaconView *view);
GameEvent *BeaconView_CheckEvent(BeaconView *view, BOOL allowed);
GameEvent *BeaconView_CreateEvent(BeaconView *view);
void BeaconView_RequestEvent(BeaconView *view, u16 request);
void BeaconView_ClearEventRequest(BeaconView *view);
void BeaconView_SetButtonAnim(BeaconView *view, u32 button, u32 look);
BOOL BeaconView_IsButtonAnimating(BeaconView *view, u32 button);
u32 BeaconView_RunSequence(BeaconView *view);
BOOL BeaconView_TakeNewBeacon(BeaconView *view);
u32 BeaconView_CheckTouch(BeaconView *view);
QJL_TCBEx *BeaconView_AddTask(BeaconView *view, QJL_TCBExFunc func, u32 workSize);
u32 BeaconView_SeqThanks(BeaconView *view);
u32 BeaconView_UpdateThanks(BeaconView *view);
u32 BeaconView_CheckThanksTouch(BeaconView *view);

// Events of other subsystems the beacon view starts.
GameEvent *EventFestMissionMessage_Create(GameSystem *system, void *request);
GameEvent *EventFestMissionInfo_Create(GameSystem *system, void *config);

} // namespace QZ_NS
