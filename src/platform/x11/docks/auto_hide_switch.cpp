#include "platform/x11/docks/auto_hide_switch.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/file_io.hpp"

namespace tavorin::x11 {

namespace {

struct Saved {
  DockRawValue original;
  DockRawValue written;
};

using Json = nlohmann::json;

Json toJson(const DockRawValue& value) {
  return value ? Json(*value) : Json(nullptr);
}

std::optional<DockRawValue> fromJson(const Json& value) {
  if (value.is_null()) return DockRawValue();
  if (value.is_string()) return DockRawValue(value.get<std::string>());
  return std::nullopt;
}

// The saved values, keyed by adapter and target. A damaged file counts as empty.
Json loadAll(const std::filesystem::path& file) {
  const auto text = readFile(file);
  if (!text) return Json::object();
  Json all = Json::parse(*text, nullptr, false);
  return all.is_object() ? all : Json::object();
}

void storeAll(const std::filesystem::path& file, const Json& all) {
  std::error_code ec;
  if (all.empty()) {
    std::filesystem::remove(file, ec);
    return;
  }
  std::filesystem::create_directories(file.parent_path(), ec);
  writeFileAtomically(file, all.dump(2) + "\n");
}

std::optional<Saved> savedOf(const Json& all, const std::string& key) {
  const auto it = all.find(key);
  if (it == all.end() || !it->is_object()) return std::nullopt;
  const auto original = fromJson(it->value("original", Json()));
  const auto written = fromJson(it->value("written", Json()));
  if (!original || !written) return std::nullopt;
  return Saved{*original, *written};
}

}  // namespace

bool AutoHideSwitch::isOn() {
  for (const std::string& target : adapter_.targets()) {
    if (auto value = adapter_.read(target); value && adapter_.means(*value)) return true;
  }
  return false;
}

bool AutoHideSwitch::set(bool on) {
  const std::vector<std::string> targets = adapter_.targets();
  if (targets.empty()) return false;
  Json all = loadAll(backupFile_);
  bool stored = true;
  bool changed = false;
  for (const std::string& target : targets) {
    const std::string key = adapter_.name() + "\n" + target;
    const auto current = adapter_.read(target);
    if (!current) {
      stored = false;
      continue;
    }
    std::optional<Saved> saved = savedOf(all, key);
    if (saved && adapter_.means(saved->original) == on) {
      // Back to the user's own meaning: as it was, unless they edited it meanwhile; then their
      // edits stay and only the hiding is switched back.
      DockRawValue next = saved->original;
      if (saved->written != *current) next = adapter_.switched(*current, on);
      if (saved->written != *current && adapter_.means(*current) == on) next = *current;
      if (next != *current) {
        stored = adapter_.write(target, next) && stored;
        changed = true;
      }
      all.erase(key);
      continue;
    }
    // Changed by the user since it was written: what they have now is what to give back.
    if (saved && saved->written != *current) saved.reset();
    if (!saved) all.erase(key);
    if (adapter_.means(*current) == on) continue;
    const DockRawValue next = adapter_.switched(*current, on);
    // Saved before the change, so that a crash right after it can still give it back.
    all[key] = {{"original", toJson(saved ? saved->original : *current)},
                {"written", toJson(next)}};
    storeAll(backupFile_, all);
    if (!adapter_.write(target, next)) {
      stored = false;
      all.erase(key);
    }
    changed = true;
  }
  storeAll(backupFile_, all);
  if (changed) adapter_.reload();
  return stored;
}

}  // namespace tavorin::x11
