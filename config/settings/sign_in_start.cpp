#include "sign_in_start.h"

#include <vector>

#include "mfc_generic_exception.h"
#include "resource.h"
#include "unique_handle.h"

namespace sign_in_start {

namespace {

// A path function that answers the buffer length it needs when the one it got is too short
// (GetFullPathNameW, GetLongPathNameW); empty when it fails.
template <typename PathCall>
std::wstring AskForPath(PathCall call) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = call(path.data(), static_cast<DWORD>(path.size()));
  if (length >= path.size()) {
    path.resize(length);
    length = call(path.data(), static_cast<DWORD>(path.size()));
  }
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  return path;
}

// Paths compared as the file system sees them: made absolute, and short names made long, so that
// the installer's spelling and ours of one folder count as the same.
std::wstring Normalized(const std::wstring& path) {
  const std::wstring full = AskForPath(
      [&path](wchar_t* buffer, DWORD size) { return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
  if (full.empty()) return path;
  const std::wstring longer =
      AskForPath([&full](wchar_t* buffer, DWORD size) { return ::GetLongPathNameW(full.c_str(), buffer, size); });
  return longer.empty() ? full : longer;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  const std::wstring left = Normalized(a);
  const std::wstring right = Normalized(b);
  return ::CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

// The string data of the Run value; nothing when it is missing or not a REG_SZ.
bool ReadRunValue(std::wstring& text) {
  vorlix::win::UniqueKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return false;
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (::RegQueryValueExW(key.get(), kRunValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) {
    return false;
  }
  std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
  DWORD read = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
  if (::RegQueryValueExW(key.get(), kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &read) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  // The data need not end in a terminator; the extra element holds one either way.
  text.assign(data.data());
  return true;
}

}  // namespace

std::wstring CommandFor(const std::wstring& service) { return L"\"" + service + L"\""; }

bool IsOn(const std::wstring& service) {
  std::wstring command;
  if (!ReadRunValue(command)) return false;
  // Windows runs an unquoted path as well; anything after the path (an argument) is not the
  // plain start the installer writes.
  std::wstring path = command;
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
  if (path.empty() || path.find(L'"') != std::wstring::npos) return false;
  return SamePath(path, service);
}

void Set(const std::wstring& service, bool on) {
  vorlix::win::UniqueKey key;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS) {
    throw MfcGenericException(IDS_ERR_WRITE_VALUE);
  }
  LONG status = ERROR_SUCCESS;
  if (on) {
    const std::wstring command = CommandFor(service);
    status = ::RegSetValueExW(key.get(), kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                              static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  } else {
    status = ::RegDeleteValueW(key.get(), kRunValue);
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  }
  if (status != ERROR_SUCCESS) throw MfcGenericException(IDS_ERR_WRITE_VALUE);
}

}  // namespace sign_in_start
