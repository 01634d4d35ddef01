// Animation decoding and blending: joint tracks and their thinning, the
// blend weights, material colour, texture SRT, texture pattern keys and
// visibility, from animations built byte by byte.
#include <gtest/gtest.h>

#include "g3d/g3d_member.h"
#include "g3d_drawfix.h"
#include "testsupport/capture.h"

namespace {

using namespace g3dfix;

// Overwrites in place, so the buffer must already reach past the written bytes.
void Put16(Bytes &b, size_t at, u16 v) { std::memcpy(&b[at], &v, 2); }
void Put32(Bytes &b, size_t at, u32 v) { std::memcpy(&b[at], &v, 4); }
void Words(Bytes &b, std::initializer_list<u32> w) {
  for (u32 x : w) {
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, x);
  }
}

// A joint animation of one track: translation x from a 32-bit (or 16-bit)
// track, y and z constant, rotation identity, scale one.
Bytes JointAnim(u16 frames, u32 flags, u32 info, const std::vector<s32> &samples, bool fx16 = false) {
  // The header takes 24 bytes, with the frame count at 4, the node count at 6, the flags at 8 and
  // the first node's offset at 20.
  Bytes b(24, 0);
  b[0] = 'J';
  Put16(b, 4, frames);
  Put16(b, 6, 1);
  Put32(b, 8, flags);
  Put16(b, 20, 24);
  // The words land at 24 to 43: tag, track info, sample offset, then the constants y = 7 and z =
  // 9. Tag bits 4 and 5 make y and z constant, 6 and 9 mark identity rotation and unit scale. Info
  // bit 29 selects 16-bit samples.
  Words(b, {(1u << 4) | (1u << 5) | (1u << 6) | (1u << 9) | (5u << 24), info | (fx16 ? 1u << 29 : 0), 0, 7, 9});
  // Fills in the sample offset left as 0 above; the samples start here, at 44.
  Put32(b, 32, (u32)b.size());
  for (s32 s : samples) {
    if (fx16) {
      b.resize(b.size() + 2);
      Put16(b, b.size() - 2, (u16)s);
    } else {
      Words(b, {(u32)s});
    }
  }
  return b;
}

// An animation object with room for its map, filled with a pattern past it.
struct Obj {
  // 256 bytes of u64 keep the object aligned and leave space for map entries behind it.
  u64 store[32];
  QVS_G3dAnmObj *operator->() { return (QVS_G3dAnmObj *)store; }
  QVS_G3dAnmObj *get() { return (QVS_G3dAnmObj *)store; }
  // Fields a test doesn't set hold 0xEE bytes, not zero, so each test must fill in what the called
  // function reads, next pointers included.
  Obj() { std::memset(store, 0xEE, sizeof store); }
};

// Installs a render state of its own as the global one, since the joint decoder takes its scale
// function from there. Tests can swap that function before they decode.
class G3dAnm : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    std::memset(&rs_, 0, sizeof rs_);
    rs_.isScaleCacheOne[0] = 1;
    rs_.funcJntScale = QVSi_G3dGetJointScaleBasic;
    rs_.c = cmd_;
    QVS_G3dRS = &rs_;
  }
  void TearDown() override {
    // The state is a member of the fixture, so the global pointer must not outlive it.
    QVS_G3dRS = nullptr;
    DrawTest::TearDown();
  }
  // Decodes node 0 with a fresh object and a zeroed result, so nothing but the animation buffer
  // carries over between calls.
  G3dJointResult Decode(Bytes &anm, FX_fx32 frame) {
    Obj o;
    o->resAnm = anm.data();
    o->frame = frame;
    G3dJointResult r{};
    QVSi_G3dAnmCalcVsBca(&r, o.get(), 0);
    return r;
  }
  u8 cmd_[4] = {6, 0, 0, 0};
  G3dRenderState rs_;
};

