// Recording of the 3D commands as console words into two streams that swap
// at each SWAP_BUFFERS, with the shadow of the geometry state that lets any
// stream begin with a prologue.
#include <array>
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gx/g3.h"
#include "hw/vcap.h"
#include "vcap/vcap_internal.h"

extern "C" {
// Records 3D commands from draw messages, packed display lists, tags and direct register writes
// into one stream of words, each command led by a header of number, parameter count and origin.
// Append stores a command and Applied then updates the shadow sG3; a 0x50 command makes the
// current stream the done one and starts another from a copy of the shadow. Fill3D turns the done
// stream's start state into a prologue of commands and puts the recorded words behind it. The
// shadow must therefore follow every applied command, or later prologues would rebuild the wrong
// state.
int SIM_VCapTestOff = 0;
}

namespace vcap {

// -1 means the environment has not been read yet; ParseEnvOnce tests for it.
int sEnabled = -1;
bool sFollow = false;

namespace {

// The start field is the shadow as it was before the first word. The words buffer comes from
// realloc and is kept across swaps; count and cap are in words, cmds in commands.
struct Stream {
  G3State start;
  u32 *words = nullptr;
  u32 count = 0, cap = 0, cmds = 0, swapV = 0;
};

Stream sCur, sDone;
bool sDoneValid;
u32 sSwaps;
G3State sG3;
// The last values applied by 0x21 and 0x22 from any source, which CatchUpRegs compares with the
// registers.
u32 sLastNormal, sLastTexcoord;
// Set by a short vertex message; the next type 23 message is then dropped and clears it.
bool sSkipVtx16;
// A nesting count: any nonzero value mutes messages, tags and lists.
int sSuppress;

// 16777216 words, or 64 MiB, without a swap before the current stream is started over.
constexpr u32 kRestartWords = 0x1000000;

// Every recorded command passes these: kept in their callers.
#define QZ_HOT_ [[gnu::always_inline]] inline

// Parameter words of each console command number.
constexpr std::array<u8, 256> kNumParams = [] {
  // Numbers absent from the table keep 0, so a list passes over them without consuming parameter
  // words.
  std::array<u8, 256> t{};
  const u8 pairs[][2] = {{0x10, 1}, {0x11, 0},  {0x12, 1},  {0x13, 1},  {0x14, 1}, {0x15, 0}, {0x16, 16}, {0x17, 12},
                         {0x18, 16}, {0x19, 12}, {0x1A, 9}, {0x1B, 3}, {0x1C, 3}, {0x20, 1}, {0x21, 1},  {0x22, 1},
                         {0x23, 2}, {0x24, 1},  {0x25, 1},  {0x26, 1},  {0x27, 1}, {0x28, 1}, {0x29, 1},  {0x2A, 1},
                         {0x2B, 1}, {0x30, 1},  {0x31, 1},  {0x32, 1},  {0x33, 1}, {0x34, 32}, {0x40, 1}, {0x41, 0},
                         {0x50, 1}, {0x60, 1},  {0x70, 3},  {0x71, 2},  {0x72, 1}};
  for (auto &p : pairs) t[p[0]] = p[1];
  return t;
}();

// Matrices are fixed point with 12 fraction bits, so 4096 is 1.0.
constexpr Mtx kIdentity = {{{4096, 0, 0, 0}, {0, 4096, 0, 0}, {0, 0, 4096, 0}, {0, 0, 0, 4096}}};

QZ_HOT_ bool Recording() { return (sEnabled > 0 || sFollow) && !SIM_VCapTestOff; }

// current = m x current, sums of products in 64 bits.
void MulInto(Mtx *cur, const Mtx &m) {
  Mtx r;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      // Two factors with 12 fraction bits give 24, and the shift brings back 12: 8192 x 6144 >> 12
      // = 12288, that is 2.0 x 1.5 = 3.0. The sums go to r because cur is still being read.
      s64 s = 0;
      for (int k = 0; k < 4; k++) s += (s64)m.m[i][k] * cur->m[k][j];
      r.m[i][j] = (s32)(s >> 12);
    }
  *cur = r;
}

Mtx MatrixOf(u32 c, const u32 *p) {
  // Starting from identity fills what the shorter forms leave out, such as the last column 0, 0,
  // 0, 1 of a 4x3 matrix.
  Mtx m = kIdentity;
  switch (c) {
  case 0x16:
  case 0x18: std::memcpy(m.m, p, 64); break;
  case 0x17:
  case 0x19:
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 3; j++) m.m[i][j] = (s32)p[i * 3 + j];
    break;
  case 0x1A:
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) m.m[i][j] = (s32)p[i * 3 + j];
    break;
  case 0x1B:
    for (int i = 0; i < 3; i++) m.m[i][i] = (s32)p[i];
    break;
  case 0x1C:
    for (int j = 0; j < 3; j++) m.m[3][j] = (s32)p[j];
    break;
  }
  return m;
}

