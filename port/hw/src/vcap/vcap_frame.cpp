// The frame video state: filled into a renderer's buffers once per host
// frame, and for chosen frames snapshotted and written as a ".vcs" file.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "hw/vcap.h"
#include "hw/vcs_chunk.h"
#include "vcap/vcap_internal.h"
#include "base/options.h"

namespace vcap {
namespace {

// Both ends are included: 10-20/5 picks frames 10, 15 and 20.
struct Range {
  u32 first, last, step;
};

std::string sDir;
std::vector<Range> sFrames;
// -1 means that the option hasn't been read yet; the first SIM_VCapGather settles it.
int sOld = -1;  // 1 copy, 0 compare
std::vector<u32> sWords;

// The banks are stored end to end in this order, so a bank's place is the sum of the sizes before
// it: the sixth starts at 0x90000 and the whole takes 0xA4000 bytes.
constexpr u32 kBankSize[9] = {0x20000, 0x20000, 0x20000, 0x20000, 0x10000, 0x4000, 0x4000, 0x8000, 0x4000};

// Filled by TakeSnapshot when a chosen frame begins and written out when it ends. `armed` carries
// that decision from SIM_VCapFrameBegin to SIM_VCapFrameEnd.
struct Snapshot {
  bool armed = false;
  u32 frame = 0;
  std::vector<u8> io9, io9b, vram, pltt, oam, hdma;
  std::vector<u32> words;
  u32 commands = 0, prologue = 0, swapV = 0;
  std::string notes;
};
Snapshot sSnap;

// The engine A registers the state carries: offset and size.
constexpr u16 kRegsA[][2] = {{0x000, 4}, {0x004, 2}, {0x008, 8},  {0x010, 16}, {0x020, 8},  {0x028, 8},
                             {0x030, 8}, {0x038, 8}, {0x040, 14}, {0x050, 6},  {0x060, 2},  {0x064, 4},
                             {0x06C, 2}, {0x240, 10}, {0x304, 2}, {0x320, 2},  {0x330, 16}, {0x340, 2},
                             {0x350, 8}, {0x358, 4}, {0x35C, 2},  {0x360, 32}, {0x380, 64}, {0x610, 2}};
// These offsets count from GX_REG_SUB, in the source as well as in the second buffer.
constexpr u16 kRegsB[][2] = {{0x00, 4},  {0x08, 8}, {0x10, 16}, {0x20, 8}, {0x28, 8}, {0x30, 8},
                             {0x38, 8},  {0x40, 14}, {0x50, 6},  {0x6C, 2}};

// Registers keep their own offsets in the buffers. The clearing matters: whatever the lists leave
// out reads as 0 instead of an earlier frame's bytes.
void FillRegs(u8 *a, u8 *b) {
  std::memset(a, 0, VCAP_IO9_SIZE);
  std::memset(b, 0, VCAP_IO9B_SIZE);
  for (auto &r : kRegsA) std::memcpy(a + r[0], s_ioreg9 + r[0], r[1]);
  for (auto &r : kRegsB) std::memcpy(b + r[0], s_ioreg9 + GX_REG_SUB + r[0], r[1]);
}

// Main engine first, then the sub engine. The four palettes lie 0x200 bytes apart and the two
// object tables 0x400.
void FillPlttOam(u8 *pltt, u8 *oam) {
  std::memcpy(pltt, s_HW_BG_PLTT, GX_PLTT_SIZE);
  std::memcpy(pltt + 0x200, s_HW_OBJ_PLTT, GX_PLTT_SIZE);
  std::memcpy(pltt + 0x400, s_HW_DB_BG_PLTT, GX_PLTT_SIZE);
  std::memcpy(pltt + 0x600, s_HW_DB_OBJ_PLTT, GX_PLTT_SIZE);
  std::memcpy(oam, s_HW_OAM, GX_OAM_SIZE);
  std::memcpy(oam + 0x400, s_HW_DB_OAM, GX_OAM_SIZE);
}

void CopyVram(u8 *vram) {
  for (u32 b = 0, at = 0; b < 9; at += kBankSize[b], b++) std::memcpy(vram + at, SIM_VCapBankHome(b), kBankSize[b]);
}

// Rewrites only the 4 KB blocks that differ from the caller's copy.
void CompareVram(u8 *vram) {
  // The result equals CopyVram's for any initialised buffer, but blocks that haven't changed are
  // read and not written.
  for (u32 b = 0, at = 0; b < 9; at += kBankSize[b], b++) {
    const u8 *home = SIM_VCapBankHome(b);
    for (u32 off = 0; off < kBankSize[b]; off += 4096) {
      const u32 n = kBankSize[b] - off < 4096 ? kBankSize[b] - off : 4096;
      if (std::memcmp(vram + at + off, home + off, n)) std::memcpy(vram + at + off, home + off, n);
    }
  }
}

// "%u-%u/%u", "%u-%u" or a number, all of the item.
bool ParseRange(const std::string &item, Range *r) {
  unsigned a, b, c;
  // %n stores how much was matched, and only if the scan gets that far. Comparing it with the
  // item's length rejects trailing text such as "10-20x". It is reset before each try, and the
  // longest form is tried first. The '-' test is needed because %u accepts a minus sign.
  int used = -1;
  const char *s = item.c_str();
  if (std::sscanf(s, "%u-%u/%u%n", &a, &b, &c, &used) == 3 && used == (int)item.size() && s[0] != '-') {
    *r = {a, b, c ? c : 1};
    return true;
  }
  used = -1;
  if (std::sscanf(s, "%u-%u%n", &a, &b, &used) == 2 && used == (int)item.size() && s[0] != '-') {
    *r = {a, b, 1};
    return true;
  }
  used = -1;
  if (std::sscanf(s, "%u%n", &a, &used) == 1 && used == (int)item.size() && s[0] != '-') {
    *r = {a, a, 1};
    return true;
  }
  return false;
}

}  // namespace

// The option reads "folder,item,item": "out,5,10-20/5" sets the folder to "out" and adds two
// ranges. Without a comma the whole text is the folder and no frame is chosen. The streams are
// started before the option is looked at, so they run with capture off too.
void ParseEnv() {
  sEnabled = 0;
  StreamsStart();
  sFollow = SIM_HasFrameRenderer() != 0;
  const char *v = QzOptionText("QZPORT_VCAPTURE");
  if (!v || !*v) return;
  const std::string all = v;
  const size_t comma = all.find(',');
  sDir = all.substr(0, comma);
  size_t at = comma;
  while (at != std::string::npos) {
    const size_t next = all.find(',', at + 1);
    const std::string item = all.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    at = next;
    if (item.empty()) continue;
    Range r;
    // A bad item is reported and dropped; the others still count.
    if (ParseRange(item, &r)) sFrames.push_back(r);
    else std::fprintf(stderr, "qzport: QZPORT_VCAPTURE: %s is not a frame range; skipped\n", item.c_str());
  }
  sEnabled = 1;
  std::fprintf(stderr, "qzport: QZPORT_VCAPTURE: %zu frame ranges into %s\n", sFrames.size(), sDir.c_str());
  std::fflush(stderr);
}

namespace {

// Copies the console's state at the start of the frame, so later changes during the frame don't
// show in it. The vectors keep their memory from one snapshot to the next. Conditions that limit
// the picture are added to the notes as words ending in a space.
void TakeSnapshot(u32 v) {
  Snapshot &s = sSnap;
  s.armed = true;
  s.frame = v;
  s.notes.clear();
  s.hdma.clear();
  s.io9.resize(VCAP_IO9_SIZE);
  s.io9b.resize(VCAP_IO9B_SIZE);
  s.vram.resize(VCAP_VRAM_SIZE);
  s.pltt.resize(VCAP_PLTT_SIZE);
  s.oam.resize(VCAP_OAM_SIZE);
  FillRegs(s.io9.data(), s.io9b.data());
  CopyVram(s.vram.data());
  FillPlttOam(s.pltt.data(), s.oam.data());
  static u8 lines[192 * VCAP_HDMA_LINE];
  for (u32 ch = 0; ch < 4; ch++) {
    int engine;
    u32 off, n;
    if (!SIM_VCapHDma(ch, &engine, &off, &n, lines, VCAP_HDMA_LINE)) continue;
    // Engine in the low byte, register offset from bit 8, bytes per line from bit 16: engine 1,
    // offset 0x10 and 4 bytes give 0x00041001. The 192 lines follow with just their n bytes each,
    // without the gaps of the `lines` buffer.
    const u32 head = (u32)engine | off << 8 | n << 16;
    const u8 *h = (const u8 *)&head;
    s.hdma.insert(s.hdma.end(), h, h + 4);
    for (u32 l = 0; l < 192; l++) s.hdma.insert(s.hdma.end(), lines + l * VCAP_HDMA_LINE, lines + l * VCAP_HDMA_LINE + n);
  }
  if (!s.hdma.empty()) s.notes += "hblank_dma ";
  if (!Fill3D(s.words, &s.prologue, &s.commands, &s.swapV)) s.notes += "no_swap_yet ";
  // Both mode bits set means that the picture comes from main memory, which isn't among the areas
  // copied here.
  if ((SIM_Read<u32>(s_ioreg9, GX_REG_DISPCNT) & 0x30000) == 0x30000) s.notes += "main_memory_display_not_captured ";
  if (SIM_FrameRendererActive()) s.notes += "shot_by_frame_renderer ";
}

// Reads the window back into a 256 x 384 picture; false when it cannot.
typedef void (*GetIntegervFn)(u32, s32 *);
typedef void (*BindFramebufferFn)(u32, u32);
typedef void (*PixelStoreiFn)(u32, s32);
typedef void (*ReadPixelsFn)(s32, s32, s32, s32, u32, u32, void *);
enum : u32 {
  kGlReadFramebuffer = 0x8CA8,
  kGlReadFramebufferBinding = 0x8CAA,
  kGlPackAlignment = 0x0D05,
  kGlRgba = 0x1908,
  kGlUnsignedByte = 0x1401,
};

// The two failures are kept apart so that the notes can tell a window that couldn't be read from
// one whose screens aren't stacked.
enum class Shot { kRead, kNotRead, kNotVertical };

Shot ReadWindow(int x, int y, int w, int h, bool vertical, u8 *out) {
  if (w <= 0 || h <= 0) return Shot::kNotRead;
  auto getInt = (GetIntegervFn)SIM_GLGetProc("glGetIntegerv");
  auto bind = (BindFramebufferFn)SIM_GLGetProc("glBindFramebuffer");
  auto store = (PixelStoreiFn)SIM_GLGetProc("glPixelStorei");
  auto read = (ReadPixelsFn)SIM_GLGetProc("glReadPixels");
  // Tested before any GL state is touched.
  if (!getInt || !bind || !store || !read) return Shot::kNotRead;
  std::vector<u8> px;
  // Allocated before the framebuffer is rebound, so this early return has no binding to restore.
  if (vertical) {
    try {
      px.resize((size_t)w * (size_t)h * 4);
    } catch (const std::bad_alloc &) {
      return Shot::kNotRead;
    }
  }
  s32 saved = 0;
  // The renderer's binding is saved here and put back on both ways out below.
  getInt(kGlReadFramebufferBinding, &saved);
  bind(kGlReadFramebuffer, 0);
  if (!vertical) {
    bind(kGlReadFramebuffer, (u32)saved);
    return Shot::kNotVertical;
  }
  // The sampling below counts on rows of exactly w * 4 bytes.
  store(kGlPackAlignment, 1);
  read(x, y, w, h, kGlRgba, kGlUnsignedByte, px.data());
  for (u32 r = 0; r < 384; r++) {
    // Takes the source pixel nearest the centre of each target pixel and flips the rows, since GL
    // counts them from the bottom. With h = 768, row 0 reads source row 766 and row 383 reads row
    // 0; with w = 512, column 0 reads column 1.
    const u64 sr = (u64)h - 1 - (u64)(2 * r + 1) * (u64)h / 768;
    for (u32 c = 0; c < 256; c++) {
      const u64 sc = (u64)(2 * c + 1) * (u64)w / 512;
      std::memcpy(out + (r * 256 + c) * 4, px.data() + (sr * (u64)w + sc) * 4, 4);
    }
  }
  bind(kGlReadFramebuffer, (u32)saved);
  return Shot::kRead;
}

// Checked writes into one file.
struct Writer {
  // Not owned: WriteFile opens and closes it. Once `ok` is false further writes do nothing, so one
  // check at the end covers them all.
  FILE *f;
  bool ok = true;
  void Put(const void *p, size_t n) {
    if (ok && n && std::fwrite(p, 1, n, f) != n) ok = false;
  }
  void Chunk(const char *tag, const void *p, u32 n) {
    u8 head[8];
    // The head gets the length without the padding, which follows the data.
    VcsChunkHead(tag, n, head);
    Put(head, 8);
    Put(p, n);
    static const u8 zeros[3] = {};
    Put(zeros, VcsChunkPad(n));
  }
};

// Written under a temporary name and moved into place; nothing is left
// behind when any step fails.
void WriteFile(const u8 *lsht, int w, int h, int scale, bool aOnTop) {
  // The 3D layer is not kept apart from the window's picture: its block is
  // left out (a reader takes it as absent), not written as zeros that would
  // read as a layer with nothing drawn.
  sSnap.notes += "l3d_not_captured ";
  const Snapshot &s = sSnap;
  char path[4096], tmp[4096];
  const int pn = std::snprintf(path, sizeof path, "%s/f%06u.vcs", sDir.c_str(), s.frame);
  const int tn = std::snprintf(tmp, sizeof tmp, "%s/f%06u.vcs.tmp", sDir.c_str(), s.frame);
  // The temporary name is the longer of the two, so testing its length covers the final path as
  // well.
  if (pn < 0 || tn < 0 || (size_t)tn >= sizeof tmp) {
    std::fprintf(stderr, "qzport: QZPORT_VCAPTURE: can't write %s/f%06u.vcs\n", sDir.c_str(), s.frame);
    std::fflush(stderr);
    return;
  }
  char info[1024];
  int in = std::snprintf(info, sizeof info,
                         "source=qzport libqvt\nformat=VCS_FORMAT.md v1\nframe=%u\nlibqvt=%s\ng3_commands=%u\n"
                         "g3_prologue=%u\ng3_swap_frame=%u\nshot=libqvt window %dx%d (internal scale %d)\n"
                         "l3d_screen=%s\nnotes=%s\n",
                         s.frame, SIM_GetLibqvtGitHash(), s.commands, s.prologue, s.swapV, w, h, scale,
                         aOnTop ? "top" : "bottom", s.notes.c_str());
  // snprintf returns the length it wanted, not what fit. Without the clamp a long text would make
  // the INFO chunk read past the buffer.
  if (in < 0) in = 0;
  if (in > (int)sizeof info - 1) in = sizeof info - 1;
  bool ok = false;
  if (FILE *f = std::fopen(tmp, "wb")) {
    Writer wr{f};
    const u32 version = 1;
    wr.Put("VCST", 4);
    wr.Put(&version, 4);
    wr.Chunk("INFO", info, (u32)in);
    wr.Chunk("IO9 ", s.io9.data(), VCAP_IO9_SIZE);
    wr.Chunk("IO9B", s.io9b.data(), VCAP_IO9B_SIZE);
    wr.Chunk("VRAM", s.vram.data(), VCAP_VRAM_SIZE);
    wr.Chunk("PLTT", s.pltt.data(), VCAP_PLTT_SIZE);
    wr.Chunk("OAM ", s.oam.data(), VCAP_OAM_SIZE);
    wr.Chunk("GX3D", s.words.data(), (u32)(s.words.size() * 4));
    wr.Chunk("LSHT", lsht, VCAP_LSHT_SIZE);
    // Left out when no channel had data, as opposed to written empty.
    if (!s.hdma.empty()) wr.Chunk("HDMA", s.hdma.data(), (u32)s.hdma.size());
    // Closing comes before the rename because buffered data may fail to be written only then. The
    // rename is tried only if everything before it worked, so the final name never holds a file
    // known to be incomplete.
    const bool closed = std::fclose(f) == 0;
    ok = wr.ok && closed && std::rename(tmp, path) == 0;
    if (!ok) std::remove(tmp);
  }
  if (!ok) {
    std::fprintf(stderr, "qzport: QZPORT_VCAPTURE: can't write %s\n", path);
    std::fflush(stderr);
  }
}

}  // namespace
}  // namespace vcap

