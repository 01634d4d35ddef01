// The berry tag: the card of one berry, its picture cross-fading as the
// player steps through the bag's berries, and its five flavours as a
// translucent 3D graph that morphs from one berry's shape to the next.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"
#include "os/os_irq.h"

#include "f/app_util.h"
#include "f/berry_tag.h"
#include "f/bg_config.h"
#include "f/camera.h"
#include "f/easy3d.h"
#include "f/font.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/varc.h"

#include "host/asset.h"

namespace QZ_NS {

QZ_MACHDATA ApplicationManagerTemplate gBerryTagAppTemplate = {BerryTag_Init, BerryTag_Main, BerryTag_Exit, 0};
QZ_ASSET(QZ_GAME_CODE, "berry_tag_gBerryTagAppTemplate", gBerryTagAppTemplate, "ptr*3,u32")

// Filled from the ROM: each graph corner's bounds, the twelve windows, the
// modes and layers 1-3, and the camera's place.
QZ_MACHDATA static BerryTagBounds sGraphRectBounds[BERRY_TAG_CORNERS];
QZ_ASSET(QZ_GAME_CODE, "berry_tag_sGraphRectBounds", sGraphRectBounds, "s16*9")
QZ_MACHDATA static WindowTemplate sWindowTemplates[BERRY_TAG_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "berry_tag_sWindowTemplates", sWindowTemplates, "u8*6,u16")
QZ_MACHDATA static GraphicsModes sBerryTagGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "berry_tag_sBerryTagGraphicsModes", sBerryTagGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sBerryTagLayers[3];
QZ_ASSET(QZ_GAME_CODE, "berry_tag_sBerryTagLayers", sBerryTagLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VEC_Vec sCameraPosition;
QZ_ASSET(QZ_GAME_CODE, "berry_tag_sCameraPosition", sCameraPosition, "s32*3")

namespace {

// The text colours pack three values, 16, 8 and 0 bits up. The lowest matches the value its window
// is filled with, 4 for the title and 0 elsewhere, so the letters' background does not show. The
// plane values are bits and may be joined.
enum : u32 {
  GRAPHICS_ARCHIVE = 53,
  MESSAGE_ARCHIVE = 26,
  TAG_BANK = 398,
  PICTURE_LAYER = 1,
  PICTURE_PALETTE = 3,
  FIRST_FLAVOUR = 5,
  CENTRE = 0xFF,
  MSG_TITLE = 0,
  MSG_NUMBER = 6,
  MSG_SIZE_LABEL = 8,
  MSG_SIZE = 9,
  MSG_FIRMNESS_LABEL = 10,
  MAX_FIRMNESS = 5,
  COLOUR_TEXT = 15 << 16 | 2 << 8 | 0,
  COLOUR_TITLE = 1 << 16 | 2 << 8 | 4,
  COLOUR_DESCRIPTION = 1 << 16 | 2 << 8 | 0,
  GRAPH_COLOUR = 8 | 31 << 5 | 15 << 10,
  GRAPH_ALPHA = 24,
  GX_QUADS = 1,
  PLANE_BG0 = 1,
  PLANE_BG1 = 2,
  PLANE_BG2 = 4,
  PLANE_BG3 = 8,
  PLANE_OBJ = 16,
  MTX_PROJECTION = 0,
  MTX_POSITION_VECTOR = 2,
};

// Each corner's flavour (attribute 5 + n), or the centre.
constexpr u8 kCornerFlavours[BERRY_TAG_CORNERS] = {0, 1, 2, CENTRE, 4, 0, CENTRE, 3,
                                                   4, CENTRE, 2, 3, CENTRE, 1, 2, 3};

BerryTag *Tag(ApplicationManager *manager) { return (BerryTag *)ApplicationManager_Data(manager); }

// Scheduled layer updates are made here, while the screen is not being drawn. The flag then lets a
// thread waiting for the V-blank go on.
void VBlank(void *data) {
  Bg_RunScheduledUpdates(((BerryTag *)data)->bgConfig);
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

void InitG3() { Easy3D_Start(0, 0); }

// The berry's picture: its tiles into layer 1 from tile 1, its palette
// into background palette 3.
void LoadPicture(BerryTag *tag, VARC *archive) {
  // A berry's number, from 0, picks both members of the archive: berry 0 has its tiles in 6 and
  // its palette in 70.
  const u32 berry = tag->args->shownFirst;
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, berry + 6, tag->bgConfig, PICTURE_LAYER, 1, 0, FALSE,
                                           HEAP_BERRY_TAG);
  Graphics_LoadPaletteFromOpenVARC(archive, berry + 70, PAL_LOAD_MAIN_BG, PICTURE_PALETTE * 32, 32, HEAP_BERRY_TAG);
}

void SetUpGraphics(BerryTag *tag, VARC *archive) {
  const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  SetAllGraphicsModes(&sBerryTagGraphicsModes);
  InitG3();
  // Layer 0 is left out because the 3D graph is shown through it.
  for (u8 layer = 1; layer <= 3; layer++)
    Bg_InitFromTemplate(tag->bgConfig, layer, &sBerryTagLayers[layer - 1], BG_KIND_TEXT);
  Bg_ClearTilemap(tag->bgConfig, PICTURE_LAYER);
  Bg_ScheduleScroll(tag->bgConfig, 2, BG_OP_SET_Y, 8);
  // Clears 32 bytes, which is tile 0, the tile that the cleared map points to. The picture is
  // loaded from tile 1 on, so the space around it stays empty.
  Bg_ClearTilesRange(PICTURE_LAYER, 32, 0, HEAP_BERRY_TAG);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 2, tag->bgConfig, 2, 0, 0, FALSE, HEAP_BERRY_TAG);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 0, tag->bgConfig, 2, 0, 0, FALSE, HEAP_BERRY_TAG);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 1, tag->bgConfig, 3, 0, 0, FALSE, HEAP_BERRY_TAG);
  Graphics_LoadPaletteFromOpenVARC(archive, 3, PAL_LOAD_MAIN_BG, 0, 0, HEAP_BERRY_TAG);
  // The picture's 8 x 8 tiles at tile (2, 5) of layer 1.
  u16 *map = (u16 *)Bg_GetTilemapBuffer(tag->bgConfig, PICTURE_LAYER);
  // Each entry holds palette 3 in its top four bits and a tile number from 1 in the low ones. The
  // first, 0x3001, goes to 5 * 32 + 2 = 162, and the last, 0x3040, to row 12, column 9. The map
  // stays the same for every berry, as just the tiles and palette are replaced.
  if (map)
    for (u32 i = 0; i < 64; i++) map[(5 + i / 8) * 32 + 2 + i % 8] = (u16)(0x3001 + i);
  Bg_CopyTilemapBufferToVRAM(tag->bgConfig, PICTURE_LAYER);
  Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 15 * 32, HEAP_BERRY_TAG);
  G2_SetBlendAlpha(PLANE_BG0, 14, 23, 8);
}

