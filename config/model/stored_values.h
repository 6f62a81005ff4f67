// Reading and writing a list page's subkey, apart from the entry type: one REG_DWORD value per
// entry, named by the entry.
#pragma once

#include <cstdint>
#include <vector>

#include "registry_value_store.h"
#include "settings_schema.h"
#include "text_compare.h"

namespace vorlix::cfg {

// Both pages read names with the hook library's buffer, so that they show every name the hook
// library acts on. A longer name is neither shown nor ever removed by the page.
inline constexpr std::uint32_t kValueNameBufferChars = schema::kRuleNameBufferChars;

struct StoredValue {
  Text name;
  std::uint32_t data;
};

// The subkey's REG_DWORD values of four bytes, in the order of enumeration. Values of another
// type or size, names that do not fit the buffer and names with a NUL inside are passed over; the
// reading goes on after them.
std::vector<StoredValue> ReadDwordValues(RegistryValueStore& key);

// One entry as it is to be written.
struct ValueToWrite {
  const Text& name;
  std::uint32_t data;
};

// What SaveToKey reports. The page turns a failure into its error message 113
// ("Could not save registry value"); the model knows nothing of the program's error type.
struct SaveResult {
  bool saved = true;
  Text failedName;  // when not saved: the value that could not be written
};

// Makes the subkey hold exactly the given values (as REG_DWORD, spelled as given) and the names too
// long to read. Every value is written first, in the given order; the first failing write ends the
// save with nothing deleted, so no value is lost. Only then are the remaining names read, all of them
// before anything is deleted (deleting shifts the indexes of the values after it): a name that the
// key holds as the same value as an entry (key.CompareValueNames) but spells otherwise is deleted and
// written again, since writing through another spelling keeps the stored one; a name that no entry
// holds is deleted. Names with a NUL inside are neither read nor written nor deleted.
SaveResult WriteDwordValues(RegistryValueStore& key, const std::vector<ValueToWrite>& values);

}  // namespace vorlix::cfg
