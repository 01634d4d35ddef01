// Fuzz entry of the drawing board's readers of other machines: the input's
// first byte sets the machine's side (bit 0: an application record with its
// joined mask from the second byte); the rest is a run of commands (command
// u16, sender, length u16, payload) delivered to the board's rows as the
// layer does, each followed by one frame of the board's drawing, queue and
// senders.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/drawing.h"
#include "m2/net_command.h"
#include "m2/union_app.h"

namespace QZ_NS {
extern NetCommandRow sDrawingCommandTable[DRAWING_COMMANDS];
}  // namespace QZ_NS

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  static DrawingWork w;
  static UnionApp app;
  static DrawingParam param;
  static u8 pixels[DRAWING_PICTURE_SIZE];
  static QJL_Bitmap canvas;
  std::memset(&w, 0, sizeof w);
  std::memset(&app, 0, sizeof app);
  app.status.maxMembers = UNION_MEMBERS;
  app.status.joined = data[1];
  app.turnHolder = app.turnSend = UNION_APP_NONE;
  param.app = data[0] & 1 ? &app : nullptr;
  canvas = {pixels, DRAWING_WINDOW_WIDTH, DRAWING_WINDOW_HEIGHT, 32, BITMAP_BORROWED};
  w.param = &param;
  w.canvas = &canvas;
  w.state = 1;
  w.recordedCount = 2;
  m2fuzz::ForEachCommand(data, size, 2, [&](u32 command, s32 sender, const u8 *payload, u32 length) {
    if (command >> 8 == DRAWING_COMMAND_BASE && (command & 0xFF) < DRAWING_COMMANDS)
      m2fuzz::DeliverCommand(sDrawingCommandTable[command & 0xFF], &w, sender, payload, length);
    Drawing_DrawTouches(&w, FALSE);
    Drawing_QueueAdvanceParent(&w.queue);
    Drawing_SendTouch(&w);
    Drawing_SendRequest(&w);
  });
  return 0;
}
