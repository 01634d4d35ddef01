// The party list application: the parameter record its callers fill and
// read back, its work record, its process table, the link timing the battle
// selections share through the parameter, and what the list's modules give
// each other.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Carries one visit to the party list from its caller and back. The caller fills a VoskListParam
// with the parties, the rules and a mode, runs the process, then reads position and result to
// learn where the list was left and what to open next. Inside, almost every function shares one
// VoskListWork, which points back to that record and holds the plates, the message window and the
// menu. Steps that last many frames leave a function pointer there to be called when they finish.
// The link timing works on the caller's record instead, so its state does not depend on the list's
// heap.
struct VoskParty;
struct PartyVsk;
struct BagSaveData;
struct PlayerInfo;
struct Regulation;
struct QJL_TCB;
struct QJL_MsgData;
struct QJL_Font;
struct PrintQueue;
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct AppTaskMenuRes;
struct QJL_G3DSys;
struct QJL_G3DCamera;
struct VoskListPlate;
struct VoskListMessage;
struct VoskListMenu;
struct VoskListButton;
struct VoskListPartnerDisplay;
struct Particle;

enum : u32 {
  // The size holds for 8-byte pointers. Twelve pointers take 96 bytes, the caller words bring that
  // to 120, and the fields up to partnerLayout to 176. Three partners of 24 bytes reach 248, and
  // the last fields end at 258, which alignment rounds up to 264. With 4-byte pointers the sum
  // differs and the assertion below fails.
  VOSK_LIST_PARAM_BYTES = 264,
  VOSK_LIST_PARTY_MAX = 6,
  VOSK_LIST_PARTNERS = 3,
  // One more than the last resource number, VOSK_LIST_RES_CELLS_ICON, 22. It sizes the handle
  // array in the work record, so a resource added to that enum needs this raised too. The equal
  // value of VOSK_LIST_HEAP is unrelated.
  VOSK_LIST_RESOURCES = 23,
  VOSK_LIST_HEAP = 23,
  VOSK_LIST_HEAP_SIZE = 0x30000,
  VOSK_LIST_OVERLAY = 165,
};

// The modes a caller opens the list in.
enum : u32 {
  // The numbers have gaps, 2, 4 and 13 among them, and run up to 27. A table indexed by mode
  // therefore needs 28 entries, not one for each name here.
  VOSK_LIST_MODE_FIELD = 0,
  VOSK_LIST_MODE_BATTLE = 1,
  VOSK_LIST_MODE_CHOOSE = 3,
  VOSK_LIST_MODE_USE_ITEM = 5,
  VOSK_LIST_MODE_TEACH = 6,
  VOSK_LIST_MODE_LEARN = 7,
  VOSK_LIST_MODE_LEARN_LEVEL = 8,
  VOSK_LIST_MODE_GIVE = 9,
  VOSK_LIST_MODE_GIVE_RETURNED = 10,
  VOSK_LIST_MODE_MAIL_LEAVE = 11,
  VOSK_LIST_MODE_MAIL_STAY = 12,
  VOSK_LIST_MODE_MAIL_BOX = 14,
  VOSK_LIST_MODE_EVOLVE = 16,
  VOSK_LIST_MODE_DAYCARE = 18,
  VOSK_LIST_MODE_SPIN_TRADE = 21,
  VOSK_LIST_MODE_ENTRY = 22,
  VOSK_LIST_MODE_TRIAL = 23,
  VOSK_LIST_MODE_TUTOR = 24,
  VOSK_LIST_MODE_MUSICAL = 25,
  VOSK_LIST_MODE_LINK = 26,
  VOSK_LIST_MODE_SCRIPT = 27,
};

// Where the list left: a creature 0-5, or one of the buttons.
enum : u32 {
  // The buttons go on from the last creature place, so position below VOSK_LIST_PARTY_MAX is a
  // party index and anything from 6 on is not. Check that before using position to fetch a
  // creature.
  VOSK_LIST_POS_CONFIRM = 6,
  VOSK_LIST_POS_BACK = 7,
  VOSK_LIST_POS_EXIT = 8,
};