Window *Win(BerryTag *tag, u32 i) { return &tag->windows[i]; }

void PrintAt(Window *w, const String *s, u32 x, u32 y, u32 colour) {
  Text_AddPrinterWithParamsAndColor(w, 0, s, x, y, TEXT_SPEED_INSTANT, colour, nullptr);
}

void PrintCentred(BerryTag *tag, u32 window, u32 message) {
  Window *w = Win(tag, window);
  String *s = MessageLoader_GetNewString(tag->messages, message);
  if (!s) return;
  const u32 width = Window_GetWidth(w) * 8u, text = Font_CalcStringWidth(0, s, 0);
  // Text wider than the window starts at 0, since the unsigned subtraction would wrap. In a window
  // 80 pixels wide, text of 50 starts at 15.
  PrintAt(w, s, text < width ? (width - text) / 2 : 0, 0, COLOUR_TEXT);
  String_Free(s);
}

// A message with its numbers set, printed at (x, y).
void PrintFormatted(BerryTag *tag, Window *w, u32 message, u32 x, u32 colour) {
  // The caller must have set the template's numbers first. If either string could not be made,
  // nothing is printed and the other is still freed.
  String *src = MessageLoader_GetNewString(tag->messages, message);
  String *out = String_Init(64, HEAP_BERRY_TAG);
  if (src && out) {
    StringTemplate_Format(tag->strTemplate, out, src);
    PrintAt(w, out, x, 0, colour);
  }
  if (src) String_Free(src);
  if (out) String_Free(out);
}

