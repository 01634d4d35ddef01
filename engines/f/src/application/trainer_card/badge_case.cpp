// The trainer card's badge case: the cover that opens and closes from its
// button, the eight badges with their dirt and sparkles, polishing a badge
// by rubbing it with the pen, and the chimes a touched badge plays on four
// sound players.
#include <cstdlib>
#include <cstring>

#include "f/char_transfer.h"
#include "f/graphics.h"
#include "f/pltt_transfer.h"
#include "f/gx_layers.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sound_waveout.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/trainer_card.h"
#include "f/varc.h"

#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "host/frame_hooks.h"

namespace QZ_NS {

// Filled from the ROM: what a rub needs, the cover's speeds, the button's
// two animations ({frames, tile set}, ended by frames 0 with the final
// picture), the sprite resources' capacities and the dirt palettes'
// members, where the badges and the sparkles sit, the chimes' pitches, the
// polishing sounds and the character transfer's set-up.
QZ_MACHDATA static u8 sPolishThresholds[5];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sPolishThresholds", sPolishThresholds, "u8")
QZ_MACHDATA static FX_fx32 sBadgeCaseCoverScalingSpeeds[14];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sBadgeCaseCoverScalingSpeeds", sBadgeCaseCoverScalingSpeeds, "s32")
QZ_MACHDATA static u8 sButtonPushAnimData[8][2];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sButtonPushAnimData", sButtonPushAnimData, "u8*2")
QZ_MACHDATA static u8 sButtonSpringBackAnimData[8][2];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sButtonSpringBackAnimData", sButtonSpringBackAnimData, "u8*2")
QZ_MACHDATA static u32 sSpriteResourceCapacities[12];
// Entries 0 to 3 size the four resource collections. Entries 4 to 11 are archive members, read as
// 4 + badge.
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sSpriteResourceCapacities", sSpriteResourceCapacities, "u32")
QZ_MACHDATA static s32 sBadgeCoordinates[TRAINER_CARD_BADGES][2];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sBadgeCoordinates", sBadgeCoordinates, "s32*2")
QZ_MACHDATA static s32 sSparkleCoordinates[TRAINER_CARD_BADGES][2];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sSparkleCoordinates", sSparkleCoordinates, "s32*2")
QZ_MACHDATA static u16 sBadgeChimeBasePitches[TRAINER_CARD_BADGES];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sBadgeChimeBasePitches", sBadgeChimeBasePitches, "u16")
QZ_MACHDATA static u32 sPolishingSounds[2];
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sPolishingSounds", sPolishingSounds, "u32")
QZ_MACHDATA static CharTransferTemplate sBadgeCharTransfer;
QZ_ASSET(QZ_GAME_CODE, "trainer_card_sBadgeCharTransfer", sBadgeCharTransfer, "u32*4")

namespace {

enum : u32 {
  HEAP = HEAP_TRAINER_CARD,
  // Eight badges, sixteen sparkles and one button effect make 25, so another sprite needs a larger
  // list.
  SPRITES = 25,
  RESOURCE_ID = 1,
  MEMBER_TILES = 33,
  MEMBER_PALETTE = 14,
  MEMBER_CELLS = 44,
  MEMBER_ANIMS = 46,
  BADGE_PALETTES = 9,
  // An exclusive bound: a stored polish counter runs from 0 to 199.
  MAX_POLISH = 200,
  LEVELS = 5,
  SPARKLE_LEVEL = 3,
  TOP_LEVEL = 4,
  SE_COVER = 1689,
  SE_STROKE = 1682,
  SEQ_CHIME = 1684,
  CHIME_PLAYERS = 4,
  FIRST_CHIME_PLAYER = 3,
  // Marks a chime slot that holds no badge. It fits the slot's u8 and lies outside the badge
  // numbers 0 to 7.
  FREE = 255,
  NO_TOUCH = 0xffff,
  // Must equal the length of the cover's speed table, which is read once forwards and once
  // backwards.
  COVER_STEPS = 14,
  L_FRAME_TILES = 2,  // main BG2: the button
  L_COVER = 3,
  ANIM_SPARKLE_1 = 8,
  ANIM_SPARKLE_2 = 9,
  ANIM_BUTTON = 10,
};

constexpr FX_fx32 ONE = 4096;

// Takes pixel coordinates and turns them into 20.12 fixed point, so x 96 becomes 393216. It
// returns null when the list or a resource is missing; Show accepts that null, so a failed load
// leaves the picture out.
Sprite *AddSprite(TrainerCaseSpriteData *d, s32 x, s32 y, u32 priority, u32 anim, BOOL animate, BOOL draw) {
  if (!d->spriteList) return nullptr;
  for (SpriteResource *r : d->resources)
    if (!r) return nullptr;
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, RESOURCE_ID, RESOURCE_ID, RESOURCE_ID, RESOURCE_ID, -1, -1, FALSE, 1,
                             d->collections[0], d->collections[1], d->collections[2], d->collections[3], nullptr,
                             nullptr);
  AffineSpriteSetup setup = {};
  setup.list = d->spriteList;
  setup.resources = &header;
  setup.position = {x * ONE, y * ONE, 0};
  setup.affineScale = {ONE, ONE, ONE};
  setup.priority = priority;
  setup.vramType = G2D_VRAM_TYPE_2DMAIN;
  setup.heapID = HEAP;
  Sprite *s = SpriteList_AddAffine(&setup);
  if (!s) return nullptr;
  Sprite_SetAnim(s, anim);
  Sprite_SetAnimateFlag(s, (u8)animate);
  Sprite_SetDrawFlag(s, (u8)draw);
  return s;
}

void Show(Sprite *s, BOOL draw) {
  if (s) Sprite_SetDrawFlag(s, (u8)draw);
}

// Dirt rows run from dirtiest to cleanest as 3, 2, 1, 0. Levels 0 to 3 map onto them in reverse
// and level 4 shares row 0 with level 3, so the last step changes the sparkle and not the palette.
// A level above 4 would wrap below zero.
u32 DirtRow(u32 level) { return level == TOP_LEVEL ? 0 : 3 - level; }

// Level 3 shows the badge's first sparkle, level 4 the second instead.
void ShowSparkles(TrainerCaseSpriteData *d, u32 badge, u32 level) {
  // Both flags are set on each call, so going from level 3 to 4 hides the first sparkle as it
  // shows the second.
  Show(d->sparkles[0][badge], level == SPARKLE_LEVEL);
  Show(d->sparkles[1][badge], level == TOP_LEVEL);
}

// A step of the button's data; TRUE at its end.
BOOL TrainerCase_AnimateBadgeCaseButton(TrainerCaseApp *app, const u8 (*data)[2]) {
  const u8 frames = data[app->buttonAnimStep][0];
  if (frames == 0) {
    app->buttonAnimStep = 0, app->buttonAnimFrame = 0;
    return TRUE;
  }
  // With frames 3, a picture is drawn on the first call and kept for two more. The fourth call
  // moves on and draws the next entry at once. That next entry may be the end marker: its picture
  // is drawn here and the end is reported one call later.
  if (app->buttonAnimFrame >= frames) {
    app->buttonAnimFrame = 0;
    app->buttonAnimStep++;
  }
  if (app->buttonAnimFrame == 0) TrainerCase_RedrawBadgeCaseButton(app, data[app->buttonAnimStep][1]);
  app->buttonAnimFrame++;
  return FALSE;
}

// An unmoved coordinate gives 1, never 0, because 0 in the direction array means that no stroke
// has been made yet.
s8 Direction(s32 now, s32 before) { return now < before ? -1 : 1; }

}  // namespace

