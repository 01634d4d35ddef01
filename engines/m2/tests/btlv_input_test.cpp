// The battle's lower-screen input: creation, each page with its buttons
// and its transition run to the end, the move tiles, the target panels, the
// rotation page's fainted and no-move cases, and the fades.
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "battle_game_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/bg_sys.h"
#include "m2/btl_vren.h"
#include "m2/btlv_clact.h"
#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/info_win.h"
#include "m2/key.h"
#include "m2/palette_fade.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace btlv_input_test {

// Creature icons as their loaders read them: palettes 0-1, animations 2, 4
// and 6 with cells 3, 5 and 7 (one per mapping), then the icons from 8.
inline romfix::Bytes IconArchive() {
  using namespace romfix;
  std::vector<Bytes> m(16);
  std::vector<G2dSequence> seqs(2, G2dSequence{1, 0, {{0, 1}}});
  m[0] = m[1] = G2dFile({G2dPltt(3, std::vector<u16>(48, 0x7FFF))});
  for (u32 k = 0; k < 3; k++) {
    m[2 + 2 * k] = G2dFile({G2dAbnk(seqs)});
    m[3 + 2 * k] = G2dFile({G2dCebk({{0, {{{0x00, 0x0000, 0x0000}}}}})});
  }
  for (u32 i = 8; i < 16; i++) m[i] = G2dFile({G2dChar(1, 4, 3, Bytes(128, (u8)i))});
  return Varc(m);
}

class BtlvPages : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    hid_ = m2test::QuietInput();
    UseKitArchive("a/0/1/1");  // the lower screen's sprites, a button screen and the tiles' palettes
    UseKitArchive("a/0/0/2");
    UseKitArchive("a/0/2/3");
    UseKitArchive("a/0/4/9");
    UseKitArchive("a/0/2/1");
    ASSERT_TRUE(romfix::WriteFile("a/0/0/7", IconArchive()));
    UseKitArchive("a/0/1/6");  // the creatures' personal data
    UseKitArchive("a/3/0/2");
    static const char *paths[303];
    for (u32 i = 0; i < 303; i++)
      paths[i] = i == 2 ? "a/0/0/2" : i == 11 ? "a/0/1/1" : i == 21 ? "a/0/2/1" : i == 7 ? "a/0/0/7" : i == 16 ? "a/0/1/6" : i == 302 ? "a/3/0/2" : i == 23 ? "a/0/2/3" : i == 49 ? "a/0/4/9" : "a/0/0/0";
    QJL_ArcSysInit(paths, 303);
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    BmpWin_InitAllocator(0);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks, 0);
    fade_ = PaletteFade_Create(0);
    PaletteFade_AllocBuffer(fade_, 1, 512, 0);
    PaletteFade_AllocBuffer(fade_, 3, 512, 0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    BtlvInput_Delete(in_);
    InfoWin_Exit();
    QJL_FontFree(font_);
    PaletteFade_FreeBuffer(fade_, 1);
    PaletteFade_FreeBuffer(fade_, 3);
    PaletteFade_Free(fade_);
    ClActSys_Delete();
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  BtlvInput *Make(s32 style, u32 studio = 0, u32 recorder = 0) {
    in_ = BtlvInput_CreateForBattle(nullptr, style, 0, fade_, font_, &keyCursor_, 0, 0, (u8)studio, 0, 0, recorder, 0);
    return in_;
  }
  // Frames until the page is usable (at most 200).
  u32 Settle() {
    u32 n = 0;
    while (BtlvInput_IsBusy(in_) && n < 200) {
      BtlvInput_Update(in_);
      n++;
    }
    return n;
  }
  std::vector<u8> Enabled() const { return std::vector<u8>(in_->enabled, in_->enabled + BTLVIN_BUTTONS); }
  static BOOL LayerOn(u32 layer) { return (QJL_BGSysGetEnabledBGsB() >> (layer - 4)) & 1; }

  QJL_HID *hid_ = nullptr;
  PaletteFade *fade_ = nullptr;
  QJL_Font *font_ = nullptr;
  BtlvInput *in_ = nullptr;
  u8 keyCursor_ = 0;
};

TEST_F(BtlvPages, CreatedOnStandbyWithoutTransition) {
  Make(0, 0, 1);
  EXPECT_EQ(BtlvInput_GetScreen(in_), (s32)BTLVIN_SCREEN_STANDBY);
  EXPECT_FALSE(BtlvInput_IsBusy(in_)) << "the first standby page has no transition";
  EXPECT_EQ(in_->pendingDecision, -1);
  EXPECT_EQ((in_->flags & BTLVIN_FLAG_PREV_CURSOR_MASK) >> BTLVIN_FLAG_PREV_CURSOR_SHIFT, 15u);
  EXPECT_TRUE(in_->flags & BTLVIN_FLAG_RESTORE_CURSOR);
  EXPECT_TRUE(in_->flags & BTLVIN_FLAG_RECORDER_NO_B) << "the recorder flag's low bit";
  EXPECT_EQ(in_->ballScale, 0x3000);
  EXPECT_TRUE(LayerOn(7));
  EXPECT_FALSE(LayerOn(4));
  EXPECT_FALSE(LayerOn(5));
  EXPECT_NE(in_->ballChars, -1) << "the sprites the archive holds are loaded";
  EXPECT_EQ(in_->typeIconChars[0], -1) << "the ones it lacks stay unloaded";
  // Standby again over standby: rebuilt in place, still not busy.
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_STANDBY, nullptr);
  EXPECT_FALSE(BtlvInput_IsBusy(in_));
  BtlvInput_Delete(nullptr);
}

TEST_F(BtlvPages, SimpleOneRunsItsPagesOutsideBattle) {
  in_ = BtlvInput_CreateSimple(nullptr, 0, fade_, font_, &keyCursor_, 0);
  EXPECT_EQ(in_->forBattle, 0u);
  EXPECT_EQ(in_->coreTask, nullptr);
  PaletteFade_LoadData(fade_, std::vector<u16>(256, 0x1234).data(), 1, 0, 512);
  BtlvInputCommandParams cmd{};
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_COMMAND, &cmd);
  EXPECT_GT(Settle(), 0u);
  EXPECT_FALSE(BtlvInput_IsBusy(in_));
  EXPECT_EQ(fade_->slots[1].unfaded[2 * 16], 0x1234) << "outside battle palette 2 is never dimmed";
}

