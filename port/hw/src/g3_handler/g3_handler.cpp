// The single entry of every 3D command: each message goes to the capture
// first, then to the geometry engine. Short vertex forms become 16-bit
// vertices and display lists run command by command.
#include <array>
#include <cstdlib>
#include <cstring>

#include "hw/g3sim.h"
#include "base/machine_mem.h"
#include "hw/sim_hw.h"
#include "hw/vcap.h"

extern "C" {
// While this is null the calls are skipped. When set, it runs before the entry function hands over
// a message, before each list command, and before a rewritten message goes round the loop again.
void (*SIM_G3PendingHook)(void) = nullptr;
}

namespace {

// The last absolute vertex (x, y, z; 4.12); a reset restores it.
QZ_MACHBSS s16 prevXYZ[3];

// 47 lies above 46, the last type the handler looks at, and outside 5-44, so such a command takes
// no parameters and has no effect beyond its capture.
enum : u32 { kNoCommand = 47 };

// Opcode to message type; everything unlisted is 47.
constexpr std::array<u8, 256> kOpType = [] {
  std::array<u8, 256> t{};
  t.fill(kNoCommand);
  const u8 pairs[][2] = {{0x00, 0},  {0x10, 5},  {0x11, 6},  {0x12, 7},  {0x13, 8},  {0x14, 9},  {0x15, 10},
                         {0x16, 13}, {0x17, 14}, {0x18, 17}, {0x19, 16}, {0x1A, 15}, {0x1B, 11}, {0x1C, 12},
                         {0x20, 18}, {0x21, 19}, {0x22, 20}, {0x23, 23}, {0x24, 22}, {0x25, 24}, {0x26, 25},
                         {0x27, 26}, {0x28, 27}, {0x29, 28}, {0x2A, 29}, {0x2B, 30}, {0x30, 42}, {0x31, 43},
                         {0x32, 33}, {0x33, 34}, {0x34, 44}, {0x40, 35}, {0x41, 36}, {0x50, 37}, {0x60, 38},
                         {0x70, 39}, {0x71, 40}, {0x72, 41}, {0xFF, 45}};
  for (auto &p : pairs) t[p[0]] = p[1];
  return t;
}();

// The wide fields of types 5-44: count, width in bytes, signed.
struct Fields {
  // Count times width is also the number of bytes a command takes from a display list. Each
  // product must stay a multiple of 4, or the next command's parameters would be read from the
  // wrong place.
  u8 count, width, sign;
};
// Indexed by type - 5, so the order is fixed: type 23 is entry 18, {4, 2, 1}, which is 8 bytes or
// two list words.
constexpr Fields kFields[40] = {
    {1, 4, 0},  {0, 0, 0},  {4, 1, 1}, {1, 4, 0}, {1, 4, 0}, {0, 0, 0}, {3, 4, 1},  {3, 4, 1},   // 5-12
    {16, 4, 1}, {12, 4, 1}, {9, 4, 1}, {12, 4, 1}, {16, 4, 1}, {1, 4, 0}, {1, 4, 1}, {1, 4, 0},  // 13-20
    {4, 2, 1},  {1, 4, 0},  {4, 2, 1}, {2, 2, 1}, {2, 2, 1}, {2, 2, 1}, {1, 4, 0},  {1, 4, 0},   // 21-28
    {1, 4, 0},  {1, 4, 0},  {0, 0, 0}, {0, 0, 0}, {1, 4, 0}, {1, 4, 0}, {1, 4, 0},  {0, 0, 0},   // 29-36
    {1, 4, 0},  {1, 4, 0},  {6, 2, 1}, {4, 2, 1}, {1, 4, 0}, {1, 4, 0}, {1, 4, 0},  {32, 4, 0},  // 37-44
};

inline u8 *P(draw_msg *m) { return (u8 *)m + 8; }
inline u32 Word(const draw_msg *m) { return SIM_Read<u32>((const u8 *)m, 8); }
inline s16 Half(const draw_msg *m, u32 at) { return SIM_Read<s16>((const u8 *)m, 8 + at); }
inline void SetHalf(draw_msg *m, u32 at, s16 v) { SIM_Write<s16>((u8 *)m, 8 + at, v); }

inline void Pending() {
  if (SIM_G3PendingHook) SIM_G3PendingHook();
}

// Writes wide fields in the packed form of the type. The X-Z and Y-Z vertex
// forms keep their coordinates where the 16-bit vertex has them.
void PackFields(draw_msg *m, u32 type, const u64 *fields) {
  const Fields f = kFields[type - 5];
  u8 *p = P(m);
  for (u32 i = 0; i < f.count; i++) {
    u32 at = i * f.width;
    // Types 25 and 26 skip a coordinate: their two fields go to bytes 0 and 4, or 2 and 4, where
    // the handler reads them back.
    if (type == 25 && i == 1) at = 4;
    if (type == 26) at = 2 + 2 * i;
    // Takes the low bytes of a 64-bit field, which relies on a little-endian host: -1 at width 2
    // is stored as 0xFFFF.
    std::memcpy(p + at, &fields[i], f.width);
  }
}

// Wide form to packed form for types 5-44, read from a copy of the record.
void ConvertMsgParams(draw_msg *m) {
  if (m->type < 5 || m->type > 44) return;
  draw_msg copy;
  std::memcpy(&copy, m, sizeof copy);
  // params[0] holds the opcode of a type 2 message, so its fields start at params[1].
  PackFields(m, m->type, copy.params + 1);
}

inline u32 Opcode(u64 v) { return v > 255 ? (u32)kNoCommand : kOpType[v]; }

// A list word holds four opcodes, lowest byte first, followed by the parameters of each in turn.
// The word 0x00002320 runs 0x20 with 4 bytes, 0x23 with 8 bytes and two empty commands, so the
// next opcode word is at byte 16.
void RunCommandList(const u32 *words, u32 length) {
  const u8 *base = (const u8 *)words;
  const u32 end = length & ~3u;  // whole words only
  u32 count = 0;
  draw_msg rec;
  while (count < end) {
    u32 cmd;
    std::memcpy(&cmd, base + count, 4);
    count += 4;
    u32 cursor = count;
    for (int b = 0; b < 4; b++) {
      const u32 type = kOpType[(cmd >> (8 * b)) & 0xFF];
      // Cleared for each command, because the handler rewrites the record in place and PackFields
      // leaves gaps.
      std::memset(&rec, 0, sizeof rec);
      rec.type = type;
      if (type >= 5 && type <= 44) {
        const Fields f = kFields[type - 5];
        const u32 need = f.count * f.width;
        // A command cut short at the end of the list runs with zeros for
        // the words it lacks; nothing past the end is read.
        u8 raw[128] = {};
        // Once a cut command has moved the cursor past the end, end - cursor would wrap to a huge
        // unsigned number, so that case is tested first.
        const u32 have = cursor < end ? (end - cursor < need ? end - cursor : need) : 0;
        std::memcpy(raw, base + cursor, have);
        u64 fields[32];
        for (u32 i = 0; i < f.count; i++) {
          const u8 *q = raw + i * f.width;
          switch (f.width) {
          case 1: fields[i] = f.sign ? (u64)(s64)(s8)q[0] : q[0]; break;
          case 2: {
            u16 v;
            std::memcpy(&v, q, 2);
            fields[i] = f.sign ? (u64)(s64)(s16)v : v;
            break;
          }
          default: {
            u32 v;
            std::memcpy(&v, q, 4);
            fields[i] = f.sign ? (u64)(s64)(s32)v : v;
          }
          }
        }
        cursor += need;
        // Moves on by the full need even when the list was cut short, which puts count past the
        // end and stops the outer loop after this word.
        count += need;
        PackFields(&rec, type, fields);
      }
      Pending();
      SIM::G3::HandleCommandMessage(&rec);
    }
  }
}

// The list is captured once as a whole, and the suppression keeps its commands from being captured
// again one by one. The +1 and -1 must stay paired. Lists do not nest, as no opcode maps to types
// 1-4 or 46.
void RunList(const u32 *words, u32 length) {
  SIM_VCapList(words, length);
  SIM_VCapSuppress(+1);
  RunCommandList(words, length);
  SIM_VCapSuppress(-1);
}

// The arguments are read before the body runs, so callers may pass halves of the same record that
// is overwritten here.
inline void Vtx16(draw_msg *m, s16 x, s16 y, s16 z) {
  m->type = 23;
  SetHalf(m, 0, x);
  SetHalf(m, 2, y);
  SetHalf(m, 4, z);
}

// Moves the field's top bit to bit 31 and shifts back with the sign: 0x3FF gives -1 and 0x1FF
// gives 511.
inline s16 Bits10(u32 w, int shift) { return (s16)((s32)(w << (22 - shift)) >> 22); }

}  // namespace

