// What the starter choice draws: its layers and windows, the six models
// under the camera and its tilt, the bobbing cursor, and the preview that
// grows out of a ball together with the creature's sprite.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/camera.h"
#include "f/char_transfer.h"
#include "f/font.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/software_sprite.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/starter.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/voskel_traits.h"
#include "f/window_frame.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_oam.h"
#include "g2d/g2d_proxy.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: main layers 1, 2 and 3.
QZ_MACHDATA static BgTemplate sStarterLayers[3];
QZ_ASSET(QZ_GAME_CODE, "starter_sStarterLayers", sStarterLayers, "s32*2,u32*2,u8*8,u32")

namespace {

// WINDOW_TILE must equal FRAME_TILE in the step code: the yes/no menu draws its frame from the
// tiles loaded there.
enum : u32 {
  MESSAGE_BOX_TILE = 512,
  WINDOW_TILE = 670,
  TEXT_SPEED_AT_ONCE = 255,
  EDGE_COLOR = 0x1084,
  MSG_LAYER = 1,
  SUBPLANE_LAYER = 3,
};

constexpr FX_fx32 FX32_ONE = 4096;
constexpr FX_fx16 FX16_ONE = 4096;
// Turns whole units into fixed point with 12 fraction bits: Units(48) is 196608.
constexpr FX_fx32 Units(s32 v) { return v * FX32_ONE; }

// A negative animMember means a still model. hasAnim stays set only when the animation really
// loaded, because FreeModel, AnimFrameCount and SetAnimFrame rely on it alone. The scale has to be
// set here, since a zeroed record would draw the model at size 0.
void InitModel(StarterModel *m, VARC *archive, u32 member, s32 animMember, FndAllocator *allocator) {
  Easy3DModel_LoadFrom(&m->model, archive, member, HEAP_STARTER);
  Easy3DObject_Init(&m->object, &m->model);
  m->hasAnim = animMember >= 0 && m->model.model;
  if (m->hasAnim) {
    Easy3DAnim_LoadFrom(&m->anim, &m->model, archive, (u32)animMember, HEAP_STARTER, allocator);
    m->hasAnim = m->anim.animation != nullptr;
    if (m->hasAnim) Easy3DObject_AddAnim(&m->object, &m->anim);
  }
  m->scale = {FX32_ONE, FX32_ONE, FX32_ONE};
}

void FreeModel(StarterModel *m, FndAllocator *allocator) {
  if (m->hasAnim) Easy3DAnim_Release(&m->anim, allocator);
  Easy3DModel_Release(&m->model);
}

// The count is in the same fixed point as frame, so callers step by FX32_ONE. A model without an
// animation gives 0, which callers must not divide by.
FX_fx32 AnimFrameCount(const StarterModel *m) { return m->hasAnim ? Easy3DAnim_GetFrameCount(&m->anim) : 0; }

void SetAnimFrame(StarterModel *m, FX_fx32 frame) {
  m->frame = frame;
  if (m->hasAnim) Easy3DAnim_SetFrame(&m->anim, frame);
}

// Moves angle, distance and target by one shared frame number. All three have the same number of
// steps, so the angle's answer tells the end for the others too. Halfway the distance is 1228800 -
// 204800 = 1024000, or 250 units between 300 and 200.
void CameraTask(SysTask *task, void *param) {
  StarterCameraMovement *c = (StarterCameraMovement *)param;
  const s32 n = c->frame;
  const BOOL done = StarterMovement_Advance(&c->angle, n);
  StarterMovement_Advance(&c->distance, n);
  StarterMovement_Advance(&c->targetZ, n);
  ChooseStarterApp *app = c->app;
  const CameraAngle angle = {(u16)c->angle.current, 0, 0, 0};
  Camera_SetAngleAroundTarget(&angle, app->camera);
  Camera_SetDistance(c->distance.current, app->camera);
  // The camera was set up with a pointer to this vector, so the target is moved by writing its
  // field.
  app->cameraTarget.z = c->targetZ.current;
  c->frame = n + 1;
  if (done) {
    SysTask_Done(task);
    // The task ends inside its own run; clearing the pointer keeps ChooseStarter_FreeGraphics from
    // ending it a second time.
    c->task = nullptr;
    c->finished = TRUE;
  }
}

// Serves both movements: the creature's has a sprite and no window, the window's the reverse, and
// a null one is skipped. left and top are the corner of a 128 by 128 picture around the centre:
// for choice 0 the way starts at (78, 103), so the corner is (14, 39), and it ends at (64, 32).
void ApplyPreview(StarterPreviewMovement *p) {
  if (p->sprite) {
    VoskelSprite_SetAttribute(p->sprite, VOSKEL_SPRITE_ATTR_X, p->x.current / FX32_ONE);
    VoskelSprite_SetAttribute(p->sprite, VOSKEL_SPRITE_ATTR_Y, p->y.current / FX32_ONE);
    // The sprite's scale counts 256 as full size: the starting 1638 becomes 102, and FX32_ONE
    // becomes 256.
    const s32 scale = (s32)(((s64)p->scale.current * 256) / FX32_ONE);
    VoskelSprite_SetAttribute(p->sprite, 12, scale);
    VoskelSprite_SetAttribute(p->sprite, 13, scale);
  }
  p->left = p->x.current / FX32_ONE - 64;
  p->top = p->y.current / FX32_ONE - 64;
  p->shownScale = p->scale.current;
  if (p->window) {
    SoftwareSprite_SetPosition(p->window, (s16)p->left, (s16)p->top);
    SoftwareSprite_SetScalingFactors(p->window, p->scale.current, p->scale.current);
  }
}

// A negative counter is computed as it stands: the last picture of the way
// back lies below the start size.
void PreviewTask(SysTask *task, void *param) {
  StarterPreviewMovement *p = (StarterPreviewMovement *)param;
  const BOOL done = StarterMovement_Advance(&p->x, p->counter);
  StarterMovement_Advance(&p->y, p->counter);
  StarterMovement_Advance(&p->scale, p->counter);
  ApplyPreview(p);
  // The way out ends through done, the way back when the counter falls below 0.
  if (done || p->counter < 0) {
    SysTask_Done(task);
    // HasAppPreviewWindowMovementFinished reads this pointer, so clearing it is what lets the
    // Confirming step go on.
    p->task = nullptr;
  }
  // The counter moves once more even after the end, so a finished way out leaves it one past
  // steps. StartPreviewBack corrects for that.
  p->counter += p->direction;
}

// Sets up the way from the chosen ball to the middle of the screen at (128, 96), growing from 1638
// / 4096, about 0.4, to full size. The start lies 48 below the cursor's place. A movement still
// running asserts, as its task would go on using the same record.
void StartPreview(ChooseStarterApp *app, StarterPreviewMovement *p, VoskelSprite *sprite, SoftwareSprite *window) {
  if (p->task) ErrorHandling_AssertFail();
  const s32 cx = app->cursorPositions[app->choice][0], cy = app->cursorPositions[app->choice][1];
  p->app = app;
  p->sprite = sprite;
  p->window = window;
  StarterMovement_Init(&p->x, Units(cx), Units(128), STARTER_MOVEMENT_STEPS);
  StarterMovement_Init(&p->y, Units(cy + 48), Units(96), STARTER_MOVEMENT_STEPS);
  StarterMovement_Init(&p->scale, 1638, FX32_ONE, STARTER_MOVEMENT_STEPS);
  p->counter = 0;
  p->direction = 1;
  p->task = SysTask_Start(PreviewTask, p, 0);
}

// Runs the same way backwards at double speed, with the start, end and sprite StartPreview stored,
// so it must follow a StartPreview.
void StartPreviewBack(StarterPreviewMovement *p) {
  if (p->task) ErrorHandling_AssertFail();
  p->direction = -2;
  // Left at steps or more, the first picture would count as done and the task would end at once
  // with the preview still large. Starting at steps - 2 avoids that.
  if (p->counter >= p->x.steps) p->counter = p->x.steps - 2;
  p->task = SysTask_Start(PreviewTask, p, 0);
}

// Swings the cursor around c->y in a sine. The counter is scaled to a full turn: with period 32,
// counter 8 gives 8 * 65535 / 32 = 16383, a quarter turn, and so an offset near the full amplitude
// of 8 units. The modulo keeps the counter below the period. It runs while the cursor is hidden
// too, and is the place where a new x or y reaches the sprite.
void CursorTask(SysTask *, void *param) {
  StarterCursor *c = (StarterCursor *)param;
  c->offset = (FX_fx32)(((s64)FX_SinIdx((s32)((u32)c->counter * 0xFFFF / (u32)c->period)) * c->amplitude) / FX32_ONE);
  c->counter = (c->counter + 1) % c->period;
  c->shownY = c->y + c->offset;
  if (c->sprite) {
    const VEC_Vec at = {c->x, c->shownY, c->z};
    Sprite_SetPosition(c->sprite, &at);
  }
}

void SetupOAM() {
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, HEAP_STARTER);
  const CharTransferTemplate chars = {32, 0x14000, 0x4000, HEAP_STARTER};
  CharTransfer_InitWithVramModes(&chars, 0x200010, 0x10);
  PlttTransfer_Init(32, HEAP_STARTER);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
}

