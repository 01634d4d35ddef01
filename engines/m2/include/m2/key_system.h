// The link application: its shell (process, work record, sequence stack,
// scene slot, background, cell actors, tags, standard windows) and the
// small widget kit every flow of it draws with.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/app_graphic.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_game_clear.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"

namespace QZ_NS {

// Drives an application as a stack of step routines that share one KeySystemWork. The routine on
// top gets its own state number and the work record; over several frames it opens widgets, starts
// a scene or places a network request, polls for the end, and then sets, pushes or pops a routine.
// Widgets are created on a heap, updated while shown and freed by their owner, with the open ones
// kept in the work record. Networking takes one request at a time and reports through a state and
// a receive buffer. The key selection, the key animation and the two link flows are built from
// these parts.
struct GameData;
struct KeyInfo;
struct Particle;
struct QJL_WordSet;
struct QJL_SndPreload;
struct SaveOutside;

// ---------------------------------------------------------------- the widget kit

enum : u16 {
  // Three five-bit fields packed as letter * 1024 + shadow * 32 + background. Here 1 * 1024 + 2 *
  // 32 + 15 = 1103, and the item colour is 14 * 1024 + 15 * 32 + 1 = 14817.
  KEYSYS_COLOUR_MSG = 1103,    // letter 1, shadow 2, background 15
  KEYSYS_COLOUR_TITLE = 1088,  // letter 1, shadow 2, background 0
  KEYSYS_COLOUR_ITEM = 14817,  // letter 14, shadow 15, background 1
};
enum : u32 {
  KEYSYS_PRINT_NOW = 0,
  KEYSYS_PRINT_STREAM = 1,
  KEYSYS_PRINT_NOW_WAIT_ICON = 2,
  KEYSYS_PRINT_STREAM_FIXED = 3,
  KEYSYS_PRINT_STREAM_NO_CURSOR = 4,
  // Idle is not zero: a window whose mode is merely cleared reads as KEYSYS_PRINT_NOW, so idleness
  // has to be set explicitly.
  KEYSYS_PRINT_IDLE = 5,
};
enum : u32 { KEYSYS_ALIGN_GIVEN = 0, KEYSYS_ALIGN_CENTRE = 1, KEYSYS_ALIGN_VCENTRE = 2, KEYSYS_ALIGN_RIGHT = 3 };
enum : u32 { KEYSYS_ARC = 277, KEYSYS_PARTICLE_WORK = 0x9000 };

// Text may take many frames to appear, so a print call only sets it going. KeySystemMsgWin_Update
// has to keep running while the window is in use, and KeySystemMsgWin_IsDone tells the caller when
// to move on. The font is handed in from outside and must stay loaded as long as the window prints
// with it.
struct KeySystemMsgWin {
  QJL_Font *font;
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  WaitIcon *waitIcon;
  BmpWin *window;
  QJL_StrBuf *text;
  u16 colour;
  u16 heap;
  PrintWindow printWindow;
  PrintQueue *queue;
  u32 mode;
  u16 done;
  u16 frameDrawn;
  KeyCursor *cursor;
  // Held by value because the advance helper leaves its 8 bytes to the caller and needs them again
  // on the next update. They belong to this window's stream and can't be shared with another
  // window.
  AppPrintsysCommon advance;
  s32 x, y;
  u32 alignment;
};

// These fields are u16, but KeySystemMsgWin_Create takes position and size as u8. Values must stay
// at 255 or below, since 256 would arrive as 0.
struct KeySystemMsgWinTemplate {
  u16 x, y, width, height;
  u32 msg;
};

// windows points to an array of count window pointers, so count has to match the number of
// templates the group was created from.
struct KeySystemMsgWinGroup {
  u32 count;
  KeySystemMsgWin **windows;
};

struct KeySystemMenuSetup {
  QJL_MsgData *msg;
  QJL_Font *font;
  PrintQueue *queue;
  // There is room for four labels and count says how many are in use, so count must not exceed 4.
  u32 labels[4];
  u32 count;
  u16 layer;
  u16 textPalette;
  u16 framePalette;
  u16 frameChar;
  u32 cancelAllowed;
  // Stored in 16 bits and widened in KeySystemMenu. A value of -2 put here becomes 65534 and stays
  // 65534 in the u32, so it no longer equals a signed -2.
  u16 cancelValue;
  u16 cursor;
};

struct KeySystemMenu {
  BmpWin *window;
  PrintQueue *queue;
  PrintWindow printWindow;
  BmpMenuList *list;
  ListMenuCore *options;
  u32 cancelValue;
};

struct KeySystemListItem {
  u32 msg;
  u8 x, y, width, height;
};

// The list hands over the chosen item's index together with the setup's decideData, which is how a
// routine without globals finds its own record.
typedef BOOL (*KeySystemListDecideFn)(u32 item, void *data);

struct KeySystemListSetup {
  u32 layer;
  u32 unused;
  u32 frameChar;
  u32 palette;
  QJL_MsgData *msg;
  QJL_Font *font;
  u32 count;
  u32 cursor;
  // Only the first count entries matter. The limit of four is shared with KeySystemList::windows,
  // which has one window place per item, so both arrays have to grow together.
  KeySystemListItem items[4];
  KeySystemListDecideFn decide;
  void *decideData;
};

enum : u32 { KEYSYS_LIST_CHOOSING = 0, KEYSYS_LIST_CONFIRMING = 1, KEYSYS_LIST_DECIDED = 2 };

// The setup is embedded by value, yet the message data, the font and decideData inside it are
// still pointers, and what they point to has to stay alive while the list uses it. The list's
// cursor is signed although the setup's is not, so compare the two with care.
struct KeySystemList {
  KeySystemListSetup setup;
  KeySystemMsgWin *windows[4];
  u32 state;
  u32 decided;
  u32 changed;
  s32 cursor;
  // steady and dim are the two ends of the blink and blended is the result. Keeping the ends apart
  // from the output lets a blend start from exact colours, so rounding does not pile up from frame
  // to frame.
  u16 steady[16];
  u16 dim[16];
  u16 blended[16];
  // A u16 wraps by itself, which suits an angle: 65000 + 1000 gives 464, so a running phase needs
  // no range check.
  u16 phase;
  u16 blink;
};

struct KeySystemScrollListSetup {
  QJL_MsgData *msg;
  QJL_Font *font;
  ClActor *arrowDown;
  ClActor *arrowUp;
  // labels, values and actors are parallel arrays: one index names the same row in all three.
  // Their twelve places are the upper limit for count.
  u32 labels[12];
  u32 values[12];
  ClActor *actors[12];
  u32 count;
  u16 layer;
  u16 palette;
  u16 screenValue;
  u16 cursor;
  u16 scroll;
};

struct KeySystemScrollList {
  FrameList *list;
  KeySystemScrollListSetup setup;
  QJL_StrBuf *text;
  u32 started;
};

struct KeySystemOamTextSetup {
  s16 x, y;
  u16 unused;
  u8 softPriority, bgPriority;
};

struct KeySystemOamText {
  QJL_Bitmap *bitmap;
  u16 colour;
  u32 pending;
  s32 x, y;
  u32 alignment;
  QJL_StrBuf *text;
  BmpOamActor *actor;
  PrintQueue *queue;
};

// Moves a point from start to end in a given number of frames. The steps are fixed point because
// whole numbers are too coarse: going 10 units in 4 frames takes 2.5 a frame, and a whole step of
// 2 would end at 8. frames is a divisor by nature, so zero is not a meaningful length.
struct KeySystemTween {
  s32 x, y;
  s32 startX, startY;
  s32 endX, endY;
  FX_fx32 stepX, stepY;
  s32 counter;
  s32 frames;
};

// Like the tween, but with a speed that changes on the way. KeySystemAccelMove_Init is given a
// starting speed and a frame count but no acceleration, so accel has to follow from those two and
// the distance. Changing speed or frames alone therefore changes the whole curve.
struct KeySystemAccelMove {
  VEC_Vec pos, start, end, dir;
  FX_fx32 speed;
  FX_fx32 accel;
  s32 counter;
  s32 frames;
};

struct KeySystemParticle {
  Particle *system;
  void *work;
};

KeySystemMsgWin *KeySystemMsgWin_Create(u32 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, QJL_Font *font,
                                        HeapID heap);
void KeySystemMsgWin_Free(KeySystemMsgWin *w);
void KeySystemMsgWin_ClearFrame(KeySystemMsgWin *w);
void KeySystemMsgWin_DrawFrame(KeySystemMsgWin *w, u16 charBase, u8 palette);
void KeySystemMsgWin_Clear(KeySystemMsgWin *w);
void KeySystemMsgWin_SetColor(KeySystemMsgWin *w, u16 colour);
void KeySystemMsgWin_SetPos(KeySystemMsgWin *w, s32 x, s32 y, u32 alignment);
void KeySystemMsgWin_PrintMsg(KeySystemMsgWin *w, QJL_MsgData *msg, u32 index, u32 mode);
void KeySystemMsgWin_PrintStr(KeySystemMsgWin *w, const QJL_StrBuf *str, u32 mode);
void KeySystemMsgWin_Print(KeySystemMsgWin *w, u32 mode);
void KeySystemMsgWin_Update(KeySystemMsgWin *w);
BOOL KeySystemMsgWin_IsDone(const KeySystemMsgWin *w);
void KeySystemMsgWin_StopWaitIcon(KeySystemMsgWin *w);
void KeySystemMsgWin_CreateCursor(KeySystemMsgWin *w);
void KeySystemMsgWin_SetPaletteNo(KeySystemMsgWin *w, u8 palette);

KeySystemMsgWinGroup *KeySystemMsgWinGroup_Create(const KeySystemMsgWinTemplate *templates, u32 count, u32 layer,
                                                  u8 palette, QJL_Font *font, QJL_MsgData *msg, HeapID heap);
void KeySystemMsgWinGroup_Free(KeySystemMsgWinGroup *g);
void KeySystemMsgWinGroup_Update(KeySystemMsgWinGroup *g);
BOOL KeySystemMsgWinGroup_IsDone(const KeySystemMsgWinGroup *g);

KeySystemMenu *KeySystemMenu_Create(const KeySystemMenuSetup *setup, HeapID heap);
KeySystemMenu *KeySystemMenu_CreateAt(const KeySystemMenuSetup *setup, u8 x, u8 y, u8 width, u8 height,
                                      HeapID heap);
s32 KeySystemMenu_Update(KeySystemMenu *m);
BOOL KeySystemMenu_UpdatePrint(KeySystemMenu *m);
void KeySystemMenu_Free(KeySystemMenu *m);

KeySystemList *KeySystemList_Create(const KeySystemListSetup *setup, HeapID heap);
void KeySystemList_Free(KeySystemList *l);
void KeySystemList_Update(KeySystemList *l);
void KeySystemList_Draw(KeySystemList *l);
BOOL KeySystemList_IsPrinted(const KeySystemList *l);
BOOL KeySystemList_IsDecided(const KeySystemList *l);
s32 KeySystemList_GetCursor(const KeySystemList *l);
BOOL KeySystemList_IsChanged(const KeySystemList *l);
KeySystemListSetup *KeySystemList_GetSetup(KeySystemList *l);
void KeySystemList_Reset(KeySystemList *l);

KeySystemScrollList *KeySystemScrollList_Create(const KeySystemScrollListSetup *setup, HeapID heap);
void KeySystemScrollList_Free(KeySystemScrollList *l);
BOOL KeySystemScrollList_Start(KeySystemScrollList *l);
s32 KeySystemScrollList_Update(KeySystemScrollList *l);
// The two outputs correspond to cursor and scroll in KeySystemScrollListSetup. A caller that frees
// the list can keep them and put them into the next setup to reopen it at the same place.
void KeySystemScrollList_GetPos(const KeySystemScrollList *l, u32 *cursor, u32 *scroll);

KeySystemOamText *KeySystemOamText_Create(const KeySystemOamTextSetup *setup, u8 width, u8 height,
                                          u32 paletteResource, u32 paletteOffset, u32 surface, BmpOam *system,
                                          HeapID heap);
void KeySystemOamText_Free(KeySystemOamText *t);
void KeySystemOamText_SetColor(KeySystemOamText *t, u16 colour);
void KeySystemOamText_Print(KeySystemOamText *t, QJL_MsgData *msg, u32 index, QJL_Font *font);
void KeySystemOamText_Update(KeySystemOamText *t);
BOOL KeySystemOamText_IsDone(const KeySystemOamText *t);
BmpOamActor *KeySystemOamText_GetActor(const KeySystemOamText *t);

void KeySystemTween_Init(KeySystemTween *t, s32 startX, s32 startY, s32 endX, s32 endY, s32 frames);
BOOL KeySystemTween_Update(KeySystemTween *t);
// Positions are s32 inside the tween but leave as s16, so the path has to stay within -32768 to
// 32767.
void KeySystemTween_GetPos(const KeySystemTween *t, s16 *x, s16 *y);
void KeySystemAccelMove_Init(KeySystemAccelMove *m, s32 startX, s32 startY, s32 endX, s32 endY, FX_fx32 speed,
                             s32 frames);
BOOL KeySystemAccelMove_Update(KeySystemAccelMove *m);
void KeySystemAccelMove_GetPos(const KeySystemAccelMove *m, s16 *x, s16 *y);

u16 KeySystem_BlendRGB(u16 a, u16 b, u16 angle);
void KeySystem_BlendPalette(u32 transferKind, u16 *out, u16 angle, u32 palette, const u16 *a, const u16 *b);
void KeySystem_BlendColor(u32 transferKind, u16 *out, u16 angle, u32 palette, u32 index, u16 a, u16 b);
// The bitmap, string and font are needed because centred and right-aligned text depends on the
// room available and on how large the text is in that font. The result goes to outX and outY; the
// inputs are not changed.
void KeySystem_CalcTextPos(u32 alignment, s32 x, s32 y, const QJL_Bitmap *bitmap, const QJL_StrBuf *str,
                           const QJL_Font *font, s32 *outX, s32 *outY);
QJL_StrBuf *KeySystem_LoadFormattedStr(QJL_WordSet *words, QJL_MsgData *msg, u32 index, HeapID heap);

KeySystemParticle *KeySystemParticle_Create(HeapID heap);
void KeySystemParticle_Free(KeySystemParticle *p);
void KeySystemParticle_Load(KeySystemParticle *p, ARCID arc, u32 member, HeapID heap);
void KeySystemParticle_Emit(KeySystemParticle *p, u32 emitter);

// ---------------------------------------------------------------- the graphics frame

struct KeySystemGraphic {
  // Placed first, so the frame and its AppGraphic start at the same address. Putting a field in
  // front would break code that treats one pointer as the other.
  AppGraphic base;
  ClActRenderer *renderer;
  u32 active3D;
  HeapID heap;
};

KeySystemGraphic *KeySystemGraphic_Create(u32 displayLayout, HeapID heap);
void KeySystemGraphic_Free(KeySystemGraphic *frame);
void KeySystemGraphic_Update(KeySystemGraphic *frame);
ClActUnit *KeySystemGraphic_GetClActUnit(KeySystemGraphic *frame);
void KeySystemGraphic_Begin3D(KeySystemGraphic *frame);
void KeySystemGraphic_End3D(KeySystemGraphic *frame);
void KeySystemGraphic_Set3D(KeySystemGraphic *frame, u32 mode);

enum : u32 { KEYSYS_GRAPHIC_BG_LAYERS = 7, KEYSYS_GRAPHIC_SURFACES = 2 };

// ---------------------------------------------------------------- the shell

struct KeySystemWork;
struct KeySystemSeq;
typedef void (*KeySystemSeqFn)(KeySystemSeq *seq, u32 *state, KeySystemWork *w);

// The state sits beside its routine, so a routine pushed on top counts on its own and the one
// below keeps its place until it is uncovered.
struct KeySystemSeqEntry {
  KeySystemSeqFn fn;
  u32 state;
};

// top is signed and capacity unsigned. In a direct comparison top is converted to unsigned, so -1
// would count as 4294967295; cast before comparing if top can be negative.
struct KeySystemSeq {
  KeySystemWork *work;
  s32 top;
  u32 capacity;
  KeySystemSeqEntry *entries;
};

struct KeySystemSceneFuncs {
  void (*init)(KeySystemWork *w, HeapID heap);
  BOOL (*main)(KeySystemWork *w);
  void (*exit)(KeySystemWork *w);
  void (*after)(KeySystemWork *w);
};

enum : u32 {
  // Zero is idle, so a cleared scene record already reads as free to start.
  KEYSYS_SCENE_IDLE = 0,
  KEYSYS_SCENE_STARTING = 1,
  KEYSYS_SCENE_RUNNING = 2,
  KEYSYS_SCENE_SHOWN = 3,
  KEYSYS_SCENE_ENDING = 4,
  KEYSYS_SCENE_FINISHING = 5,
};

struct KeySystemScene {
  KeySystemWork *work;
  u32 state;
  KeySystemSceneFuncs funcs;
  u16 heap;
};

enum : u32 { KEYSYS_TAGS = 5 };
struct KeySystemTag {
  // name has exactly four bytes. A four-letter name fills it and leaves no room for a closing
  // zero, so it must not be handed to routines that expect a terminated string.
  s32 value;
  char name[4];
};
struct KeySystemTags {
  // Five tags can exist at once. A step that sets one for a later step should see it removed after
  // use, or the places run out.
  KeySystemTag entries[KEYSYS_TAGS];
};

struct KeySystemBG {
  s32 scroll;
  u16 heap;
  u32 fadeKind;
  u16 fadeCounter;
  u16 fadeDuration;
  u16 mainColours[16];
  u16 subColours[16];
  u16 pal[5][16];
};

// actors has one place per kind, so a kind must be below 25 and two actors of the same kind can't
// be tracked at the same time.
enum : u32 { KEYSYS_ACTOR_KINDS = 25 };
struct KeySystemClAct {
  u32 paletteRes;
  u32 charRes;
  u32 cellRes;
  ClActor *actors[KEYSYS_ACTOR_KINDS];
  ClActUnit *unit;
};

// ---------------------------------------------------------------- the key state the consoles exchange

enum : u32 { KEYSYS_KEYS = 5, KEYSYS_KEY_SENDING = 0, KEYSYS_KEY_RECEIVING = 1 };

// Carries the keys in a form without the save's mask: 5 + 5 + 1 words make 44 bytes. It is filled
// from a KeyInfo, sent, and read by the partner; KeySystemKeyState_CanExchange then judges the
// pair, KeySystemKeyState_Receive changes only the own side, and KeySystemKeyState_Save writes
// that back to a KeyInfo. Difficulty, city and chamber settings have no place here and so do not
// travel.
struct KeySystemKeyState {
  u32 unlocked[KEYSYS_KEYS];
  u32 enabled[KEYSYS_KEYS];
  u32 edition;  // 23 or 22
};
static_assert(sizeof(KeySystemKeyState) == 44, "the key state block sent over the link");

struct KeySystemSaveInfo {
  u32 hasSave;
  PlayerInfo player;  // zero without a main save
};
static_assert(sizeof(KeySystemSaveInfo) == 36, "the save information block sent over the link");

void KeySystemKeyState_Init(KeySystemKeyState *state, const KeyInfo *info);
void KeySystemKeyState_Save(const KeySystemKeyState *state, KeyInfo *info);
BOOL KeySystemKeyState_CanExchange(const KeySystemKeyState *own, const KeySystemKeyState *partner, u32 direction);
void KeySystemKeyState_Receive(KeySystemKeyState *own, const KeySystemKeyState *partner);
BOOL KeySystemKeyState_Read(KeySystemKeyState *out, const void *payload, u32 length);
void KeySystemSaveInfo_Init(KeySystemSaveInfo *info, GameData *gd);

// ---------------------------------------------------------------- the link networking

enum : u32 {
  KEYSYS_NET_NONE = 0,
  KEYSYS_NET_WIRELESS = 1,
  KEYSYS_NET_DOWNLOAD = 2,
  KEYSYS_NET_WIFI = 3,
};
enum : u32 {
  // Requests and states are numbered separately and must not be mixed: a send request is 3, while
  // state 3 is connected and sending is state 4. Both are plain u32 values, so the compiler does
  // not catch a swap.
  KEYSYS_NET_REQ_CONNECT = 0,
  KEYSYS_NET_REQ_DISCONNECT = 1,
  KEYSYS_NET_REQ_CANCEL = 2,
  KEYSYS_NET_REQ_SEND = 3,
  KEYSYS_NET_REQ_SYNC = 4,
  KEYSYS_NET_REQ_DISTRIBUTE = 5,
  KEYSYS_NET_REQ_COLLECT = 6,
  KEYSYS_NET_REQ_WIFI_POST = 7,
};
enum : u32 {
  KEYSYS_NET_IDLE = 0,
  KEYSYS_NET_CONNECTING = 1,
  KEYSYS_NET_DISCONNECTING = 2,
  KEYSYS_NET_CONNECTED = 3,
  KEYSYS_NET_SENDING = 4,
  KEYSYS_NET_SYNCING = 5,
  KEYSYS_NET_CANCELLING = 6,
  KEYSYS_NET_DISTRIBUTING = 7,
  KEYSYS_NET_COLLECTING = 8,
  KEYSYS_NET_POSTING = 9,
};
// The payload limit also sizes KeySystemNet::received. The 44-byte key state and the 36-byte save
// information both fit well within its 256 bytes.
enum : u32 { KEYSYS_NET_PAYLOAD_MAX = 256, KEYSYS_NET_COMMAND = 14080, KEYSYS_NET_TIMEOUT = 3600 };

struct KeySystemNetConnectParam {
  void *data;
  void (*onDisconnect)(void *data);
};
// Holds only the address of the payload, not its bytes, so the payload should stay in place while
// the send is under way. length must not exceed KEYSYS_NET_PAYLOAD_MAX.
struct KeySystemNetSendParam {
  const void *payload;
  u32 length;
};
struct KeySystemNetDistributeParam {
  const u16 *title;
  const u16 *description;
  u32 result;  // 0 running, 1 finished, 2 cancelled
};
struct KeySystemNetCollectParam {
  u32 done;
  u32 result;
  void *data;
};
struct KeySystemNetWifiParam {
  u32 id;
  u32 status;
  void *answer;
  u32 size;
};
// The members share the same storage, and the request type decides which one is valid. Placing
// another request overwrites the last one's outcome, so read result, done or status first.
// KeySystemNet_Request takes its parameters as const; KeySystemNet_GetRequest gives the writable
// record in which those fields can be followed.
union KeySystemNetRequest {
  KeySystemNetConnectParam connect;
  KeySystemNetSendParam send;
  KeySystemNetDistributeParam distribute;
  KeySystemNetCollectParam collect;
  KeySystemNetWifiParam wifi;
  u8 bytes[256];
};

struct MBDataConv;
struct QHttpRap;

struct KeySystemNet {
  void *answerBuffer;
  u32 mode;
  GameData *gameData;
  u8 received[KEYSYS_NET_PAYLOAD_MAX];
  KeySystemNetRequest request;
  u32 receivedFlag;
  KeySystemSeq *seq;
  u32 syncCount;
  u32 frames;
  QHttpRap *http;
  MBDataConv *download;
  u16 heap;
  u32 wifiErrorKind;  // 0 none, 1 server error, 2 time-out
  u32 wifiErrorCode;
  u32 cancel;
  // The sense is inverted: zero leaves error checking on, and KeySystemNet_SetNoErrorCheck with
  // TRUE turns it off.
  u32 noErrorCheck;
  void (*errorCallback)(void *data);
  void *errorData;
  u32 receivedSize;  // bytes of the last payload taken
};

enum : u32 { KEYSYS_MODE_KEY_UNLOCK = 0, KEYSYS_MODE_START_MENU = 1 };
// 0x30000 is 196608 bytes. The memory link's answer alone takes 0x80080, or 524416, so it can't be
// allocated from a heap of this size.
enum : u32 { KEYSYS_HEAP = 155, KEYSYS_HEAP_SIZE = 0x30000, KEYSYS_SEQ_ENTRIES = 12 };

// The one record that scenes and steps share. The widget pointers are single places, so a second
// window or list put into the same field would lose the first; free the old one before opening
// another. Several flow records are kept as void pointers, which means their type is known only to
// the flow that made them.
struct KeySystemWork {
  KeySystemScene *scene;
  KeySystemSeq *seq;
  KeySystemGraphic *graphic;
  KeySystemParam *param;
  KeySystemMsgWin *msgWin;
  KeySystemMsgWin *infoWin;
  KeySystemMsgWin *titleWin;
  KeySystemList *list;
  KeySystemMenu *menu;
  KeySystemMsgWinGroup *group;
  KeySystemScrollList *scrollList;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  KeySystemBG *bg;
  KeySystemClAct *clact;
  KeySystemTags tags;
  void *keySelect;
  SaveOutside *outside;
  KeyInfo *keyInfo;
  const void *memoryLink;
  void *converted;
  KeySystemNet *net;
  void *exchange;
  void *keyAnime;
  void *legend;
  KeySystemParticle *particle;
  void *radarData;
  void *radarIcons;
  QJL_SndPreload *preload;
  u32 topChoice;
  u32 counter;
  QJL_StrBuf *text;
  // The key flow's and the memory link's own fields.
  QJL_StrBuf *enteredId;
  void *answerBuffer;
  u32 flowFlags;
  void *childParam;
  BOOL ownParam;  // made here: opened from the start menu
  // The memory link's own fields; the Wi-Fi area stays last.
  u32 convertChoice;
  u32 mergeResult;
  u32 convertFlags;
  void *mergeBackup;
  QJL_StrBuf *distributionTexts[2];
  u8 wifiArea[376];
};

KeySystemSeq *KeySystemSeq_Create(u32 capacity, KeySystemWork *w, KeySystemSeqFn first, HeapID heap);
void KeySystemSeq_Free(KeySystemSeq *s);
void KeySystemSeq_Set(KeySystemSeq *s, KeySystemSeqFn fn);
void KeySystemSeq_Push(KeySystemSeq *s, KeySystemSeqFn fn);
void KeySystemSeq_Pop(KeySystemSeq *s);
void KeySystemSeq_PopTo(KeySystemSeq *s, KeySystemSeqFn fn);

// A three-state step: start, wait until `done`, pop.
template <class Start, class Done> void KeySystemSeq_StepThenPop(KeySystemSeq *seq, u32 *state, Start start, Done done) {
  // start and done are passed by value on each call. Whatever must last from one frame to the next
  // belongs in *state or the work record, not inside the callables.
  switch (*state) {
  case 0:
    // The state is written after start returns, so a value that start itself leaves in *state is
    // replaced by 1. done is first asked on the following call, never in the same one.
    start();
    *state = 1;
    break;
  case 1:
    // Once done answers true it is not asked again, and the pop waits for the next call. Even a
    // step that finishes at once thus takes three calls: start, poll, pop.
    if (done()) *state = 2;
    break;
  // Any state other than 0 and 1 ends here. Neither seq nor state is touched after the pop, since
  // the entry that held the state may no longer be the current one.
  default: KeySystemSeq_Pop(seq); break;
  }
}
void KeySystemSeq_Reset(KeySystemSeq *s);
void KeySystemSeq_Run(KeySystemSeq *s);
BOOL KeySystemSeq_IsEmpty(const KeySystemSeq *s);
BOOL KeySystemSeq_IsCurrent(const KeySystemSeq *s, KeySystemSeqFn fn);
void KeySystemSeq_AddState(KeySystemSeq *s, u32 n);

KeySystemScene *KeySystemScene_Create(KeySystemWork *w, HeapID heap);
void KeySystemScene_Free(KeySystemScene *s);
void KeySystemScene_Start(KeySystemScene *s, const KeySystemSceneFuncs *funcs, HeapID heap);
void KeySystemScene_Update(KeySystemScene *s);
void KeySystemScene_RequestEnd(KeySystemScene *s);
BOOL KeySystemScene_IsIdle(const KeySystemScene *s);
// A sequence step: starts the scene, waits until it is idle again, pops.
void KeySystemScene_SeqStart(KeySystemSeq *seq, u32 *state, KeySystemWork *w, const KeySystemSceneFuncs *funcs);
void KeySystemScene_Abort(KeySystemScene *s);

void KeySystem_Setup(KeySystemWork *w, HeapID heap);
// Whether the console's main save holds a game.
BOOL KeySystem_HasMainSave(KeySystemWork *w);
void KeySystem_Teardown(KeySystemWork *w, BOOL keepMusic);

// These seven match KeySystemSeqFn and can be set or pushed as they are. KeySystemScene_SeqStart
// has a fourth parameter, so it has to be called from such a routine, which passes on its own seq
// and state.
void KeySystem_SeqFadeIn(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void KeySystem_SeqFadeInUnused(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void KeySystem_SeqFadeOut(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void KeySystem_SeqFadeOutWhite(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void KeySystem_SeqEndScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void KeySystem_SeqWirelessOff(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void KeySystem_SeqTop(KeySystemSeq *seq, u32 *state, KeySystemWork *w);

void KeySystem_CreateMsgWin(KeySystemWork *w, HeapID heap);
void KeySystem_FreeMsgWin(KeySystemWork *w);
// Prints into the message window, opening the standard one first if none is open.
void KeySystem_PrintMsg(KeySystemWork *w, u32 msg, u32 mode, HeapID heap);
BOOL KeySystem_IsMsgDone(KeySystemWork *w);
void KeySystem_CreateMsgWinOn(KeySystemWork *w, u32 layer, HeapID heap);
void KeySystem_FreeMsgWinOn(KeySystemWork *w, u32 layer);
void KeySystem_CreateTitleWin(KeySystemWork *w, u8 width, HeapID heap);
void KeySystem_FreeTitleWin(KeySystemWork *w);
void KeySystem_CreateInfoWin(KeySystemWork *w, HeapID heap);
// The menus' list: up to four labels, one under another in the list's frame.
KeySystemList *KeySystem_CreateMenuList(KeySystemWork *w, const u32 *labels, u32 count, u32 cursor, HeapID heap);
void KeySystem_FreeInfoWin(KeySystemWork *w);
void KeySystem_CreateYesNoMenu(KeySystemWork *w, HeapID heap);
void KeySystem_CreateYesNoMenuAt(KeySystemWork *w, u8 row, HeapID heap);
void KeySystem_FreeMenu(KeySystemWork *w);

KeySystemBG *KeySystemBG_Create(HeapID heap);
void KeySystemBG_Load(KeySystemBG *bg, HeapID heap);
void KeySystemBG_Update(KeySystemBG *bg);
void KeySystemBG_Free(KeySystemBG *bg);
void KeySystemBG_StartFade(KeySystemBG *bg, u32 kind, u16 frames);
void KeySystemBG_LoadScreen(KeySystemBG *bg, u32 layer, u32 kind);

void KeySystemClAct_Init(KeySystemClAct *set, KeySystemGraphic *frame, HeapID heap);
void KeySystemClAct_LoadResources(KeySystemClAct *set, HeapID heap);
void KeySystemClAct_FreeResources(KeySystemClAct *set);
ClActor *KeySystemClAct_Create(KeySystemClAct *set, u32 kind, HeapID heap);
ClActor *KeySystemClAct_GetActor(const KeySystemClAct *set, u32 kind);
void KeySystemClAct_Delete(KeySystemClAct *set, u32 kind);
u32 KeySystemClAct_GetResource(const KeySystemClAct *set, u32 index);
ClActUnit *KeySystemClAct_GetUnit(const KeySystemClAct *set);

void KeySystemTags_Init(KeySystemTags *tags, HeapID heap);
void KeySystemTags_Set(KeySystemTags *tags, const char *name, s32 value);
void KeySystemTags_Remove(KeySystemTags *tags, const char *name);
BOOL KeySystemTags_Has(const KeySystemTags *tags, const char *name);
s32 KeySystemTags_Get(const KeySystemTags *tags, const char *name);
void KeySystemTags_Clear(KeySystemTags *tags);

extern PROC_FUNCTIONS VELMORA_LINK_PROC_FUNCTIONS;

// The flows the shell starts (key system, memory link, radar transfer) and
// the link networking.
void KeySystemFlow_Init(KeySystemWork *w, HeapID heap);
void KeySystemFlow_Exit(KeySystemWork *w);
void KeySystemFlow_SeqGameClear(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void KeySystemFlow_SeqMenu(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void DataConvert_Init(KeySystemWork *w, HeapID heap);
void DataConvert_SeqMenu(KeySystemSeq *seq, u32 *state, KeySystemWork *w);
void TirvelFlow_Init(KeySystemWork *w, HeapID heap);
void TirvelFlow_Exit(KeySystemWork *w);
void TirvelFlow_SeqMenu(KeySystemSeq *seq, u32 *state, KeySystemWork *w);

KeySystemNet *KeySystemNet_Create(GameData *gd, HeapID heap);
void KeySystemNet_Free(KeySystemNet *net);
void KeySystemNet_Update(KeySystemNet *net);
void KeySystemNet_SetMode(KeySystemNet *net, u32 mode);
u32 KeySystemNet_CheckError(KeySystemNet *net);
void KeySystemNet_Reset(KeySystemNet *net);
void KeySystemNet_Request(KeySystemNet *net, u32 type, const void *params);
u32 KeySystemNet_GetState(const KeySystemNet *net);
BOOL KeySystemNet_GetReceived(const KeySystemNet *net, void *dest, u32 length);
KeySystemNetRequest *KeySystemNet_GetRequest(KeySystemNet *net);
void KeySystemNet_SetBuffer(KeySystemNet *net, void *buffer);
void KeySystemNet_SetNoErrorCheck(KeySystemNet *net, BOOL off);
void KeySystemNet_SetErrorCallback(KeySystemNet *net, void (*callback)(void *data), void *data);
// size is signed, while the record keeps receivedSize unsigned. What is stored has to lie between
// 0 and the 256 bytes of the receive buffer.
void KeySystemNet_Receive(s32 netId, s32 size, const void *data, void *work, void *handle);
u32 KeySystemNet_GetReceivedSize(const KeySystemNet *net);

// ---------------------------------------------------------------- the key selection and the key animation

enum : u32 { KEYSYS_SELECT_DIFFICULTY = 0, KEYSYS_SELECT_CITY = 1, KEYSYS_SELECT_CHAMBER = 2 };
// What a kind's choice routine answers; 2 and 4 are recorded refusals.
enum : u32 {
  // The answers begin at 1, so a result of zero can't be mistaken for one of them.
  KEYSYS_CHOICE_CURRENT = 1,
  KEYSYS_CHOICE_LOCKED = 2,
  KEYSYS_CHOICE_TAKEN = 3,
  KEYSYS_CHOICE_IN_CITY = 4,
};

struct KeySystemKeySelect;
typedef void (*KeySystemKeySelectSetupFn)(KeySystemKeySelect *s, HeapID heap);
typedef u32 (*KeySystemKeySelectChoiceFn)(KeySystemKeySelect *s, u32 index);

struct KeySystemKeySelect {
  GameData *gameData;
  // Points to the place that holds the list pointer, not to the list, so the selection and the
  // owner of that place see the same list when it is created, replaced or freed. The place itself
  // has to outlive the selection.
  KeySystemList **listSlot;
  KeySystemClAct *clact;
  KeyInfo *keyInfo;
  // setup and choose hold what differs between difficulty, city and chamber, which lets the
  // update, print and decide code stay the same for all three.
  KeySystemKeySelectSetupFn setup;
  KeySystemKeySelectChoiceFn choose;
  u32 result;
  u32 index;
};

struct KeySystemKeyAnim;
typedef BOOL (*KeySystemKeyAnimStepFn)(KeySystemKeyAnim *a);

// Progress between frames lives in step, wait, tween and move, while routine is the current
// function, called with the whole record. The message window, actor set and font come in through
// KeySystemKeyAnim_Init and belong to the caller, so they must not be freed before the animation
// is.
struct KeySystemKeyAnim {
  KeySystemMsgWin *msgWin;
  KeySystemClAct *clact;
  ClActor *keyActor;
  ClActor *effect;
  ClActor *plate;
  ClActor *platePart;
  KeySystemOamText *plateText;
  BmpOam *oam;
  u32 step;
  u32 wait;
  u16 plateMsg;
  QJL_StrBuf *text;
  u32 key;
  u32 active;
  QJL_MsgData *msg;
  QJL_Font *font;
  KeySystemTween tween;
  KeySystemAccelMove move;
  u32 frames;
  KeySystemKeyAnimStepFn routine;
};

void KeySystemKeySelect_Init(KeySystemKeySelect *s, u32 kind, KeySystemClAct *clact, KeySystemList **listSlot,
                             QJL_MsgData *msg, QJL_Font *font, KeyInfo *info, GameData *gd, HeapID heap);
void KeySystemKeySelect_Update(KeySystemKeySelect *s);
BOOL KeySystemKeySelect_IsPrinted(const KeySystemKeySelect *s);
s32 KeySystemKeySelect_GetCursor(const KeySystemKeySelect *s);
BOOL KeySystemKeySelect_IsDecided(const KeySystemKeySelect *s);
u32 KeySystemKeySelect_GetResult(const KeySystemKeySelect *s);
u32 KeySystemKeySelect_GetIndex(const KeySystemKeySelect *s);
void KeySystemKeySelect_Reset(KeySystemKeySelect *s);
void KeySystemKeySelect_Free(KeySystemKeySelect *s);
// Has the shape of KeySystemListDecideFn, so it can serve as a list's decide routine, with the
// selection record as decideData. The void pointer is not checked by the compiler; passing another
// record would compile.
BOOL KeySystemKeySelect_Select(u32 index, void *data);

void KeySystemKeyAnim_Init(KeySystemKeyAnim *a, KeySystemClAct *clact, KeySystemMsgWin *msgWin, QJL_Font *font,
                           HeapID heap);
void KeySystemKeyAnim_Start(KeySystemKeyAnim *a, u32 key, QJL_MsgData *msg, u16 plateMsg, const QJL_StrBuf *text,
                            BOOL show);
BOOL KeySystemKeyAnim_Update(KeySystemKeyAnim *a);
void KeySystemKeyAnim_Free(KeySystemKeyAnim *a);

// The partner's save information: taken only at its exact size and with a
// present flag of 0 or 1; without a save its player record reads zero. Its
// name is ended within its field where it is shown.
BOOL KeySystemSaveInfo_Read(KeySystemSaveInfo *out, const void *payload, u32 length);

// ---------------------------------------------------------------- the key flow

// The forty words the consoles exchange, in their order.
struct KeySystemKeyExchange {
  // Four blocks without gaps at offsets 0, 44, 88 and 124, ending at 160. Own and partner records
  // are separate, so an arriving block never overwrites what this console is about to send.
  KeySystemKeyState own;
  KeySystemKeyState partner;
  KeySystemSaveInfo ownInfo;
  KeySystemSaveInfo partnerInfo;
};
static_assert(sizeof(KeySystemKeyExchange) == 160, "the key flow's exchange block");

enum : u32 { KEYSYS_FLOW_TEXT_CHARS = 128 };

struct KeySystemFlowWork {
  KeySystemKeyExchange exchange;
  u32 cursor;         // decided index; while linking also the disconnected and received flags
  u32 cancelBlocked;  // the partner left: B no longer cancels
  u32 parent;
  u32 keyCounter;
  QJL_StrBuf *keyText;
  KeySystemKeySelect select;
  KeySystemKeyAnim anim;
  u32 saveFrames;
  u32 saveFailed;  // the last save's write failed
};

KeySystemFlowWork *KeySystemFlow_GetWork(KeySystemWork *w);
// Fits the callback of KeySystemNet_SetErrorCallback, where the argument is the data pointer
// registered with it. That record must stay alive as long as the callback is set.
void KeySystemFlow_OnNetError(void *work);
u32 KeySystemFlow_GetDifficultyMsg(KeyInfo *info);
u32 KeySystemFlow_GetCityMsg(const KeyInfo *info);
u32 KeySystemFlow_GetChamberMsg(const KeyInfo *info);
u32 KeySystemFlow_GetSettingsMsg(KeyInfo *info, u32 index);
// receiving lines up with the direction values: KEYSYS_KEY_RECEIVING is 1 and KEYSYS_KEY_SENDING
// is 0, so a direction can be passed straight through.
BOOL KeySystemFlow_FormatKeyMsg(KeySystemWork *w, u32 key, BOOL receiving);
BOOL KeySystemFlow_IsCityZone(u32 zone);

// ---------------------------------------------------------------- the memory link's conversion

struct MemoryLinkIncoming;

enum : u32 {
  LMSAVE_BLOCKS = 71,
  LMSAVE_IMAGE_AT = 128,               // the image's place in the Wi-Fi answer
  // The 128 bytes ahead of the image plus 0x80000 bytes for the image: 0x80 + 0x80000 = 0x80080.
  // If LMSAVE_IMAGE_AT changes, this size has to change with it.
  DATACONVERT_ANSWER_SIZE = 0x80080,
  DATACONVERT_MEMORIES = 8,
  DATACONVERT_ID_CHARS = 10,
};

// Block numbers run from 0 to 70. The image argument is the save image itself, so with a whole
// Wi-Fi answer in hand, step over the first LMSAVE_IMAGE_AT bytes before calling.
const u8 *LMSaveBlock_Get(const u8 *image, u32 block);
MemoryLinkIncoming *LMSaveConvert_Create(const u8 *image, u32 size, HeapID heap);
void LMSaveConvert_ReadPlayer(MemoryLinkIncoming *record, const u8 *image, u32 size);
void LMSaveConvert_ReadMemories(MemoryLinkIncoming *record, const u8 *image, u32 size);
BOOL DataConvert_IsMemoryOpen(KeySystemWork *w, u32 memory);
BOOL DataConvert_IsMemorySeen(KeySystemWork *w, u32 memory);
BOOL DataConvert_HasMemories(KeySystemWork *w);
void DataConvert_OnNetError(void *work);
BOOL DataConvert_IsIdValid(const u16 *chars, u32 count);
// Gets no character count, unlike DataConvert_IsIdValid, so the text should be checked there
// first.
u32 DataConvert_GetRequestId(const u16 *chars);
void DataConvert_SeqWireless(KeySystemSeq *seq, u32 *state, KeySystemWork *w);

} // namespace QZ_NS
