// The hall of fame induction: each creature of the party seen through a
// sliding opening with its text and cry, then the player and the party
// under the spotlights and the confetti, until A or B closes it to black.
#include "f/hall_of_fame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "g2d/g2d_oam.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/character_sprite.h"
#include "f/camera.h"
#include "f/field_system.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

#include "host/asset.h"

namespace QZ_NS {

// A slide's two ends in whole pixels, as handed to HallOfFameMovement_Init. Entry 0 serves
// creatures with an even index, entry 1 those with an odd one.
struct HallOfFameSpan {
  s32 start;
  s32 end;
};

// Filled from the ROM: the VRAM banks, graphics modes and layers 1-3, the
// creatures' sprite and frame slides by side, the frames' left edges on
// the way out, the party's start places and end x.
QZ_MACHDATA static GXBanks sHallOfFameBanks;
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_sHallOfFameBanks", sHallOfFameBanks, "u32*10")
QZ_MACHDATA static GraphicsModes sHallOfFameModes;
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_sHallOfFameModes", sHallOfFameModes, "u32*4")
QZ_MACHDATA static BgTemplate sHallOfFameLayers[3];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_sHallOfFameLayers", sHallOfFameLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static HallOfFameSpan voskelMovements[2];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_voskelMovements", voskelMovements, "s32*2")
QZ_MACHDATA static HallOfFameSpan frameMovements[2];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_frameMovements", frameMovements, "s32*2")
QZ_MACHDATA static s32 frameCoordsLeft[2];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_frameCoordsLeft", frameCoordsLeft, "s32")
QZ_MACHDATA static VEC_Vec initialPositions[6];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_initialPositions", initialPositions, "s32*3")
QZ_MACHDATA static s32 endPositionsX[6];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_endPositionsX", endPositionsX, "s32")

// The two halves of a creature's picture: its animation's frames 0 and 1.
QZ_MACHDATA static CharacterSpriteRect tileRegions[2];
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_tileRegions", tileRegions, "s32*4")

// The creature being shown.
QZ_MACHBSS static s32 sCreatureIndex;

namespace {

// One pixel in the 12-bit fixed point of sprite positions: x = 96 is stored as 393216.
constexpr FX_fx32 kOne = 4096;

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  SPRITE_LIST_CAPACITY = 64,
  PICTURE_VRAM_STRIDE = 6400,
  // Six creature pictures of 6400 bytes end at 38400, exactly where the player's begins. A larger
  // stride or a seventh creature would run into it.
  PLAYER_VRAM = 38400,
  PALETTE_BYTES = 32,
  OBJ_LAYER = 16,
  ANIM_ARCHIVE = 147,
  TEXT_LAYER = 1,
  CURTAIN_LAYER = 2,
  PICTURE_LAYER = 3,
  TEXT_COLOR = 0x010200,
  // Even creatures have their column at 120 to 256, odd ones at 0 to 136, so both reach exactly to
  // an edge of the screen.
  TEXT_COLUMN = 136,
  SOUND_SCENE = 8,
  MUSIC = 1171,
  MSG_TITLE = 0,
  // Three entries in a row, 1 to 3, by gender; the third is for neither male nor female.
  MSG_SPECIES_MALE = 1,
  MSG_OWNER = 4,
  // First of seven entries, 5 to 11, picked by adding HallOfFame_GetMetStringIndex's 0 to 6.
  MSG_OBTAINED = 5,
  MSG_PLAYER_TITLE = 12,
  MSG_PLAYER = 13,
  SLIDE_FRAMES = 28,
  // Comes right after the creatures' 0 to 5 and also numbers the player's proxies and palette
  // slot.
  PLAYER_SPRITE = 6,
};

// ---------------------------------------------------------------- effects

struct Effect {
  HallOfFameAppData *app;
  u32 slot;
  // A copy of sCreatureIndex from when the effect began, so the effect keeps its creature whatever
  // the shared index does later.
  s32 index;
  s32 step;
  s32 delay;
  // How many of the moves are under way in SlideInPartySprites; it climbs to 6 whatever the
  // party's size.
  s32 started;
  // The party slide uses all six, one for each place; the other sliding effects use the first, or
  // the first two for a pair of edges.
  HallOfFameMovement moves[6];
  VoskelSpriteTaskAnim anim;
};

// Clearing the slot is what tells the state functions that the effect is over. The effect's memory
// goes here too, so nothing may touch it afterwards.
void FinishEffect(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  e->app->slots[e->slot].task = nullptr;
  Heap_Free(e);
  SysTask_Done(task);
}

// The slot is emptied right after the next vertical blank.
void FinishEffectAfterVBlank(SysTask *task, Effect *e) {
  // The effect stays allocated until FinishEffect runs, while its own task ends now and won't tick
  // again. Callers do nothing more with it after this.
  SysTask_ExecuteAfterVBlank(FinishEffect, e, 0);
  SysTask_Done(task);
}

// The slot must be free, since its task pointer is simply overwritten. The effect starts zeroed,
// so step, delay and started begin at 0; movements are for the caller to set.
Effect *StartEffect(HallOfFameAppData *app, u32 slot, SysTaskFunc func, BOOL vblank, u32 priority) {
  Effect *e = (Effect *)Heap_Alloc(HEAP_HALL_OF_FAME, sizeof(Effect));
  std::memset(e, 0, sizeof *e);
  e->app = app, e->slot = slot, e->index = sCreatureIndex;
  // The effects that change window 0 or a layer's offset are started with vblank set, so those
  // registers change between pictures and not halfway down one.
  app->slots[slot].task = vblank ? SysTask_ExecuteOnVBlank(func, e, priority) : SysTask_Start(func, e, priority);
  return e;
}

BOOL SlotFree(const HallOfFameAppData *app, u32 slot) { return app->slots[slot].task == nullptr; }

