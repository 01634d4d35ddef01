// The detail's cry page: the shown creature on the upper screen, and on the
// lower one its cry drawn as a wave that scrolls while the cry plays, with
// a time display of seconds and hundredths. The music is silenced while
// the page is open.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpWin;
struct ClActor;
struct ClActUnit;
struct PrintQueue;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_TCB;
struct VoskzuvDetailBackground;
struct VoskzuvDetailBlend;
struct VoskzuvDetailCommon;
struct VoskzuvDetailPalFade;
struct VoskzuvDetailProcSys;

enum : u32 {
  VOSKZUV_DETAIL_VOICE_ACTORS = 7,
  VOSKZUV_DETAIL_VOICE_DIGITS = 4,
  VOSKZUV_DETAIL_VOICE_RES = 6,
  VOSKZUV_DETAIL_VOICE_RING = 31,        // character columns of the wave window
  VOSKZUV_DETAIL_VOICE_ROWS = 15,        // its character rows
  VOSKZUV_DETAIL_VOICE_HEIGHT = 120,     // its pixel rows
  VOSKZUV_DETAIL_VOICE_BASE_Y = 55,      // the wave's zero line
  VOSKZUV_DETAIL_VOICE_COLUMNS = 960,    // the wave image's columns in use at most
  VOSKZUV_DETAIL_VOICE_IMAGE_CHARS = 121,
  VOSKZUV_DETAIL_VOICE_MAX_MS = 9990,
  VOSKZUV_DETAIL_VOICE_WINDOW_FRAME = 3,

  VOSKZUV_DETAIL_VOICE_STAY = 0,
  VOSKZUV_DETAIL_VOICE_LEAVE_PAGE = 1,
  VOSKZUV_DETAIL_VOICE_LEAVE_DETAIL = 2,

  VOSKZUV_DETAIL_VOICE_IDLE = 0,
  VOSKZUV_DETAIL_VOICE_STRETCHING = 1,
  VOSKZUV_DETAIL_VOICE_HELD = 2,
  VOSKZUV_DETAIL_VOICE_RETURNING = 3,

  VOSKZUV_DETAIL_VOICE_BGM_NONE = 0,
  VOSKZUV_DETAIL_VOICE_BGM_FADING = 1,
  VOSKZUV_DETAIL_VOICE_BGM_PUSHED = 2,
  VOSKZUV_DETAIL_VOICE_BGM_RESTORED = 3,
};

// A row of the page's sprite table: position, sequence, priorities, the
// indexes of its characters, palette and cells in the page's resources,
// and the screen (0 main, 1 sub).
struct VoskzuvDetailVoiceActor {
  u8 x, y;
  u8 seq;
  u8 priority, bgPriority;
  u8 chars, palette, cells;
  u8 screen;
};
static_assert(sizeof(VoskzuvDetailVoiceActor) == 9, "a sprite row");

// The sprite rows and, after them, which sprites show the tens of
// seconds, the seconds, the tenths and the hundredths.
struct VoskzuvDetailVoiceActors {
  VoskzuvDetailVoiceActor rows[VOSKZUV_DETAIL_VOICE_ACTORS];
  u8 digits[VOSKZUV_DETAIL_VOICE_DIGITS];
};
static_assert(sizeof(VoskzuvDetailVoiceActors) == 67, "the sprite table");

struct VoskzuvDetailVoiceWork {
  ClActUnit *cellUnit;
  QJL_Font *font;
  PrintQueue *printQueue;
  BmpWin *nameWindow;
  u32 nameDirty;
  u16 waveScreen[VOSKZUV_DETAIL_VOICE_RING * VOSKZUV_DETAIL_VOICE_ROWS];
  s16 ringPhase;
  s16 ringCol;
  u32 screenDirty;
  BmpWin *waveWindow;
  u16 scrollDelay;
  u16 waveSpecies, waveForm;
  QJL_Bitmap *waveImage;
  u16 waveColumns;
  u16 readPos;
  const u8 *samples;
  u32 durationMs;
  s32 voskelRes[6];  // palettes of slots 0 and 1, their characters, their cells
  ClActor *voskel[2];
  u32 voskelCur;
  u32 stretchState;
  u32 player;
  u32 playing;
  u64 startTick;
  u16 elapsedMs;
  u16 shownMs;
  u32 bg;  // the page background's character area
  VoskzuvDetailBackground *bgScroll1, *bgScroll2;
  s32 res[VOSKZUV_DETAIL_VOICE_RES];  // characters, palette, cells of set 1, then of set 2
  ClActor *actors[VOSKZUV_DETAIL_VOICE_ACTORS];
  u32 bgmState;
  QJL_TCB *vblankTask;
  VoskzuvDetailBlend *blendMain, *blendSub;
  VoskzuvDetailPalFade *palFade;
  u32 exitKind;
  u32 inputEnabled;
};

int VoskzuvDetailVoice_Init(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
int VoskzuvDetailVoice_Main(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
int VoskzuvDetailVoice_Exit(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
void VoskzuvDetailVoice_Command(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work,
                                VoskzuvDetailCommon *common, u32 code);
void VoskzuvDetailVoice_VBlank(QJL_TCB *task, void *work);

} // namespace QZ_NS