TEST_F(BtlvPages, EachPageHasItsButtonsAndItsTransitionEnds) {
  BattleVren front{};
  front.hp = 10;
  front.moves[0] = {0, 0, 0, 0, 0, 1, 5, 10, 0, 0, 0};
  BtlvInputRotationParams rot{};
  rot.creatures[0] = &front;
  rot.usable[0][0] = 1;
  BtlvInputMoveParams moves{{1, 2, 0, 4}, {5, 0, 0, 3}, {10, 10, 0, 3}, 0, 0};
  BtlvInputTargetParams targets{};
  targets.panels[0] = {4, 1, nullptr};
  targets.panels[1] = {0, 1, nullptr};
  targets.panels[3] = {4, 1, nullptr};
  targets.viewPos = 0;
  BtlvInputYesNoParams yesNo{nullptr, nullptr, 1};
  BtlvInputRecorderParams rec{3, 3, 9, 1};
  struct Case {
    const char *name;
    s32 style;
    u32 page;
    const void *params;
    std::vector<u8> enabled;
    u32 bg4;  // the screen on background 4 at the end
  } cases[] = {
      {"command", 0, BTLVIN_SCREEN_COMMAND, nullptr, {1, 0, 1, 1, 0, 0, 0, 0}, 361},
      {"moves", 0, BTLVIN_SCREEN_MOVE, &moves, {1, 0, 0, 1, 1, 0, 0, 0}, 361},
      {"moves triple", 2, BTLVIN_SCREEN_MOVE, &moves, {1, 0, 0, 1, 1, 1, 0, 0}, 362},
      {"targets", 0, BTLVIN_SCREEN_TARGET, &targets, {1, 0, 0, 1, 1, 0, 0, 0}, 361},
      {"yes/no", 0, BTLVIN_SCREEN_YESNO, &yesNo, {1, 1, 0, 0, 0, 0, 0, 0}, 0},
      {"rotation", 3, BTLVIN_SCREEN_ROTATION, &rot, {1, 0, 0, 0, 1, 1, 1, 0}, 368},
      {"recorder", 0, BTLVIN_SCREEN_RECORDER, &rec, {1, 1, 1, 0, 0, 0, 0, 0}, 366},
      {"two choices", 0, BTLVIN_SCREEN_TWO_CHOICE, nullptr, {1, 1, 0, 0, 0, 0, 0, 0}, 367},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.style);
    BtlvInputCommandParams cmd{};
    const void *params = c.params ? c.params : &cmd;
    BtlvInput_SetScreen(in_, (s32)c.page, params);
    EXPECT_TRUE(BtlvInput_IsBusy(in_)) << "a transition runs";
    const u32 frames = Settle();
    EXPECT_LT(frames, 200u) << "the transition ends";
    EXPECT_GT(frames, 0u);
    EXPECT_EQ(BtlvInput_GetScreen(in_), (s32)c.page);
    EXPECT_EQ(Enabled(), c.enabled);
    EXPECT_EQ(in_->bgScreenFile[0], c.bg4);
    EXPECT_EQ(in_->flags & BTLVIN_FLAG_ANIM_MASK, 0u) << "no animation left counted";
    BtlvInput_Delete(in_);
    in_ = nullptr;
  }
}

TEST_F(BtlvPages, CommandPageTakesTheCreatureAndItsBalls) {
  Make(2);
  BtlvInputCommandParams cmd{};
  cmd.viewPos = 4;
  cmd.backMode = 1;
  cmd.secondRow = 1;
  for (u32 i = 0; i < 6; i++) cmd.balls[0][i].state = (u8)(i % 3), cmd.balls[1][i].state = 1;
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_COMMAND, &cmd);
  EXPECT_EQ(in_->creatureIndex, 1) << "(view position - 2) / 2";
  EXPECT_EQ(cmd.viewPos, 1u) << "the record is rewritten to the creature index";
  EXPECT_TRUE(in_->flags & BTLVIN_FLAG_BACK_MODE);
  EXPECT_TRUE(in_->flags & BTLVIN_FLAG_SECOND_BALL_ROW);
  EXPECT_EQ(in_->buttonScreen, 364u) << "back mode, the middle of a triple";
  for (u32 i = 0; i < 6; i++) {
    ASSERT_NE(in_->ballIcons[0][i], nullptr);
    s16 x, y;
    ClActor_GetSurfacePos(in_->ballIcons[0][i], &x, &y, 1);
    EXPECT_EQ(x, 88 + 16 * (s32)i);
    EXPECT_EQ(y, 136);
    EXPECT_EQ(ClActor_GetSequence(in_->ballIcons[0][i]), i % 3);
    ClActor_GetSurfacePos(in_->ballIcons[1][i], &x, &y, 1);
    EXPECT_EQ(x, 148 - 8 * (s32)i);
    EXPECT_EQ(y, 48);
    EXPECT_EQ(ClActor_GetSequence(in_->ballIcons[1][i]), 5u) << "row 1: state + 4";
  }
  Settle();
  EXPECT_TRUE(LayerOn(4));
  EXPECT_TRUE(LayerOn(5));
  EXPECT_FALSE(LayerOn(7));
  EXPECT_EQ(in_->ballScale, 0x1000) << "the ball shrinks to 1.0";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_OPEN});
  // Back to standby: the balls go, the big ball grows back.
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_STANDBY, nullptr);
  EXPECT_EQ(in_->ballIcons[0][0], nullptr);
  Settle();
  EXPECT_EQ(in_->ballScale, 0x3000);
  EXPECT_TRUE(LayerOn(7));
  EXPECT_FALSE(LayerOn(4));
}

TEST_F(BtlvPages, PartyIconsShowTheChoosingCreatureAndDarkenTheOthers) {
  QVL_PersonalInit(0);
  Make(2);
  BtlvInputCommandParams cmd{};
  cmd.viewPos = 4;  // creature 1
  for (u32 i = 0; i < 3; i++) cmd.partyIcons[i] = {1 + i, 0, 0};
  cmd.partyIcons[2].species = 0;  // no third creature
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_COMMAND, &cmd);
  ASSERT_NE(in_->partyIcons[0], nullptr);
  ASSERT_NE(in_->partyIcons[1], nullptr);
  EXPECT_EQ(in_->partyIcons[2], nullptr);
  EXPECT_EQ(ClActor_GetSequence(in_->partyIcons[1]), 1u) << "the choosing creature's icon moves";
  EXPECT_EQ(ClActor_GetSequence(in_->partyIcons[0]), 0u);
  s16 x, y;
  ClActor_GetSurfacePos(in_->partyIcons[1], &x, &y, 1);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, 176);
  Settle();
  EXPECT_EQ((GXS_GetDispCnt() >> 13) & 3, 1u) << "one window around the one other icon";
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_STANDBY, nullptr);
  EXPECT_EQ(in_->partyIcons[0], nullptr);
  EXPECT_EQ(in_->partyIconChars[0], -1) << "their characters are freed with them";
}