// The position is recorded even when the sprite was never made. SlideInPartySprites reads y and z
// back from this record.
void PlaceSprite(HallOfFameAppData *app, s32 i, const VEC_Vec &at) {
  app->spritePositions[i] = at;
  if (app->sprites[i]) Sprite_SetPosition(app->sprites[i], &at);
}

void ShowSprite(HallOfFameAppData *app, s32 i, BOOL shown) {
  app->spriteShown[i] = shown;
  if (app->sprites[i]) Sprite_SetDrawFlag(app->sprites[i], (u8)shown);
}

s32 Clip(s32 v, s32 hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// The copy in app->wnd has one byte for each edge, so callers must bring values into 0 to 255
// first; 256 would be kept as 0.
void SetWindow(HallOfFameAppData *app, s32 x1, s32 y1, s32 x2, s32 y2) {
  app->wnd[0] = (u8)x1, app->wnd[1] = (u8)y1, app->wnd[2] = (u8)x2, app->wnd[3] = (u8)y2;
  G2_SetWnd0Position((u32)x1, (u32)y1, (u32)x2, (u32)y2);
}

void SpriteIn(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  const s32 x = HallOfFameMovement_Run(&e->moves[0]);
  PlaceSprite(e->app, e->index, {x * kOne, 96 * kOne, 0});
  if (e->moves[0].done) FinishEffectAfterVBlank(task, e);
}

void FrameIn(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  HallOfFame_SetHorizontalFrame(e->app, HallOfFameMovement_Run(&e->moves[0]));
  if (e->moves[0].done) FinishEffectAfterVBlank(task, e);
}

// The height is 128, so the slide's last value of -160 puts the bottom at -32 and
// HallOfFame_SetVerticalFrame closes the window.
void FrameOut(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  const s32 left = frameCoordsLeft[e->index & 1];
  HallOfFame_SetVerticalFrame(e->app, HallOfFameMovement_Run(&e->moves[0]), 128, left, left + 96);
  if (e->moves[0].done) FinishEffectAfterVBlank(task, e);
}

// Scrolls the text away, empties the window one frame later, and only in the frame after that puts
// the offset back to 0. Resetting it sooner would bring the old text back into view.
void TextOut(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  HallOfFameAppData *app = e->app;
  switch (e->step) {
    case 0:
      app->layer1Scroll = HallOfFameMovement_Run(&e->moves[0]);
      Bg_SetOffset(app->bgConfig, TEXT_LAYER, BG_OP_SET_Y, app->layer1Scroll);
      if (e->moves[0].done) e->step++;
      break;
    case 1:
      Window_FillTilemap(&app->window, 0);
      Window_LoadTiles(&app->window);
      e->step++;
      break;
    default:
      app->layer1Scroll = 0;
      Bg_SetOffset(app->bgConfig, TEXT_LAYER, BG_OP_SET_Y, 0);
      FinishEffectAfterVBlank(task, e);
      break;
  }
}

void PlayerSpriteIn(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  const s32 y = HallOfFameMovement_Run(&e->moves[0]);
  PlaceSprite(e->app, PLAYER_SPRITE, {128 * kOne, y * kOne, 0});
  if (e->moves[0].done) FinishEffectAfterVBlank(task, e);
}

// With a height of 144 the movement's last value of 24 leaves rows 24 to 168 open, which
// ExpandFrame then takes over.
void PlayerFrameIn(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  HallOfFame_SetVerticalFrame(e->app, HallOfFameMovement_Run(&e->moves[0]), 144, 88, 168);
  if (e->moves[0].done) FinishEffectAfterVBlank(task, e);
}

// Only the sides move; the rows stay at the 24 to 168 where PlayerFrameIn stopped. Both movements
// run for the same number of frames, so testing the first one is enough.
void ExpandFrame(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  const s32 l = HallOfFameMovement_Run(&e->moves[0]), r = HallOfFameMovement_Run(&e->moves[1]);
  SetWindow(e->app, Clip(l, 255), 24, Clip(r, 255), 168);
  if (e->moves[0].done) FinishEffectAfterVBlank(task, e);
}

// The edges meet at row 96, and with no row left between them the covering layer hides the whole
// picture.
void WipeToBlack(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  const s32 t = HallOfFameMovement_Run(&e->moves[0]), b = HallOfFameMovement_Run(&e->moves[1]);
  SetWindow(e->app, 0, Clip(t, 191), 255, Clip(b, 191));
  if (e->moves[0].done) FinishEffectAfterVBlank(task, e);
}

// A new movement every 5 frames, sprite 0 on the first; the last
// creature's movement ends the slide.
void SlideInPartySprites(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  HallOfFameAppData *app = e->app;
  // Creature i starts on frame 5i + 1: the first on frame 1, the sixth on frame 26. Setting the
  // delay to 4 gives a gap of five, because the frame that finds it at 0 starts the next one.
  if (e->delay > 0) {
    e->delay--;
  } else if (e->started < 6) {
    e->started++;
    e->delay = 4;
  }
  for (s32 i = 0; i < e->started; i++) {
    const s32 x = HallOfFameMovement_Run(&e->moves[i]);
    // All six movements run, but only the first count of them have a creature to move.
    if (i < app->count) PlaceSprite(app, i, {x * kOne, app->spritePositions[i].y, app->spritePositions[i].z});
  }
  // A party with nobody to show watches movement 0, so the slide still ends. The other two tests
  // hold it until frame 30 at the earliest; with six creatures and 8-frame movements it ends on
  // frame 33.
  const s32 last = app->count > 0 ? app->count - 1 : 0;
  if (e->started == 6 && e->delay == 0 && e->moves[last].done) FinishEffectAfterVBlank(task, e);
}

void PlayVoskelAnimation(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  HallOfFameAppData *app = e->app;
  // The first call plays the cry and sets up the animation; ticking begins one frame later.
  if (e->step == 0) {
    Sound_PlayVoskelCry((u16)app->species[e->index], (u8)app->forms[e->index]);
    VoskelSpriteTaskAnim_Init(&e->anim, (const VoskelSpriteAnimFrame *)app->animFrames[e->index]);
    e->step = 1;
    return;
  }
  // The frame shown picks the picture's first or second half.
  const s32 frame = VoskelSpriteTaskAnim_Tick(&e->anim);
  // A negative frame means that the animation has run out; the picture last set stays on the
  // sprite.
  if (frame < 0) {
    FinishEffectAfterVBlank(task, e);
    return;
  }
  if (app->sprites[e->index]) Sprite_SetImageProxy(app->sprites[e->index], &app->imageProxies[e->index][frame & 1]);
}

// ---------------------------------------------------------------- text

u32 CentredX(const String *line, u32 left, u32 width) {
  const u32 w = Font_CalcStringWidth(0, line, 0);
  return w >= width ? left : left + (width - w) / 2;
}

}  // namespace