// What the caller does next.
enum : u32 {
  VOSK_LIST_RESULT_NONE = 0,
  VOSK_LIST_RESULT_STATUS = 1,
  VOSK_LIST_RESULT_BAG = 3,
  VOSK_LIST_RESULT_FORGET = 4,
  VOSK_LIST_RESULT_FORGET_BAG = 5,
  VOSK_LIST_RESULT_WRITE_MAIL = 6,
  VOSK_LIST_RESULT_READ_MAIL = 7,
  VOSK_LIST_RESULT_EVOLVE_ITEM = 8,
  VOSK_LIST_RESULT_EVOLVE_LEVEL = 9,
  VOSK_LIST_RESULT_ITEM_DONE = 10,
  // Field moves fill the range from here to VOSK_LIST_RESULT_FIELD_MOVE_LAST, so subtracting 11
  // gives an index from 0 to 10. VOSK_LIST_RESULT_FLY lies inside it, at index 4; code that treats
  // flying apart must test for it before testing the range.
  VOSK_LIST_RESULT_FIELD_MOVE = 11,
  VOSK_LIST_RESULT_FLY = 15,
  VOSK_LIST_RESULT_FIELD_MOVE_LAST = 21,
};

// Another player's party in a link selection.
struct VoskListPartner {
  VoskParty *party;
  const u16 *name;
  u8 nameForm;
};

// The caller's record: what the list shows and may change, and what it
// hands back. The link timing keeps its state in the third caller word and
// in `mailSlot`'s low byte, which the mail modes alone use otherwise.
struct VoskListParam {
  // The record only points at the party, bag and saves, so these must stay alive for as long as
  // the list runs.
  VoskParty *party;
  BagSaveData *bag;
  void *mailBox;
  void *trainerData;
  void *flaeftMolythSave;
  const Regulation *regulation;
  void *extraRule;
  void *voskZuv;
  u8 *shortcutSave;
  void *trainerCard;
  PlayerInfo *playerInfo;
  void *fieldContext;
  u64 callerWords[2];
  // These two bytes and the six after them stand in for one 8-byte caller word at offset 112.
  // Whatever is added for the link timing has to come out of callerWord2, so that zoneId stays at
  // offset 120.
  u8 syncState;
  u8 syncFailed;
  u8 callerWord2[6];
  u16 zoneId;
  u32 mode;
  u32 battleKind;
  u32 position;
  u32 result;
  u16 item;
  u16 move;
  u8 moveSlot;
  u8 entryOrder[VOSK_LIST_PARTY_MAX];
  u32 levelMoveCursor;
  u32 battleWords[2];
  // Both names share the same storage: on a little-endian machine syncDoneCount is the low byte of
  // mailSlot. Clearing the count while mailSlot holds 0x0103 leaves 0x0100, so a mail mode and the
  // link timing cannot use the record at the same time.
  union {
    u16 mailSlot;
    u8 syncDoneCount;
  };
  u8 learnMask;
  u8 season;
  u16 timerSeconds;
  u8 timeUp;
  u32 partnerLayout;
  VoskListPartner partners[VOSK_LIST_PARTNERS];
  u32 showPartners;
  u32 showTimer;
  u8 battleMessage;
  u8 shortcutRegistered;
};
// This checks the total size and not the offsets. Cutting callerWord2 to four bytes, for example,
// would move mode from 124 to 120, yet the padding before partners would swallow the difference
// and the total would still be 264.
static_assert(sizeof(VoskListParam) == VOSK_LIST_PARAM_BYTES, "the party list parameter");

// Naming the struct inside the parameter list also declares VoskListWork in this namespace, which
// is why the callback types can stand before its definition.
typedef void (*VoskListFunc)(struct VoskListWork *work);
typedef void (*VoskListAnswerFunc)(struct VoskListWork *work, u32 item);

