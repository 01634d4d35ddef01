#include "hw/sim_romtree.h"

#include <bitset>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "hw/sim_vhx.h"

namespace {

struct Walker {
  const SIM_RomTreeSource *src;
  std::string_view folderName;
  SIM_RomTreeVisit visit;
  void *ctx;
  std::bitset<0x1000> dirSeen;
  std::bitset<0x10000> fileSeen;
  int leftOut = 0;
  char path[SIM_ROMTREE_PATH_MAX];  // the entry's path, built in place
};

u32 Le32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// Name-table bytes [pos, pos + n), only inside the table.
bool Names(Walker &w, u64 pos, void *out, size_t n) {
  const SIM_RomTreeSource &s = *w.src;
  if (pos > s.fntSize || n > s.fntSize - pos) return false;
  return s.read(s.ctx, 0, (u64)s.fntOffset + pos, out, n);
}

// Sends one event; the left-out ones are counted. <0 stops the walk.
int Send(Walker &w, SIM_RomTreeEvent ev, size_t dirLen, std::string_view name, int depth, u32 id, bool isDir = false,
         u32 start = 0, u32 end = 0) {
  if (ev >= SIM_ROMTREE_BAD_NAME && ev <= SIM_ROMTREE_RESERVED) w.leftOut++;
  SIM_RomTreeEntry e{ev, std::string_view(w.path, dirLen ? dirLen - 1 : 0), w.path, name, depth, isDir, id, start, end};
  return w.visit(w.ctx, e);
}

// Walks directory `dirId`, whose entries' paths start with path[0..len).
int WalkDir(Walker &w, u32 dirId, size_t len, int depth) {
  w.path[len] = 0;
  u8 e[6] = {};
  const bool entry = Names(w, (u64)(dirId & 0xFFF) * 8, e, sizeof e);
  const u64 list = entry ? Le32(e) : 0;
  u32 fileId = (u32)e[4] | (u32)e[5] << 8;
  if (!entry || list >= w.src->fntSize) return Send(w, SIM_ROMTREE_DIR_OUTSIDE, len, {}, depth, dirId) < 0 ? -1 : 0;
  for (u64 pos = list;;) {
    w.path[len] = 0;
    u8 t;
    if (!Names(w, pos, &t, 1)) break;  // a list may end with the table
    if (t == 0) break;
    const u32 nameLen = t & 0x7F;
    const bool isDir = t & 0x80;
    char name[128];
    u8 sub[2] = {};
    if (!Names(w, pos + 1, name, nameLen) || (isDir && !Names(w, pos + 1 + nameLen, sub, 2)))
      return Send(w, SIM_ROMTREE_LIST_CUT, len, {}, depth, dirId) < 0 ? -1 : 0;
    pos += 1 + nameLen + (isDir ? 2 : 0);
    const std::string_view nm(name, nameLen);
    const u32 id = isDir ? ((u32)sub[0] | (u32)sub[1] << 8) : fileId;
    if (!isDir) fileId = (fileId + 1) & 0xFFFF;
    if (t == 0x80) {
      if (Send(w, SIM_ROMTREE_RESERVED, len, {}, depth, id, true) < 0) return -1;
      continue;
    }

    // A ROM's names never leave the folder nor take the host's own files.
    if (!SIM_VHXEntryNameOk(nm, depth, w.folderName)) {
      if (Send(w, SIM_ROMTREE_BAD_NAME, len, nm, depth, id, isDir) < 0) return -1;
      continue;
    }
    if (len + nameLen >= SIM_ROMTREE_PATH_MAX) {
      if (Send(w, SIM_ROMTREE_TOO_LONG, len, nm, depth, id, isDir) < 0) return -1;
      continue;
    }
    std::memcpy(w.path + len, name, nameLen);
    const size_t end = len + nameLen;
    w.path[end] = 0;
    if (!isDir) {
      // Directories that share an entry list, or ids that wrap, name a file
      // already visited: it is written once.
      if (w.fileSeen[id]) {
        if (Send(w, SIM_ROMTREE_FILE_AGAIN, len, nm, depth, id) < 0) return -1;
        continue;
      }
      w.fileSeen.set(id);
      u8 a[8] = {};
      const SIM_RomTreeSource &s = *w.src;
      const SIM_RomTreeEvent ev =
          s.read(s.ctx, 1, (u64)s.fatOffset + (u64)id * 8, a, sizeof a) ? SIM_ROMTREE_FILE : SIM_ROMTREE_NO_ALLOCATION;
      if (Send(w, ev, len, nm, depth, id, false, Le32(a), Le32(a + 4)) < 0) return -1;
      continue;
    }
    // A table that lists a directory twice would be walked without end.
    if (w.dirSeen[id & 0xFFF]) {
      if (Send(w, SIM_ROMTREE_DIR_AGAIN, len, nm, depth, id, true) < 0) return -1;
      continue;
    }
    w.dirSeen.set(id & 0xFFF);
    const int r = Send(w, SIM_ROMTREE_DIR, len, nm, depth, id, true);
    if (r < 0) return -1;
    if (r > 0) continue;
    if (depth < SIM_ROMTREE_MAX_DEPTH && end + 1 < SIM_ROMTREE_PATH_MAX) {
      w.path[end] = '/';
      if (WalkDir(w, id, end + 1, depth + 1) < 0) return -1;
      w.path[end] = 0;
    }
    if (Send(w, SIM_ROMTREE_DIR_END, len, nm, depth, id, true) < 0) return -1;
  }
  return 0;
}

bool ReadMemory(void *ctx, int, u64 offset, void *out, size_t n) {
  const SIM_RomTreeMemory *m = (const SIM_RomTreeMemory *)ctx;
  if (offset > m->size || n > m->size - offset) return false;
  std::memcpy(out, m->image + offset, n);
  return true;
}

}  // namespace

int SIM_RomTreeWalk(const SIM_RomTreeSource &source, std::string_view folderName, SIM_RomTreeVisit visit, void *ctx) {
  // The walker's sets and path buffer are too big for a thread's stack.
  auto w = std::make_unique<Walker>();
  w->src = &source;
  w->folderName = folderName;
  w->visit = visit;
  w->ctx = ctx;
  w->dirSeen.set(0xF000 & 0xFFF);
  return WalkDir(*w, 0xF000, 0, 0) < 0 ? -1 : w->leftOut;
}

SIM_RomTreeSource SIM_RomTreeInMemory(const SIM_RomTreeMemory *memory, u32 fntOffset, u32 fntSize, u32 fatOffset) {
  return SIM_RomTreeSource{ReadMemory, (void *)memory, fntOffset, fntSize, fatOffset};
}

std::string SIM_FolderName(const char *folder) {
  char real[PATH_MAX];
  std::string p = realpath(folder, real) ? real : folder;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}