// Each line 16 pixels below the last, centred in its column.
void HallOfFame_PrintTextAtRow(HallOfFameAppData *app, const String *text, u32 left, u32 width, u32 y) {
  const u32 lines = String_NumLines(text);
  for (u32 i = 0; i < lines; i++) {
    // stringB is overwritten for each line, so it must not be passed in as text; the callers here
    // pass stringA.
    String_CopyLineNum(app->stringB, text, i);
    Text_AddPrinterWithParamsAndColor(&app->window, 0, app->stringB, CentredX(app->stringB, left, width), y + 16 * i,
                                      TEXT_SPEED_INSTANT, TEXT_COLOR, nullptr);
  }
}

namespace {

// Fills stringA and, through the printing, stringB. The template's values must be set before the
// call, and anything still needed from either string must be used before it.
void PrintMessage(HallOfFameAppData *app, u32 entry, u32 left, u32 width, u32 y) {
  String *raw = MessageLoader_GetNewString(app->loader, entry);
  StringTemplate_Format(app->strTemplate, app->stringA, raw);
  String_Free(raw);
  HallOfFame_PrintTextAtRow(app, app->stringA, left, width, y);
}

void PrintVoskelText(SysTask *task, void *param) {
  Effect *e = (Effect *)param;
  HallOfFameAppData *app = e->app;
  // A delay of 20 puts the three parts 21 frames apart: on frames 1, 22 and 43 of the task.
  if (e->delay > 0) {
    e->delay--;
    return;
  }
  const u32 left = (e->index & 1) ? 0 : 120;
  // The effect's index counts shown creatures; partySlots turns it into a place in the party,
  // which differs once an egg has been skipped.
  Voskel *creature = Party_GetVoskelBySlotIndex(app->args.party, app->partySlots[e->index]);
  switch (e->step++) {
    case 0:
      PrintMessage(app, MSG_TITLE, left, TEXT_COLUMN, 16);
      e->delay = 20;
      break;
    case 1: {
      // The nickname passes through stringA, so it must be printed before PrintMessage formats the
      // species line into the same string.
      Voskel_GetValue(creature, VOSKEL_VALUE_NICKNAME_STRING, app->stringA);
      HallOfFame_PrintTextAtRow(app, app->stringA, left, TEXT_COLUMN, 48);
      const u32 gender = Voskel_GetValue(creature, VOSKEL_VALUE_GENDER, nullptr);
      StringTemplate_SetSpeciesName(app->strTemplate, 0, Voskel_GetBoxVoskel(creature));
      StringTemplate_SetNumber(app->strTemplate, 1, (s32)Voskel_GetValue(creature, VOSKEL_VALUE_LEVEL, nullptr), 3,
                               PADDING_NONE, 1);
      // Genders 0 and 1 give entries 1 and 2; any higher value gives entry 3.
      PrintMessage(app, MSG_SPECIES_MALE + (gender < 2 ? gender : 2), left, TEXT_COLUMN, 64);
      e->delay = 20;
      break;
    }
    default: {
      String *owner = String_Init(HALL_OF_FAME_STRING_CHARS, HEAP_HALL_OF_FAME);
      Voskel_GetValue(creature, VOSKEL_VALUE_OT_NAME_STRING, owner);
      StringTemplate_SetString(app->strTemplate, 0, owner);
      String_Free(owner);
      PrintMessage(app, MSG_OWNER, left, TEXT_COLUMN, 96);
      // This call may overwrite stringA and stringB, so it sits between two prints, when neither
      // holds anything needed.
      const u32 k = HallOfFame_GetMetStringIndex(app, creature);
      // Only indexes 0 and 1 get a place name; the template's entry 0 otherwise keeps the owner's
      // name set above.
      if (k <= 1)
        StringTemplate_SetLocationName(app->strTemplate, 0, Voskel_GetValue(creature, VOSKEL_VALUE_MET_LOCATION, nullptr));
      PrintMessage(app, MSG_OBTAINED + k, left, TEXT_COLUMN, 112);
      // This part returns before the shared load at the end of the function, so it sends its own
      // tiles.
      Window_LoadTiles(&app->window);
      FinishEffectAfterVBlank(task, e);
      return;
    }
  }
  Window_LoadTiles(&app->window);
}

void ShowPlayerText(HallOfFameAppData *app) {
  PrintMessage(app, MSG_PLAYER_TITLE, 0, 256, 4);
  StringTemplate_SetPlayerName(app->strTemplate, 0, app->args.trainerInfo);
  // Only the low 16 bits of the ID are shown, with zeroes in front: 0x1234002A prints as 00042.
  StringTemplate_SetNumber(app->strTemplate, 1, (s32)(TrainerInfo_ID(app->args.trainerInfo) & 0xFFFF), 5,
                           PADDING_ZEROES, 1);
  StringTemplate_SetNumber(app->strTemplate, 2, PlayTime_GetHours(app->args.playTime), 3, PADDING_NONE, 1);
  StringTemplate_SetNumber(app->strTemplate, 3, PlayTime_GetMinutes(app->args.playTime), 2, PADDING_ZEROES, 1);
  PrintMessage(app, MSG_PLAYER, 0, 256, 172);
  Window_LoadTiles(&app->window);
}

// ---------------------------------------------------------------- set-up

void SetupBackgrounds(HallOfFameAppData *app) {
  GXLayers_SetBanks(&sHallOfFameBanks);
  SetAllGraphicsModes(&sHallOfFameModes);
  GX_SetDispSelect(0);
  // Template i belongs to layer i + 1; layer 0 is not set up here.
  for (u8 i = 0; i < 3; i++) {
    Bg_InitFromTemplate(app->bgConfig, (u8)(TEXT_LAYER + i), &sHallOfFameLayers[i], 0);
    Bg_ClearTilemap(app->bgConfig, (u8)(TEXT_LAYER + i));
  }
  Bg_ClearTilesRange(TEXT_LAYER, 32, 0, HEAP_HALL_OF_FAME);
  Bg_FillTilemapRect(app->bgConfig, TEXT_LAYER, 0, 0, 0, 32, 32, 0);
  // 32 by 24 tiles make 256 by 192 pixels, the whole screen, so both text columns and the player's
  // lines share this one window.
  Window_Add(app->bgConfig, &app->window, TEXT_LAYER, 0, 0, 32, 24, 1, 1);
  Window_FillTilemap(&app->window, 0);
  Window_LoadTiles(&app->window);
  Window_PutToTilemap(&app->window);
  Graphics_LoadTilesToBgLayer(HALL_OF_FAME_ARCHIVE, 3, app->bgConfig, PICTURE_LAYER, 0, 0, FALSE, HEAP_HALL_OF_FAME);
  Graphics_LoadTilemapToBgLayer(HALL_OF_FAME_ARCHIVE, 0, app->bgConfig, PICTURE_LAYER, 0, 0, FALSE,
                                HEAP_HALL_OF_FAME);
  Graphics_LoadPalette(HALL_OF_FAME_ARCHIVE, 4, 0, 0, 96, HEAP_HALL_OF_FAME);
  Graphics_LoadTilemapToBgLayer(HALL_OF_FAME_ARCHIVE, 2, app->bgConfig, CURTAIN_LAYER, 0, 0, FALSE,
                                HEAP_HALL_OF_FAME);
  Bg_CopyTilemapBufferToVRAM(app->bgConfig, TEXT_LAYER);
  // Layer 2 covers all but window 0, empty at first: a black screen.
  SetWindow(app, 0, 0, 0, 0);
  // 27 is binary 11011, all the planes but layer 2; 31 has all five. Inside window 0 the curtain
  // is therefore absent, and moving the window's edges is what opens and closes the view.
  G2_SetWnd0InsidePlane(27, TRUE);
  G2_SetWndOutsidePlane(31, TRUE);
  GX_SetVisibleWnd(1);
}

// Fills arrays indexed by shown creature, not by party slot. HallOfFame_ListShownVoskel must have
// run and the animation archive must be open.
void LoadCreatures(HallOfFameAppData *app) {
  for (s32 i = 0; i < app->count; i++) {
    Voskel *creature = Party_GetVoskelBySlotIndex(app->args.party, app->partySlots[i]);
    app->species[i] = (s32)Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
    app->forms[i] = (s32)Voskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
    VoskelSprite_LoadAnimFrames(app->animArchive, app->animFrames[i], (u16)app->species[i], 2);
  }
}

}  // namespace