TEST_F(G3dAnm, JointTracksDecodeByTheirSteps) {
  struct Case {
    const char *what;
    u16 frames;
    u32 flags, info;
    std::vector<s32> samples;
    bool fx16;
    FX_fx32 frame;
    s32 x;
  };
  const std::vector<s32> four{100, 200, 300, 400};
  std::vector<s32> eight;
  for (int i = 0; i < 8; i++) eight.push_back(1000 + i);
  // Flag bit 0 interpolates and bit 1 loops; info bits 30 and 31 choose a sample every 2nd or 4th
  // frame, with the last stepped frame from bit 16 up. Past that frame samples are stored singly:
  // with last 10, frame 11 reads index 10 / 2 + 1 = 6, thus 1006; with last 4, frame 6 reads 4 / 4
  // + 2 = 3, thus 60. Interpolated frame 1.25 is 200 + 100 / 4 = 225.
  const Case cases[] = {
      {"frame -1 is frame 0", 4, 3, 0, four, false, -1, 100},
      {"past the end: last frame, fraction 4095, towards frame 0", 4, 3, 0, four, false, 4 * 4096, 100},
      {"past the end without looping", 4, 1, 0, four, false, 4 * 4096, 400},
      {"interpolated every frame", 4, 1, 0, four, false, 4096 + 1024, 225},
      {"every 2nd, past last", 12, 0, (1u << 30) | (10u << 16), eight, false, 11 * 4096, 1006},
      {"every 2nd, between samples", 12, 0, (1u << 30) | (10u << 16), {7, 10}, false, 4096, 3 + 5},
      {"every 2nd, 16-bit average", 12, 0, (1u << 30) | (10u << 16), {7, 10}, true, 4096, 8},
      {"every 4th at frame 3", 12, 0, (1u << 31) | (8u << 16), {0, 400}, false, 3 * 4096, 300},
      {"every 4th at frame 1", 12, 0, (1u << 31) | (8u << 16), {0, 400}, false, 1 * 4096, 100},
      {"every 4th past last", 12, 0, (1u << 31) | (4u << 16), {0, 400, 50, 60}, false, 6 * 4096, 60},
      {"every 2nd interpolated before last", 12, 1, (1u << 30) | (10u << 16), {0, 4096}, false, 2048, 1024},
  };
  for (const Case &c : cases) {
    Bytes a = JointAnim(c.frames, c.flags, c.info, c.samples, c.fx16);
    const G3dJointResult r = Decode(a, c.frame);
    EXPECT_EQ(r.trans.x, c.x) << c.what;
    // The constant y has to come through whichever way the x track is stepped.
    EXPECT_EQ(r.trans.y, 7) << c.what;
    EXPECT_EQ(r.flag, (u32)(G3D_JNTRES_SCALE_ONE | G3D_JNTRES_ROT_ZERO | 0x18)) << c.what;
  }
}