// The index is the resource type, and the cursor's resources keep the same order: 0 tiles, 1
// palette, 2 cells, 3 animation.
void MakeSpriteDisplay(ChooseStarterApp *app) {
  app->spriteList = SpriteList_InitRendering(2, &app->renderer, HEAP_STARTER);
  for (u32 type = 0; type < 4; type++) app->spriteResources[type] = SpriteResourceCollection_New(2, type, HEAP_STARTER);
}

// The cursor's four resources, each under its member's number.
void MakeCursorOAM(ChooseStarterApp *app) {
  SpriteResource **r = app->cursor.resources;
  r[0] = SpriteResourceCollection_AddTiles(app->spriteResources[0], STARTER_ARCHIVE, 10, FALSE, 10,
                                           G2D_VRAM_TYPE_2DMAIN, HEAP_STARTER);
  r[1] = SpriteResourceCollection_AddPalette(app->spriteResources[1], STARTER_ARCHIVE, 11, FALSE, 11,
                                             G2D_VRAM_TYPE_2DMAIN, 1, HEAP_STARTER);
  r[2] = SpriteResourceCollection_Add(app->spriteResources[2], STARTER_ARCHIVE, 12, FALSE, 12, SPRITE_RESOURCE_CELL,
                                      HEAP_STARTER);
  r[3] = SpriteResourceCollection_Add(app->spriteResources[3], STARTER_ARCHIVE, 13, FALSE, 13, SPRITE_RESOURCE_ANIM,
                                      HEAP_STARTER);
  // The main screen's 0x14000 bytes are all the sprite memory E and F give:
  // the tiles take their place from the managed range.
  if (r[0]) SpriteTransfer_RequestCharAtEnd(r[0]);
  if (r[1]) SpriteTransfer_RequestPlttWholeRange(r[1]);
}

