// The field's sprite resource manager: kinds by capacity, resources added
// one by one into the first free entry of their list, ids kept unique,
// sprites made from templates or from the header list, and tear-downs that
// cancel exactly the manager's own transfers and give the heap back.
#include "sprite_fixture.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "gx/gx_vram.h"
#include "romfix/fgfxfix.h"
#include "romfix/romfix.h"

#include "f/char_transfer.h"
#include "f/heap.h"
#include "f/pltt_transfer.h"
#include "f/sprite_resource_manager.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace ftest {
extern u32 gAsserts;
}

namespace f_sprite_resource_manager_test {

// The archive number's digits form its path, so 122 is the file a/1/2/2 written in SetUp.
constexpr u32 kSrmArchive = 122, kSrmHeap = 0;
// These are the members' positions in the test archive. kSrmMembers comes last and so gives their
// count.
enum : u32 { kSrmChar, kSrmPltt, kSrmCell, kSrmAnim, kSrmMultiCell, kSrmMultiAnim, kSrmMembers };

// Each case gets a small archive built from scratch and a working sprite system, but an empty
// manager that it must size itself. Comparing the free heap with freeAtStart_ at the end shows
// whether the manager gave back all it took.
class SpriteResourceManagerCase : public ftest::SpriteVramTest {
 protected:
  void SetUp() override {
    SpriteVramTest::SetUp();
    std::vector<Bytes> members(kSrmMembers);
    Bytes tiles(64);
    for (u32 i = 0; i < tiles.size(); i++) tiles[i] = (u8)(0x10 + i);
    members[kSrmChar] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, tiles)});
    members[kSrmPltt] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(16, 0x1F))});
    members[kSrmCell] = romfix::G2dFile({romfix::G2dCebk({romfix::G2dCell{0, {{0, 0, 0}}}})});
    // Two sequences are needed because the sprite cases ask for animation 1, which a bank with a
    // single sequence would not have.
    romfix::G2dSequence seq, seq2;
    seq.frames = {{0, 4}};
    seq2.frames = {{0, 2}, {0, 2}};
    members[kSrmAnim] = romfix::G2dFile({romfix::G2dAbnk({seq, seq2})});
    romfix::G2dMultiCell mc;
    mc.nodes = {{0, 0, 0, 0}};
    members[kSrmMultiCell] = romfix::G2dFile({romfix::G2dMcbk({mc})});
    members[kSrmMultiAnim] = members[kSrmAnim];
    std::filesystem::create_directories("a/1/2");
    ASSERT_TRUE(romfix::WriteFile("a/1/2/2", romfix::Varc(members)));
    system_ = SpriteSystem_Alloc(kSrmHeap);
    ASSERT_NE(system_, nullptr);
    const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
    const CharTransferTemplateWithModes chars{8, 0x4000, 0x4000, 0x200010, 0x200010};
    ASSERT_TRUE(SpriteSystem_Init(system_, &oam, &chars, 8));
    ftest::gAsserts = 0;
    manager_ = SpriteResourceManager{};
    // Measured after the system has taken its memory and before any manager has, so only what
    // managers allocate can make a difference.
    freeAtStart_ = HeapExp_FndGetTotalFreeSize(kSrmHeap);
  }
  void TearDown() override {
    // A fatal failure in SetUp still leads here, possibly before the system was made, hence the
    // null check.
    if (system_) SpriteSystem_Free(system_);
    SpriteVramTest::TearDown();
  }
  // Adds one resource of each basic kind, all under id 7, which works because ids need to be
  // unique only within their kind. The palette call returns the slot it filled rather than a yes
  // or no, so this helper expects a palette list that is still empty.
  void AddAll(u32 screen) {
    ASSERT_TRUE(SpriteResourceManager_AddTiles(&manager_, kSrmArchive, kSrmChar, FALSE, screen, 7));
    ASSERT_EQ(SpriteResourceManager_AddPalette(&manager_, kSrmArchive, kSrmPltt, FALSE, 1, screen, 7), 0);
    ASSERT_TRUE(SpriteResourceManager_AddCell(&manager_, kSrmArchive, kSrmCell, FALSE, 7));
    ASSERT_TRUE(SpriteResourceManager_AddAnimation(&manager_, kSrmArchive, kSrmAnim, FALSE, 7));
  }
  SpriteSystem *system_ = nullptr;
  SpriteResourceManager manager_{};
  u32 freeAtStart_ = 0;
};

