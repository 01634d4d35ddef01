// The trainer card's frame: the card's pictures and faces on the upper
// screen, the input over the badge case, the flip with its squash, the
// blinking play time, and a partner's card held to what this machine can
// show.
#include "f/trainer_card.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/screen_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/varc.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the 11 windows, their labels' messages, the
// union-room pictures' members, the five layers (main 2 and 3, sub 1, 2
// and 3) and the graphics modes, and the touch rectangles with and
// without the badges.
QZ_MACHDATA static WindowTemplate sTrainerCardWindowTemplates[TRAINER_CARD_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sTrainerCardWindowTemplates", sTrainerCardWindowTemplates, "u8*6,u16")
QZ_MACHDATA static u32 sTrainerCardTextFields[TRAINER_CARD_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sTrainerCardTextFields", sTrainerCardTextFields, "u32")
QZ_MACHDATA static u32 sTrainerAppearanceVarcIndices[TRAINER_CARD_APPEARANCES];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sTrainerAppearanceVarcIndices", sTrainerAppearanceVarcIndices, "u32")
QZ_MACHDATA static BgTemplate sTrainerCardLayers[5];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sTrainerCardLayers", sTrainerCardLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static GraphicsModes sTrainerCardModes;
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sTrainerCardModes", sTrainerCardModes, "u32*4")
QZ_MACHDATA static TouchScreenHitTable sTouchRectangles_BadgesDisabled[2];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sTouchRectangles_BadgesDisabled", sTouchRectangles_BadgesDisabled, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sTouchRectangles_BadgesEnabled[10];
// Index 0 is the case's button and 1 to 8 are the badges, the numbering that touchedIndex uses
// throughout.
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sTouchRectangles_BadgesEnabled", sTouchRectangles_BadgesEnabled, "u8*4")

namespace {

enum : u32 {
  SE_OPEN = 1685,
  SE_FLIP = 1686,
  SE_CLOSE = 1500,
  SOUND_SCENE = 56,
  MSG_COLON = 11,
  MSG_PLACEHOLDER = 12,
  MSG_MONEY = 14,
  MSG_TIME = 15,
  MSG_TIME_NO_COLON = 16,
  MSG_DATE = 17,
  MSG_LINK_LEFT = 18,
  MSG_LINK_RIGHT = 19,
  MSG_NO_HALL_OF_FAME = 20,
  MSG_SEEN = 21,
  MSG_LINK_COUNT = 22,
  COLOR = 0x010200,
  COLON_X = 205,
  // Counted in calls of UpdatePlayTime: the colon is shown for 15 and hidden for 15.
  BLINK_PERIOD = 30,
  FRONT_TILEMAP = 35,
  BACK_TILEMAP = 36,

  // Layers.
  L_CASE = 2,
  L_COVER = 3,
  // Numbers from 4 on are the sub screen's layers, so 5 is its layer 1.
  L_FRAME = 5,
  L_FACE = 6,
  L_PICTURE = 7,
};

constexpr FX_fx32 SCALE_ONE = 4096;

// Input leads to the flip, the case or the fade out. The flip and the case return to input, and
// the fade out ends the application.
enum : int { ST_FADE_IN, ST_INPUT, ST_FADE_OUT, ST_FLIP, ST_CASE };

const TouchScreenHitTable *RectangleSet(u32 index) {
  // The index is 2 for active badges plus 1 for an open case, so badges can be touched only when
  // both hold.
  return index == 3 ? sTouchRectangles_BadgesEnabled : sTouchRectangles_BadgesDisabled;
}

// The message's text formatted with the template's slots.
String *Formatted(StringTemplate *t, MessageLoader *loader, u32 entry) {
  // The unformatted text is freed here, but the returned string belongs to the caller, who must
  // free it.
  String *raw = MessageLoader_GetNewString(loader, entry);
  String *out = String_Init(128, HEAP_TRAINER_CARD);
  StringTemplate_Format(t, out, raw);
  String_Free(raw);
  return out;
}

// Printed so that the text ends `margin` pixels left of `right`.
void DrawStringRight(Window *window, const String *text, u32 right, u32 margin, u32 y) {
  const u32 width = Font_CalcStringWidth(0, text, 0);
  // Computed signed, so that text wider than the space gives a negative start, which is then held
  // at 0 instead of wrapping. With right 136 and a width of 40, the text starts at 96.
  const s32 x = (s32)right - (s32)margin - (s32)width;
  Text_AddPrinterWithParamsAndColor(window, 0, text, x < 0 ? 0u : (u32)x, y, TEXT_SPEED_INSTANT, COLOR, nullptr);
}

void DrawNumber(Window *window, u32 right, u32 margin, u32 y, u32 value, u32 digits, u32 padding) {
  String *s = String_Init(16, HEAP_TRAINER_CARD);
  String_FormatInt(s, (s32)value, digits, padding, 0);
  DrawStringRight(window, s, right, margin, y);
  String_Free(s);
}

void DrawMessage(Window *window, MessageLoader *loader, u32 entry, u32 x, u32 y) {
  String *s = MessageLoader_GetNewString(loader, entry);
  Text_AddPrinterWithParamsAndColor(window, 0, s, x, y, TEXT_SPEED_INSTANT, COLOR, nullptr);
  String_Free(s);
}

// The window's number also picks its label's message, so both tables must keep the same order.
void DrawLabel(Window *windows, MessageLoader *loader, u32 w) {
  DrawMessage(&windows[w], loader, sTrainerCardTextFields[w], 0, 0);
}

void DrawDate(Window *window, StringTemplate *t, MessageLoader *loader, u32 year, u32 month, u32 day, u32 y) {
  // Dates use template slots 2 to 4 and times slots 0 and 1, so one template can serve both
  // without a clash.
  StringTemplate_SetNumber(t, 2, (s32)year, 2, PADDING_ZEROES, 0);
  StringTemplate_SetMonthName(t, 3, month);
  StringTemplate_SetNumber(t, 4, (s32)day, 2, PADDING_ZEROES, 0);
  String *s = Formatted(t, loader, MSG_DATE);
  DrawStringRight(window, s, 224, 0, y);
  String_Free(s);
}

void DrawTime(Window *window, StringTemplate *t, MessageLoader *loader, u32 entry, u32 hours, u32 minutes, u32 y) {
  // Hours are padded to three places and minutes to two. The live time therefore keeps its layout
  // as it grows, which the colon drawn separately at a fixed x depends on.
  StringTemplate_SetNumber(t, 0, (s32)hours, 3, PADDING_SPACES, 0);
  StringTemplate_SetNumber(t, 1, (s32)minutes, 2, PADDING_ZEROES, 0);
  String *s = Formatted(t, loader, entry);
  DrawStringRight(window, s, 224, 0, y);
  String_Free(s);
}

void DrawCount(Window *window, StringTemplate *t, MessageLoader *loader, u32 entry, u32 value, u32 digits) {
  StringTemplate_SetNumber(t, 5, (s32)value, digits, PADDING_NONE, 0);
  String *s = Formatted(t, loader, entry);
  // The window's width is in tiles of 8 pixels, so the count ends at the window's right edge.
  DrawStringRight(window, s, Window_GetWidth(window) * 8u, 0, 0);
  String_Free(s);
}

void ResetAffineTransforms(TrainerCaseApp *app) {
  // The card's two layers turn about the screen's centre, the cover about the middle of its top
  // edge. These are the same centres that the flip and the cover's animation use.
  MTX_Mtx22 identity = {{SCALE_ONE, 0, 0, SCALE_ONE}};
  Bg_SetAffineParams(app->bgConfig, L_FACE, &identity, 128, 96);
  Bg_SetAffineParams(app->bgConfig, L_PICTURE, &identity, 128, 96);
  Bg_SetAffineParams(app->bgConfig, L_COVER, &identity, 128, 0);
}

void SetFlipMatrix(TrainerCaseApp *app) {
  // The hardware wants the inverse scale, so half width, 2048, gives 8192. Neither scale may be 0
  // here; TrainerCase_FlipTrainerCard sees to that by stopping at 36.
  MTX_Mtx22 m = {{FX_Inv(app->flipScaleX), 0, 0, FX_Inv(app->flipScaleY)}};
  Bg_SetAffineParams(app->bgConfig, L_FACE, &m, 128, 96);
  Bg_SetAffineParams(app->bgConfig, L_PICTURE, &m, 128, 96);
}

void DrawTrainer(TrainerCaseApp *app) {
  // Reloads the tiles as well as the map, because DisplaySignature writes the signature over the
  // same layer's tiles.
  if (app->trainerChars)
    Bg_LoadTiles(app->bgConfig, L_PICTURE, app->trainerChars->pRawData, app->trainerChars->szByte, 0);
  u32 bytes;
  const u16 *entries = ScreenData_Entries(app->trainerScreen, &bytes);
  if (entries) {
    // A 32 x 32 map of two-byte entries takes 0x800 bytes, so a longer screen file is cut to that
    // size.
    Bg_LoadTilemapBuffer(app->bgConfig, L_PICTURE, entries, bytes < 0x800 ? bytes : 0x800);
    Bg_CopyTilemapBufferToVRAM(app->bgConfig, L_PICTURE);
  }
}

void ClearTrainerSprite(TrainerCaseApp *app) {
  Bg_FillTilemapRect(app->bgConfig, L_PICTURE, 0, 20, 6, 6, 9, 17);
  Bg_CopyTilemapBufferToVRAM(app->bgConfig, L_PICTURE);
}

void DisplaySignature(TrainerCaseApp *app) {
  // Loaded from tile 1, so tile 0 stays free for the map's empty cells.
  Bg_LoadTiles(app->bgConfig, L_PICTURE, app->signaturePixels, TRAINER_CARD_SIGNATURE_PIXELS, 1);
  u16 *map = (u16 *)Bg_GetTilemapBuffer(app->bgConfig, L_PICTURE);
  if (map)
    for (u32 row = 0; row < 8; row++)
      for (u32 col = 0; col < 24; col++) map[(14 + row) * 32 + 4 + col] = (u16)(1 + row * 24 + col);
  Bg_CopyTilemapBufferToVRAM(app->bgConfig, L_PICTURE);
}

// The trainer's picture (kept to draw the front again) and the palettes.
void DrawTrainerCard(TrainerCaseApp *app, VARC *varc) {
  const TrainerCase *r = app->args;
  // The full 512 bytes go in first, and the loads below replace single palettes of 32 bytes within
  // them. Changing the order would wipe out the card's and the case's colours.
  Graphics_LoadPaletteFromOpenVARC(varc, 0, PAL_LOAD_SUB_BG, 0, 512, HEAP_TRAINER_CARD);
  const u32 card = TrainerCase_CardPaletteMember(r);
  // Replaces palettes 1 to 3 with the card's own colours, and the next load does the same for
  // palette 15.
  Graphics_LoadPaletteWithSrcOffsetFromOpenVARC(varc, card, PAL_LOAD_SUB_BG, 32, 32, 96, HEAP_TRAINER_CARD);
  Graphics_LoadPaletteWithSrcOffsetFromOpenVARC(varc, card, PAL_LOAD_SUB_BG, 15 * 32, 15 * 32, 32, HEAP_TRAINER_CARD);
  Graphics_LoadPaletteFromOpenVARC(varc, 13, PAL_LOAD_MAIN_BG, 0, 512, HEAP_TRAINER_CARD);
  const u32 caseColour = TrainerCase_CasePaletteMember(r->gameVersion);
  // The case's colours go to palette 0 of both screens, so the two match.
  Graphics_LoadPaletteFromOpenVARC(varc, caseColour, PAL_LOAD_MAIN_BG, 0, 32, HEAP_TRAINER_CARD);
  Graphics_LoadPaletteFromOpenVARC(varc, caseColour, PAL_LOAD_SUB_BG, 0, 32, HEAP_TRAINER_CARD);
  Graphics_LoadTilesToBgLayerFromOpenVARC(varc, 27, app->bgConfig, L_FACE, 0, 0, FALSE, HEAP_TRAINER_CARD);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(varc, FRONT_TILEMAP, app->bgConfig, L_FACE, 0, 0, FALSE, HEAP_TRAINER_CARD);
  Graphics_LoadTilesToBgLayerFromOpenVARC(varc, 28, app->bgConfig, L_FRAME, 0, 0, FALSE, HEAP_TRAINER_CARD);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(varc, 37, app->bgConfig, L_FRAME, 0, 0, FALSE, HEAP_TRAINER_CARD);
  Graphics_LoadTilesToBgLayerFromOpenVARC(varc, 29, app->bgConfig, L_CASE, 0, 0, FALSE, HEAP_TRAINER_CARD);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(varc, 38, app->bgConfig, L_CASE, 0, 0, FALSE, HEAP_TRAINER_CARD);
  Graphics_LoadTilesToBgLayerFromOpenVARC(varc, 30, app->bgConfig, L_COVER, 0, 0, FALSE, HEAP_TRAINER_CARD);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(varc, 39, app->bgConfig, L_COVER, 0, 0, FALSE, HEAP_TRAINER_CARD);
  u32 tiles, map;
  if (r->appearance == TRAINER_CARD_OWN_PICTURE) {
    const BOOL female = (r->flags & TRAINER_CASE_FEMALE) != 0;
    // These two versions have their own picture tiles, which also need palettes 4 and 5 replaced.
    if (r->gameVersion == 10 || r->gameVersion == 11) {
      Graphics_LoadPaletteFromOpenVARC(varc, 26, PAL_LOAD_SUB_BG, 4 * 32, 64, HEAP_TRAINER_CARD);
      tiles = 32, map = female ? 43 : 42;
    } else {
      tiles = 31, map = female ? 41 : 40;
    }
  } else {
    // The appearance indexes the table directly, so it must be below TRAINER_CARD_APPEARANCES.
    // TrainerCase_BoundReceived ensures this for a received card.
    tiles = sTrainerAppearanceVarcIndices[r->appearance];
    map = 49;
    // Member 48 holds one palette per appearance. Appearance 3 takes the 32 bytes from offset 96
    // and puts them in palette 4.
    Graphics_LoadPaletteWithSrcOffsetFromOpenVARC(varc, 48, PAL_LOAD_SUB_BG, r->appearance * 32u, 4 * 32, 32,
                                                  HEAP_TRAINER_CARD);
  }
  // Both files stay in memory until TrainerCaseApp_Exit, so each flip back to the front can redraw
  // the picture without reading the archive again.
  app->trainerCharData = Graphics_GetCharDataFromOpenVARC(varc, tiles, FALSE, &app->trainerChars, HEAP_TRAINER_CARD);
  app->trainerScreenData = Graphics_GetScrnDataFromOpenVARC(varc, map, FALSE, &app->trainerScreen, HEAP_TRAINER_CARD);
  if (!app->trainerCharData || !app->trainerChars) ErrorHandling_AssertFail();
  DrawTrainer(app);
  // Expanded once here, and each flip to the back then just copies the pixels.
  TrainerCase_ConvertSignature1BppTo8Bpp(r->signature, app->signaturePixels);
}

// The 5 x 5 tiles of leader face `face` on the cover's affine map.
void CoverLeaderFace(TrainerCaseApp *app, u32 face) {
  // An affine map has one byte per cell. Faces stand four to a row, 7 cells apart: face 5 starts
  // at column 10, row 11, which is byte 362. The largest tile number is 186 + 64 + 4 = 254, which
  // still fits. This changes the buffer alone; the caller copies it to VRAM.
  u8 *map = (u8 *)Bg_GetTilemapBuffer(app->bgConfig, L_COVER);
  if (!map) return;
  for (u32 i = 0; i < 5; i++)
    for (u32 j = 0; j < 5; j++) map[((face / 4) * 7 + 4 + i) * 32 + (face % 4) * 7 + 3 + j] = (u8)(186 + 16 * i + j);
}

void StartButtonAnimation(TrainerCaseApp *app, u8 anim) {
  app->buttonAnim = anim;
  // Starting again from step 0 lets a new animation cut off a running one. Its first picture is
  // drawn by the handler at the end of the same TrainerCaseApp_Main call.
  app->buttonAnimStep = 0;
  app->buttonAnimFrame = 0;
}

void UpdatePlayTime(TrainerCaseApp *app) {
  if (!(app->args->flags & TRAINER_CASE_LIVE_PLAY_TIME)) return;
  // On the back the counter keeps running but nothing is drawn, since the time's window belongs to
  // the front.
  if (!app->backShown) {
    if (app->blinkCounter == 15) {
      // Redrawing the time erases the colon and prints a text without one, so the colon has to be
      // drawn after it.
      TrainerCard_DrawUpdatedTime(app->windows, app->args);
      TrainerCard_BlinkPlaytimeColon(&app->windows[5], TRUE, app->colonString);
    } else if (app->blinkCounter == 0) {
      TrainerCard_BlinkPlaytimeColon(&app->windows[5], FALSE, app->colonString);
    }
  }
  app->blinkCounter = (app->blinkCounter + 1) % BLINK_PERIOD;
}

void Fade(u32 mode, u32 kind) {
  StartScreenFade(mode, kind, kind, COLOR_BLACK, 6, 1, HEAP_TRAINER_CARD);
}

void VBlank(void *) {
  // Queued VRAM copies and the sprite attributes are sent during vertical blank, while the screen
  // is not being drawn.
  VramTransfer_Process();
  RenderOam_Transfer();
}

void InputState(TrainerCaseApp *app, int *state) {
  // The codes are 1 for a new touch on a rectangle, 2 for a held pen, 3 for A, 4 for B and 0 for
  // nothing.
  const u32 input = TrainerCase_GetPlayerInput(app);
  TrainerCase *r = app->args;
  switch (input) {
    case 1:
      // Input 1 comes with an index of 0 or more, so the other branch is the button.
      if (app->touchedIndex >= 1) {
        const u32 badge = (u32)app->touchedIndex - 1;
        if (r->badges[badge] & 1)
          TrainerCase_PlayBadgeChime(app->chimeSlots, badge, TrainerCase_GetBadgePolishLevel(r->badges[badge] >> 1));
      } else {
        app->buttonHeld = TRUE;
        StartButtonAnimation(app, 1);
        // The cover and the flip share animSubState, so it is set back to 0 before either of them
        // starts.
        app->animSubState = 0;
        app->caseAnimDone = FALSE;
        *state = ST_CASE;
      }
      break;
    case 2:
      // Sliding off the button releases it at once, even if the push is still playing.
      if (app->buttonHeld && app->touchedIndex != 0) {
        app->buttonHeld = FALSE;
        StartButtonAnimation(app, 2);
      }
      // Called for a held pen wherever it is, since the function tests for a badge itself and has
      // to keep the last position current.
      TrainerCase_HandleBadgePolishing(app);
      break;
    default:
      // A short tap has already ended by now, so the push is allowed to finish before the button
      // springs back.
      if (app->buttonHeld && app->buttonAnim == 0) {
        app->buttonHeld = FALSE;
        StartButtonAnimation(app, 2);
      }
      // With the pen up, the next rub counts as a first stroke for its sound.
      if (r->flags & TRAINER_CASE_BADGES_ACTIVE) TrainerCase_ResetBadgePolishingDirection(app->rubDirection);
      if (input == 3) {
        app->animSubState = 0;
        *state = ST_FLIP;
      } else if (input == 4) {
        Sound_PlayEffect(SE_CLOSE);
        Fade(SCREEN_FADE_MODE_MAIN_THEN_SUB, 4);
        *state = ST_FADE_OUT;
      }
      break;
  }
  UpdatePlayTime(app);
}

// The case state: the button while no animation runs, and the cover.
void CaseState(TrainerCaseApp *app, int *state) {
  // Reads input only between button animations. A press here moves the button but does not start
  // the cover again, which is already on its way.
  if (app->buttonAnim == 0) {
    const u32 input = TrainerCase_GetPlayerInput(app);
    if (input == 1 && app->touchedIndex == 0) {
      app->buttonHeld = TRUE;
      StartButtonAnimation(app, 1);
    } else if (input != 1 && app->buttonHeld && !(input == 2 && app->touchedIndex == 0)) {
      app->buttonHeld = FALSE;
      StartButtonAnimation(app, 2);
    }
  }
  if (!app->caseAnimDone) app->caseAnimDone = TrainerCase_OpenCloseBadgeCase(app);
  // The flag is cleared again in the call that sets it, leaving it ready for the next opening or
  // closing. A button animation still running carries on in the input state.
  if (app->caseAnimDone) {
    app->caseAnimDone = FALSE;
    *state = ST_INPUT;
  }
}

}  // namespace

// ---------------------------------------------------------------- the record

void TrainerCase_BoundReceived(TrainerCase *r) {
  // Leaves the player's own record alone. For a received one it must run before anything reads the
  // fields it limits, which is why TrainerCaseApp_Init calls it first.
  if (!r->received) return;
  // Without these flags the badges cannot be touched and the time does not tick; the stored hours
  // and minutes are shown instead.
  r->flags &= (u8) ~(TRAINER_CASE_BADGES_ACTIVE | TRAINER_CASE_LIVE_PLAY_TIME);
  // A pointer from another machine means nothing here, so it is dropped along with the flag that
  // would use it.
  r->playTime = nullptr;
  if (r->appearance >= TRAINER_CARD_APPEARANCES) r->appearance = TRAINER_CARD_OWN_PICTURE;
  if (r->cardLevel > 5) r->cardLevel = 0;
  // Keeps the obtained bit and holds the counter at 199, the highest value
  // TrainerCase_GetBadgePolishLevel accepts. An obtained badge with counter 200, stored as 401,
  // becomes 399.
  for (u32 &b : r->badges)
    if ((b >> 1) > 199) b = (b & 1) | 199u << 1;
}

void TrainerCase_ConvertSignature1BppTo8Bpp(const u8 *signature, u8 *pixels) {
  // Pixels are stored tile by tile, 64 to a tile, with the lowest bit of each byte leftmost. Pixel
  // 75 is tile 1, row 1, column 3, so it comes from byte 9, bit 3. Each result is 0 or 1 in a full
  // byte, so the input needs an eighth as many bytes as the output.
  for (u32 i = 0; i < TRAINER_CARD_SIGNATURE_PIXELS; i++)
    pixels[i] = (u8)((signature[8 * (i / 64) + (i / 8) % 8] >> (i % 8)) & 1);
}

u32 TrainerCase_CardPaletteMember(const TrainerCase *r) {
  // Members 0 to 5 follow the card's level. Member 6 serves cards without the flag and levels out
  // of range.
  return (r->flags & TRAINER_CASE_HAS_VOSKZUV) && r->cardLevel <= 5 ? r->cardLevel : 6u;
}

u32 TrainerCase_CasePaletteMember(u32 gameVersion) {
  switch (gameVersion) {
    case 7:
      return 11;
    case 8:
      return 12;
    case 10:
      return 7;
    case 11:
      return 8;
    case 12:
      return 10;
    default:
      // Any other version number also ends here, so an unfamiliar one from a partner still gets a
      // valid member.
      return 9;
  }
}

// ---------------------------------------------------------------- the faces

void TrainerCard_AddWindows(BgConfig *bgConfig, Window *windows) {
  for (u32 i = 0; i < TRAINER_CARD_WINDOWS; i++) Window_AddFromTemplate(bgConfig, &windows[i], &sTrainerCardWindowTemplates[i]);
}

void TrainerCard_RemoveWindows(Window *windows) {
  for (u32 i = 0; i < TRAINER_CARD_WINDOWS; i++) Window_Remove(&windows[i]);
}

// Draws windows 0 to 6, the front's share; the back uses 7 to 10. The flip clears the other side's
// range before it calls this.
void TrainerCard_DrawFrontText(Window *windows, const TrainerCase *r) {
  MessageLoader *loader = MessageLoader_Init(1, 26, TRAINER_CARD_MESSAGE_BANK, HEAP_TRAINER_CARD);
  StringTemplate *t = StringTemplate_Default(HEAP_TRAINER_CARD);
  const BOOL index = (r->flags & TRAINER_CASE_HAS_VOSKZUV) != 0;
  for (u32 w = 0; w <= 6; w++) {
    Window_FillTilemap(&windows[w], 0);
    // Without the flag, window 3 is still cleared and copied, so it shows as empty instead of
    // keeping old pixels.
    if (w != 3 || index) DrawLabel(windows, loader, w);
  }
  DrawNumber(&windows[0], 136, 0, 0, r->trainerIdLow, 5, PADDING_ZEROES);
  String *name = String_Init(8 + 1, HEAP_TRAINER_CARD);
  String_CopyChars(name, r->name);
  DrawStringRight(&windows[1], name, 136, 0, 0);
  String_Free(name);
  StringTemplate_SetNumber(t, 5, (s32)r->money, 6, PADDING_NONE, 0);
  String *money = Formatted(t, loader, MSG_MONEY);
  DrawStringRight(&windows[2], money, 136, 0, 0);
  String_Free(money);
  if (index) {
    StringTemplate_SetNumber(t, 5, (s32)r->seenCount, 3, PADDING_NONE, 0);
    String *seen = Formatted(t, loader, MSG_SEEN);
    DrawStringRight(&windows[3], seen, 136, 0, 0);
    String_Free(seen);
  }
  DrawNumber(&windows[4], 136, 0, 0, r->score, 9, PADDING_SPACES);
  // The live time is printed without its colon, which the blinking adds separately.
  // TrainerCaseApp_Init draws it at the start; after a flip it returns when the blink counter next
  // reaches 15.
  if ((r->flags & TRAINER_CASE_LIVE_PLAY_TIME) && r->playTime)
    DrawTime(&windows[5], t, loader, MSG_TIME_NO_COLON, PlayTime_GetHours(r->playTime),
             PlayTime_GetMinutes(r->playTime), 0);
  else DrawTime(&windows[5], t, loader, MSG_TIME, r->playHours, r->playMinutes, 0);
  DrawDate(&windows[6], t, loader, r->startYear, r->startMonth, r->startDay, 0);
  for (u32 w = 0; w <= 6; w++) Window_ScheduleCopyToVRAM(&windows[w]);
  StringTemplate_Free(t);
  MessageLoader_Free(loader);
}

void TrainerCard_DrawBackText(Window *windows, const TrainerCase *r) {
  MessageLoader *loader = MessageLoader_Init(1, 26, TRAINER_CARD_MESSAGE_BANK, HEAP_TRAINER_CARD);
  StringTemplate *t = StringTemplate_Default(HEAP_TRAINER_CARD);
  for (u32 w = 7; w <= 10; w++) {
    Window_FillTilemap(&windows[w], 0);
    DrawLabel(windows, loader, w);
  }
  // Month 0 means that no date was recorded. The placeholder then fills the hour and minute slots,
  // so the time line keeps its usual form.
  if (r->hallOfFameMonth != 0) {
    DrawDate(&windows[7], t, loader, r->hallOfFameYear, r->hallOfFameMonth, r->hallOfFameDay, 0);
    DrawTime(&windows[7], t, loader, MSG_TIME, r->hallOfFameHour, r->hallOfFameMinute, 16);
  } else {
    String *placeholder = MessageLoader_GetNewString(loader, MSG_PLACEHOLDER);
    StringTemplate_SetString(t, 0, placeholder);
    StringTemplate_SetString(t, 1, placeholder);
    String_Free(placeholder);
    String *none = MessageLoader_GetNewString(loader, MSG_NO_HALL_OF_FAME);
    DrawStringRight(&windows[7], none, 224, 0, 0);
    String_Free(none);
    String *time = Formatted(t, loader, MSG_TIME);
    DrawStringRight(&windows[7], time, 224, 0, 16);
    String_Free(time);
  }
  DrawCount(&windows[8], t, loader, MSG_LINK_COUNT, r->linkTotal, 6);
  DrawMessage(&windows[9], loader, MSG_LINK_LEFT, 112, 0);
  DrawNumber(&windows[9], 160, 0, 0, r->linkCountLeft, 4, PADDING_SPACES);
  DrawMessage(&windows[9], loader, MSG_LINK_RIGHT, 176, 0);
  DrawNumber(&windows[9], 224, 0, 0, r->linkCountRight, 4, PADDING_SPACES);
  DrawCount(&windows[10], t, loader, MSG_LINK_COUNT, r->linkSubtotal, 6);
  for (u32 w = 7; w <= 10; w++) Window_ScheduleCopyToVRAM(&windows[w]);
  StringTemplate_Free(t);
  MessageLoader_Free(loader);
}

// Both ends of the range are included. The cleared windows are copied to VRAM immediately, not
// scheduled.
void TrainerCard_ClearWindows(Window *windows, u32 first, u32 last) {
  for (u32 w = first; w <= last && w < TRAINER_CARD_WINDOWS; w++) {
    Window_FillTilemap(&windows[w], 0);
    Window_CopyToVRAM(&windows[w]);
  }
}

void TrainerCard_DrawUpdatedTime(Window *windows, const TrainerCase *r) {
  // Needs the live clock, so callers test TRAINER_CASE_LIVE_PLAY_TIME first.
  if (!r->playTime) {
    ErrorHandling_AssertFail();
    return;
  }
  MessageLoader *loader = MessageLoader_Init(1, 26, TRAINER_CARD_MESSAGE_BANK, HEAP_TRAINER_CARD);
  StringTemplate *t = StringTemplate_Default(HEAP_TRAINER_CARD);
  // Clears x 184 to 223, where the right-aligned time stands, and so leaves the label at the
  // window's left. The colon at 205 lies inside and goes too.
  Window_FillRectWithColor(&windows[5], 0, 184, 0, 40, 16);
  DrawTime(&windows[5], t, loader, MSG_TIME_NO_COLON, PlayTime_GetHours(r->playTime), PlayTime_GetMinutes(r->playTime),
           0);
  Window_ScheduleCopyToVRAM(&windows[5]);
  StringTemplate_Free(t);
  MessageLoader_Free(loader);
}

void TrainerCard_BlinkPlaytimeColon(Window *window, BOOL show, const String *colonString) {
  if (show) Text_AddPrinterWithParamsAndColor(window, 0, colonString, COLON_X, 0, TEXT_SPEED_INSTANT, COLOR, nullptr);
  else Window_FillRectWithColor(window, 0, COLON_X, 0, 5, 16);
  Window_ScheduleCopyToVRAM(window);
}

// ---------------------------------------------------------------- input and flip

u32 TrainerCase_GetPlayerInput(TrainerCaseApp *app) {
  // The index holds for this call alone. It can also be set when the result is not a touch code,
  // so callers should look at the result first.
  app->touchedIndex = -1;
  // Remembers that the press was seen here. A pen already down before this function first ran is
  // not reported as held.
  if (gSystem.touchPressed) app->touchDown = TRUE;
  const TouchScreenHitTable *rects =
      RectangleSet(((app->args->flags & TRAINER_CASE_BADGES_ACTIVE) ? 2u : 0u) + (app->caseOpen ? 1u : 0u));
  static const u16 kBadgeColour = 0x40;
  auto counts = [&](s32 index) {
    // The button takes its whole rectangle. A badge must also pass a pixel test on the case's
    // layer, so the corners of its rectangle can be excluded.
    return index == 0 ||
           Bg_DoesPixelAtXYMatchVal(app->bgConfig, L_CASE, gSystem.touchX, gSystem.touchY, &kBadgeColour);
  };
  const s32 pressed = TouchScreen_CheckRectanglePressed(rects);
  if (pressed != -1 && counts(pressed)) {
    app->touchedIndex = pressed;
    return 1;
  }
  if (gSystem.touchHeld) {
    const s32 held = TouchScreen_CheckRectangleHeld(rects);
    if (held != -1 && counts(held)) app->touchedIndex = held;
    // Returning here means that A and B are ignored while the pen is held, so the card cannot flip
    // during a rub.
    if (app->touchDown) return 2;
  } else {
    app->touchDown = FALSE;
  }
  if (gSystem.pressedKeys & PAD_BUTTON_A) return 3;
  if (gSystem.pressedKeys & PAD_BUTTON_B) return 4;
  return 0;
}

// Sub-state 1 narrows the card, 2 swaps its faces while it is a sliver, and the last widens it
// again. The caller sets animSubState to 0 first and calls once a frame until TRUE.
BOOL TrainerCase_FlipTrainerCard(TrainerCaseApp *app) {
  BOOL done = FALSE;
  switch (app->animSubState) {
    case 0:
      app->flipStep = 8;
      // Starts slightly above full size, and the height keeps this value until the flip ends.
      app->flipScaleX = app->flipScaleY = 4224;
      Sound_PlayEffect(SE_FLIP);
      app->animSubState = 1;
      break;
    case 1:
      // The steps double from 32 at flipStep 8 to 4096 at 1. The width goes 4224, 4192, 4128,
      // 4000, 3744, 3232, 2208, 160 and then below 0, so narrowing takes eight calls and speeds
      // up.
      app->flipScaleX -= 2 << (12 - app->flipStep);
      if (app->flipScaleX <= 0) {
        // A width of 0 has no inverse and a negative one would mirror the card, so a thin strip is
        // kept.
        app->flipScaleX = 36;
        app->animSubState = 2;
      }
      if (app->flipStep > 1) app->flipStep--;
      break;
    case 2:
      if (app->backShown) {
        app->backShown = FALSE;
        Graphics_LoadTilemapToBgLayer(TRAINER_CARD_ARCHIVE, FRONT_TILEMAP, app->bgConfig, L_FACE, 0, 0, FALSE,
                                      HEAP_TRAINER_CARD);
        TrainerCard_ClearWindows(app->windows, 7, 10);
        // Removes the signature's cells before the trainer's picture is laid out, since both use
        // this layer.
        Bg_ClearTilemap(app->bgConfig, L_PICTURE);
        DrawTrainer(app);
        TrainerCard_DrawFrontText(app->windows, app->args);
      } else {
        app->backShown = TRUE;
        Graphics_LoadTilemapToBgLayer(TRAINER_CARD_ARCHIVE, BACK_TILEMAP, app->bgConfig, L_FACE, 0, 0, FALSE,
                                      HEAP_TRAINER_CARD);
        TrainerCard_ClearWindows(app->windows, 0, 6);
        ClearTrainerSprite(app);
        Bg_ClearTilemap(app->bgConfig, L_PICTURE);
        TrainerCard_DrawBackText(app->windows, app->args);
        DisplaySignature(app);
      }
      app->animSubState = 3;
      break;
    default:
      // The narrowing ended with flipStep at 1, so the growth starts at 2048 and halves each time:
      // 36, 2084, 3108, 3620, 3876, 4004, 4068, 4100. The seventh call passes full size and is cut
      // to exactly 4096.
      if (app->flipStep < 8) app->flipStep++;
      app->flipScaleX += 2 << (12 - app->flipStep);
      if (app->flipScaleX >= SCALE_ONE) {
        app->flipScaleX = app->flipScaleY = SCALE_ONE;
        done = TRUE;
      }
      break;
  }
  SetFlipMatrix(app);
  return done;
}

// ---------------------------------------------------------------- the frame

int TrainerCaseApp_Init(ApplicationManager *manager, int *) {
  // The old callback and all layers are switched off first, so nothing is shown or transferred
  // while the VRAM banks are reassigned.
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  SetAutorepeat(4, 8);
  Heap_Create(3, HEAP_TRAINER_CARD, 0x28000);
  VARC *varc = VARC_ctor(TRAINER_CARD_ARCHIVE, HEAP_TRAINER_CARD);
  TrainerCaseApp *app = (TrainerCaseApp *)ApplicationManager_NewData(manager, sizeof(TrainerCaseApp), HEAP_TRAINER_CARD);
  // The zeros are real starting values: case closed, front shown, no button animation, blink
  // counter at 0.
  std::memset(app, 0, sizeof *app);
  app->args = (TrainerCase *)ApplicationManager_Args(manager);
  TrainerCase_BoundReceived(app->args);
  app->bgConfig = BgConfig_New(HEAP_TRAINER_CARD);
  MessageLoader *loader = MessageLoader_Init(1, 26, TRAINER_CARD_MESSAGE_BANK, HEAP_TRAINER_CARD);
  app->colonString = MessageLoader_GetNewString(loader, MSG_COLON);
  MessageLoader_Free(loader);
  const GXBanks banks = {GX_VRAM_E,    GX_VRAM_NONE, GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_B,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  SetAllGraphicsModes(&sTrainerCardModes);
  // The order must match the templates in sTrainerCardLayers and the kinds below, as one index
  // reads all three.
  static const u8 kLayers[5] = {L_CASE, L_COVER, L_FRAME, L_FACE, L_PICTURE};
  static const u8 kKinds[5] = {BG_KIND_TEXT, BG_KIND_AFFINE, BG_KIND_TEXT, BG_KIND_AFFINE, BG_KIND_256X16};
  for (u32 i = 0; i < 5; i++) {
    Bg_InitFromTemplate(app->bgConfig, kLayers[i], &sTrainerCardLayers[i], kKinds[i]);
    Bg_ClearTilemap(app->bgConfig, kLayers[i]);
  }
  DrawTrainerCard(app, varc);
  EnableTouchPad();
  InitializeTouchPad(4);
  Sound_SetScene(SOUND_SCENE);
  Sound_PlayEffect(SE_OPEN);
  TrainerCaseApp_InitBadgeChimeState(app->chimeSlots);
  TrainerCaseApp_InitSpriteData(&app->spriteData, varc);
  u8 obtained[TRAINER_CARD_BADGES];
  for (u32 b = 0; b < TRAINER_CARD_BADGES; b++) obtained[b] = (u8)(app->args->badges[b] & 1);
  TrainerCase_DrawBadgeCaseSprites(&app->spriteData, obtained);
  TrainerCard_AddWindows(app->bgConfig, app->windows);
  Bg_FillTilesRange(app->bgConfig, L_PICTURE, 0, 1, 0);
  // One bit per face, lowest first. The loop changes just the buffer, and a single copy after it
  // sends all the faces.
  for (u32 face = 0; face < 8; face++)
    if (app->args->hiddenLeaderFaces & (1u << face)) CoverLeaderFace(app, face);
  Bg_CopyTilemapBufferToVRAM(app->bgConfig, L_COVER);
  TrainerCard_DrawFrontText(app->windows, app->args);
  if (app->args->flags & TRAINER_CASE_LIVE_PLAY_TIME)
    TrainerCard_BlinkPlaytimeColon(&app->windows[5], TRUE, app->colonString);
  // Zero would mean the button, so the cleared field needs this value.
  app->touchedIndex = -1;
  for (u32 b = 0; b < TRAINER_CARD_BADGES; b++) {
    if (!obtained[b]) continue;
    // Uses the same mapping as DirtRow, so a badge starts with the row that polishing would have
    // left it. An obtained badge at counter 150 is level 2 and gets row 1.
    const u32 level = TrainerCase_GetBadgePolishLevel(app->args->badges[b] >> 1);
    TrainerCase_DrawBadgeDirt(&app->spriteData, b, level == 4 ? 0 : 3 - level);
  }
  ResetAffineTransforms(app);
  // Set only now because the callback sends sprite attributes, which need the manager created
  // along with the sprites.
  SetVBlankCallback(VBlank, app);
  Sound_SetPlayerVolume(1, 42);
  Fade(SCREEN_FADE_MODE_BOTH, 3);
  // The last reader of the open archive is done. The flip's later loads name the archive by its
  // number instead.
  VARC_dtor(varc);
  return 1;
}

// Returns 0 to be called again on the next frame and 1 once the fade out has finished.
int TrainerCaseApp_Main(ApplicationManager *manager, int *state) {
  TrainerCaseApp *app = (TrainerCaseApp *)ApplicationManager_Data(manager);
  switch (*state) {
    case ST_FADE_IN:
      if (IsScreenFadeDone()) *state = ST_INPUT;
      break;
    case ST_INPUT:
      InputState(app, state);
      break;
    case ST_FADE_OUT:
      if (IsScreenFadeDone()) return 1;
      break;
    case ST_FLIP:
      if (TrainerCase_FlipTrainerCard(app)) *state = ST_INPUT;
      break;
    default:
      CaseState(app, state);
      break;
  }
  // Runs after the state's own work and in all the states, so an animation started in this call
  // shows at once and continues when the state changes.
  TrainerCase_HandleBadgeCaseButtonAnimation(app);
  return 0;
}

int TrainerCaseApp_Exit(ApplicationManager *manager, int *) {
  TrainerCaseApp *app = (TrainerCaseApp *)ApplicationManager_Data(manager);
  ResetAffineTransforms(app);
  String_Free(app->colonString);
  TrainerCase_FreeSprites(&app->spriteData);
  if (app->trainerCharData) Heap_Free(app->trainerCharData);
  if (app->trainerScreenData) Heap_Free(app->trainerScreenData);
  // Windows and tilemap buffers are released while the background configuration they are attached
  // to still exists.
  TrainerCard_RemoveWindows(app->windows);
  GXLayers_EngineAToggleLayers(1 | 2 | 4 | 8 | 16, FALSE);
  GXLayers_EngineBToggleLayers(1 | 2 | 16, FALSE);
  for (u8 layer : {L_PICTURE, L_FACE, L_FRAME, L_CASE, L_COVER}) Bg_FreeTilemapBuffer(app->bgConfig, layer);
  Heap_Free(app->bgConfig);
  DisableTouchPad();
  ApplicationManager_FreeData(manager);
  SetVBlankCallback(nullptr, nullptr);
  // Everything above was allocated from this heap, so it goes last, after the application's data.
  Heap_Destroy(HEAP_TRAINER_CARD);
  // Restores the player that TrainerCaseApp_Init turned down to 42.
  Sound_SetPlayerVolume(1, 127);
  return 1;
}

}  // namespace QZ_NS