// Rotations: a constant row-table index, a constant pivot index, and a
// track between two pivot rotations (none, and a quarter turn about y).
TEST_F(G3dAnm, RotationsFromBothTables) {
  // Three nodes at offsets 28, 36 and 44. The offset of the third sits at 24, just past the usual
  // header, so the buffer grows to 28 first.
  Bytes b(24, 0);
  b[0] = 'J';
  Put16(b, 4, 4);
  Put16(b, 6, 3);
  Put32(b, 8, 1);
  Put16(b, 20, 28);
  Put16(b, 22, 36);
  b.resize(28);
  Put16(b, 24, 44);
  // Tag bits 1, 8 and 9 mean no translation, constant rotation and unit scale. Bit 15 of the index
  // word chooses the pivot table, so 0 is a row entry and 0x8002 pivot entry 2.
  Words(b, {(1u << 1) | (1u << 8) | (1u << 9), 0});       // 28: row table 0
  Words(b, {(1u << 1) | (1u << 8) | (1u << 9), 0x8002});  // 36: pivot table 2
  Words(b, {(1u << 1) | (1u << 9), 0, 0});                 // 44: a track of pivot 0, 1
  Put32(b, 52, (u32)b.size());
  // Two 16-bit indices in one word, low half first: 0x8000 for frame 0, then 0x8001 for frame 1.
  Words(b, {0x80008000u | (0x8001u << 16)});
  Put32(b, 12, (u32)b.size());  // pivot entries: info, A, B
  // Info 4 | 0x20 puts the 1 in the centre element and makes the third value the negative of B.
  // The entries are thus no turn, a quarter turn and an eighth turn about y, as 4096 x sin 45
  // degrees is 2896.
  for (s16 v : {(s16)(4 | 0x20), (s16)4096, (s16)0, (s16)(4 | 0x20), (s16)0, (s16)4096, (s16)(4 | 0x20),
                (s16)2896, (s16)2896}) {
    b.resize(b.size() + 2);
    Put16(b, b.size() - 2, (u16)v);
  }
  // Nine 16-bit values end at 78, so the row table is moved up to the word boundary at 80.
  b.resize((b.size() + 3) & ~size_t(3));
  Put32(b, 16, (u32)b.size());  // row entry: m00 = 1, m11 = 1, m12 from the low bits = -1 (13 bits)
  // Each value keeps a 13-bit element above three spare bits. The spare bits 7, 7, 7, 7 and a last
  // 1 join into 13 one bits, which is -1.
  for (s16 v : {(s16)(4095 << 3 | 7), (s16)(0 << 3 | 7), (s16)(0 << 3 | 7), (s16)(0 << 3 | 7), (s16)(4095 << 3 | 1)}) {
    b.resize(b.size() + 2);
    Put16(b, b.size() - 2, (u16)v);
  }
  Obj o;
  o->resAnm = b.data();
  o->frame = 0;
  G3dJointResult r{};
  QVSi_G3dAnmCalcVsBca(&r, o.get(), 0);
  EXPECT_EQ(r.rot.m[0][0], 4095);
  EXPECT_EQ(r.rot.m[1][1], 4095);
  EXPECT_EQ(r.rot.m[1][2], -1);
  // The third row is the cross product of the first two: 4095 x 4095 >> 12 = 4094, a little below
  // one because the stored elements are.
  EXPECT_EQ(r.rot.m[2][2], (4095 * 4095) >> 12);  // row 0 x row 1
  EXPECT_EQ(r.rot.m[2][0], 0);
  EXPECT_EQ(r.rot.m[2][1], 0);  // (0 - 4095 x -1) >> 12
  r = {};
  QVSi_G3dAnmCalcVsBca(&r, o.get(), 1);
  const s32 want[9] = {2896, 0, 2896, 0, 4096, 0, -2896, 0, 2896};
  for (int i = 0; i < 9; i++) EXPECT_EQ(r.rot.a[i], want[i]) << i;
  r = {};
  o->frame = 2048;  // half way from none to the quarter turn
  QVSi_G3dAnmCalcVsBca(&r, o.get(), 2);
  // Halfway, the mean has 2048 in the four corner positions; normalising its rows gives 2896, the
  // same eighth turn as pivot entry 2. The tolerance of 1 allows for rounding.
  for (int i = 0; i < 9; i++) EXPECT_NEAR(r.rot.a[i], want[i], 1) << i;
}

u32 g_srtflag;
// Stands in for the scale function and keeps the flags it was called with, so a test can tell that
// the call happened.
void RecordScale(G3dJointResult *r, const FX_fx32 *, const u8 *, u32 f) {
  g_srtflag = f;
  r->flag |= 0x18;
}

TEST_F(G3dAnm, AnUnanimatedTagStillCallsTheScaleFunction) {
  Bytes a = JointAnim(4, 0, 0, {1, 2, 3, 4});
  // Replaces the whole tag at 24; bit 0 marks the node as unanimated, so the samples behind it
  // must not matter.
  Put32(a, 24, 1);  // tag bit 0
  rs_.funcJntScale = RecordScale;
  // Cleared first, so the 4 expected below can only come from a call made during this decode.
  g_srtflag = 0;
  const G3dJointResult r = Decode(a, 0);
  EXPECT_EQ(r.flag, 7u | 0x18u);
  EXPECT_EQ(g_srtflag, 4u);
}

