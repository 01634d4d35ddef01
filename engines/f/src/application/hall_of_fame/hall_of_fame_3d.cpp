// The induction's 3D layer: coloured beams sweeping from the bottom edge
// and confetti tumbling down, both rebuilt as display lists each frame and
// sent in the vertical blank behind the 2D layers.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gfd/gfd_vram.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "os/os_init.h"

#include "f/bg_config.h"
#include "f/camera.h"
#include "f/gx_layers.h"
#include "f/hall_of_fame.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the beams' colours and speeds (degrees a frame),
// the confetti's colours and its four offset vectors.
QZ_MACHDATA static u32 sSpotlightColors[HALL_OF_FAME_MAX_BEAMS];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_sSpotlightColors", sSpotlightColors, "u32")
QZ_MACHDATA static s16 sSpotlightSpeeds[HALL_OF_FAME_MAX_BEAMS];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_sSpotlightSpeeds", sSpotlightSpeeds, "s16")
QZ_MACHDATA static u32 sConfettiColors[8];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_sConfettiColors", sConfettiColors, "u32")
QZ_MACHDATA static VEC_Fx16 sConfettiOffsets[4];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_sConfettiOffsets", sConfettiOffsets, "s16*3")

// Shared by every spotlight task of one induction.
QZ_MACHBSS static BOOL sSpotlightsActive;
// Counts the list-opening, list-closing and beam tasks that have not ended yet. It goes up as
// beams are added and down in EndWhenOff, so it reaches zero when the last task has ended itself.
QZ_MACHBSS static u32 sSpotlightTaskCount;

