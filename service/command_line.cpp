#include "command_line.h"

#include <cwctype>
#include <string_view>

namespace vorlix::service {
namespace {

constexpr std::wstring_view kRestoreSwitch = L"/restore";
constexpr std::wstring_view kStopSwitch = L"/stop";

std::wstring_view Trimmed(std::wstring_view text) {
  while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

}  // namespace

Mode ParseCommandLine(const wchar_t* tail) {
  const std::wstring_view argument = Trimmed(tail ? std::wstring_view(tail) : std::wstring_view());
  if (argument.empty()) return Mode::kRunService;
  if (EqualsIgnoringAsciiCase(argument, kRestoreSwitch)) return Mode::kRestoreDefaults;
  if (EqualsIgnoringAsciiCase(argument, kStopSwitch)) return Mode::kStopService;
  // Anything else is refused rather than guessed at: a mistyped switch must not start the hook.
  return Mode::kInvalid;
}

}  // namespace vorlix::service