// The numbers 10 to 13 in the header must be those MakeCursorOAM registered, as they name the
// resources in the collections. The sprite starts hidden at the origin; CursorTask places it and
// ShowCursor reveals it.
void AttachCursorCellActor(ChooseStarterApp *app) {
  for (SpriteResource *r : app->cursor.resources)
    if (!r) return;  // no cursor without its four resources
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, 10, 11, 12, 13, -1, -1, FALSE, 0, app->spriteResources[0],
                             app->spriteResources[1], app->spriteResources[2], app->spriteResources[3], nullptr,
                             nullptr);
  const SpriteSetup setup = {app->spriteList, &header, {0, 0, 0}, 32, G2D_VRAM_TYPE_2DMAIN, HEAP_STARTER};
  app->cursor.sprite = SpriteList_Add(&setup);
  if (app->cursor.sprite) Sprite_SetDrawFlag(app->cursor.sprite, FALSE);
}

// Every failure returns with previewWindow still null. ApplyPreview and ShowPreviewWindow test for
// that, so the creature then grows without a window behind it. The two files stay in the record
// for FreePreviewWindow.
void MakePreviewWindow(ChooseStarterApp *app) {
  const SoftwareSpriteManagerTemplate manager = {1, 1, 1, HEAP_STARTER};
  app->softwareSprites = SoftwareSpriteManager_New(&manager);
  G2dCharacterData *chars = nullptr;
  G2dPaletteData *palette = nullptr;
  app->previewCharFile = Graphics_GetCharData(STARTER_ARCHIVE, 14, FALSE, &chars, HEAP_STARTER);
  app->previewPaletteFile = Graphics_GetPlttData(STARTER_ARCHIVE, 15, &palette, HEAP_STARTER);
  if (!app->softwareSprites || !chars || !palette) return;  // no window to show
  const SoftwareSpriteCharsTemplate c = {app->softwareSprites, chars};
  app->previewChars = SoftwareSprite_LoadChars(&c);
  const SoftwareSpritePaletteTemplate p = {app->softwareSprites, palette, 1};
  app->previewPalette = SoftwareSprite_LoadPalette(&p);
  if (!app->previewChars || !app->previewPalette) return;
  const SoftwareSpriteTemplate t = {app->softwareSprites, app->previewChars, app->previewPalette, 0, 0, 0, 31, 1022, 0};
  app->previewWindow = SoftwareSprite_Load(&t);
  if (!app->previewWindow) return;
  SoftwareSprite_SetVisible(app->previewWindow, FALSE);
  // The centre is the middle of the 128 by 128 picture, matching the 64 that ApplyPreview
  // subtracts, so scaling keeps the window around the same point.
  SoftwareSprite_SetCenter(app->previewWindow, 64, 64);
}