TEST_F(G3dAnm, TheMapEndsAtTheModelsNodeCount) {
  // The 20-byte header and 40 two-byte offsets end at 100, where the shared tag is appended.
  Bytes fixed(20 + 80, 0);  // 40 tracks, all pointing at the one tag after them
  fixed[0] = 'J';
  Put16(fixed, 4, 4);
  Put16(fixed, 6, 40);
  for (int i = 0; i < 40; i++) Put16(fixed, 20 + 2 * i, 100);
  Words(fixed, {(u32)(1u | (9u << 24))});
  Bytes file = Bmd0({Model("m", {"a", "b", "c"})});
  Obj o;
  QVSi_G3dAnmObjInitVsBca(o.get(), fixed.data(), FirstModel(file));
  // The model has three nodes, so three entries are written although the animation has 40 tracks.
  // Each is 0x109: 0x100 marks it present and 9 is the node number from the tag's top byte. The
  // untouched filler in entry 3 shows that the write stopped in time.
  EXPECT_EQ(o->numMapData, 3);
  for (int i = 0; i < 3; i++) EXPECT_EQ(o->mapData[i], 0x109) << i;
  EXPECT_EQ(o->mapData[3], 0xEEEE);
  EXPECT_EQ(o->funcAnm, (QVS_G3dFuncAnm)QVS_G3dFuncAnmJntVsBcaDefault);
}

G3dJointResult g_t[2];
// Skips decoding and returns a prepared result, using the object's priority as the index.
void FixedDecode(G3dJointResult *r, const QVS_G3dAnmObj *anm, u32) { *r = g_t[anm->priority]; }

TEST_F(G3dAnm, BlendWeightsAndTheRotationFallback) {
  Obj a, b;
  for (Obj *o : {&a, &b}) {
    (*o)->funcAnm = (QVS_G3dFuncAnm)FixedDecode;  // called as the joint decoder it is
    (*o)->numMapData = 1;
    (*o)->mapData[0] = 0x100;
  }
  a->priority = 0;
  b->priority = 1;
  a->next = b.get();
  // The blend follows next until null, and the filler pattern would otherwise be taken for a
  // pointer.
  b->next = nullptr;
  g_t[0] = {};
  g_t[1] = {};
  for (int i = 0; i < 2; i++) {
    g_t[i].flag = G3D_JNTRES_SCALE_ONE | 0x18;
    g_t[i].trans.x = 4096 * (i + 1);
    // The first object has no rotation and the second a half turn about z, so at equal weight
    // their x and y rows add up to zero.
    g_t[i].rot.m[0][0] = g_t[i].rot.m[1][1] = i ? -4096 : 4096;
    g_t[i].rot.m[2][2] = 4096;
  }
  struct Case {
    // Translations are 4096 and 8192. Equal ratios give the mean, 6144; 3000 and 1096 add up to
    // 4096 and give 3000 + 2192 = 5192; 5000 alone scales 4096 up to 5000.
    FX_fx32 ra, rb, x;
  } cases[] = {{4096, 4096, 6144}, {3000, 1096, 5192}, {5000, 0, 5000}};  // the sum is clamped, the weight not
  for (const Case &c : cases) {
    a->ratio = c.ra;
    b->ratio = c.rb;
    G3dJointResult r{};
    EXPECT_EQ(QVSi_G3dAnmBlendJnt(&r, a.get(), 0), 1);
    EXPECT_EQ(r.trans.x, c.x) << c.ra << "+" << c.rb;
  }
  // Equal weights: the rotations cancel, the first object's rows stand in.
  a->ratio = b->ratio = 4096;
  G3dJointResult r{};
  QVSi_G3dAnmBlendJnt(&r, a.get(), 0);
  MTX_Mtx33 id;
  MTX_Identity33_(&id);
  EXPECT_EQ(std::memcmp(&r.rot, &id, sizeof id), 0);
  // The prepared scale vectors are zero, so this 4096 comes from the scale-one flag and not from
  // the vectors.
  EXPECT_EQ(r.scale.x, 4096);
  // With no weight at all the blend returns 0, telling the caller that no animation applies.
  a->ratio = b->ratio = 0;
  EXPECT_EQ(QVSi_G3dAnmBlendJnt(&r, a.get(), 0), 0);
}