using namespace vcap;

extern "C" {

u8 *SIM_VCapBankHome(u32 bank) { return bank > 8 ? nullptr : GXi_SimVramBankHome(bank); }

// Fills a renderer's buffers and returns the number of 3D words, or 0 when they can't be
// delivered. `*words` must be null or come from malloc, because it is grown with realloc; the
// caller keeps ownership.
u32 SIM_VCapGather(u8 *io9, u8 *io9b, u8 *vram, u8 *pltt, u8 *oam, u32 **words, u32 *capacity) {
  if (sOld == -1) {
    const char *v = QzOptionText("QZPORT_VCAPGATHER");
    sOld = v && !std::strcmp(v, "copy") ? 1 : 0;
    if (v && *v && !sOld) {
      std::fprintf(stderr, "qzport: QZPORT_VCAPGATHER=%s is not copy; comparing\n", v);
      std::fflush(stderr);
    }
  }
  FillRegs(io9, io9b);
  if (sOld) CopyVram(vram);
  else CompareVram(vram);
  FillPlttOam(pltt, oam);
  u32 prologue, commands, swapV;
  const u32 *done = nullptr;
  u32 doneCount = 0;
  // The words come either whole in sWords, or as a prologue in sWords plus a finished run that
  // stays in the stream's own memory. The second way spares one copy. Copy mode takes the first
  // way without trying the other.
  if (sOld || !DonePrologue(sWords, &prologue)) Fill3D(sWords, &prologue, &commands, &swapV);
  else done = DoneWords(&doneCount);
  const u64 total = (u64)sWords.size() + doneCount;
  if (total > 0xFFFFFFFFu) return 0;
  if (!*words || *capacity < total) {
    // Grows by half plus 1024 words, so 10000 needed words reserve 16024 and slightly longer
    // frames fit without another realloc. If it fails, the caller's old block and capacity are
    // unchanged and still valid.
    const u64 cap = total + total / 2 + 1024;
    u32 *grown = cap <= 0xFFFFFFFFu ? (u32 *)std::realloc(*words, cap * 4) : nullptr;
    if (!grown) return 0;
    *words = grown;
    *capacity = (u32)cap;
  }
  if (!sWords.empty()) std::memcpy(*words, sWords.data(), sWords.size() * 4);
  if (doneCount) std::memcpy(*words + sWords.size(), done, (size_t)doneCount * 4);
  return (u32)total;
}

void SIM_VCapForgetForTest(void) {
  StreamsForgetForTest();
  HDmaForgetForTest();
  sDir.clear();
  sFrames.clear();
  sOld = -1;
  sWords.clear();
  sSnap = Snapshot{};
}

void SIM_VCapFrameBegin(void) {
  ParseEnvOnce();
  // Cleared first, so a snapshot whose frame end never came isn't written with a later frame's
  // picture.
  sSnap.armed = false;
  if (sEnabled <= 0) return;
  const u32 v = VBlankCount();
  for (const Range &r : sFrames) {
    // Testing `first` before the subtraction keeps it from wrapping. The first match returns, so
    // overlapping ranges still give one snapshot.
    if (r.first <= v && v <= r.last && (v - r.first) % r.step == 0) {
      TakeSnapshot(v);
      return;
    }
  }
}

void SIM_VCapFrameEnd(int x, int y, int width, int height, int, int scale, bool aOnTop, bool vertical,
                      bool cannotRead) {
  if (!sSnap.armed) return;
  // Disarmed before writing, so a second call for the same frame writes nothing.
  sSnap.armed = false;
  static std::vector<u8> lsht(VCAP_LSHT_SIZE);
  std::fill(lsht.begin(), lsht.end(), 0);
  const Shot shot = cannotRead ? Shot::kNotRead : ReadWindow(x, y, width, height, vertical, lsht.data());
  if (shot == Shot::kNotRead) sSnap.notes += "shot_not_read_metal_present ";
  else if (shot == Shot::kNotVertical) sSnap.notes += "shot_layout_not_vertical ";
  // A missing picture doesn't cancel the file: the state is still written, with a zeroed picture
  // and the reason in the notes.
  if (shot != Shot::kRead) std::fill(lsht.begin(), lsht.end(), 0);
  WriteFile(lsht.data(), width, height, scale, aOnTop);
}

}  // extern "C"