// The manager goes before the two files its characters and palette were loaded from. The window,
// characters and palette came from the manager, so their pointers are just dropped.
void FreePreviewWindow(ChooseStarterApp *app) {
  if (app->softwareSprites) SoftwareSpriteManager_Free(app->softwareSprites);
  app->softwareSprites = nullptr;
  app->previewWindow = nullptr, app->previewChars = nullptr, app->previewPalette = nullptr;
  if (app->previewCharFile) Heap_Free(app->previewCharFile);
  if (app->previewPaletteFile) Heap_Free(app->previewPaletteFile);
  app->previewCharFile = app->previewPaletteFile = nullptr;
}

// Goes from user to used: the sprite, then the video memory held for tiles and palette, then the
// resources. The cursor's task may still exist here; with the sprite pointer null it only counts
// on.
void FreeCursor(ChooseStarterApp *app) {
  StarterCursor *c = &app->cursor;
  if (c->sprite) Sprite_Delete(c->sprite), c->sprite = nullptr;
  if (c->resources[0]) SpriteTransfer_ResetCharTransfer(c->resources[0]);
  if (c->resources[1]) SpriteTransfer_ResetPlttTransfer(c->resources[1]);
  for (u32 type = 0; type < 4; type++) {
    if (c->resources[type]) SpriteResourceCollection_Remove(app->spriteResources[type], c->resources[type]);
    c->resources[type] = nullptr;
  }
}

// Handed to G3DPipeline_InitEx as its setup function.
void Setup3D() {
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(TRUE);
  // The hardware picks one of eight edge colours by polygon ID; equal entries give all models the
  // same outline.
  static const GXRgb kEdges[8] = {EDGE_COLOR, EDGE_COLOR, EDGE_COLOR, EDGE_COLOR,
                                  EDGE_COLOR, EDGE_COLOR, EDGE_COLOR, EDGE_COLOR};
  G3X_SetEdgeColorTable(kEdges);
  // Alpha 0 leaves the cleared 3D picture transparent, so what lies behind it shows where no model
  // is drawn.
  G3X_SetClearColor(0x43FF, 0, 0x7FFF, 63, FALSE);
  G3_SwapBuffers(0, 1);
  G3_ViewPort(0, 0, 255, 191);
}

// The window is 23 by 4 tiles and takes 92 tiles from 31, that is 31 to 122, well below the box
// graphics at 512. Its palette number 2 matches the load at byte 64, since each palette of 16
// colours takes 32 bytes.
void MakeMessageWindow(ChooseStarterApp *app) {
  Window_Add(app->bgConfig, &app->messageWindow, MSG_LAYER, 4, 19, 23, 4, 2, 31);
  Window_FillRectWithColor(&app->messageWindow, 15, 0, 0, 23 * 8, 4 * 8);
  LoadMessageBoxGraphics(app->bgConfig, MSG_LAYER, MESSAGE_BOX_TILE, 0, app->frameStyle, HEAP_STARTER);
  Graphics_LoadPalette(STARTER_ARCHIVE, 16, PAL_LOAD_MAIN_BG, 64, 32, HEAP_STARTER);
  Window_DrawMessageBoxWithScrollCursor(&app->messageWindow, FALSE, MESSAGE_BOX_TILE, 0);
}

// Each window takes 11 * 4 = 44 tiles, so the starts 1, 65 and 129 leave gaps between them and
// keep tile 0, which was cleared, out of use. Palette 5 is the one loaded at byte 160.
void MakeSubplaneWindows(ChooseStarterApp *app) {
  static const u8 kPlaces[3][2] = {{12, 4}, {4, 14}, {20, 13}};
  static const u16 kTiles[3] = {1, 65, 129};
  Graphics_LoadPalette(STARTER_ARCHIVE, 17, PAL_LOAD_MAIN_BG, 160, 32, HEAP_STARTER);
  for (u32 i = 0; i < 3; i++) {
    Window_Add(app->bgConfig, &app->subplaneWindows[i], SUBPLANE_LAYER, kPlaces[i][0], kPlaces[i][1], 11, 4, 5,
               kTiles[i]);
    SetSubplaneWindowText(app, i);
  }
}