// Takes over the string and frees it after printing, so a freshly made one can be passed straight
// in. Null prints nothing.
void PrintOwned(Window *w, String *s, u32 x, u32 colour) {
  if (!s) return;
  PrintAt(w, s, x, 0, colour);
  String_Free(s);
}

// Frees the last berry's data before loading the next. The first call relies on berryData having
// been zeroed in BerryTag_Init.
void LoadBerry(BerryTag *tag) {
  if (tag->berryData) Heap_Free(tag->berryData);
  tag->berryData = BerryData_Load(tag->args->shownFirst, HEAP_BERRY_TAG);
}

// With no data loaded every attribute reads as 0, so the card can still be drawn.
u32 Attribute(const BerryTag *tag, u32 attribute) {
  return tag->berryData ? BerryData_GetAttribute(tag->berryData, attribute) : 0;
}

}  // namespace

// Divides the size by 25.4 and gives the result in tenths, rounded to the nearest. For size 100,
// 100000 / 254 = 393 hundredths, and (393 + 5) / 10 = 39, printed as 3 and 9.
u32 BerryTag_SizeTenths(u32 size) { return (size * 1000 / 254 + 5) / 10; }

// Each group fills its own windows before printing, so text from the last berry does not show
// through, and then schedules their copy. A group above 7 does nothing.
void BerryTag_PrintString(BerryTag *tag, u32 group) {
  const u32 berry = tag->args->shownFirst;
  switch (group) {
    case 0: {
      Window *w = Win(tag, 0);
      Window_FillTilemap(w, 4);
      String *s = MessageLoader_GetNewString(tag->messages, MSG_TITLE);
      if (s) {
        // The title is centred here because PrintCentred has the plain text colour built in.
        const u32 width = Window_GetWidth(w) * 8u, text = Font_CalcStringWidth(0, s, 0);
        PrintAt(w, s, text < width ? (width - text) / 2 : 0, 0, COLOUR_TITLE);
        String_Free(s);
      }
      Window_ScheduleCopyToVRAM(w);
      break;
    }
    case 1:
      Window_FillTilemap(Win(tag, 2), 0);
      PrintCentred(tag, 2, 1);
      Window_ScheduleCopyToVRAM(Win(tag, 2));
      break;
    case 2: {
      Window *w = Win(tag, 1);
      Window_FillTilemap(w, 0);
      if (tag->specialChars) FontSpecialChars_DrawPartyScreenLevelText(tag->specialChars, 2, w, 0, 5);
      // Berries count from 0 inside the program but from 1 on the card.
      StringTemplate_SetNumber(tag->strTemplate, 0, (s32)(berry + 1), 2, 2, 1);
      PrintFormatted(tag, w, MSG_NUMBER, 16, COLOUR_TEXT);
      PrintOwned(w, BerryData_AllocAndGetName(berry, HEAP_BERRY_TAG), 40, COLOUR_TEXT);
      Window_ScheduleCopyToVRAM(w);
      break;
    }
    case 3:
      for (u32 w : {6u, 3u}) Window_FillTilemap(Win(tag, w), 0);
      PrintCentred(tag, 6, 5);
      PrintCentred(tag, 3, 2);
      for (u32 w : {6u, 3u}) Window_ScheduleCopyToVRAM(Win(tag, w));
      break;
    case 4:
      for (u32 w : {4u, 5u}) Window_FillTilemap(Win(tag, w), 0);
      PrintCentred(tag, 4, 3);
      PrintCentred(tag, 5, 4);
      for (u32 w : {4u, 5u}) Window_ScheduleCopyToVRAM(Win(tag, w));
      break;
    case 5: {
      for (u32 w : {7u, 8u}) Window_FillTilemap(Win(tag, w), 0);
      String *label = MessageLoader_GetNewString(tag->messages, MSG_SIZE_LABEL);
      PrintOwned(Win(tag, 7), label, 0, COLOUR_TEXT);
      const u32 t = BerryTag_SizeTenths(Attribute(tag, BERRY_ATTRIBUTE_SIZE));
      // Slot 0 also carries the berry's number in group 2, so each group has to set its numbers
      // just before it formats.
      StringTemplate_SetNumber(tag->strTemplate, 0, (s32)(t / 10), 2, 0, 1);
      StringTemplate_SetNumber(tag->strTemplate, 1, (s32)(t % 10), 1, 0, 1);
      PrintFormatted(tag, Win(tag, 8), MSG_SIZE, 0, COLOUR_TEXT);
      for (u32 w : {7u, 8u}) Window_ScheduleCopyToVRAM(Win(tag, w));
      break;
    }
    case 6: {
      for (u32 w : {9u, 10u}) Window_FillTilemap(Win(tag, w), 0);
      PrintOwned(Win(tag, 9), MessageLoader_GetNewString(tag->messages, MSG_FIRMNESS_LABEL), 0, COLOUR_TEXT);
      // Firmness 0 reads as 1; one past the five words reads as the last.
      u32 firmness = Attribute(tag, BERRY_ATTRIBUTE_FIRMNESS);
      if (firmness == 0) firmness = 1;
      if (firmness > MAX_FIRMNESS) firmness = MAX_FIRMNESS;
      // The words follow the label in the bank: firmness 3 takes message 10 + 3 = 13.
      PrintOwned(Win(tag, 10), MessageLoader_GetNewString(tag->messages, MSG_FIRMNESS_LABEL + firmness), 0,
                 COLOUR_TEXT);
      for (u32 w : {9u, 10u}) Window_ScheduleCopyToVRAM(Win(tag, w));
      break;
    }
    case 7:
      Window_FillTilemap(Win(tag, 11), 0);
      PrintOwned(Win(tag, 11), BerryData_AllocAndGetDescription(berry, HEAP_BERRY_TAG), 0, COLOUR_DESCRIPTION);
      Window_ScheduleCopyToVRAM(Win(tag, 11));
      break;
    default:
      break;
  }
}

