// One frame of a sprite system drawing 64 managed sprites into the OAM, and
// the unscrambling of one creature picture.
#include <benchmark/benchmark.h>

#include <vector>

#include "gx/gx_vram.h"
#include "host/machine.h"
#include "os/os_arena.h"

#include "f/heap.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/voskel_sprite.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace f_sprite_bench {

// The 64 sprites fill a grid of 16 columns by 4 rows.
enum : u32 { SPRITES = 64, PIC_ARCHIVE = 4, CELL_ARCHIVE = 35, ONE_TILE_CELL = 11 };

void PrepareSpriteBench() {
  ftest::BenchInKitHeaps();
}

// The kit's creature picture and palette, a one-tile cell of the text
// sprites' banks and the lists' default animation, 64 sprites of them.
void SpriteSystemFrame(benchmark::State &state) {
  PrepareSpriteBench();
  GX_SetBankForOBJ(GX_VRAM_B);
  GX_SetBankForSubOBJ(GX_VRAM_D);
  VramTransfer_New(32, 0);
  SpriteSystem *system = SpriteSystem_Alloc(0);
  const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
  const CharTransferTemplateWithModes chars{8, 0x4000, 0x4000, 0x200010, 0x200010};
  SpriteSystem_Init(system, &oam, &chars, 8);
  SpriteManager *manager = SpriteManager_New(system);
  SpriteSystem_InitSprites(system, manager, SPRITES);
  // There is room for one resource of each of the first four kinds and none for the multi-cell
  // kinds, which the sprite template matches with its -1 ids.
  const SpriteResourceCapacities caps{{1, 1, 1, 1, 0, 0}};
  SpriteSystem_InitManagerWithCapacities(system, manager, &caps);
  SpriteSystem_LoadCharResObjAtEndWithHardwareMappingType(system, manager, PIC_ARCHIVE, 0, FALSE, 1, 1);
  SpriteSystem_LoadPlttResObj(system, manager, PIC_ARCHIVE, 1, FALSE, 1, 1, 1);
  SpriteSystem_LoadCellResObj(system, manager, CELL_ARCHIVE, ONE_TILE_CELL, FALSE, 1);
  std::vector<ManagedSprite *> sprites;
  for (u32 i = 0; i < SPRITES; i++) {
    // Sprites stand 8 pixels apart: number 17 goes to x 8, y 8. The fifth value is the draw
    // priority, so no two sprites share one.
    const SpriteTemplate t{(s16)(8 * (i % 16)), (s16)(8 * (i / 16)), 0, 0, (s32)i, 0, 1, {1, 1, 1, -1, -1, -1}, 0, 0};
    sprites.push_back(SpriteSystem_NewSprite(system, manager, &t));
  }
  // Only drawing and the OAM transfer are timed; loading and freeing stay outside the loop.
  for (auto _ : state) {
    SpriteSystem_DrawSprites(manager);
    SpriteSystem_TransferOam();
  }
  // Sprites go first, then their manager, then the system that both were made from.
  for (ManagedSprite *s : sprites) Sprite_DeleteAndFreeResources(s);
  SpriteSystem_FreeResourcesAndManager(system, manager);
  SpriteSystem_Free(system);
  VramTransfer_Free();
}
BENCHMARK(SpriteSystemFrame);

void UnscrambleOnePicture(benchmark::State &state) {
  std::vector<u8> picture(VOSKEL_PICTURE_BYTES);
  // A fixed pattern keeps runs comparable: byte 7 is 270 cut to 8 bits, 14.
  for (u32 i = 0; i < picture.size(); i++) picture[i] = (u8)(i * 37 + 11);
  for (auto _ : state) {
    // The buffer is not refilled between rounds, so copying is not part of the measured time.
    VoskelSprite_Decrypt(picture.data(), PIC_ARCHIVE);
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(UnscrambleOnePicture);

}  // namespace f_sprite_bench