// A material animation ('M', dictionary at 8) with one entry of n words.
Bytes MatAnim(const std::string &mat, std::initializer_list<u32> words, size_t at = 8) {
  Bytes b(at, 0);
  b[0] = 'M';
  const u16 entry = (u16)(4 * words.size());
  Bytes d = Dict({mat}, entry, {});
  // The value at 6 is the offset of the entry data within the dictionary; 4 more bytes skip that
  // data's own header.
  const u16 ofs = G3dRd16(&d[6]);
  size_t i = 0;
  for (u32 w : words) Put32(d, ofs + 4 + 4 * i++, w);
  b.insert(b.end(), d.begin(), d.end());
  // Padding to a word lets callers append 32-bit samples at an aligned offset.
  b.resize((b.size() + 3) & ~size_t(3));
  return b;
}

TEST_F(G3dAnm, MaterialColourKeepsTheBit15Flags) {
  const u32 k = 1u << 29;
  // Bit 29 marks a constant, so no samples follow. The five words are the two halves of colour 0,
  // the two halves of colour 1, and alpha.
  Bytes a = MatAnim("skin", {k | 0x001F, k | 0x03E0, k | 0x7C00, k | 0x1234, k | 16});
  Obj o;
  o->resAnm = a.data();
  o->frame = 0;
  G3dMaterialResult r{};
  r.prmMatColor0 = 0x8000;
  r.prmMatColor1 = 0;
  r.prmPolygonAttr = 0x3F1F00C0;
  QVSi_G3dAnmCalcVsBma(&r, o.get(), 0);
  // Bit 15 was set in the incoming colour 0 and has to survive the replacement; colour 1 came
  // without it and stays without it.
  EXPECT_EQ(r.prmMatColor0, (0x03E0u << 16) | 0x001F | 0x8000);
  EXPECT_EQ(r.prmMatColor1, (0x1234u << 16) | 0x7C00);
  // Only the alpha in bits 16-20 changes, from 31 to 16.
  EXPECT_EQ(r.prmPolygonAttr, 0x3F1000C0u);
}

TEST_F(G3dAnm, TextureSrtStepTwoPastLastTakesTheNextSample) {
  const u32 k = 1u << 29;
  // Word pairs for scale S and T, rotation and translation S and T. Only scale S has samples,
  // every 2nd frame up to 5; the rotation word holds sine 0 below cosine 4096, which must be
  // recognised as no rotation.
  Bytes a = MatAnim("skin", {(1u << 30) | 5, 0, k, 4096, k, 0x10000000, k, 0, k, 0});
  const u32 samples = (u32)a.size();
  // Patches the second word of the entry, the sample offset of scale S, now that the position is
  // known.
  Put32(a, 8 + G3dRd16(&a[8 + 6]) + 4 + 4, samples);
  Words(a, {10, 11, 12, 13, 14});
  Obj o;
  o->resAnm = a.data();
  o->frame = 7 * 4096;
  G3dMaterialResult r{};
  QVSi_G3dAnmCalcVsBta(&r, o.get(), 0);
  // Frame 7 lies past last, and the index is (5 >> 1) + 1 = 3, thus 13. The joint tracks' rule
  // would add 7 - 5 instead and read 14.
  EXPECT_EQ(r.scaleS, 13);
  EXPECT_EQ(r.flag, (u32)(G3D_MATRES_ROT_ZERO | G3D_MATRES_TRANS_ZERO | G3D_MATRES_TEXMTX_SET));
  EXPECT_EQ(r.prmTexImage >> 30, 1u);
}