TEST_F(BtlvPages, ButtonScreenByStyleModeAndPosition) {
  struct Case {
    s32 style;
    u32 viewPos, back, state, file;
  } cases[] = {
      {0, 0, 0, 0, 361}, {0, 0, 0, 1, 369}, {2, 2, 0, 0, 362}, {2, 2, 0, 1, 363}, {2, 4, 0, 0, 361},
      {2, 4, 0, 1, 369}, {0, 0, 1, 0, 364}, {0, 0, 1, 1, 370}, {2, 2, 1, 0, 365}, {2, 6, 1, 1, 371},
  };
  for (const Case &c : cases) {
    Make(c.style);
    BtlvEffect_SetState((u8)c.state);
    BtlvInputCommandParams cmd{};
    cmd.viewPos = c.viewPos;
    cmd.backMode = c.back;
    BtlvInput_SetScreen(in_, BTLVIN_SCREEN_COMMAND, &cmd);
    EXPECT_EQ(in_->buttonScreen, c.file) << c.style << " " << c.viewPos << " " << c.back << " " << c.state;
    BtlvInput_Delete(in_);
    in_ = nullptr;
  }
  BtlvEffect_SetState(0);
}

TEST_F(BtlvPages, MoveTilesShowEmptyAndSpentSlots) {
  Make(0);
  BtlvInputMoveParams moves{{33, 0, 45, 0}, {0, 0, 12, 0}, {35, 0, 40, 0}, 0, 1};
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_MOVE, &moves);
  EXPECT_EQ(std::vector<u8>(in_->present, in_->present + 4), (std::vector<u8>{1, 0, 1, 0}));
  EXPECT_EQ(in_->enabled[0], 0) << "no PP left";
  EXPECT_EQ(in_->enabled[1], 0) << "no move";
  EXPECT_EQ(in_->enabled[2], 1);
  EXPECT_EQ(in_->tilePalette[1], 463u) << "the empty tile";
  EXPECT_EQ(in_->tilePalette[3], 463u);
  EXPECT_NE(in_->tilePalette[0], 463u);
  EXPECT_EQ(in_->infoLock, 1) << "a transformed creature locks move information";
  EXPECT_EQ(in_->pageMoves[2], 45);
  ASSERT_NE(in_->moveTypeIcons[0], nullptr);
  EXPECT_EQ(in_->moveTypeIcons[1], nullptr);
  const QJL_Bitmap *b = BmpWin_GetBitmap(in_->mainWindow);
  const std::vector<u8> pixels(b->pixels, b->pixels + b->width * b->height / 2);
  EXPECT_NE(pixels, std::vector<u8>(pixels.size(), 0)) << "the PP labels are drawn";
  Settle();
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(5), 256) << "background 5 at (256, 192) once the tiles are up";
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(5), 192);
  EXPECT_TRUE(ClActUnit_IsActive(in_->moveTypeUnit));
  // Leaving the page takes the icons away.
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_STANDBY, nullptr);
  EXPECT_EQ(in_->moveTypeIcons[0], nullptr);
  EXPECT_EQ(Enabled(), std::vector<u8>(8, 0));
  Settle();
  EXPECT_EQ(in_->bgScreenFile[1], 378u) << "the standby field";
  EXPECT_TRUE(LayerOn(7));
  EXPECT_FALSE(LayerOn(4));
  EXPECT_FALSE(LayerOn(5));
  EXPECT_EQ(in_->ballScale, 0x3000);
}

TEST_F(BtlvPages, PPColourBands) {
  struct Case {
    u32 pp, max, letter, shadow;
  } cases[] = {
      {0, 10, 7, 8},  {2, 10, 5, 6}, {3, 10, 3, 4}, {5, 10, 3, 4}, {6, 10, 1, 2}, {10, 10, 1, 2}, {1, 5, 5, 6},
      {2, 5, 3, 4},   {3, 5, 1, 2},  {5, 5, 1, 2},  {1, 2, 5, 6},  {2, 2, 1, 2},  {1, 1, 1, 2},  {0, 1, 7, 8},
  };
  for (const Case &c : cases)
    EXPECT_EQ(BtlvInput_GetPPColor(c.pp, c.max), (u16)(c.letter << 10 | c.shadow << 5)) << c.pp << "/" << c.max;
}

TEST_F(BtlvPages, TargetPanelsTakeKindVariantAndMap) {
  Make(2);
  BtlvInputTargetParams t{};
  for (u32 i = 0; i < 6; i++) t.panels[i] = {(u8)(i % 2 ? 0 : 4), 1, nullptr};
  t.panels[4].present = 0;
  t.viewPos = 4;
  t.variant = 7;
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_TARGET, &t);
  EXPECT_EQ(Enabled(), (std::vector<u8>{1, 0, 1, 0, 0, 0, 1, 0})) << "cancel follows the sixth panel";
  EXPECT_EQ((in_->flags & BTLVIN_FLAG_TARGET_VARIANT_MASK) >> BTLVIN_FLAG_TARGET_VARIANT_SHIFT, 7u);
  EXPECT_EQ(in_->targetMap, 600u + 100 + 15 * 1 + 7) << "triple, creature 1, variant 7";
  Settle();
  EXPECT_EQ(in_->bgScreenFile[1], 374u) << "the triple field";
  // A variant past the map table shows no map.
  t.variant = 40;
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_TARGET, &t);
  EXPECT_EQ(in_->targetMap, 0u);
}

TEST_F(BtlvPages, RotationPageFaintedAndNoMoveFronts) {
  BattleVren c{};
  c.hp = 0;
  for (u32 i = 0; i < 4; i++) c.moves[i].move = (u16)(10 + i), c.moves[i].pp = 5, c.moves[i].maxPP = 5;
  BtlvInputRotationParams rot{};
  rot.creatures[0] = &c;
  rot.usable[0][1] = 1;
  Make(3);
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_ROTATION, &rot);
  EXPECT_EQ(Enabled(), (std::vector<u8>{0, 0, 0, 0, 1, 1, 1, 0})) << "fainted: only rotate and cancel";
  EXPECT_EQ(in_->noMoveMode, 0u);
  EXPECT_EQ(in_->struggleLabel, nullptr);
  Settle();
  // Alive with no usable move: button 0 offers the struggle label.
  c.hp = 20;
  rot.usable[0][1] = 0;
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_ROTATION, &rot);
  EXPECT_EQ(in_->noMoveMode, 1u);
  EXPECT_EQ(in_->enabled[0], 1);
  ASSERT_NE(in_->struggleLabel, nullptr);
  s16 x, y;
  ClActor_GetSurfacePos(in_->struggleLabel, &x, &y, 1);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, 80);
  EXPECT_EQ(ClActor_GetSequence(in_->struggleLabel), 20u);
  EXPECT_EQ(ClActor_GetCharIdx(in_->struggleLabel), (u16)in_->ballChars) << "the label draws from the buttons' set";
  Settle();
  // Leaving the page takes the label away; the button characters stay.
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_STANDBY, nullptr);
  EXPECT_EQ(in_->struggleLabel, nullptr);
  EXPECT_NE(in_->ballChars, -1);
}