// Takes the matrix copies that a normal (bits 1 and 2) or texcoord (bit 4) owes. Those commands
// only set bits, so a run of them under unchanged matrices costs no copying.
void Materialize(G3State *s) {
  if (s->pending & 1) s->normalVecMtx = s->vec;
  if (s->pending & 2) s->normalTexMtx = s->tex;
  if (s->pending & 4) s->texcoordTexMtx = s->tex;
  s->pending = 0;
}

QZ_HOT_ void G3Apply(G3State *s, u32 c, const u32 *p) {
  // These commands can change a current matrix, so owed copies must be taken first. Push and store
  // leave the current matrices alone and need no copy.
  if (s->pending && (c == 0x12 || (c >= 0x14 && c <= 0x1C))) Materialize(s);
  const u32 w = p ? p[0] : 0;
  switch (c) {
  case 0x10: s->mode = w & 3; break;
  case 0x11:
    if (s->mode == 0) s->projSlot = s->proj, s->projLevel ^= 1;
    else if (s->mode == 3) s->texSlot = s->tex, s->texLevel ^= 1;
    else {
      // The level counts modulo 64 while only its low five bits choose an entry.
      const u32 e = s->posLevel & 31;
      s->posStack[e] = s->pos;
      s->vecStack[e] = s->vec;
      s->storedMask |= 1u << e;
      s->posLevel = (s->posLevel + 1) & 63;
    }
    break;
  case 0x12:
    if (s->mode == 0) s->proj = s->projSlot, s->projLevel ^= 1;
    else if (s->mode == 3) s->tex = s->texSlot, s->texLevel ^= 1;
    else {
      // Sign-extends the 6-bit pop count: 1 takes level 3 to 2 and reads entry 2, while 0x3F is -1
      // and raises the level by one.
      const s32 n = (s32)(w << 26) >> 26;
      s->posLevel = (u32)(s->posLevel - n) & 63;
      s->pos = s->posStack[s->posLevel & 31];
      s->vec = s->vecStack[s->posLevel & 31];
    }
    break;
  case 0x13:
    if (s->mode == 0) s->projSlot = s->proj;
    else if (s->mode == 3) s->texSlot = s->tex;
    else {
      const u32 e = w & 31;
      s->posStack[e] = s->pos;
      s->vecStack[e] = s->vec;
      s->storedMask |= 1u << e;
    }
    break;
  case 0x14:
    if (s->mode == 0) s->proj = s->projSlot;
    else if (s->mode == 3) s->tex = s->texSlot;
    else s->pos = s->posStack[w & 31], s->vec = s->vecStack[w & 31];
    break;
  case 0x15:
  case 0x16:
  case 0x17: {
    const Mtx m = c == 0x15 ? kIdentity : MatrixOf(c, p);
    if (s->mode == 0) s->proj = m;
    else if (s->mode == 1) s->pos = m;
    else if (s->mode == 2) s->pos = m, s->vec = m;
    else s->tex = m;
    break;
  }
  case 0x18:
  case 0x19:
  case 0x1A:
  case 0x1B:
  case 0x1C: {
    const Mtx m = MatrixOf(c, p);
    if (s->mode == 0) MulInto(&s->proj, m);
    else if (s->mode == 3) MulInto(&s->tex, m);
    else {
      MulInto(&s->pos, m);
      // A scale reaches the position matrix only, so the vector matrix keeps its lengths for
      // normals and lights.
      if (s->mode == 2 && c != 0x1B) MulInto(&s->vec, m);
    }
    break;
  }
  // The colorSource field remembers which kind of command last set the vertex colour: 1 colour, 2
  // diffuse with bit 15, 3 normal.
  case 0x20: s->color = w, s->colorSource = 1; break;
  case 0x21: s->normal = w, s->pending |= 3, s->colorSource = 3; break;
  case 0x22: s->texcoord = w, s->setFlags |= 0x40, s->pending |= 4; break;
  case 0x23:
  case 0x71:
    s->vx = (s16)w, s->vy = (s16)(w >> 16), s->vz = (s16)p[1];
    s->vtxKnown = 1;
    break;
  case 0x24:
    // Ten-bit coordinates have 6 fraction bits, and shifting by 6 gives the usual 12: 0x040
    // becomes 0x1000, or 1.0. The cast supplies the sign, so 0x3FF becomes 0xFFC0, or -64.
    s->vx = (s16)((w & 0x3FF) << 6), s->vy = (s16)(((w >> 10) & 0x3FF) << 6), s->vz = (s16)(((w >> 20) & 0x3FF) << 6);
    break;
  case 0x25: s->vx = (s16)w, s->vy = (s16)(w >> 16); break;
  case 0x26: s->vx = (s16)w, s->vz = (s16)(w >> 16); break;
  case 0x27: s->vy = (s16)w, s->vz = (s16)(w >> 16); break;
  case 0x28:
    // Each shift pair lifts a 10-bit field to the top and brings it down signed, so 0x3FF adds -1.
    s->vx = (s16)(s->vx + ((s32)(w << 22) >> 22));
    s->vy = (s16)(s->vy + ((s32)(w << 12) >> 22));
    s->vz = (s16)(s->vz + ((s32)(w << 2) >> 22));
    break;
  case 0x29: s->polyAttr = w, s->setFlags |= 0x04; break;
  case 0x2A: s->texImage = w, s->setFlags |= 0x08; break;
  case 0x2B: s->texPltt = w, s->setFlags |= 0x10; break;
  case 0x30:
    s->diffAmb = w, s->setFlags |= 0x01;
    if (w & 0x8000) s->colorSource = 2;
    break;
  case 0x31: s->specEmi = w, s->setFlags |= 0x02; break;
  case 0x32: {
    const u32 l = w >> 30;
    // A light vector is transformed when the command runs, so the vector matrix of that moment is
    // kept for replay.
    s->lightVec[l] = w, s->lightMtx[l] = s->vec, s->lightsWithVec |= 1u << l;
    break;
  }
  case 0x33: {
    const u32 l = w >> 30;
    s->lightColor[l] = w, s->lightsWithColor |= 1u << l;
    break;
  }
  case 0x34: std::memcpy(s->shininess, p, 128), s->setFlags |= 0x80; break;
  case 0x60: s->viewport = w, s->setFlags |= 0x20; break;
  default: break;
  }
}

