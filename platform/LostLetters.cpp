/*
 * Collects, per file path, the letters a text file could not store and shows them all in one
 * warning message box. Add merges letters into a path already listed, Text builds one German line
 * per file, and Report shows that text and empties the list.
 */
#include "platform/LostLetters.h"

#include <algorithm>

#include "platform/UiServices.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextFile.h"

namespace velix {

std::string LostLettersText(std::string_view fileWord, const std::string& path, std::string_view lacking) {
  std::string letters;
  for (size_t i = 0; i < lacking.size();) {
    char32_t cp = 0;
    // Steps one UTF-8 sequence at a time so each letter is shown whole, separated by blanks; the
    // max with 1 keeps the loop moving even on a length of 0.
    const size_t len = std::max<size_t>(1, rtl::DecodeUtf8At(lacking, i, cp));
    if (!letters.empty()) letters += ' ';
    letters.append(lacking.substr(i, len));
    i += len;
  }
  return "Die " + std::string(fileWord) + " " + path + " kann diese Zeichen nicht aufnehmen; sie wurden als \"?\" gespeichert: " +
         letters;
}

void TLostLetters::Add(const std::string& path, std::string_view lacking) {
  if (lacking.empty()) return;
  for (TFile& f : files_)
    if (f.Path == path) {
      rtl::AddLetters(f.Lacking, lacking);
      return;
    }
  files_.push_back({path, std::string()});
  rtl::AddLetters(files_.back().Lacking, lacking);
}

void TLostLetters::Add(const rtl::TTextWriter& file) { Add(file.Target().string(), file.Lacking()); }

std::string TLostLetters::Text() const {
  std::string text;
  for (const TFile& f : files_) {
    if (!text.empty()) text += '\n';
    text += LostLettersText("Datei", f.Path, f.Lacking);
  }
  return text;
}

void TLostLetters::Report(TUiServices* ui) {
  if (!files_.empty() && ui != nullptr) ui->MessageBox(Text(), kLostLettersCaption, MB_OK | MB_ICONWARNING);
  // The list is emptied even without a ui, so those letters are then never shown.
  files_.clear();
}

void ReportLostLetters(TUiServices* ui, const std::string& path, std::string_view lacking) {
  TLostLetters lost;
  lost.Add(path, lacking);
  lost.Report(ui);
}

void ReportLostLetters(TUiServices* ui, const rtl::TTextWriter& file) {
  TLostLetters lost;
  lost.Add(file);
  lost.Report(ui);
}

}  // namespace velix