// A rotation front that is alive with no usable move: the label's page.
struct NoMoveFront {
  BattleVren c{};
  BtlvInputRotationParams rot{};
  NoMoveFront() {
    c.hp = 20;
    for (u32 i = 0; i < 4; i++) c.moves[i].move = (u16)(10 + i), c.moves[i].pp = 5, c.moves[i].maxPP = 5;
    rot.creatures[0] = &c;
  }
};

// The label's 14 x 4 cells fill the button characters from byte 7104 to
// 8896 row by row: a row's first eight cells at 7104 + 256 r, the next four
// at 8128 + 128 r, the last two at 8640 + 64 r. The name is drawn from
// pixel row 8 in colours 14 and 10 on 0, so every row-0 area is clear and
// row 1 carries ink; the set's bytes before the areas keep their own.
TEST_F(BtlvPages, TheStruggleLabelsRowsFillTheButtonCharactersThreeAreas) {
  NoMoveFront f;
  Make(3);
  ASSERT_NE(in_->ballChars, -1);
  const u8 *set = s_HW_DB_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)in_->ballChars, TRUE);
  ASSERT_EQ(set[8895], 0x11) << "the kit's button characters reach byte 8896";
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_ROTATION, &f.rot);
  ASSERT_NE(in_->struggleLabel, nullptr);
  EXPECT_EQ(set[7103], 0x11);
  for (u32 at = 7104; at < 8896; at++) {
    const u8 lo = set[at] & 15, hi = set[at] >> 4;
    ASSERT_TRUE((lo == 0 || lo == 14 || lo == 10) && (hi == 0 || hi == 14 || hi == 10)) << "byte " << at;
  }
  struct Area {
    u32 start, bytes;
  } const rows0[] = {{7104, 256}, {8128, 128}, {8640, 64}};
  for (const Area &a : rows0)
    for (u32 at = a.start; at < a.start + a.bytes; at++) ASSERT_EQ(set[at], 0) << "row 0 byte " << at;
  u32 ink = 0;
  for (u32 at = 7104 + 256; at < 7104 + 512; at++) ink += set[at] != 0;
  EXPECT_GT(ink, 0u) << "row 1's first cells hold the name";
}

// A button character set shorter than the label's areas is left whole,
// with one line; the label still shows.
TEST_F(BtlvPages, AShortButtonCharacterSetTakesNoLabelRows) {
  using namespace romfix;
  std::vector<Bytes> m(427);  // the sprites' members only, four cells of characters
  m[420] = G2dFile({G2dChar(1, 4, 3, Bytes(128, 0x11))});
  m[421] = G2dFile({G2dPltt(3, std::vector<u16>(16 * 16, 0x7FFF))});
  m[422] = G2dFile({G2dCebk({{0, {{{0x00, 0x0000, 0x0000}}}}})});
  m[423] = G2dFile({G2dAbnk(std::vector<G2dSequence>(40, G2dSequence{1, 0, {{0, 1}}}))});
  ASSERT_TRUE(WriteFile("a/0/1/1", Varc(m)));
  NoMoveFront f;
  Make(3);
  ASSERT_NE(in_->ballChars, -1);
  const u32 addr = ClActSys_GetCharVramAddr((u32)in_->ballChars, TRUE);
  const std::vector<u8> before(s_HW_DB_OBJ_VRAM + addr, s_HW_DB_OBJ_VRAM + addr + 8896);  // and what lies past it
  testing::internal::CaptureStderr();
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_ROTATION, &f.rot);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(in_->struggleLabel, nullptr);
  EXPECT_EQ(std::vector<u8>(s_HW_DB_OBJ_VRAM + addr, s_HW_DB_OBJ_VRAM + addr + 8896), before);
  EXPECT_NE(err.find("battle button characters hold 128 bytes, the struggle label needs 8896"), std::string::npos)
      << err;
}

// The type screen's icons: cells 568/569, four palette rows of 570 and the
// characters of 567 laid over the button characters' first bytes; 22
// actors at their places, drawn in falling priority, visible and still.
// Freeing them gives back the cells and the palette, not the buttons' set.
TEST_F(BtlvPages, TypeIconsLoadTheirOwnResourcesAndFreeThem) {
  Make(0);  // the kit's archive holds the plain files, not the studio's
  ASSERT_NE(in_->ballChars, -1);
  const u8 *set = s_HW_DB_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)in_->ballChars, TRUE);
  BtlvInput_LoadTypeIcons(in_);
  ASSERT_NE(in_->typeIconCells, -1);
  ASSERT_NE(in_->typeIconPltt, -1);
  EXPECT_EQ(set[0], 0x33) << "567's characters";
  EXPECT_EQ(set[63], 0x33);
  EXPECT_EQ(set[64], 0x11) << "past them the buttons' own";
  const u32 pltt = ClActSys_GetPlttVramAddr((u32)in_->typeIconPltt, TRUE);
  const u16 *colours = (const u16 *)(s_HW_DB_OBJ_PLTT + pltt);
  EXPECT_EQ(colours[3 * 16], 0x0103) << "row 3 of 570";
  EXPECT_EQ(colours[4 * 16], 0x7FFF) << "only four rows: row 4 is the buttons'";
  for (u32 i = 0; i < BTLVIN_TYPE_ICONS; i++) {
    SCOPED_TRACE(i);
    ClActor *a = in_->typeIcons[i];
    ASSERT_NE(a, nullptr);
    s16 x, y;
    ClActor_GetSurfacePos(a, &x, &y, 1);
    EXPECT_EQ(x, (s16)(16 + 32 * (i % 7))) << "the kit's places: seven to a row";
    EXPECT_EQ(y, (s16)(24 + 40 * (i / 7)));
    EXPECT_EQ(ClActor_GetCharIdx(a), (u16)in_->ballChars);
    EXPECT_EQ(ClActor_GetPriority(a), 128 - i);
    EXPECT_TRUE(ClActor_IsVisible(a));
    EXPECT_FALSE(ClActor_IsAutoAnim(a));
  }
  EXPECT_TRUE(in_->typePaletteAnimOn);
  const s32 cells = in_->typeIconCells, palette = in_->typeIconPltt;
  BtlvInput_FreeTypeIcons(in_);
  for (ClActor *a : in_->typeIcons) EXPECT_EQ(a, nullptr);
  EXPECT_EQ(in_->typeIconCells, -1);
  EXPECT_EQ(in_->typeIconPltt, -1);
  EXPECT_TRUE(ClActSys_Get()->resources.cellAnims[cells].free);
  EXPECT_TRUE(ClActSys_Get()->resources.pltts[palette].state & 0x80000000u);
  EXPECT_NE(in_->ballChars, -1);
}

