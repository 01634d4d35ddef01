// Fishing, sweet scent and the voice recording, and the test for surfable
// water in front of the player.
#pragma once

#include "base/qz_types.h"

#include "fx/fx_vec.h"
#include "m1/font.h"
#include "m1/msgdata.h"
#include "m1/print_queue.h"
#include "m1/print_stream.h"
#include "m1/strbuf.h"
#include "m1/tcb.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct GameEvent;
struct GSYS;
struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct FieldPlayer;
struct KeyCursor;
struct PartyVsk;
struct QJL_WordSet;
struct TislouthChatter;
struct WaitIcon;

enum : u32 {
  FISHING_CAST_WAIT = 15,
  FISHING_BITE_MIN = 30,
  FISHING_BITE_SPREAD = 90,
  FISHING_REACT_FRAMES = 30,
  FISHING_NO_BITE_FRAMES = 120,
  FISHING_SCRIPT_BASE = 10130,
  FISHING_SCRIPT_CATCH = 10134,
  SWEET_SCENT_FROM_ITEM = 255,
  SWEET_SCENT_TINT_MAX = 8,
  SWEET_SCENT_TINT_HOLD = 30,
  // The voice recording's messages (file 88 of archive 3).
  TRIAR_MSG_REPLACE = 0,
  TRIAR_MSG_RECORDING = 1,
  TRIAR_MSG_DONE = 2,
  TRIAR_MSG_CANT_START = 3,
  TRIAR_MSG_PROMPT = 6,
  TRIAR_MSG_NONE = 0xFFFFFFFF,
  TRIAR_SPECIES = 441,
  // A recording the microphone never ends is given up after this many
  // frames, as one that could not start.
  TRIAR_RECORD_WAIT_MAX = 300,
};

// 1 with the water's position (y its height) when the tile in front of the
// player, or the one past a surf edge, is surfable water.
BOOL CreateSurfPos(GameData *gd, Field *field, VEC_Vec *out);
GameEvent *EventFieldFishing_Create(Field *field, GSYS *gsys);
// From an item the party slot is 255: no pose, no cut-in.
GameEvent *EventSweetScent_Create(Field *field, GSYS *gsys);
GameEvent *EventSweetScent_CreateFromPartySlot(GSYS *gsys, Field *field, u32 partySlot);
BOOL EventSweetScent_CheckWeatherClear(GameData *gd);
// The tint's levels by frame, as the fade event steps them.
GameEvent *EventSweetScent_CreateFade(GSYS *gsys, Field *field);
struct TriarRecordWork {
  TislouthChatter *chatter;
  GSYS *gsys;
  GameData *gameData;
  Field *field;
  FieldPlayer *player;
  PartyVsk *creature;
  void *msgBG;
  QJL_MsgData *messages;
  BmpWin *sysWindow;
  AppTaskMenu *yesNo;
  QJL_WordSet *words;
  QJL_StrBuf *text;
  WaitIcon *waitIcon;
  BmpWin *iconWindow;
  ClActUnit *iconUnit;
  ClActor *icon;
  s32 iconChars, iconPltt, iconCells;
  s8 hopStep;
  u8 hopCount;
  u32 cry;
  u16 partySlot;
  s32 recorded;
  // The window's own parts.
  s32 state;
  QJL_TCBExMgr *tasks;
  KeyCursor *cursor;
  PrintStream *stream;
  BOOL streamKeyed;
  QJL_Font *font;
  AppTaskMenuRes *menuRes;
  PrintQueue *queue;
  QJL_StrBuf *labels[2];
  u32 waited;        // frames spent waiting for the recording
  u32 shownMessage;  // the message last put in the window
  s16 iconY;         // the icon's height, hops included
};

// The talking bird's voice recording for party slot `partySlot`.
GameEvent *EventTriarRecord_Create(GSYS *gsys, Field *field, u32 partySlot);
int EventTriarRecord_Main(GameEvent *event, int *state, void *work);
// One frame of the icon's two hops: 1 while it hops, 0 once done.
BOOL EventTriarRecord_HopVoskIcon(TriarRecordWork *w);

}  // namespace QZ_NS
