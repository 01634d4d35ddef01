// The speech balloons of the overworld: text windows on the talk layer
// whose 3D tail runs from a notch in the frame to the speaker's position,
// drawn just beyond the near plane of a camera that looks at the scene's
// target from the field camera's place; a white quad grows from the
// speaker while a balloon opens.
#include "m2/talk_msg_win.h"

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_tex.h"
#include "host/asset.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/g3d_camera.h"
#include "m2/print_stream.h"
#include "m2/tcb.h"

namespace QZ_NS {

// The balloon polygon's 8 x 8 texture of 16 colours and its palette.
QZ_MACHDATA u8 TALKMSG_WIN_TEX[32];
QZ_ASSET(QZ_GAME_CODE, "talk_msg_win_TALKMSG_WIN_TEX", TALKMSG_WIN_TEX, "u8")
QZ_MACHDATA u8 TALKMSG_WIN_PLT[32];
QZ_ASSET(QZ_GAME_CODE, "talk_msg_win_TALKMSG_WIN_PLT", TALKMSG_WIN_PLT, "u8")

namespace {

// Window positions and sizes are in tiles of 8 pixels, the half-screen values in pixels, and ONE
// is 1.0 in fixed point with 12 fraction bits.
enum : u32 {
  ONE = 4096,
  TASKS = 32,
  TASK_WORK = 32,
  TEX_BYTES = 32,
  WHITE = 15,
  SCREEN_W = 32,
  SCREEN_H = 24,
  HALF_SCREEN_X = 128,
  HALF_SCREEN_Y = 96,
  TEXT_X = 8,
  BAR_X = 1,
  TOP_Y = 1,
  BOTTOM_Y = 19,
  BAR_WIDTH = 30,
  BAR_HEIGHT = 4,
  // Geometry.
  TRIANGLES = 0,
  QUADS = 1,
  CULL_NONE = 3,
  TEXGEN_TEXCOORD = 1,
  TEXFMT_16 = 3,
  TEXSIZE_8 = 0,
  REPEAT_ST = 3,
  AMBIENT = 0x4210,
  SPECULAR = 0x4210,
  POLYGON_ID = 63,
  ALPHA = 31,
  TEXELS = 8 * ONE,
};

enum : u32 { TAIL_NONE = 0, TAIL_UP = 1, TAIL_DOWN = 2, TAIL_LEFT = 3, TAIL_RIGHT = 4 };
// These codes belong to the wide bars and name the bar's place, not the edge with the notch: a bar
// at the top has its notch on the lower edge.
enum : u32 { TAIL_BOTTOM_LEFT = 5, TAIL_BOTTOM_RIGHT = 6, TAIL_TOP_LEFT = 7, TAIL_TOP_RIGHT = 8 };

constexpr FX_fx32 NEAR_MIN = 64 * ONE;

// Gives null for a missing system or an index out of range, so the public functions need just one
// test.
TalkMsgWin *At(TalkMsgWinSys *sys, u32 index) {
  return sys && index < TALKMSG_WINDOWS ? &sys->windows[index] : nullptr;
}

// The saved values serve more than the restore: projecting the speaker and drawing both read them,
// so this must run before SetupCamera overwrites the camera.
void BackupCamera(TalkMsgWinSys *sys) {
  QJL_G3DCamera *c = sys->setup.camera;
  QJL_G3DCameraGetLookatPos(c, &sys->camPos);
  QJL_G3DCameraGetLookatUpVector(c, &sys->camUp);
  QJL_G3DCameraGetLookatTarget(c, &sys->camTarget);
  QJL_G3DCameraGetProjectionZNear(c, &sys->camNear);
}

// The talk camera: the field camera's view moved to look at the origin, its
// near plane at least 64.0 away.
void SetupCamera(TalkMsgWinSys *sys) {
  QJL_G3DCamera *c = sys->setup.camera;
  VEC_Vec pos;
  VEC_Subtract(&sys->camPos, &sys->camTarget, &pos);
  const VEC_Vec up{0, ONE, 0}, origin{0, 0, 0};
  // The new plane is beyond the field camera's in both cases: 100.0 becomes 101.0 and 30.0 becomes
  // 64.0.
  const FX_fx32 nearZ = sys->camNear >= NEAR_MIN ? sys->camNear + ONE : NEAR_MIN;
  QJL_G3DCameraSetLookatPos(c, &pos);
  QJL_G3DCameraSetLookatUpVector(c, &up);
  QJL_G3DCameraSetLookatTarget(c, &origin);
  QJL_G3DCameraSetProjectionZNear(c, &nearZ);
  QJL_G3DCameraFlush(c);
}

// Must follow each SetupCamera, or the field camera would keep looking at the origin.
void RestoreCamera(TalkMsgWinSys *sys) {
  QJL_G3DCamera *c = sys->setup.camera;
  QJL_G3DCameraSetLookatPos(c, &sys->camPos);
  QJL_G3DCameraSetLookatUpVector(c, &sys->camUp);
  QJL_G3DCameraSetLookatTarget(c, &sys->camTarget);
  QJL_G3DCameraSetProjectionZNear(c, &sys->camNear);
  QJL_G3DCameraFlush(c);
}

// Gives the point on the near plane under a screen pixel. No camera is passed, so the result
// depends on the one flushed last; call this between SetupCamera and RestoreCamera.
VEC_Vec NearPoint(int sx, int sy) {
  VEC_Vec p{0, 0, 0};
  QVS_G3dScrPosToWorldLine(sx, sy, &p, nullptr);
  return p;
}

// The speaker's screen point, taken from its position relative to the
// scene's target.
void ProjectTarget(const TalkMsgWinSys *sys, const TalkMsgWin *w, int *sx, int *sy) {
  VEC_Vec rel;
  // The talk camera looks at the origin in place of the scene's target, so the speaker has to be
  // shifted by the same amount.
  VEC_Subtract(w->target, &sys->camTarget, &rel);
  QVS_G3dWorldPosToScrPos(&rel, sx, sy);
}

// The two ends of the tail's base in screen pixels, with the tail code for the frame.
struct TailBase {
  int x1, y1, x2, y2;
  u32 tail;
};

TailBase CalcTailBase(const TalkMsgWinSys *sys, const TalkMsgWin *w, int sx, int sy) {
  // The rectangle includes a frame one tile wide on each side. A bar at tile 1, 1 with 30 by 4
  // tiles gives L 0, W 256 and H 48, and T 0 when the layer isn't scrolled.
  const int L = BmpWin_GetPosX(w->bmpWin) * 8 - 8;
  const int T = BmpWin_GetPosY(w->bmpWin) * 8 - 8 + QJL_BGSysGetBGOffsetY(sys->setup.layer);
  const int W = BmpWin_GetSizeX(w->bmpWin) * 8 + 16, H = BmpWin_GetSizeY(w->bmpWin) * 8 + 16;
  TailBase b{};
  if (w->kind == TALKMSG_KIND_TOP || w->kind == TALKMSG_KIND_BOTTOM) {
    const bool top = w->kind == TALKMSG_KIND_TOP;
    const u32 leftCode = top ? TAIL_TOP_LEFT : TAIL_BOTTOM_LEFT;
    // The speaker's half of the screen decides only while no side is chosen. UpdatePolygons then
    // stores the code, so the notch stays put when the speaker crosses the middle.
    const bool left = w->tail == leftCode || (w->tail == TAIL_NONE && sx < (int)HALF_SCREEN_X);
    // The base sits 4 pixels inside the edge facing the middle of the screen: 44 for an unscrolled
    // top bar, with its notch at 64 to 80 or 176 to 192.
    b.y1 = b.y2 = top ? T + H - 4 : T + 4;
    if (left) {
      b.tail = leftCode;
      b.x1 = L + 64;
      b.x2 = L + 80;
    } else {
      b.tail = top ? TAIL_TOP_RIGHT : TAIL_BOTTOM_RIGHT;
      b.x1 = L + W - 80;
      b.x2 = L + W - 64;
    }
    return b;
  }
  const int half = W < 16 || H < 16 ? H / 2 : 8;
  // Above and below win over left and right, so a speaker off a corner gets a vertical tail.
  if (sy < T || sy > T + H) {
    b.tail = sy < T ? TAIL_UP : TAIL_DOWN;
    b.y1 = b.y2 = sy < T ? T + 3 : T + H - 3;
    b.x1 = L + W / 2 - half;
    b.x2 = L + W / 2 + half;
    return b;
  }
  b.y1 = T + H / 2 - half;
  b.y2 = T + H / 2 + half;
  if (sx < L) {
    b.tail = TAIL_LEFT;
    b.x1 = b.x2 = L + 1;
  } else if (sx > L + W) {
    b.tail = TAIL_RIGHT;
    b.x1 = b.x2 = L + W - 1;
  } else {
    // The speaker is behind the window, so there is no side to point from and DrawPolygons leaves
    // the tail out.
    b.tail = TAIL_NONE;
    b.x1 = b.x2 = L + W / 2;
  }
  return b;
}

// The six points around the apex as unit-scaled fx16 vertices.
void SetPolygons(TalkMsgWin *w, const VEC_Vec &apex, const VEC_Vec (&points)[TALKMSG_VERTICES - 1]) {
  VEC_Vec rel[TALKMSG_VERTICES - 1];
  // The longest distance from the apex becomes the scale. Dividing by it keeps each component
  // within about -1.0 to 1.0, which fits an fx16; DrawPolygons multiplies it back.
  FX_fx32 scale = 0;
  for (u32 i = 0; i < TALKMSG_VERTICES - 1; i++) {
    VEC_Subtract(&points[i], &apex, &rel[i]);
    const FX_fx32 len = VEC_Mag(&rel[i]);
    if (len > scale) scale = len;
  }
  w->scale = scale;
  w->translation = apex;
  w->vertices[TALKMSG_V_APEX] = VEC_Fx16{0, 0, 0};
  for (u32 i = 0; i < TALKMSG_VERTICES - 1; i++) {
    VEC_Fx16 &v = w->vertices[i + 1];
    // All points coincide with the apex, and dividing by the scale would be a division by zero.
    if (scale == 0) {
      v = VEC_Fx16{0, 0, 0};
      continue;
    }
    // An offset of 3.0 with a scale of 6.0 is stored as 0.5, which is 2048.
    v.x = (FX_fx16)FX_Div(rel[i].x, scale);
    v.y = (FX_fx16)FX_Div(rel[i].y, scale);
    v.z = (FX_fx16)FX_Div(rel[i].z, scale);
  }
}

// TRUE when the tail code changed.
BOOL UpdatePolygons(TalkMsgWinSys *sys, TalkMsgWin *w) {
  // Plain windows have no speaker, so they keep their tail code and get no polygons.
  if (!w->target) return FALSE;
  int sx = 0, sy = 0;
  ProjectTarget(sys, w, &sx, &sy);
  const VEC_Vec apex = NearPoint(sx, sy);
  const TailBase b = CalcTailBase(sys, w, sx, sy);
  const int x = BmpWin_GetPosX(w->bmpWin), y = BmpWin_GetPosY(w->bmpWin);
  const int wd = BmpWin_GetSizeX(w->bmpWin), ht = BmpWin_GetSizeY(w->bmpWin);
  // The order must match the TALKMSG_V indexes, which are one higher because the apex comes first.
  // The base points lead, then the frame's upper corners and its lower ones.
  const VEC_Vec points[TALKMSG_VERTICES - 1] = {
      NearPoint(b.x1, b.y1),           NearPoint(b.x2, b.y2),
      NearPoint(x * 8, (y - 1) * 8),   NearPoint((x + wd) * 8, (y - 1) * 8),
      NearPoint(x * 8, (y + ht + 1) * 8), NearPoint((x + wd) * 8, (y + ht + 1) * 8)};
  SetPolygons(w, apex, points);
  // The vertices are already renewed at this point; the result only tells the caller whether the
  // frame needs a new notch.
  if (b.tail == w->tail) return FALSE;
  w->tail = b.tail;
  return TRUE;
}

void StartStream(TalkMsgWinSys *sys, TalkMsgWin *w) {
  w->stream = PrintStream_Create(w->bmpWin, w->textX, w->textY, w->string, sys->setup.font, (s32)w->wait, sys->tasks,
                                 0, sys->setup.heapId, WHITE);
}

// Both kinds of window open through here. The text stream starts only now, so nothing is printed
// while the balloon is still growing.
void OpenNow(TalkMsgWinSys *sys, TalkMsgWin *w, u32 tail) {
  w->state = TALKMSG_OPEN;
  BmpWin_FlushMap(w->bmpWin);
  TalkMsgWin_DrawFrameByType(sys, w->bmpWin, w->style, tail);
  StartStream(sys, w);
}

void FreeWindow(TalkMsgWinSys *sys, TalkMsgWin *w) {
  if (w->state == TALKMSG_FREE) return;
  // The stream goes before the window it prints into. Calling this on a free window does nothing,
  // so it can be repeated.
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
  if (w->bmpWin) {
    TalkMsgWin_ClearFrame(sys, w->bmpWin);
    BmpWin_Free(w->bmpWin);
  }
  w->bmpWin = nullptr;
  w->immediate = 0;
  w->state = TALKMSG_FREE;
}

// Moves the window on by one step per update. A created window matches no case and waits until
// TalkMsgWin_Open is called.
void UpdateAnimated(TalkMsgWinSys *sys, TalkMsgWin *w) {
  switch (w->state) {
  case TALKMSG_OPEN_REQUESTED:
    // The vertices must exist before the state changes, as an opening window is drawn from them.
    UpdatePolygons(sys, w);
    w->counter = 0;
    w->state = TALKMSG_OPENING;
    break;
  case TALKMSG_OPENING:
    UpdatePolygons(sys, w);
    if (w->counter < TALKMSG_OPEN_FRAMES) w->counter++;
    if (w->counter == TALKMSG_OPEN_FRAMES) OpenNow(sys, w, w->tail);
    break;
  case TALKMSG_OPEN:
    // The vertices follow the speaker on each update, but the frame is redrawn only when the tail
    // changes side.
    if (UpdatePolygons(sys, w)) TalkMsgWin_DrawFrameByType(sys, w->bmpWin, w->style, w->tail);
    break;
  case TALKMSG_CLOSING:
    // A closing window is no longer drawn by DrawPolygons, so the tail vanishes at once while the
    // frame and text stay until the count ends. Freeing takes one more update.
    if (w->counter > 0) w->counter--;
    if (w->counter == 0) w->state = TALKMSG_TO_FREE;
    break;
  case TALKMSG_TO_FREE: FreeWindow(sys, w); break;
  default: break;
  }
}

// Skips the growing and the closing count: the window opens on the first update after the request,
// without a tail, and is freed on the second update after a close.
void UpdateImmediate(TalkMsgWinSys *sys, TalkMsgWin *w) {
  switch (w->state) {
  case TALKMSG_OPEN_REQUESTED:
  case TALKMSG_OPENING:
    w->counter = 0;
    OpenNow(sys, w, TAIL_NONE);
    break;
  case TALKMSG_CLOSING: w->state = TALKMSG_TO_FREE; break;
  case TALKMSG_TO_FREE: FreeWindow(sys, w); break;
  default: break;
  }
}

void Vertex(const VEC_Fx16 &v, FX_fx32 s, FX_fx32 t) {
  G3_TexCoord(s, t);
  G3_Vtx(v.x, v.y, v.z);
}

void DrawPolygons(const TalkMsgWinSys *sys, const TalkMsgWin *w) {
  G3_PushMtx();
  G3_Translate(w->translation.x, w->translation.y, w->translation.z);
  // The product is formed in 64 bits because scale times counter may not fit in 32. Halfway
  // through the opening frames the balloon has half its size, and as the apex is the local origin
  // it grows out of the speaker's point.
  const FX_fx32 s = (FX_fx32)(((s64)w->scale * w->counter) / TALKMSG_OPEN_FRAMES);
  G3_Scale(s, s, s);
  G3_TexImageParam(TEXFMT_16, TEXGEN_TEXCOORD, TEXSIZE_8, TEXSIZE_8, REPEAT_ST, 0, 0,
                   QVS_GfdGetTexKeyAddr(sys->texKey));
  G3_TexPlttBase(QVS_GfdGetPlttKeyAddr(sys->plttKey), TEXFMT_16);
  G3_MaterialColorDiffAmb(TALKMSG_WHITE, AMBIENT, TRUE);
  G3_MaterialColorSpecEmi(SPECULAR, 0, FALSE);
  G3_PolygonAttr(0, 0, CULL_NONE, POLYGON_ID, ALPHA, 0);
  if (w->tail != TAIL_NONE) {
    G3_Begin(TRIANGLES);
    G3_Color(w->colour);
    Vertex(w->vertices[TALKMSG_V_BASE2], 0, TEXELS);
    Vertex(w->vertices[TALKMSG_V_APEX], 0, 0);
    Vertex(w->vertices[TALKMSG_V_BASE1], TEXELS, 0);
    G3_End();
  }
  // The quad sets no colour of its own. It keeps the tail's colour if one was drawn, otherwise the
  // white that the material call made the vertex colour.
  if (w->state == TALKMSG_OPENING) {
    G3_Begin(QUADS);
    Vertex(w->vertices[TALKMSG_V_BL], 0, TEXELS);
    Vertex(w->vertices[TALKMSG_V_TL], 0, 0);
    Vertex(w->vertices[TALKMSG_V_TR], TEXELS, 0);
    Vertex(w->vertices[TALKMSG_V_BR], TEXELS, TEXELS);
    G3_End();
  }
  G3_PopMtx(1);
}

void CreateBar(TalkMsgWinSys *sys, u32 index, const VEC_Vec *target, const QJL_StrBuf *string, u32 kind, u32 style,
               u32 tail, u32 wait) {
  TalkMsgWin *w = At(sys, index);
  if (!w) return;
  // With its frame a bar fills all 32 columns, and rows 0 to 5 at the top or 18 to 23 at the
  // bottom.
  const TalkMsgWinSetup setup{kind,       tail,       BAR_X, (u8)(kind == TALKMSG_KIND_TOP ? TOP_Y : BOTTOM_Y),
                              BAR_WIDTH,  BAR_HEIGHT, TALKMSG_WHITE, (u16)style, wait};
  ActorMsgWin_CreateCore(sys, w, target, string, &setup);
}

} // namespace

TalkMsgWinSys *TalkMsgWinSys_Create(const TalkMsgWinSysSetup *setup) {
  if (!setup) return nullptr;
  TalkMsgWinSys *sys = (TalkMsgWinSys *)QJL_HeapAlloc(setup->heapId, sizeof(TalkMsgWinSys), TRUE);
  sys->setup = *setup;
  sys->tasks = QJL_TCBExMgrCreate(setup->heapId, setup->heapId, TASKS, TASK_WORK);
  // Both blocks need 32 bytes: 64 texels of four bits, and 16 colours of two bytes.
  sys->texKey = QVS_GfdAllocTexVram(TEX_BYTES, FALSE, 0);
  sys->plttKey = QVS_GfdAllocPlttVram(TEX_BYTES, FALSE, 0);
  TalkMsgWinSys_LoadFrameResources(sys);
  return sys;
}

// Without texture memory (none was free) nothing is uploaded: the keys
// would point at address 0.
void loadTexture_wrapper(TalkMsgWinSys *system) {
  if (!system || !system->texKey || !system->plttKey) return;
  GX_BeginLoadTex();
  GX_LoadTex(TALKMSG_WIN_TEX, QVS_GfdGetTexKeyAddr(system->texKey), TEX_BYTES);
  GX_EndLoadTex();
  GX_BeginLoadTexPltt();
  GX_LoadTexPltt(TALKMSG_WIN_PLT, QVS_GfdGetPlttKeyAddr(system->plttKey), TEX_BYTES);
  GX_EndLoadTexPltt();
}

void TalkMsgWinSys_Update(TalkMsgWinSys *system) {
  if (!system) return;
  // The text tasks run even without a camera, but then no window changes its state.
  QJL_TCBExMgrUpdate(system->tasks);
  if (!system->setup.camera) return;
  BackupCamera(system);
  // The talk camera is in place only for this loop, which needs it to turn screen points into
  // world points.
  SetupCamera(system);
  for (TalkMsgWin &w : system->windows) {
    if (w.immediate) UpdateImmediate(system, &w);
    else UpdateAnimated(system, &w);
  }
  RestoreCamera(system);
}

void TalkMsgWinSys_Draw(TalkMsgWinSys *system) {
  if (!system) return;
  QVS_G3dGeFlushBuffer();
  VEC_Vec pos;
  // Uses the camera position saved by the last update, so the view matches the one the vertices
  // were made for. The matrix is loaded directly and the field camera is left alone.
  VEC_Subtract(&system->camPos, &system->camTarget, &pos);
  const VEC_Vec up{0, ONE, 0}, origin{0, 0, 0};
  G3i_LookAt_(&pos, &up, &origin, TRUE, nullptr);
  if (!system->texKey) return;
  for (const TalkMsgWin &w : system->windows)
    if (!w.immediate && (w.state == TALKMSG_OPENING || w.state == TALKMSG_OPEN)) DrawPolygons(system, &w);
}

void TalkMsgWinSys_Free(TalkMsgWinSys *system) {
  if (!system) return;
  // The windows go first, because their print streams run on the task manager that is freed
  // further down.
  for (TalkMsgWin &w : system->windows) FreeWindow(system, &w);
  if (system->texKey) QVS_GfdFreeTexVram(system->texKey);
  if (system->plttKey) QVS_GfdFreePlttVram(system->plttKey);
  QJL_TCBExMgrFree(system->tasks);
  QJL_HeapFree(system);
}

void ActorMsgWin_CreateCore(TalkMsgWinSys *system, TalkMsgWin *window, const VEC_Vec *target, const QJL_StrBuf *string,
                            const TalkMsgWinSetup *setup) {
  if (!system || !window || !setup) return;
  // A window still in use is released first, so an index can be filled again without closing it.
  // This also leaves the state free if creation fails below.
  FreeWindow(system, window);
  TalkMsgWin &w = *window;
  // Only the pointers are kept. The target is read on later updates and the string when the window
  // opens, so both must live that long.
  w.target = target;
  w.string = string;
  w.colour = setup->colour;
  w.anchor = 0;
  w.kind = setup->kind;
  w.style = (u8)setup->style;
  w.wait = setup->wait;
  // A window that would leave the screen is pushed back: x 5 with width 30 becomes x 2.
  const u8 x = setup->x + setup->width > SCREEN_W ? (u8)(SCREEN_W - setup->width) : setup->x;
  const u8 y = setup->y + setup->height > SCREEN_H ? (u8)(SCREEN_H - setup->height) : setup->y;
  w.bmpWin = BmpWin_CreateDynamic(system->setup.layer, x, y, setup->width, setup->height, system->setup.textPalette,
                                  FALSE);
  // The state is still free here, which is how a caller can tell that no window was made.
  if (!w.bmpWin) return;
  // The fill is the same colour that StartStream hands to the print stream.
  QJL_BitmapFill(BmpWin_GetBitmap(w.bmpWin), WHITE);
  BmpWin_FlushChar(w.bmpWin);
  w.tail = setup->tail;
  w.textX = TEXT_X;
  w.textY = 0;
  w.immediate = 0;
  w.state = TALKMSG_CREATED;
}

void ActorMsgWin_CreateAtTop(TalkMsgWinSys *system, u32 index, const VEC_Vec *target, const QJL_StrBuf *string, u32,
                             u32 style, u32 tail, u32 wait) {
  CreateBar(system, index, target, string, TALKMSG_KIND_TOP, style, tail, wait);
}

void ActorMsgWin_CreateAtBottom(TalkMsgWinSys *system, u32 index, const VEC_Vec *target, const QJL_StrBuf *string,
                                u32, u32 style, u32 tail, u32 wait) {
  CreateBar(system, index, target, string, TALKMSG_KIND_BOTTOM, style, tail, wait);
}

void ActorMsgWin_CreateAtAutoPos(TalkMsgWinSys *system, u32 index, const VEC_Vec *target, const QJL_StrBuf *string,
                                 u32, u32 style, u32 wait) {
  if (!system || !target) return;
  int sx = 0, sy = 0;
  // Without a camera sy stays 0, which puts the bar at the bottom.
  if (system->setup.camera) {
    BackupCamera(system);
    SetupCamera(system);
    // ProjectTarget reads only the target, so an otherwise empty window is enough.
    TalkMsgWin probe{};
    probe.target = target;
    ProjectTarget(system, &probe, &sx, &sy);
    RestoreCamera(system);
  }
  // The bar goes to the half away from the speaker: at 96 or lower on the screen it is put at the
  // top.
  CreateBar(system, index, target, string, sy >= (int)HALF_SCREEN_Y ? TALKMSG_KIND_TOP : TALKMSG_KIND_BOTTOM, style,
            TAIL_NONE, wait);
}

void TalkMsgWin_SetupPlainWindow(TalkMsgWinSys *system, u32 index, const QJL_StrBuf *string, u8 x, u8 y, u8 width,
                                 u8 height, u32, u32 style, u32 wait, u8 textX, u8 textY) {
  TalkMsgWin *w = At(system, index);
  if (!w) return;
  const TalkMsgWinSetup setup{TALKMSG_KIND_FREE, TAIL_NONE, x, y, width, height, TALKMSG_WHITE, (u16)style, wait};
  ActorMsgWin_CreateCore(system, w, nullptr, string, &setup);
  // Creation failed, so the fields below must not be set on a free window.
  if (w->state == TALKMSG_FREE) return;
  // These replace the defaults from ActorMsgWin_CreateCore and so have to come after it.
  w->textX = textX;
  w->textY = textY;
  w->immediate = 1;
}

void TalkMsgWin_Open(TalkMsgWinSys *system, u32 index) {
  // Only records the request; the next update does the work. A window that was never created stays
  // free.
  if (TalkMsgWin *w = At(system, index); w && w->state != TALKMSG_FREE) w->state = TALKMSG_OPEN_REQUESTED;
}

// Returns at once and leaves the freeing to later updates, so callers should wait for
// TalkMsgWin_IsWindowFree before relying on it.
void TalkMsgWin_Close(TalkMsgWinSys *system, u32 index) {
  TalkMsgWin *w = At(system, index);
  if (!w || w->state == TALKMSG_FREE) return;
  w->state = TALKMSG_CLOSING;
  w->counter = TALKMSG_CLOSE_FRAMES;
}

void TalkMsgWin_Release(TalkMsgWinSys *system, u32 index) {
  // Frees on the spot, without the closing steps.
  if (TalkMsgWin *w = At(system, index)) FreeWindow(system, w);
}

BOOL TalkMsgWin_IsWindowFree(TalkMsgWinSys *system, u32 index) {
  const TalkMsgWin *w = At(system, index);
  // An index out of range counts as free, so waiting on it ends.
  return !w || w->state == TALKMSG_FREE;
}

BOOL TalkMsgWin_IsWindowShown(TalkMsgWinSys *system, u32 index) {
  const TalkMsgWin *w = At(system, index);
  // Opening and closing windows don't count as shown.
  return w && w->state == TALKMSG_OPEN;
}

// Null until the window opens. The window owns the stream and deletes it when freed or reprinted,
// so the pointer must not be kept beyond that.
PrintStream *TalkMsgWin_GetPrintStream(TalkMsgWinSys *system, u32 index) {
  const TalkMsgWin *w = At(system, index);
  return w ? w->stream : nullptr;
}

BmpWin *TalkMsgWin_GetBmpWin(TalkMsgWinSys *system, u32 index) {
  const TalkMsgWin *w = At(system, index);
  return w ? w->bmpWin : nullptr;
}

void TalkMsgWin_Reprint(TalkMsgWinSys *system, u32 index, const QJL_StrBuf *string, u32 wait) {
  TalkMsgWin *w = At(system, index);
  if (!w || w->state == TALKMSG_FREE) return;
  // The old stream must stop before a new one prints into the same bitmap.
  if (w->stream) PrintStream_Delete(w->stream);
  w->stream = nullptr;
  // A null string just ends the printing; the window keeps its state and its old text pointer.
  if (!string) return;
  w->string = string;
  w->wait = wait;
  StartStream(system, w);
  // Goes straight to open, so a balloon that was closing stays up.
  w->state = TALKMSG_OPEN;
}

} // namespace QZ_NS
