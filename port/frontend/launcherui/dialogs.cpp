// Notes and questions one at a time, the busy popup of the one background
// task, the backups window, the file picker and dropped files.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "diag/crash.h"
#include "launcher_ui.h"
#include "frontend/file_picker.h"

namespace lui {

// Draws at most one popup at a time over the launcher: the busy popup while a background thread
// runs, else the front question, else the backups window. Note and Question only queue an entry
// and StartBusy only starts a task; Dialogs shows them later and runs an answer's action once its
// popup is closed. BusyPoll has to be called regularly as well, since it joins the finished thread
// and runs the completion on the caller's thread. A picked or dropped path is handled after the
// popups and goes to the import, export and artwork functions.
std::vector<Ask> sAsks;
// A scripted answer for the front entry: -1 none, 0 cancel, 1 confirm; a note with only OK takes
// either. AskPopup puts back -1 after an answer, so one value answers one entry.
int sTestAlert = -1;
bool sBackupsOpen;

namespace {
// Whether OpenPopup was called for the front entry; cleared with each answer so that the next
// entry opens a popup of its own.
bool sAskOpened;

// The one background task. A non-null thread marks it as running; work runs on that thread,
// progress and done on the interface's. progress is called while work is still busy, so the two
// may share only data that can be read and written at once.
struct Busy {
  SDL_Thread *thread = nullptr;
  SDL_atomic_t finished{};
  std::function<void()> work, done;
  std::function<float(std::string *)> progress;
  std::string label;
} sBusy;

// The kind and row the open picker serves, kept until a file is chosen. The row is borrowed, so
// Picked looks it up again before use.
int sPick = PickNone;
const LC_Game *sPickFor;
SIM::GUI::FilePicker sDialog;

int BusyThread(void *) {
  PORT_SignalStackThread();
  sBusy.work();
  // Set last: once BusyPoll sees 1, work has returned and its results can be read.
  SDL_AtomicSet(&sBusy.finished, 1);
  return 0;
}

struct PickText {
  const char *title, *filters;
};
// Indexed by the pick kind, so the rows must keep the order of the kinds. The first row is only a
// placeholder, as OpenPicker turns PickNone away.
const PickText kPickTexts[5] = {{"", ""},
                                {"Add Game: choose the ROM", ".vhx"},
                                {"Import Save: choose the save", ".sav,.tkz,.bin"},
                                {"Export Save: choose a folder", ""},
                                {"Set Artwork: choose a picture", ".jpg,.jpeg,.png"}};

// The false turns key repeat off: holding Enter answers one note and not the next ones in the
// queue too.
bool Pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }
}  // namespace

void Note(const std::string &title, const std::string &text) {
  Ask a;
  a.title = title, a.text = text, a.confirm = "OK", a.okOnly = true;
  sAsks.push_back(std::move(a));
}

// The action runs only on confirm, frames after this call has returned, so it must own what it
// captures; Cancel drops it unrun.
void Question(const std::string &title, const std::string &text, const std::string &confirm, bool destructive,
              std::function<void()> action) {
  Ask a;
  a.title = title, a.text = text, a.confirm = confirm, a.destructive = destructive, a.action = std::move(action);
  sAsks.push_back(std::move(a));
}

// Precondition: no task is running, as the fields a running thread uses are replaced here. They
// are filled before the thread is created because it calls work at once.
void StartBusy(const std::string &label, std::function<float(std::string *)> progress, std::function<void()> work,
               std::function<void()> done) {
  sBusy.label = label;
  sBusy.progress = std::move(progress);
  sBusy.work = std::move(work);
  sBusy.done = std::move(done);
  SDL_AtomicSet(&sBusy.finished, 0);
  sBusy.thread = SDL_CreateThread(BusyThread, "qzport-launcher", nullptr);
  // With no thread the work runs right here and blocks until done; sBusy.thread stays null, so
  // neither the popup nor BusyPoll takes part.
  if (!sBusy.thread) {
    sBusy.work();
    sBusy.done();
  }
}

void BusyPoll() {
  if (!sBusy.thread || SDL_AtomicGet(&sBusy.finished) != 1) return;
  // The flag is already set, so this wait is short; it joins the thread and frees it.
  SDL_WaitThread(sBusy.thread, nullptr);
  sBusy.thread = nullptr;
  // Moved out, with the thread already cleared, so that done may start another task without its
  // new callbacks being overwritten.
  std::function<void()> done = std::move(sBusy.done);
  if (done) done();
}

bool BusyRunning() { return sBusy.thread != nullptr; }

std::string Home() {
  const char *h = std::getenv("HOME");
  return h && *h ? h : ".";
}

