// The three registry operations a list page needs of its subkey, behind a small interface: the
// program binds it to an open key (win32/registry_key_value_store.h), tests to an in-memory key.
#pragma once

#include <cstdint>

#include "text_compare.h"

namespace vorlix::cfg {

// REG_DWORD, under a name of our own: the system's name is a macro of <windows.h>.
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kDwordBytes = 4;

enum class EnumOutcome {
  success,
  noMoreValues,    // the index is past the last value (or the key cannot be enumerated)
  nameDoesNotFit,  // the name needs the whole buffer or more; nothing else is reported
  moreData,        // the name, its length and the type are reported, the data did not fit
};

class RegistryValueStore {
 public:
  // As RegEnumValueW: the value at index. nameChars holds the buffer's size in characters,
  // terminator included, and on success or moreData the name's length without it. type and
  // dataSize (in bytes, in and out) are filled when data is given; without data only the name is
  // asked for, so moreData cannot happen.
  virtual EnumOutcome EnumValue(std::uint32_t index, Char* name, std::uint32_t& nameChars, std::uint32_t* type,
                                std::uint8_t* data, std::uint32_t* dataSize) = 0;
  // As RegSetValueExW with REG_DWORD and four bytes; false when the value was not written.
  virtual bool SetDwordValue(const Char* name, std::uint32_t data) = 0;
  // As RegDeleteValueW; a failure changes nothing the caller could act on, so none is reported.
  virtual void DeleteValue(const Char* name) = 0;
  // Below 0, 0 or above 0, as name a is ordered before, with or after b; 0 exactly when the key
  // holds the two names as one value. The registry folds letter case across Unicode, not only A-Z,
  // so only the store can tell which stored value a list entry writes to.
  virtual int CompareValueNames(TextView a, TextView b) const = 0;

 protected:
  ~RegistryValueStore() = default;
};

}  // namespace vorlix::cfg