TEST_F(SpriteResourceManagerCase, CapacitiesGiveFourKindsUnlessBothMultiCellOnesAreAsked) {
  // Six kinds need both of the last two capacities to be non-zero. With 0 and 3, or 2 and 0, the
  // manager stays at four and makes neither multi-cell collection.
  const struct {
    std::array<s32, 6> caps;
    u16 types;
  } cases[] = {{{1, 1, 1, 1, 0, 0}, 4}, {{1, 1, 1, 1, 0, 3}, 4}, {{1, 1, 1, 1, 2, 0}, 4}, {{1, 2, 1, 1, 1, 1}, 6}};
  for (const auto &c : cases) {
    SpriteResourceManager m{};
    SpriteResourceManager_SetCapacities(&m, c.caps.data(), 2, kSrmHeap);
    EXPECT_EQ(m.typeCount, c.types) << c.caps[4] << " " << c.caps[5];
    EXPECT_EQ(m.collections[SPRITE_RESOURCE_MULTI_CELL] != nullptr, c.types == 6);
    EXPECT_EQ(m.collections[SPRITE_RESOURCE_MULTI_ANIM] != nullptr, c.types == 6);
    ASSERT_NE(m.resourceLists[SPRITE_RESOURCE_PALETTE], nullptr);
    EXPECT_EQ(m.resourceLists[SPRITE_RESOURCE_PALETTE]->count, c.caps[1]);
    // Entries must start as null, since an add looks for the first free one.
    for (s32 k = 0; k < c.caps[1]; k++) EXPECT_EQ(m.resourceLists[SPRITE_RESOURCE_PALETTE]->resources[k], nullptr);
    SpriteResourceManager_Cleanup(&m);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSrmHeap), freeAtStart_);
  }
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(SpriteResourceManagerCase, AddsFillTheListAndRefuseTakenIdsFullListsAndAbsentKinds) {
  // Only palettes have room for two, so the same set-up can show a second add succeeding there and
  // failing for tiles and cells.
  const s32 caps[6] = {1, 2, 1, 1, 0, 0};
  SpriteResourceManager_SetCapacities(&manager_, caps, 2, kSrmHeap);
  AddAll(1);
  EXPECT_EQ(ftest::gAsserts, 0u);
  EXPECT_TRUE(CharTransfer_HasTask(7)) << "tiles go to sprite VRAM at once";
  EXPECT_TRUE(PlttTransfer_HasTask(7));
  const SpriteResourceList *pl = manager_.resourceLists[SPRITE_RESOURCE_PALETTE];
  EXPECT_NE(pl->resources[0], nullptr);
  EXPECT_EQ(pl->resources[1], nullptr);
  // A taken id: a failed check, nothing loaded or recorded.
  EXPECT_EQ(SpriteResourceManager_AddPalette(&manager_, kSrmArchive, kSrmPltt, FALSE, 1, 1, 7), -1);
  // The refused palette must leave both the collection and the list as they were, or clean-up
  // would later meet an entry with no resource of its own behind it.
  EXPECT_EQ(manager_.collections[SPRITE_RESOURCE_PALETTE]->count, 1);
  EXPECT_EQ(pl->resources[1], nullptr);
  EXPECT_EQ(ftest::gAsserts, 1u);
  // A new id takes the next slot; the list is full after it.
  EXPECT_EQ(SpriteResourceManager_AddPalette(&manager_, kSrmArchive, kSrmPltt, FALSE, 1, 1, 8), 1);
  EXPECT_NE(pl->resources[1], nullptr);
  // Id 9 is unused, so the only reason left for the next two adds to fail is that their lists of
  // one already hold id 7.
  const u32 before = ftest::gAsserts;
  const u32 free = HeapExp_FndGetTotalFreeSize(kSrmHeap);
  EXPECT_FALSE(SpriteResourceManager_AddTiles(&manager_, kSrmArchive, kSrmChar, FALSE, 1, 9)) << "full list";
  // A successful add starts its transfer at once, so a refused one must not leave a task behind.
  EXPECT_FALSE(CharTransfer_HasTask(9));
  EXPECT_FALSE(SpriteResourceManager_AddCell(&manager_, kSrmArchive, kSrmCell, FALSE, 9)) << "full list";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSrmHeap), free) << "nothing is kept that can't be given back";
  EXPECT_EQ(ftest::gAsserts, before + 2);
  // A broken member is a failed add.
  SpriteResourceManager m{};
  // Cells get room for two here, so a full list can't be what makes the add fail.
  const s32 more[6] = {2, 1, 2, 1, 0, 0};
  SpriteResourceManager_SetCapacities(&m, more, 1, kSrmHeap);
  testing::internal::CaptureStderr();
  // Member 41 lies far past the archive's six. The message this prints is captured to keep the
  // test output quiet.
  EXPECT_FALSE(SpriteResourceManager_AddCell(&m, kSrmArchive, kSrmPltt + 40, FALSE, 1));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(m.collections[SPRITE_RESOURCE_CELL]->count, 0);
  SpriteResourceManager_Cleanup(&m);
  SpriteResourceManager_Cleanup(&manager_);
  // Clean-up has to cancel the transfer of every resource it held, both palettes included, before
  // the heap can be whole.
  EXPECT_FALSE(CharTransfer_HasTask(7));
  EXPECT_FALSE(PlttTransfer_HasTask(7));
  EXPECT_FALSE(PlttTransfer_HasTask(8));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSrmHeap), freeAtStart_);
}