namespace {

// 1.0 in fixed point with 12 fraction bits.
constexpr FX_fx32 kOne = 4096;

// The beam limits are degrees in fixed point: 170 * 4096 = 696320. The values are unsigned, so
// DrawBeam casts them back to FX_fx32 to keep its comparisons signed.
enum : u32 {
  CONFETTI_SEED = 13716,
  BEAM_TOP = 170 * kOne,
  BEAM_BOTTOM = 10 * kOne,
  BEAM_REACH = 0x2800,
  GX_QUADS = 1,
};

// A spotlight task's own end once the spotlights are off; it reads no
// memory of the induction, which is gone by then.
BOOL EndWhenOff(SysTask *task) {
  if (sSpotlightsActive) return FALSE;
  // The test keeps the unsigned count from wrapping below zero.
  if (sSpotlightTaskCount) sSpotlightTaskCount--;
  SysTask_Done(task);
  return TRUE;
}

// Opens the display list that the beams append to through their manager. Opening at priority 3,
// beams at 4 and closing at 5 must keep that order, or a beam would write outside an open list.
void BeginSpotlightList(SysTask *task, void *param) {
  if (EndWhenOff(task)) return;
  SpotlightManager *m = (SpotlightManager *)param;
  G3_BeginMakeDL(&m->info, m->list, sizeof m->list);
  G3B_MaterialColorDiffAmb(&m->info, 0x7FFF, 0x4210, FALSE);
  G3B_MaterialColorSpecEmi(&m->info, 0x4210, 0, FALSE);
}

void EndSpotlightList(SysTask *task, void *param) {
  if (EndWhenOff(task)) return;
  SpotlightManager *m = (SpotlightManager *)param;
  m->listSize = G3_EndMakeDL(&m->info);
  // Writes the list out of the data cache, so that hardware reading main memory directly gets this
  // frame's commands.
  DC_FlushRange(m->list, m->listSize);
}

void DrawBeam(SysTask *task, void *param) {
  if (EndWhenOff(task)) return;
  SpotlightBeam *b = (SpotlightBeam *)param;
  b->angle += b->speed;
  // The direction is tested along with the angle, so a beam that overshoots a limit turns once.
  // After passing 170 degrees its speed is negative and only the lower limit counts, which lets it
  // travel back.
  if ((b->speed > 0 && b->angle >= (FX_fx32)BEAM_TOP) || (b->speed <= 0 && b->angle <= (FX_fx32)BEAM_BOTTOM))
    b->speed = -b->speed;
  // The fraction is dropped, so the beam is drawn at whole degrees. 90 degrees gives 90 * 65536 /
  // 360 = 16384, a quarter turn of the 65536-step trigonometry index.
  const s32 degrees = b->angle >> 12;
  const s32 index = (s32)(((s64)degrees * 0x10000) / 360);
  // At 90 degrees c is 0 and s is 0x2800, so the far edge lies at y = 10240 - 4096 = 6144 and
  // reaches 576 to either side of baseX.
  const FX_fx32 c = FX_Mul(BEAM_REACH, FX_CosIdx(index)), s = FX_Mul(BEAM_REACH, FX_SinIdx(index));
  b->vertices[2] = {(FX_fx16)(b->baseX + c + 576), (FX_fx16)(s - 4096), 0};
  b->vertices[3] = {(FX_fx16)(b->baseX + c - 576), (FX_fx16)(s - 4096), 0};
  GXDLInfo *dl = &b->manager->info;
  // Beams have separate polygon ids because the hardware does not blend a translucent polygon over
  // another with the same id, and crossing beams must mix.
  G3B_PolygonAttr(dl, 0, 0, 2, b->polygonId, 16, 0);
  G3B_Begin(dl, GX_QUADS);
  G3B_Color(dl, b->colour);
  for (const VEC_Fx16 &v : b->vertices) G3B_Vtx(dl, v.x, v.y, v.z);
  G3B_End(dl);
}

void DoConfettiAnimation(HallOfFameConfetti *c) {
  GXDLInfo dl;
  G3_BeginMakeDL(&dl, c->list, sizeof c->list);
  G3B_PolygonAttr(&dl, 3, 0, 3, 63, 31, 0);
  G3B_MaterialColorDiffAmb(&dl, 0x5294, 0, FALSE);
  // The two lights point in opposite directions, so a tumbling piece turns from one to the other.
  // Both vectors are about 1.41 long and are brought to unit length first.
  VEC_Fx16 toward, away;
  const VEC_Fx16 a = {0, 4095, -4095}, b = {0, -4095, 4095};
  VEC_Fx16Normalize(&a, &toward);
  VEC_Fx16Normalize(&b, &away);
  for (ConfettiPiece &p : c->pieces) {
    p.y = (FX_fx16)(p.y - 85);
    // Moves a piece that has left the bottom up by the full height of 8192: -4030 - 85 = -4115
    // becomes 4077. Keeping the remainder preserves the spacing between pieces.
    if (p.y <= -4096) p.y = (FX_fx16)(p.y + 8192);
    // A full turn is 65536, so the u16 overflow wraps the angle with no further check.
    for (u32 k = 0; k < 3; k++) p.angles[k] = (u16)(p.angles[k] + p.speeds[k]);
    MTX_Mtx44 rx, ry, rz, r;
    MTX_RotX44_(&rx, FX_SinIdx(p.angles[0]), FX_CosIdx(p.angles[0]));
    MTX_RotY44_(&ry, FX_SinIdx(p.angles[1]), FX_CosIdx(p.angles[1]));
    MTX_RotZ44_(&rz, FX_SinIdx(p.angles[2]), FX_CosIdx(p.angles[2]));
    MTX_Concat44(&rx, &ry, &r);
    MTX_Concat44(&r, &rz, &p.matrix);
    // The position goes into the last row after the rotations are joined, so the piece spins about
    // its own centre instead of swinging round the origin.
    p.matrix.m[3][0] = p.x, p.matrix.m[3][1] = p.y - 410, p.matrix.m[3][2] = p.z;
    G3B_LightColor(&dl, 0, 0x2D6B);
    G3B_LightColor(&dl, 1, (GXRgb)p.colour);
    // The hardware turns a light vector by the matrix current at that moment. Both are sent before
    // the piece's matrix is loaded, or the lights would spin with the piece.
    G3B_LightVector(&dl, 0, toward.x, toward.y, toward.z);
    G3B_LightVector(&dl, 1, away.x, away.y, away.z);
    G3B_MaterialColorSpecEmi(&dl, 0x7FFF, (GXRgb)p.colour, FALSE);
    G3B_PushMtx(&dl);
    G3B_LoadMtx44(&dl, &p.matrix);
    G3B_Begin(&dl, GX_QUADS);
    G3B_Normal(&dl, 0, 0, -4095);
    G3B_Vtx(&dl, -156, -205, 0);
    G3B_Vtx(&dl, 156, -205, 0);
    G3B_Vtx(&dl, 156, 205, 0);
    G3B_Vtx(&dl, -156, 205, 0);
    G3B_End(&dl);
    G3B_PopMtx(&dl, 1);
  }
  c->listSize = G3_EndMakeDL(&dl);
  DC_FlushRange(c->list, c->listSize);
  if (c->listSize > sizeof c->list - 1) ErrorHandling_AssertFail();
  // Set last, once the list is closed and flushed. HallOfFame_RenderTask clears it after sending,
  // so a list goes out once.
  c->listReady = TRUE;
}

void ConfettiTask(SysTask *, void *param) {
  HallOfFameConfetti *c = (HallOfFameConfetti *)param;
  if (c->active) DoConfettiAnimation(c);
}

}  // namespace