void BerryTag_PrintStrings(BerryTag *tag) {
  for (u32 group = 0; group < 8; group++) BerryTag_PrintString(tag, group);
}

// Looks one way, step by step, for the next berry the bag holds. It does not wrap, and returns
// from itself when there is none, which HandleInput takes as no change. The index is signed so
// that going down can reach -1 and end the loop. direction must be 1 or -1, as 0 would stay on one
// berry.
u8 BerryTag_FindBerry(const BerryTagData *args, u8 from, s32 direction) {
  for (s32 b = (s32)from + direction; b >= 0 && b < (s32)ITEM_BERRY_COUNT; b += direction)
    if (BerryTagData_Contains(args, (u32)b)) return (u8)b;
  return from;
}

// Places a corner at base + value * step on each axis: base 100 with step 20 and value 10 gives
// 300. The value 255 takes the full position as it stands. Results are cut to 16 bits, so the
// bounds must keep them in range.
void BerryTag_SetVecFromValue(const BerryTagBounds *bounds, VEC_Fx16 *out, u32 value) {
  if (value == 255) {
    *out = bounds->full;
    return;
  }
  out->x = (FX_fx16)(bounds->base.x + (s32)value * bounds->step.x);
  out->y = (FX_fx16)(bounds->base.y + (s32)value * bounds->step.y);
  out->z = (FX_fx16)(bounds->base.z + (s32)value * bounds->step.z);
}

namespace {

// A quarter of d, rounded half away from zero in single precision.
FX_fx16 QuarterStep(s32 d) {
  const float q = (float)d * (1.0f / 4096.0f) * 0.25f * 4096.0f;
  // Half is added away from zero and the cast then cuts the fraction: 10 gives 2.5, then 3, and
  // -10 gives -3. Zero takes the minus side, but -0.5 is cut to 0.
  const float r = (float)d / 4096.0f / 4.0f > 0.0f ? q + 0.5f : q - 0.5f;
  return (FX_fx16)(s32)r;
}

}  // namespace