// The bands are 0 to 99, 100 to 139, 140 to 169, 170 to 189 and 190 to 199. They narrow towards
// the top, and the result indexes the polish thresholds and picks the dirt row.
u32 TrainerCase_GetBadgePolishLevel(u32 counter) {
  if (counter >= MAX_POLISH) ErrorHandling_AssertFail();
  return counter < 100 ? 0 : counter < 140 ? 1 : counter < 170 ? 2 : counter < 190 ? 3 : 4;
}

// ---------------------------------------------------------------- sprites

void TrainerCaseApp_InitSpriteData(TrainerCaseSpriteData *d, VARC *archive) {
  // The zeroed pointers are what the later null tests rely on, here, in AddSprite and in
  // TrainerCase_FreeSprites.
  std::memset(d, 0, sizeof *d);
  // Works on a copy, so the table filled from the ROM keeps its own heap field.
  CharTransferTemplate chars = sBadgeCharTransfer;
  chars.heapID = HEAP;
  CharTransfer_Init(&chars);
  PlttTransfer_Init(2, HEAP);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, HEAP);
  d->spriteList = SpriteList_InitRendering(SPRITES, &d->renderer, HEAP);
  for (u32 type = 0; type < 4; type++)
    d->collections[type] = SpriteResourceCollection_New((s32)sSpriteResourceCapacities[type], type, HEAP);
  // Without an archive the four resources stay null, and AddSprite then makes no sprites.
  if (archive) {
    d->resources[0] = SpriteResourceCollection_AddTilesFrom(d->collections[0], archive, MEMBER_TILES, FALSE,
                                                            RESOURCE_ID, G2D_VRAM_TYPE_2DMAIN, HEAP);
    d->resources[1] = SpriteResourceCollection_AddPaletteFrom(d->collections[1], archive, MEMBER_PALETTE, FALSE,
                                                              RESOURCE_ID, G2D_VRAM_TYPE_2DMAIN, BADGE_PALETTES, HEAP);
    d->resources[2] = SpriteResourceCollection_AddFrom(d->collections[2], archive, MEMBER_CELLS, FALSE, RESOURCE_ID,
                                                       SPRITE_RESOURCE_CELL, HEAP);
    d->resources[3] = SpriteResourceCollection_AddFrom(d->collections[3], archive, MEMBER_ANIMS, FALSE, RESOURCE_ID,
                                                       SPRITE_RESOURCE_ANIM, HEAP);
  }
  if (d->resources[0]) SpriteTransfer_RequestChar(d->resources[0]);
  if (d->resources[1]) SpriteTransfer_RequestPlttWholeRange(d->resources[1]);
  for (u32 b = 0; b < TRAINER_CARD_BADGES; b++) {
    // Two pointers are kept for each badge: dirtFiles holds the allocation to free later, dirt the
    // palette description read when a row is drawn.
    d->dirtFiles[b] = Graphics_GetPlttData(TRAINER_CARD_ARCHIVE, sSpriteResourceCapacities[4 + b], &d->dirt[b], HEAP);
    if (!d->dirtFiles[b] || !d->dirt[b]) ErrorHandling_AssertFail();
  }
  GXLayers_EngineAToggleLayers(16, TRUE);
}