void HallOfFame_Setup3D(HallOfFameAppData *app) {
  G3X_Init();
  G3X_InitMtxStack();
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_SwapBuffers(0, 1);
  G3_ViewPort(0, 0, 255, 191);
  QVS_GfdInitFrmTexVramManager(1, TRUE);
  QVS_GfdInitFrmPlttVramManager(0x4000, TRUE);
  GXLayers_EngineAToggleLayers(1, TRUE);
  Bg_SetPriority(0, 2);
  // No first target: translucent polygons blend over layer 3 and the sprites.
  G2_SetBlendAlpha(0, 8 | 16, 0, 0);
  HallOfFame_InitCamera(app);
}

void HallOfFame_InitCamera(HallOfFameAppData *app) {
  app->camera = Camera_Alloc(HEAP_HALL_OF_FAME);
  app->cameraTarget = {0, 0, 0};
  const CameraAngle angle = {0, 0, 0, 0};
  Camera_InitWithTarget(&app->cameraTarget, 0x5000, &angle, 4004, 0, TRUE, app->camera);
  const VEC_Vec up = {0, kOne, 0};
  Camera_SetUp(&up, app->camera);
  Camera_SetAsActive(app->camera);
  Camera_SetClipping(4096, 2048000, app->camera);
}

// Returns the opening task, whose parameter is the manager; the other spotlight functions find the
// manager through it. Returns null when the manager cannot be allocated.
SysTask *HallOfFame_InitSpotlightsTask(HallOfFameAppData *app) {
  SpotlightManager *m = (SpotlightManager *)Heap_Alloc(HEAP_HALL_OF_FAME, sizeof(SpotlightManager));
  if (!m) return nullptr;
  std::memset(m, 0, sizeof *m);
  m->app = app;
  // The flag and count must be set before the tasks exist, since a task that finds the flag off
  // ends itself.
  sSpotlightsActive = TRUE;
  sSpotlightTaskCount = 2;
  m->endTask = SysTask_ExecuteOnVBlank(EndSpotlightList, m, 5);
  return SysTask_ExecuteOnVBlank(BeginSpotlightList, m, 3);
}

BOOL HallOfFame_AddSpotlight(SysTask *task, FX_fx16 baseX, s32 startAngle) {
  if (!task) return FALSE;
  SpotlightManager *m = (SpotlightManager *)SysTask_GetParam(task);
  if (m->beamCount >= HALL_OF_FAME_MAX_BEAMS) return FALSE;
  SpotlightBeam *b = (SpotlightBeam *)Heap_Alloc(HEAP_HALL_OF_FAME, sizeof(SpotlightBeam));
  if (!b) return FALSE;
  std::memset(b, 0, sizeof *b);
  // The beam's number selects its colour, speed and polygon id, so the order of the calls decides
  // how each beam looks.
  const u32 i = m->beamCount;
  b->manager = m;
  b->baseX = baseX;
  b->colour = (u16)sSpotlightColors[i];
  b->angle = startAngle * kOne;
  b->speed = sSpotlightSpeeds[i];
  b->polygonId = i;
  // The near edge stays fixed, 160 units wide at y = -4096; DrawBeam moves the other two corners.
  b->vertices[0] = {(FX_fx16)(baseX - 80), -4096, 0};
  b->vertices[1] = {(FX_fx16)(baseX + 80), -4096, 0};
  m->beamTasks[i] = SysTask_ExecuteOnVBlank(DrawBeam, b, 4);
  m->beamCount++;
  sSpotlightTaskCount++;
  return TRUE;
}

// Frees the memory but leaves the tasks to end themselves in EndWhenOff. HallOfFame_RenderTask
// reads the manager through app->spotlightTask, so it must not run with that pointer afterwards.
void HallOfFame_FreeSpotlightTasks(SysTask *task) {
  sSpotlightsActive = FALSE;
  if (!task) return;
  SpotlightManager *m = (SpotlightManager *)SysTask_GetParam(task);
  // The beams go first, because their task pointers are stored in the manager.
  for (u32 i = 0; i < m->beamCount; i++) Heap_Free(SysTask_GetParam(m->beamTasks[i]));
  Heap_Free(m);
}

