// A 3D mapper over a loaded matrix and the kit's block archive, as the
// field's map load makes one, for the cases that read ground.
#pragma once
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

}  // namespace m1test