void TrainerCase_DrawBadgeCaseSprites(TrainerCaseSpriteData *d, const u8 *obtained) {
  for (u32 b = 0; b < TRAINER_CARD_BADGES; b++) {
    // The badge's number doubles as its animation number, and the obtained flag decides whether it
    // is drawn. Badges that are not obtained still get a sprite, only a hidden one.
    d->badges[b] = AddSprite(d, sBadgeCoordinates[b][0], sBadgeCoordinates[b][1], 2, b, FALSE, obtained[b]);
    // Both sparkles sit at the same place and start hidden. They animate from the start, and
    // TrainerCase_PolishBadge shows one of them when the level rises to 3 or 4.
    d->sparkles[0][b] =
        AddSprite(d, sSparkleCoordinates[b][0], sSparkleCoordinates[b][1], 1, ANIM_SPARKLE_1, TRUE, FALSE);
    d->sparkles[1][b] =
        AddSprite(d, sSparkleCoordinates[b][0], sSparkleCoordinates[b][1], 1, ANIM_SPARKLE_2, TRUE, FALSE);
  }
  d->buttonEffect = AddSprite(d, 96, 136, 0, ANIM_BUTTON, FALSE, FALSE);
}

// Undoes TrainerCaseApp_InitSpriteData, which must have run first, since the managers at the end
// are freed without a test. The sprites go before the resources they draw from, and the transfers
// are reset while the resource pointers are still valid.
void TrainerCase_FreeSprites(TrainerCaseSpriteData *d) {
  if (d->spriteList) SpriteList_Delete(d->spriteList);
  d->spriteList = nullptr;
  if (d->resources[0]) SpriteTransfer_ResetCharTransfer(d->resources[0]);
  if (d->resources[1]) SpriteTransfer_ResetPlttTransfer(d->resources[1]);
  for (u32 type = 0; type < 4; type++) {
    if (d->collections[type]) SpriteResourceCollection_Delete(d->collections[type]);
    // The resources belonged to the collection just deleted, so their pointers are dropped with
    // it.
    d->collections[type] = nullptr, d->resources[type] = nullptr;
  }
  for (void *&file : d->dirtFiles)
    if (file) Heap_Free(file), file = nullptr;
  RenderOam_Free();
  CharTransfer_Free();
  PlttTransfer_Free();
}