// Creates all three creatures ahead of time, hidden, so that ShowPreviewWindow has only to reveal
// the chosen one. They stand at (128, 96), the end of the preview's way, until ApplyPreview moves
// them.
void MakeVoskelSprites(ChooseStarterApp *app) {
  app->spriteManager = VoskelSpriteManager_New(HEAP_STARTER);
  const GfdTexKey tex = QVS_GfdAllocTexVram(0x8000, FALSE, 0);
  const GfdPlttKey pltt = QVS_GfdAllocPlttVram(128, FALSE, 0);
  VoskelSpriteManager_SetCharBaseAddrAndSize(app->spriteManager, QVS_GfdGetTexKeyAddr(tex), QVS_GfdGetTexKeySize(tex));
  VoskelSpriteManager_SetPlttBaseAddrAndSize(app->spriteManager, QVS_GfdGetPlttKeyAddr(pltt), 128);
  for (u32 i = 0; i < STARTER_COUNT; i++) {
    const u16 species = (u16)GetSelectedSpecies(i);
    VoskelSpriteTemplate t;
    BuildVoskelSpriteTemplate(&t, species, Voskel_GetGenderOf(species, 0), 2, 0, 0, 0);
    app->creatures[i] = VoskelSpriteManager_CreateSprite(app->spriteManager, &t, 128, 96, 1023, 0, nullptr, nullptr);
    VoskelSprite_SetAttribute(app->creatures[i], VOSKEL_SPRITE_ATTR_HIDE, 1);
  }
}

// The two tables run in the order of the STARTER_MODEL numbers; -1 marks a model without
// animation. The archive is open only while loading.
void Make3DGraphics(ChooseStarterApp *app) {
  static const s32 kModelMembers[STARTER_MODEL_COUNT] = {1, 8, 3, 5, 7, 9};
  static const s32 kAnimMembers[STARTER_MODEL_COUNT] = {0, -1, 2, 4, 6, -1};
  VARC *archive = VARC_ctor(STARTER_ARCHIVE, HEAP_STARTER);
  for (u32 i = 0; i < STARTER_MODEL_COUNT; i++)
    InitModel(&app->models[i], archive, (u32)kModelMembers[i], kAnimMembers[i], &app->allocator);
  VARC_dtor(archive);
}

// These values must match the start of StartCameraMovement, or the camera would jump on its first
// frame: 0xEAAB is -5461 as a u16, and the distance is 0x12C000 in both.
void MakeCamera(ChooseStarterApp *app) {
  app->camera = Camera_Alloc(HEAP_STARTER);
  app->cameraTarget = {0, 0, 0};
  const CameraAngle angle = {0xEAAB, 0, 0, 0};
  Camera_InitWithTarget(&app->cameraTarget, 0x12C000, &angle, 0x0FA4, 0, TRUE, app->camera);
  const VEC_Vec up = {0, FX32_ONE, 0};
  Camera_SetUp(&up, app->camera);
  Camera_SetAsActive(app->camera);
}

// Both tables are indexed by the choice and run from left to right, which is why Left lowers the
// choice. The balls are in scene units, the cursors in screen pixels.
void MakeSelectionMatrices(ChooseStarterApp *app) {
  static const s32 kBalls[3][3] = {{-44, -4, 32}, {0, -4, 62}, {38, -4, 26}};
  static const s32 kCursors[3][2] = {{78, 55}, {130, 82}, {172, 50}};
  std::memcpy(app->ballPositions, kBalls, sizeof(kBalls));
  std::memcpy(app->cursorPositions, kCursors, sizeof(kCursors));
}

// Only the opening model and the base are visible at first; UpdateGraphics shows the others when
// the opening ends. The base is widened 3.5 times in x and z but keeps its height.
void SetSelectionMatrixObjects(ChooseStarterApp *app) {
  StarterModel *m = app->models;
  m[STARTER_MODEL_OPENING].visible = TRUE;
  for (u32 b = 0; b < 3; b++) {
    StarterModel *ball = &m[STARTER_MODEL_BALL0 + b];
    ball->position = {Units(app->ballPositions[b][0]), Units(app->ballPositions[b][1]),
                      Units(app->ballPositions[b][2])};
  }
  StarterModel *base = &m[STARTER_MODEL_BASE];
  base->visible = TRUE;
  base->position = {0, Units(-28), Units(40)};
  base->scale = {(FX_fx32)(3.5 * FX32_ONE), FX32_ONE, (FX_fx32)(3.5 * FX32_ONE)};
  base->rotation[1] = 0x7FFF;
}