// ---------------------------------------------------------------- sprites

namespace {

Sprite *NewSprite(HallOfFameAppData *app, s32 i, u32 priority) {
  if (!app->cellBank || !app->animBank) return nullptr;  // no sprite without its banks
  SpriteResourcesHeader header = {};
  header.imageProxy = &app->imageProxies[i][0];
  header.paletteProxy = &app->paletteProxies[i];
  header.cellBank = app->cellBank;
  header.animBank = app->animBank;
  const SpriteSetup setup = {app->spriteList, &header, {0, 0, 0}, priority, G2D_VRAM_TYPE_2DMAIN, HEAP_HALL_OF_FAME};
  Sprite *sprite = SpriteList_Add(&setup);
  // A missing sprite does not stop the scene: PlaceSprite, ShowSprite and PlayVoskelAnimation each
  // test the pointer.
  if (!sprite) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": hall of fame: sprite %d not made\n", (int)i);
    return nullptr;
  }
  // Sprites begin hidden at 0, 0 until ShowSprite turns them on, by which time their slide has
  // been started.
  Sprite_SetDrawFlag(sprite, FALSE);
  return sprite;
}

// The shared characters at the picture's place and the shared palette in
// its slot; the picture and its own colours then go over them.
void MakeProxies(HallOfFameAppData *app, VARC *archive, s32 i, u32 vram) {
  QVS_G2dInitImageProxy(&app->imageProxies[i][0]);
  QVS_G2dInitImagePaletteProxy(&app->paletteProxies[i]);
  Graphics_LoadImageMappingFromOpenVARC(archive, HALL_OF_FAME_MEMBER_SPRITE_CHARS, FALSE, IMAGE_MAPPING_1D, 0, G2D_VRAM_TYPE_2DMAIN,
                                        vram, HEAP_HALL_OF_FAME, &app->imageProxies[i][0]);
  // A slot is 16 colours of 2 bytes, so the player's slot 6 starts at byte 192.
  Graphics_LoadPartialPaletteFromOpenVARC(archive, HALL_OF_FAME_MEMBER_SPRITE_PALETTE, G2D_VRAM_TYPE_2DMAIN,
                                          PALETTE_BYTES * (u32)i, HEAP_HALL_OF_FAME, &app->paletteProxies[i]);
  // The second proxy is a copy moved one frame further into VRAM. PlayVoskelAnimation changes
  // pictures by switching between the two, with no characters loaded again.
  app->imageProxies[i][1] = app->imageProxies[i][0];
  QVS_G2dSetImageLocation(&app->imageProxies[i][1], G2D_VRAM_TYPE_2DMAIN,
                          QVS_G2dGetImageLocation(&app->imageProxies[i][0], G2D_VRAM_TYPE_2DMAIN) +
                              CHARACTER_SPRITE_FRAME_BYTES);
}