TEST_F(BtlvPages, StudioModesShiftEveryFile) {
  Make(0, 1);
  EXPECT_EQ(BtlvInput_FileId(in_, 361), 361u + 134);
  EXPECT_EQ(in_->ballChars, -1) << "the studio's sprite files are missing from this archive";
  BtlvInput_Delete(in_);
  Make(0, 0);
  EXPECT_EQ(BtlvInput_FileId(in_, 361), 361u);
}

// The rise places the panel on its first call and steps it on each of the
// given number of calls after, ending on the last step; no frames end it on
// the first call.
TEST_F(BtlvPages, TheButtonRisePlacesThenStepsAndEndsOnItsLastStep) {
  Make(0);
  BtlvInput_EndTask(in_, in_->tasks[0]);  // the start-up task waits for an effect system that never comes
  struct Case {
    s32 frames;
    std::vector<s32> ys;  // layer 4's y after each call
  } cases[] = {{3, {448, 456, 464, 472}}, {0, {448}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frames);
    BtlvInput_StartButtonRise(in_, 16, 448, 8, c.frames);
    auto running = [&] { return (in_->flags & BTLVIN_FLAG_ANIM_MASK) != 0; };
    std::vector<s32> ys;
    for (u32 i = 0; i < 20 && running(); i++) {
      QJL_BGSysMoveBG(4, 3, 0);  // set y 0, so each call's own placing shows
      BtlvInput_Update(in_);
      ys.push_back(QJL_BGSysGetBGOffsetY(4));
      EXPECT_EQ(QJL_BGSysGetBGOffsetX(4), 16);
    }
    EXPECT_EQ(ys, c.ys);
    EXPECT_FALSE(running());
  }
}

TEST_F(BtlvPages, FullTaskTableEndsTheFirstTaskWithItsEndProcedure) {
  Make(0);
  BtlvInput_EndTask(in_, in_->tasks[0]);  // the start-up task waits for an effect system that never comes
  for (u32 i = 0; i < 4; i++) BtlvInput_StartButtonRise(in_, 0, 0, 1, 50);
  for (u32 i = 0; i < 4; i++) BtlvInput_StartSetLayers(in_, -1, 0, 0, 2, 2, 2, 2);
  auto count = [&] { return (u32)((in_->flags & BTLVIN_FLAG_ANIM_MASK) >> BTLVIN_FLAG_ANIM_SHIFT); };
  EXPECT_EQ(count(), 4u);
  QJL_TCB *first = in_->tasks[0];
  BtlvInput_StartButtonRise(in_, 0, 0, 1, 2);
  EXPECT_EQ(count(), 4u) << "the rise ended early counted itself out";
  EXPECT_NE(in_->tasks[0], nullptr);
  EXPECT_TRUE(in_->tasks[0] != first || in_->tasks[0]->work != nullptr);
  for (u32 i = 0; i < 60; i++) BtlvInput_Update(in_);
  EXPECT_EQ(count(), 0u);
  for (QJL_TCB *t : in_->tasks) EXPECT_EQ(t, nullptr);
}

// Each effect task counts itself while alive: the field frame takes four
// calls and lands on its second step, a tile set skips its x = -1 place,
// the ball rows glide to their row's place, an equal ball scale ends at once.
TEST_F(BtlvPages, EffectTasksCountThemselvesUntilTheyEnd) {
  Make(0);
  BtlvInput_EndTask(in_, in_->tasks[0]);  // the start-up task waits for an effect system that never comes
  auto count = [&] { return (u32)((in_->flags & BTLVIN_FLAG_ANIM_MASK) >> BTLVIN_FLAG_ANIM_SHIFT); };
  auto frames = [&] {
    u32 n = 0;
    while (count() && n < 100) {
      BtlvInput_Update(in_);
      n++;
    }
    return n;
  };
  BtlvInput_StartFieldFrames(in_, 1, 0);
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(frames(), 4u);
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(5), FIELD_FRAME_SCROLLS[1][1][1]);
  BtlvInput_StartBallScale(in_, 0x1000, 0x1000, -1024, 152);
  EXPECT_EQ(frames(), 1u);
  BtlvInput_StartTileAnim(in_, 2, 0);
  const s32 slot = BtlvInput_FindTask(in_, in_->tasks[0]);
  ASSERT_EQ(slot, 0);
  struct TileWork {
    BtlvInputTaskBase base;
    ClActUnit *unit;
    ClActor *actors[6];
  };
  const TileWork *w = (const TileWork *)in_->tasks[0]->work;
  u32 made = 0;
  for (ClActor *a : w->actors) made += a != nullptr;
  EXPECT_EQ(made, 5u) << "the set's sixth place is x = -1";
  EXPECT_LT(frames(), 100u) << "tiles nobody plays count as done";
  EXPECT_EQ(BtlvInput_FindTask(in_, nullptr), 0) << "every slot is free again";
  BtlvInput_EndTask(in_, nullptr);
}

TEST_F(BtlvPages, TypeBitsStringWidthAndRandom) {
  Make(0);
  u32 mask = 0;
  BtlvInput_SetTypeBit(&mask, 3);
  BtlvInput_SetTypeBit(&mask, 40);
  EXPECT_EQ(mask, 8u) << "a type past the mask's bits changes nothing";
  EXPECT_TRUE(BtlvInput_TestTypeBit(mask, 3));
  EXPECT_FALSE(BtlvInput_TestTypeBit(mask, 40));
  for (u32 i = 0; i < 50; i++) EXPECT_LT(BtlvInput_Random(3), 3u);
  EXPECT_EQ(BtlvInput_Random(0), 0u);
  const u16 c = BtlvInput_GetPPColor(1, 8);
  EXPECT_EQ(BtlvInput_ColorLetter(c) << 10 | BtlvInput_ColorShadow(c) << 5 | BtlvInput_ColorBackground(c), c);
  u32 width = 99, tiles = 99;
  BtlvInput_GetStringWidth(nullptr, font_, &width, &tiles);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(tiles, 0u);
}