void Emit(std::vector<u32> &v, u32 *count, u32 c, const u32 *p, u32 n) {
  // The number is in bits 0-7, the parameter count in 8-15 and the origin from 16, where 1 marks
  // the prologue. A 16-word load has the header 0x11016.
  v.push_back(c | n << 8 | 0x01u << 16);
  v.insert(v.end(), p, p + n);
  ++*count;
}
void Emit1(std::vector<u32> &v, u32 *count, u32 c, u32 w) { Emit(v, count, c, &w, 1); }
void EmitLoad(std::vector<u32> &v, u32 *count, const Mtx &m) { Emit(v, count, 0x16, (const u32 *)m.m, 16); }

// Writes commands that rebuild state s. The order matters: lights, texcoord and normal need their
// own old matrices loaded, which overwrites the current ones, so the stacks and current matrices
// come after them and the matrix mode comes last. The state is taken by value because Materialize
// changes it.
void Prologue(G3State s, std::vector<u32> &v, u32 *count) {
  Materialize(&s);
  for (u32 l = 0; l < 4; l++) {
    if (s.lightsWithVec & (1u << l)) {
      Emit1(v, count, 0x10, 2);
      EmitLoad(v, count, s.lightMtx[l]);
      Emit1(v, count, 0x32, s.lightVec[l]);
    }
    if (s.lightsWithColor & (1u << l)) Emit1(v, count, 0x33, s.lightColor[l]);
  }
  if (s.setFlags & 0x80) Emit(v, count, 0x34, s.shininess, 32);
  // Bit 15 is cleared so that this does not set the vertex colour, which is settled below.
  if (s.setFlags & 0x01) Emit1(v, count, 0x30, s.diffAmb & ~0x8000u);
  if (s.setFlags & 0x02) Emit1(v, count, 0x31, s.specEmi);
  if (s.setFlags & 0x08) Emit1(v, count, 0x2A, s.texImage);
  if (s.setFlags & 0x10) Emit1(v, count, 0x2B, s.texPltt);
  if (s.setFlags & 0x04) Emit1(v, count, 0x29, s.polyAttr);
  if (s.setFlags & 0x20) Emit1(v, count, 0x60, s.viewport);
  if (s.setFlags & 0x40) {
    Emit1(v, count, 0x10, 3);
    EmitLoad(v, count, s.texcoordTexMtx);
    Emit1(v, count, 0x22, s.texcoord);
  }
  // The colour comes after the lights and materials, because replaying a normal computes it from
  // them.
  if (s.colorSource == 1) Emit1(v, count, 0x20, s.color);
  else if (s.colorSource == 2) Emit1(v, count, 0x30, s.diffAmb);
  else if (s.colorSource == 3) {
    Emit1(v, count, 0x10, 2);
    EmitLoad(v, count, s.normalVecMtx);
    Emit1(v, count, 0x10, 3);
    EmitLoad(v, count, s.normalTexMtx);
    Emit1(v, count, 0x21, s.normal);
  }
  // 0x71 sets the same coordinates as a full vertex without drawing one, giving later partial and
  // relative vertices their base.
  if (s.vtxKnown) {
    const u32 p[2] = {(u32)(u16)s.vx | (u32)(u16)s.vy << 16, (u32)(u16)s.vz};
    Emit(v, count, 0x71, p, 2);
  }
  Emit1(v, count, 0x10, 0);
  EmitLoad(v, count, s.projSlot);
  // A push stores the slot and raises the level to 1; a plain store leaves the level at 0.
  if (s.projLevel == 1) Emit(v, count, 0x11, nullptr, 0);
  else Emit1(v, count, 0x13, 0);
  Emit1(v, count, 0x10, 3);
  EmitLoad(v, count, s.texSlot);
  if (s.texLevel == 1) Emit(v, count, 0x11, nullptr, 0);
  else Emit1(v, count, 0x13, 0);
  Emit1(v, count, 0x10, 1);
  // These pushes only raise the level and put the wrong matrices into the entries they pass. The
  // stores below must follow to put the real contents back.
  for (u32 i = 0; i < (s.posLevel & 31); i++) Emit(v, count, 0x11, nullptr, 0);
  for (u32 e = 0; e < 31; e++) {
    if (!(s.storedMask & (1u << e))) continue;
    // A load in mode 2 sets both matrices and one in mode 1 only the position, so vector goes
    // first and 0x13 then stores the two together.
    Emit1(v, count, 0x10, 2);
    EmitLoad(v, count, s.vecStack[e]);
    Emit1(v, count, 0x10, 1);
    EmitLoad(v, count, s.posStack[e]);
    Emit1(v, count, 0x13, e);
  }
  Emit1(v, count, 0x10, 0);
  EmitLoad(v, count, s.proj);
  Emit1(v, count, 0x10, 3);
  EmitLoad(v, count, s.tex);
  Emit1(v, count, 0x10, 2);
  EmitLoad(v, count, s.vec);
  Emit1(v, count, 0x10, 1);
  EmitLoad(v, count, s.pos);
  Emit1(v, count, 0x10, s.mode);
}