// The subtraction is done in 32 bits because two 16-bit corners can lie up to 65535 apart. A
// quarter of that fits in 16 bits again.
void BerryTag_SetVecDifference(const VEC_Fx16 *from, const VEC_Fx16 *to, VEC_Fx16 *out) {
  out->x = QuarterStep((s32)to->x - from->x);
  out->y = QuarterStep((s32)to->y - from->y);
  out->z = QuarterStep((s32)to->z - from->z);
}

// Sets where the graph is going and restarts the morph from where its corners are now. The berry's
// data must be loaded first, since the flavours are read from it. Centre corners use value 0,
// which is their base position.
void BerryTag_InitMaxAndDeltaRects(BerryTag *tag) {
  for (u32 i = 0; i < BERRY_TAG_CORNERS; i++) {
    const u8 f = kCornerFlavours[i];
    const u32 value = f == CENTRE ? 0 : Attribute(tag, FIRST_FLAVOUR + f);
    BerryTag_SetVecFromValue(&sGraphRectBounds[i], &tag->targets[i], value);
  }
  for (u32 i = 0; i < BERRY_TAG_CORNERS; i++)
    BerryTag_SetVecDifference(&tag->corners[i], &tag->targets[i], &tag->steps[i]);
  tag->stepCount = 0;
}

// Every four corners in a row make one quad, so the order of the corner table matters. The quads
// share polygon ID 18, so a pixel covered by two of them is blended once and the graph keeps an
// even tint.
void BerryTag_DrawGraph(const VEC_Fx16 *corners, u32 alpha) {
  G3_PolygonAttr(0, 0, 3, 18, alpha, 0);
  G3_Begin(GX_QUADS);
  for (u32 i = 0; i < BERRY_TAG_CORNERS; i++) {
    G3_Color(GRAPH_COLOUR);
    G3_Vtx(corners[i].x, corners[i].y, corners[i].z);
  }
  G3_End();
}

// Three calls add the quarter step and the fourth copies the target, which removes the rounding
// error. From 0 to 10 the step is 3, so the corner goes 3, 6, 9, 10. After that stepCount stays at
// 4 and calls do nothing until a new berry resets it.
void BerryTag_UpdateGraph(BerryTag *tag) {
  if (tag->stepCount == 4) return;
  for (u32 i = 0; i < BERRY_TAG_CORNERS; i++) {
    VEC_Fx16 &c = tag->corners[i];
    if (tag->stepCount == 3) {
      c = tag->targets[i];
    } else {
      c.x = (FX_fx16)(c.x + tag->steps[i].x);
      c.y = (FX_fx16)(c.y + tag->steps[i].y);
      c.z = (FX_fx16)(c.z + tag->steps[i].z);
    }
  }
  tag->stepCount++;
}

