// The hall of fame viewer on the computer: an entry's number, date and
// creature pictures, the selected creature's details or moves below. Left
// and right page through entries, up and down through creatures (on into
// the neighbouring entry), A switches the text page and B leaves.
#include "f/pc_hall_of_fame.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_oam.h"
#include "gx/gx_disp.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "f/character_sprite.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel_create.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/voskel_traits.h"
#include "f/window_frame.h"

namespace QZ_NS {

// A place in whole pixels, which SetupSprites scales to fixed point. The asset line below fills it
// as two s32 values, so the fields must keep that layout.
struct PCHallOfFameCoords {
  s32 x, y;
};

// Filled from the ROM: the VRAM banks, graphics modes, layers 1 and 2, the
// six pictures' places and the picture's region of the front sprite.
QZ_MACHDATA static GXBanks sPCHallOfFameBanks;
QZ_ASSET(QZ_GAME_CODE, "pc_hall_of_fame_sPCHallOfFameBanks", sPCHallOfFameBanks, "u32*10")
QZ_MACHDATA static GraphicsModes sPCHallOfFameModes;
QZ_ASSET(QZ_GAME_CODE, "pc_hall_of_fame_sPCHallOfFameModes", sPCHallOfFameModes, "u32*4")
QZ_MACHDATA static BgTemplate sPCHallOfFameLayers[2];
QZ_ASSET(QZ_GAME_CODE, "pc_hall_of_fame_sPCHallOfFameLayers", sPCHallOfFameLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static PCHallOfFameCoords spriteCoordinates[HALL_OF_FAME_VOSKEL];
QZ_ASSET(QZ_GAME_CODE, "pc_hall_of_fame_spriteCoordinates", spriteCoordinates, "s32*2")
QZ_MACHDATA static CharacterSpriteRect tileRegion;
QZ_ASSET(QZ_GAME_CODE, "pc_hall_of_fame_tileRegion", tileRegion, "s32*4")

namespace {

// PICTURE_BYTES is 100 tiles of 32 bytes and PALETTE_BYTES is 16 colours of 2 bytes; both are also
// the step from one picture slot to the next. The T_ values choose the transition in RunStep, and
// the STATE_ values are the manager's own state.
enum : u32 {
  MESSAGE_ARCHIVE = 26,
  SPECIES_BANK = 412,
  MOVE_BANK = 647,
  SPRITE_LIST_CAPACITY = 64,
  PICTURE_BYTES = 3200,
  PALETTE_BYTES = 32,
  SPECIES_LAST = 493,
  TEXT_LAYER = 1,
  PICTURE_LAYER = 2,
  FRAME_TILE = 181,
  FRAME_PALETTE = 2,
  CLEAR = 15,
  TEXT_CHARS = 256,
  SE_CLOSE = 1550,
  SE_PAGE = 1500,
  STATE_BROWSING = 0,
  STATE_LEAVING = 1,
  T_OPEN = 0,
  T_CLOSE = 1,
  T_HIGHLIGHT = 2,
  T_DRAW_ENTRY = 3,
  T_TEXT_PAGE = 4,
  MSG_TITLE = 0,
  MSG_LEVEL = 1,
  MSG_OWNER = 2,
  MSG_MALE = 3,
  MSG_FEMALE = 4,
  MSG_SPECIES = 5,
  GENDER_MALE = 0,
  GENDER_FEMALE = 1,
  FORM_FIELD = 112,
  OBJ_LAYER = 16,
};

PCHallOfFameAppData *App(ApplicationManager *manager) {
  return (PCHallOfFameAppData *)ApplicationManager_Data(manager);
}

// Guards both the picture and the gender lookup against an empty species and numbers past 493.
bool HasPicture(const HallOfFameVoskelData &v) { return v.species != 0 && v.species <= SPECIES_LAST; }

// Copies the entry at app->index into the view. Slots from view.count on may still hold an earlier
// entry's creatures, so readers must stop at the count. The text page is left alone and survives
// paging.
void LoadEntry(PCHallOfFameAppData *app) {
  HallOfFameEntryView &view = app->view;
  const u32 i = (u32)app->index;
  view.entryNum = (s32)HallOfFame_GetEntryNum(app->hallOfFame, i);
  view.count = (s32)HallOfFame_GetEntryVoskelCount(app->hallOfFame, i);
  RTC_Date date = {};
  HallOfFame_GetEntryDate(app->hallOfFame, i, &date);
  view.year = (s32)date.year, view.month = (s32)date.month, view.day = (s32)date.day, view.week = (s32)date.week;
  for (s32 k = 0; k < view.count; k++) HallOfFame_GetEntryVoskelData(app->hallOfFame, i, (u32)k, &view.voskel[k]);
  // A caller that wants another creature selected must set it after this call, as Up does in
  // PCHallOfFameManager_Main.
  view.selected = 0;
}

// Left and Up go to older entries, Right and Down to newer, both wrapping.
void LoadOlderEntry(PCHallOfFameAppData *app) {
  // Index 0 is the newest entry. With three stored, 2 wraps to 0 here and 0 wraps to 2 in
  // LoadNewerEntry. Both rely on at least one stored entry, which PCHallOfFameManager_Init checks
  // before anything is loaded.
  app->index = app->index + 1 >= app->storedEntries ? 0 : app->index + 1;
  LoadEntry(app);
}

void LoadNewerEntry(PCHallOfFameAppData *app) {
  app->index = app->index == 0 ? app->storedEntries - 1 : app->index - 1;
  LoadEntry(app);
}

// Updates the sprites first and then transfers them, so the blank shows this frame's state. It
// uses the display directly, so the callback must be removed before the display is freed.
void VBlank(void *data) {
  PCHallOfFameDisplay *d = (PCHallOfFameDisplay *)data;
  if (d->spriteList) SpriteList_Update(d->spriteList);
  RenderOam_Transfer();
}

// ---------------------------------------------------------------- text

void Print(PCHallOfFameDisplay *d, Window *w, const String *s, u32 x, u32 y) {
  if (s) Text_AddPrinterWithParamsAndColor(w, 0, s, x, y, TEXT_SPEED_INSTANT, 0x010200, nullptr);
}

// A message of the viewer's bank with its slots filled.
const String *Format(PCHallOfFameDisplay *d, u32 message) {
  // The result lives in d->scratch, which the next Format or name lookup overwrites, so print or
  // measure it first. The template's slots must be filled before the call.
  MessageLoader_GetString(d->texts, message, d->format);
  StringTemplate_Format(d->strTemplate, d->scratch, d->format);
  return d->scratch;
}

void PrintTitle(PCHallOfFameDisplay *d) {
  const HallOfFameEntryView &view = d->app->view;
  Window_FillTilemap(&d->title, CLEAR);
  StringTemplate_SetNumber(d->strTemplate, 0, view.entryNum, 4, PADDING_NONE, 1);
  // The date counts years from 2000, so a stored 9 prints as 2009.
  StringTemplate_SetNumber(d->strTemplate, 1, view.year + 2000, 4, PADDING_NONE, 1);
  StringTemplate_SetMonthName(d->strTemplate, 2, (u32)view.month);
  StringTemplate_SetNumber(d->strTemplate, 3, view.day, 2, PADDING_NONE, 1);
  Print(d, &d->title, Format(d, MSG_TITLE), 0, 0);
}

void PrintTextPage(PCHallOfFameDisplay *d) {
  const HallOfFameEntryView &view = d->app->view;
  Window_FillTilemap(&d->text, CLEAR);
  // An entry without creatures has nothing at view.selected to read, so the window is only
  // cleared.
  if (view.count <= 0) return;
  const HallOfFameVoskelData &v = view.voskel[view.selected];
  if (view.textPage == 0) {
    Print(d, &d->text, v.nickname, 0, 0);
    Print(d, &d->text, Format(d, MSG_SPECIES), 72, 0);
    // Reuses d->scratch, which is why the label before it has already been printed.
    MessageLoader_GetString(d->speciesNames, v.species, d->scratch);
    Print(d, &d->text, d->scratch, 94, 0);
    // A species past the table has no data to take a gender from.
    const u8 gender = HasPicture(v) ? Voskel_GetGenderOf(v.species, v.personality) : 0xFF;
    // The 0xFF given to an unknown species matches neither value, so no gender sign is printed;
    // the same goes for a creature that is neither male nor female.
    if (gender == GENDER_MALE || gender == GENDER_FEMALE)
      Print(d, &d->text, Format(d, gender == GENDER_MALE ? MSG_MALE : MSG_FEMALE), 174, 0);
    StringTemplate_SetNumber(d->strTemplate, 0, v.level, 4, PADDING_SPACES, 1);
    Print(d, &d->text, Format(d, MSG_LEVEL), 194, 0);
    const String *owner = Format(d, MSG_OWNER);
    Print(d, &d->text, owner, 0, 16);
    // Places the owner's name directly after its label: a label 40 pixels wide puts the name at x
    // = 40. The label is still in d->scratch here because nothing has been formatted since.
    const u32 width = owner ? Font_CalcStringWidth(0, owner, 0) : 0;
    Print(d, &d->text, v.otName, width, 16);
  } else {
    // Stops at the first empty move, so moves after a gap would not show. The grid has two
    // columns: k = 2 lands at (0, 16) and k = 3 at (96, 16).
    for (u32 k = 0; k < 4 && v.moves[k] != 0; k++) {
      MessageLoader_GetString(d->moveNames, v.moves[k], d->scratch);
      Print(d, &d->text, d->scratch, 96 * (k % 2), 16 * (k / 2));
    }
  }
  Window_ScheduleCopyToVRAM(&d->text);
}

// ---------------------------------------------------------------- sprites

void PlayCry(const HallOfFameVoskelData &v) {
  Sound_SetUsingDefaultTislouthCry(1);
  Sound_PlayVoskelCry(v.species, v.form);
}

// Marks the selected creature by making the others translucent and putting them behind it. The cry
// plays even if the slot has no sprite, because it depends on the entry's data alone.
void Highlight(PCHallOfFameDisplay *d, BOOL cry) {
  const HallOfFameEntryView &view = d->app->view;
  for (s32 k = 0; k < view.count; k++) {
    Sprite *s = d->sprites[k];
    const bool selected = k == view.selected;
    if (s) {
      // The sprite's mode is enough to switch the effect, as translucent sprites blend without
      // their layer being a first target. The strengths come from the blend set in
      // SetupBackgrounds.
      Sprite_SetExplicitOAMMode(s, selected ? GX_OAM_MODE_NORMAL : GX_OAM_MODE_XLU);
      // The others start at 1, so priority 0 belongs to the selected sprite alone.
      Sprite_SetPriority(s, selected ? 0 : (u32)k + 1);
    }
    if (selected && cry) PlayCry(view.voskel[k]);
  }
}

// Slot k owns a fixed piece of sprite memory: k = 2 has its tiles at byte 6400 and its palette at
// byte 64. Drawing a slot therefore leaves its neighbours untouched.
void DrawCreature(PCHallOfFameDisplay *d, s32 k) {
  const HallOfFameVoskelData &v = d->app->view.voskel[k];
  Sprite *s = d->sprites[k];
  // A species past the table has no picture to load.
  if (!HasPicture(v) || !d->creature) {
    // Only the picture is hidden; the creature can still be selected and its text printed.
    if (s) Sprite_SetDrawFlag(s, FALSE);
    return;
  }
  // One creature object serves all slots in turn. It is rebuilt here from the stored values, and
  // the form is set afterwards, before the sprite template is taken from it.
  Voskel_InitWith(d->creature, v.species, v.level, 32, TRUE, v.personality, 1, v.otID);
  const u32 form = v.form;
  Voskel_SetValue(d->creature, FORM_FIELD, &form);
  VoskelSpriteTemplate tmpl;
  Voskel_BuildSpriteTemplate(&tmpl, d->creature, VOSKEL_SPRITE_FACE_FRONT);
  // Without this, a region that is not read would upload the previous creature's tiles into this
  // slot.
  std::memset(d->tileBuffer, 0, sizeof d->tileBuffer);
  // A region larger than the buffer is not read.
  if ((u32)(tileRegion.width * tileRegion.height) * 32u <= sizeof d->tileBuffer)
    CharacterSprite_LoadVoskelSpriteRegion(tmpl.archive, tmpl.character, HEAP_PC_HALL_OF_FAME_DISPLAY, &tileRegion,
                                           d->tileBuffer, tmpl.personality, TRUE, CHARACTER_SPRITE_FACING_FRONT,
                                           v.species);
  GX_LoadOBJ(d->tileBuffer, PICTURE_BYTES * (u32)k, PICTURE_BYTES);
  if (u16 *colours = CharacterSprite_LoadPalette(tmpl.archive, tmpl.palette, HEAP_PC_HALL_OF_FAME_DISPLAY)) {
    GX_LoadOBJPltt(colours, PALETTE_BYTES * (u32)k, PALETTE_BYTES);
    Heap_Free(colours);
  }
  // Shown after its tiles and colours have been uploaded, so the slot's old picture does not
  // appear in between.
  if (s) Sprite_SetDrawFlag(s, TRUE);
}

void DrawAllCreatures(PCHallOfFameDisplay *d) {
  const HallOfFameEntryView &view = d->app->view;
  // Goes through every slot, not just the filled ones: moving from six creatures to three must
  // hide slots 3 to 5.
  for (s32 k = 0; k < (s32)HALL_OF_FAME_VOSKEL; k++) {
    if (k < view.count) DrawCreature(d, k);
    else if (d->sprites[k]) Sprite_SetDrawFlag(d->sprites[k], FALSE);
  }
  Highlight(d, TRUE);
}

void SetupSprites(PCHallOfFameDisplay *d) {
  VARC *archive = VARC_ctor(HALL_OF_FAME_SPRITE_ARCHIVE, HEAP_PC_HALL_OF_FAME_DISPLAY);
  if (!archive) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": hall of fame viewer: archive %u not opened, no pictures\n",
                 (unsigned)HALL_OF_FAME_SPRITE_ARCHIVE);
    // The sprite pointers stay null, which the drawing and freeing functions check for, so the
    // viewer goes on with text alone.
    return;
  }
  // The cell and animation files stay allocated after the archive is closed, because the banks the
  // sprites use come from them. FreeSprites releases them.
  d->cellBankFile = Graphics_GetCellBankFromOpenVARC(archive, HALL_OF_FAME_MEMBER_SPRITE_CELLS, FALSE, &d->cellBank,
                                                     HEAP_PC_HALL_OF_FAME_DISPLAY);
  d->animBankFile = Graphics_GetAnimBankFromOpenVARC(archive, HALL_OF_FAME_MEMBER_SPRITE_ANIMS, FALSE, &d->animBank,
                                                     HEAP_PC_HALL_OF_FAME_DISPLAY);
  for (u32 i = 0; i < HALL_OF_FAME_VOSKEL; i++) {
    QVS_G2dInitImageProxy(&d->imageProxies[i]);
    QVS_G2dInitImagePaletteProxy(&d->paletteProxies[i]);
    // Loads the same characters once per slot at its own offset, so each sprite has separate tiles
    // for DrawCreature to overwrite.
    Graphics_LoadImageMappingFromOpenVARC(archive, HALL_OF_FAME_MEMBER_SPRITE_CHARS, FALSE, IMAGE_MAPPING_1D, 0,
                                          G2D_VRAM_TYPE_2DMAIN, PICTURE_BYTES * i, HEAP_PC_HALL_OF_FAME_DISPLAY,
                                          &d->imageProxies[i]);
    Graphics_LoadPartialPaletteFromOpenVARC(archive, HALL_OF_FAME_MEMBER_SPRITE_PALETTE, G2D_VRAM_TYPE_2DMAIN, PALETTE_BYTES * i,
                                            HEAP_PC_HALL_OF_FAME_DISPLAY, &d->paletteProxies[i]);
    // No sprite is made without both banks; the slot then stays null.
    if (!d->cellBank || !d->animBank) continue;
    SpriteResourcesHeader header = {};
    header.imageProxy = &d->imageProxies[i];
    header.paletteProxy = &d->paletteProxies[i];
    header.cellBank = d->cellBank;
    header.animBank = d->animBank;
    // Turns pixels into fixed point: 40 becomes 163840.
    const VEC_Vec at = {spriteCoordinates[i].x  * 4096, spriteCoordinates[i].y  * 4096, 0};
    const SpriteSetup setup = {d->spriteList, &header, at, i + 1, G2D_VRAM_TYPE_2DMAIN, HEAP_PC_HALL_OF_FAME_DISPLAY};
    d->sprites[i] = SpriteList_Add(&setup);
    // Hidden until DrawAllCreatures has put a real picture into the slot.
    if (d->sprites[i]) Sprite_SetDrawFlag(d->sprites[i], FALSE);
  }
  VARC_dtor(archive);
  DrawAllCreatures(d);
}

void FreeSprites(PCHallOfFameDisplay *d) {
  // Sprites go before the bank files they draw from. Their pointers are cleared as they are
  // deleted, so none is left pointing at a deleted sprite.
  for (Sprite *&s : d->sprites)
    if (s) Sprite_Delete(s), s = nullptr;
  if (d->cellBankFile) Heap_Free(d->cellBankFile);
  if (d->animBankFile) Heap_Free(d->animBankFile);
  d->cellBankFile = d->animBankFile = nullptr;
  d->cellBank = nullptr, d->animBank = nullptr;
}

// ---------------------------------------------------------------- layers

void SetupBackgrounds(PCHallOfFameDisplay *d) {
  // The video memory banks must be assigned before the graphics below are copied into them.
  GXLayers_SetBanks(&sPCHallOfFameBanks);
  SetAllGraphicsModes(&sPCHallOfFameModes);
  GX_SetDispSelect(0);
  Bg_InitFromTemplate(d->bgConfig, TEXT_LAYER, &sPCHallOfFameLayers[0], BG_KIND_TEXT);
  Bg_InitFromTemplate(d->bgConfig, PICTURE_LAYER, &sPCHallOfFameLayers[1], BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(PC_HALL_OF_FAME_ARCHIVE, 1, d->bgConfig, PICTURE_LAYER, 0, 0, FALSE,
                              HEAP_PC_HALL_OF_FAME_DISPLAY);
  Graphics_LoadTilemapToBgLayer(PC_HALL_OF_FAME_ARCHIVE, 0, d->bgConfig, PICTURE_LAYER, 0, 0, FALSE,
                                HEAP_PC_HALL_OF_FAME_DISPLAY);
  Graphics_LoadPalette(PC_HALL_OF_FAME_ARCHIVE, 2, PAL_LOAD_MAIN_BG, 0, 64, HEAP_PC_HALL_OF_FAME_DISPLAY);
  Bg_ClearTilesRange(TEXT_LAYER, 32, 0, HEAP_PC_HALL_OF_FAME_DISPLAY);
  Bg_ClearTilemap(d->bgConfig, TEXT_LAYER);
  // The last argument is the first tile of the window's own run. The title takes 30 * 2 = 60 tiles
  // from 1, the text 30 * 4 = 120 from 61, and the frame follows at FRAME_TILE, 181. Resizing a
  // window means moving the later numbers too, or the runs overlap.
  Window_Add(d->bgConfig, &d->title, TEXT_LAYER, 1, 1, 30, 2, 0, 1);
  Window_Add(d->bgConfig, &d->text, TEXT_LAYER, 1, 19, 30, 4, 0, 61);
  Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 0, HEAP_PC_HALL_OF_FAME_DISPLAY);
  PrintTitle(d);
  PrintTextPage(d);
  LoadStandardWindowGraphics(d->bgConfig, TEXT_LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP_PC_HALL_OF_FAME_DISPLAY);
  Window_DrawStandardFrame(&d->title, TRUE, FRAME_TILE, FRAME_PALETTE);
  Window_DrawStandardFrame(&d->text, TRUE, FRAME_TILE, FRAME_PALETTE);
  Window_PutToTilemap(&d->title);
  Window_PutToTilemap(&d->text);
  Window_LoadTiles(&d->title);
  Window_LoadTiles(&d->text);
  Bg_CopyTilemapBufferToVRAM(d->bgConfig, TEXT_LAYER);
  // The pictures not selected show half through.
  G2_SetBlendAlpha(0, 6, 8, 8);
  GXLayers_EngineAToggleLayers(OBJ_LAYER, TRUE);
}

void FreeBackgrounds(PCHallOfFameDisplay *d) {
  Window_Remove(&d->title);
  Window_Remove(&d->text);
  Bg_FreeTilemapBuffer(d->bgConfig, TEXT_LAYER);
  Bg_FreeTilemapBuffer(d->bgConfig, PICTURE_LAYER);
  G2_BlendNone();
}

// ---------------------------------------------------------------- transitions

BOOL Open(PCHallOfFameDisplay *d) {
  // The first call builds the whole screen and starts the fade; later calls just wait for it.
  // PCHallOfFame_DoTransition resets the step that tells them apart.
  if (d->step++ == 0) {
    SetupBackgrounds(d);
    SetupSprites(d);
    // Started last, so the fade reveals a finished screen.
    StartScreenFade(3, 1, 1, 0, 6, 1, HEAP_PC_HALL_OF_FAME_DISPLAY);
    return FALSE;
  }
  return IsScreenFadeDone();
}

BOOL Close(PCHallOfFameDisplay *d) {
  if (d->step++ == 0) {
    Sound_PlayEffect(SE_CLOSE);
    StartScreenFade(3, 0, 0, 0, 6, 1, HEAP_PC_HALL_OF_FAME_DISPLAY);
    return FALSE;
  }
  // Teardown waits for the fade, so it is not seen. It must happen once: after TRUE, another call
  // would free the windows and layers again.
  if (!IsScreenFadeDone()) return FALSE;
  FreeSprites(d);
  FreeBackgrounds(d);
  return TRUE;
}

BOOL DrawNewEntry(PCHallOfFameDisplay *d) {
  // One stage runs per call: clear the text, hide the sprites, load the pictures, then print.
  // Hiding comes a step before loading so that half-replaced tiles are not shown.
  switch (d->step++) {
  case 0:
    Window_FillTilemap(&d->title, CLEAR);
    Window_FillTilemap(&d->text, CLEAR);
    Window_LoadTiles(&d->title);
    Window_LoadTiles(&d->text);
    return FALSE;
  case 1:
    for (Sprite *s : d->sprites)
      if (s) Sprite_SetDrawFlag(s, FALSE);
    return FALSE;
  case 2: DrawAllCreatures(d); return FALSE;
  default:
    PrintTitle(d);
    PrintTextPage(d);
    // The title is uploaded here explicitly, while PrintTextPage schedules its own window's copy.
    Window_LoadTiles(&d->title);
    return TRUE;
  }
}

// Does one step of the current transition and returns TRUE when it has finished. Highlight and
// page changes finish in a single step.
BOOL RunStep(PCHallOfFameDisplay *d) {
  switch (d->transition) {
  case T_OPEN: return Open(d);
  case T_CLOSE: return Close(d);
  case T_HIGHLIGHT:
    Highlight(d, TRUE);
    PrintTextPage(d);
    return TRUE;
  case T_DRAW_ENTRY: return DrawNewEntry(d);
  case T_TEXT_PAGE:
    Sound_PlayEffect(SE_PAGE);
    PrintTextPage(d);
    return TRUE;
  default: return TRUE;
  }
}

void Start(PCHallOfFameAppData *app, s32 transition) {
  app->transitionRunning = PCHallOfFame_DoTransition(app->display, transition);
}

}  // namespace

