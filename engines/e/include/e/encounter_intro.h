// The screen effects that open a battle from the field: the kinds and their
// overlays, the task that runs a kind's script, the default kind, and the
// pieces the scripts are built from (tweens, flashes, window wipes,
// rectangles, backgrounds, sprites, the captured picture and its
// particles, line tables).
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "e/g2d_renderer.h"
#include "e/sprite_transfer.h"

namespace QZ_NS {

struct BattleSetup;
struct FieldSystem;
struct SysTask;
struct VARC;

enum : u32 {
  ENCOUNTER_INTRO_KINDS = 47,
  ENCOUNTER_INTRO_ARCHIVE = 109,
  ENCOUNTER_INTRO_HEAP = 4,
  ENCOUNTER_INTRO_PRIORITY = 5,
};

struct EncounterIntroWork {
  s32 state;
  BOOL flashDone;
  void *scriptBlock;
  FieldSystem *fieldSystem;
  BOOL *done;
  BOOL pieceDone;
  VARC *archive;
};

typedef void (*EncounterIntroScript)(SysTask *task, void *work);

struct IntroTween {
  s32 from, to, value, steps, step;
};
struct IntroTweenFx {
  FX_fx32 from, to, value;
  s32 steps, step;
};
struct IntroAccelTween {
  FX_fx32 from, to, value, speed, accel;
  s32 steps, step;
};
struct IntroBrightnessTween {
  IntroTween tween;
  u32 screen;
};

// Which intro is running: only one at a time.
extern u32 sEncounterIntroKind;
extern EncounterIntroScript ov01_022068C4[ENCOUNTER_INTRO_KINDS];

s32 EncounterIntro_OverlayOf(u32 kind);
void ov01_021EFB64(u32 kind);
void ov01_021EFC04(u32 kind);
void ov01_021EFC94(u32 kind, FieldSystem *fs, BOOL *done);
void ov01_021EFCDC(EncounterIntroWork *work, SysTask *task);
BOOL ov01_021EFE30(EncounterIntroWork *work);
u32 ov01_021F0D20(const BattleSetup *setup);

// Tweens: each step answers TRUE on the call that reaches the end, and
// after it.
void ov01_021EFE34(IntroTween *t, s32 from, s32 to, s32 steps);
BOOL ov01_021EFE44(IntroTween *t);
void ov01_021EFE70(IntroTweenFx *t, FX_fx32 from, FX_fx32 to, s32 steps);
BOOL ov01_021EFE80(IntroTweenFx *t);
void ov01_021EFEC8(IntroAccelTween *t, FX_fx32 from, FX_fx32 to, FX_fx32 speed, s32 steps);
BOOL ov01_021EFF28(IntroAccelTween *t);

// Brightness: screen 1 is the main screen, any other the sub screen.
void ov01_021EFF90(u32 screen, s32 level);
void ov01_021EFFB0(IntroBrightnessTween *t, s32 from, s32 to, s32 steps, u32 screen);
BOOL ov01_021EFFBC(IntroBrightnessTween *t);
void ov01_021F0DC8(const s32 *level);
void ov01_021EFCF8(u32 screen, s32 flashLevel, s32 otherLevel, BOOL *done, u32 repeats);

// Window pieces: hardware-window wipes redrawn per scanline over the field
// map's horizontal-blank system. Start registers the line callback one
// frame later; the piece finishes the frame after its tween ends.
struct HBlankSlot;
struct HBlankSystem;
enum : u32 { INTRO_PIECE_SHAKE = 0, INTRO_PIECE_SPLIT = 1, INTRO_PIECE_CURTAIN = 2, INTRO_LINES = 192 };
struct IntroWindowPiece {
  u32 kind;
  BOOL running, ending;
  BOOL *doneFlag;
  HBlankSystem *hBlank;
  HBlankSlot *slot;
  SysTask *registerTask, *frameTask;
  IntroAccelTween x, y;  // the shake's value and the split's X, the split's Y
  IntroTween level;      // the curtain's edge
  s32 band;
  u32 insidePlanes, outsidePlanes;
  u8 offsets[INTRO_LINES];
};

IntroWindowPiece *ov01_021EFFEC(u32 heapId);
void ov01_021F0050(EncounterIntroWork *work, IntroWindowPiece *piece, s32 band, s32 frames, FX_fx32 from, FX_fx32 to,
                   FX_fx32 speed);
void ov01_021F0028(IntroWindowPiece *piece);
IntroWindowPiece *ov01_021F0250(u32 heapId);
void ov01_021F02C4(EncounterIntroWork *work, IntroWindowPiece *piece, s32 frames, FX_fx32 vx, FX_fx32 vy);
void ov01_021F029C(IntroWindowPiece *piece);
IntroWindowPiece *ov01_021F0B44(u32 heapId);
void ov01_021F0B78(EncounterIntroWork *work, IntroWindowPiece *piece, s32 frames, s32 band, s32 amplitude,
                   u32 insidePlanes, u32 outsidePlanes);
void ov01_021F0B5C(IntroWindowPiece *piece);

// Rectangles drawn into a window's bitmap along a tween of their centre:
// a trail (earlier ones stay), a moving block (the last one cleared first),
// and 48 falling blocks that stack up from the bottom of the screen.
struct Window;
enum : u32 { FALLING_BLOCKS = 48, FALLING_COLUMNS = 8 };
struct IntroRect {
  BOOL started;
  IntroTween x, y;
  Window *window;
  s32 width, height;
  u8 colour;
  BOOL drawn;
  s32 lastX, lastY;
};
struct FallingBlocks {
  IntroRect *blocks[FALLING_BLOCKS];
  s32 started, firstUnfinished, countdown, interval, steps;
  Window *window;
  u8 colour;
};
// The columns the blocks fall in, in order (from the ROM).
extern u8 sFallingBlockColumns[FALLING_COLUMNS];

IntroRect *ov01_021F0768(u32 heapId);
void ov01_021F0780(IntroRect *rect);
void ov01_021F0788(IntroRect *rect, s32 xFrom, s32 xTo, s32 yFrom, s32 yTo, s32 steps, Window *window, s32 width,
                   s32 height, u8 colour);
BOOL ov01_021F07E0(IntroRect *rect);
IntroRect *ov01_021F0848(u32 heapId);
void ov01_021F0860(IntroRect *rect);
void ov01_021F0868(IntroRect *rect, s32 xFrom, s32 xTo, s32 yFrom, s32 yTo, s32 steps, Window *window, s32 width,
                   s32 height, u8 colour);
BOOL ov01_021F08C0(IntroRect *rect);
FallingBlocks *ov01_021F09BC(u32 heapId);
void ov01_021F09EC(FallingBlocks *blocks);
void ov01_021F0A0C(FallingBlocks *blocks, s32 steps, s32 interval, Window *window, u8 colour);
BOOL ov01_021F0A4C(FallingBlocks *blocks);

// Backgrounds from the intro archive: a screen's whole rectangle on a
// layer in the palette slot, or the same on two layers, the second
// mirrored in a 16-tile area.
struct BgConfig;
void ov01_021F0454(VARC *archive, u32 screenMember, u32 charMember, u32 plttMember, u32 plttSlot, u32 plttCount,
                   BgConfig *bgConfig, u32 layer);
void ov01_021F0500(VARC *archive, u32 screenMember, u32 charMember, u32 plttMember, u32 plttSlot, u32 plttCount,
                   BgConfig *bgConfig, u32 layer, u32 mirroredLayer);

// Sprites from the intro archive: a renderer with its list and the four
// resource managers, and sets of four resources under one id.
struct QJX2DGfxResObj;
struct Sprite;
struct SpriteList;
struct SpriteResourceCollection;
enum : u32 { INTRO_SPRITE_KINDS = 4 };
struct IntroSprites {
  SpriteList *list;
  G2dRendererSet renderer;
  SpriteResourceCollection *managers[INTRO_SPRITE_KINDS];
};
struct IntroSpriteResources {
  QJX2DGfxResObj *objs[INTRO_SPRITE_KINDS];
  SpriteResourcesHeader header;
};
void ov01_021F05C4(IntroSprites *record, u32 spriteCount, u32 resourceCount);
void ov01_021F05F4(IntroSprites *record);
void ov01_021F0614(VARC *archive, IntroSprites *record, IntroSpriteResources *resources, u32 plttMember,
                   u32 plttCount, u32 charMember, u32 cellMember, u32 animMember, s32 id);
void ov01_021F06EC(IntroSprites *record, IntroSpriteResources *resources);
Sprite *ov01_021F0718(IntroSprites *record, IntroSpriteResources *resources, FX_fx32 x, FX_fx32 y, FX_fx32 z,
                      s32 priority);
void ov01_021F074C(VEC_Vec *out, FX_fx32 x, FX_fx32 y, FX_fx32 z);

// Scanline offset tables: a register given a value a line from two
// buffers swapped every second frame.
struct ScanlineEffect;
struct IntroScanlines {
  ScanlineEffect *effect;
  SysTask *vblankTask;
  u32 frames;
};
void ov01_021F12B4(IntroScanlines *record, u32 heapId);
void ov01_021F12E8(IntroScanlines *record, u8 firstLine, u8 lastLine, u16 angleStep, FX_fx32 amplitude,
                   s16 phaseSpeed, void *destRegister, u32 baseValue, u32 priority);
void ov01_021F12D0(IntroScanlines *record);
// Every odd band of lines takes its negated offset, the high halves cleared.
void ov01_021F1310(IntroScanlines *record, s32 band);

// The capture: the field picture frozen into bank C and shown as a
// direct-colour bitmap on background 3 once asked, the 3D engine free for
// one particle system over it. One at a time.
struct GraphicsBanks;
struct GraphicsModes;
struct BgTemplate;
enum : u32 { INTRO_PARTICLE_WORK = 18432 };
// The display the bitmap shows with, background 2's layer and the
// particles' base scale (from the ROM).
extern GraphicsBanks sCaptureBanks;
extern GraphicsModes sCaptureModes;
extern BgTemplate sCaptureLayer2;
extern VEC_Vec sCaptureBaseScale;
void ov01_021F0DDC(FieldSystem *fs);
void ov01_021F0E74(void);
BOOL ov01_021F0E90(void);
void ov01_021F0EC0(void);
void ov01_021F0F08(VARC *archive, u32 member);
void ov01_021F0FB8(u32 count);
void ov01_021F0EAC(void);
BOOL ov01_021F1008(void);
BOOL ov01_021F1044(void);
void ov01_021F1060(void);

// The intro scripts of overlays 114-120, one a kind.
#define ENCOUNTER_INTRO_SCRIPTS(X)                                                                              \
  X(ov120_0225FA5C) X(ov120_0225FA68) X(ov120_0225FCFC) X(ov120_0225FD08) X(ov120_0225FBAC) X(ov120_0225FBB8)    \
  X(ov119_0225F37C) X(ov119_0225F020) X(ov119_0225FA2C) X(ov119_0225F670) X(ov119_02260258) X(ov119_0225FF9C)    \
  X(ov115_0225F704) X(ov115_0225F728) X(ov115_0225F74C) X(ov115_0225F770) X(ov115_0225F794) X(ov115_0225F7B8)    \
  X(ov115_0225F7DC) X(ov115_0225F800) X(ov115_0225F824) X(ov115_0225F848) X(ov115_0225F86C) X(ov115_0225F890)    \
  X(ov115_0225F8B4) X(ov115_0225F8D8) X(ov115_0225F8FC) X(ov115_0225F920) X(ov115_0225F944) X(ov115_022602C0)    \
  X(ov115_022602E4) X(ov115_02260308) X(ov115_0226032C) X(ov115_02260350) X(ov116_0225F054) X(ov116_0225F364)    \
  X(ov116_0225F374) X(ov114_0225F020) X(ov114_0225F280) X(ov117_0225F020) X(ov117_0225F4D4) X(ov117_0225F4E4)    \
  X(ov117_0225F4F4) X(ov117_0225F504) X(ov117_0225F514) X(ov118_0225F020) X(ov120_0225F714)
#define ENCOUNTER_INTRO_DECLARE(name) void name(SysTask *task, void *work);
ENCOUNTER_INTRO_SCRIPTS(ENCOUNTER_INTRO_DECLARE)
#undef ENCOUNTER_INTRO_DECLARE

} // namespace QZ_NS
