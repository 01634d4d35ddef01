#pragma once

// The mail viewer: one mail on the upper screen, its stationery, three
// sentences and either its writer and creature icons (reading) or two
// buttons (writing), a glowing highlight over the rows being written.
#include "base/qz_types.h"

#include "f/application.h"
#include "f/easy_chat.h"
#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct ManagedSprite;
struct Menu;
struct MessageLoader;
struct PaletteData;
struct SpriteManager;
struct SpriteSystem;
struct String;
struct SysTask;
typedef u16 Options;

enum : u32 {
  HEAP_MAIL_VIEWER = 41,
  MAIL_VIEWER_WINDOWS = 6,
  MAIL_VIEWER_ICONS = 3,
  MAIL_VIEWER_SENTENCES = 3,
  MAIL_VIEWER_LAYERS = 5,
  MAIL_VIEWER_BUTTON_ROW = 3,
};

// What the viewer hands back in `mode`.
enum : s16 {
  MAIL_VIEWER_CLOSED = -1,
  MAIL_VIEWER_READ = 0,
  MAIL_VIEWER_WRITE = 1,
  MAIL_VIEWER_FINISHED = 3,
};

enum MailViewerHandler : u8 {
  MAIL_VIEWER_HANDLER_READ = 0,
  MAIL_VIEWER_HANDLER_WRITE = 1,
  MAIL_VIEWER_HANDLER_CONFIRM_EMPTY = 2,
  MAIL_VIEWER_HANDLER_QUIT = 3,
};

enum : u16 { MAIL_VIEWER_ICON_END = 0xFFFF };

// In: the mode, the row and button to start on, the mail's contents. Out:
// -1 closed or quit, 0-2 the sentence to edit (also in `cursor`), 3
// finished.
struct MailViewerAppArgs {
  s16 mode;
  u8 cursor;
  u8 buttonChoice;
  Options *options;
  u32 trainerId;
  u8 language;
  u8 gameVersion;
  u8 mailType;
  String *writerName;
  u16 icons[MAIL_VIEWER_ICONS];
  EasyChatSentence sentences[MAIL_VIEWER_SENTENCES];
};

struct MailViewer {
  u32 heapId;
  u8 state;
  u8 graphicsStep;
  u8 windowFrame;
  u8 handler;
  u8 returnHandler;
  u8 handlerStep;
  u8 printerId;
  u8 textDelay;
  u8 cursor;
  u8 buttonChoice;
  u8 highlight;
  u8 shownHighlight;
  u8 glowPaused;
  u8 glowFraction;
  u8 glowFalling;
  BgConfig *bgConfig;
  MailViewerAppArgs *args;
  MessageLoader *messageLoader;
  PaletteData *paletteData;
  void *mailScreenData;
  void *buttonsScreenData;
  Window windows[MAIL_VIEWER_WINDOWS];
  Menu *yesNoMenu;
  String *prompt;  // what the prompt's printer reads
  SysTask *glowTask;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  ManagedSprite *icons[MAIL_VIEWER_ICONS];
};

int MailViewer_Init(ApplicationManager *manager, int *state);
int MailViewer_Main(ApplicationManager *manager, int *state);
int MailViewer_Exit(ApplicationManager *manager, int *state);

// How a saved mail reads: an icon's member of archive 19 and its palette
// (one of the three loaded, else 0); whether a sentence's set, pattern and
// words lie within the tables (else it prints nothing).
u32 MailViewer_IconMember(u16 icon);
u32 MailViewer_IconPalette(u16 icon);
BOOL MailViewer_SentenceInTables(const EasyChatSentence *sentence);

}  // namespace QZ_NS
