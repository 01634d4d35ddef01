// The trainer card: a trainer's card on the upper screen (front: identity,
// money, index count, score, play time, start date; back: hall of fame
// date, signature, link counters) that A flips, over the badge case on the
// lower screen; B closes it. The field fills the record, the own card's
// polish is read back.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "g2d/g2d_data.h"

#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/window.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct BgConfig;
struct FieldSystem;
struct PlayTime;
struct String;
struct VARC;

enum : u32 {
  HEAP_TRAINER_CARD = 25,
  TRAINER_CARD_ARCHIVE = 51,
  TRAINER_CARD_MESSAGE_BANK = 616,
  TRAINER_CARD_WINDOWS = 11,
  TRAINER_CARD_BADGES = 8,
  TRAINER_CARD_SIGNATURE_BYTES = 1536,
  TRAINER_CARD_SIGNATURE_PIXELS = 12288,
  TRAINER_CARD_APPEARANCES = 16,
  TRAINER_CARD_OWN_PICTURE = 255,
};

enum : u8 {
  TRAINER_CASE_BADGES_ACTIVE = 1 << 0,
  TRAINER_CASE_LIVE_PLAY_TIME = 1 << 1,
  TRAINER_CASE_FEMALE = 1 << 2,
  TRAINER_CASE_HAS_VOSKZUV = 1 << 3,
};

// The argument record (the caller's; a partner's arrives over the link).
struct TrainerCase {
  u8 gameVersion;
  u8 language;
  u8 hiddenLeaderFaces;
  u8 cardLevel;
  u8 flags;
  u8 appearance;
  u16 name[8];
  PlayTime *playTime;
  u32 money;
  u32 seenCount;
  u32 score;
  u16 trainerIdLow;
  u16 playHours;
  u16 hallOfFameHour;
  u8 playMinutes;
  u8 startYear, startMonth, startDay;
  u8 hallOfFameYear, hallOfFameMonth, hallOfFameDay;
  u8 hallOfFameMinute;
  u32 linkTotal;
  u32 linkCountLeft;
  u32 linkCountRight;
  u32 linkSubtotal;
  u32 badges[TRAINER_CARD_BADGES];
  u8 signature[TRAINER_CARD_SIGNATURE_BYTES];
  u16 checksum;
  u16 received;
};
static_assert(sizeof(TrainerCase) == 1648, "a trainer case record's layout");

// The badge case's sprites: the list, the four resource collections and
// their resources, the badges, both sets of sparkles, the button's effect
// and the badges' dirt palettes.
struct TrainerCaseSpriteData {
  SpriteList *spriteList;
  SpriteRenderer renderer;
  SpriteResourceCollection *collections[4];
  SpriteResource *resources[4];
  Sprite *badges[TRAINER_CARD_BADGES];
  Sprite *sparkles[2][TRAINER_CARD_BADGES];
  Sprite *buttonEffect;
  void *dirtFiles[TRAINER_CARD_BADGES];
  G2dPaletteData *dirt[TRAINER_CARD_BADGES];
};

// The badge case's chime slot: the sound player (0-3) and its badge (255
// free).
struct BadgeChimeSlot {
  u8 player, badge;
};

struct TrainerCaseApp {
  BgConfig *bgConfig;
  Window windows[TRAINER_CARD_WINDOWS];
  TrainerCase *args;
  u8 signaturePixels[TRAINER_CARD_SIGNATURE_PIXELS];
  void *trainerCharData;
  void *trainerScreenData;
  G2dCharacterData *trainerChars;
  void *trainerScreen;
  BOOL backShown;
  BOOL touchDown;
  FX_fx32 flipScaleX, flipScaleY;
  s32 flipStep;
  s32 animSubState;
  s32 touchedIndex;
  s32 blinkCounter;
  String *colonString;
  // The badge case's.
  BOOL caseOpen;
  s32 caseStep;
  FX_fx32 coverScale;
  BOOL caseAnimDone;
  BOOL buttonHeld;
  u8 buttonAnim, buttonAnimStep, buttonAnimFrame;
  u8 rubCounters[TRAINER_CARD_BADGES];
  s8 rubDirection[5];
  s32 prevTouchX, prevTouchY;
  BadgeChimeSlot chimeSlots[4];
  TrainerCaseSpriteData spriteData;
};

int TrainerCaseApp_Init(ApplicationManager *manager, int *state);
int TrainerCaseApp_Main(ApplicationManager *manager, int *state);
int TrainerCaseApp_Exit(ApplicationManager *manager, int *state);