// Members with a recorded length: a track or a sample table placed past it
// reads as 0, with one line for the member, however often it is decoded.
TEST_F(G3dAnm, JointAndSrtTracksStayInsideTheirMember) {
  Bytes joint = JointAnim(4, 0, 0, {5, 6, 7, 8});
  QVS_G3dAnmSetMemberLength(joint.data(), (u32)joint.size());
  EXPECT_EQ(Decode(joint, 4096).trans.x, 6) << "inside: as before";
  Put32(joint, 32, 0x7FFFFFF0);  // the track's samples, far past the member
  CaptureStderr();
  EXPECT_EQ(Decode(joint, 0).trans.x, 0);
  EXPECT_EQ(Decode(joint, 8192).trans.x, 0);
  std::string log = CapturedStderr();
  EXPECT_EQ(log.find("qzport: g3d: the joint animation at "), 0u) << log;
  // The first newline is also the last character, so the two decodes logged a single line between
  // them.
  EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
  // Length 0 withdraws the record before the buffer goes away.
  QVS_G3dAnmSetMemberLength(joint.data(), 0);

  const u32 k = 1u << 29;
  Bytes srt = MatAnim("skin", {(1u << 30) | 5, 0, k, 4096, k, 0x10000000, k, 0, k, 0});
  Put32(srt, 8 + G3dRd16(&srt[8 + 6]) + 4 + 4, 0x7FFFFF00);
  Words(srt, {10, 11, 12, 13, 14});
  QVS_G3dAnmSetMemberLength(srt.data(), (u32)srt.size());
  Obj o;
  o->resAnm = srt.data();
  o->frame = 7 * 4096;
  G3dMaterialResult r{};
  CaptureStderr();
  QVSi_G3dAnmCalcVsBta(&r, o.get(), 0);
  QVSi_G3dAnmCalcVsBta(&r, o.get(), 0);
  log = CapturedStderr();
  EXPECT_EQ(r.scaleS, 0);
  EXPECT_EQ(log.find("qzport: g3d: the texture SRT animation at "), 0u) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
  QVS_G3dAnmSetMemberLength(srt.data(), 0);

  // No member length given: the file its loader recorded bounds it, and the
  // file's one line names it.
  Bytes file = JointAnim(4, 0, 0, {5, 6, 7, 8});
  // The recorded range is keyed by the buffer's address, so it is forgotten at the end while the
  // buffer still exists.
  QVS_ResSetLength(file.data(), (u32)file.size(), "walk.bca");
  EXPECT_EQ(Decode(file, 4096).trans.x, 6);
  Put32(file, 32, 0x7FFFFFF0);
  // This message goes to stdout, unlike the member messages above, which go to stderr.
  CaptureStdout();
  EXPECT_EQ(Decode(file, 0).trans.x, 0);
  EXPECT_EQ(Decode(file, 8192).trans.x, 0);
  log = CapturedStdout();
  EXPECT_EQ(log, "qzport: g3d file walk.bca (" + std::to_string(file.size()) +
                     " bytes): a joint animation reads past the file's end\n");
  QVS_ResForgetRange(file.data(), file.data() + file.size());
}

// A pattern animation: keys at frames 0, 10 and 20 on textures 0, 1, 2.
Bytes PatAnim(s16 ratio, u8 pltt) {
  Bytes b = MatAnim("skin", {3, 0}, 12);
  // Start of the entry: the key count 3 from the words above, then the ratio at 4 and the offset
  // of the keys at 6.
  const size_t e = 12 + G3dRd16(&b[12 + 6]) + 4;
  Put16(b, e + 4, (u16)ratio);
  Put16(b, e + 6, (u16)b.size());
  // A key packs its frame in the low half, the texture index in bits 16-23 and the palette index
  // in the top byte.
  Words(b, {0x00000000u | (u32)pltt << 24, 10u | 1u << 16 | (u32)pltt << 24, 20u | 2u << 16 | (u32)pltt << 24});
  b[6] = 3;
  b[7] = 1;
  Put16(b, 8, (u16)b.size());
  for (const char *n : {"t0", "t1", "t2", "p0"}) {
    const G3dResName name = Name(n);
    b.insert(b.end(), name.name, name.name + 16);
  }
  // The palette name is the last 16 bytes, directly behind the three texture names.
  Put16(b, 10, (u16)(b.size() - 16));
  return b;
}

TEST_F(G3dAnm, PatternKeysAreFoundWhateverTheEstimate) {
  // The stored ratio must not influence which key is found: frames 0-9 give key 0, 10-19 key 1,
  // and the last key holds from 20 on.
  for (s16 ratio : {(s16)0, (s16)4096, (s16)16384}) {
    Bytes a = PatAnim(ratio, 0);
    for (u16 f = 0; f < 30; f++) EXPECT_EQ(QVSi_G3dGetTexPatAnmFV(a.data(), 0, f), f < 10 ? 0u : f < 20 ? 1u : 2u)
        << "ratio " << ratio << " frame " << f;
  }
  Bytes a = PatAnim(4096, 0);
  // Index 3 would reach the palette name stored right behind the textures, so the count has to
  // stop it.
  EXPECT_EQ(QVSi_G3dGetTexPatAnmTexNameByIdx(a.data(), 3), nullptr);
  EXPECT_EQ(std::string(QVSi_G3dGetTexPatAnmPlttNameByIdx(a.data(), 0)->name), "p0");
  Put16(a, 12 + G3dRd16(&a[12 + 6]) + 4, 0);  // no keys
  EXPECT_EQ(QVSi_G3dGetTexPatAnmFV(a.data(), 0, 5), 0xFFFFFFFFu);
}