// What `pick` holds after the input.
enum : u8 {
  // These are kinds of input and not positions. The three buttons keep the same order as the
  // VOSK_LIST_POS values but start at 0, so leaving by exit is pick 2 and position 8.
  // VOSK_LIST_PICK_CREATURE only says that some creature was picked, not which one.
  VOSK_LIST_PICK_CONFIRM = 0,
  VOSK_LIST_PICK_BACK = 1,
  VOSK_LIST_PICK_EXIT = 2,
  VOSK_LIST_PICK_CREATURE = 3,
  VOSK_LIST_PICK_NONE = 4,
};

// The sprite resources: palettes, character sets, then cell sets.
enum : u32 {
  // The order splits the handles into three runs: palettes 0 to 7, characters 8 to 14, cells 15 to
  // 22. Each character set lies exactly 7 below its cell set, as with status at 13 and 20.
  // Palettes follow no such offset, because the ball has none here. The icon has palettes and
  // cells only; its characters are held by each plate.
  VOSK_LIST_RES_PLTT_CURSOR = 0,
  VOSK_LIST_RES_PLTT_BAR = 1,
  VOSK_LIST_RES_PLTT_ITEM = 2,
  VOSK_LIST_RES_PLTT_ITEM_SUB = 3,
  VOSK_LIST_RES_PLTT_STATUS = 4,
  VOSK_LIST_RES_PLTT_HP = 5,
  VOSK_LIST_RES_PLTT_ICON = 6,
  VOSK_LIST_RES_PLTT_ICON_SUB = 7,
  VOSK_LIST_RES_CHARS_CURSOR = 8,
  VOSK_LIST_RES_CHARS_BALL = 9,
  VOSK_LIST_RES_CHARS_BAR = 10,
  VOSK_LIST_RES_CHARS_ITEM = 11,
  VOSK_LIST_RES_CHARS_ITEM_SUB = 12,
  VOSK_LIST_RES_CHARS_STATUS = 13,
  VOSK_LIST_RES_CHARS_HP = 14,
  VOSK_LIST_RES_CELLS_CURSOR = 15,
  VOSK_LIST_RES_CELLS_BALL = 16,
  VOSK_LIST_RES_CELLS_BAR = 17,
  VOSK_LIST_RES_CELLS_ITEM = 18,
  VOSK_LIST_RES_CELLS_ITEM_SUB = 19,
  VOSK_LIST_RES_CELLS_STATUS = 20,
  VOSK_LIST_RES_CELLS_HP = 21,
  VOSK_LIST_RES_CELLS_ICON = 22,
  // The two FIRST names mark where the runs begin, so a loop over all handles can tell the kind
  // from the index. They must follow the first character and cell entries if the enum is
  // reordered.
  VOSK_LIST_RES_FIRST_CHARS = VOSK_LIST_RES_CHARS_CURSOR,
  VOSK_LIST_RES_FIRST_CELLS = VOSK_LIST_RES_CELLS_CURSOR,
};

enum : u32 { VOSK_LIST_GLOW_COLOURS = 48 };