void LoadPaletteSlot(u32 archive, u32 member, s32 slot) {
  u16 *colours = CharacterSprite_LoadPalette(archive, member, HEAP_HALL_OF_FAME);
  // With no palette loaded, the shared one put in this slot by MakeProxies stays.
  if (!colours) return;
  GX_LoadOBJPltt(colours, PALETTE_BYTES * (u32)slot, PALETTE_BYTES);
  Heap_Free(colours);
}

}  // namespace

void HallOfFame_CreateVoskelSprites(HallOfFameAppData *app, VARC *archive) {
  for (s32 i = 0; i < app->count; i++) {
    const u32 vram = PICTURE_VRAM_STRIDE * (u32)i;
    // Must come before the picture is uploaded, because it loads the shared characters to the same
    // VRAM address and would cover the picture.
    MakeProxies(app, archive, i, vram);
    app->sprites[i] = NewSprite(app, i, (u32)i + 1);
    Voskel *creature = Party_GetVoskelBySlotIndex(app->args.party, app->partySlots[i]);
    VoskelSpriteTemplate tmpl;
    Voskel_BuildSpriteTemplate(&tmpl, creature, VOSKEL_SPRITE_FACE_FRONT);
    for (u32 r = 0; r < 2; r++) {
      // Cleared for each region, so that nothing of the picture before it is left in tiles the new
      // one does not fill.
      std::memset(app->tileBuffer, 0, sizeof app->tileBuffer);
      // A region larger than the buffer is not read.
      if ((u32)(tileRegions[r].width * tileRegions[r].height) * 32u > sizeof app->tileBuffer) continue;
      CharacterSprite_LoadVoskelSpriteRegion(tmpl.archive, tmpl.character, HEAP_HALL_OF_FAME, &tileRegions[r],
                                             app->tileBuffer, tmpl.personality, TRUE, CHARACTER_SPRITE_FACING_FRONT,
                                             (u32)app->species[i]);
      GX_LoadOBJ(app->tileBuffer, vram + CHARACTER_SPRITE_FRAME_BYTES * r, CHARACTER_SPRITE_FRAME_BYTES);
    }
    LoadPaletteSlot(tmpl.archive, tmpl.palette, i);
  }
  // The player's picture by gender.
  TrainerPictureIndex index;
  SpriteSystem_SetTrainerClassGraphicsIndex(TrainerInfo_Gender(app->args.trainerInfo) == 1, VOSKEL_SPRITE_FACE_FRONT,
                                            &index);
  MakeProxies(app, archive, PLAYER_SPRITE, PLAYER_VRAM);
  std::memset(app->tileBuffer, 0, sizeof app->tileBuffer);
  if ((u32)(tileRegions[0].width * tileRegions[0].height) * 32u <= sizeof app->tileBuffer)
    CharacterSprite_LoadSpriteRegion(index.archive, index.members[TRAINER_PICTURE_PLAIN], HEAP_HALL_OF_FAME,
                                     &tileRegions[0], app->tileBuffer);
  // Runs even when the region was too large to read; the player's place then gets the cleared
  // buffer.
  GX_LoadOBJ(app->tileBuffer, PLAYER_VRAM, CHARACTER_SPRITE_FRAME_BYTES);
  LoadPaletteSlot(index.archive, index.members[TRAINER_PICTURE_PALETTE], PLAYER_SPRITE);
  // Made with priority 0, while the creatures have 1 to 6.
  app->sprites[PLAYER_SPRITE] = NewSprite(app, PLAYER_SPRITE, 0);
}

void HallOfFame_SetupSprites(HallOfFameAppData *app) {
  VARC *archive = VARC_ctor(HALL_OF_FAME_SPRITE_ARCHIVE, HEAP_HALL_OF_FAME);
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, HEAP_HALL_OF_FAME);
  app->spriteList = SpriteList_InitRendering(SPRITE_LIST_CAPACITY, &app->renderer, HEAP_HALL_OF_FAME);
  // Without the archive the banks and sprites stay null and the scene runs on with text and
  // backgrounds alone.
  if (archive) {
    app->cellBankFile =
        Graphics_GetCellBankFromOpenVARC(archive, HALL_OF_FAME_MEMBER_SPRITE_CELLS, FALSE, &app->cellBank, HEAP_HALL_OF_FAME);
    app->animBankFile =
        Graphics_GetAnimBankFromOpenVARC(archive, HALL_OF_FAME_MEMBER_SPRITE_ANIMS, FALSE, &app->animBank, HEAP_HALL_OF_FAME);
    HallOfFame_CreateVoskelSprites(app, archive);
    // The archive is needed only while loading. The two bank files stay allocated until
    // HallOfFame_FreeSprites, because the sprites go on using the banks read from them.
    VARC_dtor(archive);
  } else {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": hall of fame: archive %u not opened, no sprites\n",
                 (unsigned)HALL_OF_FAME_SPRITE_ARCHIVE);
  }
  GXLayers_EngineAToggleLayers(OBJ_LAYER, 1);
}