namespace {

void Update3DGfx(BerryTag *tag) {
  Easy3D_BeginCameraFrame();
  // The graph is drawn before it is moved on, so each new shape appears one frame later.
  BerryTag_DrawGraph(tag->corners, GRAPH_ALPHA);
  BerryTag_UpdateGraph(tag);
  G3_RequestSwapBuffers(1, 0);
}

// Runs while the picture is blended out, so the new tiles and palette are not seen going in. The
// data is loaded first because both the strings and the graph's targets read it.
void ChangeBerry(BerryTag *tag) {
  LoadBerry(tag);
  BerryTag_PrintStrings(tag);
  VARC *archive = VARC_ctor(GRAPHICS_ARCHIVE, HEAP_BERRY_TAG);
  LoadPicture(tag, archive);
  VARC_dtor(archive);
  BerryTag_InitMaxAndDeltaRects(tag);
  Bg_CopyTilemapBufferToVRAM(tag->bgConfig, PICTURE_LAYER);
}

// The bag's list follows the tag: the cursor moves inside rows 3-5 of the
// window, the list scrolls past them.
void MoveListUp(BerryTagData *a) {
  // Away from row 3, or with the list already at its top, the cursor itself moves, so near the
  // start it can reach rows 2 to 0. There is no check for row 0 at the top: the caller must have
  // found a berry above.
  if (a->cursorPos == 3 && a->scrollOffset != 0)
    a->scrollOffset--;
  else
    a->cursorPos--;
}

void MoveListDown(BerryTagData *a) {
  // Nine rows are in view, so a list of 20 stops scrolling at offset 11, where 11 + 9 is no longer
  // below 20. From there the cursor goes on down past row 5.
  if (a->cursorPos == 5 && a->scrollOffset + 9 < a->listLength)
    a->scrollOffset++;
  else
    a->cursorPos++;
}

int HandleInput(BerryTag *tag) {
  BerryTagData *a = tag->args;
  // Held keys are read, so keeping Up or Down pressed goes on to the next berry as soon as a
  // cross-fade ends. Up wins over Down, and while either is held B and the touch are not looked
  // at.
  const u32 held = gSystem.heldKeys;
  if (held & (PAD_KEY_UP | PAD_KEY_DOWN)) {
    const s32 direction = held & PAD_KEY_UP ? -1 : 1;
    const u8 b = BerryTag_FindBerry(a, a->shownFirst, direction);
    if (b == a->shownFirst) return BERRY_TAG_STATE_INPUT;
    // args belongs to the caller, so the berry and the list position written here are still there
    // for it after the tag closes.
    a->shownFirst = b;
    tag->blendPhase = 0;
    tag->blendLevel = 0;
    if (direction < 0)
      MoveListUp(a);
    else
      MoveListDown(a);
    return BERRY_TAG_STATE_CHANGE;
  }
  if ((gSystem.pressedKeys & PAD_BUTTON_B) || gSystem.touchPressed) {
    App_StartScreenFade(1, HEAP_BERRY_TAG);
    return BERRY_TAG_STATE_FADE_OUT;
  }
  return BERRY_TAG_STATE_INPUT;
}

// Runs for nine frames: the level climbs 4, 8, 12, 16, one frame changes the berry at 16, and it
// falls 12, 8, 4, 0. The graph's four morph steps start in the changing frame, so they are over
// before input is read again.
int CrossFade(BerryTag *tag) {
  int next = BERRY_TAG_STATE_CHANGE;
  switch (tag->blendPhase) {
    case 0:
      tag->blendLevel = (u8)(tag->blendLevel + 4);
      if (tag->blendLevel >= 16) tag->blendPhase = 1;
      break;
    case 1:
      ChangeBerry(tag);
      tag->blendPhase = 2;
      break;
    default:
      tag->blendLevel = (u8)(tag->blendLevel - 4);
      if (tag->blendLevel == 0) {
        tag->blendPhase = 0;
        next = BERRY_TAG_STATE_INPUT;
      }
      break;
  }
  // The two weights add up to 16, so the picture on layer 1 gives way to layer 2 without a change
  // in total brightness.
  G2_ChangeBlendAlpha(16 - tag->blendLevel, tag->blendLevel);
  return next;
}

}  // namespace

