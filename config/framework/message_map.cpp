#include "message_map.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
  if (entry.message != message) return false;
  const UINT base = message >= WM_REFLECT_BASE ? message - WM_REFLECT_BASE : message;
  if (base == WM_COMMAND) {
    if (entry.matchId && entry.id != LOWORD(wParam)) return false;
    return entry.code == HIWORD(wParam);
  }
  if (base == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) return false;
    if (entry.matchId && entry.id != static_cast<UINT>(header->idFrom)) return false;
    return entry.code == header->code;
  }
  return true;
}

}  // namespace

bool DispatchMessageMap(std::span<const MessageMapEntry> map, CWnd& self, UINT message, WPARAM wParam,
                        LPARAM lParam, LRESULT& result) {
  for (const MessageMapEntry& entry : map) {
    if (Matches(entry, message, wParam, lParam)) return entry.invoke(self, wParam, lParam, result);
  }
  return false;
}