// The sprites go first, then the bank files they draw from, then the list that held them. Each
// pointer is tested, as a failed load leaves some of them null.
static void HallOfFame_FreeSprites(HallOfFameAppData *app) {
  for (Sprite *&sprite : app->sprites)
    if (sprite) Sprite_Delete(sprite), sprite = nullptr;
  if (app->cellBankFile) Heap_Free(app->cellBankFile);
  if (app->animBankFile) Heap_Free(app->animBankFile);
  app->cellBankFile = app->animBankFile = nullptr;
  app->cellBank = nullptr, app->animBank = nullptr;
  if (app->spriteList) SpriteList_Delete(app->spriteList);
  app->spriteList = nullptr;
  RenderOam_Free();
}

namespace {

// ---------------------------------------------------------------- states

BOOL FadeIn(HallOfFameAppData *app) {
  // The state functions share this pattern: subStep 0 starts the work, later calls watch it, and
  // TRUE sends HallOfFameManager_Main on to the next state with subStep back at 0.
  if (app->subStep == 0) {
    StartScreenFade(3, 1, 1, 0, 16, 1, HEAP_HALL_OF_FAME);
    app->subStep = 1;
    return FALSE;
  }
  return IsScreenFadeDone();
}

// One round of steps 0 to 5 shows one creature, using slot 0 and slot 1 for two effects side by
// side. The last step moves sCreatureIndex on and either starts another round or ends the state.
BOOL ShowIndividualVoskel(HallOfFameAppData *app) {
  // A party of eggs shows nobody and goes straight to the player.
  if (app->count == 0) return TRUE;
  const u32 parity = (u32)sCreatureIndex & 1;
  switch (app->subStep) {
    case 0: {
      Effect *s = StartEffect(app, 0, SpriteIn, TRUE, 0);
      HallOfFameMovement_Init(&s->moves[0], voskelMovements[parity].start, voskelMovements[parity].end, SLIDE_FRAMES);
      ShowSprite(app, sCreatureIndex, TRUE);
      Effect *f = StartEffect(app, 1, FrameIn, TRUE, 1);
      HallOfFameMovement_Init(&f->moves[0], frameMovements[parity].start, frameMovements[parity].end, SLIDE_FRAMES);
      app->subStep++;
      break;
    }
    case 1:
      // The sprite and the frame both slide for SLIDE_FRAMES, so watching slot 0 covers the pair.
      // The 20 frames are counted down in HallOfFameManager_Main, which doesn't call this function
      // meanwhile.
      if (SlotFree(app, 0)) app->waitFrames = 20, app->subStep++;
      break;
    case 2:
      StartEffect(app, 0, PlayVoskelAnimation, FALSE, 0);
      StartEffect(app, 1, PrintVoskelText, FALSE, 0);
      app->subStep++;
      break;
    case 3:
      // The cry's animation and the text differ in length, so both slots have to be empty.
      if (SlotFree(app, 0) && SlotFree(app, 1)) app->waitFrames = 30, app->subStep++;
      break;
    case 4: {
      Effect *t = StartEffect(app, 0, TextOut, TRUE, 0);
      HallOfFameMovement_Init(&t->moves[0], 0, 256, SLIDE_FRAMES);
      Effect *f = StartEffect(app, 1, FrameOut, TRUE, 1);
      HallOfFameMovement_Init(&f->moves[0], 2, -160, SLIDE_FRAMES);
      app->subStep++;
      break;
    }
    default:
      // TextOut needs two frames more than FrameOut, to clear the window and reset the offset, so
      // slot 1 is done by the time slot 0 is.
      if (!SlotFree(app, 0)) break;
      ShowSprite(app, sCreatureIndex, FALSE);
      // The index ends equal to count. Effects started after that copy it, but those of the later
      // states do not use it.
      if (++sCreatureIndex >= app->count) return TRUE;
      app->waitFrames = 30;
      app->subStep = 0;
      break;
  }
  return FALSE;
}

BOOL ShowPartyAndPlayer(HallOfFameAppData *app) {
  switch (app->subStep) {
    case 0:
      // Window 0 is closed at this point, either by the last FrameOut or still from the set-up, so
      // the picture layer changes unseen behind the curtain.
      Graphics_LoadTilemapToBgLayer(HALL_OF_FAME_ARCHIVE, 1, app->bgConfig, PICTURE_LAYER, 0, 0, FALSE,
                                    HEAP_HALL_OF_FAME);
      app->subStep++;
      break;
    case 1: {
      Effect *s = StartEffect(app, 0, PlayerSpriteIn, TRUE, 0);
      // 232 is below the screen's 192 rows, so the player rises into view while the frame comes
      // down from -144.
      HallOfFameMovement_Init(&s->moves[0], 232, 104, SLIDE_FRAMES);
      ShowSprite(app, PLAYER_SPRITE, TRUE);
      Effect *f = StartEffect(app, 1, PlayerFrameIn, TRUE, 1);
      HallOfFameMovement_Init(&f->moves[0], -144, 24, SLIDE_FRAMES);
      app->subStep++;
      break;
    }
    case 2:
      if (SlotFree(app, 0) && SlotFree(app, 1)) app->waitFrames = 20, app->subStep++;
      break;
    case 3: {
      Effect *e = StartEffect(app, 0, ExpandFrame, TRUE, 1);
      // Starts from the 88 and 168 that PlayerFrameIn used as its sides, so the opening widens
      // without a jump.
      HallOfFameMovement_Init(&e->moves[0], 88, 0, 12);
      HallOfFameMovement_Init(&e->moves[1], 168, 255, 12);
      app->subStep++;
      break;
    }
    case 4:
      if (!SlotFree(app, 0)) break;
      // These lines span all 256 pixels, so they wait until the opening has reached its full
      // width.
      ShowPlayerText(app);
      app->waitFrames = 20, app->subStep++;
      break;
    case 5: {
      Effect *e = StartEffect(app, 0, SlideInPartySprites, FALSE, 0);
      // All six are set whatever the party's size, because SlideInPartySprites runs six movements.
      for (u32 i = 0; i < 6; i++) HallOfFameMovement_Init(&e->moves[i], initialPositions[i].x, endPositionsX[i], 8);
      for (s32 i = 0; i < app->count; i++) {
        // Only x and y are turned from pixels into fixed point; z is passed on as it is. The slide
        // then changes x alone.
        PlaceSprite(app, i, {initialPositions[i].x * kOne, initialPositions[i].y * kOne, initialPositions[i].z});
        ShowSprite(app, i, TRUE);
      }
      app->subStep++;
      break;
    }
    case 6:
      if (SlotFree(app, 0)) app->waitFrames = 20, app->subStep++;
      break;
    case 7:
      HallOfFame_SetConfettiActive(app->confettiTask);
      app->subStep++;
      break;
    default:
      // Nothing times out here: the scene stays until A or B is newly pressed.
      return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0;
  }
  return FALSE;
}

BOOL WipeState(HallOfFameAppData *app) {
  if (app->subStep == 0) {
    Effect *e = StartEffect(app, 0, WipeToBlack, TRUE, 1);
    // Begins at the rows now open, 24 to 168. Each edge moves (96 - 24) / 24 = 3 rows a frame.
    HallOfFameMovement_Init(&e->moves[0], 24, 96, 24);
    HallOfFameMovement_Init(&e->moves[1], 168, 96, 24);
    app->subStep = 1;
    return FALSE;
  }
  return SlotFree(app, 0);
}

BOOL FadeOut(HallOfFameAppData *app) {
  if (app->subStep == 0) {
    StartScreenFade(3, 0, 0, 0, 2, 1, HEAP_HALL_OF_FAME);
    Sound_FadeOutBGM(0, 30);
    app->subStep = 1;
    return FALSE;
  }
  // Both fades must be over, as the picture's and the music's can take different times.
  return IsScreenFadeDone() && !Sound_IsFadeActive();
}

// hallOfFameStates, by state number.
BOOL RunState(HallOfFameAppData *app, int state) {
  switch (state) {
    case 0: return FadeIn(app);
    case 1: return ShowIndividualVoskel(app);
    case 2: return ShowPartyAndPlayer(app);
    case 3: return WipeState(app);
    default: return FadeOut(app);
  }
}

}  // namespace