// The system's file dialog does not exist here: the built-in picker serves
// every kind, whatever QZPORT_PICKER says.
void OpenPicker(int kind, const LC_Game *row) {
  // The same range keeps the index into kPickTexts valid.
  if (kind <= PickNone || kind > PickArtwork) return;
  sPick = kind;
  sPickFor = row;
  sDialog.Open(SIM::GUI::PickerOptions{kPickTexts[kind].title, kPickTexts[kind].filters, Home(), kind == PickSaveOut});
}

void Picked(int kind, const LC_Game *row, const std::string &path) {
  std::fprintf(stderr, "qzport: launcher: picked %s\n", path.c_str());
  if (kind == PickRom) {
    ImportRom(path);
    return;
  }
  // The list may have been reloaded while the picker was open; if the row is gone, the choice is
  // dropped. A ROM needs no row and is handled above.
  Game *g = Find(row);
  if (!g) return;
  if (kind == PickSaveIn) ImportSave(*g, path);
  else if (kind == PickSaveOut) ExportSave(*g, path);
  else if (kind == PickArtwork) SetArtwork(*g, path);
}

// Wants a dot, three letters and at least one character before them, in either case: "a.VHX"
// passes (5 characters, dot at index 1), ".vhx" with its 4 does not.
bool DropIsRom(const std::string &p) {
  if (p.size() <= 4 || p[p.size() - 4] != '.') return false;
  std::string e = p.substr(p.size() - 3);
  // The cast matters for bytes above 127, since tolower is undefined for negative values.
  for (char &c : e) c = (char)std::tolower((unsigned char)c);
  return e == "vhx";
}

// Pushes five style variables, seven colours and a font; PopDialogStyle has the same counts
// written out, so the two change together.
void PushDialogStyle() {
  const float s = S();
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 16 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(22 * s, 20 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 10 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(14 * s, 8 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10 * s, 10 * s));
  ImGui::PushStyleColor(ImGuiCol_PopupBg, ImVec4(0.12f, 0.12f, 0.14f, 0.99f));
  ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(1, 1, 1, 0.08f));
  ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(1, 1, 1, 0.10f));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1, 1, 1, 0.16f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1, 1, 1, 0.22f));
  ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ImVec4(0.24f, 0.55f, 1, 1));
  ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(1, 1, 1, 0.08f));
  PushFontAt(sFont, 15 * sK);
}

void PopDialogStyle() {
  PopFontAt();
  ImGui::PopStyleColor(7);
  ImGui::PopStyleVar(5);
}

bool DialogButton(const char *label, bool primary, bool destructive, float width) {
  if (primary) {
    const ImVec4 c = destructive ? ImVec4(0.92f, 0.26f, 0.22f, 1) : ImVec4(0.24f, 0.55f, 1, 1);
    ImGui::PushStyleColor(ImGuiCol_Button, c);
    // Hover is 10% brighter and may pass 1 (red 0.92 gives 1.012); ImGui limits it when it packs
    // the colour.
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(c.x * 1.1f, c.y * 1.1f, c.z * 1.1f, 1));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(c.x * 0.9f, c.y * 0.9f, c.z * 0.9f, 1));
  }
  const bool pressed = ImGui::Button(label, ImVec2(width, 0));
  if (primary) ImGui::PopStyleColor(3);
  return pressed;
}

namespace {
const ImGuiWindowFlags kModal = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove;

void BusyPopup(ImVec2 centre, float s) {
  ImGui::OpenPopup("##busy");
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(340 * s, 0));
  if (!ImGui::BeginPopupModal("##busy", nullptr, kModal)) return;
  std::string text;
  const float f = sBusy.progress ? sBusy.progress(&text) : 0;
  // A progress function that leaves the text empty keeps the last label on screen.
  if (!text.empty()) sBusy.label = text;
  PushFontAt(sBold, 17 * sK);
  ImGui::TextUnformatted(sBusy.label.c_str());
  PopFontAt();
  ImGui::ProgressBar(std::clamp(f, 0.0f, 1.0f), ImVec2(-1, 8 * s), "");
  ImGui::EndPopup();
}