TEST_F(G3dAnm, APatternKeySetsTheTextureAndPalette255KeepsTheBase) {
  TexData d;
  d.paletteNames = {{"p0", 4, 0}};
  // Each texture gives its name, its parameter word and its packed size, width in the low bits and
  // height from bit 11.
  Bytes tex = Btx0({{"t0", 0x1C000010, 8 | 16 << 11}, {"t1", 0x1C000020, 16 | 8 << 11}, {"t2", 0, 0}}, d);
  G3dTextureBlock *block = QVS_G3dGetTex((const G3dRes *)tex.data());
  block->texKey = 0x100;  // address 0x800
  block->plttKey = 0x40;  // address 0x200
  for (u8 pltt : {(u8)0, (u8)255}) {
    Bytes a = PatAnim(4096, pltt);
    Obj o;
    o->resAnm = a.data();
    o->resTex = block;
    // Frame 12 falls between the keys at 10 and 20, so texture 1 applies.
    o->frame = 12 * 4096;
    G3dMaterialResult r{};
    r.prmTexImage = 0xC00F1234;
    r.prmTexPltt = 77;
    QVSi_G3dAnmCalcVsBtp(&r, o.get(), 0);
    // The old address 0x1234 is masked out before the new value is ORed in, while the upper
    // material bits stay. The size becomes that of t1, 16 by 8.
    EXPECT_EQ(r.prmTexImage, 0xC00F0000u | (0x100 + 0x1C000020u));
    EXPECT_EQ(r.origWidth, 16);
    EXPECT_EQ(r.origHeight, 8);
    // Palette 0 gives 0x20 + (4 >> 1) = 0x22; index 255 means no palette and leaves the incoming
    // 77.
    EXPECT_EQ(r.prmTexPltt, pltt == 255 ? 77u : ((0x200u >> 4) + 2));
  }
}

TEST_F(G3dAnm, VisibilityAnimationsOrTogether) {
  // Two nodes, two frames: a shows node 0 on frame 1, b hides it.
  Bytes va(16, 0), vb(16, 0);
  va[0] = vb[0] = 'V';
  Put16(va, 6, 2);
  Put16(vb, 6, 2);
  // One bit per node and frame, at frame x node count + node: frame 1 of node 0 with two nodes is
  // bit 2.
  Put32(va, 12, 1u << 2);
  Put32(vb, 12, 0);
  Bytes file = Bmd0({Model("m", {"a", "b"})});
  Obj a, b;
  QVSi_G3dAnmObjInitVsBva(a.get(), va.data(), FirstModel(file));
  QVSi_G3dAnmObjInitVsBva(b.get(), vb.data(), FirstModel(file));
  a->frame = b->frame = 4096;
  a->next = b.get();
  b->next = nullptr;
  // Starts at a value that is neither result, so the blend must write both the 1 and the 0 itself.
  u32 r = 9;
  EXPECT_EQ(QVSi_G3dAnmBlendVis(&r, a.get(), 0), 1);
  EXPECT_EQ(r, 1u);
  EXPECT_EQ(QVSi_G3dAnmBlendVis(&r, a.get(), 1), 1);
  EXPECT_EQ(r, 0u);
  b->mapData[1] |= QVS_G3DANMOBJ_MAPDATA_DISABLED;
  a->mapData[1] |= QVS_G3DANMOBJ_MAPDATA_DISABLED;
  // With both entries disabled no animation applies, and the return value says so instead of
  // reporting the node hidden.
  EXPECT_EQ(QVSi_G3dAnmBlendVis(&r, a.get(), 1), 0);
}

}  // namespace