// The application's work, on the list's heap; the set-up sets every field
// it relies on.
struct VoskListWork {
  u16 heapId;
  QJL_TCB *vblankTask;
  u32 usingTouch;
  u8 seq;
  u8 nextSeq;
  u8 subSeq;
  u8 pick;
  u32 menuDimmed;
  u32 showFieldButtons;
  u32 wasTutorMode;
  u32 isMusicalMode;
  u32 wasLinkMode;
  u32 playHealSound;
  u32 eggsSelectable;
  u32 isScriptMode;
  s32 cursor;
  s32 secondCursor;
  s32 shareSource;
  PartyVsk *target;
  u32 pickedItem;
  // Two arrays of equal size keep the original colours apart from the blended ones, so each glow
  // step can start from the originals and not from an already altered colour.
  u16 basePalette[VOSK_LIST_GLOW_COLOURS];
  u16 glowPalette[VOSK_LIST_GLOW_COLOURS];
  u8 glowTimer;
  u16 glowPhase;
  u8 slide;
  u8 entryCount;
  VoskListButton *buttons[2];
  u8 flashFrames;
  u32 entriesConfirmed;
  u16 hpBefore;
  // Signed, so the same step can count HP down as well as up; it reaches from -128 to 127.
  s8 hpStep;
  // The HP change is spread over frames, so what follows it is stored here and not called
  // directly. Set it before the change starts, as a stale pointer would run the follow-up of an
  // earlier action.
  VoskListFunc afterHpChange;
  u16 statsBefore[6];
  BmpWin *levelWindow;
  QJL_MsgData *msgData;
  QJL_Font *font;
  QJL_Font *smallFont;
  PrintQueue *printQueue;
  // Holds the same type of function as the followUp argument of VoskList_ShowMessage. The yes/no
  // handler below has a different type because it also receives the item that was picked.
  VoskListFunc afterMessage;
  VoskListAnswerFunc afterYesNo;
  VoskListMessage *message;
  VoskListMenu *menu;
  void *plateScreenFile;
  void *plateScreen;
  VoskListPlate *plates[VOSK_LIST_PARTY_MAX];
  // Indexed by the VOSK_LIST_RES values, so a handle's place tells whether it is a palette, a
  // character set or a cell set.
  s32 resources[VOSK_LIST_RESOURCES];
  ClActUnit *actorUnit;
  ClActor *cursorActor;
  ClActor *secondCursorActor;
  ClActor *backActor;
  ClActor *exitActor;
  ClActor *shortcutActor;
  ClActor *leavingActor;
  u32 timeUpHandled;
  AppTaskMenuRes *menuRes;
  u32 demoKind;
  u8 demoArg;
  u8 demoFrames;
  u8 demoStep;
  u8 frameCount;
  u16 demoSound;
  u32 cryPlayer;
  // The two particle arrays go together by index: each system has its own work memory, which must
  // outlive it.
  void *particleWork[2];
  Particle *particleSystems[2];
  // Belongs to the caller. It is how results leave the list, so they must be written here before
  // the work record goes away with its heap.
  VoskListParam *param;
  // The form-change scene's 3D.
  QJL_G3DSys *g3d;
  QJL_G3DCamera *camera;
  // The battle layer of the upper screen.
  ClActUnit *battleActorUnit;
  // As many as the partners in the caller's record, so one index serves both arrays.
  VoskListPartnerDisplay *partnerDisplays[VOSK_LIST_PARTNERS];
  BmpWin *timerLabelWindow;
  BmpWin *timerWindow;
  u32 timerLabelPending;
  u32 timerPending;
  u8 shownMessage;
  u8 shownSeconds;
  u16 barPalette[16];
  u16 blinkPalette[16];
  u16 blinkFrame;
};

extern PROC_FUNCTIONS VOSKLIST_PROC_FUNCTIONS;

// ---- the process and its set-up
int VoskListProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
// The three process functions share one signature. The step is passed by pointer, so a value
// written to it is what the next call finds; param is the caller's record and work the list's own.
int VoskListProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskListProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void VoskListProc_DeleteHeap(void);
BOOL VoskList_Init(VoskListWork *work);
BOOL VoskList_Exit(VoskListWork *work);
BOOL VoskList_IsBattle(const VoskListWork *work);

// ---- the screens
void VoskList_InitGraphics(VoskListWork *work);
void VoskList_LoadResources(VoskListWork *work);
void VoskList_InitText(VoskListWork *work);
void VoskList_CreateActors(VoskListWork *work);
void VoskList_VBlank(QJL_TCB *tcb, void *work);
void VoskList_UpdateGlow(VoskListWork *work);
void VoskList_Init3D(VoskListWork *work);
void VoskList_Exit3D(VoskListWork *work);
void VoskList_CreateBG0(void);
void VoskList_ReleaseBG0(void);
void VoskList_ExitText(VoskListWork *work);
void VoskList_FreeActors(VoskListWork *work);
void VoskList_FreeResources(VoskListWork *work);
void VoskList_ExitGraphics(VoskListWork *work);

