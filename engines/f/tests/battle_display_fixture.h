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
#include "f/bg_config.h"
#include "f/char_code.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/voskel.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"
#include "sprite_fixture.h"

namespace ftest {

struct BattleDisplayObjects {
  QZ_NS::SpriteSystem *sprites;
  QZ_NS::SpriteManager *manager;
  QZ_NS::PaletteData *palettes;
  QZ_NS::FontSpecialChars *glyphs;
  QZ_NS::BgConfig *bgConfig;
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
    UseKitFile("a/0/2/6");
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
    d.bgConfig = BgConfig_New(HEAP_BATTLE);
    Fonts_Init();
    Font_InitManager(FONT_SYSTEM, HEAP_BATTLE);
    sys_ = (BattleSystem *)Heap_Alloc(HEAP_BATTLE, sizeof(BattleSystem));
    std::memset(sys_, 0, sizeof *sys_);
    sys_->battleMessages = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, BATTLE_MESSAGE_BANK, HEAP_BATTLE);
    // The player's one creature, named.
    sys_->parties[0] = Party_New(HEAP_BATTLE);
    Party_InitWithCapacity(sys_->parties[0], 6);
    Voskel *creature = Voskel_New(HEAP_BATTLE);
    // The name is copied as the record's whole field.
    std::vector<u16> name = romfix::FCodes("ZAP");
    name.resize(VOSKEL_NICKNAME_CODES, CHAR_EOS);
    Voskel_SetValue(creature, VOSKEL_VALUE_NICKNAME, name.data());
    Party_AddVoskel(sys_->parties[0], creature);
    Heap_Free(creature);
    gAsserts = 0;
  }
  void TearDown() override {
    using namespace QZ_NS;
    BattleDisplayObjects &d = gBattleDisplay;
    Font_Free(FONT_SYSTEM);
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