TEST_F(SpriteResourceManagerCase, CleanupCancelsOnlyTheManagersOwnTransfers) {
  const s32 caps[6] = {1, 1, 1, 1, 0, 0};
  SpriteResourceManager other{};
  // Transfer tasks are looked up by id alone, across managers. With ids 3 and 7 alive together, a
  // clean-up that cancelled every task would also drop the other manager's tiles.
  SpriteResourceManager_SetCapacities(&other, caps, 1, kSrmHeap);
  ASSERT_TRUE(SpriteResourceManager_AddTiles(&other, kSrmArchive, kSrmChar, FALSE, 1, 3));
  SpriteResourceManager_SetCapacities(&manager_, caps, 1, kSrmHeap);
  AddAll(1);
  SpriteResourceManager_Cleanup(&manager_);
  EXPECT_FALSE(CharTransfer_HasTask(7));
  EXPECT_TRUE(CharTransfer_HasTask(3));
  SpriteResourceManager_Cleanup(&other);
  EXPECT_FALSE(CharTransfer_HasTask(3));
}

TEST_F(SpriteResourceManagerCase, ManagedSpritesSitBelowForTheSubScreenAndUseOnlyHeldMultiCells) {
  const s32 caps[6] = {1, 1, 1, 1, 0, 0};
  SpriteResourceManager_SetCapacities(&manager_, caps, 2, kSrmHeap);
  AddAll(2);
  // The template's values come back below: x 30, animation 1, priority 4, palette offset 1. The 2
  // before the ids picks the sub screen, the one AddAll loaded for.
  SpriteTemplate t{30, 0, 0, 1, 4, 1, 2, {7, 7, 7, 7, 7, 7}, 1, 0};
  ManagedSprite *ms = SpriteResourceManager_CreateManagedSprite(&manager_, &t);
  ASSERT_NE(ms, nullptr);
  ASSERT_NE(ms->sprite, nullptr);
  // Positions are fixed point with 4096 to the pixel. A sub screen sprite is placed 192 pixels
  // lower, so the template's y of 0 becomes 786432.
  EXPECT_EQ(Sprite_GetPosition(ms->sprite)->y, 192 * 4096);
  EXPECT_EQ(Sprite_GetPosition(ms->sprite)->x, 30 * 4096);
  EXPECT_EQ(Sprite_GetActiveAnim(ms->sprite), 1u);
  EXPECT_EQ(Sprite_GetPriority(ms->sprite), 4u);
  EXPECT_EQ(Sprite_GetExplicitPalette(ms->sprite), 1u) << "slot 0 plus the template's offset";
  EXPECT_EQ(ms->header->multiCellBank, nullptr) << "four kinds: no multi-cells";
  // The sprite holds heap memory of its own, so it goes before the manager and the free size can
  // return to its start.
  Sprite_DeleteAndFreeResources(ms);
  SpriteResourceManager_Cleanup(&manager_);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSrmHeap), freeAtStart_);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(SpriteResourceManagerCase, TableFilesLoadEverythingAndHeadersMakeSprites) {
  // ASSERT_TRUE may only be used where nothing is returned, which this lambda allows. A failure
  // leaves the lambda, not the test.
  auto write = [](const char *path, const Bytes &b) { ASSERT_TRUE(romfix::WriteFile(path, b)); };
  // The first argument is the resource kind, 0 to 5, and each table holds one row that loads its
  // member under id 5.
  write("c.bin", romfix::FSpriteResourceTable(0, {{kSrmArchive, kSrmChar, 0, 5, 1, 0}}));
  write("p.bin", romfix::FSpriteResourceTable(1, {{kSrmArchive, kSrmPltt, 0, 5, 1, 1}}));
  write("e.bin", romfix::FSpriteResourceTable(2, {{kSrmArchive, kSrmCell, 0, 5, 0, 0}}));
  write("a.bin", romfix::FSpriteResourceTable(3, {{kSrmArchive, kSrmAnim, 0, 5, 0, 0}}));
  write("m.bin", romfix::FSpriteResourceTable(4, {{kSrmArchive, kSrmMultiCell, 0, 5, 0, 0}}));
  write("n.bin", romfix::FSpriteResourceTable(5, {{kSrmArchive, kSrmMultiAnim, 0, 5, 0, 0}}));
  // Both headers use id 5 for the basic kinds. The second names 6 for the multi-cell kinds, an id
  // no table loads, so its sprites must do without a multi-cell bank.
  write("h.bin", romfix::FSpriteResourceHeaders({{5, 5, 5, 5, 5, 5, 0, 2}, {5, 5, 5, 5, 6, 6, 0, 1}}));
  // Order matters: the six tables by kind, then the header list last.
  const char *paths[7] = {"c.bin", "p.bin", "e.bin", "a.bin", "m.bin", "n.bin", "h.bin"};
  SpriteResourceManager_Init(&manager_, paths, 4, kSrmHeap);
  EXPECT_EQ(manager_.typeCount, 6);
  EXPECT_TRUE(CharTransfer_HasTask(5));
  EXPECT_TRUE(PlttTransfer_HasTask(5));
  ASSERT_NE(manager_.resourceHeaderList, nullptr);
  ASSERT_EQ(manager_.resourceHeaderList->count, 2);
  EXPECT_NE(manager_.resourceHeaderList->headers[0].multiCellBank, nullptr);
  EXPECT_EQ(manager_.resourceHeaderList->headers[1].multiCellBank, nullptr) << "id 6 is not held";

  // The first value picks the header, here the one with every resource present. Position 12, 34,
  // animation 1 and palette offset 2 follow further along.
  const SpriteResourceManagerSpriteTemplate t{0, 12, 34, 0, 1, 3, 2, 1};
  Sprite *s = SpriteResourceManager_CreateSprite(&manager_, &t);
  ASSERT_NE(s, nullptr);
  // 34 pixels become 139264 in fixed point.
  EXPECT_EQ(Sprite_GetPosition(s)->y, 34 * 4096) << "header sprites take y as given";
  EXPECT_EQ(Sprite_GetAffineScale(s)->x, 4096) << "the kit's default scale";
  EXPECT_EQ(Sprite_GetActiveAnim(s), 1u);
  EXPECT_EQ(Sprite_GetExplicitPalette(s), 2u) << "the offset over the palette's slot 0";
  EXPECT_EQ(ftest::gAsserts, 0u);
  // A managed sprite naming a multi-cell id the manager doesn't hold gets none.
  SpriteTemplate mt{0, 0, 0, 0, 0, 0, 1, {5, 5, 5, 5, 6, 6}, 0, 0};
  ManagedSprite *ms = SpriteResourceManager_CreateManagedSprite(&manager_, &mt);
  ASSERT_NE(ms, nullptr);
  EXPECT_EQ(ms->header->multiCellBank, nullptr);
  EXPECT_NE(ms->sprite, nullptr);
  Sprite_DeleteAndFreeResources(ms);
  // Past the header list: a failed check and no sprite.
  const SpriteResourceManagerSpriteTemplate past{2, 0, 0, 0, 0, 0, 0, 1};
  // Two headers were loaded, so index 2 is the first one past the list.
  EXPECT_EQ(SpriteResourceManager_CreateSprite(&manager_, &past), nullptr);
  EXPECT_EQ(ftest::gAsserts, 1u);
  // The sprite s is never deleted by the test, so the heap coming back whole shows that this call
  // releases header sprites and the header list as well as the resources.
  SpriteResourceManager_Free(&manager_);
  EXPECT_FALSE(CharTransfer_HasTask(5));
  EXPECT_FALSE(PlttTransfer_HasTask(5));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSrmHeap), freeAtStart_);
}

TEST_F(SpriteResourceManagerCase, MissingTableFilesLeaveEmptyKinds) {
  // A path that names no file is reported by name, while a null one just leaves its kind empty.
  // With neither multi-cell table given, the manager keeps to four kinds.
  const char *paths[7] = {"none.bin", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  testing::internal::CaptureStderr();
  SpriteResourceManager_Init(&manager_, paths, 1, kSrmHeap);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("none.bin"), std::string::npos);
  EXPECT_EQ(manager_.typeCount, 4);
  EXPECT_EQ(manager_.resourceHeaderList, nullptr);
  // The member itself is good; the add fails because a kind without a table has a capacity of
  // zero.
  EXPECT_FALSE(SpriteResourceManager_AddCell(&manager_, kSrmArchive, kSrmCell, FALSE, 1)) << "no room";
  SpriteResourceManager_Free(&manager_);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kSrmHeap), freeAtStart_);
}

} // namespace f_sprite_resource_manager_test
