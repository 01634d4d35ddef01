// Engine E's benchmarks: the heap among many live blocks, a sprite pass, a
// member read by id pair against one through an open archive, one loop pass
// with the intro running, the host's frame left out, the CRC-16 of save
// slot 0 by the engine's table against the SDK's, a whole save, the whole
// game's save with every block filled and a hall of fame entry, and a page
// of 64 glyphs with the host's instant text against 64 single glyph steps,
// a picture's unscramble and draw, 32 billboards' frame step, draw and
// copies, and 1,000 creature field reads each opening the record against
// the same under one lock, a frame of 64 weather particles against
// moving the same positions in a plain loop, and a battle intro's line
// table rewritten by bands against a memset of the same table, and the
// walking companion's test of 100 rules against their 100 draws alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "card/card.h"
#include "gx/gx_vram.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "os/os_irq.h"
#include "host/speed.h"
#include "hw/sim_hw.h"
#include "math/math_crc.h"

#include "e/bg_config.h"
#include "e/extra_chunks.h"
#include "e/field_system.h"
#include "e/follow_vren_interact.h"
#include "e/encounter_intro.h"
#include "e/billboard.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/math_util.h"
#include "e/qjx_3d_vram.h"
#include "e/save_data.h"
#include "e/palette.h"
#include "e/scanline_effect.h"
#include "e/sprite_system.h"
#include "e/sys_task.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskpic.h"
#include "e/vram_transfer.h"
#include "e/weather.h"
#include "e_kit.h"
#include "ekit.h"
#include "whole_game_fill.h"

#include "os/tests/raise_vblank.h"

extern "C" int __wrap__Z15PortVaz_WaitIrqij(int, OSIrqMask) {
  RaiseVBlankAsTheHostDoes();
  return 1;
}

