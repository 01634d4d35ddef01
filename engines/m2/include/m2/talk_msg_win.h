// The speech balloons of the overworld: text windows on the talk layer with
// 3D tails toward their speakers.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "gfd/gfd_vram.h"
#include "m2/heap.h"

namespace QZ_NS {

// Keeps a fixed pool of 32 balloon windows inside one system record, and most calls pick a window
// by its index there. A window takes its kind, style and placement from one of the create calls,
// then moves through the numbered states as it is opened, closed and released, while update and
// draw take the whole system. The frame functions work one level lower: they take a BmpWin, not an
// index, so they know nothing of a window's state.
struct BmpWin;
struct PrintStream;
struct QJL_Font;
struct QJL_G3DCamera;
struct QJL_StrBuf;
struct QJL_TCBExMgr;

struct TalkMsgWinSysSetup {
  u16 heapId;
  QJL_G3DCamera *camera;
  QJL_Font *font;
  u16 frameCharBase;
  u32 layer;
  u8 framePalette;
  u8 textPalette;
};

enum : u32 {
  TALKMSG_WINDOWS = 32,
  // One apex, two tail base points and four corners make 7, so this count must change together
  // with the TALKMSG_V_ indices 0 to 6.
  TALKMSG_VERTICES = 7,
  TALKMSG_OPEN_FRAMES = 8,
  TALKMSG_CLOSE_FRAMES = 4,
  // Three 5-bit channels, all full: 31 << 10 | 31 << 5 | 31 = 0x7FFF.
  TALKMSG_WHITE = 0x7FFF,
};

// Window states: free, created, open requested, opening, open, closing,
// to be freed.
enum : u16 {
  // Zero, so a window record cleared to zero already reads as free.
  TALKMSG_FREE = 0,
  TALKMSG_CREATED = 1,
  TALKMSG_OPEN_REQUESTED = 2,
  TALKMSG_OPENING = 3,
  TALKMSG_OPEN = 4,
  TALKMSG_CLOSING = 5,
  TALKMSG_TO_FREE = 6,
};

// Kinds: free-standing (tail all round), top bar, bottom bar.
enum : u32 { TALKMSG_KIND_FREE = 0, TALKMSG_KIND_TOP = 1, TALKMSG_KIND_BOTTOM = 2 };

// The polygon's points: the apex at the speaker, the tail's base, then the
// window's corners.
enum : u32 { TALKMSG_V_APEX, TALKMSG_V_BASE1, TALKMSG_V_BASE2, TALKMSG_V_TL, TALKMSG_V_TR, TALKMSG_V_BL, TALKMSG_V_BR };

struct TalkMsgWin {
  u16 state;
  // Narrower than the u16 style of TalkMsgWinSetup and the u32 style of the create calls, so just
  // the values 0 to 255 survive being stored here.
  u8 style;
  u32 kind;
  PrintStream *stream;
  BmpWin *bmpWin;
  // A pointer and not a copy: the speaker's position has to stay valid for as long as the window
  // reads it through here.
  const VEC_Vec *target;
  const QJL_StrBuf *string;
  u16 colour;
  u16 anchor;
  VEC_Vec translation;
  FX_fx32 scale;
  // Indexed by the TALKMSG_V_ constants, from the apex at 0 to the bottom right corner at 6.
  VEC_Fx16 vertices[TALKMSG_VERTICES];
  u32 tail;
  u8 textX, textY;
  u16 counter;
  u32 wait;
  u8 immediate;
};

struct TalkMsgWinSetup {
  u32 kind;
  u32 tail;
  u8 x, y, width, height;
  u16 colour;
  u16 style;
  u32 wait;
};

// The balloon system; its set-up comes first.
struct TalkMsgWinSys {
  TalkMsgWinSysSetup setup;
  // Stored by value, so a pointer to a window lives no longer than the system. An index must be
  // below 32; index 32 would already lie over the fields that follow.
  TalkMsgWin windows[TALKMSG_WINDOWS];
  QJL_TCBExMgr *tasks;
  VEC_Vec camPos, camUp, camTarget;
  FX_fx32 camNear;
  GfdTexKey texKey;
  GfdPlttKey plttKey;
};

// Two sorts of number share this enum: styles 0 to 2, and resource numbers. Equal values, such as
// the two fives or the two zeros, are therefore not interchangeable.
enum : u32 {
  TALKMSG_FRAME_NORMAL = 0,
  TALKMSG_FRAME_SPIKY = 1,
  TALKMSG_FRAME_BUMPY = 2,
  TALKMSG_FRAME_ARCHIVE = 5,
  TALKMSG_FRAME_CHARS_FILE = 5,
  TALKMSG_FRAME_PALETTE_FILE = 0,
};

TalkMsgWinSys *TalkMsgWinSys_Create(const TalkMsgWinSysSetup *setup);
void loadTexture_wrapper(TalkMsgWinSys *system);
void TalkMsgWinSys_Update(TalkMsgWinSys *system);
void TalkMsgWinSys_Draw(TalkMsgWinSys *system);
void TalkMsgWinSys_Free(TalkMsgWinSys *system);

// The windows, by index 0-31.
void ActorMsgWin_CreateCore(TalkMsgWinSys *system, TalkMsgWin *window, const VEC_Vec *target, const QJL_StrBuf *string,
                            const TalkMsgWinSetup *setup);
void ActorMsgWin_CreateAtTop(TalkMsgWinSys *system, u32 index, const VEC_Vec *target, const QJL_StrBuf *string,
                             u32 unused, u32 style, u32 tail, u32 wait);
void ActorMsgWin_CreateAtBottom(TalkMsgWinSys *system, u32 index, const VEC_Vec *target, const QJL_StrBuf *string,
                                u32 unused, u32 style, u32 tail, u32 wait);
// Has no tail parameter, unlike the top and bottom versions, so the arguments after style shift by
// one when a call is changed from one to the other.
void ActorMsgWin_CreateAtAutoPos(TalkMsgWinSys *system, u32 index, const VEC_Vec *target, const QJL_StrBuf *string,
                                 u32 unused, u32 style, u32 wait);
// Takes no target, so the caller gives the window's place and size itself, along with the text
// offset that the balloon calls don't ask for.
void TalkMsgWin_SetupPlainWindow(TalkMsgWinSys *system, u32 index, const QJL_StrBuf *string, u8 x, u8 y, u8 width,
                                 u8 height, u32 unused, u32 style, u32 wait, u8 textX, u8 textY);
void TalkMsgWin_Open(TalkMsgWinSys *system, u32 index);
void TalkMsgWin_Close(TalkMsgWinSys *system, u32 index);
void TalkMsgWin_Release(TalkMsgWinSys *system, u32 index);
BOOL TalkMsgWin_IsWindowFree(TalkMsgWinSys *system, u32 index);
BOOL TalkMsgWin_IsWindowShown(TalkMsgWinSys *system, u32 index);
PrintStream *TalkMsgWin_GetPrintStream(TalkMsgWinSys *system, u32 index);
BmpWin *TalkMsgWin_GetBmpWin(TalkMsgWinSys *system, u32 index);
void TalkMsgWin_Reprint(TalkMsgWinSys *system, u32 index, const QJL_StrBuf *string, u32 wait);

// Frames of balloons and plain windows around their bitmap windows.
void TalkMsgWinSys_LoadFrameResources(TalkMsgWinSys *system);
void TalkMsgWin_ReloadFrameGraphics(TalkMsgWinSys *system);
void TalkMsgWin_DrawFrameByType(TalkMsgWinSys *system, const BmpWin *window, u32 style, u32 tail);
BmpWin *TalkMsgWin_AddFrameWindow(TalkMsgWinSys *system, u8 x, u8 y, u8 width, u8 height, u32 style);
void TalkMsgWin_DrawWindowFrame(TalkMsgWinSys *system, const BmpWin *window, u32 style);
void TalkMsgWin_ClearFrame(TalkMsgWinSys *system, const BmpWin *window);
void TalkMsgWin_ClearWindowFrame(TalkMsgWinSys *system, const BmpWin *window);
void TalkMsgWin_DeleteFrameWindow(TalkMsgWinSys *system, BmpWin *window);

} // namespace QZ_NS
