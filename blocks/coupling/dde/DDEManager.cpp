/*
 * Keeps a per-form list of DDE conversations addressed by their position in it.
 * FindOrAddConversation returns the index of an entry whose service and topic match with ASCII
 * letters upper-cased, or appends a new entry tied to the pool's Folder and Holding. Every other
 * call takes that index and goes through Entry. An index with no entry makes these calls do
 * nothing or report failure. Connected is changed only by the conversation's open and close
 * callbacks, so Connect and IsConnected call CheckClosed before reading it.
 */
#include "blocks/coupling/dde/DDEManager.h"

#include "blocks/coupling/CouplingState.h"

namespace velix::coupling {

namespace {

// DDE names compare with only the letters a to z turned to upper case.
std::string UpperAscii(std::string s) {
  // Only the 26 ASCII lower-case letters change, so "dde" matches "DDE", but bytes outside a to z,
  // such as UTF-8 umlauts, stay unequal across case.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

TDDEConnection::TDDEConnection(const std::string& service, const std::string& topic)
    : Service(service), Topic(topic) {
  // Capturing this holds because the pool stores each entry behind a unique_ptr, so the entry does
  // not move when the vector grows.
  Conversation.OnOpen = [this] { Connected = 1; };
  Conversation.OnClose = [this] { Connected = 0; };
}

TDDEConnection* TDDEManager::Entry(int32_t index) {
  if (index < 0 || index >= Count()) return nullptr;
  return list_[static_cast<size_t>(index)].get();
}

int32_t TDDEManager::FindOrAddConversation(const std::string& service, const std::string& topic) {
  const std::string s = UpperAscii(service), t = UpperAscii(topic);
  for (int32_t i = 0; i < Count(); ++i) {
    const TDDEConnection& c = *list_[static_cast<size_t>(i)];
    // Stored names keep their own case, so "excel"/"sheet1" finds an entry added as
    // "EXCEL"/"Sheet1" and no duplicate is appended.
    if (UpperAscii(c.Service) == s && UpperAscii(c.Topic) == t) return i;
  }
  list_.push_back(std::make_unique<TDDEConnection>(service, topic));
  list_.back()->Conversation.Folder = Folder;
  // Holding is read through this at each wait, so one set after the entry was added still applies;
  // unset, the lambda answers true.
  list_.back()->Conversation.Holding = [this] { return !Holding || Holding(); };
  return Count() - 1;
}

bool TDDEManager::BindConversation(int32_t index, const std::string& service, const std::string& topic) {
  if (TDDEConnection* c = Entry(index)) {
    c->Conversation.Folder = Folder;
    c->Conversation.SetLink(service, topic);
  }
  // Returns true even when the index has no entry.
  return true;
}

bool TDDEManager::Connect(int32_t index) {
  TDDEConnection* c = Entry(index);
  if (c == nullptr) return false;
  c->Conversation.CheckClosed();
  // An open conversation is not reopened.
  if (c->Connected == 1) return true;
  return c->Conversation.Open();
}

void TDDEManager::Disconnect(int32_t index) {
  if (TDDEConnection* c = Entry(index)) c->Conversation.Close();
}

bool TDDEManager::IsConnected(int32_t index) {
  TDDEConnection* c = Entry(index);
  if (c == nullptr) return false;
  c->Conversation.CheckClosed();  // a server that ended shows as closed at once
  return c->Connected == 1;
}

bool TDDEManager::PokeItem(int32_t index, const std::string& item, const std::string& text) {
  TDDEConnection* c = Entry(index);
  return c != nullptr && c->Conversation.Poke(item, text);
}

std::optional<std::string> TDDEManager::RequestItem(int32_t index, const std::string& item) {
  TDDEConnection* c = Entry(index);
  if (c == nullptr) return std::nullopt;
  // The timeout is read at each call, so a changed RequestTimeoutMs applies to the next request.
  return c->Conversation.Request(item, RequestTimeoutMs);
}

void TDDEManager::ClearConversations() {
  while (!list_.empty()) list_.pop_back();  // from the last entry down; each closes its conversation
}

TDDEManager& DDEManagerOf(TMainForm& form) { return CouplingState(&form).DDEManager; }

}  // namespace velix::coupling