void AskPopup(ImVec2 centre, float s, float vw) {
  if (!sAskOpened) {
    ImGui::OpenPopup("##ask");
    sAskOpened = true;
  }
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // At most 420 scaled pixels, less in a narrow window: a width of 400 at scale 1 gives 360.
  ImGui::SetNextWindowSize(ImVec2(std::min(vw - 40, 420 * s), 0));
  if (!ImGui::BeginPopupModal("##ask", nullptr, kModal)) {
    // Closed from outside (it can't be, being modal): open it again.
    sAskOpened = false;
    return;
  }
  Ask &a = sAsks.front();
  PushFontAt(sBold, 18 * sK);
  ImGui::TextWrapped("%s", a.title.c_str());
  PopFontAt();
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.8f, 0.8f, 0.84f, 1));
  ImGui::TextWrapped("%s", a.text.c_str());
  ImGui::PopStyleColor();
  ImGui::Dummy(ImVec2(1, 4 * s));
  // -1: no answer yet; 0: Cancel or a note's OK; 1: confirmed, the one value that runs the action.
  int answer = -1;
  if (a.okOnly) {
    if (DialogButton("OK", true, false, -1) || Pressed(ImGuiKey_Enter) || Pressed(ImGuiKey_KeyPadEnter) ||
        sTestAlert == 0 || sTestAlert == 1)
      answer = 0;
  } else {
    // Half the row less the item spacing of PushDialogStyle: at scale 1, 420 less twice 22 of
    // padding is 376, so each button gets 183.
    const float w = (ImGui::GetContentRegionAvail().x - 10 * s) / 2;
    if (DialogButton("Cancel", false, false, w) || Pressed(ImGuiKey_Escape) || sTestAlert == 0) answer = 0;
    ImGui::SameLine();
    if (DialogButton(a.confirm.c_str(), true, a.destructive, w) || sTestAlert == 1) answer = 1;
  }
  if (answer >= 0) {
    // Copied before the erase, which destroys the entry that `a` refers to, and called after
    // EndPopup, because an action may itself queue a note in sAsks.
    std::function<void()> action;
    if (answer == 1) action = a.action;
    sTestAlert = -1;
    ImGui::CloseCurrentPopup();
    sAsks.erase(sAsks.begin());
    sAskOpened = false;
    ImGui::EndPopup();
    if (action) action();
    return;
  }
  ImGui::EndPopup();
}

void BackupsPopup(ImVec2 centre, float s, ImVec2 vs) {
  ImGui::OpenPopup("##backups");
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(std::min(vs.x - 40, 520 * s), std::min(vs.y - 60, 480 * s)));
  if (!ImGui::BeginPopupModal("##backups", nullptr, kModal)) return;
  PushFontAt(sBold, 20 * sK);
  ImGui::TextUnformatted("Backups");
  PopFontAt();
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.65f, 0.65f, 0.7f, 1));
  ImGui::TextWrapped("A copy before every import, restore or removal (the last 20), one a day for a week, one a "
                     "week for a month, one a month for a year.");
  ImGui::PopStyleColor();
  const float h = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing() - 6 * s;
  const LC_Game *of = sBackupsOf;
  // Only recorded inside the loop and acted on after EndPopup, when the list is no longer being
  // drawn.
  int restore = -1;
  if (ImGui::BeginChild("##rows", ImVec2(0, h), true)) {
    if (sBackups.empty()) ImGui::TextDisabled("No backups yet.");
    for (size_t i = 0; i < sBackups.size(); i++) {
      ImGui::PushID((int)i);
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted(DateText(sBackups[i].time).c_str());
      ImGui::SameLine();
      ImGui::TextDisabled("%s", sBackups[i].label.c_str());
      ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 90 * s);
      if (ImGui::Button("Restore", ImVec2(90 * s, 0))) restore = (int)i;
      ImGui::PopID();
    }
  }
  // EndChild is due whatever BeginChild returned, while EndPopup goes only with a BeginPopupModal
  // that returned true.
  ImGui::EndChild();
  if (DialogButton("Done", true, false, -1) || Pressed(ImGuiKey_Escape)) {
    sBackupsOpen = false;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
  if (restore >= 0) {
    // Restore just queues a question. sBackupsOpen stays set, so the question shows first and this
    // window comes back after the answer.
    const BackupRow row = sBackups[(size_t)restore];
    Restore(of, row);
  }
}
}  // namespace

void Dialogs() {
  const float s = S();
  const ImGuiViewport *v = ImGui::GetMainViewport();
  const ImVec2 centre(v->Pos.x + v->Size.x / 2, v->Pos.y + v->Size.y / 2);
  PushDialogStyle();
  // The order is the priority: notes queued during a task wait for its end, and the backups window
  // waits for both.
  if (sBusy.thread) BusyPopup(centre, s);
  else if (!sAsks.empty()) AskPopup(centre, s, v->Size.x);
  else if (sBackupsOpen) BackupsPopup(centre, s, v->Size);
  PopDialogStyle();
  ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  // A drop waits while a task runs, since ImportRom starts one itself; the path is cleared first
  // so that it is handled once.
  if (!sDropped.empty() && !sBusy.thread) {
    const std::string path = sDropped;
    sDropped.clear();
    std::fprintf(stderr, "qzport: launcher: dropped %s\n", path.c_str());
    if (DropIsRom(path)) ImportRom(path);
    else Note("Add Game", "Only a Qorvant VQH ROM (.vhx) can be dropped here.");
  }
  if (sDialog.IsOpen()) {
    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    const bool chosen = sDialog.Draw();
    // Either a choice or a cancel ends the pick; only a choice goes on to Picked.
    if (chosen || !sDialog.IsOpen()) {
      const int kind = sPick;
      sPick = PickNone;
      if (chosen) Picked(kind, sPickFor, sDialog.Chosen().string());
    }
  }
}

}  // namespace lui