// ---- the link timing of the battle selections
void NetSync_Init(VoskListParam *param);
// Takes the caller's record and not the list's work, so a selection can keep its timing while
// another screen that shares the record is open. NetSync_Init has to come first, since the state
// bytes hold whatever the caller left in them.
void NetSync_Update(VoskListParam *param);
void NetSync_Exit(void);
BOOL NetSync_Send(VoskListParam *param, u8 kind, u16 value);
void NetSync_StartTiming(u32 number);
// Ask with the same number that was given to NetSync_StartTiming; the number is what tells one
// meeting point of the machines from another.
BOOL NetSync_IsTimingDone(const VoskListParam *param, u32 number);
void NetSync_RecvCallback(s32 netId, s32 size, const void *data, void *work, void *handle);

// ---- the message window and the menus
enum : u32 {
  VOSK_LIST_MSG_CLOSED = 4,
  // The ids and entries of a menu are fixed arrays of this length, so a code list may name at most
  // eight items.
  VOSK_LIST_MENU_ENTRIES = 8,
  // Code lists are passed as u8 pointers without a count, so a list has to show where it stops.
  // This value fits in a byte and must not become the code of a real item.
  VOSK_LIST_MENU_END = 16,
  // Differs from every item code named here, so it can be told apart from a cancel, 6, which is
  // itself an answer.
  VOSK_LIST_MENU_NONE = 25,
  VOSK_LIST_MENU_CANCEL = 6,
  VOSK_LIST_MENU_YES = 14,
  VOSK_LIST_COLOUR_TEXT = 1088,
};
struct QJL_StrBuf;
struct QJL_WordSet;
struct QJL_TCBExMgr;
struct PrintStream;
struct KeyCursor;
struct WaitIcon;
struct AppTaskMenu;
struct AppTaskMenuWin;
struct VoskListMessage {
  u32 kind;
  BmpWin *window;
  QJL_TCBExMgr *taskManager;
  PrintStream *stream;
  QJL_StrBuf *streamText;
  KeyCursor *keyCursor;
  struct {
    u8 released;
    s32 mode;
  } advance;
  u32 waitKey;
  u32 transferPending;
  PrintQueue *msgQueue;
  QJL_WordSet *wordSet;
  u32 wantWaitIcon;
  WaitIcon *waitIcon;
};
struct VoskListMenuEntry {
  QJL_StrBuf *text;
  u16 colour;
  s32 backFlag;
};
struct VoskListMenu {
  u8 count;
  // A row's code and its text share an index, and only the first count rows are in use. The row on
  // screen is not the code: if ids[2] is 6, picking the third row means cancel.
  u16 ids[VOSK_LIST_MENU_ENTRIES];
  VoskListMenuEntry entries[VOSK_LIST_MENU_ENTRIES];
  AppTaskMenu *taskMenu;
  void *menuChars;
  void *menuCharsFile;
};
VoskListMessage *VoskListMessage_Create(VoskListWork *work);
void VoskListMessage_Free(VoskListWork *work, VoskListMessage *message);
void VoskListMessage_Open(VoskListWork *work, VoskListMessage *message, u32 kind);
BOOL VoskListMessage_IsOpen(VoskListWork *work, VoskListMessage *message);
void VoskListMessage_Close(VoskListWork *work, VoskListMessage *message);
void VoskListMessage_Print(VoskListWork *work, VoskListMessage *message, u32 stringId);
// Unlike VoskListMessage_Print this can run over many frames and may end by waiting for a key. Its
// text must stay in place until VoskListMessage_IsDone says that it is over.
void VoskListMessage_PrintStream(VoskListWork *work, VoskListMessage *message, u32 stringId, BOOL waitKey);
BOOL VoskListMessage_IsDone(VoskListWork *work, VoskListMessage *message);
void VoskListMessage_CreateWordSet(VoskListWork *work, VoskListMessage *message);
// Pairs with VoskListMessage_CreateWordSet. The calls that set names and numbers fill the set, so
// they belong between the two, and before the text that uses them is printed.
void VoskListMessage_FreeWordSet(VoskListWork *work, VoskListMessage *message);
void VoskListMessage_SetVskName(VoskListWork *work, VoskListMessage *message, u32 slot, PartyVsk *creature);
void VoskListMessage_SetItemName(VoskListWork *work, VoskListMessage *message, u32 slot, u32 item);
void VoskListMessage_SetItemTextName(VoskListWork *work, VoskListMessage *message, u32 slot, u32 item);
void VoskListMessage_SetMoveName(VoskListWork *work, VoskListMessage *message, u32 slot, u32 move);
void VoskListMessage_SetStatName(VoskListWork *work, VoskListMessage *message, u32 slot, u32 stat);
void VoskListMessage_SetNumber(VoskListWork *work, VoskListMessage *message, u32 slot, u32 value, u32 digits);
void VoskListMessage_SetString(VoskListWork *work, VoskListMessage *message, u32 slot, const QJL_StrBuf *text,
                               u32 form);
