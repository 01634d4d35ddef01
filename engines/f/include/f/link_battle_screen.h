// The link battle screens: the partner preview before a battle of four
// players, the VS intro and the result screen, one task driven by the
// battle application's record and a list of steps for each.
#pragma once
#include "base/qz_types.h"

#include "f/window.h"

namespace QZ_NS {

struct BattleIntroDisplay;
struct BgConfig;
struct FontOAM;
struct FontOAMManager;
struct ManagedSprite;
struct SpriteManager;
struct SpriteSystem;
struct Menu;
struct MessageLoader;
struct String;
struct StringTemplate;
struct WaitDial;
struct PaletteData;
struct Party;
struct G3DPipelineBuffers;
struct ParticleSystem;

enum : u8 {
  LINK_SCREEN_PANELS = 6,
  LINK_SCREEN_PANEL_COLUMNS = 16,
  LINK_SCREEN_ROWS = 24,
  LINK_SCREEN_BALL_GROUPS = 4,
  LINK_SCREEN_BALLS = 12,
  LINK_SCREEN_PANEL_ROWS = 6,
  LINK_SCREEN_PANEL_WINDOWS = 4,
  LINK_SCREEN_PANEL_SPRITES = 5,
  LINK_SCREEN_SPRITES = LINK_SCREEN_PANELS * LINK_SCREEN_PANEL_SPRITES,
  LINK_SCREEN_VS_SPRITES = LINK_SCREEN_BALLS + 2,
  LINK_SCREEN_TEXTS = 4,
};

// A screen sprite's resources by id and its priorities.
struct LinkSpriteDescription {
  s32 chars, palette, cells, anims;
  s32 bgPriority, priority, paletteIndex;
};

// What a panel shows of one party slot; species 0 for an empty one.
struct LinkPanelInfo {
  s32 iconMember;
  u16 species;
  u16 curHP;
  u16 maxHP;
  u16 heldItem;
  u8 level;
  u8 gender;
  u8 hideGender;
  u8 isEgg;
  u8 capsule;
  u8 form;
  s32 statusMark;
};

struct LinkBattleScreen;
// 0 stays, 1 advances next frame, 2 advances and runs the next step now.
using LinkBattleScreenStep = u32 (*)(LinkBattleScreen *screen);

struct LinkBattleScreen {
  BattleIntroDisplay *args;
  const LinkBattleScreenStep *steps;
  u8 stepCount;
  u8 mainState;
  u8 stepIndex;
  u8 waitFrames;
  u8 counter;
  u8 shiftDirection;
  PaletteData *palette;
  BgConfig *bgConfig;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  ManagedSprite *sprites[LINK_SCREEN_SPRITES];
  u16 spriteCount;
  LinkPanelInfo panels[LINK_SCREEN_PANELS];
  // Each panel's name, level, HP and HP bar windows; the lead, normal and
  // empty panel tilemaps; rows 3-5 of the preview's background palette
  // (own side, partner's side, the low bar's colours).
  Window panelWindows[LINK_SCREEN_PANELS * LINK_SCREEN_PANEL_WINDOWS];
  u16 panelTilemaps[3][LINK_SCREEN_PANEL_COLUMNS * LINK_SCREEN_PANEL_ROWS];
  u16 keptPalettes[3][16];
  // The sliding half of layers 1 and 2, saved before it is cleared.
  u16 savedHalf[2][LINK_SCREEN_ROWS][LINK_SCREEN_PANEL_COLUMNS];
  s16 trioOffset;  // the sliding panels' x offset, in pixels
  // The VS picture: each ball group's and name's place, and the offsets
  // the left (groups and texts 0-1) and right (2-3) halves are drawn at.
  u8 groupX[LINK_SCREEN_BALL_GROUPS], groupY[LINK_SCREEN_BALL_GROUPS];
  u8 nameX[LINK_SCREEN_BALL_GROUPS], nameY[LINK_SCREEN_BALL_GROUPS];
  s16 leftDX, rightDX, halvesDY;
  u8 slideSpeed;
  s16 prevJitterX, prevJitterY;
  s8 jitterRangeX, jitterRangeY;
  u8 ballAnims[LINK_SCREEN_BALLS];
  // The trainers' names as text sprites, on the VS picture's halves.
  FontOAMManager *textManager;
  FontOAM *texts[LINK_SCREEN_TEXTS];
  // The result's marks: x of the winner's (or the drawn) mark and the
  // loser's, their animations and whether they show.
  s16 markX[2];
  u8 markAnim[2];
  u8 markShown[2];
  // The VS intro's burst: its 3D pipeline and particle system over a block
  // of the screen's heap.
  G3DPipelineBuffers *pipeline;
  ParticleSystem *particles;
  void *particleBlock;
  u8 noMessageLayer;
  u8 windowSpan;  // the band's half height while it opens
  Window messageWindow, questionWindow;
  MessageLoader *messages;
  StringTemplate *strTemplate;
  String *string;
  s32 promptState;
  Menu *yesNo;
  WaitDial *waitDial;
  s32 recordingAllowed;
  s32 storedStatus;
  s32 otherGameInLink;
  u16 saveState, saveProgress;
};

enum : u8 {
  LINK_SCREEN_SETUP = 0,
  LINK_SCREEN_STEPPING = 1,
  LINK_SCREEN_TEARDOWN = 2,
};

// Starts the screen the record's mode names; the record's `done` is set
// once everything is freed.
void ov10_0221F800(BattleIntroDisplay *args);

// Sets the graphics modes (layer 0 as 3D or not) and main layer `layer`
// from the screen's template (the preview's or the VS picture's), its
// tilemap cleared.
void LinkBattleScreen_InitLayer(LinkBattleScreen *screen, u8 layer, BOOL bg0Is3D);

// The screen's sprite system and manager for `capacity` sprites, objects
// shown on the main screen; a sprite from its description at (0, 0).
void ov10_02220B00(LinkBattleScreen *screen, s32 capacity);
ManagedSprite *ov10_02220BA0(LinkBattleScreen *screen, const LinkSpriteDescription *desc);
// Deletes every screen sprite, then the manager, system and transfers.
void LinkBattleScreen_FreeSprites(LinkBattleScreen *screen);

// The screens' vertical blank: scheduled layers, palettes, VRAM queue, OAM.
void ov10_02220C64(void *screen);

// The steps every list shares.
u32 ov10_0221FE10(LinkBattleScreen *screen);  // wait
u32 ov10_02220A34(LinkBattleScreen *screen);  // fade-out
// The partner preview's.
u32 ov10_0221FBFC(LinkBattleScreen *screen);  // set-up
u32 ov10_022209E0(LinkBattleScreen *screen);  // slide
// The panel's icon animation by HP and condition.
u32 ov10_02221E84(const LinkPanelInfo *panel);
// Fills the six panels from the two halves' parties.
void ov10_02221D14(LinkBattleScreen *screen);
// Copies each panel's tilemap to layer 2 in its side's colours.
void ov10_02221AE4(LinkBattleScreen *screen);
// Prints each creature's name, level and HP and draws its HP bar.
void ov10_02222720(LinkBattleScreen *screen);
// Panel p's five sprites: icon, held item, capsule, status mark and frame.
void ov10_02221EEC(LinkBattleScreen *screen, u32 p);
// The sliding trio's sprites `steps` slide steps away from their places.
void ov10_02222340(LinkBattleScreen *screen, s32 steps);

// The VS intro's and the result screen's.
// Team A (link positions 0 and 2) holds this machine's player.
BOOL ov10_02220AD0(void);
// Ball animations of a party's first `count` members from sprite `first`:
// 0 empty, 1 able, 2 a condition, 3 no HP; eggs take none.
void ov10_022211F0(LinkBattleScreen *screen, Party *party, u32 count, u32 first);
u32 ov10_0221FC78(LinkBattleScreen *screen);
u32 ov10_0221FE48(LinkBattleScreen *screen);
u32 ov10_02220014(LinkBattleScreen *screen);
u32 ov10_02220228(LinkBattleScreen *screen);
u32 ov10_0221FD00(LinkBattleScreen *screen);
u32 ov10_02220350(LinkBattleScreen *screen);
u32 ov10_02220360(LinkBattleScreen *screen);
u32 ov10_022203A0(LinkBattleScreen *screen);
u32 ov10_022205F4(LinkBattleScreen *screen);
u32 ov10_02220604(LinkBattleScreen *screen);
u32 ov10_02220698(LinkBattleScreen *screen);
u32 ov10_022206D8(LinkBattleScreen *screen);
u32 ov10_0222094C(LinkBattleScreen *screen);
u32 ov10_02220700(LinkBattleScreen *screen);
u32 ov10_022208B0(LinkBattleScreen *screen);
void ov10_0221F930(LinkBattleScreen *screen);
void ov10_022227A4(LinkBattleScreen *screen);
// The VS intro's 3D pipeline and particle burst; each frame of its shake
// draws and advances the particles while emitters remain.
void ov10_022217CC(LinkBattleScreen *screen);
void ov10_022218BC(LinkBattleScreen *screen);
// The burst's video memory: texture and palette keys the system keeps.
u32 ov10_02221928(u32 size, BOOL is4x4);
u32 ov10_0222194C(u32 size, BOOL is4Colour);

}  // namespace QZ_NS