BOOL PCHallOfFame_DoTransition(PCHallOfFameDisplay *display, s32 index) {
  // The first step runs inside this call. The result is reversed from RunStep: TRUE means that
  // steps remain, so opening returns TRUE, while a highlight returns FALSE.
  display->transition = index;
  display->step = 0;
  return !RunStep(display);
}

// This is more than a query, as each call carries out the next step. Call it once per frame, and
// not again after it has returned TRUE.
BOOL PCHallOfFame_IsTransitionDone(PCHallOfFameDisplay *display) { return RunStep(display); }

// Creates the display's resources but draws nothing; the opening transition does that. That
// transition prints app->view, so an entry must be loaded before it starts.
PCHallOfFameDisplay *PCHallOfFame_InitApp(PCHallOfFameAppData *app) {
  PCHallOfFameDisplay *d =
      (PCHallOfFameDisplay *)Heap_Alloc(HEAP_PC_HALL_OF_FAME_DISPLAY, sizeof(PCHallOfFameDisplay));
  // Zeroing matters: null sprites, banks and creature are what later code tests to see whether
  // they exist.
  std::memset(d, 0, sizeof *d);
  d->app = app;
  d->bgConfig = BgConfig_New(HEAP_PC_HALL_OF_FAME_DISPLAY);
  QVS_G2dInitOamManagerModule();
  // Sprite output has to be ready before the sprite list is set up on top of it.
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, HEAP_PC_HALL_OF_FAME_DISPLAY);
  d->spriteList = SpriteList_InitRendering(SPRITE_LIST_CAPACITY, &d->renderer, HEAP_PC_HALL_OF_FAME_DISPLAY);
  d->texts = MessageLoader_Init(0, MESSAGE_ARCHIVE, PC_HALL_OF_FAME_BANK, HEAP_PC_HALL_OF_FAME_DISPLAY);
  d->speciesNames = MessageLoader_Init(0, MESSAGE_ARCHIVE, SPECIES_BANK, HEAP_PC_HALL_OF_FAME_DISPLAY);
  d->moveNames = MessageLoader_Init(0, MESSAGE_ARCHIVE, MOVE_BANK, HEAP_PC_HALL_OF_FAME_DISPLAY);
  d->strTemplate = StringTemplate_Default(HEAP_PC_HALL_OF_FAME_DISPLAY);
  d->format = String_Init(TEXT_CHARS, HEAP_PC_HALL_OF_FAME_DISPLAY);
  d->scratch = String_Init(TEXT_CHARS, HEAP_PC_HALL_OF_FAME_DISPLAY);
  d->creature = Voskel_New(HEAP_PC_HALL_OF_FAME_DISPLAY);
  // Installed last, when the sprite list that the callback updates has been set up.
  SetVBlankCallback(VBlank, d);
  return d;
}