namespace {

using namespace QZ_NS;

// The kit's tables, a game folder as the working directory, the engine
// started.
void Started() {
  static bool done = false;
  if (done) return;
  done = true;
  etest::BenchInKitFolder();
  CARD_Enable(TRUE);
  // No key held, the lid open.
  SIM_Write<u16>(s_ioreg9, SIM_REG_KEYINPUT, 0x03FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  VantorStartUp();
}

void HeapAllocFreeAmongLiveBlocks(benchmark::State &state) {
  Started();
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(Heap_Alloc(3, 64));
  for (auto _ : state) {
    void *p = Heap_Alloc(3, 64);
    benchmark::DoNotOptimize(p);
    Heap_Free(p);
  }
  for (void *p : live) Heap_Free(p);
}
BENCHMARK(HeapAllocFreeAmongLiveBlocks);

// The middleware's expanded heap alone, for comparison.
void ExpandedHeapAllocFreeAmongLiveBlocks(benchmark::State &state) {
  static u8 memory[0x20000];
  FndHeapHandle heap = QVS_FndCreateExpHeapEx(memory, sizeof memory, 0);
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(QVS_FndAllocFromExpHeapEx(heap, 80, 8));
  for (auto _ : state) {
    void *p = QVS_FndAllocFromExpHeapEx(heap, 80, 8);
    benchmark::DoNotOptimize(p);
    QVS_FndFreeToExpHeap(heap, p);
  }
  QVS_FndDestroyExpHeap(heap);
}
BENCHMARK(ExpandedHeapAllocFreeAmongLiveBlocks);

// One step of a palette fade over all fourteen areas (standard areas of 16
// palettes, extended slots of 16 palettes of 256 colours), as the fade task
// runs it, then the commit.
void PaletteFadeStepOverFourteenAreas(benchmark::State &state) {
  Started();
  PaletteData *pd = PaletteData_Init(3);
  for (u32 id = 0; id < PLTTBUF_COUNT; id++) PaletteData_AllocBuffers(pd, id, id < 4 ? 512 : 0x2000, 3);
  for (auto _ : state) {
    PaletteData_ForceBeginPaletteFade(pd, PLTTBUF_ALL_MASK, 0xFFFF, 0, 8, 8, 0x7FFF);
    PaletteData_PushTransparentBuffers(pd);
  }
  state.SetItemsProcessed(state.iterations() * (4 * 256 + 10 * 4096));
  // The fade task ends before its buffers go.
  PaletteData_ScheduleFadeTaskEndIfNoSelectedBuffers(pd);
  SysTaskQueue_RunTasks(gSystem.mainQueue);
  for (u32 id = 0; id < PLTTBUF_COUNT; id++) PaletteData_FreeBuffers(pd, id);
  PaletteData_Free(pd);
}
BENCHMARK(PaletteFadeStepOverFourteenAreas);

// One frame's sprite pass: 64 sprites of the kit's sprite lists drawn and
// advanced, then their objects copied to both screens' OAM.
void SpritePassOf64(benchmark::State &state) {
  Started();
  const SpriteOamParam oam = {0, 128, 0, 32, 0, 128, 0, 32};
  const SpriteCharTransferParam chars = {8, 0x2000, 0x2000, 0x10, 0x10};
  const SpriteResourceFileIds lists = {{0, 1, 2, 3, SPRITE_NO_MULTICELL, SPRITE_NO_MULTICELL, 4}};
  GX_SetBankForOBJ(GX_VRAM_B);
  GX_SetBankForSubOBJ(GX_VRAM_D);
  SpriteSystem *system = SpriteSystem_Alloc(0);
  SpriteManager *manager = SpriteManager_New(system);
  SpriteSystem_Init(system, &oam, &chars, 8);
  SpriteSystem_InitSprites(system, manager, 64);
  sub_0200D294(system, manager, &lists);
  for (s32 i = 0; i < 64; i++) {
    SpriteHeaderTemplate t = {};
    t.headerIndex = i % 3, t.x = (s16)(i * 4), t.y = (s16)(i * 3 % 192), t.drawPriority = i % 7;
    t.vramType = i % 2 ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN, t.palMode = 1;
    Sprite_SetAnimActiveFlag(SpriteSystem_CreateSpriteFromResourceHeader(system, manager, &t), 1);
  }
  for (auto _ : state) {
    SpriteSystem_DrawSprites(manager);
    SpriteSystem_TransferOam();
  }
  state.SetItemsProcessed(state.iterations() * 64);
  SpriteSystem_DestroySpriteManager(system, manager);
  SpriteSystem_Free(system);
}
BENCHMARK(SpritePassOf64);

void MemberByIdPair(benchmark::State &state) {
  Started();
  u8 member[128];
  for (auto _ : state) ReadWholeVarcMemberByIdPair(member, 0, 2);
}
BENCHMARK(MemberByIdPair);

void MemberByOpenArchive(benchmark::State &state) {
  Started();
  u8 member[128];
  VARC *varc = VARC_New(0, 0);
  for (auto _ : state) VARC_ReadWholeMember(varc, 2, member);
  VARC_Delete(varc);
}
BENCHMARK(MemberByOpenArchive);

void LoopPass(benchmark::State &state) {
  Started();
  for (auto _ : state) MainLoopPass();
}
BENCHMARK(LoopPass);

void SaveSlot0CrcByTheEnginesTable(benchmark::State &state) {
  Started();
  const SaveData *save = SaveData_Get();
  for (auto _ : state) benchmark::DoNotOptimize(QJX_CalcCRC16(save->dynamicRegion, 0xF618));
}
BENCHMARK(SaveSlot0CrcByTheEnginesTable);

void SaveSlot0CrcByTheSdksTable(benchmark::State &state) {
  Started();
  const SaveData *save = SaveData_Get();
  static MATH_CRC16Table table;
  MATHi_CRC16InitTable(&table, 0x1021);
  if (MATH_CalcCRC16CCITT(&table, save->dynamicRegion, 0xF618) != QJX_CalcCRC16(save->dynamicRegion, 0xF618))
    state.SkipWithError("the two tables give different CRCs");
  for (auto _ : state) benchmark::DoNotOptimize(MATH_CalcCRC16CCITT(&table, save->dynamicRegion, 0xF618));
}
BENCHMARK(SaveSlot0CrcByTheSdksTable);

// Each save after the first writes slot 0, the rest of slot 1 and the two
// footers into the other mirror.
void WholeSave(benchmark::State &state) {
  Started();
  SaveData *save = SaveData_Get();
  for (auto _ : state) benchmark::DoNotOptimize(SaveGameNormal(save));
}
BENCHMARK(WholeSave);

// The whole game's save: every block set through its own operations and the
// extra chunks made, then each round the main save; and a hall of fame
// entry, its chunk written and the main save after it.
void FilledOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  Save_WipeExtraChunks(SaveData_Get());
  etest::FillEveryBlock();
}
void WholeGameSaveEveryBlockFilled(benchmark::State &state) {
  Started();
  FilledOnce();
  SaveData *save = SaveData_Get();
  for (auto _ : state) benchmark::DoNotOptimize(SaveGameNormal(save));
}
BENCHMARK(WholeGameSaveEveryBlockFilled);
void HallOfFameEntryWithItsSave(benchmark::State &state) {
  Started();
  FilledOnce();
  for (auto _ : state)
    if (etest::EnterHallOfFame() != 2) state.SkipWithError("the hall of fame chunk wasn't saved");
}
BENCHMARK(HallOfFameEntryWithItsSave);

// A 30 x 4 window and a page of 64 glyphs ended by a wait; each round prints
// the page with "textspeed" at `setting`, by single steps of the print queue.
void PrintPage(benchmark::State &state, int setting) {
  Started();
  const int saved = SIM_UISettingGet("textspeed");
  SIM_UISettingSet("textspeed", setting);
  BgConfig *bg = BgConfig_Alloc(0);
  BgTemplate t = {};
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
  InitBgFromTemplate(bg, 0, &t, BG_MODE_TEXT);
  Window window;
  InitWindow(&window);
  AddWindowParameterized(bg, &window, 0, 1, 1, 30, 4, 0, 16);
  std::vector<u16> codes;
  for (int i = 0; i < 64; i++) codes.push_back((u16)(0x12B + i % 26));
  codes.push_back(0x25BC);
  codes.push_back(CHAR_END);
  String *text = String_New((u32)codes.size(), 0);
  CopyU16ArrayToString(text, codes.data());
  for (auto _ : state) {
    const u8 id = AddTextPrinterParameterized(&window, 0, text, 0, 0, 1, nullptr);
    for (int step = 0; step < (setting == 3 ? 1 : 64); step++) SysTaskQueue_RunTasks(gSystem.printQueue);
    RemoveTextPrinter(id);
  }
  String_Delete(text);
  RemoveWindow(&window);
  FreeBgTilemapBuffer(bg, 0);
  Heap_Free(bg);
  SIM_UISettingSet("textspeed", saved);
}
void PageAtInstantText(benchmark::State &state) { PrintPage(state, 3); }
BENCHMARK(PageAtInstantText);
void PageBySingleGlyphSteps(benchmark::State &state) { PrintPage(state, 1); }
BENCHMARK(PageBySingleGlyphSteps);

// The kit's picture read, unscrambled into the shared texture and drawn as
// its quad, each round.
void PictureUnscrambleAndDraw(benchmark::State &state) {
  Started();
  VoskpicManager *m = VoskpicManager_Create(0);
  const VoskpicTemplate t = {114, 259, 0, 0, 0, 0};
  Voskpic *p = VoskpicManager_CreateVoskpic(m, &t, 128, 96, 0, 1, nullptr, nullptr);
  for (auto _ : state) {
    Voskpic_ScheduleReloadFromVarc(p);
    VoskpicManager_DrawAll(m);
  }
  VoskpicManager_Delete(m);
}
BENCHMARK(PictureUnscrambleAndDraw);

// 32 own-VRAM billboards of the kit's archive, each stepped a frame, drawn
// and its changed image and palette copied, a frame at a time.
void BillboardFrameStepAndCopies(benchmark::State &state) {
  Started();
  QJX_3DVramMan *vram = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
  QJX_CreateVramTransferManager(80, 0);
  void *model = AllocAndReadWholeVarcMemberByIdPair(ekit::kBillboardArchive, ekit::kBillboardModel, 0);
  void *frames = AllocAndReadWholeVarcMemberByIdPair(ekit::kBillboardArchive, ekit::kBillboardFrames, 0);
  void *seqData = AllocAndReadWholeVarcMemberByIdPair(ekit::kBillboardArchive, ekit::kBillboardSequence, 0);
  BillboardGfxSequence seq;
  BillboardGfxSequence_SetData(seqData, &seq);
  static const BillboardAnimSeq table[1] = {{0, 11, 0}};
  BillboardLists_Create(1, 0);
  const BillboardListParams p{32, 0};
  BillboardList *list = sub_020237EC(&p);
  BillboardResource r;
  sub_02023E2C(&r, model, QVS_G3dGetTex((const G3dRes *)frames), table, &seq);
  std::vector<Billboard *> all;
  for (int i = 0; i < 32; i++) {
    const BillboardAddParams a{list, &r, {i * 4096, 0, 0}, {4096, 4096, 4096}};
    all.push_back(sub_02023D44(&a));
  }
  QJX_RunVramTransferTasks();
  for (auto _ : state) {
    for (Billboard *b : all)
      if (b) sub_02023F04(b, 4096);
    BillboardLists_Draw();
    QJX_RunVramTransferTasks();
  }
  BillboardLists_Delete();
  QJX_DestroyVramTransferManager();
  for (void *b : {model, frames, seqData}) Heap_Free(b);
  QJX_3DVramMan_Delete(vram);
  state.SetItemsProcessed((int64_t)state.iterations() * 32);
}
BENCHMARK(BillboardFrameStepAndCopies);

// A thousand reads of a creature's plain fields (no archive behind them).
void ReadFields(Vren *vren, benchmark::State &state) {
  for (auto _ : state) {
    u32 sum = 0;
    for (u32 i = 0; i < 1000; i++) sum += GetVrenData(vren, VREN_HP_EV + i % 40, nullptr);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * 1000);
}
void CreatureFieldReadsEachOpening(benchmark::State &state) {
  Started();
  Vren vren;
  CreateVren(&vren, ekit::kSpeciesA, 10, 0, TRUE, 0, OT_ID_NONE, 0);
  ReadFields(&vren, state);
}
BENCHMARK(CreatureFieldReadsEachOpening);
void CreatureFieldReadsUnderOneLock(benchmark::State &state) {
  Started();
  Vren vren;
  CreateVren(&vren, ekit::kSpeciesA, 10, 0, TRUE, 0, OT_ID_NONE, 0);
  const BOOL acquired = AcquireVrenLock(&vren);
  ReadFields(&vren, state);
  ReleaseVrenLock(&vren, acquired);
}
BENCHMARK(CreatureFieldReadsUnderOneLock);

// 64 live particles, each falling by its speeds and wrapped round the
// screen, then all drifted against the camera; the peer moves and wraps
// the same 64 positions in a plain array.
void WeatherFrameOf64Particles(benchmark::State &state) {
  static WeatherWork work;
  static WeatherSystem system;
  static Sprite sprites[WEATHER_OBJECTS];
  work = {};
  work.system = &system;
  work.list.next = work.list.prev = &work.list;
  for (u32 i = 0; i < WEATHER_OBJECTS; i++) {
    sprites[i] = {};
    work.objects[i].sprite = &sprites[i];
    WeatherObject *o = ov01_021EC1F4(&work, 24);
    o->data[2] = (s32)(10 + i % 20), o->data[4] = -(s32)(5 + i % 4);
    const VEC_Vec at = {(FX_fx32)(i * 5) << 12, (FX_fx32)(i * 3) << 12, 0};
    WeatherDraw_SetSpriteMatrix(o->sprite, &at);
  }
  for (auto _ : state) {
    ov01_021EC2E4(&work.list, [](WeatherObject *o) {
      VEC_Vec p;
      WeatherObject_GetSpriteMatrixPtr(&p, o);
      p.x += o->data[4] << 12, p.y += o->data[2] << 12;
      WeatherDraw_SetSpriteMatrix(o->sprite, &p);
    });
    ov01_021EC470(&work);
  }
  state.SetItemsProcessed(state.iterations() * WEATHER_OBJECTS);
}
BENCHMARK(WeatherFrameOf64Particles);

void PlainLoopOf64Positions(benchmark::State &state) {
  static VEC_Vec at[WEATHER_OBJECTS];
  static s32 fall[WEATHER_OBJECTS], side[WEATHER_OBJECTS];
  for (u32 i = 0; i < WEATHER_OBJECTS; i++) {
    at[i] = {(FX_fx32)(i * 5) << 12, (FX_fx32)(i * 3) << 12, 0};
    fall[i] = (s32)(10 + i % 20), side[i] = -(s32)(5 + i % 4);
  }
  for (auto _ : state) {
    for (u32 i = 0; i < WEATHER_OBJECTS; i++) {
      FX_fx32 x = at[i].x + (side[i] << 12), y = at[i].y + (fall[i] << 12);
      x = x > 319 << 12 ? x % (319 << 12) : x < -(64 << 12) ? x + (319 << 12) : x;
      y = y > 256 << 12 ? y % (256 << 12) : y < -(64 << 12) ? y + (256 << 12) : y;
      at[i].x = x, at[i].y = y;
    }
    benchmark::DoNotOptimize(at);
  }
  state.SetItemsProcessed(state.iterations() * WEATHER_OBJECTS);
}
BENCHMARK(PlainLoopOf64Positions);

// A battle intro's line table: every second band of 8 lines negated, the
// high halves cleared; the peer fills the same 192 words with memset.
void IntroLineTableByBands(benchmark::State &state) {
  Started();
  static IntroScanlines lines;
  ov01_021F12B4(&lines, 3);
  if (!lines.effect) {
    state.SkipWithError("no line table");
    return;
  }
  u32 *table = sub_02014BF8(lines.effect);
  for (auto _ : state) {
    ov01_021F1310(&lines, 8);
    benchmark::DoNotOptimize(table[191]);
  }
  ov01_021F12D0(&lines);
  state.SetItemsProcessed(state.iterations() * SCANLINE_LINES);
}
BENCHMARK(IntroLineTableByBands);

void LineTableMemset(benchmark::State &state) {
  static u32 table[SCANLINE_LINES];
  for (auto _ : state) {
    std::memset(table, 0x5A, sizeof table);
    benchmark::DoNotOptimize(table[191]);
  }
  state.SetItemsProcessed(state.iterations() * SCANLINE_LINES);
}
BENCHMARK(LineTableMemset);

// 100 rules of full chance that pass every test but the last (facing),
// each drawing once, against the 100 draws alone.
void CompanionRulesOf100(benchmark::State &state) {
  FieldSystem fs = {};
  FollowVrenSituation situation = {};
  situation.facingClass = 1;
  u8 rule[FOLLOW_VREN_RULE_BYTES] = {};
  rule[17] = 100;
  rule[9] = 2 << 5;  // facing class 2 (bits 13-15 of the word at 8)
  for (auto _ : state)
    for (u32 i = 0; i < FOLLOW_VREN_RULES; i++) benchmark::DoNotOptimize(FollowVren_RuleMatches(&fs, rule, &situation));
  state.SetItemsProcessed(state.iterations() * FOLLOW_VREN_RULES);
}
BENCHMARK(CompanionRulesOf100);

void CompanionDrawsOf100(benchmark::State &state) {
  for (auto _ : state)
    for (u32 i = 0; i < FOLLOW_VREN_RULES; i++) benchmark::DoNotOptimize(LCRandom() % 100);
  state.SetItemsProcessed(state.iterations() * FOLLOW_VREN_RULES);
}
BENCHMARK(CompanionDrawsOf100);

} // namespace