// Wait for this before starting new spotlights: switching the flag on while old tasks remain would
// send them back to freed memory.
BOOL HallOfFame_AreSpotlightTasksDone(void) { return sSpotlightTaskCount == 0; }

SysTask *HallOfFame_InitConfettiTask(HallOfFameAppData *) {
  HallOfFameConfetti *c = (HallOfFameConfetti *)Heap_Alloc(HEAP_HALL_OF_FAME, sizeof(HallOfFameConfetti));
  if (!c) return nullptr;
  std::memset(c, 0, sizeof *c);
  // The same layout and spins on every run; the game's own sequence goes on after.
  const u16 resume = LCRNG_Next();
  LCRNG_SetSeed(CONFETTI_SEED);
  for (u32 i = 0; i < HALL_OF_FAME_CONFETTI; i++) {
    ConfettiPiece &p = c->pieces[i];
    p.colour = sConfettiColors[i % 8];
    const u16 r1 = LCRNG_Next(), r2 = LCRNG_Next(), r3 = LCRNG_Next();
    p.x = (FX_fx16)((r1 % 8192) - 4096 + sConfettiOffsets[0].x);
    // Starts the pieces above the range that the animation wraps in, so they drift in over roughly
    // the first hundred frames.
    p.y = (FX_fx16)((r2 % 8192) + 4096 + sConfettiOffsets[3].y);
    p.z = (FX_fx16)((r3 % 656) - 328 + sConfettiOffsets[0].z);
    // The last of the four passes sets the speeds. The earlier ones still use up random numbers,
    // so removing them would change every later piece.
    for (u32 pass = 0; pass < 4; pass++)
      for (u32 k = 0; k < 3; k++) p.speeds[k] = (u16)((LCRNG_Next() % 512) + 512);
    // Gives the piece a head start of 0 to 7 frames of spin: a speed of 600 and 3 turns start that
    // angle at 1800.
    const u32 turns = LCRNG_Next() % 8;
    for (u32 t = 0; t < turns; t++)
      for (u32 k = 0; k < 3; k++) p.angles[k] = (u16)(p.angles[k] + p.speeds[k]);
  }
  LCRNG_SetSeed(resume);
  G3_MtxMode(2);
  return SysTask_Start(ConfettiTask, c, 2);
}

void HallOfFame_SetConfettiActive(SysTask *task) {
  if (!task) return;
  ((HallOfFameConfetti *)SysTask_GetParam(task))->active = TRUE;
}

void HallOfFame_FreeConfettiTask(SysTask *task) {
  if (!task) return;
  // The parameter is fetched before the task ends, and the memory is released after, so the task
  // cannot run on freed pieces.
  void *c = SysTask_GetParam(task);
  SysTask_Done(task);
  Heap_Free(c);
}

void HallOfFame_RenderTask(SysTask *, void *param) {
  HallOfFameAppData *app = (HallOfFameAppData *)param;
  // A busy engine keeps the previous picture.
  if (G3X_IsGeometryBusy()) return;
  G3X_Reset();
  G3_PushMtx();
  if (app->spotlightTask) {
    const SpotlightManager *m = (const SpotlightManager *)SysTask_GetParam(app->spotlightTask);
    G3_PushMtx();
    // The size stays zero until EndSpotlightList has closed a first list. Unlike the confetti, the
    // beams have no ready flag and are sent on every pass.
    if (m->listSize) QVS_G3dGeSendDL(m->list, m->listSize);
    G3_PopMtx(1);
  }
  G3_PopMtx(1);
  G3_PushMtx();
  if (app->confettiTask) {
    HallOfFameConfetti *c = (HallOfFameConfetti *)SysTask_GetParam(app->confettiTask);
    if (c->listReady) {
      QVS_G3dGeSendDL(c->list, c->listSize);
      c->listReady = FALSE;
    }
  }
  G3_PopMtx(1);
  // Must follow both lists, as it tells the geometry engine that the frame is complete.
  G3_SwapBuffers(1, 0);
  if (app->spriteList) SpriteList_Update(app->spriteList);
  RenderOam_Transfer();
}

}  // namespace QZ_NS