// Makes room for need words; running out of memory ends the program.
void Grow(Stream &st, u64 need);
inline void Reserve(Stream &st, u64 need) {
  if (need > st.cap) Grow(st, need);
}
void Grow(Stream &st, u64 need) {
  // Half as much again keeps reallocations rare: a need of 10000 words gives 19096. The sum is in
  // 64 bits so that a capacity beyond 32 bits is refused, not wrapped.
  const u64 cap = need + need / 2 + 4096;
  u32 *w = cap <= 0xFFFFFFFFu ? (u32 *)std::realloc(st.words, cap * 4) : nullptr;
  if (!w) {
    std::fputs("qzport: out of memory recording 3D commands\n", stderr);
    std::fflush(stderr);
    std::abort();
  }
  st.words = w;
  st.cap = (u32)cap;
}

// Drops what was recorded since the last swap. The stream stays consistent because its new start
// state already contains the effect of the dropped commands. It has to run before an append, never
// between a command's append and its shadow update.
QZ_HOT_ void RestartIfHuge() {
  if (sCur.count <= kRestartWords) return;
  sCur.count = 0;
  sCur.cmds = 0;
  sCur.start = sG3;
}

void SwapStreams() {
  sSwaps++;
  sCur.swapV = VBlankCount();
  // Exchanging the structs hands the old done buffer to the new current stream for reuse, so
  // pointers into it see new words from then on.
  std::swap(sCur, sDone);
  sCur.count = 0;
  sCur.cmds = 0;
  sCur.start = sG3;
  sDoneValid = true;
}

