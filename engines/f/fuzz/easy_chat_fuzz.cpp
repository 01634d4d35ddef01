// Fuzz entry of the sentence editor's entry layout: the input is a
// sentence template's characters (a mail's sentence or a ROM text), laid
// out as the entry panel draws it. Whatever it holds, nothing is read past
// the text, every box lies one further along its line than the last, the
// slots offered are the boxes laid out but two at most, and the heap gets
// every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/easy_chat_editor.h"
#include "f/heap.h"
#include "f/string.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, MAX_CHARS = 1024 };

void Stop(const char *what) {
  std::fprintf(stderr, "easy_chat_fuzz: %s\n", what);
  std::abort();
}

void Heaps() {
  static bool made = false;
  if (made) return;
  made = true;
  OS_InitArena();
  PortArena_Init();
  static HeapParam templates[1] = {{0x80000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
}

struct Seen {
  u32 boxes = 0;
  s32 lastX = -1, lastY = -1;
};

void OnToken(void *context, u32 token, const String *run, s32 x, s32 y, u32 slot) {
  Seen *s = (Seen *)context;
  if (token == EASY_CHAT_TOKEN_TEXT) {
    if (run->size >= run->maxSize) Stop("a run past its string");
    return;
  }
  if (slot != s->boxes) Stop("a box out of turn");
  if (y == s->lastY && x <= s->lastX) Stop("a box not further along its line");
  s->boxes++;
  s->lastX = x, s->lastY = y;
}

u32 Width(void *, const String *run) { return 6 * run->size; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Heaps();
  const u32 n = (u32)(size / 2 < (size_t)MAX_CHARS ? size / 2 : (size_t)MAX_CHARS);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  String *text = String_Init(n + 1, HEAP);
  String *run = String_Init(128, HEAP);
  if (!text || !run) Stop("no strings");
  // The characters as they stand, an end mark among them or not.
  for (u32 i = 0; i < n; i++) text->data[i] = (u16)(data[2 * i] | data[2 * i + 1] << 8);
  text->data[n] = CHAR_EOS;
  text->size = (u16)n;
  Seen seen;
  const u32 slots = EasyChatTemplate_LayOut(text, run, OnToken, Width, &seen);
  if (slots != (seen.boxes < 2 ? seen.boxes : 2)) Stop("the slots are not the boxes, two at most");
  String_Free(run);
  String_Free(text);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("blocks left in the heap");
  return 0;
}