// The step is rounded towards zero, and the last run jumps to end to make up the rest. From 0 to
// 256 in 28 frames the step is 9: 27 runs reach 243 and the 28th returns 256. With frames at 0 or
// below, the first run returns end.
void HallOfFameMovement_Init(HallOfFameMovement *m, FX_fx32 start, FX_fx32 end, s32 frames) {
  m->value = start;
  m->step = frames > 0 ? (end - start) / frames : 0;
  m->end = end;
  m->framesLeft = frames - 1;
  m->done = FALSE;
}

FX_fx32 HallOfFameMovement_Run(HallOfFameMovement *m) {
  if (m->framesLeft > 0) {
    m->framesLeft--;
    m->value += m->step;
    return m->value;
  }
  // Further calls keep returning end. SlideInPartySprites depends on this, since creatures that
  // have arrived are still run while later ones move.
  m->done = TRUE;
  m->value = m->end;
  return m->end;
}

// Fills partySlots with the party places of those that are not eggs. With an egg second in a party
// of three, partySlots holds 0 and 2 and count is 2.
s32 HallOfFame_ListShownVoskel(HallOfFameAppData *app) {
  const s32 total = (s32)Party_GetCurrentCount(app->args.party);
  app->count = 0;
  for (s32 slot = 0; slot < total && app->count < 6; slot++) {
    Voskel *creature = Party_GetVoskelBySlotIndex(app->args.party, slot);
    if (Voskel_GetValue(creature, VOSKEL_VALUE_IS_EGG, nullptr) == 0) app->partySlots[app->count++] = slot;
  }
  return app->count;
}

// Returns 0 to 6, and the first test that holds wins: the origin game, then a fateful encounter,
// then an owner who is not the player, then the place met, then an egg month. May overwrite
// stringA and stringB.
u32 HallOfFame_GetMetStringIndex(HallOfFameAppData *app, Voskel *creature) {
  const BOOL entered = Voskel_EnterDecryptionContext(creature);
  u32 k;
  const u32 origin = Voskel_GetValue(creature, VOSKEL_VALUE_ORIGIN_GAME, nullptr);
  if (origin >= 1 && origin <= 3) {
    k = 4;
  } else if (origin == 4 || origin == 5) {
    k = 3;
  } else if (origin == 15) {
    k = 5;
  } else if (Voskel_GetValue(creature, VOSKEL_VALUE_FATEFUL_ENCOUNTER, nullptr)) {
    k = 6;
  } else if (Voskel_GetValue(creature, VOSKEL_VALUE_OT_ID, nullptr) != TrainerInfo_ID(app->args.trainerInfo)) {
    k = 2;
  } else {
    // An equal ID is not proof enough of the same owner, so the names are compared too.
    Voskel_GetValue(creature, VOSKEL_VALUE_OT_NAME_STRING, app->stringA);
    TrainerInfo_NameString(app->args.trainerInfo, app->stringB);
    if (String_Compare(app->stringA, app->stringB) != 0) k = 2;
    else if (Voskel_GetValue(creature, VOSKEL_VALUE_MET_LOCATION, nullptr) >= 2000) k = 6;
    else if (Voskel_GetValue(creature, VOSKEL_VALUE_EGG_MONTH, nullptr) != 0) k = 1;
    else k = 0;
  }
  Voskel_ExitDecryptionContext(creature, entered);
  return k;
}

// The opening is 96 wide on rows 32 to 160, with v as its left edge. At v = -40 it covers 0 to 56,
// and at v = 200 it is cut at 255.
void HallOfFame_SetHorizontalFrame(HallOfFameAppData *app, s32 v) {
  s32 left = std::max(0, v);
  s32 right = v + 96;
  // Wholly off either side, both edges become 0, which closes the window; without this the values
  // would not fit the window's one-byte edges.
  if (v < -96 || left >= 256) right = 0;
  if (left >= 256) left = 0;
  SetWindow(app, left, 32, std::min(right, 255), 160);
}