QZ_HOT_ void Append(u32 c, u32 n, const u32 *p, u32 origin) {
  // Growing may move the buffer, so the write pointer is taken only afterwards.
  Reserve(sCur, (u64)sCur.count + 1 + n);
  u32 *w = sCur.words + sCur.count;
  w[0] = c | n << 8 | origin << 16;
  for (u32 i = 0; i < n; i++) w[1 + i] = p[i];
  sCur.count += n + 1;
  sCur.cmds++;
}

// One applied command: the shadow follows it and a swap ends the stream.
QZ_HOT_ void Applied(u32 c, const u32 *p) {
  if (c == 0x21) sLastNormal = p[0];
  if (c == 0x22) sLastTexcoord = p[0];
  G3Apply(&sG3, c, p);
  // The 0x50 word is already appended and the shadow updated, so the command closes the old stream
  // and the new start state is complete.
  if (c == 0x50) SwapStreams();
}

QZ_HOT_ void Record(u32 c, u32 n, const u32 *p, u32 origin) {
  RestartIfHuge();
  Append(c, n, p, origin);
  Applied(c, p);
}

// Turns direct writes to the texcoord and normal registers into commands of origin 4. It runs
// before a vertex or a list, so that those values come ahead of the vertices that use them.
QZ_HOT_ void CatchUpRegs() {
  const u32 tc = SIM_Read<u32>(s_ioreg9, G3_REG_TEXCOORD);
  if (tc != sLastTexcoord) Record(0x22, 1, &tc, 0x04);
  // A normal the game wrote since the last one was taken, even the same
  // value again: it sets the vertex colour anew (after a COLOR, say). The
  // register's reset value is no command.
  const u32 nr = SIM_Read<u32>(s_ioreg9, G3_REG_NORMAL);
  if ((nr & VCAP_REG_TAKEN) || (nr == 0 && sLastNormal == 0)) return;
  Record(0x21, 1, &nr, 0x04);
  // The mark stops the next call from taking the same write twice; a fresh write by the game
  // replaces it.
  SIM_Write<u32>(s_ioreg9, G3_REG_NORMAL, nr | VCAP_REG_TAKEN);
}

// Message type to console command and parameter words; the types with a
// special form are handled in RecordMsg.
struct MsgForm {
  // A zero c marks a message type that is not recorded.
  u8 c, n;
};
constexpr std::array<MsgForm, 47> kMsgForm = [] {
  std::array<MsgForm, 47> t{};
  const u8 rows[][3] = {{6, 0x11, 0},  {10, 0x15, 0}, {11, 0x1B, 3},  {12, 0x1C, 3},  {13, 0x16, 16}, {14, 0x17, 12},
                        {15, 0x1A, 9}, {16, 0x19, 12}, {17, 0x18, 16}, {19, 0x21, 1}, {20, 0x22, 1},  {22, 0x24, 1},
                        {27, 0x28, 1}, {28, 0x29, 1},  {29, 0x2A, 1},  {30, 0x2B, 1}, {33, 0x32, 1},  {34, 0x33, 1},
                        {36, 0x41, 0}, {37, 0x50, 1},  {38, 0x60, 1},  {39, 0x70, 3}, {41, 0x72, 1},  {42, 0x30, 1},
                        {43, 0x31, 1}, {44, 0x34, 32}};
  for (auto &r : rows) t[r[0]] = {r[1], r[2]};
  return t;
}();