// Each row is one palette of 16 two-byte colours, 32 bytes, and stands for one degree of dirt.
// Recolouring the badge this way leaves its tiles and sprite untouched.
void TrainerCase_DrawBadgeDirt(TrainerCaseSpriteData *d, u32 badge, u32 row) {
  if (badge >= TRAINER_CARD_BADGES || row > 3) {
    ErrorHandling_AssertFail();
    return;
  }
  const G2dPaletteData *pltt = d->dirt[badge];
  // The file must reach the end of the wanted row: row 3 needs at least 128 bytes.
  if (!pltt || !d->resources[1] || pltt->szByte < (row + 1) * 32) return;
  const s32 at = SpriteTransfer_GetPlttOffset(d->resources[1], G2D_VRAM_TYPE_2DMAIN);
  if (at < 0) return;
  // Each badge owns the palette at its own number after the resource's offset. Badge 2 with row 1
  // copies source bytes 32 to 63 to offset at + 64.
  GX_LoadOBJPltt((const u8 *)pltt->pRawData + 32 * row, (u32)at + 32 * badge, 32);
}

// ---------------------------------------------------------------- the cover and its button

BOOL TrainerCase_OpenCloseBadgeCase(TrainerCaseApp *app) {
  // The caller sets animSubState to 0 and then calls once a frame until TRUE. That takes 16 calls:
  // one to set up, fourteen steps, and one that finds state 3.
  switch (app->animSubState) {
  case 0:
    app->caseStep = 0;
    if (!app->caseOpen) {
      app->coverScale = ONE;
      app->animSubState = 1;
    } else {
      app->animSubState = 2;
    }
    Sound_PlayEffect(SE_COVER);
    break;
  case 1:
    app->coverScale -= sBadgeCaseCoverScalingSpeeds[app->caseStep];
    if (++app->caseStep == COVER_STEPS) app->caseOpen = TRUE, app->animSubState = 3;
    break;
  case 2:
    // Closing reads the speeds from the last to the first, so it retraces the opening. The final
    // scale is then set to exactly ONE, whatever the sum of the steps.
    app->coverScale += sBadgeCaseCoverScalingSpeeds[COVER_STEPS - 1 - app->caseStep];
    if (++app->caseStep == COVER_STEPS) app->caseOpen = FALSE, app->coverScale = ONE, app->animSubState = 3;
    break;
  default: return TRUE;
  }
  PortKovat_WaitIrq(1, 1);
  // A cover scaled to nothing would divide by zero: the thinnest is kept.
  const FX_fx32 scale = app->coverScale > 0 ? app->coverScale : 1;
  // The matrix maps screen to picture, so it holds the inverse of the scale: a cover at 1024, a
  // quarter of its height, gives 16384. The centre at y 0 keeps the top edge in place while the
  // rest folds up to it.
  const MTX_Mtx22 m = {{ONE, 0, 0, (FX_fx32)(((s64)ONE * ONE) / scale)}};
  Bg_SetAffineParams(app->bgConfig, L_COVER, &m, 128, 0);
  return FALSE;
}