namespace SIM::G3 {

// Forms that only stand for another command are rewritten in place and sent round the loop, so the
// caller's record changes. The loop ends because no opcode maps back to type 1 or 2 and the short
// vertex forms all become type 23.
void HandleCommandMessage(draw_msg *m) {
  for (;;) {
    SIM_VCapMsg(m);
    const u32 type = m->type;
    if (type > 46) return;
    switch (type) {
    case 1:
      // This form suits commands without parameters: the opcode stays at the front of the payload,
      // where a parameter would be read.
      m->type = Opcode(Word(m));
      Pending();
      continue;
    case 2:
      m->type = Opcode(m->params[0] & 0xFFFFFFFFu);
      ConvertMsgParams(m);
      Pending();
      continue;
    case 3:
    case 4: {
      const u32 n = type == 3 ? 2 : 3;
      // Builds a small list from one opcode byte and two or three parameter words, 12 or 16 bytes
      // long. The other three opcode bytes are zero and do nothing.
      u32 list[4] = {*P(m), (u32)m->params[1], (u32)m->params[2], (u32)m->params[3]};
      RunList(list, 4 * (n + 1));
      return;
    }
    case 5: G3SIM_MtxMode(*P(m)); return;
    case 6: G3SIM_MtxPush(); return;
    case 7: G3SIM_MtxPop(*P(m)); return;
    case 8: G3SIM_MtxStore(*P(m)); return;
    case 9: G3SIM_MtxRestore(*P(m)); return;
    case 10: G3SIM_Identity(); return;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17: {
      FX_fx32 a[16];
      // Copies 64 bytes whatever the type, though scale and translate fill only three words, so a
      // record must be large enough for the full copy.
      std::memcpy(a, P(m), sizeof a);
      switch (type) {
      case 11: G3SIM_MtxScale(a); break;
      case 12: G3SIM_MtxTranslate(a); break;
      case 13: G3SIM_MtxLoad44(a); break;
      case 14: G3SIM_MtxLoad43(a); break;
      case 15: G3SIM_MtxMult33(a); break;
      case 16: G3SIM_MtxMult43(a); break;
      default: G3SIM_MtxMult44(a); break;
      }
      return;
    }
    case 18: G3SIM_Color((u16)Half(m, 0)); return;
    // The capture has this normal already, from the message or its list.
    case 19: SIM_Write<u32>(s_ioreg9, G3_REG_NORMAL, Word(m) | VCAP_REG_TAKEN); return;
    case 20:
      SIM_Write<u32>(s_ioreg9, G3_REG_TEXCOORD, Word(m));
      G3SIM_TexCoord(Word(m));
      return;
    case 22: {
      const u32 w = Word(m);
      // Each 10-bit coordinate has 6 fraction bits and moves up by 6 to reach 4.12: 0x040 becomes
      // 0x1000, which is 1.0, and 0x3FF becomes 0xFFC0, which is -64.
      Vtx16(m, (s16)((w & 0x3FF) << 6), (s16)(((w >> 10) & 0x3FF) << 6), (s16)(((w >> 20) & 0x3FF) << 6));
      Pending();
      continue;
    }
    case 23:
      prevXYZ[0] = Half(m, 0);
      prevXYZ[1] = Half(m, 2);
      prevXYZ[2] = Half(m, 4);
      return;
    case 24: Vtx16(m, Half(m, 0), Half(m, 2), prevXYZ[2]); Pending(); continue;
    case 25: Vtx16(m, Half(m, 0), prevXYZ[1], Half(m, 4)); Pending(); continue;
    case 26: Vtx16(m, prevXYZ[0], Half(m, 2), Half(m, 4)); Pending(); continue;
    case 27: {
      const u32 w = Word(m);
      // The differences count in the smallest 4.12 step, so a field of 0x3FF takes x from 4096 to
      // 4095. The sum wraps at 16 bits.
      Vtx16(m, (s16)(prevXYZ[0] + Bits10(w, 0)), (s16)(prevXYZ[1] + Bits10(w, 10)),
            (s16)(prevXYZ[2] + Bits10(w, 20)));
      Pending();
      continue;
    }
    case 28: G3SIM_PolygonAttr(Word(m)); return;
    case 29:
      G3SIM_FlushArray();
      G3SIM_TexImageParam(Word(m));
      return;
    case 30:
      G3SIM_FlushArray();
      G3SIM_TexPlttBase(Word(m));
      return;
    case 33: G3SIM_LightVector(Word(m)); return;
    case 34: G3SIM_LightColor(Word(m)); return;
    case 35: G3SIM_Begin(*P(m)); return;
    // Only bit 1 of the word is passed on: 2 and 3 give 1, while 0 and 1 give 0.
    case 37: G3SIM_SwapBuffers((Word(m) >> 1) & 1); return;
    case 38:
      G3SIM_FlushArray();
      SIM_Write<u32>(s_ioreg9, G3_REG_VIEWPORT, Word(m));
      return;
    case 39:
      G3SIM_BoxTest(Half(m, 0), Half(m, 2), Half(m, 4), Half(m, 6), Half(m, 8), Half(m, 10));
      return;
    case 40:
      // The tested point becomes the last vertex too, so a relative vertex that follows counts
      // from it.
      prevXYZ[0] = Half(m, 0);
      prevXYZ[1] = Half(m, 2);
      prevXYZ[2] = Half(m, 4);
      G3SIM_PositionTest(prevXYZ[0], prevXYZ[1], prevXYZ[2]);
      return;
    case 41: G3SIM_VectorTest(Word(m)); return;
    case 42: G3SIM_DiffAmb(Word(m)); return;
    case 43: G3SIM_SpecEmi(Word(m)); return;
    case 44: G3SIM_Shininess(P(m)); return;
    case 46: {
      void *block;
      // The payload holds a pointer to a heap block that this case takes over: it is freed after
      // the run, so the sender must not touch it again. listLength counts bytes.
      std::memcpy(&block, P(m), sizeof block);
      if (block) RunList((const u32 *)block, m->listLength);
      std::free(block);
      return;
    }
    default: return;  // 0, 21, 31, 32, 36, 45
    }
  }
}

}  // namespace SIM::G3

extern "C" void SIM_HandleG3Command(draw_msg *msg) {
  // Runs before the message is captured, so that staged work keeps its place ahead of it.
  Pending();
  SIM::G3::HandleCommandMessage(msg);
}
