// Model and texture files read within their length: the length their loader
// recorded, else the size word of their header. A damaged file draws
// nothing from the read that left it on, and says so in one line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fnd/fnd_reslen.h"
#include "g3d_drawfix.h"
#include "testsupport/capture.h"

// Its own scope: the cases of a test program compile in batches.
namespace g3d_bounds_test {
namespace {

using namespace g3dfix;

constexpr u32 kMarker = 0xABCD0123;  // the shape's texture coordinate

// MAT 0, SHP 0, RET: one opaque material, one triangle.
Model Triangle() {
  Model m("m", {"root"});
  Material opaque("opaque");
  opaque.polyAttr = 0x001F00C0;
  m.materials = {opaque};
  m.shapes = {{"tri", {0x22, kMarker}}};
  m.sbc = {4, 0, 5, 0, 1};
  return m;
}

class G3dBounds : public DrawTest {
 protected:
  void TearDown() override {
    Forget();
    DrawTest::TearDown();
  }
  // A freed file's record would otherwise cover whatever the allocator puts
  // there next.
  void Forget() {
    if (!file_.empty()) QVS_ResForgetRange(file_.data(), file_.data() + file_.size());
  }
  G3dModel *Load(const char *name) {
    Forget();
    file_ = Bmd0({Triangle()});
    QVS_ResSetLength(file_.data(), (u32)file_.size(), name);
    return FirstModel(file_);
  }
  // The triangles one draw gives.
  size_t Draw(G3dModel *mdl) {
    QVS_G3dRenderObj obj;
    QVS_G3dRenderObjInit(&obj, mdl);
    G3dSeenClear();
    QVS_G3dDraw(&obj);
    const std::vector<u32> w = ListWords();
    return (size_t)std::count(w.begin(), w.end(), kMarker);
  }
  Bytes file_;
};

u32 &Word(void *p) { return *(u32 *)p; }

// Each field that leads a read out of the file: the draw gives nothing, and
// one line names the file and what was wrong.
TEST_F(G3dBounds, AFieldPointingPastTheFileDrawsNothingAndSaysWhat) {
  struct Case {
    const char *what;
    std::function<void(G3dModel *)> damage;
  };
  const Case cases[] = {
      {"its draw program lies past its end", [](G3dModel *m) { m->ofsSbc = 0x7FFFFFF0; }},
      {"its materials lie past its end", [](G3dModel *m) { m->ofsMat = 0x10000000; }},
      {"its shapes lie past its end", [](G3dModel *m) { m->ofsShp = 0x10000000; }},
      {"a material lies past its end",
       [](G3dModel *m) { Word(QVS_G3dGetResDataByIdx(&QVS_G3dGetMat(m)->dict, 0)) = 0x01000000; }},
      {"a display list lies past its end",
       [](G3dModel *m) { QVS_G3dGetShpDataByIdx(QVS_G3dGetShp(m), 0)->sizeDL = 0x100000; }},
      {"a display list lies past its end",
       [](G3dModel *m) { QVS_G3dGetShpDataByIdx(QVS_G3dGetShp(m), 0)->ofsDL = 0xFFFFFF00; }},
      // Records at offsets their kind can't start at (UBSan's misaligned reads).
      {"a structure lies at an offset its kind can't start at",
       [](G3dModel *m) { Word(QVS_G3dGetResDataByIdx(&QVS_G3dGetMat(m)->dict, 0)) += 1; }},
      {"a structure lies at an offset its kind can't start at",
       [](G3dModel *m) { QVS_G3dGetShpDataByIdx(QVS_G3dGetShp(m), 0)->ofsDL += 2; }},
      {"a structure lies at an offset its kind can't start at", [](G3dModel *m) { m->ofsShp += 1; }},
      {"a dictionary entry lies past its end", [](G3dModel *m) {
         G3dNameDict *d = &QVS_G3dGetShp(m)->dict;
         *(u16 *)((u8 *)d + d->ofsEntry) = 0xFFFF;  // the entry stride
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    G3dModel *mdl = Load("hero.bmd");
    ASSERT_EQ(Draw(mdl), 1u);
    c.damage(mdl);
    CaptureStdout();
    EXPECT_EQ(Draw(mdl), 0u);
    const std::string out = CapturedStdout();
    EXPECT_EQ(out, "qzport: 3D file hero.bmd (" + std::to_string(file_.size()) + " bytes): " + c.what + "\n");
  }
}

// Refused once, the file draws nothing even where the read would now fit,
// and says so once; the same memory loaded again draws.
TEST_F(G3dBounds, ARefusedFileStaysRefusedUntilItsLoaderRecordsItAgain) {
  G3dModel *mdl = Load("hero.bmd");
  G3dShapeData *shp = QVS_G3dGetShpDataByIdx(QVS_G3dGetShp(mdl), 0);
  const u32 size = shp->sizeDL;
  shp->sizeDL = 0x100000;
  CaptureStdout();
  EXPECT_EQ(Draw(mdl), 0u);
  shp->sizeDL = size;
  EXPECT_EQ(Draw(mdl), 0u);
  EXPECT_EQ(Draw(mdl), 0u);
  const std::string out = CapturedStdout();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  QVS_ResSetLength(file_.data(), (u32)file_.size(), "hero.bmd");
  EXPECT_EQ(Draw(mdl), 1u);
}

// The recorded length holds even when the header claims more.
TEST_F(G3dBounds, TheRecordedLengthWinsOverTheHeaderSizeWord) {
  G3dModel *mdl = Load("hero.bmd");
  Word(file_.data() + 8) = 0x7FFFFFFF;
  QVS_G3dGetShpDataByIdx(QVS_G3dGetShp(mdl), 0)->sizeDL = 0x100000;
  EXPECT_EQ(Draw(mdl), 0u);
}

// A file its caller gave no length for: the header's size word bounds what
// the calls that take the file read; a word of 0 bounds nothing.
TEST_F(G3dBounds, AFileNobodyRecordedIsBoundedByItsHeaderSizeWord) {
  Bytes f = Bmd0({Triangle()});
  const G3dRes *res = (const G3dRes *)f.data();
  EXPECT_NE(QVS_G3dGetMdlSet(res), nullptr);  // the builder writes the true size
  Word(f.data() + 8) = 18;                     // block 0's table entry ends at 20
  CaptureStdout();
  EXPECT_EQ(QVS_G3dGetMdlSet(res), nullptr);
  EXPECT_EQ(QVS_G3dResDefaultSetup(f.data()), 1);  // no texture block: nothing to do
  EXPECT_NE(CapturedStdout().find("(18 bytes): its block table runs past its end"), std::string::npos);
  Word(f.data() + 8) = 0;
  EXPECT_NE(QVS_G3dGetMdlSet(res), nullptr);
}

// A dictionary entry's stride times its index past the file finds nothing
// (once 16 MiB past a 400-byte animation).
TEST_F(G3dBounds, AnEntryStrideTimesTheIndexPastTheFileFindsNothing) {
  Bytes d = Dict({"a", "b", "c"}, 4, {1, 2, 3});
  QVS_ResSetLength(d.data(), (u32)d.size(), "dict");
  const G3dNameDict *dict = (const G3dNameDict *)d.data();
  ASSERT_NE(QVS_G3dGetResDataByIdx(dict, 2), nullptr);
  *(u16 *)(d.data() + dict->ofsEntry) = 0xFF00;
  CaptureStdout();
  EXPECT_EQ(QVS_G3dGetResDataByIdx(dict, 2), nullptr);
  EXPECT_EQ(QVS_G3dGetResDataByIdx(dict, 1), nullptr);
  EXPECT_NE(CapturedStdout().find("a dictionary entry lies past its end"), std::string::npos);
  QVS_ResForgetRange(d.data(), d.data() + d.size());
}

}  // namespace
}  // namespace g3d_bounds_test
