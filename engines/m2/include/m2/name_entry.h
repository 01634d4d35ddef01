// The name entry application: the name box, the keyboard, the prompt and
// the icon of what is named, the checks on OK, the result written back to
// the caller's parameter, and the pilot's password hook around it.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/name_entry_box.h"
#include "m2/name_entry_keyboard.h"
#include "m2/new_game.h"
#include "m2/proc.h"

namespace QZ_NS {

struct NameEntryParam;
struct NameInputGraphic;
struct NameInputKeyboards;
struct QJL_Font;
struct PrintQueue;
struct PrintStream;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct BmpWin;
struct ClActor;
struct ProfWord;
struct QJL_Bitmap;
struct BmpOam;
struct BmpOamActor;

enum : u32 {
  NAME_ENTRY_HEAP = 30,
  NAME_ENTRY_HEAP_SIZE = 0x70000,
  NAME_ENTRY_OVERLAY = 280,
  NAME_ENTRY_SUB_OVERLAY = 281,
  NAME_ENTRY_ACTORS = 24,
  NAME_ENTRY_NAME_CHARS = 11,
  NAME_ENTRY_ICON_NUMBERS = 16,  // the friends' trainer icons
};
// Icon kinds of NameEntry_GetIconType.
enum : u32 {
  NAME_ENTRY_ICON_PLAYER = 0,
  NAME_ENTRY_ICON_RIVAL = 1,
  NAME_ENTRY_ICON_TRAINER = 2,
  NAME_ENTRY_ICON_CREATURE = 3,
  NAME_ENTRY_ICON_BOX = 4,
  NAME_ENTRY_ICON_GENERIC = 5,
  NAME_ENTRY_ICON_AVENUE = 6,
  NAME_ENTRY_ICON_CREATURE_PLAIN = 7,
};
// The creature's gender in the parameter's high byte; none shows no label.
enum : u32 { NAME_ENTRY_GENDER_MALE = 0, NAME_ENTRY_GENDER_FEMALE = 1, NAME_ENTRY_GENDER_NONE = 2 };
enum : u32 {
  NAME_ENTRY_MODE_CREATURE = 1,
  NAME_ENTRY_MODE_BOX = 2,
  NAME_ENTRY_MODE_FRIEND = 4,
  NAME_ENTRY_MODE_GREETING = 5,
  NAME_ENTRY_MODE_THANKS = 6,
  NAME_ENTRY_MODE_BROADCAST = 7,
  NAME_ENTRY_MODE_AVENUE = 8,
  NAME_ENTRY_MODE_AVENUE2 = 9,
  NAME_ENTRY_MODE_AVENUE3 = 10,
  NAME_ENTRY_MODE_PASSWORD = 11,
  NAME_ENTRY_MODE_GAME_SYNC_ID = 12,
  NAME_ENTRY_MODE_AVENUE4 = 13,
  NAME_ENTRY_MODE_BROADCAST2 = 14,
  NAME_ENTRY_MODE_HUB = 15,
  NAME_ENTRY_MODE_SPECIES_WORD = 16,
  NAME_ENTRY_MODES = 17,
};
enum : u32 { NAME_ENTRY_SKIP_DIGITS = 1, NAME_ENTRY_SKIP_WORDS = 2 };

struct NameEntryWork;
typedef void (*NameEntryStep)(NameEntryWork *w, u32 *seq);

struct NameEntryTask {
  NameEntryStep step;
  BOOL done;
  u32 seq;
  NameEntryWork *work;
};

struct NameEntryObjs {
  s32 palette, chars, cells;
  ClActor *actors[NAME_ENTRY_ACTORS];
};

struct NameEntryMessage {
  BmpWin *window;
  QJL_StrBuf *text;
  BOOL drawPending;
};

struct NameEntryTalk {
  PrintStream *printer;
  QJL_TCBExMgr *tasks;
  NameEntryStep next;
  u16 waitLimit;
  u16 counter;
};

// The creature icon's gender label: a 2 x 2-tile text sprite.
struct NameEntryLabel {
  BmpOamActor *sprite;
  s32 palette;
  QJL_StrBuf *text;
  QJL_Bitmap *bitmap;
  BOOL pending;  // drawn by the print queue, not yet sent to the sprite
};

struct NameEntryIcon {
  ClActor *actor;
  s32 palette, chars, cells;
  u32 type;
  u32 tapState;  // 0 idle, 1 bouncing
  BOOL touched;
  u32 bounceCounter;
  BOOL bounceDone;
  s16 x, baseY;
  NameEntryLabel label;
};

struct NameEntryWork {
  NameInputGraphic *graphic;
  NameEntryObjs objs;
  NameBox box;
  Keyboard keyboard;
  NameInputKeyboards *keyboards;
  NameEntryMessage message;
  NameEntryTalk talk;
  NameEntryIcon icon;
  NameEntryTask task;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *msgData;
  QJL_WordSet *words;
  BmpOam *bmpOam;
  NameEntryParam *param;
  BOOL errorShown;
  ProfWord *lists;
  u16 *initialName;
  BOOL selectorsShown;
  BOOL presetChosen;
};

extern PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS;
int NameEntry_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int NameEntry_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int NameEntry_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS_game;
int NameEntry_ProcInit_game(QJL_Proc *proc, int *seq, void *param, void *work);
int NameEntry_ProcMain_game(QJL_Proc *proc, int *seq, void *param, void *work);
int NameEntry_ProcExit_game(QJL_Proc *proc, int *seq, void *param, void *work);
void PortNameEntry_TypePassword(NameEntryWork *w);

u32 NameEntry_GetIconType(u32 mode, u16 value);
BOOL NameEntry_PointInRect(const s32 *rect, const s32 *point);

} // namespace QZ_NS