void StartCursorMovement(ChooseStarterApp *app) {
  StarterCursor *c = &app->cursor;
  c->amplitude = 0x8000;
  c->period = 32;
  c->counter = 0;
  c->task = SysTask_Start(CursorTask, c, 0);
}

}  // namespace

// steps must not be 0, because StarterMovement_Advance divides by it.
void StarterMovement_Init(StarterMovement *m, s32 start, s32 end, s32 steps) {
  m->current = start;
  m->start = start;
  m->delta = end - start;
  m->steps = steps;
}

// Computes the value afresh from the start, so rounding doesn't add up. n isn't clamped: with
// start 1638, delta 2458 and 10 steps, n = 5 gives 2867 and n = -2 gives 1147, below the start.
// The answer is TRUE from n = steps on, with current exactly at the end when n equals steps.
BOOL StarterMovement_Advance(StarterMovement *m, s32 n) {
  m->current = m->start + (s32)((s64)m->delta * n / m->steps);
  return n >= m->steps;
}

// The order matters: the banks come before anything is loaded into video memory, the background
// configuration before the windows, the sprite lists before the cursor, and the models and
// positions before SetSelectionMatrixObjects fills them in.
void ChooseStarter_SetupGraphics(ChooseStarterApp *app) {
  const GXBanks banks = {GX_VRAM_B,    GX_VRAM_NONE, GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_E | GX_VRAM_F,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_A,    GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  SetupOAM();
  app->pipeline = G3DPipeline_InitEx(HEAP_STARTER, 0, 1, 0, 4, Setup3D);
  app->bgConfig = BgConfig_New(HEAP_STARTER);
  const GraphicsModes modes = {1, 0, 1, 1};
  SetAllGraphicsModes(&modes);
  Bg_SetPriority(0, 1);
  // Layer 0 belongs to the 3D picture, so the three templates go to layers 1 to 3.
  for (u8 i = 0; i < 3; i++) {
    Bg_InitFromTemplate(app->bgConfig, (u8)(1 + i), &sStarterLayers[i], BG_KIND_TEXT);
    Bg_ClearTilesRange((u8)(1 + i), 32, 0, HEAP_STARTER);
    Bg_ClearTilemap(app->bgConfig, (u8)(1 + i));
  }
  GXLayers_EngineAToggleLayers(1, TRUE);
  // The numbers here are plane bits, so 2 is layer 1, the message layer. It stays off through the
  // opening until Choosing turns it on with the camera movement.
  GXLayers_EngineAToggleLayers(2, FALSE);
  MakeMessageWindow(app);
  LoadStandardWindowGraphics(app->bgConfig, MSG_LAYER, WINDOW_TILE, 1, 0, HEAP_STARTER);
  // Byte 96 is palette 3, between the message box's palette 2 and the subplane windows' palette 5.
  Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 96, HEAP_STARTER);
  MakeSubplaneWindows(app);
  MakeVoskelSprites(app);
  MakeSpriteDisplay(app);
  Make3DGraphics(app);
  MakeCamera(app);
  MakeSelectionMatrices(app);
  SetSelectionMatrixObjects(app);
  MakeCursorOAM(app);
  AttachCursorCellActor(app);
  StartCursorMovement(app);
  MakePreviewWindow(app);
  app->windowMovement.app = app;
}

// Stops the movements before the sprites, window and camera they write to are released. Windows
// and tilemaps go before the background configuration they belong to, and the cursor before the
// sprite list and collections.
void ChooseStarter_FreeGraphics(ChooseStarterApp *app) {
  for (StarterPreviewMovement *p : {&app->windowMovement, &app->creatureMovement})
    if (p->task) SysTask_Done(p->task), p->task = nullptr;
  if (app->cameraMovement.task) SysTask_Done(app->cameraMovement.task), app->cameraMovement.task = nullptr;
  FreePreviewWindow(app);
  FreeCursor(app);
  if (app->cursor.task) SysTask_Done(app->cursor.task), app->cursor.task = nullptr;
  Camera_Delete(app->camera);
  for (StarterModel &m : app->models) FreeModel(&m, &app->allocator);
  SpriteList_Delete(app->spriteList);
  for (SpriteResourceCollection *&c : app->spriteResources) SpriteResourceCollection_Delete(c), c = nullptr;
  VoskelSpriteManager_Free(app->spriteManager);
  // Still set only if the scene ends while a prompt is printing.
  if (app->message) String_Free(app->message), app->message = nullptr;
  Window_Remove(&app->messageWindow);
  for (Window &w : app->subplaneWindows) Window_Remove(&w);
  for (u8 layer = 1; layer <= 3; layer++) Bg_FreeTilemapBuffer(app->bgConfig, layer);
  Heap_Free(app->bgConfig);
  G3DPipelineBuffers_Free(app->pipeline);
  RenderOam_Free();
  CharTransfer_Free();
  PlttTransfer_Free();
  QVS_GfdResetFrmTexVramState();
  QVS_GfdResetFrmPlttVramState();
}

