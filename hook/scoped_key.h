// Owns a registry key opened through the platform layer and closes it on every way out.
#pragma once

#include <utility>

#include "platform.h"

namespace vorlix::hook {

class ScopedKey {
 public:
  explicit ScopedKey(platform::RegistryKey key) : key_(key) {}
  ~ScopedKey() {
    if (key_ != nullptr) platform::CloseKey(key_);
  }
  ScopedKey(ScopedKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  ScopedKey& operator=(ScopedKey&&) = delete;

  platform::RegistryKey get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  platform::RegistryKey key_;
};

}  // namespace vorlix::hook
