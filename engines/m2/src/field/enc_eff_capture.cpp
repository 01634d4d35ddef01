// The encounter transitions over a capture of the field: the capture into
// bank D, the grid of cells that turn or fly away (cells, columns, spread)
// and the ripple mesh struck at its centre.
#include "m2/enc_eff_capture.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/fieldmap.h"
#include "m2/main.h"
#include "m2/random.h"

namespace QZ_NS {

// Freezes the field as a picture in bank D and then moves that picture as grid cells or as a
// rippling mesh. An outer capture event, with or without flashes, waits for a V-blank task to take
// the picture, maps the bank for textures and chains an inner event. The inner event animates a
// grid or ripple in EncEff's work area and ends with a fade. Each render fetches the capture work
// through EncEff's event data, sets the camera and passes the work area to the draw function. When
// the inner event is over, the outer one restores the bank and render mode and clears that
// pointer.
enum : BOOL { WAIT = 0, END = 1 };
enum : u32 {
  FADE_BOTH_WHITE = FADE_MAIN_WHITE | FADE_SUB_WHITE,
  FADE_BOTH_BLACK = FADE_MAIN_BLACK | FADE_SUB_BLACK,
  ENCOUNTER_RENDER_MODE = 2,
  GRID_HEAP = 80,
  CAPTURE_TASK_PRIORITY = 0,
  MTX_PROJECTION = 0,
  MTX_POSITION_VECTOR = 2,
  PRIM_QUADS = 1,
  PRIM_QUAD_STRIP = 3,
  POLY_MODULATE = 0,
  WHITE = 0x7FFF,
  GREY = 0x4210,
  TEXGEN_TEXCOORD = 1,
  TEX_DIRECT = 7,
  TEX_SIZE_256 = 5,
  // Row 12, column 16 of the mesh. At 8 texels a vertex that is texel (128, 96), the middle of a
  // 256 by 192 picture.
  RIPPLE_CENTRE = 12 * ENC_RIPPLE_COLUMNS + 16,
  RIPPLE_AFTER = 6,
};
enum : s32 { ONE = 1 << 12, RIPPLE_LIMIT = 4096 };

// The cameras of the grid and ripple transitions, their up vector, and the
// ripple's translation and scale.
QZ_MACHDATA static VEC_Vec ENC_CAPTURE_VECTORS[5];
QZ_ASSET(QZ_GAME_CODE, "enc_eff_capture_ENC_CAPTURE_VECTORS", ENC_CAPTURE_VECTORS, "fx32*3")
enum : u32 { VEC_GRID_CAMERA = 0, VEC_RIPPLE_CAMERA = 1, VEC_UP = 2, VEC_RIPPLE_TRANS = 3, VEC_RIPPLE_SCALE = 4 };

static Field *FieldOf(GameSystem *system) { return GSYS_GetField(system); }

// ---- the capture event

static GameEvent *NewCapture(GameSystem *system, Field *field, const VEC_Vec *cameraPos, EncEffInnerCreateFunc inner,
                             EncEffDrawFunc draw, GameEventFunc callback) {
  GameEvent *event = GameEvent_Create(system, nullptr, callback, sizeof(EncEffCaptureWork));
  EncEffCaptureWork *w = (EncEffCaptureWork *)GameEvent_GetData(event);
  // Cleared by hand because later code reads the flash counter, the bank flag and workArea before
  // anything else has set them. A null camera position becomes the origin.
  std::memset(w, 0, sizeof(*w));
  w->cameraPos = cameraPos ? *cameraPos : VEC_Vec{0, 0, 0};
  w->innerCreate = inner;
  w->draw = draw;
  w->field = field;
  return event;
}

GameEvent *EncEffCapture_CreateFlashEvent(GameSystem *system, Field *field, const VEC_Vec *cameraPos,
                                          EncEffInnerCreateFunc inner, EncEffDrawFunc draw) {
  return NewCapture(system, field, cameraPos, inner, draw, EncEffCaptureFlash_Callback);
}

GameEvent *EncEffCapture_CreateEvent(GameSystem *system, Field *field, const VEC_Vec *cameraPos,
                                     EncEffInnerCreateFunc inner, EncEffDrawFunc draw) {
  return NewCapture(system, field, cameraPos, inner, draw, EncEffCapture_Callback);
}

// Takes the picture during V-blank, raises the flag the event is waiting for and removes itself,
// so it runs once per capture.
static void CaptureTask(QJL_TCB *task, void *work) {
  GX_SetCapture(3, 0, 1, 0, 3, 16, 0);
  ((EncEffCaptureWork *)work)->captureDone = 1;
  QJL_TCBRemove(task);
}

// States 0-2 are the flashes; the capture runs from state 10.
enum : int { CAPTURE = 10, CAPTURE_WAIT, CAPTURE_INNER, CAPTURE_END };

BOOL EncEffCapture_Callback(GameEvent *event, int *seq, void *work) {
  EncEffCaptureWork *w = (EncEffCaptureWork *)work;
  // Lets the version without flashes start at state 0, and the flash version enter with seq
  // already at CAPTURE, through the same code.
  if (*seq < CAPTURE) *seq = CAPTURE;
  switch (*seq) {
  case CAPTURE:
    w->captureDone = 0;
    // The hardware writes a capture only to a bank mapped to LCDC, so this precedes the task. The
    // bank is released again once the picture is there and can then become texture memory.
    GX_SetBankForLCDC(GX_VRAM_D);
    QJL_VBlankTCBAdd(CaptureTask, w, CAPTURE_TASK_PRIORITY);
    *seq = CAPTURE_WAIT;
    return WAIT;
  case CAPTURE_WAIT: {
    // The task holds a pointer to this work, so the event must not end before the flag is up.
    if (!w->captureDone) return WAIT;
    GX_DisableBankForLCDC();
    QJL_BGSysSetBGPriority(0, 0);
    QJL_BGSysSetBGPriority(2, 3);
    w->savedRenderMode = w->field ? Field_GetRenderMode(w->field) : 0;
    const GX_Bank banks = GX_GetBankForTex();
    w->texBanks = banks;
    // A bank D the textures already have is neither added nor taken away.
    if (!(banks & GX_VRAM_D)) {
      GX_SetBankForTex((GX_Bank)(banks | GX_VRAM_D));
      w->addedBankD = 1;
    }
    // Packs the texture's place into one word: the offset in units of 8 in the low half, the size
    // in units of 16 from bit 16 up.
    w->texKey = (ENC_CAPTURE_TEX_OFFSET >> 3) | ((ENC_CAPTURE_TEX_SIZE >> 4) << 16);
    QJL_BGSysSetBGEnabledA(PLANE_BG2, TRUE);
    QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
    if (w->field) Field_SetRenderMode(w->field, ENCOUNTER_RENDER_MODE);
    // The creator receives this work so that it can set workArea, which is what makes
    // EncEffCapture_Draw start drawing.
    GameEvent *inner = w->innerCreate ? w->innerCreate(GameEvent_GetGameSystem(event), w) : nullptr;
    *seq = CAPTURE_INNER;
    GameEvent_ChainNext(event, inner);
    return WAIT;
  }
  // Undoes the setup at once, so it depends on GameEvent_ChainNext holding this event back until
  // the inner one has finished.
  case CAPTURE_INNER:
    if (w->addedBankD) GX_SetBankForTex((GX_Bank)(GX_GetBankForTex() & ~GX_VRAM_D));
    w->addedBankD = 0;
    if (w->field) Field_SetRenderMode(w->field, w->savedRenderMode);
    *seq = CAPTURE_END;
    [[fallthrough]];
  default:
    // This work goes with the event: the field's renders must not draw from it.
    if (w->field) EncEff_ForgetEventData(Field_GetEncEff(w->field), w);
    return END;
  }
}

// Plays the flashes in states 0 to 2, with the count kept in the capture work. After the last one
// it sets seq to CAPTURE and goes straight into the shared callback in the same call.
BOOL EncEffCaptureFlash_Callback(GameEvent *event, int *seq, void *work) {
  EncEffCaptureWork *w = (EncEffCaptureWork *)work;
  if (*seq < CAPTURE) {
    switch (*seq) {
    case 0:
      QJL_FadeSet(FADE_MAIN_WHITE, 0, 16, 0);
      *seq = 1;
      return WAIT;
    case 1:
      if (QJL_FadeIsRunning()) return WAIT;
      QJL_FadeSet(FADE_MAIN_WHITE, 16, 0, 0);
      *seq = 2;
      return WAIT;
    default:
      if (QJL_FadeIsRunning()) return WAIT;
      if (++w->flashes < ENC_EFFECT_FLASHES) {
        QJL_FadeSet(FADE_MAIN_WHITE, 0, 16, 0);
        *seq = 1;
        return WAIT;
      }
      *seq = CAPTURE;
    }
  }
  return EncEffCapture_Callback(event, seq, work);
}

void EncEffCapture_Draw(EncEffCaptureWork *w) {
  // workArea stays null until the inner event exists, so renders during the flashes and the
  // capture draw nothing here.
  if (!w || !w->workArea) return;
  // A full circle is 0x10000, so 0xE38 is about 20 degrees. 0x1555 is 4/3 in 4096ths, the screen's
  // shape, and the depth range runs from 1.0 to 1024.0.
  QVS_G3dGlbPerspective(FX_SinIdx(0xE38), FX_CosIdx(0xE38), 0x1555, ONE, 0x400000);
  G3X_Reset();
  const VEC_Vec origin = {0, 0, 0};
  QVS_G3dGlbLookAt(&w->cameraPos, &ENC_CAPTURE_VECTORS[VEC_UP], &origin);
  QVS_G3dGlbFlushP();
  G3_TexImageParam(TEX_DIRECT, TEXGEN_TEXCOORD, TEX_SIZE_256, TEX_SIZE_256, 0, 0, 0, ENC_CAPTURE_TEX_OFFSET);
  if (w->draw) w->draw(w->workArea);
}

// ---- the grid

static void *WorkArea(GameSystem *system, u32 size) {
  // Without a field this passes null on and gets null back, which the inner creators take as a
  // reason to make no event. Otherwise it replaces the work area EncEff held before.
  Field *field = FieldOf(system);
  return EncEff_AllocWorkArea(field ? Field_GetEncEff(field) : nullptr, size, GRID_HEAP);
}

struct GridEventWork {
  EncEffGridWork *grid;
};

GameEvent *EncEffGrid_CreateEvent(GameSystem *system, EncEffCaptureWork *capture, const EncEffGridConfig *c,
                                  BOOL white) {
  EncEffGridWork *g = (EncEffGridWork *)WorkArea(system, sizeof(EncEffGridWork));
  if (!g) return nullptr;
  g->cellWidth = c->cellWidth;
  g->cellHeight = c->cellHeight;
  // Cell sizes are in units of 8 pixels on a 32 by 24 screen: size 4 gives 8 columns and 6 rows,
  // size 2 gives 16 and 12. A size must not be 0.
  g->columns = (u16)(32 / c->cellWidth);
  g->rows = (u16)(24 / c->cellHeight);
  const s32 w = c->cellWidth * 8, h = c->cellHeight * 8;
  // The other loops go by CellCount alone, so a config has to keep columns times rows within
  // ENC_GRID_CELLS.
  for (u32 i = 0; i < (u32)g->columns * g->rows && i < ENC_GRID_CELLS; i++) {
    const s32 column = (s32)(i % g->columns), row = (s32)(i / g->columns);
    EncEffGridCell &cell = g->cells[i];
    // Places cell centres around the screen's centre, with y pointing up. For 32 pixel cells x
    // runs from -112 to 112 and y from 80 down to -80. The halved counts come out centred only for
    // even numbers of columns and rows.
    cell.x = (column * w - (g->columns / 2 * w - w / 2)) * ONE;
    cell.y = ((g->rows / 2 * h - h / 2) - row * h) * ONE;
    cell.func = c->cell;
  }
  g->frame = c->frame;
  g->fadeMode = white ? FADE_BOTH_WHITE : FADE_BOTH_BLACK;
  // The background takes the colour of the closing fade, so the gaps left by turned cells already
  // match it.
  g->clearColour = white ? (u16)WHITE : (u16)0;
  // Runs after the cells are laid out, so an init function may rely on columns and rows.
  if (c->init) c->init(g);
  if (capture) capture->workArea = g;
  GameEvent *event = GameEvent_Create(system, nullptr, EncEffGrid_EventCallback, sizeof(GridEventWork));
  ((GridEventWork *)GameEvent_GetData(event))->grid = g;
  return event;
}

static u32 CellCount(const EncEffGridWork *g) { return (u32)g->columns * g->rows; }

// Calls the frame function first, so a cell it activates already moves in the same update. True
// comes only when every cell is done; a cell never activated keeps the grid running.
BOOL EncEffGrid_Update(EncEffGridWork *g) {
  if (g->frame) g->frame(g);
  u32 done = 0;
  for (u32 i = 0; i < CellCount(g); i++) {
    EncEffGridCell &cell = g->cells[i];
    if (cell.done) {
      done++;
    } else if (cell.active) {
      if (cell.func) {
        if (cell.func(g, &cell)) {
          cell.done = 1;
          done++;
        }
      } else {
        cell.done = 1;  // counted from the next frame
      }
    }
  }
  return done == CellCount(g);
}

BOOL EncEffGrid_EventCallback(GameEvent *, int *seq, void *work) {
  EncEffGridWork *g = ((GridEventWork *)work)->grid;
  if (*seq == 0) {
    if (!EncEffGrid_Update(g)) return WAIT;
    // The closing fade starts after the last cell is done. The cells no longer change from here
    // on, but they are still drawn while the fade runs.
    QJL_FadeSet(g->fadeMode, 0, 16, 0);
    *seq = 1;
    return WAIT;
  }
  return QJL_FadeIsRunning() ? WAIT : END;
}

static void Material(u32 cull) {
  G3_MaterialColorDiffAmb(WHITE, WHITE, FALSE);
  G3_MaterialColorSpecEmi(GREY, 0, FALSE);
  G3_LightColor(0, WHITE);
  G3_PolygonAttr(1, POLY_MODULATE, cull, 0, 31, 0);
}

void EncEffGrid_Draw(void *workArea) {
  const EncEffGridWork *g = (const EncEffGridWork *)workArea;
  Material(2);
  const s32 w = g->cellWidth * 8, h = g->cellHeight * 8;
  for (u32 i = 0; i < CellCount(g); i++) {
    const EncEffGridCell &cell = g->cells[i];
    const s32 column = (s32)(i % g->columns), row = (s32)(i / g->columns);
    G3_PushMtx();
    G3_Translate(cell.x, cell.y, cell.z);
    // The quad is turned first and then scaled, and the z scale of 0 flattens it, so a turn about
    // y only narrows the cell. A 32 pixel cell is about 23 wide at 0x2000 and has no width at
    // 0x4000.
    G3_Scale(w * ONE, h * ONE, 0);
    G3_RotY(FX_SinIdx(cell.rotY), FX_CosIdx(cell.rotY));
    G3_RotZ(FX_SinIdx(cell.rotZ), FX_CosIdx(cell.rotZ));
    G3_Begin(PRIM_QUADS);
    // A normal's component has to stay below 1.0 to fit the hardware's format, hence ONE - 1.
    G3_Normal(0, 0, ONE - 1);
    // Each cell shows its own part of the picture, fixed by its index and not by where it has
    // moved. Column 1 of 32 pixel cells covers texels 32 to 64. t grows downwards while y grows
    // upwards, so t0 goes with the top corners.
    const FX_fx32 s0 = column * w * ONE, s1 = (column + 1) * w * ONE, t0 = row * h * ONE, t1 = (row + 1) * h * ONE;
    G3_TexCoord(s0, t0);
    G3_Vtx(-4 * ONE / 8, 4 * ONE / 8, 0);
    G3_TexCoord(s0, t1);
    G3_Vtx(-4 * ONE / 8, -4 * ONE / 8, 0);
    G3_TexCoord(s1, t1);
    G3_Vtx(4 * ONE / 8, -4 * ONE / 8, 0);
    G3_TexCoord(s1, t0);
    G3_Vtx(4 * ONE / 8, 4 * ONE / 8, 0);
    G3_End();
    G3_PopMtx(1);
  }
}

// Cells: one more a frame, each turning one and a half times.
void EncEffCells_Update(EncEffGridWork *g) {
  // With 48 cells the last one starts on update 48.
  if (g->activated < CellCount(g)) g->cells[g->activated++].active = 1;
}

// State 0 makes a full turn in 16 steps of 0x1000, state 1 a half turn in 8 more, and the 25th
// call reports the cell as done. The last of 48 cells therefore ends on update 72.
BOOL EncEffCells_UpdateCell(EncEffGridWork *, EncEffGridCell *c) {
  switch (c->state) {
  case 0: {
    // Kept in 32 bits so that passing 0x10000 can be seen before the angle is cut back to 16 bits.
    const u32 next = (u32)c->rotY + 0x1000;
    if (next >= 0x10000) c->state = 1;
    c->rotY = (u16)next;
    return FALSE;
  }
  case 1: {
    const u32 next = (u32)c->rotY + 0x1000;
    c->rotY = (u16)(next >= 0x8000 ? 0x8000 : next);
    if (next >= 0x8000) c->state = 2;
    return FALSE;
  }
  default: return TRUE;
  }
}

// Columns: every second frame the next column in every row, each a half turn.
void EncEffColumns_Update(EncEffGridWork *g) {
  // The count is even on the first call, so updates 1, 3, 5 and so on act. In this variant
  // activated counts columns, not cells.
  if (g->delay++ & 1) return;
  if (g->activated >= g->columns) return;
  for (u32 row = 0; row < g->rows; row++) g->cells[row * g->columns + g->activated].active = 1;
  g->activated++;
}

BOOL EncEffColumns_UpdateCell(EncEffGridWork *, EncEffGridCell *c) {
  // 64 steps of 512 make 0x8000, half a turn, and the 65th call returns true. With 16 columns the
  // last one starts on update 31 and is done on update 95.
  if (c->state >= 64) return TRUE;
  c->rotY = (u16)(c->rotY + 512);
  c->state++;
  return FALSE;
}

// Spread: waves from three seeds, each cell taken once.
void EncEffSpread_Init(EncEffGridWork *g) {
  // The seeds are cell indices for a grid 16 wide: 51 is row 3, column 3; 149 is row 9, column 5;
  // 91 is row 5, column 11. Another grid size would move them or put them out of range.
  g->nextWave[0] = 51;
  g->nextWave[1] = 149;
  g->nextWave[2] = 91;
  g->nextCount = 3;
  g->waveCount = 0;
}

// Keeps a cell that touches two cells of the current wave from being queued twice.
static BOOL InNext(const EncEffGridWork *g, u16 cell) {
  for (u32 i = 0; i < g->nextCount; i++)
    if (g->nextWave[i] == cell) return TRUE;
  return FALSE;
}

void EncEffSpread_Update(EncEffGridWork *g) {
  if (g->delay++ & 1) return;
  if (g->activated >= CellCount(g)) return;
  // Queues the four neighbours of each cell in the last wave: 51 leads to 35, 52, 67 and 50. The
  // first update finds wave empty and goes straight to the seeds.
  for (u32 i = 0; i < g->waveCount; i++) {
    const u16 cell = g->wave[i];
    const s32 column = cell % g->columns, row = cell / g->columns;
    const s32 around[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const auto &d : around) {
      const s32 c = column + d[0], r = row + d[1];
      if (c < 0 || r < 0 || c >= g->columns || r >= g->rows) continue;
      const u16 n = (u16)(r * g->columns + c);
      // active is never cleared, so a cell that has finished isn't taken again. Once the list
      // holds ENC_GRID_WAVE cells, further neighbours are left out of this wave.
      if (g->cells[n].active || InNext(g, n) || g->nextCount >= ENC_GRID_WAVE) continue;
      g->nextWave[g->nextCount++] = n;
    }
  }
  // wave is overwritten only now, after its old contents have been used to find the neighbours.
  // The cells activated here become the starting points of the next step.
  u16 count = 0;
  for (u32 i = 0; i < g->nextCount; i++) {
    EncEffGridCell &cell = g->cells[g->nextWave[i]];
    if (cell.active) continue;
    cell.active = 1;
    cell.speed = ONE;
    g->activated++;
    g->wave[count++] = g->nextWave[i];
  }
  g->waveCount = count;
  g->nextCount = 0;
}

BOOL EncEffSpread_UpdateCell(EncEffGridWork *, EncEffGridCell *c) {
  // 0x100000 is 256.0, well past the right edge at 128. Speed grows by 1.0 a call, so n calls move
  // a cell by n(n+1)/2: from column 0 at -120 it takes 27 moves, from column 15 at 120 it takes
  // 16.
  if (c->x >= 0x100000) return TRUE;
  // Lifts a flying cell off the plane at z = 0, where the waiting cells lie.
  c->z = ONE;
  c->x += c->speed;
  c->speed += ONE;
  c->rotY = (u16)(c->rotY + 0x200 >= 0x8000 ? 0x8000 : c->rotY + 0x200);
  return FALSE;
}

static GameEvent *CellsInner(GameSystem *system, EncEffCaptureWork *capture) {
  // 4 by 4 units give 48 cells, and FALSE selects black for the fade and background. The other two
  // grids use 192 smaller cells and white.
  const EncEffGridConfig config = {4, 4, nullptr, EncEffCells_Update, EncEffCells_UpdateCell};
  return EncEffGrid_CreateEvent(system, capture, &config, FALSE);
}
static GameEvent *ColumnsInner(GameSystem *system, EncEffCaptureWork *capture) {
  const EncEffGridConfig config = {2, 2, nullptr, EncEffColumns_Update, EncEffColumns_UpdateCell};
  return EncEffGrid_CreateEvent(system, capture, &config, TRUE);
}
static GameEvent *SpreadInner(GameSystem *system, EncEffCaptureWork *capture) {
  const EncEffGridConfig config = {2, 2, EncEffSpread_Init, EncEffSpread_Update, EncEffSpread_UpdateCell};
  return EncEffGrid_CreateEvent(system, capture, &config, TRUE);
}

// Loads the overlays before any event is made. The table's parameter is dropped by the creators
// below, as the colour is fixed by the inner function.
static GameEvent *GridTransition(GameSystem *system, Field *field, EncEffInnerCreateFunc inner) {
  EncEff_LoadCaptureGridSubOvls(Field_GetEncEff(field));
  return EncEffCapture_CreateFlashEvent(system, field, &ENC_CAPTURE_VECTORS[VEC_GRID_CAMERA], inner,
                                        EncEffGrid_Draw);
}

GameEvent *EncEffCells_Create(GameSystem *system, Field *field, u32) { return GridTransition(system, field, CellsInner); }
GameEvent *EncEffColumns_Create(GameSystem *system, Field *field, u32) {
  return GridTransition(system, field, ColumnsInner);
}
GameEvent *EncEffSpread_Create(GameSystem *system, Field *field, u32) {
  return GridTransition(system, field, SpreadInner);
}

// Treats the event data as capture work, so a table row may pair this render function only with a
// creator that makes a capture event.
static const EncEffGridWork *GridOf(EncEff *eff) {
  const EncEffCaptureWork *w = (const EncEffCaptureWork *)EncEff_GetEventData(eff);
  return w ? (const EncEffGridWork *)w->workArea : nullptr;
}

void EncEffGrid_ClearAndDraw(EncEff *eff) {
  const EncEffGridWork *g = GridOf(eff);
  // Before the inner event exists there is no grid; the clear colour is then 0 and the draw call
  // returns without drawing.
  G3X_SetClearColor(g ? g->clearColour : 0, 31, 0x7FFF, 0, FALSE);
  EncEffCapture_Draw((EncEffCaptureWork *)EncEff_GetEventData(eff));
}

// ---- the ripple

struct RippleEventWork {
  EncEffRippleWork *ripple;
};

// Lays out a flat mesh and stores the timing. The drop timer and the velocities aren't set, so the
// first drop and the still start depend on a zeroed work area.
static GameEvent *RippleInit(GameSystem *system, EncEffCaptureWork *capture, s16 drops, s16 interval, s32 strength,
                             s16 closing, u32 fadeDelay, u32 fadeMode) {
  EncEffRippleWork *r = (EncEffRippleWork *)WorkArea(system, sizeof(EncEffRippleWork));
  if (!r) return nullptr;
  for (u32 row = 0; row < ENC_RIPPLE_ROWS; row++)
    for (u32 column = 0; column < ENC_RIPPLE_COLUMNS; column++)
      r->vertices[row * ENC_RIPPLE_COLUMNS + column] = {(s16)(column * 256), (s16)(row * 256), 0};
  r->dropsLeft = drops;
  r->dropInterval = interval;
  r->strength = strength;
  r->closingInterval = closing;
  r->fadeDelay = fadeDelay;
  r->fadeMode = fadeMode;
  if (capture) capture->workArea = r;
  GameEvent *event = GameEvent_Create(system, nullptr, EncEffRipple_EventCallback, sizeof(RippleEventWork));
  ((RippleEventWork *)GameEvent_GetData(event))->ripple = r;
  return event;
}

GameEvent *EncEffRipple_InitWhite(GameSystem *system, EncEffCaptureWork *capture) {
  // An interval of 8 means a drop every 9 updates: 1, 10, 19 and so on to 55. The seventh
  // completes the ripple at once, since the closing interval is 0; the fade has started on frame
  // 50.
  return RippleInit(system, capture, 7, 8, 1024, 0, 50, FADE_BOTH_WHITE);
}
GameEvent *EncEffRipple_InitBlack(GameSystem *system, EncEffCaptureWork *capture) {
  // Drops fall every 3 updates, the last on 19. The closing interval of 45 lets the waves run on
  // until update 64, and the fade starts on frame 55.
  return RippleInit(system, capture, 7, 2, 1365, 45, 55, FADE_BOTH_BLACK);
}

BOOL EncEffRipple_Update(EncEffRippleWork *r) {
  s16 before[ENC_RIPPLE_VERTICES];
  // Every vertex must see its neighbours as they were before this step. Reading the mesh while it
  // changes would make the wave depend on the scan order.
  for (u32 i = 0; i < ENC_RIPPLE_VERTICES; i++) before[i] = r->vertices[i].z;
  BOOL complete = FALSE;
  // After the last drop this counts down the closing interval. The call that ends it returns
  // before the mesh is moved.
  if (r->dropsLeft <= 0) {
    if (--r->timer <= 0) {
      r->timer = RIPPLE_AFTER;
      return TRUE;
    }
  } else if (r->timer != 0) {
    r->timer--;
  } else {
    r->vertices[RIPPLE_CENTRE].z = (s16)r->strength;
    // The copy was taken before the strike, so it is updated too and the neighbours feel the drop
    // in this same step.
    before[RIPPLE_CENTRE] = (s16)r->strength;
    r->timer = r->dropInterval;
    if (--r->dropsLeft == 0) {
      if (r->closingInterval == 0) {
        r->timer = RIPPLE_AFTER;
        complete = TRUE;
      } else {
        r->timer = r->closingInterval;
      }
    }
  }
  for (u32 row = 0; row < ENC_RIPPLE_ROWS; row++)
    for (u32 column = 0; column < ENC_RIPPLE_COLUMNS; column++) {
      const u32 i = row * ENC_RIPPLE_COLUMNS + column;
      s32 sum = 0;
      if (column > 0) sum += before[i - 1];
      if (column + 1 < ENC_RIPPLE_COLUMNS) sum += before[i + 1];
      if (row > 0) sum += before[i - ENC_RIPPLE_COLUMNS];
      if (row + 1 < ENC_RIPPLE_ROWS) sum += before[i + ENC_RIPPLE_COLUMNS];
      // The new height is the neighbours' mean plus the old velocity, and the change is kept as
      // the next velocity. A drop of 1024 on a flat mesh brings the centre to 0 with velocity
      // -1024 and lifts its four neighbours to 256. Neighbours beyond the rim count as 0.
      s32 v = sum / 4 + r->velocities[i] - r->vertices[i].z;
      s32 z = r->vertices[i].z + v;
      z = z < -RIPPLE_LIMIT ? -RIPPLE_LIMIT : z > RIPPLE_LIMIT ? RIPPLE_LIMIT : z;
      // The rim is held at 0 so that the picture's border stays in place while waves reach it.
      if (column == 0 || column + 1 == ENC_RIPPLE_COLUMNS || row == 0 || row + 1 == ENC_RIPPLE_ROWS) z = 0;
      r->velocities[i] = (s16)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
      r->vertices[i].z = (s16)z;
    }
  return complete;
}

BOOL EncEffRipple_EventCallback(GameEvent *, int *seq, void *work) {
  EncEffRippleWork *r = ((RippleEventWork *)work)->ripple;
  if (*seq == 0) {
    if (r->fadeDelay) r->fadeDelay--;
    // The fade runs on its own frame count, apart from the drops, and can start while the mesh is
    // still moving. The flag keeps it from starting again on later frames.
    if (r->fadeDelay == 0 && !r->fadeStarted) {
      QJL_FadeSet(r->fadeMode, 0, 16, 0);
      r->fadeStarted = 1;
    }
    if (EncEffRipple_Update(r)) {
      r->timer = RIPPLE_AFTER;
      *seq = 1;
    }
    return WAIT;
  }
  // Holds the last shape for the frames left in timer, then waits for the fade.
  if (r->timer > 0) {
    r->timer--;
    return WAIT;
  }
  return QJL_FadeIsRunning() ? WAIT : END;
}

void EncEffRipple_Draw(void *workArea) {
  const EncEffRippleWork *r = (const EncEffRippleWork *)workArea;
  Material(3);
  const VEC_Vec &t = ENC_CAPTURE_VECTORS[VEC_RIPPLE_TRANS], &s = ENC_CAPTURE_VECTORS[VEC_RIPPLE_SCALE];
  G3_PushMtx();
  G3_Translate(t.x, t.y, t.z);
  G3_Scale(s.x, s.y, s.z);
  for (u32 row = 0; row + 1 < ENC_RIPPLE_ROWS; row++) {
    G3_Begin(PRIM_QUAD_STRIP);
    // Faces the opposite way along z from the grid's normal.
    G3_Normal(0, 0, -(ONE - 1));
    for (u32 column = 0; column < ENC_RIPPLE_COLUMNS; column++)
      for (u32 k = 0; k < 2; k++) {
        // Each strip joins two neighbouring rows, taking the upper and lower vertex of every
        // column in turn.
        const EncEffRippleVertex &v = r->vertices[(row + k) * ENC_RIPPLE_COLUMNS + column];
        // The texture position comes from the mesh index and not from the height, so a wave bends
        // the picture without sliding it over the mesh.
        G3_TexCoord((FX_fx32)(column * 8) * ONE, (FX_fx32)((row + k) * 8) * ONE);
        // Rows are stored with y growing downwards; the minus puts row 0 at the top of the
        // picture.
        G3_Vtx(v.x, (FX_fx16)-v.y, v.z);
      }
    G3_End();
  }
  G3_PopMtx(1);
}

// Needs the capture overlay but not the grid's. The white ripple starts with flashes, the black
// one goes straight to the capture.
static GameEvent *RippleTransition(GameSystem *system, Field *field, BOOL flashes, EncEffInnerCreateFunc inner) {
  EncEff_LoadCaptureSubOvl(Field_GetEncEff(field));
  const VEC_Vec *camera = &ENC_CAPTURE_VECTORS[VEC_RIPPLE_CAMERA];
  return flashes ? EncEffCapture_CreateFlashEvent(system, field, camera, inner, EncEffRipple_Draw)
                 : EncEffCapture_CreateEvent(system, field, camera, inner, EncEffRipple_Draw);
}

GameEvent *EncEffRipple_CreateWhite(GameSystem *system, Field *field, u32) {
  return RippleTransition(system, field, TRUE, EncEffRipple_InitWhite);
}
GameEvent *EncEffRipple_CreateBlack(GameSystem *system, Field *field, u32) {
  return RippleTransition(system, field, FALSE, EncEffRipple_InitBlack);
}

// The background is grey whichever colour the ripple fades to, and it is set even while there is
// no mesh to draw.
void EncEffRipple_ClearAndDraw(EncEff *eff) {
  G3X_SetClearColor(GREY, 31, 0x7FFF, 0, FALSE);
  EncEffCapture_Draw((EncEffCaptureWork *)EncEff_GetEventData(eff));
}

} // namespace QZ_NS