void VoskListMessage_ShowWaitIcon(VoskListWork *work, VoskListMessage *message);
void VoskListMessage_DrawKeyCursor(VoskListWork *work, VoskListMessage *message);
void VoskListMessage_LoadFrame(VoskListWork *work, VoskListMessage *message);
void VoskListMessage_Update(VoskListWork *work, VoskListMessage *message);
// Receives the command number alone, with neither the work nor the message, so it cannot reach
// their fields through its arguments.
u32 VoskListMessage_StreamCallback(u32 command);

VoskListMenu *VoskListMenu_Create(VoskListWork *work);
void VoskListMenu_Free(VoskListWork *work, VoskListMenu *menu);
void VoskListMenu_SetItems(VoskListWork *work, VoskListMenu *menu, const u8 *codes);
void VoskListMenu_Open(VoskListWork *work, VoskListMenu *menu, const u8 *codes);
void VoskListMenu_OpenYesNo(VoskListWork *work, VoskListMenu *menu);
void VoskListMenu_Update(VoskListWork *work, VoskListMenu *menu);
u32 VoskListMenu_GetPicked(VoskListWork *work, VoskListMenu *menu);
void VoskListMenu_Close(VoskListWork *work, VoskListMenu *menu);
VoskListButton *VoskListMenu_CreateButton(VoskListWork *work, VoskListMenu *menu, u32 stringId, u8 x, u8 y,
                                          BOOL back);
void VoskListMenu_FreeButton(VoskListWork *work, VoskListButton *button);
void VoskListMenu_UpdateButton(VoskListWork *work, VoskListButton *button);
void VoskListMenu_SetButtonActive(VoskListWork *work, VoskListButton *button, BOOL active);
void VoskListMenu_SetButtonPressed(VoskListWork *work, VoskListButton *button, BOOL flashing);

void VoskList_PrintString(VoskListWork *work, BmpWin *window, u32 stringId, s32 x, s32 y, u16 colour);
void VoskList_PrintStringSmall(VoskListWork *work, BmpWin *window, u32 stringId, s32 x, s32 y, u16 colour);
void VoskList_DrawStringSmall(VoskListWork *work, BmpWin *window, u32 stringId, s32 x, s32 y, u16 colour);
void VoskList_PrintWordSetString(VoskListWork *work, BmpWin *window, QJL_WordSet *words, u32 stringId, s32 x, s32 y,
                                 u16 colour);
void VoskList_PrintWordSetStringSmall(VoskListWork *work, BmpWin *window, QJL_WordSet *words, u32 stringId, s32 x,
                                      s32 y, u16 colour);
void VoskList_DrawWordSetStringSmall(VoskListWork *work, BmpWin *window, QJL_WordSet *words, u32 stringId, s32 x,
                                     s32 y, u16 colour);