void TrainerCase_HandleBadgeCaseButtonAnimation(TrainerCaseApp *app) {
  // 0 means no animation, 1 the push, and other values the spring back. Returning to 0 at the end
  // is what the input code waits for before it starts another.
  if (app->buttonAnim == 0) return;
  const u8(*data)[2] = app->buttonAnim == 1 ? sButtonPushAnimData : sButtonSpringBackAnimData;
  if (TrainerCase_AnimateBadgeCaseButton(app, data)) app->buttonAnim = 0;
}

void TrainerCase_RedrawBadgeCaseButton(TrainerCaseApp *app, u32 tileSet) {
  for (u32 row = 0; row < 4; row++)
    for (u32 col = 0; col < 4; col++) {
      // The pictures are 4 x 4 blocks side by side in a sheet 32 tiles wide, starting at tile 128.
      // Set 1, row 2, column 3 gives 128 + 4 + 64 + 3 = 199.
      const u16 tile = (u16)(128 + 4 * tileSet + 32 * row + col);
      Bg_FillTilemapRect(app->bgConfig, L_FRAME_TILES, tile, (u8)(14 + col), (u8)(19 + row), 1, 1,
                         BG_TILEMAP_FILL_VALUE);
    }
  Bg_CopyTilemapBufferToVRAM(app->bgConfig, L_FRAME_TILES);
}

// ---------------------------------------------------------------- polishing

void TrainerCase_HandleBadgePolishing(TrainerCaseApp *app) {
  const s32 x = gSystem.touchX, y = gSystem.touchY;
  TrainerCase *r = app->args;
  s8 *dir = app->rubDirection;
  // A stroke needs two valid samples, so the first call after TrainerCase_ResetBadgePolishingState
  // just records a position.
  const bool known = x != (s32)NO_TOUCH && y != (s32)NO_TOUCH && app->prevTouchX != (s32)NO_TOUCH &&
                     app->prevTouchY != (s32)NO_TOUCH;
  const s32 index = app->touchedIndex;
  // Index 0 is the button and -1 nothing, so badges start at 1. Bit 0 of the badge's word says it
  // is obtained.
  if (known && index >= 1 && index <= (s32)TRAINER_CARD_BADGES && (r->badges[index - 1] & 1)) {
    const s32 dx = std::abs(x - app->prevTouchX), dy = std::abs(y - app->prevTouchY);
    bool valid = false;
    dir[2] = Direction(x, app->prevTouchX);
    // Too far in x is no rub at all; a stroke in x may wander up to 40 in
    // y, a stroke in y must move 3 to 40.
    if (dx <= 40) {
      dir[3] = Direction(y, app->prevTouchY);
      // A move of 10 by 30 counts, and so does 2 by 5. A move of 2 by 2 does not, so a pen that
      // merely trembles polishes nothing.
      valid = dx >= 3 ? dy <= 40 : dy >= 3 && dy <= 40;
      if (!valid) dir[2] = dir[3] = 0;
    }
    if (valid) {
      TrainerCase_PlayPolishingSoundEffects(dir);
      TrainerCase_PolishBadge(app, (u32)index - 1);
    }
  }
  // Stored even when the stroke did not count, so the next distance is measured from this call's
  // position.
  app->prevTouchX = x, app->prevTouchY = y;
}

void TrainerCase_PlayPolishingSoundEffects(s8 *dir) {
  // dir[0] and dir[1] hold the last stroke's direction in x and y, dir[2] and dir[3] the new one,
  // and dir[4] picks between the two polishing sounds. Two zeros in front mean a first stroke.
  if (dir[0] == 0 && dir[1] == 0) Sound_PlayEffect(SE_STROKE);
  // The product is negative just when an axis has reversed, such as 1 then -1. After a reset it is
  // 0, so a first stroke cannot count as a reversal.
  if (dir[0] * dir[2] < 0 || dir[1] * dir[3] < 0) {
    dir[4] ^= 1;
    Sound_PlayEffect((u16)sPolishingSounds[dir[4] & 1]);
  }
  dir[0] = dir[2], dir[1] = dir[3];
  dir[2] = dir[3] = 0;
}