// A partner's card (received set) as this machine may show it: no live
// play time (its pointer is the other machine's) and no touchable badges,
// an unknown appearance the own picture, level and counters held to range.
void TrainerCase_BoundReceived(TrainerCase *record);
// The signature as one byte a pixel (0 paper, 1 ink), 192 tiles of 64.
void TrainerCase_ConvertSignature1BppTo8Bpp(const u8 *signature, u8 *pixels);
// The archive members of the card's colour and of the case's colour.
u32 TrainerCase_CardPaletteMember(const TrainerCase *record);
u32 TrainerCase_CasePaletteMember(u32 gameVersion);
// One frame of the flip; TRUE once the card lies flat again.
BOOL TrainerCase_FlipTrainerCard(TrainerCaseApp *app);
// The frame's input: 0 nothing, 1 a new press on a rectangle, 2 a held
// touch, 3 A, 4 B.
u32 TrainerCase_GetPlayerInput(TrainerCaseApp *app);

void TrainerCard_AddWindows(BgConfig *bgConfig, Window *windows);
void TrainerCard_RemoveWindows(Window *windows);
void TrainerCard_DrawFrontText(Window *windows, const TrainerCase *record);
void TrainerCard_DrawBackText(Window *windows, const TrainerCase *record);
void TrainerCard_ClearWindows(Window *windows, u32 first, u32 last);
void TrainerCard_DrawUpdatedTime(Window *windows, const TrainerCase *record);
void TrainerCard_BlinkPlaytimeColon(Window *window, BOOL show, const String *colonString);

// The field's side: the record made, filled and freed, the launcher, and
// the own card's polish saved.
TrainerCase *TrainerCase_New(u32 heapId);
void TrainerCase_Free(TrainerCase *record);
void TrainerCase_Init(u8 badgesActive, u8 livePlayTime, u8 hiddenLeaderFaces, u8 appearance, FieldSystem *fieldSystem,
                      TrainerCase *record);
void FieldSystem_OpenTrainerCase(FieldSystem *fieldSystem, TrainerCase *record);
void TrainerCase_SaveBadgePolish(FieldSystem *fieldSystem, const TrainerCase *record);
// Stars 0-5: the game completed, the national index, a frontier statistic of
// 100, a contest master, the underground base flag.
u32 TrainerCase_CalculateTrainerCardLevel(FieldSystem *fieldSystem);
// The union room's exchange: the partner's case shown once it arrives.
void TrainerCase_OpenUnionRoomCase(FieldSystem *fieldSystem);

// The badge case (cover, badges, polish, chimes).
void TrainerCaseApp_InitSpriteData(TrainerCaseSpriteData *spriteData, VARC *archive);
void TrainerCase_DrawBadgeCaseSprites(TrainerCaseSpriteData *spriteData, const u8 *obtained);
void TrainerCase_FreeSprites(TrainerCaseSpriteData *spriteData);
// Row `row` (0 clean - 3 dirtiest) of the badge's dirt into its palette.
void TrainerCase_DrawBadgeDirt(TrainerCaseSpriteData *spriteData, u32 badge, u32 row);
void TrainerCaseApp_InitBadgeChimeState(BadgeChimeSlot *slots);
// The chime on the badge's own player while it sounds, else a free one,
// else the least recently used; its pitch by the polish level.
void TrainerCase_PlayBadgeChime(BadgeChimeSlot *slots, u32 badge, u32 level);
u32 TrainerCase_GetBadgePolishLevel(u32 counter);
// One frame of the cover opening or closing; TRUE once done.
BOOL TrainerCase_OpenCloseBadgeCase(TrainerCaseApp *app);
void TrainerCase_HandleBadgeCaseButtonAnimation(TrainerCaseApp *app);
void TrainerCase_RedrawBadgeCaseButton(TrainerCaseApp *app, u32 tileSet);
// A held touch over an obtained badge: a rub polishes it.
void TrainerCase_HandleBadgePolishing(TrainerCaseApp *app);
void TrainerCase_PolishBadge(TrainerCaseApp *app, u32 badge);
void TrainerCase_PlayPolishingSoundEffects(s8 *direction);
void TrainerCase_ResetBadgePolishingDirection(s8 *direction);
void TrainerCase_ResetBadgePolishingState(TrainerCaseApp *app);
}  // namespace QZ_NS
