// The joint and texture SRT animation decoders over members of any content,
// given the member's length: every read stays inside the member (the input
// is copied into a block of exactly its size, so a read past it is one past
// the block). Byte 0 picks the kind and the node's rest flags, byte 1 the
// frame. A joint member is the rest of the input; a texture SRT member is a
// valid header and dictionary of one material whose entry's ten words are
// the next 40 bytes of the input, the sample data the rest after it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "../tests/g3d_resfix.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_member.h"

namespace {

struct Fixture {
  g3dfix::Bytes model;
  G3dModel *mdl;
  Fixture() {
    g3dfix::Model m("m", {"a", "b", "c"});
    m.materials = {g3dfix::Material("skin"), g3dfix::Material("hair")};
    model = g3dfix::Bmd0({m});
    mdl = QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet((const G3dRes *)model.data()), 0);
  }
};

// The texture SRT member: 'M', the dictionary at 8 with one 40-byte entry
// for "skin" holding the input's first 40 bytes, then the rest of the input.
std::vector<u8> SrtMember(const uint8_t *data, size_t size) {
  std::vector<u8> b(8, 0);
  b[0] = 'M';
  const g3dfix::Bytes d = g3dfix::Dict({"skin"}, 40, {});
  const u16 ofs = (u16)(d[6] | d[7] << 8);
  b.insert(b.end(), d.begin(), d.end());
  const size_t head = size < 40 ? size : 40;
  if (head) std::memcpy(&b[8 + ofs + 4], data, head);
  b.insert(b.end(), data + head, data + size);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Fixture fix;
  if (size < 2 || size > 65536) return 0;
  const bool joint = !(data[0] & 1);
  const u32 frame = data[1];
  std::vector<u8> bytes = joint ? std::vector<u8>(data + 2, data + size) : SrtMember(data + 2, size - 2);
  if (bytes.empty()) return 0;  // a length of 0 records nothing
  // The member in a block of its own size, so that the sanitizer sees a
  // read past its end.
  std::unique_ptr<u8[]> member(new u8[bytes.size()]);
  std::memcpy(member.get(), bytes.data(), bytes.size());
  QVS_G3dAnmSetMemberLength(member.get(), (u32)bytes.size());
  alignas(8) u8 store[48 + 2 * 256] = {};
  QVS_G3dAnmObj *anm = (QVS_G3dAnmObj *)store;
  anm->resAnm = member.get();
  anm->frame = (FX_fx32)(frame << 12) | (data[0] & 0x80 ? 0x800 : 0);
  if (joint) {
    static u8 cmd[4] = {6, 0, 0, 0};
    G3dRenderState rs;
    std::memset(&rs, 0, sizeof rs);
    rs.isScaleCacheOne[0] = 1;
    rs.funcJntScale = QVSi_G3dGetJointScaleBasic;
    rs.c = cmd;
    rs.pResNodeInfo = &fix.mdl->nodeInfo;
    QVS_G3dRS = &rs;
    QVSi_G3dAnmObjInitVsBca(anm, member.get(), fix.mdl);
    for (u32 t = 0; t < 4; t++) {
      cmd[1] = (u8)(t % 3);
      G3dJointResult r{};
      QVSi_G3dAnmCalcVsBca(&r, anm, t);
    }
    QVS_G3dRS = nullptr;
  } else {
    QVSi_G3dAnmObjInitVsBta(anm, member.get(), fix.mdl);
    anm->frame = (FX_fx32)(frame << 12);
    G3dMaterialResult r{};
    QVSi_G3dAnmCalcVsBta(&r, anm, 0);
  }
  QVS_G3dAnmSetMemberLength(member.get(), 0);
  return 0;
}
