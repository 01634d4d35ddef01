// Render objects and animation objects: list order, hint bits, sizes and
// the initialiser slots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "g3d/g3d_obj.h"
#include "g3d_resfix.h"
#include "testsupport/machine_fixture.h"

namespace {

// Checks how animation objects are linked into a render object's material and joint lists, how
// their maps turn into hint bits, and how both kinds of object are initialised, sized and
// allocated. Anm supplies raw storage for an animation object, Prepare fills in what adding needs,
// and List turns a linked chain into a vector for comparison. The lists hold the callers' own
// objects, so each Anm has to outlive the use of the list it is in.
class G3dObj : public MachineMemoryTest {};

struct Anm {
  // Map entries follow the object's fixed fields, so the storage is larger than the struct: the
  // highest index used here is 200, at two bytes an entry.
  alignas(8) u8 bytes[600] = {};
  QVS_G3dAnmObj *operator->() { return (QVS_G3dAnmObj *)bytes; }
  QVS_G3dAnmObj *get() { return (QVS_G3dAnmObj *)bytes; }
};

// The first letter picks the list: M goes to anmMat, J to anmJnt, and X to none.
G3dAnimHeader sMat = {'M', 0, 0x4D41}, sJnt = {'J', 0, 0x4341}, sOther = {'X', 0, 0};

// The map's length is the highest index plus one, not the number of pairs: {40, 0x105} alone gives
// 41, and the entries below it stay zero, which sets no hint.
void Prepare(Anm &a, G3dAnimHeader *h, u8 priority, std::initializer_list<std::pair<u32, u16>> map = {}) {
  a->resAnm = h;
  a->priority = priority;
  a->next = nullptr;
  u32 n = 0;
  for (auto &e : map) {
    a->mapData[e.first] = e.second;
    if (e.first + 1 > n) n = e.first + 1;
  }
  a->numMapData = (u8)n;
}

// Stops at a null next, so the chain must be ended and free of loops.
std::vector<QVS_G3dAnmObj *> List(QVS_G3dAnmObj *h) {
  std::vector<QVS_G3dAnmObj *> v;
  for (; h; h = h->next) v.push_back(h);
  return v;
}

TEST_F(G3dObj, InitClearsAndTakesTheDefaults) {
  QVS_G3dRenderObj o;
  // Filled with rubbish first, so a field the initialiser skips cannot pass as zero.
  std::memset(&o, 0xCC, sizeof o);
  G3dModel *mdl = (G3dModel *)&o;  // any address
  QVS_G3dRenderObjInit(&o, mdl);
  EXPECT_EQ(o.resMdl, mdl);
  EXPECT_EQ(o.funcBlendMat, &QVSi_G3dAnmBlendMat);
  EXPECT_EQ(o.funcBlendJnt, &QVSi_G3dAnmBlendJnt);
  EXPECT_EQ(o.funcBlendVis, &QVSi_G3dAnmBlendVis);
  EXPECT_EQ(o.flag, 0u);
  EXPECT_EQ(o.anmMat, nullptr);
  EXPECT_EQ(o.hintVisAnmExist[1], 0u);
}

// The head of a list of two or more is never compared.
TEST_F(G3dObj, PriorityOrderKeepsTheHead) {
  struct Case {
    std::vector<u8> before;
    u8 added;
    std::vector<int> order;  // indexes into before; -1 the added object
  };
  // A lone head is compared: 100 goes before 127, while an equal 127 goes after it. With two or
  // more, comparison starts at the second: even 0 lands behind the head, and an equal 127 goes
  // before the second entry.
  const Case cases[] = {
      {{}, 127, {-1}},
      {{127}, 127, {0, -1}},
      {{127}, 100, {-1, 0}},
      {{127, 127}, 127, {0, -1, 1}},
      {{127, 127}, 0, {0, -1, 1}},
      {{10, 20, 30}, 25, {0, 1, -1, 2}},
      {{10, 20, 30}, 200, {0, 1, 2, -1}},
  };
  for (const Case &c : cases) {
    QVS_G3dRenderObj o;
    QVS_G3dRenderObjInit(&o, nullptr);
    // Sized once up front, because the list keeps the elements' addresses and growing the vector
    // would move them.
    std::vector<Anm> objs(c.before.size() + 1);
    for (size_t i = 0; i < c.before.size(); i++) {
      Prepare(objs[i], &sMat, c.before[i]);
      QVS_G3dRenderObjAddAnmObj(&o, objs[i].get());
    }
    Anm &p = objs.back();
    Prepare(p, &sMat, c.added);
    QVS_G3dRenderObjAddAnmObj(&o, p.get());
    std::vector<QVS_G3dAnmObj *> want;
    for (int i : c.order) want.push_back(i < 0 ? p.get() : objs[i].get());
    EXPECT_EQ(List(o.anmMat), want) << c.before.size() << " " << (int)c.added;
  }
}

TEST_F(G3dObj, AChainIsLinkedWhole) {
  QVS_G3dRenderObj o;
  QVS_G3dRenderObjInit(&o, nullptr);
  Anm h, a, b;
  Prepare(h, &sJnt, 200);
  Prepare(a, &sJnt, 50, {{1, 0x100}});
  Prepare(b, &sJnt, 60, {{40, 0x105}});
  // Must come after both Prepare calls, since Prepare clears next.
  a->next = b.get();
  QVS_G3dRenderObjAddAnmObj(&o, h.get());
  QVS_G3dRenderObjAddAnmObj(&o, a.get());  // below the head: the chain goes first
  EXPECT_EQ(List(o.anmJnt), (std::vector<QVS_G3dAnmObj *>{a.get(), b.get(), h.get()}));
  EXPECT_EQ(o.hintJntAnmExist[0], 1u << 1);
  // Node 40 falls in the second word: 40 - 32 is bit 8.
  EXPECT_EQ(o.hintJntAnmExist[1], 1u << 8);
  EXPECT_EQ(o.anmMat, nullptr);
}

TEST_F(G3dObj, HintBitsCoverSixtyFourEntries) {
  QVS_G3dRenderObj o;
  QVS_G3dRenderObjInit(&o, nullptr);
  Anm a;
  Prepare(a, &sMat, 127, {{0, 0x100}, {5, 0x200}, {63, 0x300}, {70, 0x100}, {200, 0x1FF}});
  QVS_G3dRenderObjAddAnmObj(&o, a.get());
  // Only entries with 0x100 set count: entry 5 holds 0x200 and leaves no bit, while entry 63 holds
  // 0x300 and sets bit 31 of the second word. Entries 70 and 200 lie past the 64 bits.
  EXPECT_EQ(o.hintMatAnmExist[0], 1u);
  EXPECT_EQ(o.hintMatAnmExist[1], 1u << 31);
  EXPECT_EQ(o.hintJntAnmExist[0] | o.hintJntAnmExist[1] | o.hintVisAnmExist[0] | o.hintVisAnmExist[1], 0u);
  // A joint map naming node 70 sets no bit, and nothing outside the object.
  Anm j;
  Prepare(j, &sJnt, 127, {{70, 0x100}});
  QVS_G3dRenderObjAddAnmObj(&o, j.get());
  EXPECT_EQ(o.hintJntAnmExist[0] | o.hintJntAnmExist[1], 0u);
  // The object is linked all the same; only its hint is left out.
  EXPECT_EQ(o.anmJnt, j.get());
  // Unknown letters, a missing object or animation: nothing at all.
  Anm x;
  Prepare(x, &sOther, 1, {{0, 0x100}});
  QVS_G3dRenderObjAddAnmObj(&o, x.get());
  QVS_G3dRenderObjAddAnmObj(nullptr, x.get());
  QVS_G3dRenderObjAddAnmObj(&o, nullptr);
  x->resAnm = nullptr;
  QVS_G3dRenderObjAddAnmObj(&o, x.get());
  EXPECT_EQ(List(o.anmMat).size(), 1u);
  EXPECT_EQ(List(o.anmJnt).size(), 1u);
  EXPECT_EQ(o.anmVis, nullptr);
}

TEST_F(G3dObj, RemovalMarksTheHintsStaleOnlyWhenFound) {
  QVS_G3dRenderObj o;
  QVS_G3dRenderObjInit(&o, nullptr);
  Anm a, b, c;
  Prepare(a, &sMat, 1);
  Prepare(b, &sMat, 2);
  Prepare(c, &sJnt, 3);
  QVS_G3dRenderObjAddAnmObj(&o, a.get());
  QVS_G3dRenderObjAddAnmObj(&o, b.get());
  // c was never added, so the search fails and the flag must stay clear.
  QVS_G3dRenderObjRemoveAnmObj(&o, c.get());
  EXPECT_EQ(o.flag & QVS_G3DRENDEROBJ_FLAG_HINT_OBSOLETE, 0u);
  QVS_G3dRenderObjRemoveAnmObj(&o, b.get());
  EXPECT_EQ(o.flag & QVS_G3DRENDEROBJ_FLAG_HINT_OBSOLETE, QVS_G3DRENDEROBJ_FLAG_HINT_OBSOLETE);
  EXPECT_EQ(List(o.anmMat), (std::vector<QVS_G3dAnmObj *>{a.get()}));
  QVS_G3dRenderObjRemoveAnmObj(&o, a.get());
  EXPECT_EQ(o.anmMat, nullptr);
  EXPECT_EQ(a->next, nullptr);
  // Once stale, the hints stay stale whatever is removed.
  QVS_G3dRenderObjRemoveAnmObj(&o, c.get());
  // Compares the whole word, so removal may set no bit but this one.
  EXPECT_EQ(o.flag, QVS_G3DRENDEROBJ_FLAG_HINT_OBSOLETE);
}

int sInitCalls;
void CountingInit(QVS_G3dAnmObj *anm, void *, const G3dModel *) {
  sInitCalls++;
  // Differs from the default of 0, so the test can tell that the slot's function ran after the
  // defaults were written.
  anm->numMapData = 3;
}

// The slots' letters and codes come from the ROM image: the program holds
// zeros, so nothing matches until they are filled.
TEST_F(G3dObj, InitFindsTheSlotOfLetterAndCode) {
  Anm a;
  std::memset(a.bytes, 0xEE, sizeof a.bytes);
  G3dAnimHeader h = {'V', 0, 0x4156};
  QVS_G3dAnmObjInit(a.get(), &h, nullptr, (const G3dTextureBlock *)&h);
  EXPECT_EQ(a->frame, 0);
  EXPECT_EQ(a->ratio, 4096);
  EXPECT_EQ(a->priority, 127);
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(a->funcAnm, nullptr);
  EXPECT_EQ(a->numMapData, 0);
  EXPECT_EQ(a->resTex, (const G3dTextureBlock *)&h);

  sInitCalls = 0;
  QVS_G3dAnmObjInitFuncArray[1] = {'V', 0, 0x4157, CountingInit};  // other code
  QVS_G3dAnmObjInitFuncArray[3] = {'V', 0, 0x4156, CountingInit};
  // A count of 3 searches slots 0 to 2, so the match in slot 3 is not seen.
  QVS_G3dAnmFmtNum = 3;  // slot 3 not in use
  QVS_G3dAnmObjInit(a.get(), &h, nullptr, nullptr);
  EXPECT_EQ(sInitCalls, 0);
  QVS_G3dAnmFmtNum = 200;  // more than there are: the ten slots
  QVS_G3dAnmObjInit(a.get(), &h, nullptr, nullptr);
  EXPECT_EQ(sInitCalls, 1);
  EXPECT_EQ(a->numMapData, 3);
}

TEST_F(G3dObj, SizesAndAllocation) {
  const g3dfix::Bytes f = g3dfix::Bmd0({{"m", {"a", "b", "c", "d", "e"}, {{"x"}, {"y"}}}});
  const G3dModelSet *set = QVS_G3dGetMdlSet((const G3dRes *)f.data());
  const G3dModel *mdl = QVS_G3dGetMdlByIdx(set, 0);
  G3dAnimHeader v = {'V', 0, 0};
  EXPECT_EQ(QVS_G3dAnmObjCalcSizeRequired(&sJnt, mdl), 56u);
  EXPECT_EQ(QVS_G3dAnmObjCalcSizeRequired(&v, mdl), 56u);
  // Two materials need three entries fewer than five nodes, 6 bytes less: 56 - 6 is 50, rounded up
  // to 52.
  EXPECT_EQ(QVS_G3dAnmObjCalcSizeRequired(&sMat, mdl), 52u);
  EXPECT_EQ(QVS_G3dAnmObjCalcSizeRequired(&sOther, mdl), 0u);
  EXPECT_EQ(QVS_G3dAnmObjCalcSizeRequired(nullptr, mdl), 0u);
  EXPECT_EQ(QVS_G3dAnmObjCalcSizeRequired(&sMat, nullptr), 0u);

  // Static, because the allocator's functions are plain function pointers and cannot capture a
  // local.
  static std::vector<u32> sizes;
  static const FndAllocatorFunc funcs = {
      [](FndAllocator *, u32 size) -> void * {
        sizes.push_back(size);
        return std::calloc(1, size);
      },
      [](FndAllocator *, void *p) { std::free(p); }};
  FndAllocator al = {&funcs, nullptr, 0, 0};
  sizes.clear();
  QVS_G3dRenderObj *o = QVS_G3dAllocRenderObj(&al);
  QVS_G3dAnmObj *a = QVS_G3dAllocAnmObj(&al, &sJnt, mdl);
  EXPECT_EQ(QVS_G3dAllocAnmObj(&al, &sOther, mdl), nullptr);
  // Two entries only: the unknown letter has size 0 and returned null without asking the
  // allocator.
  EXPECT_EQ(sizes, (std::vector<u32>{(u32)sizeof(QVS_G3dRenderObj), 56u}));
  QVS_G3dAnmObjInit(a, &sJnt, mdl, nullptr);
  QVS_G3dFreeAnmObj(&al, a);
  QVS_G3dFreeRenderObj(&al, o);
}

TEST_F(G3dObj, FrameHelpers) {
  Anm a;
  u8 anim[8] = {'M', 0, 0, 0, 30, 0, 0, 0};
  a->resAnm = anim;
  a->numMapData = 4;
  a->mapData[2] = 0x102;
  // The 30 at offset 4 comes back in units of 1/4096 frame, as 122880.
  EXPECT_EQ(QVS_G3dAnmObjGetNumFrame(a.get()), 30 << 12);
  QVS_G3dAnmObjSetFrame(a.get(), 77);
  EXPECT_EQ(a->frame, 77);
  QVS_G3dAnmObjDisableID(a.get(), 2);
  // Disabling adds 0x200 and keeps the rest: 0x102 | 0x200 is 0x302.
  EXPECT_EQ(a->mapData[2], 0x302);
}

}  // namespace