TEST_F(BtlvPages, FadeOutFreesTheGraphicsAndFadeInRebuildsThem) {
  Make(0);
  BtlvInput_StartPaletteFade(in_, TRUE);
  EXPECT_TRUE(BtlvInput_IsFading(in_));
  for (u32 i = 0; i < 100 && BtlvInput_IsFading(in_); i++) {
    PaletteFade_Transfer(fade_);
    BtlvInput_Update(in_);
  }
  EXPECT_FALSE(BtlvInput_IsFading(in_));
  EXPECT_EQ(in_->archive, nullptr);
  EXPECT_EQ(in_->ballUnit, nullptr);
  EXPECT_EQ(in_->ballChars, -1);
  BtlvInput_StartFadeInWithGraphics(in_);
  EXPECT_NE(in_->ballUnit, nullptr);
  EXPECT_TRUE(BtlvInput_IsFading(in_));
}

// ---------------------------------------------------------------- keys and touch

// A command page of four buttons in a 2 x 2 grid; button 3 cancels (bit 1
// in back mode). Row 1's right names row 9, past the page's buttons.
const u8 kRects[] = {0, 95, 0, 127, 0, 95, 128, 255, 96, 191, 0, 127, 96, 191, 128, 255, 255, 0, 0, 0};
const u32 kFlags[] = {0, 0, 0, 1};
const u32 kBackFlags[] = {0, 0, 0, 2};
const s32 kFlash[] = {1 << 2, 1 << 3, 1 << 4, -1};
const BtlvInputKeyRow kKeys[] = {
    {{0, 0, 0, 0, -1, -1}, -128, 2, -128, 1, 0, -3},
    {{1, 1, 1, 1, -1, -1}, -128, 3, 0, 9, 1, -3},
    {{2, 2, 2, 2, -1, -1}, 0, -128, -128, 3, 2, -3},
    {{3, 3, 3, 3, -1, -1}, 1, -128, 2, -128, 3, 3},
};

class BtlvKeys : public BtlvPages {
 protected:
  // One frame: these keys newly pressed (with `held` held through both
  // samples), the finger at (x, y) or lifted; then one poll.
  s32 Poll(u32 keys, int x = -1, int y = 0, u32 held = 0) {
    Frame(keys, x, y, held);
    return BtlvInput_CheckInput(in_, &set_, kKeys);
  }
  void Frame(u32 keys, int x = -1, int y = 0, u32 held = 0) {
    m2test::HoldKeys(held);
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(hid_);
    m2test::HoldKeys(keys | held);
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
  }
  // Polls until a decision comes back (at most 60 frames).
  s32 Decision(u32 held = 0) {
    for (u32 i = 0; i < 60; i++) {
      BtlvInput_Update(in_);
      const s32 d = Poll(0, -1, 0, held);
      if (d >= 0) return d;
    }
    return -1;
  }
  void Command(s32 style = 0, u32 viewPos = 0, u32 back = 0) {
    BtlvInputCommandParams cmd{};
    cmd.viewPos = viewPos;
    cmd.backMode = back;
    BtlvInput_SetScreen(in_, BTLVIN_SCREEN_STANDBY, nullptr);
    Settle();
    BtlvInput_SetScreen(in_, BTLVIN_SCREEN_COMMAND, &cmd);
    Settle();
    in_->enabled[1] = 1;  // the bag, as a battle that allows it
    m2test::gSounds.clear();
  }
  u32 Cursor() const { return (u32)((in_->flags & BTLVIN_FLAG_CURSOR_MASK) >> BTLVIN_FLAG_CURSOR_SHIFT); }
  BtlvInputButtonSet set_{kRects, kFlags, kFlash};
};

TEST_F(BtlvKeys, TouchChoosesOnlyAfterTheFlash) {
  Make(0);
  Command();
  EXPECT_EQ(Poll(0, 20, 120), -1) << "the flash delays the decision";
  EXPECT_TRUE(BtlvInput_IsBusy(in_));
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_DECIDE});
  EXPECT_EQ(Decision(), 2);
  EXPECT_EQ(in_->rememberedCursors[0][BTLVIN_SCREEN_COMMAND], 2) << "the touched button is remembered";
  EXPECT_EQ(in_->pendingDecision, -1);
  // A button without a flash comes back from the same poll.
  m2test::gSounds.clear();
  EXPECT_EQ(Poll(0, 200, 120), 3);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_CANCEL});
  // A flash that does not block still holds the decision while its palettes fade.
  const s32 noBlock[] = {1 << 2 | BTLVIN_FLASH_NO_BLOCK, 1 << 3, 1 << 4, -1};
  set_.flashRows = noBlock;
  EXPECT_EQ(Poll(0, 20, 20), -1);
  EXPECT_FALSE(in_->flags & BTLVIN_FLAG_FLASH);
  EXPECT_TRUE(BtlvInput_IsBusy(in_));
  EXPECT_EQ(Decision(), 0);
}

TEST_F(BtlvKeys, DeletedMidFlashLeavesTheSharedFadeFree) {
  Make(0);
  Command();
  EXPECT_EQ(Poll(0, 20, 120), -1);
  ASSERT_NE(PaletteFade_GetActiveMask(fade_), 0u);
  BtlvInput_Delete(in_);
  in_ = nullptr;
  EXPECT_EQ(PaletteFade_GetActiveMask(fade_), 0u);
  EXPECT_EQ(fade_->task, nullptr);
  QJL_TCBMgr *mgr = QJL_TCBMgrCreate(2, QJL_HeapAlloc(0, QJL_TCBMgrCalcAllocSize(2), TRUE));
  EXPECT_TRUE(PaletteFade_StartFade(fade_, 1u << 1, 1, 0, 0, 4, 0, mgr)) << "the fade starts again";
  EXPECT_NE(fade_->task, nullptr);
}

