// The video-call device's shared pieces: its screens and printer, the
// background, return bar and step sequencer, the key-touch arbiter and topic
// menu, the faces, the call data, the calls with a person, the secret
// caller and the scripted calls.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/local_vrd.h"

namespace QZ_NS {

struct QJL_ArcTool;
struct QJL_BGSysHeader;
struct ClActUnit;
struct ClActor;
struct WaitIcon;
struct EventWork;
struct VoskZuvSave;

enum : u32 {
  LOCAL_VRD_PRINT_SLOTS = 32,
  LOCAL_VRD_MENU_ITEMS = 4,
  LOCAL_VRD_CALL_ROWS = 142,
  LOCAL_VRD_SECRET = 5,
  LOCAL_VRD_SECRET_STAGES = 10,
  LOCAL_VRD_SECRET_MAX_CALLS = 51,
  // 0xFF is the largest value the u8 `person` of LocalVrdFace can hold, while a face slot's person
  // is a u16. Real person numbers therefore have to stay at 254 or below: 256 would be cut to 0
  // and become another person.
  LOCAL_VRD_NO_PERSON = 0xFF,
  LOCAL_VRD_NO_OBJECT = 3,
  LOCAL_VRD_TALK_ARC_FILE = 384,
  LOCAL_VRD_COLOUR_DEFAULT = 0x3C40,
};

// ---------------------------------------------------------------- screens and printer

struct LocalVrdGraphic {
  ClActUnit *actorUnit;
  QJL_TCB *vblankTask;
};

struct LocalVrdPrintSlot {
  BmpWin *window;
  u8 pending;
};

// The hook receives the whole message object, so a talk behaviour can be swapped through
// `talkUpdate` without a work pointer of its own.
typedef void (*LocalVrdTalkUpdate)(struct LocalVrdMessage *message);

struct LocalVrdMessage {
  QJL_TCBExMgr *tasks;
  KeyCursor *keyCursor;
  AppPrintsysCommon printCommon;
  u16 heapId;
  QJL_StrBuf *text;
  QJL_WordSet *words;
  PrintQueue *queue;
  BmpWin *talkWindow;
  QJL_Font *font;
  QJL_Font *smallFont;
  PrintStream *stream;
  QJL_MsgData *menuMsg;
  QJL_MsgData *talkMsg;
  QJL_MsgData *creatureMsg;
  LocalVrdPrintSlot slots[LOCAL_VRD_PRINT_SLOTS];
  // Colour, position and position mode are kept here because LocalVrdMessage_Print and
  // LocalVrdMessage_PrintMsg have no parameters for them. They are shared by the users of the
  // printer, so a caller that depends on a certain look should set it before printing.
  u16 colour;
  s16 x, y;
  u32 positionMode;
  LocalVrdTalkUpdate talkUpdate;
  u32 allowEnd;
};

void LocalVrdGraphicBG_Init(HeapID heap);
void LocalVrdGraphicBG_Free(void);
void LocalVrdGraphicBG_VBlank(void);
void LocalVrdGraphicClAct_Init(LocalVrdGraphic *graphic, HeapID heap);
void LocalVrdGraphicClAct_Free(LocalVrdGraphic *graphic);
void LocalVrdGraphicClAct_Update(LocalVrdGraphic *graphic);
void LocalVrdGraphicClAct_VBlank(void);
ClActUnit *LocalVrdGraphicClAct_GetUnit(LocalVrdGraphic *graphic);
void LocalVrdGraphic_VBlank(QJL_TCB *task, void *work);

QJL_Font *LocalVrdMessage_GetFont(LocalVrdMessage *message);
PrintQueue *LocalVrdMessage_GetPrintQueue(LocalVrdMessage *message);
QJL_MsgData *LocalVrdMessage_GetMenuMsgData(LocalVrdMessage *message);
QJL_MsgData *LocalVrdMessage_GetTalkMsgData(LocalVrdMessage *message);
void LocalVrdMessage_SetColor(LocalVrdMessage *message, u16 colour);
void LocalVrdMessage_SetPosition(LocalVrdMessage *message, s16 x, s16 y, u32 mode);
void LocalVrdMessage_Print(LocalVrdMessage *message, BmpWin *window, const QJL_StrBuf *text);
void LocalVrdMessage_PrintMsg(LocalVrdMessage *message, BmpWin *window, QJL_MsgData *file, u32 number);
void LocalVrdMessage_PrintVoskel(LocalVrdMessage *message, BmpWin *window, PartyVsk *creature);
void LocalVrdMessage_DrawFrame(LocalVrdMessage *message, BmpWin *window);
void LocalVrdMessage_ClearFrame(LocalVrdMessage *message, BmpWin *window);
void LocalVrdMessage_SetSurveyAnswer(LocalVrdMessage *message, u32 word, const QJL_StrBuf *answer);
void LocalVrdMessage_SetVoskelNickname(LocalVrdMessage *message, PartyVsk *creature, u32 word);
// `number` picks the message in `file` and `word` the place in the word set. Both are u32, so
// swapping them compiles without a warning; LocalVrdMessage_SetNumber has three such values in a
// row.
void LocalVrdMessage_SetWord(LocalVrdMessage *message, QJL_MsgData *file, u32 number, u32 word);
void LocalVrdMessage_SetPlaceName(LocalVrdMessage *message, GameData *gameData, u32 word);
void LocalVrdMessage_SetNumber(LocalVrdMessage *message, u32 value, u32 digits, u32 word);
void LocalVrdMessage_OpenTalkWindow(LocalVrdMessage *message, u32 bottom);
// There is no window parameter here: the talk has to use the window the message holds, so
// LocalVrdMessage_OpenTalkWindow belongs before it. The talk then runs over later frames, and its
// progress is asked for through the three queries below.
void LocalVrdMessage_StartTalk(LocalVrdMessage *message, QJL_MsgData *file, u32 number, u32 keyWait);
BOOL LocalVrdMessage_IsTalkFinished(const LocalVrdMessage *message);
BOOL LocalVrdMessage_IsTalkPaused(const LocalVrdMessage *message);
BOOL LocalVrdMessage_IsTalkDone(const LocalVrdMessage *message);
void LocalVrdMessage_AllowTalkEnd(LocalVrdMessage *message);

// ---------------------------------------------------------------- background, return bar, sequencer

struct LocalVrdBG {
  QJL_TCB *task;
};

// Held by value in both the return bar and the topic menu. That is why it has an Init and Exit
// pair instead of Create and Free: the memory belongs to the enclosing object, and Exit must come
// before that object is freed.
struct LocalVrdReturnIcon {
  ClActor *actor;
  u32 pltt;
  u32 chars;
  u32 cells;
};

struct LocalVrdReturnBar {
  LocalVrdReturnIcon icon;
  s32 active;
  s32 pressed;
  // Position 0x20 with size 0x100 is kept as 0x01000020; the low 16 bits give back the position
  // and a shift right by 16 the size. Each part must fit 16 bits.
  u32 charArea;  // position in the low half, size in the high half
};

struct LocalVrdSeq;
// A step gets its own sequencer, so it can name its successor with LocalVrdSeq_SetNext. The
// counter comes by pointer, which lets a step keep its place from one frame to the next, and
// `user` is the untyped owner the step casts back.
typedef u32 (*LocalVrdSeqFunc)(LocalVrdSeq *seq, u32 *counter, void *user);
struct LocalVrdSeq {
  LocalVrdSeqFunc step;
  u32 counter;
  void *user;
};

// The two source palettes are const and the result goes to `out`. Callers keep a separate blend
// buffer for it, as LocalVrdMenu does, so that a later phase is again mixed from the untouched
// colours and rounding doesn't build up.
void LocalVrdUtil_BlendPalette(u32 target, u16 *out, u16 phase, u32 palette, const u16 *a, const u16 *b);
LocalVrdReturnBar *LocalVrdReturnBar_Create(ClActUnit *unit, HeapID heap);
void LocalVrdReturnBar_SetActive(LocalVrdReturnBar *bar, BOOL on);
void LocalVrdReturnBar_SetVisible(LocalVrdReturnBar *bar, BOOL on);
void LocalVrdReturnBar_Main(LocalVrdReturnBar *bar);
BOOL LocalVrdReturnBar_IsPressed(const LocalVrdReturnBar *bar);
BOOL LocalVrdReturnBar_IsAnimEnd(const LocalVrdReturnBar *bar);
void LocalVrdReturnBar_Free(LocalVrdReturnBar *bar);
void LocalVrdReturnIcon_Init(LocalVrdReturnIcon *icon, ClActUnit *unit, HeapID heap);
ClActor *LocalVrdReturnIcon_GetActor(LocalVrdReturnIcon *icon);
void LocalVrdReturnIcon_Exit(LocalVrdReturnIcon *icon);
LocalVrdSeq *LocalVrdSeq_Create(void *user, LocalVrdSeqFunc first, HeapID heap);
void LocalVrdSeq_SetNext(LocalVrdSeq *seq, LocalVrdSeqFunc step);
void LocalVrdSeq_Main(LocalVrdSeq *seq);
BOOL LocalVrdSeq_IsEnd(const LocalVrdSeq *seq);
void LocalVrdSeq_End(LocalVrdSeq *seq);
void LocalVrdSeq_Free(LocalVrdSeq *seq);

// ---------------------------------------------------------------- key-touch arbiter and topic menu

enum : s32 { LOCAL_VRD_INPUT_KEYS = 0, LOCAL_VRD_INPUT_TOUCH = 1 };
// The owner is passed untyped to the touch, key and draw functions alike. The compiler can't check
// it, so the pointer in the callbacks must be of the type these three functions cast it to.
typedef u32 (*LocalVrdInputFunc)(void *owner);
typedef void (*LocalVrdDrawFunc)(void *owner, s32 mode);

struct LocalVrdKeyTouchCallbacks {
  void *owner;
  LocalVrdInputFunc touch;
  LocalVrdInputFunc key;
  LocalVrdDrawFunc draw;
};

// Holds the owner and the three functions itself and has no pointer to the callbacks struct, so
// that struct may be a local of the caller. The owner is held by pointer and has to outlive the
// arbiter and stay at its address.
struct LocalVrdKeyTouch {
  s32 mode;
  s32 decided;
  void *owner;
  LocalVrdInputFunc touch;
  LocalVrdInputFunc key;
  LocalVrdDrawFunc draw;
};

struct LocalVrdMenuSetup {
  LocalVrdMessage *message;
  ClActUnit *actorUnit;
  QJL_MsgData *msgData;
  u32 items[LOCAL_VRD_MENU_ITEMS];
  // At most LOCAL_VRD_MENU_ITEMS, since both `items` here and the menu's `windows` have room for
  // four.
  u32 count;
  s32 cursor;
};

struct LocalVrdMenu {
  // The setup is held by value, so the caller's struct needn't outlive the menu. The message,
  // actor unit and message data behind its pointers are still shared and must.
  LocalVrdMenuSetup setup;
  BmpWin *windows[LOCAL_VRD_MENU_ITEMS];
  s32 cursor;
  s32 state;
  s32 end;
  u16 paletteA[16];
  u16 paletteB[16];
  u16 blend[16];
  u16 blink;
  u16 phase;
  LocalVrdReturnIcon icon;
  LocalVrdKeyTouch *keyTouch;
};

LocalVrdKeyTouch *LocalVrdKeyTouch_Create(const LocalVrdKeyTouchCallbacks *callbacks, HeapID heap);
void LocalVrdKeyTouch_Main(LocalVrdKeyTouch *keyTouch);
BOOL LocalVrdKeyTouch_IsDecided(const LocalVrdKeyTouch *keyTouch);
void LocalVrdKeyTouch_Reset(LocalVrdKeyTouch *keyTouch);
void LocalVrdKeyTouch_Free(LocalVrdKeyTouch *keyTouch);
LocalVrdMenu *LocalVrdMenu_Create(const LocalVrdMenuSetup *setup, HeapID heap);
void LocalVrdMenu_Main(LocalVrdMenu *menu);
BOOL LocalVrdMenu_IsEnd(const LocalVrdMenu *menu);
s32 LocalVrdMenu_GetSelected(const LocalVrdMenu *menu);
void LocalVrdMenu_Free(LocalVrdMenu *menu);
// These three match the arbiter's callback types and are meant to be handed to
// LocalVrdKeyTouch_Create with the menu as owner. The creature picker and the call list have
// matching sets for their own types; don't mix them.
u32 LocalVrdMenu_Touch(void *owner);
u32 LocalVrdMenu_Key(void *owner);
void LocalVrdMenu_Draw(void *owner, s32 mode);

// ---------------------------------------------------------------- faces

struct LocalVrdFace {
  u8 slot;
  u8 chunk;
  u8 person;
  u8 background;
  u8 pictureFlag;
  u8 pictureTimer;
  u8 nameWidth;
  u16 nameMsg;
  u16 object;
  u32 loadState;
  const u8 *pictureData;
  u32 pictureSize;
  void *file;
  u32 namePending;
  BmpWin *nameWindow;
  // Palette, characters and cells of the face itself; the object shown with it has a separate set
  // further down. The two sets need releasing separately, after the actors that draw with them.
  s32 pltt, chars, cells;
  ClActor *eye;
  ClActor *mouth;
  u16 talkEndTimer;
  u16 blinkTimer;
  u32 talking;
  // Points back to the presenter, whose `faces` array points to the faces. The presenter must
  // therefore outlive its faces, and removing a face has to clear its entry in that array.
  LocalVrdChara *owner;
  u16 heapId;
  ClActor *objectActor;
  s32 objectPltt, objectChars, objectCells;
};

// `count` may not exceed four: LocalVrdChara has `slots[4]`, although its `faces` array has five
// places.
void LocalVrdChara_Start(LocalVrdChara *chara, const LocalVrdFaceSlot *slots, u32 count);
// Loading is spread over frames, so Start returning doesn't mean that the faces can be used. Keep
// calling LocalVrdChara_Update and wait for this before showing them or letting them talk.
BOOL LocalVrdChara_IsReady(const LocalVrdChara *chara);
void LocalVrdChara_SetVisible(LocalVrdChara *chara, BOOL visible);
LocalVrdFace *LocalVrdChara_GetFace(LocalVrdChara *chara, u32 slot);
void LocalVrdChara_ShowCursor(LocalVrdChara *chara, u32 slot);
void LocalVrdChara_HideCursor(LocalVrdChara *chara);
LocalVrdFace *LocalVrdFace_Create(LocalVrdChara *chara, const LocalVrdFaceSlot *slot, u32 index, HeapID heap);
void LocalVrdFace_StartLoad(LocalVrdFace *face);
BOOL LocalVrdFace_IsLoaded(const LocalVrdFace *face);
void LocalVrdFace_Update(LocalVrdFace *face);
void LocalVrdFace_SetVisible(LocalVrdFace *face, BOOL visible);
u32 LocalVrdFace_GetNameWidth(const LocalVrdFace *face);
void LocalVrdFace_Talk(LocalVrdFace *face, QJL_MsgData *file, u32 number);
void LocalVrdFace_TalkKeyWait(LocalVrdFace *face, QJL_MsgData *file, u32 number);
// Takes the arguments of LocalVrdFace_Talk and LocalVrdFace_TalkKeyWait plus `keyWait`, the one
// point in which those two differ.
void LocalVrdFace_TalkCore(LocalVrdFace *face, QJL_MsgData *file, u32 number, u32 keyWait);
u32 LocalVrdFace_UpdateTalk(LocalVrdFace *face);
void LocalVrdFace_SetTalking(LocalVrdFace *face, u32 talking);
void LocalVrdFace_StopTalking(LocalVrdFace *face);

// ---------------------------------------------------------------- call data

struct LocalVrdCallEntry {
  // Signed, while the lookups take a u16. A negative row number such as -1 doesn't equal 65535 in
  // a plain comparison, because both sides are widened to int first.
  s16 person;
  s16 count;
  u16 bgKind;
  u16 zone;
  u16 listed;
  u16 greeting;
  u16 chat;
  u16 bye;
  u16 extra;
  u16 unused;
};
// Ten two-byte fields. The table is addressed as an array of these rows, so the size must match
// the stored data: 142 rows take 2840 bytes.
static_assert(sizeof(LocalVrdCallEntry) == 20, "a call entry row");

struct HollowRivalState;
struct LocalVrdCallData {
  GameData *gameData;
  LocalVrdCallEntry *table;
  u32 rows;
  GameSystem *gameSystem;
  HollowRivalState *save;
};

LocalVrdCallData *LocalVrdCallData_Create(GameSystem *gameSystem, GameData *gameData, HeapID heap);
void LocalVrdCallData_Free(LocalVrdCallData *data);
const LocalVrdCallEntry *LocalVrdCallData_GetEntry(const LocalVrdCallData *data, u16 person);
u32 LocalVrdCallData_GetBackground(const LocalVrdCallData *data, u16 person);
u32 LocalVrdCallData_GetZoneBackground(const LocalVrdCallData *data, u16 zone);
u32 LocalVrdCallData_GetObject(const LocalVrdCallData *data, u16 person);
u32 LocalVrdCallData_GetZoneObject(const LocalVrdCallData *data, u16 zone);
u32 LocalVrdCallData_GetBadgeCount(const LocalVrdCallData *data);
GameData *LocalVrdCallData_GetGameData(const LocalVrdCallData *data);
u16 LocalVrdCallData_GetGreetingMsg(const LocalVrdCallData *data, u16 person);
u16 LocalVrdCallData_GetChatMsg(const LocalVrdCallData *data, u16 person);
u16 LocalVrdCallData_GetByeMsg(const LocalVrdCallData *data, u16 person);
u16 LocalVrdCallData_GetExtraMsg(const LocalVrdCallData *data, u16 person);
BOOL LocalVrdCallData_CanCall(const LocalVrdCallData *data, u16 person);
u32 LocalVrdCallData_GetCallCount(const LocalVrdCallData *data, u16 person);
BOOL LocalVrdCallData_IsListed(const LocalVrdCallData *data, u16 person);
BOOL LocalVrdCallData_IsPlayerMale(const LocalVrdCallData *data);
// The caller supplies the limit. For the secret caller LOCAL_VRD_SECRET_MAX_CALLS (51) is at hand;
// the stored count is an s16, which bounds what limit makes sense.
void LocalVrdCallData_AddCall(LocalVrdCallData *data, u16 person, u32 maximum);
void LocalVrdCallData_SetMeeting(LocalVrdCallData *data, u32 kind);
void LocalVrdCallData_SetMeetingToday(LocalVrdCallData *data);
BOOL LocalVrdCallData_IsMeetingToday(const LocalVrdCallData *data);
void LocalVrdCallData_ClearMeetingIfMet(LocalVrdCallData *data);
BOOL LocalVrdCallData_IsSecretUnknown(const LocalVrdCallData *data);

// ---------------------------------------------------------------- calls with a person

struct LocalVrdPerson;
struct LocalVrdCallObjects {
  LocalVrdMessage *message;
  LocalVrdChara *chara;
  ClActUnit *actorUnit;
  LocalVrdCallData *callData;
};
typedef u32 (*LocalVrdPersonStep)(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
typedef void (*LocalVrdPersonFree)(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);

// Describes one caller to the shared person code. A setup function such as LocalVrdDoctor_Setup
// fills it, LocalVrdCallMode_StartPerson takes it, and LocalVrdPerson keeps its own copy. `work`
// is what the steps and `free` get back as their last argument, so its type must agree with them.
struct LocalVrdPersonSetup {
  void *work;
  LocalVrdPersonStep greeting;
  LocalVrdPersonStep topics[LOCAL_VRD_MENU_ITEMS];
  LocalVrdPersonFree free;
  // Runs parallel to `topics`: the label at an index names the topic at that index, and
  // `topicCount` covers both. Reorder the two together, or a menu line starts the wrong talk.
  u32 labels[LOCAL_VRD_MENU_ITEMS];
  u32 topicCount;
  u32 prompt;
  QJL_MsgData *msgData;
};

struct LocalVrdPerson {
  u16 heapId;
  // Setup and objects are copies, so the structs given to LocalVrdPerson_Create may be temporary.
  // The work and the objects they point to are not copied and must last until LocalVrdPerson_Free.
  LocalVrdPersonSetup setup;
  LocalVrdCallObjects objects;
  LocalVrdSeq *seq;
  LocalVrdMenu *menu;
  // The menu's choice is kept here because the menu and the topic are separate sequencer steps:
  // LocalVrdPerson_SeqMenu finds it and LocalVrdPerson_SeqTopic needs it to pick from
  // `setup.topics`.
  u32 selected;
  u32 frames;
};

LocalVrdPerson *LocalVrdPerson_Create(const LocalVrdPersonSetup *setup, const LocalVrdCallObjects *objects,
                                      HeapID heap);
void LocalVrdPerson_Main(LocalVrdPerson *person);
BOOL LocalVrdPerson_IsEnd(const LocalVrdPerson *person);
void LocalVrdPerson_End(LocalVrdPerson *person);
void LocalVrdPerson_Free(LocalVrdPerson *person);
u32 LocalVrdPerson_SeqGreet(LocalVrdSeq *seq, u32 *counter, void *user);
u32 LocalVrdPerson_SeqMenu(LocalVrdSeq *seq, u32 *counter, void *user);
u32 LocalVrdPerson_SeqTopic(LocalVrdSeq *seq, u32 *counter, void *user);

// ---------------------------------------------------------------- the secret caller

struct LocalVrdSecretStage {
  // Bounds of the call counts that belong to the stage. Neighbouring rows should meet without gaps
  // or overlaps, or a count finds no stage or depends on the search order.
  s32 lowest;
  s32 highest;
  u32 callType;
  u32 face;
  u32 meeting;
  u32 callable;
  u32 rings;
};
// Seven four-byte fields; the ten stages take 280 bytes.
static_assert(sizeof(LocalVrdSecretStage) == 28, "a secret caller's stage");

struct LocalVrdSecret {
  u32 step;
  u32 subStep;
  u32 chatted;
  u32 chatMsg;
  GameData *gameData;
  u16 heapId;
  u8 *ownAnswers;
};

// Turns a call count into a stage number. The getters that take `stage` expect this result, within
// 0-9, and not the count itself.
u32 LocalVrdSecret_GetStage(u32 count);
u32 LocalVrdSecret_GetStageCallType(u32 stage);
u32 LocalVrdSecret_GetStageFace(u32 stage);
u32 LocalVrdSecret_GetStage10Of(u32 stage);
u32 LocalVrdSecret_GetStage0378(u32 stage);
u32 LocalVrdSecret_GetStageRingCount(u32 stage);
u32 LocalVrdSecret_GetStageCount(u32 stage);
// This and the next three start from the call data instead of a stage number, so the count and its
// stage have to be found first. Use them when no stage is at hand.
u32 LocalVrdSecret_GetFacePerson(const LocalVrdCallData *data);
u32 LocalVrdSecret_GetNameMsg(const LocalVrdCallData *data);
u32 LocalVrdSecret_GetRingCount(const LocalVrdCallData *data);
u32 LocalVrdSecret_GetStage10(const LocalVrdCallData *data);
void LocalVrdSecret_Setup(LocalVrdPersonSetup *setup, QJL_MsgData *talkFile, GameData *gameData,
                          LocalVrdCallData *data, HeapID heap);
u32 LocalVrdSecret_GetChatMsg(LocalVrdSecret *secret, LocalVrdCallObjects *objects);

// ---------------------------------------------------------------- scripted calls

struct LocalVrdScriptHeader {
  // Persons and zones run parallel by face slot. Four bytes and four u16 values give a 12-byte
  // header without padding.
  u8 persons[4];
  u16 zones[4];
};
// Four bytes with `param` at offset 2, so commands can be read as a plain array from the script
// data: command 3 begins 12 bytes after command 0.
struct LocalVrdScriptCommand {
  u8 number;
  u8 slot;
  u16 param;
};

struct LocalVrdScriptMode {
  u16 heapId;
  u32 faceCount;
  LocalVrdChara *chara;
  GameData *gameData;
  u16 scriptId;
  u8 state;
  u8 endCounter;
  QJL_ArcTool *arc;
  u32 startPending;
  u8 *script;
  // `header` and `commands` are const views for reading the script, while `script` is the plain
  // buffer. Once that buffer is released, views into it must not be used.
  const LocalVrdScriptHeader *header;
  const LocalVrdScriptCommand *commands;
  u32 commandCount;
  QJL_MsgData *msgData;
  u8 talkingSlot;
  // Eight bits wide, so it wraps to 0 after 255. `commandCount` has to stay at or below 255 for
  // the index to be able to reach it.
  u8 commandIndex;
  u16 waitCounter;
};

// ---------------------------------------------------------------- creature picker

struct VoskParty;
enum : u32 { LOCAL_VRD_PARTY_SLOTS = 6, LOCAL_VRD_CALL_LINES = 6 };

struct LocalVrdVoskSelectSetup {
  LocalVrdMessage *message;
  ClActUnit *actorUnit;
  VoskParty *party;
};

struct LocalVrdVoskSelect {
  LocalVrdVoskSelectSetup setup;
  s32 result;
  LocalVrdReturnBar *bar;
  u32 panelChars;
  // The three looks have a palette each and `blend` is the working copy, so the blinking cursor
  // colour can be mixed anew without losing them.
  u16 normal[16];
  u16 selected[16];
  u16 egg[16];
  u16 blend[16];
  s32 state;
  s32 cursor;
  u16 phase;
  u16 blink;
  s32 active;
  s32 rejected;
  LocalVrdKeyTouch *keyTouch;
  // Windows, icons and icon characters are indexed by party slot. Cells and palette are single
  // values shared by the six icons, so release them once, after the last icon is gone.
  BmpWin *names[LOCAL_VRD_PARTY_SLOTS];
  ClActor *icons[LOCAL_VRD_PARTY_SLOTS];
  s32 iconCells;
  s32 iconPltt;
  s32 iconChars[LOCAL_VRD_PARTY_SLOTS];
  QJL_TCB *vblankTask;
  s32 showPending;
};

LocalVrdVoskSelect *LocalVrdVoskSelect_Create(const LocalVrdVoskSelectSetup *setup, HeapID heap);
void LocalVrdVoskSelect_Main(LocalVrdVoskSelect *picker);
s32 LocalVrdVoskSelect_GetResult(const LocalVrdVoskSelect *picker);
PartyVsk *LocalVrdVoskSelect_GetVsk(const LocalVrdVoskSelect *picker);
void LocalVrdVoskSelect_SetActive(LocalVrdVoskSelect *picker, BOOL on);
// Lets a picker be used again after a result, for instance when the chosen creature won't do,
// without freeing and rebuilding its windows and icons.
void LocalVrdVoskSelect_Restart(LocalVrdVoskSelect *picker);
void LocalVrdVoskSelect_Free(LocalVrdVoskSelect *picker);
u32 LocalVrdVoskSelect_Touch(void *owner);
u32 LocalVrdVoskSelect_Key(void *owner);
void LocalVrdVoskSelect_Draw(void *owner, s32 mode);
void LocalVrdVoskSelect_DrawPanels(LocalVrdVoskSelect *picker, BOOL cursor);

// ---------------------------------------------------------------- call list

struct QJL_MsgData;
struct AppTaskMenuWin;
struct AppTaskMenuRes;

struct LocalVrdCallSelectSetup {
  void *rival;
  LocalVrdMessage *message;
  ClActUnit *actorUnit;
  QJL_MsgData *names;
  // Labels and enabled flags go by line, with `count` at most LOCAL_VRD_CALL_LINES (6).
  // LocalVrdCallMode keeps `callees` by the same line numbers, so the order must agree for the
  // chosen line to lead to the right person.
  u32 labels[LOCAL_VRD_CALL_LINES];
  u32 enabled[LOCAL_VRD_CALL_LINES];
  u32 count;
};

struct LocalVrdCallItem {
  s32 selected;
  s32 cursor;
  s32 bright;
  s32 disabled;
  ClActor *plate;
  ClActor *mark;
  BmpWin *name;
  // The item's place in the list. LocalVrdCallItem_Update gets the list's scroll value separately,
  // so scrolling moves the plate, mark and name without renumbering the items.
  s32 index;
};

struct LocalVrdCallScrollBar {
  s32 shown;
  s32 dragging;
  s32 moved;
  s32 scrolling;
  ClActor *knob;
  s32 position;
  s32 target;
};

struct LocalVrdCallButton {
  BmpWin *prompt;
  AppTaskMenuWin *button;
  AppTaskMenuRes *res;
  LocalVrdMessage *message;
  QJL_StrBuf *label;
  QJL_StrBuf *promptText;
  u16 heapId;
  s32 shown;
  s32 active;
};

// Lines, scroll bar and call button lie inside the list, and the list lies inside
// LocalVrdCallSelect. Touch and key input go down this chain from the select's callbacks, so the
// parts need no arbiter of their own.
struct LocalVrdCallList {
  u16 scroll;
  u16 count;
  s32 cursor;
  s32 changed;
  LocalVrdCallItem items[LOCAL_VRD_CALL_LINES];
  LocalVrdCallScrollBar bar;
  LocalVrdCallButton button;
  s32 toButton;
};

struct LocalVrdCallSelect {
  s32 pltt;
  s32 chars;
  s32 cells;
  s32 state;
  s32 result;
  LocalVrdCallSelectSetup setup;
  LocalVrdCallList list;
  LocalVrdReturnBar *bar;
  LocalVrdKeyTouch *keyTouch;
};

LocalVrdCallSelect *LocalVrdCallSelect_Create(const LocalVrdCallSelectSetup *setup, HeapID heap);
void LocalVrdCallSelect_Main(LocalVrdCallSelect *select);
s32 LocalVrdCallSelect_GetResult(const LocalVrdCallSelect *select);
u32 LocalVrdCallSelect_GetSelected(const LocalVrdCallSelect *select);
void LocalVrdCallSelect_Free(LocalVrdCallSelect *select);
u32 LocalVrdCallSelect_Touch(void *owner);
u32 LocalVrdCallSelect_Key(void *owner);
void LocalVrdCallSelect_DrawCursor(void *owner, s32 mode);
// The owner is passed because the palette, characters and cells are kept in LocalVrdCallSelect,
// not in the list. They must be loaded before this call, and LocalVrdCallList_Exit has to run
// before they are released.
void LocalVrdCallList_Init(LocalVrdCallList *list, const LocalVrdCallSelectSetup *setup, LocalVrdCallSelect *owner,
                           HeapID heap);
void LocalVrdCallList_Main(LocalVrdCallList *list);
u32 LocalVrdCallList_Touch(LocalVrdCallList *list);
u32 LocalVrdCallList_Key(LocalVrdCallList *list);
void LocalVrdCallList_DrawCursor(LocalVrdCallList *list, s32 mode);
void LocalVrdCallList_Exit(LocalVrdCallList *list);
void LocalVrdCallItem_SetBright(LocalVrdCallItem *item, s32 bright);
BOOL LocalVrdCallItem_SetSelected(LocalVrdCallItem *item, s32 selected);
void LocalVrdCallItem_SetCursor(LocalVrdCallItem *item, s32 cursor);
void LocalVrdCallItem_Update(LocalVrdCallItem *item, u16 scroll);
void LocalVrdCallScrollBar_SetTarget(LocalVrdCallScrollBar *bar, s32 fraction);
u32 LocalVrdCallScrollBar_Touch(LocalVrdCallScrollBar *bar);
void LocalVrdCallScrollBar_Main(LocalVrdCallScrollBar *bar);
s32 LocalVrdCallScrollBar_GetRate(const LocalVrdCallScrollBar *bar);
void LocalVrdCallButton_SetShown(LocalVrdCallButton *button, BOOL on);
void LocalVrdCallButton_Main(LocalVrdCallButton *button);
// Confirming takes several frames: this starts the button's flash, LocalVrdCallButton_Main carries
// it on, and the two queries below tell when it runs and when it has finished.
void LocalVrdCallButton_Decide(LocalVrdCallButton *button);
void LocalVrdCallButton_SetActive(LocalVrdCallButton *button, BOOL on);
BOOL LocalVrdCallButton_IsFlashing(const LocalVrdCallButton *button);
BOOL LocalVrdCallButton_IsFlashFinished(const LocalVrdCallButton *button);

// ---------------------------------------------------------------- callers

struct LocalVrdCallerWork {
  u32 subStep;
  u32 frames;
  // Created for topics that ask for a party creature. It may still be open when the call ends, so
  // the caller's free function has to deal with it as well.
  LocalVrdVoskSelect *picker;
  GameData *gameData;
  u16 heapId;
  u16 kind;
  QJL_MsgData *files[2];
  QJL_ArcTool *evolution;
  u16 evalMsg;
  u16 count;
  u16 jingle;
  u32 milestone;
};

// A row is four bytes and its key 16 bits wide, so a search key above 65535 has no row to match.
struct LocalVrdEvolutionMsg {
  u16 key;
  u16 message;
};

void LocalVrdDoctor_Setup(LocalVrdPersonSetup *setup, QJL_MsgData *talkFile, GameData *gameData, HeapID heap);
void LocalVrdRival_Setup(LocalVrdPersonSetup *setup, QJL_MsgData *talkFile, GameData *gameData, HeapID heap);
void LocalVrdDrazheim_Setup(LocalVrdPersonSetup *setup, QJL_MsgData *talkFile, GameData *gameData, HeapID heap);
void LocalVrdSupport_Setup(LocalVrdPersonSetup *setup, QJL_MsgData *talkFile, GameData *gameData, HeapID heap);
void LocalVrdMother_Setup(LocalVrdPersonSetup *setup, LocalVrdMessage *message, QJL_MsgData *talkFile,
                          GameData *gameData, HeapID heap);
u32 LocalVrdSupport_HappinessMsg(u32 friendship);
u32 LocalVrdDrazheim_GetTypesMsg(u32 a, u32 b);
// The message comes back through `out`, apart from the return value, so a result of 0 in one isn't
// confused with the other.
u32 LocalVrdDoctor_FindEvolutionMsg(const LocalVrdEvolutionMsg *table, u32 rows, u32 key, u32 *out);
u32 LocalVrdDoctor_GetEvolutionMsg(QJL_ArcTool *evolution, u32 species);
// The results are u32, but LocalVrdCallerWork keeps the message, count and jingle in u16 fields,
// so these must fit 16 bits when stored there. The milestone has a full u32.
void LocalVrdDoctor_EvaluateVoskzuv(VoskZuvSave *index, EventWork *events, HeapID heap, u32 *intro, u32 *message, u32 *count,
                                    u32 *jingle, u32 *milestone);
// From here to LocalVrdMother_Place the functions share the LocalVrdPersonStep signature and can
// be put into a setup as greeting or topic. `work` is a LocalVrdCallerWork, whose `subStep` lets a
// talk go on where it stopped on the previous frame.
u32 LocalVrdCaller_Greet(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdCaller_Chat(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdCaller_Extra(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdCaller_Bye(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdSupport_Happiness(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdSupport_EffortValues(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdDoctor_Evolution(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdDoctor_Voskzuv(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdDrazheim_Types(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdDrazheim_Ability(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
u32 LocalVrdMother_Place(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);
void LocalVrdCaller_Free(LocalVrdPerson *person, LocalVrdCallObjects *objects, void *work);

// ---------------------------------------------------------------- call mode

struct LocalVrdCalling {
  BmpWin *window;
  WaitIcon *waitIcon;
  LocalVrdMessage *message;
  u16 ringsDone;
  // Sixteen bits, although LocalVrdCalling_Init takes the number as a u32. Progress is counted in
  // `ringsDone` against this.
  u16 rings;
  u16 finished;
  u16 frames;
};

struct LocalVrdCallPerson {
  u16 person;
  u16 label;
};

struct LocalVrdCallMode {
  u16 heapId;
  GameSystem *gameSystem;
  GameData *gameData;
  LocalVrdChara *chara;
  LocalVrdMessage *message;
  ClActUnit *actorUnit;
  u32 kind;
  LocalVrdCallSelect *callList;
  LocalVrdSeq *seq;
  LocalVrdPerson *person;
  LocalVrdCallData *callData;
  LocalVrdCalling calling;
  // Holds who is behind a line of the call list. The list itself reports a line through
  // LocalVrdCallSelect_GetSelected, which this array turns into a person.
  u16 callees[LOCAL_VRD_CALL_LINES];
  u32 selected;
  u32 counter;
  u32 rings;
};

void LocalVrdCallMode_SetMode(LocalVrdCallMode *mode, u32 kind);
void LocalVrdCallMode_GetSelectSetup(LocalVrdCallMode *mode, LocalVrdCallSelectSetup *setup);
void LocalVrdCallMode_StartPerson(LocalVrdCallMode *mode, LocalVrdPersonSetup *setup);
// The functions down to LocalVrdCallMode_SeqFadeOut are steps for the mode's sequencer and expect
// the LocalVrdCallMode as `user`. List and person are separate objects reached through the mode,
// so a step must leave both pointers fit for the step it hands over to.
u32 LocalVrdCallMode_SeqFadeInSelect(LocalVrdSeq *seq, u32 *counter, void *user);
u32 LocalVrdCallMode_SeqSelect(LocalVrdSeq *seq, u32 *counter, void *user);
u32 LocalVrdCallMode_SeqCalling(LocalVrdSeq *seq, u32 *counter, void *user);
u32 LocalVrdCallMode_SeqCall(LocalVrdSeq *seq, u32 *counter, void *user);
u32 LocalVrdCallMode_SeqFadeInCall(LocalVrdSeq *seq, u32 *counter, void *user);
u32 LocalVrdCallMode_SeqFadeOut(LocalVrdSeq *seq, u32 *counter, void *user);
void LocalVrdCalling_Init(LocalVrdCalling *calling, LocalVrdMessage *message, u32 rings, HeapID heap);
void LocalVrdCalling_Main(LocalVrdCalling *calling);
BOOL LocalVrdCalling_IsFinished(const LocalVrdCalling *calling);
void LocalVrdCalling_Exit(LocalVrdCalling *calling);

} // namespace QZ_NS
