// Random bytes as a preference file: opening, every typed read and a write never crash or
// block, and a write keeps every value the file held.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "preference_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavorin::fuzzing::PreferenceFile file(bytes);
  auto store = file.open();

  std::vector<std::string> keys{"fuzz.written"};
  const auto document = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  if (document.is_object()) {
    for (const auto& [key, value] : document.items())
      keys.push_back(key);
  }
  for (const auto& key : keys) {
    (void)store->getBool(key);
    (void)store->getInt(key);
    (void)store->getDouble(key);
    (void)store->getString(key);
    (void)store->getStringList(key);
    (void)store->getBytes(key);
  }

  std::vector<std::optional<tavorin::PreferenceValue>> before;
  for (const auto& key : keys)
    before.push_back(store->value(key));
  store->setBool("fuzz.written", true);
  auto reopened = file.open();
  if (reopened->getBool("fuzz.written") != true) __builtin_trap();
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keys[i] != "fuzz.written" && reopened->value(keys[i]) != before[i]) __builtin_trap();
  }
  return 0;
}