void TrainerCase_PolishBadge(TrainerCaseApp *app, u32 badge) {
  // Bit 0 is the obtained flag and the bits above it the counter. The reference writes straight
  // into the card's record, so the polish outlasts this screen's own data.
  u32 &word = app->args->badges[badge];
  const u32 counter = word >> 1, n = counter + 1;
  if (n >= MAX_POLISH) return;
  const u32 level = TrainerCase_GetBadgePolishLevel(counter);
  // Strokes are counted per badge, and the current level's threshold says how many make one point.
  // The resets below leave these counts alone, so lifting the pen loses no strokes.
  if (++app->rubCounters[badge] < sPolishThresholds[level < LEVELS ? level : LEVELS - 1]) return;
  app->rubCounters[badge] = 0;
  // An obtained badge at counter 99 is stored as 199. One more point makes it 100, stored as 201,
  // which moves it from level 0 to 1 and draws dirt row 2.
  word = n << 1 | (word & 1);
  const u32 next = TrainerCase_GetBadgePolishLevel(n);
  if (next < level) ErrorHandling_AssertFail();
  if (next <= level) return;
  TrainerCase_DrawBadgeDirt(&app->spriteData, badge, DirtRow(next));
  if (next >= SPARKLE_LEVEL) ShowSparkles(&app->spriteData, badge, next);
}

// Clears the five direction bytes, so the next valid stroke plays the first-stroke sound again and
// the alternation starts over.
void TrainerCase_ResetBadgePolishingDirection(s8 *direction) { std::memset(direction, 0, 5); }

void TrainerCase_ResetBadgePolishingState(TrainerCaseApp *app) {
  TrainerCase_ResetBadgePolishingDirection(app->rubDirection);
  app->prevTouchX = app->prevTouchY = (s32)NO_TOUCH;
}

// ---------------------------------------------------------------- chimes

void TrainerCaseApp_InitBadgeChimeState(BadgeChimeSlot *slots) {
  // Each slot gets a different player. Later calls move the pairs about but never duplicate a
  // player, so the four chimes can sound together.
  for (u8 i = 0; i < CHIME_PLAYERS; i++) slots[i] = {i, FREE};
}

void TrainerCase_PlayBadgeChime(BadgeChimeSlot *slots, u32 badge, u32 level) {
  for (u32 i = 0; i < CHIME_PLAYERS; i++)
    if (slots[i].badge != FREE && Sound_GetNumberOfPlayingSequencesForPlayer(slots[i].player + FIRST_CHIME_PLAYER) == 0)
      slots[i].badge = FREE;
  // Slots are ordered from newest to oldest, so when neither search below finds one, the last slot
  // gives up the chime that started longest ago.
  u32 used = CHIME_PLAYERS - 1;
  bool found = false;
  // The badge's own slot is looked for before a free one, so touching it again restarts its chime
  // instead of taking a second player.
  for (u32 i = 0; i < CHIME_PLAYERS && !found; i++)
    if (slots[i].badge == badge) used = i, found = true;
  for (u32 i = 0; i < CHIME_PLAYERS && !found; i++)
    if (slots[i].badge == FREE) used = i, found = true;
  const u8 player = slots[used].player;
  const u32 p = player + FIRST_CHIME_PLAYER;
  Sound_PlaySequenceWithPlayer(p, (int)p, SEQ_CHIME);
  // Each level raises the pitch by 152. Level 4 adds 608 and cancels the constant, giving the base
  // pitch itself, while level 0 sounds 608 below it.
  Sound_SetPitchForHandle(p, 0xffff, (int)sBadgeChimeBasePitches[badge & 7] + 152 * (int)level - 608);
  // Moves the newer slots down over the used one and puts this chime in front. With used 2, slots
  // 0 and 1 become 1 and 2 and slot 3 stays. The player was read beforehand because its slot is
  // overwritten here.
  for (u32 i = used; i > 0; i--) slots[i] = slots[i - 1];
  slots[0] = {player, (u8)badge};
}

}  // namespace QZ_NS
