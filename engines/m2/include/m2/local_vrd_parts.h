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

enum : u32 {
  LOCAL_VRD_PRINT_SLOTS = 32,
  LOCAL_VRD_MENU_ITEMS = 4,
  LOCAL_VRD_CALL_ROWS = 142,
  LOCAL_VRD_SECRET = 5,
  LOCAL_VRD_SECRET_STAGES = 10,
  LOCAL_VRD_SECRET_MAX_CALLS = 51,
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
void LocalVrdMessage_SetWord(LocalVrdMessage *message, QJL_MsgData *file, u32 number, u32 word);
void LocalVrdMessage_SetPlaceName(LocalVrdMessage *message, GameData *gameData, u32 word);
void LocalVrdMessage_SetNumber(LocalVrdMessage *message, u32 value, u32 digits, u32 word);
void LocalVrdMessage_OpenTalkWindow(LocalVrdMessage *message, u32 bottom);
void LocalVrdMessage_StartTalk(LocalVrdMessage *message, QJL_MsgData *file, u32 number, u32 keyWait);
BOOL LocalVrdMessage_IsTalkFinished(const LocalVrdMessage *message);
BOOL LocalVrdMessage_IsTalkPaused(const LocalVrdMessage *message);
BOOL LocalVrdMessage_IsTalkDone(const LocalVrdMessage *message);
void LocalVrdMessage_AllowTalkEnd(LocalVrdMessage *message);

// ---------------------------------------------------------------- background, return bar, sequencer

struct LocalVrdBG {
  QJL_TCB *task;
};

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
  u32 charArea;  // position in the low half, size in the high half
};

struct LocalVrdSeq;
typedef u32 (*LocalVrdSeqFunc)(LocalVrdSeq *seq, u32 *counter, void *user);
struct LocalVrdSeq {
  LocalVrdSeqFunc step;
  u32 counter;
  void *user;
};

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
typedef u32 (*LocalVrdInputFunc)(void *owner);
typedef void (*LocalVrdDrawFunc)(void *owner, s32 mode);

struct LocalVrdKeyTouchCallbacks {
  void *owner;
  LocalVrdInputFunc touch;
  LocalVrdInputFunc key;
  LocalVrdDrawFunc draw;
};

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
  u32 count;
  s32 cursor;
};

struct LocalVrdMenu {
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
  s32 pltt, chars, cells;
  ClActor *eye;
  ClActor *mouth;
  u16 talkEndTimer;
  u16 blinkTimer;
  u32 talking;
  LocalVrdChara *owner;
  u16 heapId;
  ClActor *objectActor;
  s32 objectPltt, objectChars, objectCells;
};

void LocalVrdChara_Start(LocalVrdChara *chara, const LocalVrdFaceSlot *slots, u32 count);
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
void LocalVrdFace_TalkCore(LocalVrdFace *face, QJL_MsgData *file, u32 number, u32 keyWait);
u32 LocalVrdFace_UpdateTalk(LocalVrdFace *face);
void LocalVrdFace_SetTalking(LocalVrdFace *face, u32 talking);
void LocalVrdFace_StopTalking(LocalVrdFace *face);

// ---------------------------------------------------------------- call data

struct LocalVrdCallEntry {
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

struct LocalVrdPersonSetup {
  void *work;
  LocalVrdPersonStep greeting;
  LocalVrdPersonStep topics[LOCAL_VRD_MENU_ITEMS];
  LocalVrdPersonFree free;
  u32 labels[LOCAL_VRD_MENU_ITEMS];
  u32 topicCount;
  u32 prompt;
  QJL_MsgData *msgData;
};

struct LocalVrdPerson {
  u16 heapId;
  LocalVrdPersonSetup setup;
  LocalVrdCallObjects objects;
  LocalVrdSeq *seq;
  LocalVrdMenu *menu;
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
  s32 lowest;
  s32 highest;
  u32 callType;
  u32 face;
  u32 meeting;
  u32 callable;
  u32 rings;
};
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

u32 LocalVrdSecret_GetStage(u32 count);
u32 LocalVrdSecret_GetStageCallType(u32 stage);
u32 LocalVrdSecret_GetStageFace(u32 stage);
u32 LocalVrdSecret_GetStage10Of(u32 stage);
u32 LocalVrdSecret_GetStage0378(u32 stage);
u32 LocalVrdSecret_GetStageRingCount(u32 stage);
u32 LocalVrdSecret_GetStageCount(u32 stage);
u32 LocalVrdSecret_GetFacePerson(const LocalVrdCallData *data);
u32 LocalVrdSecret_GetNameMsg(const LocalVrdCallData *data);
u32 LocalVrdSecret_GetRingCount(const LocalVrdCallData *data);
u32 LocalVrdSecret_GetStage10(const LocalVrdCallData *data);
void LocalVrdSecret_Setup(LocalVrdPersonSetup *setup, QJL_MsgData *talkFile, GameData *gameData,
                          LocalVrdCallData *data, HeapID heap);
u32 LocalVrdSecret_GetChatMsg(LocalVrdSecret *secret, LocalVrdCallObjects *objects);

// ---------------------------------------------------------------- scripted calls

struct LocalVrdScriptHeader {
  u8 persons[4];
  u16 zones[4];
};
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
  const LocalVrdScriptHeader *header;
  const LocalVrdScriptCommand *commands;
  u32 commandCount;
  QJL_MsgData *msgData;
  u8 talkingSlot;
  u8 commandIndex;
  u16 waitCounter;
};

} // namespace QZ_NS
