/*
 * Maps message-box flag bits to their buttons and German labels, and implements two TUiServices
 * policies: a scripted one that answers from a queue and records every call, and an unattended one
 * that writes each box to a stream and answers with its default button.
 */
#include "platform/UiServices.h"

namespace velix {

std::vector<int> MessageBoxButtons(unsigned flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

int DefaultMessageBoxButton(unsigned flags) {
  const std::vector<int> buttons = MessageBoxButtons(flags);
  // The default-button bits sit in the third hex digit, so MB_DEFBUTTON2 (0x100) gives index 1 and
  // an MB_YESNO box answers IDNO; an index past the box's buttons falls back to the first button.
  const std::size_t index = (flags & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

const char* ButtonName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Abbrechen";
    case IDABORT: return "Abbrechen";
    case IDRETRY: return "Wiederholen";
    case IDIGNORE: return "Ignorieren";
    case IDYES: return "Ja";
    case IDNO: return "Nein";
    default: return "?";
  }
}

int TScriptedUiServices::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  // The default is computed even when an answer is queued; a queued id is returned as it is,
  // whether or not the box has that button.
  int answer = DefaultMessageBoxButton(flags);
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  boxes_.push_back({text, caption, flags, answer, busyDepth_});
  return answer;
}

void TScriptedUiServices::ProgressStart(const std::string& text, int total) {
  progress_.push_back("start " + text + " " + std::to_string(total));
}

void TScriptedUiServices::ProgressStep(int done) { progress_.push_back("step " + std::to_string(done)); }

void TScriptedUiServices::ProgressEnd() { progress_.push_back("end"); }

void TScriptedUiServices::BeginBusy() {
  ++busyDepth_;
  busyLog_.push_back("busy");
}

void TScriptedUiServices::EndBusy() {
  --busyDepth_;
  busyLog_.push_back("idle");
}

int TUnattendedUiServices::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  const int answer = DefaultMessageBoxButton(flags);
  log_ << caption << ": " << text << " [-> " << ButtonName(answer) << "]\n";
  log_.flush();
  return answer;
}

}  // namespace velix