TEST_F(BtlvKeys, FirstKeyShowsTheCursorThenKeysMoveAndChoose) {
  Make(0);
  Command();
  in_->rememberedCursors[0][BTLVIN_SCREEN_COMMAND] = 1;
  EXPECT_EQ(Poll(KEY_A), -1) << "the first press only shows the cursor";
  EXPECT_EQ(keyCursor_, 1);
  EXPECT_EQ(Cursor(), 1u) << "at the remembered row";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_CURSOR});
  m2test::gSounds.clear();
  EXPECT_EQ(Poll(KEY_RIGHT), -1);
  EXPECT_EQ(Cursor(), 1u) << "a row past the page's buttons keeps the cursor";
  EXPECT_TRUE(m2test::gSounds.empty());
  EXPECT_EQ(Poll(KEY_LEFT), -1);
  EXPECT_EQ(Cursor(), 0u);
  EXPECT_EQ(Poll(KEY_LEFT | KEY_DOWN), -1) << "two directions at once do nothing";
  EXPECT_EQ(Cursor(), 0u);
  EXPECT_EQ(Poll(KEY_DOWN), -1);
  EXPECT_EQ(Cursor(), 2u);
  m2test::gSounds.clear();
  EXPECT_EQ(Poll(KEY_A), -1);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_DECIDE});
  EXPECT_EQ(Decision(), 2);
  EXPECT_EQ(in_->rememberedCursors[0][BTLVIN_SCREEN_COMMAND], 2);
  EXPECT_TRUE(in_->flags & BTLVIN_FLAG_RESTORE_CURSOR);
  // A touch ends key mode.
  EXPECT_EQ(Poll(0, 20, 20), -1);
  EXPECT_EQ(keyCursor_, 0);
  EXPECT_EQ(Decision(), 0);
  // A remembered row past the page's buttons starts from the first row.
  in_->rememberedCursors[0][BTLVIN_SCREEN_COMMAND] = 12;
  keyCursor_ = 1;
  in_->flags |= BTLVIN_FLAG_RESTORE_CURSOR;
  EXPECT_EQ(Poll(KEY_RIGHT), -1);
  EXPECT_EQ(Cursor(), 1u);
}

TEST_F(BtlvKeys, BCancelsOnlyWhereAllowed) {
  Make(0);
  // Back mode: row 0's negative B target is its negation, the back button.
  Command(0, 0, 1);
  set_.flags = kBackFlags;
  keyCursor_ = 1;
  EXPECT_EQ(Poll(KEY_B), 3);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_CANCEL});
  EXPECT_TRUE(in_->flags & BTLVIN_FLAG_KEY_DECISION);
  // Not in back mode, the same row's B does nothing.
  Command(0, 0, 0);
  in_->rememberedCursors[0][BTLVIN_SCREEN_COMMAND] = 0;
  set_.flags = kFlags;
  EXPECT_EQ(Poll(KEY_B), -1);
  EXPECT_TRUE(m2test::gSounds.empty());
  // A yes/no page that may not be cancelled ignores B even on a B row.
  BtlvInputYesNoParams q{nullptr, nullptr, 0};
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_YESNO, &q);
  Settle();
  in_->flags |= (u64)3 << BTLVIN_FLAG_CURSOR_SHIFT;
  in_->flags &= ~(u64)BTLVIN_FLAG_RESTORE_CURSOR;
  m2test::gSounds.clear();
  EXPECT_EQ(Poll(KEY_B), -1);
  EXPECT_TRUE(m2test::gSounds.empty());
}

TEST_F(BtlvKeys, MovePageRefusesSpentMovesAndTakesL) {
  Make(0);
  BtlvInputMoveParams moves{{33, 45, 0, 0}, {0, 10, 0, 0}, {35, 10, 0, 0}, 0, 0};
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_MOVE, &moves);
  Settle();
  m2test::gSounds.clear();
  EXPECT_EQ(Poll(0, 20, 20), -1) << "no PP left";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_DISABLED});
  EXPECT_FALSE(BtlvInput_IsBusy(in_));
  EXPECT_EQ(Poll(0, 20, 120), -1) << "an empty slot: no sound";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_DISABLED});
  // L held with a move: the decision carries bit 15.
  EXPECT_EQ(Poll(0, 200, 20, KEY_L), -1);
  EXPECT_EQ(Decision(KEY_L), (s32)(1 | BTLVIN_DECISION_WITH_L));
  EXPECT_EQ(Poll(0, 20, 20, KEY_L), -1);
  EXPECT_EQ(Decision(KEY_L), (s32)(0 | BTLVIN_DECISION_WITH_L)) << "information even of a spent move";
  // A transformed creature's moves give no information.
  in_->infoLock = 1;
  EXPECT_EQ(Poll(0, 200, 20, KEY_L), -1);
  EXPECT_FALSE(BtlvInput_IsBusy(in_));
}

TEST_F(BtlvKeys, RememberedCursorPerCreature) {
  Make(2);
  Command(2, 0);  // creature 0
  keyCursor_ = 1;
  in_->flags |= BTLVIN_FLAG_RESTORE_CURSOR;
  Poll(KEY_DOWN);
  Poll(KEY_A);
  EXPECT_EQ(Decision(), 2);
  Command(2, 4);  // creature 1 starts at the first row
  Poll(0);
  EXPECT_EQ(Cursor(), 0u);
  Command(2, 0);  // creature 0 comes back to its row
  Poll(0);
  EXPECT_EQ(Cursor(), 2u);
  // The move page forgets the target when the remembered move has changed.
  in_->rememberedCursors[0][BTLVIN_SCREEN_MOVE] = 1;
  in_->rememberedCursors[0][BTLVIN_SCREEN_TARGET] = 0x12;
  in_->memory[0].move = 33;
  BtlvInputMoveParams moves{{33, 45, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}, 0, 0};
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_MOVE, &moves);
  Settle();
  in_->flags |= BTLVIN_FLAG_RESTORE_CURSOR;
  Poll(0);
  EXPECT_EQ(Cursor(), 1u);
  EXPECT_EQ(in_->rememberedCursors[0][BTLVIN_SCREEN_TARGET], 0) << "move 45 is not the remembered 33";
}

TEST_F(BtlvKeys, LinkBattleMakesNoSoundBeyondTheRecorder) {
  in_ = BtlvInput_CreateForBattle(nullptr, 0, BTL_KIND_COMM, fade_, font_, &keyCursor_, 0, 0, 0, 0, 0, 0, 0);
  Command();
  EXPECT_EQ(Poll(0, 20, 120), -1);
  EXPECT_EQ(Decision(), 2);
  EXPECT_TRUE(m2test::gSounds.empty());
  BtlvInputRecorderParams rec{1, 1, 3, 0};
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_RECORDER, &rec);
  Settle();
  m2test::gSounds.clear();
  EXPECT_EQ(Poll(KEY_RIGHT), -1) << "right gives the next chapter after its flash";
  EXPECT_EQ(Decision(), 1);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_DECIDE});
}