void RecordMsg(const draw_msg *m) {
  const u32 type = m->type;
  // kMsgForm has entries for types 0 to 46 only.
  if (type > 46) return;
  const u8 *p = (const u8 *)m + 8;
  const u32 *w = (const u32 *)p;  // the parameter area is 8-byte aligned
  auto half = [p](u32 at) { return (u32)SIM_Read<u16>(p, at); };
  u32 c, n = 1, v[2];
  // Forms decoded here build their words in v; table forms point straight into the message.
  const u32 *params = v;
  bool vertex = false, shortForm = false;
  switch (type) {
  case 5: c = 0x10, v[0] = p[0]; break;
  case 7: c = 0x12, v[0] = p[0] & 0x3Fu; break;
  case 8: c = 0x13, v[0] = p[0] & 0x1Fu; break;
  case 9: c = 0x14, v[0] = p[0] & 0x1Fu; break;
  case 18: c = 0x20, v[0] = half(0); break;
  case 35: c = 0x40, v[0] = p[0] & 3u; break;
  case 23:
    if (sSkipVtx16) {
      sSkipVtx16 = false;
      return;
    }
    {
      // The most common command, appended and shadowed in place: what
      // Record does for it, without the general dispatch.
      CatchUpRegs();
      RestartIfHuge();
      Reserve(sCur, (u64)sCur.count + 3);
      u32 *out = sCur.words + sCur.count;
      // Command 0x23 with two parameters and origin 0.
      out[0] = 0x223;
      out[1] = w[0];
      out[2] = half(4);
      sCur.count += 3;
      sCur.cmds++;
      // Must match what G3Apply does for 0x23, as this path bypasses it.
      sG3.vx = (s16)w[0], sG3.vy = (s16)(w[0] >> 16), sG3.vz = (s16)out[2];
      sG3.vtxKnown = 1;
      return;
    }
  case 40: c = 0x71, n = 2, v[0] = w[0], v[1] = half(4); break;
  case 24:
  case 25:
  case 26: {
    // The console word of the pair, from where the 16-bit vertex keeps it.
    static const u8 kAt[3][2] = {{0, 2}, {0, 4}, {2, 4}};
    // Type 25 gives 0x26 from halves 0 and 4: x = 0x1000 and z = 0x0800 make 0x08001000.
    const auto &at = kAt[type - 24];
    c = 0x25 + (type - 24), v[0] = half(at[0]) | half(at[1]) << 16, vertex = shortForm = true;
    break;
  }
  default: {
    const MsgForm f = kMsgForm[type];
    if (!f.c) return;  // not recorded
    c = f.c, n = f.n, params = w;
    vertex = shortForm = type == 22 || type == 27;
  }
  }
  if (vertex) CatchUpRegs();
  Record(c, n, params, 0);
  if (shortForm) sSkipVtx16 = true;
}

}  // namespace

void G3Reset(G3State *s) {
  // Zero is right for the flags, levels and values, but matrices must then be made identity.
  std::memset(s, 0, sizeof *s);
  for (Mtx *m : {&s->proj, &s->pos, &s->vec, &s->tex, &s->projSlot, &s->texSlot, &s->normalVecMtx, &s->normalTexMtx,
                 &s->texcoordTexMtx})
    *m = kIdentity;
  for (int i = 0; i < 32; i++) s->posStack[i] = s->vecStack[i] = kIdentity;
  for (auto &m : s->lightMtx) m = kIdentity;
}

void StreamsStart() {
  G3Reset(&sG3);
  // Only the start state is replaced; words already in the current stream stay.
  sCur.start = sG3;
}