// ---- the plates
enum : u32 {
  // Values 0 to 5 of a plate's entry are left for the places in the entry order, which is why the
  // states without a place begin at 6. Check for them before using an entry as an index.
  VOSK_LIST_ENTRY_OUT = 6,
  VOSK_LIST_ENTRY_BARRED = 7,
  VOSK_LIST_ENTRY_NONE = 8,
};
struct ClActRenderer;
struct VoskListPlate {
  PartyVsk *creature;
  u16 place;
  // Two values are kept because the bar trails the real HP. A creature healed from 20 to 35 starts
  // with 20 shown and 35 as the target, and the change is over when they meet.
  u16 hpShown;
  u16 hpTarget;
  u32 isEgg;
  u32 selected;
  u32 empty;
  u32 printing;
  s32 entry;
  BmpWin *textWindow;
  ClActRenderer *renderer;
  ClActUnit *actorUnit;
  // Kept for each plate, since each creature needs its own picture; the shared resources hold only
  // the icons' palettes and cells.
  s32 iconChars;
  ClActor *iconActor;
  ClActor *ballActor;
  ClActor *hpBarActor;
  ClActor *itemActor;
  ClActor *statusActor;
  u8 hopCounter;
  u8 palette;
};
VoskListPlate *VoskListPlate_Create(VoskListWork *work, u32 pos, PartyVsk *creature);
VoskListPlate *VoskListPlate_CreateEmpty(VoskListWork *work, u32 pos);
void VoskListPlate_Free(VoskListWork *work, VoskListPlate *plate);
void VoskListPlate_Update(VoskListWork *work, VoskListPlate *plate);
void VoskListPlate_SetSelected(VoskListWork *work, VoskListPlate *plate, BOOL on);
void VoskListPlate_SetPalette(VoskListWork *work, VoskListPlate *plate, u32 kind);
void VoskListPlate_Redraw(VoskListWork *work, VoskListPlate *plate);
void VoskListPlate_SetVsk(VoskListWork *work, VoskListPlate *plate, PartyVsk *creature, u8 slide);
void VoskListPlate_DrawSlid(VoskListWork *work, VoskListPlate *plate, u8 slide);
void VoskListPlate_ClearSlid(VoskListWork *work, VoskListPlate *plate, u8 slide);
void VoskListPlate_StartHpChange(VoskListWork *work, VoskListPlate *plate);
// Call it once a frame after VoskListPlate_StartHpChange; the returned flag tells the caller
// whether the change is over.
BOOL VoskListPlate_UpdateHpChange(VoskListWork *work, VoskListPlate *plate);
BOOL VoskListPlate_IsValid(const VoskListPlate *plate);
BOOL VoskListPlate_IsEgg(const VoskListPlate *plate);
BOOL VoskListPlate_IsPrinting(const VoskListPlate *plate);
u16 VoskListPlate_GetHp(const VoskListPlate *plate);
u32 VoskListPlate_GetEntry(const VoskListPlate *plate);
void VoskListPlate_GetCursorPos(const VoskListPlate *plate, s16 *x, s16 *y);
// Writes through a bare pointer with no length, so the caller must provide room for the whole
// rectangle.
void VoskListPlate_GetTouchRect(const VoskListPlate *plate, u8 *rect);
void VoskListPlate_SetEntry(VoskListWork *work, VoskListPlate *plate, u32 entry);
void VoskListPlate_CheckEntry(VoskListWork *work, VoskListPlate *plate);

// ---- the main sequence
BOOL VoskList_Main(VoskListWork *work);
void VoskList_InitMode(VoskListWork *work);
void VoskList_TimeUp(VoskListWork *work);
void VoskList_ShowMessage(VoskListWork *work, u32 stringId, BOOL waitKey, VoskListFunc followUp);
void VoskList_MessageDoneSelect(VoskListWork *work);
void VoskList_MessageDoneExit(VoskListWork *work);
void VoskList_OpenSubMenu(VoskListWork *work, VoskListAnswerFunc handler);
void VoskList_ShowModeMessage(VoskListWork *work);
void VoskList_RefreshCursor(VoskListWork *work);
void VoskList_ShowCursor(VoskListWork *work, u32 place);
void VoskList_ShowSecondCursor(VoskListWork *work, u32 place);
void VoskList_OpenMenuScreen(VoskListWork *work);
void VoskList_CloseMenu(VoskListWork *work);

