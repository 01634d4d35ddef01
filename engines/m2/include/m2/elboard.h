// The electric board: a 3D board model whose textures carry rendered text
// and whose animations slide them past the visible window, playing its
// messages one after another in a closed loop.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ElScoreboard;
struct QJL_Font;
struct QJL_G3DActor;
struct QJL_WordSet;

struct ElboardSetup {
  u16 heapId;
  u8 capacity;
  u8 windowWidth;  // cells of 13 pixels
  u8 gap;          // cells of 13 pixels before the next message starts
  QJL_G3DActor *actor;
};

struct ElboardMessageSetup {
  u16 animation;
  const char *textureName;
  const char *paletteName;
  u32 msgArc;
  u32 msgFile;
  u32 msgId;
  QJL_WordSet *wordSet;  // none: the string as it is
};

struct ElboardMessage {
  u8 index;
  u32 active;
  u32 nextRequested;
  ElScoreboard *scoreboard;
  QJL_G3DActor *actor;
  u16 animation;
  FX_fx32 elapsed;
  FX_fx32 triggerFrame;
  FX_fx32 endFrame;
};

struct Elboard {
  u16 heapId;
  u8 count;
  u8 capacity;
  u8 windowWidth;
  u8 gap;
  ElboardMessage **messages;
  u32 *requests;
  QJL_G3DActor *actor;
  QJL_Font *font;
  FX_fx32 time;
};

enum : u32 { ELBOARD_CELL = 13, ELBOARD_SPAN = 1024, ELBOARD_TEXT_CHARS = 192, ELBOARD_FONT_ARC = 23 };

Elboard *Elboard_Create(const ElboardSetup *setup);
void Elboard_AddMessage(Elboard *board, const ElboardMessageSetup *setup);
void Elboard_Update(Elboard *board, FX_fx32 step);
void Elboard_SetTime(Elboard *board, FX_fx32 time);
FX_fx32 Elboard_GetTime(const Elboard *board);
u16 Elboard_GetHeapID(const Elboard *board);
u32 Elboard_GetMessageCount(const Elboard *board);
void Elboard_Free(Elboard *board);
void Elboard_UpdateMessage(Elboard *board, ElboardMessage *message, FX_fx32 step);

ElboardMessage *ElboardMessage_Create(Elboard *board, const ElboardMessageSetup *setup, u8 index);
void ElboardMessage_Free(ElboardMessage *message);
void ElboardMessage_Start(ElboardMessage *message);
void ElboardMessage_Stop(ElboardMessage *message);

// The fixed-point frame of a float, rounded half away from zero.
FX_fx32 Elboard_ToFx(float v);

}  // namespace QZ_NS
