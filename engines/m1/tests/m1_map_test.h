// A 3D mapper over a loaded matrix and the kit's block archive, as the
// field's map load makes one, for the cases that read ground.
#pragma once
#include <vector>

#include "creature_test.h"
#include "romfix/kitfix.h"
#include "romfix/mapfix.h"
#include "m1/field_actor.h"
#include "m1/field_g3d_mapper.h"
#include "m1/map_matrix.h"
#include "m1kit.h"

namespace m1test {

inline QZ_NS::FieldG3DMapper *KitMapper(u32 pattern, u16 w, u16 h, QZ_NS::MapMatrix *matrix) {
  using namespace QZ_NS;
  FieldG3DMapper *mapper = FieldG3DMapper_Create(0, 0);
  FieldMapSetup s{};
  s.chunkSize = 512 * 4096;
  s.layerHeight = 64 * 4096;
  s.windowWidth = w;
  s.windowDepth = h;
  s.kind = pattern;
  s.arcId = m1kit::kMapBlockArchive;
  s.width = GetMapMatrixWidth(matrix);
  s.height = GetMapMatrixHeight(matrix);
  s.chunkCount = GetMapMatrixChunkIDCount(matrix);
  s.chunkIds = GetMapMatrixChunkIDs(matrix);
  s.srtAnmId = s.patAnmId = -1;
  s.bufferSize = 0x10000;
  FieldG3DMapper_CreateMap(mapper, &s, nullptr);
  return mapper;
}

// Actors of an attached actor system standing on one test block repeated
// over the kit's matrix 0.
using namespace QZ_NS;
// Row 5 of block 0: x 5 solid, x 6 a wall on its upper edge, x 7 ground
// 16 units up, x 8 ground 24 units up, x 9 an invalid class; row 7: x 3 and
// 4 splash water, x 5 deep sand, x 6 shadow ground; the rest level.
inline romfix::Bytes TestBlock() {
  std::vector<romfix::MapHeightTile> tiles(32 * 32, {1, 0, 0});
  tiles[5 * 32 + 5].attr = 0x00010000;
  tiles[5 * 32 + 6].attr = 83;
  tiles[5 * 32 + 7] = {0, 2, 0};
  tiles[5 * 32 + 8] = {0, 3, 0};
  tiles[5 * 32 + 9].attr = 255;
  tiles[7 * 32 + 3].attr = tiles[7 * 32 + 4].attr = 23;
  tiles[7 * 32 + 5].attr = 12;
  tiles[7 * 32 + 6].attr = 0x00800000;
  return romfix::MapBlockFile(romfix::MapBlockKind('W', 'B'), {romfix::MapHeightLayer(32, 32, tiles)}, {},
                              m1kit::KitG3dMember(m1kit::kG3dModel));
}

class ActorGridTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    const romfix::Bytes plain = TestBlock();
    romfix::WriteFile(romfix::ArchivePath(m1kit::kMapBlockArchive), romfix::Varc({plain, plain, plain, plain}));
    matrix_ = InitMapMatrix(0);
    MapMatrix_Load(matrix_, 0, 0, 0);
    mapper_ = KitMapper(MAPPER_PATTERN_WINDOW, 2, 2, matrix_);
    VEC_Vec p = {256 * 4096, 0, 256 * 4096};
    FieldG3DMapper_SetPlayerPos(mapper_, &p);
    FieldG3DMapper_UpdateSync(mapper_);
    sys_ = FldActSys_Create(0, 8, nullptr);
    FldActSys_AttachField(sys_, 0, nullptr, nullptr, mapper_, nullptr);
  }
  void TearDown() override {
    FldActSys_DetachField(sys_);
    FldActSys_Free(sys_);
    FieldG3DMapper_FreeMap(mapper_);
    FieldG3DMapper_Free(mapper_);
    FreeMapMatrix(matrix_);
    CreatureTest::TearDown();
  }
  QZ_NS::FldActor *Stand(u32 slot, s32 x, s32 z, u16 uid = 1) {
    QZ_NS::FldActor *a = &sys_->actors[slot];
    a->status = FLDACT_IN_USE;
    a->uniqueId = uid;
    a->system = sys_;
    a->walkWidth = a->walkHeight = -1;
    a->collisionWidth = a->collisionHeight = 1;
    SetActorGPos(a, x, 0, z, 0);
    a->defaultGrid[0] = (s16)x;
    a->defaultGrid[2] = (s16)z;
    return a;
  }
  MapMatrix *matrix_ = nullptr;
  FieldG3DMapper *mapper_ = nullptr;
  FldActSys *sys_ = nullptr;
};

}  // namespace m1test