int PCHallOfFameManager_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP_PC_HALL_OF_FAME_APP, 0x4000);
  Heap_Create(3, HEAP_PC_HALL_OF_FAME_DISPLAY, 0x1C000);
  PCHallOfFameAppData *app =
      (PCHallOfFameAppData *)ApplicationManager_NewData(manager, sizeof(PCHallOfFameAppData), HEAP_PC_HALL_OF_FAME_APP);
  // A null app->display is how Main and Exit recognise that nothing was set up.
  std::memset(app, 0, sizeof *app);
  app->hallOfFame = (const HallOfFame *)ApplicationManager_Args(manager);
  app->storedEntries = (s32)HallOfFame_GetStoredEntriesCount(app->hallOfFame);
  // The strings must exist before LoadEntry fills the view. They are made even when there are no
  // entries, and Exit frees them in both cases.
  for (HallOfFameVoskelData &v : app->view.voskel) {
    v.nickname = String_Init(HALL_OF_FAME_NICKNAME_UNITS, HEAP_PC_HALL_OF_FAME_APP);
    v.otName = String_Init(HALL_OF_FAME_OT_NAME_UNITS, HEAP_PC_HALL_OF_FAME_APP);
  }
  if (app->storedEntries == 0) {
    // Nothing to show: leave at once rather than read an entry never stored.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": hall of fame viewer: no entries, closed\n");
    return 1;
  }
  LoadEntry(app);
  app->display = PCHallOfFame_InitApp(app);
  Start(app, T_OPEN);
  return 1;
}