int BerryTag_Init(ApplicationManager *manager, int *) {
  GXLayers_ClearForApplication();
  G2_BlendNone();
  G2S_BlendNone();
  Heap_Create(3, HEAP_BERRY_TAG, 0x20000);
  BerryTag *tag = (BerryTag *)ApplicationManager_NewData(manager, sizeof(BerryTag), HEAP_BERRY_TAG);
  // Later steps count on these zeros: LoadBerry tests berryData, and the graph's corners all start
  // at the origin.
  std::memset(tag, 0, sizeof *tag);
  tag->args = (BerryTagData *)ApplicationManager_Args(manager);
  tag->bgConfig = BgConfig_New(HEAP_BERRY_TAG);
  // Has to come before the strings are printed and the graph's targets are set, as both read the
  // berry's attributes.
  LoadBerry(tag);
  App_StartScreenFade(0, HEAP_BERRY_TAG);
  VARC *archive = VARC_ctor(GRAPHICS_ARCHIVE, HEAP_BERRY_TAG);
  SetUpGraphics(tag, archive);
  tag->messages = MessageLoader_Init(0, MESSAGE_ARCHIVE, TAG_BANK, HEAP_BERRY_TAG);
  tag->specialChars = FontSpecialChars_Init(15, 2, 0, HEAP_BERRY_TAG);
  tag->strTemplate = StringTemplate_Default(HEAP_BERRY_TAG);
  SetAutorepeat(4, 8);
  EnableTouchPad();
  InitializeTouchPad(4);
  LoadPicture(tag, archive);
  // The windows, messages and string template must all exist before BerryTag_PrintStrings uses
  // them.
  for (u32 i = 0; i < BERRY_TAG_WINDOWS; i++)
    Window_AddFromTemplate(tag->bgConfig, &tag->windows[i], &sWindowTemplates[i]);
  BerryTag_PrintStrings(tag);
  tag->camera = Camera_Alloc(HEAP_BERRY_TAG);
  const CameraAngle angle = {0, 0, 0, 0};
  Camera_InitWithPosition(&sCameraPosition, 0x10000, &angle, 0x5C1, 1, tag->camera);
  Camera_SetClipping(0, 0x64000, tag->camera);
  Camera_ReleaseTarget(tag->camera);
  Camera_SetAsActive(tag->camera);
  // The corners are still zero here, so the graph opens out from a point over the first four
  // frames of BerryTag_Main.
  BerryTag_InitMaxAndDeltaRects(tag);
  // Set once the layers are ready, since the callback works on bgConfig from the next V-blank on.
  SetVBlankCallback(VBlank, tag);
  NetworkIcon_InitIfConnected();
  GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
  // The archive stays open up to here because both SetUpGraphics and LoadPicture read from it.
  VARC_dtor(archive);
  return 1;
}

int BerryTag_Main(ApplicationManager *manager, int *state) {
  BerryTag *tag = Tag(manager);
  switch (*state) {
    case BERRY_TAG_STATE_FADE_IN:
      if (IsScreenFadeDone()) {
        // Sets up the pair of layers that CrossFade mixes, starting with the picture at full
        // weight. From here on CrossFade changes just the weights.
        G2_SetBlendAlpha(PLANE_BG1, PLANE_BG2, 16, 0);
        *state = BERRY_TAG_STATE_INPUT;
      }
      break;
    case BERRY_TAG_STATE_INPUT:
      *state = HandleInput(tag);
      break;
    case BERRY_TAG_STATE_CHANGE:
      *state = CrossFade(tag);
      break;
    case BERRY_TAG_STATE_FADE_OUT:
      // Returning 1 ends the application, and no graph is drawn in this last frame.
      if (IsScreenFadeDone()) return 1;
      break;
    default:
      ErrorHandling_AssertFail();
      return 1;
  }
  // Runs in the fade states as well as in the others, so the graph is already moving while the
  // screen fades in.
  Update3DGfx(tag);
  return 0;
}

int BerryTag_Exit(ApplicationManager *manager, int *) {
  BerryTag *tag = Tag(manager);
  // The callback reads the layers freed below.
  SetVBlankCallback(nullptr, nullptr);
  for (Window &w : tag->windows)
    if (Window_IsInUse(&w)) Window_Remove(&w);
  GXLayers_EngineAToggleLayers(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3, FALSE);
  // The layers' buffers go before bgConfig, which is needed to find them, and after the windows
  // that draw on them.
  for (u8 layer : {(u8)3, (u8)2, (u8)1}) Bg_FreeTilemapBuffer(tag->bgConfig, layer);
  Heap_Free(tag->bgConfig);
  DisableTouchPad();
  MessageLoader_Free(tag->messages);
  FontSpecialChars_Free(tag->specialChars);
  StringTemplate_Free(tag->strTemplate);
  Camera_Delete(tag->camera);
  if (tag->berryData) Heap_Free(tag->berryData);
  // tag must not be used after this, as it is the data being freed.
  ApplicationManager_FreeData(manager);
  // The heap goes last because the tag and what it made were taken from it.
  Heap_Destroy(HEAP_BERRY_TAG);
  G2_BlendNone();
  return 1;
}

}  // namespace QZ_NS