// Brings the camera from 300 units to 200 and the target's z from 0 to 36. finished is reset here
// and set again by CameraTask on its last frame.
void StartCameraMovement(ChooseStarterApp *app) {
  StarterCameraMovement *c = &app->cameraMovement;
  if (c->task) ErrorHandling_AssertFail();
  c->app = app;
  StarterMovement_Init(&c->angle, -5461, -9102, STARTER_MOVEMENT_STEPS);
  StarterMovement_Init(&c->distance, 0x12C000, 0xC8000, STARTER_MOVEMENT_STEPS);
  StarterMovement_Init(&c->targetZ, 0, 0x24000, STARTER_MOVEMENT_STEPS);
  c->frame = 0;
  c->finished = FALSE;
  c->task = SysTask_Start(CameraTask, c, 0);
}

BOOL HasCameraMovementFinished(const ChooseStarterApp *app) { return app->cameraMovement.finished; }

// Both movements start in the same frame with the same steps, so they stay together and the
// window's end stands for the creature's as well.
void StartPreviewWindowAndGraphicsMovements(ChooseStarterApp *app) {
  StartPreview(app, &app->windowMovement, nullptr, app->previewWindow);
  StartPreview(app, &app->creatureMovement, app->creatures[app->choice], nullptr);
}

void StartOtherPreviewWindowAndGraphicsMovements(ChooseStarterApp *app) {
  StartPreviewBack(&app->windowMovement);
  StartPreviewBack(&app->creatureMovement);
}

BOOL HasAppPreviewWindowMovementFinished(const ChooseStarterApp *app) { return app->windowMovement.task == nullptr; }

// Sets only the resting place; CursorTask adds the swing and moves the sprite on its next run.
void UpdateCursorPosition(ChooseStarterApp *app) {
  app->cursor.x = Units(app->cursorPositions[app->choice][0]);
  app->cursor.y = Units(app->cursorPositions[app->choice][1]);
}

void ShowCursor(ChooseStarterApp *app, BOOL show) {
  app->cursor.shown = show;
  if (app->cursor.sprite) Sprite_SetDrawFlag(app->cursor.sprite, (u8)show);
}

// Acts on the creature of the current choice, so showing and hiding must happen with the same
// choice, or the earlier creature would stay visible.
void ShowPreviewWindow(ChooseStarterApp *app, BOOL show) {
  app->previewShown = show;
  if (app->previewWindow) SoftwareSprite_SetVisible(app->previewWindow, (u32)show);
  VoskelSprite *sprite = app->creatures[app->choice];
  if (sprite) VoskelSprite_SetAttribute(sprite, VOSKEL_SPRITE_ATTR_HIDE, show ? 0 : 1);
}

// The chosen ball plays in a loop, and the others are set back to frame 0 on every call. With a
// count of 30 frames, frame 29 is followed by (29 + 1) % 30 = 0. The test for count > 0 also
// guards the modulo.
void UpdateSelectedVoskballAnimation(ChooseStarterApp *app) {
  for (u32 b = 0; b < 3; b++) {
    StarterModel *ball = &app->models[STARTER_MODEL_BALL0 + b];
    const FX_fx32 count = AnimFrameCount(ball);
    if (b == app->choice && count > 0)
      SetAnimFrame(ball, (ball->frame + FX32_ONE) % count);
    else
      SetAnimFrame(ball, 0);
  }
}

// Returns TRUE once the last frame is reached, after setting the frame to the count itself.
// Without an animation the count is 0, so the first call already returns TRUE.
BOOL Advance3DGraphicsAnimationIfNotLastFrame(ChooseStarterApp *app) {
  StarterModel *m = &app->models[STARTER_MODEL_OPENING];
  const FX_fx32 count = AnimFrameCount(m);
  const FX_fx32 next = m->frame + FX32_ONE;
  if (next >= count) {
    SetAnimFrame(m, count);
    return TRUE;
  }
  SetAnimFrame(m, next);
  return FALSE;
}

void ShowModel(ChooseStarterApp *app, u32 model, BOOL show) { app->models[model].visible = show; }