int PCHallOfFameManager_Main(ApplicationManager *manager, int *state) {
  PCHallOfFameAppData *app = App(manager);
  if (!app->display) return 1;  // nothing stored, nothing set up
  // Keys are ignored until the transition ends, so index and selection cannot change while an
  // entry is being drawn. On the frame it ends, execution goes straight on to the keys.
  if (app->transitionRunning) {
    if (!PCHallOfFame_IsTransitionDone(app->display)) return 0;
    app->transitionRunning = 0;
  }
  // Reached once the closing transition is over, so the viewer ends after its screen has been
  // freed.
  if (*state == STATE_LEAVING) return 1;
  HallOfFameEntryView &view = app->view;
  // The tests run in a fixed order and one key acts per frame: B wins over A, and A over the
  // directions.
  const u32 keys = gSystem.pressedKeys;
  if (keys & PAD_BUTTON_B) {
    Start(app, T_CLOSE);
    *state = STATE_LEAVING;
  } else if (keys & PAD_BUTTON_A) {
    // Flips between page 0 and page 1.
    view.textPage ^= 1;
    Start(app, T_TEXT_PAGE);
  } else if (keys & PAD_KEY_LEFT) {
    LoadOlderEntry(app);
    Start(app, T_DRAW_ENTRY);
  } else if (keys & PAD_KEY_RIGHT) {
    LoadNewerEntry(app);
    Start(app, T_DRAW_ENTRY);
  } else if (keys & PAD_KEY_UP) {
    // The selection may become -1 here, but LoadOlderEntry resets it before anything is drawn.
    if (--view.selected >= 0) {
      Start(app, T_HIGHLIGHT);
    } else {
      LoadOlderEntry(app);
      // Continues upwards from the last creature of the older entry: a count of 3 selects 2. An
      // empty entry keeps 0.
      view.selected = view.count > 0 ? view.count - 1 : 0;
      Start(app, T_DRAW_ENTRY);
    }
  } else if (keys & PAD_KEY_DOWN) {
    // With three creatures, moving down from 2 gives 3, which is past the end; LoadNewerEntry then
    // starts the next entry at 0.
    if (++view.selected < view.count) {
      Start(app, T_HIGHLIGHT);
    } else {
      LoadNewerEntry(app);
      Start(app, T_DRAW_ENTRY);
    }
  }
  return 0;
}