TEST_F(BtlvKeys, StudioRecorderTakesOnlyB) {
  for (u32 noB : {0u, 1u}) {
    in_ = BtlvInput_CreateForBattle(nullptr, 0, 0, fade_, font_, &keyCursor_, 0, 0, 2, 0, 0, noB, 0);
    BtlvInputRecorderParams rec{1, 1, 3, 0};
    BtlvInput_SetScreen(in_, BTLVIN_SCREEN_RECORDER, &rec);
    Settle();
    EXPECT_EQ(Poll(KEY_RIGHT), -1);
    EXPECT_EQ(Poll(KEY_B), noB ? -1 : 2) << noB;
    BtlvInput_Delete(in_);
    in_ = nullptr;
  }
}

class BtlvRotation : public BtlvKeys {
 protected:
  void SetUp() override {
    BtlvKeys::SetUp();
    for (BattleVren &c : creatures_) {
      c.hp = 10;
      for (u32 i = 0; i < 4; i++) c.moves[i].move = (u16)(30 + i), c.moves[i].pp = 5, c.moves[i].maxPP = 5;
    }
    for (u32 i = 0; i < 3; i++) rot_.creatures[i] = &creatures_[i], rot_.usable[i][0] = 1;
    Make(3);
    BtlvInput_SetScreen(in_, BTLVIN_SCREEN_ROTATION, &rot_);
    Settle();
  }
  BOOL Main(u32 keys, int x, int y, u32 *slot, u32 *button) {
    Frame(keys, x, y);
    return BtlvInput_MoveScreenMain(in_, slot, button);
  }
  // Frames of the rotation poll until it decides (at most 60).
  BOOL Until(u32 *slot, u32 *button) {
    for (u32 i = 0; i < 60; i++) {
      BtlvInput_Update(in_);
      if (Main(0, -1, 0, slot, button)) return TRUE;
    }
    return FALSE;
  }
  BattleVren creatures_[3]{};
  BtlvInputRotationParams rot_{};
};

TEST_F(BtlvRotation, MoveDecidedAfterItsFlashWithItsSlot) {
  u32 slot = 9, button = 9;
  EXPECT_FALSE(Main(0, 20, 20, &slot, &button));
  EXPECT_TRUE(BtlvInput_IsBusy(in_));
  ASSERT_TRUE(Until(&slot, &button));
  EXPECT_EQ(button, 0u);
  EXPECT_EQ(slot, 0u);
}

TEST_F(BtlvRotation, NoUsableMoveGivesTheNoMoveAction) {
  rot_.usable[0][0] = 0;
  BtlvInput_SetScreen(in_, BTLVIN_SCREEN_ROTATION, &rot_);
  Settle();
  ASSERT_EQ(in_->noMoveMode, 1u);
  u32 slot = 9, button = 9;
  EXPECT_FALSE(Main(0, 100, 80, &slot, &button)) << "the label flashes a sprite palette first";
  ASSERT_TRUE(Until(&slot, &button));
  EXPECT_EQ(button, (u32)BTLVIN_BUTTON_NO_MOVE);
}

TEST_F(BtlvRotation, RotateButtonBringsTheNextCreatureToTheFront) {
  u32 slot = 9, button = 9;
  m2test::gSounds.clear();
  EXPECT_FALSE(Main(0, 20, 170, &slot, &button));
  for (u32 i = 0; i < 60 && BtlvInput_IsBusy(in_); i++) BtlvInput_Update(in_);
  EXPECT_FALSE(Main(0, -1, 0, &slot, &button)) << "a rotation is no decision";
  EXPECT_EQ(std::vector<u16>(m2test::gSounds.end() - 1, m2test::gSounds.end()), std::vector<u16>{BTLVIN_SE_ROTATE});
  EXPECT_TRUE(BtlvInput_IsBusy(in_));
  Settle();
  EXPECT_EQ((in_->flags & BTLVIN_FLAG_FRONT_MASK) >> BTLVIN_FLAG_FRONT_SHIFT, 1u);
  EXPECT_EQ(in_->enabled[5], 1);
  EXPECT_EQ(in_->enabled[6], 0) << "the second creature's rotate buttons";
  EXPECT_EQ(in_->enabled[0], 1);
  // Its disabled rotate button is refused.
  EXPECT_FALSE(Main(0, 220, 170, &slot, &button));
  EXPECT_FALSE(BtlvInput_IsBusy(in_));
}

TEST_F(BtlvKeys, DemoFingerPointsOncePerPage) {
  Make(0);
  Command();
  EXPECT_EQ(BtlvInput_FingerDemoMain(in_), 0u) << "the finger starts out";
  ASSERT_NE(in_->fingerCursor, nullptr);
  ClActor *finger = in_->fingerCursor->actor;
  ASSERT_NE(finger, nullptr);
  s16 x = 0, y = 0;
  ClActor_GetSurfacePos(finger, &x, &y, CLACT_VRAM_SUB);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, 48) << "the first step's place";
  // The kit's finger idles two loops of 16 ticks, then taps on the tap
  // sequence's frame 7 (7 x 2 ticks in); the sprites' frame animates it.
  u32 frames = 0, touched = 0;
  while (frames < m2test::kBattleFrames && (touched = BtlvInput_FingerDemoMain(in_)) == 0) {
    ClActSys_Draw();
    frames++;
  }
  EXPECT_EQ(touched, 1u) << "then reports its touch";
  EXPECT_GT(frames, 32u) << "not before its idle loops";
  EXPECT_LT(frames, 60u);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{BTLVIN_SE_DECIDE});
  // A start while the tap is held is refused and leaves the finger as it is.
  EXPECT_EQ(BtlvFingerCursor_Start(in_->fingerCursor, 10, 10, 1, 0, 1), FALSE);
  EXPECT_EQ(in_->fingerCursor->actor, finger);
  ClActor_GetSurfacePos(finger, &x, &y, CLACT_VRAM_SUB);
  EXPECT_EQ(x, 128);
  // The tap's next frame change lets go and hides the finger.
  for (u32 n = 0; n < 8 && BtlvFingerCursor_IsTouched(in_->fingerCursor); n++) ClActSys_Draw();
  EXPECT_EQ(BtlvFingerCursor_IsTouched(in_->fingerCursor), 0u);
  EXPECT_FALSE(ClActor_IsVisible(finger));
  Command();
  EXPECT_EQ((in_->flags & BTLVIN_FLAG_FINGER_STATE_MASK), 0u) << "a new page points again";
}

}  // namespace btlv_input_test
