// The battle screen's shared objects as the display pieces use them: a
// sprite system and manager over main-screen OBJ memory, palette data with
// the main screen's background and object buffers, the digit glyphs, a
// cleared battle record and the main task list the pieces' tasks run in.
// The battle's accessors give these to the code under test while a case
// runs (the wraps live in healthbox_test.cpp).
#pragma once
#include <cstring>
#include <vector>

#include "f/battle_system.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "sprite_fixture.h"

namespace ftest {

struct BattleDisplayObjects {
  QZ_NS::SpriteSystem *sprites;
  QZ_NS::SpriteManager *manager;
  QZ_NS::PaletteData *palettes;
  QZ_NS::FontSpecialChars *glyphs;
};
extern BattleDisplayObjects gBattleDisplay;
// The engine assertions reported, counted by the tests' wrap.
extern u32 gAsserts;

class BattleDisplayTest : public SpriteVramTest {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    SpriteVramTest::SetUp();
    UseKitFile("a/0/2/7");
    UseKitFile("a/0/1/4");
    ASSERT_TRUE(Heap_Create(3, HEAP_BATTLE, 0x20000));
    mainTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, mainTasks_.data());
    BattleDisplayObjects &d = gBattleDisplay;
    d.sprites = SpriteSystem_Alloc(HEAP_BATTLE);
    const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
    const CharTransferTemplateWithModes chars{8, 0x8000, 0x4000, 0x200010, 0x200010};
    ASSERT_TRUE(SpriteSystem_Init(d.sprites, &oam, &chars, 8));
    d.manager = SpriteManager_New(d.sprites);
    SpriteSystem_InitSprites(d.sprites, d.manager, 16);
    const SpriteResourceCapacities caps{{4, 4, 4, 4, 0, 0}};
    SpriteSystem_InitManagerWithCapacities(d.sprites, d.manager, &caps);
    d.palettes = PaletteData_New(HEAP_BATTLE);
    PaletteData_AllocBuffer(d.palettes, PLTTBUF_MAIN_BG, 512, HEAP_BATTLE);
    PaletteData_AllocBuffer(d.palettes, PLTTBUF_MAIN_OBJ, 448, HEAP_BATTLE);
    d.glyphs = FontSpecialChars_Init(14, 2, 15, HEAP_BATTLE);
    sys_ = (BattleSystem *)Heap_Alloc(HEAP_BATTLE, sizeof(BattleSystem));
    std::memset(sys_, 0, sizeof *sys_);
    gAsserts = 0;
  }
  void TearDown() override {
    using namespace QZ_NS;
    BattleDisplayObjects &d = gBattleDisplay;
    if (d.glyphs) FontSpecialChars_Free(d.glyphs);
    if (d.palettes) {
      PaletteData_FreeBuffer(d.palettes, PLTTBUF_MAIN_BG);
      PaletteData_FreeBuffer(d.palettes, PLTTBUF_MAIN_OBJ);
      PaletteData_Free(d.palettes);
    }
    if (d.manager) SpriteSystem_FreeResourcesAndManager(d.sprites, d.manager);
    if (d.sprites) SpriteSystem_Free(d.sprites);
    d = {};
    SpriteVramTest::TearDown();
  }
  static void Frame() { QZ_NS::SysTaskManager_ExecuteTasks(QZ_NS::gSystem.mainTaskMgr); }
  static void Position(QZ_NS::ManagedSprite *s, s16 *x, s16 *y) { QZ_NS::ManagedSprite_GetPositionXY(s, x, y); }
  std::vector<u8> mainTasks_;
  QZ_NS::BattleSystem *sys_ = nullptr;
};

}  // namespace ftest
