// The row of six balls under an arrow that shows, on the upper screen, a
// side's creatures and their states: rolled in at the start of a battle
// (the opponent's again mid-battle) and rolled or faded out.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ManagedSprite;
struct PaletteData;
struct SpriteManager;
struct SpriteSystem;
struct SysTask;

enum : u32 { PARTY_GAUGE_BALLS = 6, PARTY_GAUGE_BYTES = 480 };

struct PartyGaugeArrow {
  ManagedSprite *sprite;
  SysTask *task;        // none when no animation runs
  int hideInPlace;      // 1 when hiding mid-battle: fade only
  int side;             // 0 the player's, 1 the opponent's
  int position;         // row 0-2 of the y tables
  int x256;             // x in 1/256 pixel while moving
  s16 alpha;            // fade level, 4096 opaque; the balls watch it
  u8 state;
  u8 delay;
};

struct PartyGaugeBall {
  ManagedSprite *sprite;
  SysTask *task;  // none when idle
  int side;
  int position;
  s8 *arrived;      // the gauge's arrivedCount
  s16 *arrowAlpha;  // set when hiding
  int x256;
  int endX;
  int overshootX;
  s16 delay;
  u16 sound;        // played when a player's ball lands
  u8 state;
  u8 index;
  u8 flippedAnim;
  u8 hideDelay;
};

struct PartyGauge {
  PartyGaugeArrow arrow;
  PartyGaugeBall balls[PARTY_GAUGE_BALLS];
  s8 arrivedCount;
};
static_assert(sizeof(PartyGauge) <= PARTY_GAUGE_BYTES, "the gauge's block");

void PartyGauge_LoadGraphics(SpriteSystem *spriteSystem, SpriteManager *spriteManager, PaletteData *paletteData);
void PartyGauge_FreeGraphics(SpriteManager *spriteManager);
// A new gauge of the six ball states, its arrow and balls already moving.
PartyGauge *PartyGauge_Show(const u8 *status, u32 side, u32 midBattle, u32 position, SpriteSystem *spriteSystem,
                            SpriteManager *spriteManager);
BOOL PartyGauge_ShowIsDone(PartyGauge *gauge);
void PartyGauge_Hide(PartyGauge *gauge, u32 arrowInPlace, u32 ballsInPlace);
BOOL PartyGauge_HideIsDone(PartyGauge *gauge);
void PartyGauge_Free(PartyGauge *gauge);

// The upper screen's blending off.
void Battle_SetDefaultBlend(void);

}  // namespace QZ_NS
