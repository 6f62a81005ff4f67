// A key under HKEY_CURRENT_USER that one test owns: deleted with everything below it before the
// test (a run that crashed may have left it behind) and again after it.
#pragma once

#include <windows.h>

#include <vector>

#include "unique_handle.h"

namespace vorlix::test {

class ScratchRegistryKey {
 public:
  explicit ScratchRegistryKey(const wchar_t* path) : path_(path) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_);
    ::RegCreateKeyExW(HKEY_CURRENT_USER, path_, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key_.put(), nullptr);
  }
  ~ScratchRegistryKey() {
    key_.reset();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_);
  }
  ScratchRegistryKey(const ScratchRegistryKey&) = delete;
  ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

  HKEY get() const { return key_.get(); }
  explicit operator bool() const { return static_cast<bool>(key_); }
  // RegSetValueExW's status.
  LONG Set(const wchar_t* name, DWORD type, const std::vector<BYTE>& data) const {
    return ::RegSetValueExW(key_.get(), name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  }

 private:
  const wchar_t* path_;
  win::UniqueKey key_;
};

}  // namespace vorlix::test
