#pragma once
// The list of recently used program files (most recent first) and the menu entries built from
// it, plus its side file with lines "LAST AWL FILE n=path".
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velix::plc::editor {

struct HistoryMenuItem {
  std::string caption;  // "-" for the separator
  int index = -1;       // entry index; -1 for the separator
};

class THistoryList {
 public:
  // Called after every change of the entries or of the filter, so that the menus built from
  // the list are built anew at once, whoever changed it.
  void SetOnChange(std::function<void()> handler) { OnChange = std::move(handler); }

  // Path inserted on top; an equal later entry (case-sensitive) and entries beyond the
  // maximum count are dropped.
  void Add(const std::string& path);
  // Appended when there is room; the new index, else -1.
  int Append(const std::string& path);
  void RemoveMissingFiles();
  void SetFilter(const std::string& text);
  const std::string& GetFilter() const { return Filter; }
  void SetMaxCount(int n) { MaxCount = n; }
  int GetMaxCount() const { return MaxCount; }
  void SetEnabled(bool flag) { Enabled = flag; }
  bool IsEnabled() const { return Enabled; }
  int Count() const { return static_cast<int>(Entries.size()); }
  const std::string& Get(int index) const { return Entries.at(static_cast<size_t>(index)); }

  // Items placed in the menu above the anchor item, top to bottom: a separator when the list
  // has entries, then the shown entries with the most recent on top carrying the highest number.
  std::vector<HistoryMenuItem> InlineMenuPlan() const;
  // Items of the drop-down menu: the shown entries, most recent first, numbered from 1.
  std::vector<HistoryMenuItem> PopupPlan() const;

  // Reads "LAST AWL FILE 0" .. maximum count - 1 (names ignoring case), then drops entries
  // whose files are missing. A missing or unreadable file leaves the list empty.
  void LoadFromFile(const std::string& path);
  // False when the file cannot be written.
  bool SaveToFile(const std::string& path) const;
  std::string FileText() const;

 private:
  std::vector<int> ShownIndices() const;
  void Changed() const;
  std::function<void()> OnChange;
  std::vector<std::string> Entries;
  std::string Filter;
  int MaxCount = 10;
  bool Enabled = true;
};

}  // namespace velix::plc::editor