void StreamsForgetForTest() {
  for (Stream *s : {&sCur, &sDone}) {
    std::free(s->words);
    *s = Stream{};
  }
  sDoneValid = false;
  sSwaps = 0;
  sLastNormal = sLastTexcoord = 0;
  sSkipVtx16 = false;
  sSuppress = 0;
  sEnabled = -1;
  sFollow = false;
  StreamsStart();
}

// The command count covers the prologue too, whereas prologueCount covers it alone. Both count
// commands, not words.
bool Fill3D(std::vector<u32> &words, u32 *prologueCount, u32 *commandCount, u32 *swapVBlank) {
  words.clear();
  *prologueCount = 0;
  if (sDoneValid) {
    Prologue(sDone.start, words, prologueCount);
    words.insert(words.end(), sDone.words, sDone.words + sDone.count);
    *commandCount = *prologueCount + sDone.cmds;
    *swapVBlank = sDone.swapV;
    return true;
  }
  G3State reset;
  G3Reset(&reset);
  Prologue(reset, words, prologueCount);
  *commandCount = *prologueCount;
  *swapVBlank = 0;
  return false;
}

bool DonePrologue(std::vector<u32> &words, u32 *prologueCount) {
  // Without a done stream neither output is touched.
  if (!sDoneValid) return false;
  words.clear();
  *prologueCount = 0;
  Prologue(sDone.start, words, prologueCount);
  return true;
}

// The buffer still belongs to the stream: the pointer is good only until the next swap hands it
// back for recording.
const u32 *DoneWords(u32 *count) {
  *count = sDoneValid ? sDone.count : 0;
  return sDoneValid ? sDone.words : nullptr;
}

}  // namespace vcap

using namespace vcap;

extern "C" {

void SIM_VCapMsg(const draw_msg *msg) {
  if (sSuppress) return;
  ParseEnvOnce();
  if (!Recording()) return;
  RecordMsg(msg);
}

void SIM_VCapTag(u32 a, u32 b, u32 c) {
  if (sSuppress) return;
  ParseEnvOnce();
  if (!Recording()) return;
  const u32 p[3] = {a, b, c};
  // The header is 0x080300. G3Apply has no case for command 0, so a tag leaves the shadow
  // unchanged.
  Record(0x00, 3, p, 0x08);
}

int SIM_VCapSuppress(int delta) {
  ParseEnvOnce();
  // Callers must balance their deltas, since recording resumes only when the sum is back at 0.
  if (Recording()) sSuppress += delta;
  return sEnabled;
}

void SIM_VCapList(const u32 *words, u32 length) {
  ParseEnvOnce();
  if (!Recording() || sSuppress) return;
  CatchUpRegs();
  // The length is in bytes.
  const u32 n = length / 4;
  if (!n) return;
  RestartIfHuge();
  u32 i = 0;
  while (i < n) {
    const u32 cmd = words[i++];
    for (int b = 0; b < 4; b++) {
      // A command word packs up to four commands, lowest byte first, with their parameters
      // following in that order. For 0x2310, 0x10 takes one word and 0x23 the next two, so the
      // next command word is four further on. Zero bytes are padding.
      const u32 c = (cmd >> (8 * b)) & 0xFF;
      if (!c) continue;
      const u32 want = kNumParams[c];
      const u32 left = n - i;
      if (want > left) {
        // Cut short at the end of the list: the words that remain, and no
        // change to the shadow.
        Append(c, left, words + i, 0x02);
        // Later bytes of this command word are still visited, with no words left for them.
        i = n;
        continue;
      }
      Append(c, want, words + i, 0x02);
      // Null stands for no parameters, which G3Apply reads as 0. A swap inside a list is fine, as
      // the rest goes to the new stream.
      Applied(c, want ? words + i : nullptr);
      i += want;
    }
  }
}

void SIM_VCapSwapInfo(u32 *swaps, u32 *doneSwapVBlank, u32 *vblank) {
  *swaps = sSwaps;
  *doneSwapVBlank = sDoneValid ? sDone.swapV : 0;
  *vblank = VBlankCount();
}

}  // extern "C"