// The same for rows, with v as the top edge: v = -100 with height 128 leaves rows 0 to 28 open.
// Left and right are passed on unclipped, so callers must keep them within 0 to 255.
void HallOfFame_SetVerticalFrame(HallOfFameAppData *app, s32 v, s32 height, s32 left, s32 right) {
  s32 top = std::max(0, v);
  s32 bottom = v + height;
  if (bottom < 0 || top >= 192) bottom = 0;
  if (top >= 192) top = 0;
  SetWindow(app, left, top, right, std::min(bottom, 191));
}

int HallOfFameManager_Init(ApplicationManager *manager, int *) {
  SetVBlankCallback(nullptr, nullptr);
  Heap_Create(3, HEAP_HALL_OF_FAME, HALL_OF_FAME_HEAP_SIZE);
  HallOfFameAppData *app =
      (HallOfFameAppData *)ApplicationManager_NewData(manager, sizeof(HallOfFameAppData), HEAP_HALL_OF_FAME);
  // Empty slots, null sprites and a waitFrames of 0 all come from this, and the tests elsewhere
  // count on them.
  std::memset(app, 0, sizeof *app);
  // The argument record itself is copied, but the party, trainer and play time are reached through
  // it for much of the scene and must stay valid.
  app->args = *(HallOfFameArgs *)ApplicationManager_Args(manager);
  app->loader = MessageLoader_Init(1, MESSAGE_ARCHIVE, HALL_OF_FAME_MESSAGE_BANK, HEAP_HALL_OF_FAME);
  app->stringA = String_Init(HALL_OF_FAME_STRING_CHARS, HEAP_HALL_OF_FAME);
  app->stringB = String_Init(HALL_OF_FAME_STRING_CHARS, HEAP_HALL_OF_FAME);
  app->strTemplate = StringTemplate_New(8, 64, HEAP_HALL_OF_FAME);
  app->animArchive = VARC_ctor(ANIM_ARCHIVE, HEAP_HALL_OF_FAME);
  // Sets count and partySlots, which LoadCreatures and HallOfFame_SetupSprites below both need.
  HallOfFame_ListShownVoskel(app);
  app->bgConfig = BgConfig_New(HEAP_HALL_OF_FAME);
  SetupBackgrounds(app);
  HallOfFame_Setup3D(app);
  LoadCreatures(app);
  HallOfFame_SetupSprites(app);
  app->spotlightTask = HallOfFame_InitSpotlightsTask(app);
  static const s16 kBeams[6][2] = {{-2925, 20}, {-1757, 60}, {-586, 40}, {586, 140}, {1757, 120}, {2925, 160}};
  for (const auto &b : kBeams) HallOfFame_AddSpotlight(app->spotlightTask, b[0], b[1]);
  app->confettiTask = HallOfFame_InitConfettiTask(app);
  GX_SetDispSelect(1);
  app->subStep = 0;
  // A static outlives the application, so without this a second induction would begin where the
  // first one stopped.
  sCreatureIndex = 0;
  // Started once the backgrounds, sprites, spotlights and confetti exist, and ended first in
  // HallOfFameManager_Exit for the same reason.
  app->renderTask = SysTask_ExecuteOnVBlank(HallOfFame_RenderTask, app, 6);
  Sound_SetSceneAndPlayBGM(SOUND_SCENE, MUSIC, 1);
  return 1;
}

int HallOfFameManager_Main(ApplicationManager *manager, int *state) {
  if (*state >= (int)HALL_OF_FAME_STATES) return 1;
  HallOfFameAppData *app = (HallOfFameAppData *)ApplicationManager_Data(manager);
  // Only these two states set waitFrames. Effects are tasks of their own and go on running while
  // the state function is held back.
  if ((*state == 1 || *state == 2) && app->waitFrames > 0) {
    app->waitFrames--;
    return 0;
  }
  if (RunState(app, *state)) {
    // Each state function expects to begin at step 0, and a wait left over from one state must not
    // delay the next.
    app->subStep = 0;
    app->waitFrames = 0;
    ++*state;
  }
  return 0;
}

// Runs over several frames: the first call, which needs a state of 0, frees everything and sets it
// to 1. Later calls only wait for the spotlight tasks, and must not touch the application's data,
// which is gone by then.
int HallOfFameManager_Exit(ApplicationManager *manager, int *state) {
  if (*state != 0) return HallOfFame_AreSpotlightTasksDone();
  HallOfFameAppData *app = (HallOfFameAppData *)ApplicationManager_Data(manager);
  // Ended before anything else is freed, so that no later vertical blank draws from what goes
  // below.
  SysTask_Done(app->renderTask);
  HallOfFame_FreeConfettiTask(app->confettiTask);
  HallOfFame_FreeSpotlightTasks(app->spotlightTask);
  HallOfFame_FreeSprites(app);
  Camera_Delete(app->camera);
  GX_SetVisibleWnd(0);
  Window_Remove(&app->window);
  for (u8 layer = TEXT_LAYER; layer <= PICTURE_LAYER; layer++) Bg_FreeTilemapBuffer(app->bgConfig, layer);
  Heap_Free(app->bgConfig);
  StringTemplate_Free(app->strTemplate);
  String_Free(app->stringA);
  String_Free(app->stringB);
  MessageLoader_Free(app->loader);
  VARC_dtor(app->animArchive);
  ApplicationManager_FreeData(manager);
  // Must be last: the strings, the archive, the layers and the application's own data were
  // allocated from this heap.
  Heap_Destroy(HEAP_HALL_OF_FAME);
  *state = 1;
  return 0;
}

}  // namespace QZ_NS
