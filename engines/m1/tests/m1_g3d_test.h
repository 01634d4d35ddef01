// What the 3D cases see: every 3D message on its way to the geometry engine
// (its type, and the words of a list or the first parameter words), and a
// texture and palette VRAM that hand out keys in order and record what is
// taken and given back.
#pragma once
#include <cstring>
#include <vector>

#include "g3d_resfix.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"
#include "m1_test.h"
#include "m1kit.h"
#include "gx/gx_vram.h"

namespace m1test {

struct G3Seen {
  u32 type;
  std::vector<u32> words;
};
// The messages since the last clear.
std::vector<G3Seen> &G3SeenMessages();
inline size_t G3Count(u32 type) {
  size_t n = 0;
  for (const G3Seen &m : G3SeenMessages()) n += m.type == type;
  return n;
}
// The messages of one type, their first words.
inline std::vector<u32> G3Words(u32 type) {
  std::vector<u32> w;
  for (const G3Seen &m : G3SeenMessages())
    if (m.type == type) w.push_back(m.words.empty() ? 0 : m.words[0]);
  return w;
}

// The interpolation tags handed to the host since the last clear.
struct G3TagSeen {
  u32 a, b, c;
};
std::vector<G3TagSeen> &G3TagsSeen();

struct VramKeys {
  std::vector<u32> texTaken, texFreed, plttTaken, plttFreed;
  u32 next = 1;
  int failTexAt = -1;   // the n-th texture key fails (0 first)
  bool failPltt = false;
};
inline VramKeys &Keys() {
  static VramKeys k;
  return k;
}
// The default allocators hand out the keys of Keys().
inline void UseRecordedVram() {
  Keys() = VramKeys{};
  QVS_GfdDefaultFuncAllocTexVram = [](u32 size, BOOL is4x4, u32) -> GfdTexKey {
    VramKeys &k = Keys();
    if (k.failTexAt == (int)k.texTaken.size()) {
      k.texTaken.push_back(0);
      return 0;
    }
    const GfdTexKey key = QVS_GfdMakeTexKey((k.next++) * 0x1000, size, is4x4);
    k.texTaken.push_back(key);
    return key;
  };
  QVS_GfdDefaultFuncFreeTexVram = [](GfdTexKey key) -> s32 {
    Keys().texFreed.push_back(key);
    return 0;
  };
  QVS_GfdDefaultFuncAllocPlttVram = [](u32 size, BOOL, u32) -> GfdPlttKey {
    VramKeys &k = Keys();
    if (k.failPltt) return 0;
    const GfdPlttKey key = QVS_GfdMakePlttKey((k.next++) * 0x100, size);
    k.plttTaken.push_back(key);
    return key;
  };
  QVS_GfdDefaultFuncFreePlttVram = [](GfdPlttKey key) -> s32 {
    Keys().plttFreed.push_back(key);
    return 0;
  };
}

// A file as a resource of the heap, set up without its checks.
inline QZ_NS::QJL_G3DRes *ResOf(const std::vector<u8> &file, QZ_NS::HeapID heap) {
  using namespace QZ_NS;
  void *data = QJL_HeapAllocate(heap, (u32)file.size(), FALSE, "test", 0);
  std::memcpy(data, file.data(), file.size());
  QJL_G3DRes *r = (QJL_G3DRes *)QJL_HeapAllocate(heap, QJL_G3DResGetAllocSize(), FALSE, "test", 0);
  QJL_G3DResSetup(r, data);
  return r;
}

// The kit's 3D archive in the case's folder and the 3D system up, texture
// VRAM A and palette VRAM F handing out recorded keys.
class KitG3dArchiveTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    QZ_NS::QJL_HeapDTCMInit(8192);
    KitArchivePaths();
    UseKitArchive(romfix::ArchivePath(m1kit::kG3dArchive).c_str());
    QZ_NS::QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
    GX_SetBankForTex(GX_VRAM_A);
    GX_SetBankForTexPltt(GX_VRAM_F);
    UseRecordedVram();
  }
  void TearDown() override {
    QZ_NS::QJL_G3DSysFree();
    M1Test::TearDown();
  }
};

} // namespace m1test
