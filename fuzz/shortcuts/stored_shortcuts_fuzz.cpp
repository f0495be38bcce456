// Random bytes as each stored form of a shortcut: reading never crashes, and whatever reads is
// stored and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "cutpaste/cut_paste_shortcut.hpp"
#include "pointer/core/pointer_shortcut.hpp"
#include "tiling/core/templates.hpp"
#include "tiling/kit/key_combos.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto cut = tavorin::CutPasteShortcut::decode(std::span(data, size))) {
    const auto again = tavorin::CutPasteShortcut::decode(cut->encoded());
    if (!again || !(*again == *cut)) __builtin_trap();
  }

  if (const auto pointer = tavorin::PointerShortcut::fromStorage(text)) {
    const auto again = tavorin::PointerShortcut::fromStorage(pointer->storageString());
    if (!again || !(*again == *pointer)) __builtin_trap();
  }

  // Zone shortcuts as the window layout settings keep them: zone number keys to key combos.
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_object()) {
    for (const auto& [key, value] : json.items())
      (void)tavorin::zoneNumber(key);
    try {
      const auto zones = json.get<std::map<std::string, tavorin::KeyCombo>>();
      const nlohmann::json stored = zones;
      if (stored.get<std::map<std::string, tavorin::KeyCombo>>() != zones) __builtin_trap();
    } catch (const std::exception&) {
      // not a zone shortcut map
    }
  }
  return 0;
}
