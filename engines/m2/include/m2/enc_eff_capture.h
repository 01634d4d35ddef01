// The encounter transitions that capture the field picture into a texture
// and break it apart in 3D: cells, columns, spread and the ripple.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/enc_eff.h"
#include "m2/game_system.h"

namespace QZ_NS {

// Declares the encounter transitions that keep the field picture as a texture and move its pieces.
// The capture event takes a creator for an inner event and a draw function, both of types that
// EncEffCaptureWork stores; the creator is handed that work. The grid styles differ by the
// functions in their EncEffGridConfig, while the ripple has a vertex work of its own. Draw
// functions take an untyped work area, so draw and workArea must belong to the same style.
struct EncEffCaptureWork;
typedef GameEvent *(*EncEffInnerCreateFunc)(GameSystem *system, EncEffCaptureWork *capture);
typedef void (*EncEffDrawFunc)(void *workArea);

enum : u32 {
  ENC_GRID_CELLS = 192,
  ENC_GRID_WAVE = 96,
  // Corners, not cells: 33 by 25 corners bound 32 by 24 quads, which makes 825 vertices.
  ENC_RIPPLE_COLUMNS = 33,
  ENC_RIPPLE_ROWS = 25,
  ENC_RIPPLE_VERTICES = ENC_RIPPLE_COLUMNS * ENC_RIPPLE_ROWS,
  // The last 128 KB of the 512 KB texture space: 0x60000 + 0x20000 = 0x80000.
  ENC_CAPTURE_TEX_OFFSET = 0x60000,
  ENC_CAPTURE_TEX_SIZE = 0x20000,
};

struct EncEffCaptureWork {
  u32 flashes;
  u32 texBanks;
  u32 addedBankD;
  u32 savedRenderMode;
  // Volatile so that code waiting on it reads memory again each time instead of reusing an old
  // value.
  volatile u32 captureDone;
  u32 texKey;
  VEC_Vec cameraPos;
  void *workArea;
  EncEffInnerCreateFunc innerCreate;
  EncEffDrawFunc draw;
  Field *field;
};

struct EncEffGridWork;
struct EncEffGridCell;
typedef BOOL (*EncEffCellFunc)(EncEffGridWork *grid, EncEffGridCell *cell);
typedef void (*EncEffGridFunc)(EncEffGridWork *grid);

struct EncEffGridCell {
  FX_fx32 x, y, z;
  u16 rotY, rotZ;
  FX_fx32 speed;
  u32 state;
  u32 active;
  u32 done;
  EncEffCellFunc func;
};

struct EncEffGridWork {
  // Columns times rows must stay within 192; cells of 2 by 2 tiles on a 32 by 24 tile screen give
  // 16 * 12 = 192.
  EncEffGridCell cells[ENC_GRID_CELLS];
  u16 columns;
  u16 rows;
  u32 activated;
  u32 delay;
  EncEffGridFunc frame;
  u32 fadeMode;
  u16 clearColour;
  u16 cellWidth;   // tiles
  u16 cellHeight;  // tiles
  u16 wave[ENC_GRID_WAVE];
  u16 nextWave[ENC_GRID_WAVE];
  // At most ENC_GRID_WAVE (96), half the cells; the same bound holds for nextCount.
  u16 waveCount;
  u16 nextCount;
};

struct EncEffGridConfig {
  u16 cellWidth;
  u16 cellHeight;
  EncEffGridFunc init;  // none: nothing to prepare
  EncEffGridFunc frame;
  EncEffCellFunc cell;
};

struct EncEffRippleVertex {
  s16 x, y, z;
};

struct EncEffRippleWork {
  EncEffRippleVertex vertices[ENC_RIPPLE_VERTICES];
  s16 velocities[ENC_RIPPLE_VERTICES];
  s16 timer;
  s16 dropsLeft;
  s16 dropInterval;
  s16 closingInterval;
  s32 strength;
  u32 fadeMode;
  u32 fadeDelay;
  u32 fadeStarted;
};

GameEvent *EncEffCapture_CreateFlashEvent(GameSystem *system, Field *field, const VEC_Vec *cameraPos,
                                          EncEffInnerCreateFunc inner, EncEffDrawFunc draw);
GameEvent *EncEffCapture_CreateEvent(GameSystem *system, Field *field, const VEC_Vec *cameraPos,
                                     EncEffInnerCreateFunc inner, EncEffDrawFunc draw);
BOOL EncEffCaptureFlash_Callback(GameEvent *event, int *seq, void *work);
BOOL EncEffCapture_Callback(GameEvent *event, int *seq, void *work);
void EncEffCapture_Draw(EncEffCaptureWork *capture);

GameEvent *EncEffGrid_CreateEvent(GameSystem *system, EncEffCaptureWork *capture, const EncEffGridConfig *config,
                                  BOOL white);
BOOL EncEffGrid_EventCallback(GameEvent *event, int *seq, void *work);
BOOL EncEffGrid_Update(EncEffGridWork *grid);
void EncEffGrid_Draw(void *workArea);
void EncEffCells_Update(EncEffGridWork *grid);
BOOL EncEffCells_UpdateCell(EncEffGridWork *grid, EncEffGridCell *cell);
void EncEffColumns_Update(EncEffGridWork *grid);
BOOL EncEffColumns_UpdateCell(EncEffGridWork *grid, EncEffGridCell *cell);
void EncEffSpread_Init(EncEffGridWork *grid);
void EncEffSpread_Update(EncEffGridWork *grid);
BOOL EncEffSpread_UpdateCell(EncEffGridWork *grid, EncEffGridCell *cell);

// Matches EncEffInnerCreateFunc, so it can be passed to a capture event directly;
// EncEffGrid_CreateEvent needs a wrapper to supply its config and colour switch.
GameEvent *EncEffRipple_InitWhite(GameSystem *system, EncEffCaptureWork *capture);
GameEvent *EncEffRipple_InitBlack(GameSystem *system, EncEffCaptureWork *capture);
BOOL EncEffRipple_EventCallback(GameEvent *event, int *seq, void *work);
BOOL EncEffRipple_Update(EncEffRippleWork *ripple);
void EncEffRipple_Draw(void *workArea);

} // namespace QZ_NS