int PCHallOfFameManager_Exit(ApplicationManager *manager, int *) {
  PCHallOfFameAppData *app = App(manager);
  if (PCHallOfFameDisplay *d = app->display) {
    // The callback goes first, because it uses the sprite list and the display freed below.
    SetVBlankCallback(nullptr, nullptr);
    if (d->spriteList) SpriteList_Delete(d->spriteList);
    RenderOam_Free();
    MessageLoader_Free(d->texts);
    MessageLoader_Free(d->speciesNames);
    MessageLoader_Free(d->moveNames);
    StringTemplate_Free(d->strTemplate);
    String_Free(d->format);
    String_Free(d->scratch);
    if (d->creature) Heap_Free(d->creature);
    Heap_Free(d->bgConfig);
    Heap_Free(d);
  }
  // Outside the display check, since the strings exist even if the viewer closed at once.
  for (HallOfFameVoskelData &v : app->view.voskel) {
    if (v.nickname) String_Free(v.nickname);
    if (v.otName) String_Free(v.otName);
  }
  // The application data and strings live in these heaps, so the heaps are destroyed last.
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_PC_HALL_OF_FAME_DISPLAY);
  Heap_Destroy(HEAP_PC_HALL_OF_FAME_APP);
  return 1;
}

}  // namespace QZ_NS