// ---- what picks and menu items do, item use and the scenes (later)
void VoskList_SelectVoskel(VoskListWork *work);
void VoskList_FinishSwapTarget(VoskListWork *work);
void VoskList_FinishShareSelect(VoskListWork *work);
void VoskList_FinishItemMoveSelect(VoskListWork *work);
void VoskList_FinishFusionSelect(VoskListWork *work);
void VoskList_UpdateSwap(VoskListWork *work);
void VoskList_DoMenuItem(VoskListWork *work);
void VoskList_ConfirmEntries(VoskListWork *work);
void VoskList_InitItemMode(VoskListWork *work);
void VoskList_InitLearnMode(VoskListWork *work);
void VoskList_InitGiveMode(VoskListWork *work);
void VoskList_UpdateLevelUp(VoskListWork *work);
void VoskList_MessageDoneItem(VoskListWork *work);
u32 VoskList_GetHMResult(u32 move);
u32 VoskList_CheckLearnMove(VoskListWork *work, PartyVsk *creature, u32 position);
u32 VoskList_CanEvolveWithItem(VoskListWork *work, PartyVsk *creature, u32 item);
void VoskListDemo_Start(VoskListWork *work);
void VoskListDemo_Update(VoskListWork *work);
void VoskListDemo_End(VoskListWork *work);
void VoskListBattle_Init(VoskListWork *work);
void VoskListBattle_Exit(VoskListWork *work);
void VoskListBattle_Update(VoskListWork *work);
void VoskListBattle_ShowMessage(VoskListWork *work);

// ---- the battle layer's partner parties on the upper screen
enum : u32 { VOSK_LIST_PARTNER_NAME_CHARS = 16 };
struct VoskListPartnerVsk {
  u32 pending;
  BmpWin *sexWindow;
  BmpWin *levelWindow;
  s32 iconChars;
  ClActor *icon;
  ClActor *itemMark;
};
struct VoskListPartnerDisplay {
  u32 pending;
  BmpWin *nameWindow;
  // Pointers and not records, one for each party place, so each creature's windows and icon can be
  // made and freed separately.
  VoskListPartnerVsk *creatures[VOSK_LIST_PARTY_MAX];
};

// ---- the form-change scene
BOOL VoskListDemo_CanBecomeOrigin(VoskListWork *work, PartyVsk *creature);
// The Can functions only answer whether a change is possible; the Set functions further down carry
// it out. Ask first, as a Set function returns nothing that could report a refusal.
BOOL VoskListDemo_CanBecomeAltered(VoskListWork *work, PartyVsk *creature);
BOOL VoskListDemo_CanBecomeSky(VoskListWork *work, PartyVsk *creature);
BOOL VoskListDemo_CanBecomeBeiseith(VoskListWork *work, PartyVsk *creature);
// Takes no creature, unlike the Can functions, so what it checks has to be found through the work
// record. It returns a u32 and not a BOOL, so do not reduce the answer to yes or no.
u32 VoskListDemo_CheckFuse(VoskListWork *work);
u32 VoskListDemo_CheckSeparate(VoskListWork *work);
void VoskListDemo_SetOrigin(VoskListWork *work, PartyVsk *creature);
void VoskListDemo_SetAltered(VoskListWork *work, PartyVsk *creature);
void VoskListDemo_SetSky(VoskListWork *work, PartyVsk *creature);
// One call serves both directions, so calling it twice undoes the change; the other forms have a
// separate function for each direction or only one direction here.
void VoskListDemo_ToggleBeiseith(VoskListWork *work, PartyVsk *creature);

} // namespace QZ_NS
