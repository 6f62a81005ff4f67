#include "command_line.h"

#include <cwctype>
#include <optional>
#include <string_view>

namespace vorlix::service {
namespace {

constexpr std::wstring_view kRestoreSwitch = L"/restore";
constexpr std::wstring_view kStopSwitch = L"/stop";
constexpr std::wstring_view kReleaseSwitch = L"/release";
constexpr std::wstring_view kCompanionSwitch = L"/companion";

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

// "/companion <pid>" with a decimal, non-zero process id and nothing after it.
std::optional<unsigned long> CompanionParent(std::wstring_view argument) {
  if (argument.size() <= kCompanionSwitch.size() ||
      !EqualsIgnoringAsciiCase(argument.substr(0, kCompanionSwitch.size()), kCompanionSwitch) ||
      !std::iswspace(argument[kCompanionSwitch.size()])) {
    return std::nullopt;
  }
  const std::wstring_view digits = Trimmed(argument.substr(kCompanionSwitch.size()));
  constexpr unsigned long long kLargestProcessId = 0xFFFFFFFFull;
  unsigned long long id = 0;
  for (const wchar_t c : digits) {
    if (c < L'0' || c > L'9') return std::nullopt;
    id = id * 10 + static_cast<unsigned long long>(c - L'0');
    if (id > kLargestProcessId) return std::nullopt;
  }
  if (id == 0) return std::nullopt;
  return static_cast<unsigned long>(id);
}

}  // namespace

Command ParseCommandLine(const wchar_t* tail) {
  const std::wstring_view argument = Trimmed(tail ? std::wstring_view(tail) : std::wstring_view());
  if (argument.empty()) return {Mode::kRunService};
  if (EqualsIgnoringAsciiCase(argument, kRestoreSwitch)) return {Mode::kRestoreDefaults};
  if (EqualsIgnoringAsciiCase(argument, kStopSwitch)) return {Mode::kStopService};
  if (EqualsIgnoringAsciiCase(argument, kReleaseSwitch)) return {Mode::kReleaseFolder};
  if (const std::optional<unsigned long> parent = CompanionParent(argument)) return {Mode::kRunCompanion, *parent};
  // Anything else is refused rather than guessed at: a mistyped switch must not start the hook.
  return {Mode::kInvalid};
}

}  // namespace vorlix::service