// Starts a prompt at the player's text speed and returns the printer's number. The string stays in
// app->message, and the caller must free it after the printer ends; a second call before that
// would lose the first string.
u8 PrintMessageToWindow(ChooseStarterApp *app, u32 entry) {
  app->message = MessageBank_GetNewStringFromVARC(26, STARTER_MESSAGE_BANK, entry, HEAP_STARTER);
  Window_FillRectWithColor(&app->messageWindow, 15, 0, 0, 23 * 8, 4 * 8);
  const u8 id =
      Text_AddPrinterWithParamsAndColor(&app->messageWindow, 1, app->message, 0, 0, app->textSpeed, 0x1020F, nullptr);
  Window_DrawMessageBoxWithScrollCursor(&app->messageWindow, FALSE, MESSAGE_BOX_TILE, 0);
  return id;
}

// Prints the whole text within the call, so the string can be freed here and app->message stays
// untouched.
void SetMessageWindowText(ChooseStarterApp *app, u32 entry) {
  String *s = MessageBank_GetNewStringFromVARC(26, STARTER_MESSAGE_BANK, entry, HEAP_STARTER);
  Window_FillRectWithColor(&app->messageWindow, 15, 0, 0, 23 * 8, 4 * 8);
  Text_AddPrinterWithParamsAndColor(&app->messageWindow, 1, s, 0, 0, TEXT_SPEED_AT_ONCE, 0x1020F, nullptr);
  Window_DrawMessageBoxWithScrollCursor(&app->messageWindow, FALSE, MESSAGE_BOX_TILE, 0);
  String_Free(s);
}

// Windows 0 to 2 use entries 4 to 6. The fill colour 10 is again the low byte of the text colour,
// 0x1020A.
void SetSubplaneWindowText(ChooseStarterApp *app, u32 window) {
  Window *w = &app->subplaneWindows[window];
  String *s = MessageBank_GetNewStringFromVARC(26, STARTER_MESSAGE_BANK, 4 + window, HEAP_STARTER);
  Window_FillRectWithColor(w, 10, 0, 0, 11 * 8, 4 * 8);
  Text_AddPrinterWithParamsAndColor(w, 0, s, 1, 0, TEXT_SPEED_AT_ONCE, 0x1020A, nullptr);
  Window_CopyToVRAM(w);
  String_Free(s);
}

// Clears the picture but keeps the window, so SetSubplaneWindowText can draw it again after a no.
void DeleteSubplaneWindow(ChooseStarterApp *app) {
  Window_ClearAndCopyToVRAM(&app->subplaneWindows[app->subplaneToClear]);
}

// The preview is drawn before the camera's view matrix is computed, because its positions are
// screen pixels; the models follow under the camera. Each part has its own push and pop, so
// neither leaves its matrix to the other. The buffers are swapped only after both.
void DrawScene(ChooseStarterApp *app) {
  G3_ResetG3X();
  G3_PushMtx();
  VoskelSpriteManager_DrawSprites(app->spriteManager);
  if (app->softwareSprites) SoftwareSpriteManager_DrawVisible(app->softwareSprites);
  G3_PopMtx(1);
  G3_PushMtx();
  Camera_ComputeViewMatrix();
  QVS_G3dGlbLightVector(0, 0, -FX16_ONE, 0);
  QVS_G3dGlbLightColor(0, 0x7FFF);
  QVS_G3dGlbMaterialColorDiffAmb(0x7FFF, 0x7FFF, FALSE);
  QVS_G3dGlbMaterialColorSpecEmi(0x7FFF, 0x7FFF, FALSE);
  for (StarterModel &m : app->models) {
    // A model that failed to load is skipped, just like a hidden one.
    if (!m.visible || !m.model.model) continue;
    MTX_Mtx33 rotation;
    MTX_Rot33Angles(&rotation, m.rotation[0], m.rotation[1], m.rotation[2]);
    Easy3D_DrawRenderObj(&m.object.renderObj, &m.position, &rotation, &m.scale);
  }
  G3_PopMtx(1);
  G3_RequestSwapBuffers(0, 0);
  SpriteList_Update(app->spriteList);
}

// Runs at vertical blank, when video memory can be written without disturbing the picture, and
// sends what the frame prepared.
void ChooseStarterAppMainCallback(void *data) {
  ChooseStarterApp *app = (ChooseStarterApp *)data;
  RenderOam_Transfer();
  Bg_RunScheduledUpdates(app->bgConfig);
  VoskelSpriteManager_UpdateCharAndPltt(app->spriteManager);
  VramTransfer_Process();
}

}  // namespace QZ_NS
