#include "tiling/core/template_store.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>

#include "platform/file_io.hpp"
#include "platform/system_log.hpp"
#include "platform/xdg_paths.hpp"

namespace tavorin {

namespace {

const std::filesystem::path relativeStatePath =
    std::filesystem::path("Tavorin") / "Tiling" / "state.json";

void logSaveFailure(const std::string& description) {
  SystemLog::line("TilingKit: şablonlar kaydedilemedi: " + description);
}

}  // namespace

std::filesystem::path TemplateStore::defaultURL(const ProcessInfo& process) {
  std::filesystem::path folder = xdgDataHome(process);
  if (!folder.is_absolute()) {
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
  }
  return folder / relativeStatePath;
}

TemplateStore::TemplateStore(std::optional<std::filesystem::path> url) : url_(std::move(url)) {
  if (!url_) return;
  removeStaleTemporaries(*url_);
  auto bytes = readFile(*url_);
  if (!bytes) {
    // Something is there that cannot be read: it gets the same protection as a broken file.
    std::error_code ec;
    unreadableFileOnDisk_ = std::filesystem::exists(std::filesystem::symlink_status(*url_, ec));
    return;
  }
  auto decoded = salvageTilingState(*bytes);
  if (!decoded) {
    unreadableFileOnDisk_ = true;
    return;
  }
  state_ = std::move(decoded->state);
  if (state_.templates.empty()) state_.templates = LayoutTemplate::defaults();
  if (decoded->complete) return;
  // Some entries could not be read: the original is kept as it was, and the file is written
  // again at once with what could be read, so that the loss is reported only this once.
  if (auto copy = keepCopyAside(*url_, *bytes, ".corrupt")) {
    originalKeptAs_ = std::move(*copy);
    save();
  } else {
    unreadableFileOnDisk_ = true;
  }
}

std::optional<LayoutTemplate> TemplateStore::templateWithId(const Uuid& id) const {
  for (const auto& t : state_.templates) {
    if (t.id == id) return t;
  }
  return std::nullopt;
}

LayoutTemplate TemplateStore::templateForScreen(const std::string& screenKey) const {
  if (auto it = state_.assignments.find(screenKey); it != state_.assignments.end()) {
    if (auto assigned = templateWithId(it->second)) return *assigned;
  }
  return state_.templates.front();
}

LayoutTemplate TemplateStore::nextTemplateForScreen(const std::string& screenKey) const {
  const Uuid current = templateForScreen(screenKey).id;
  const auto& list = state_.templates;
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const LayoutTemplate& t) { return t.id == current; });
  const auto position = static_cast<std::size_t>(it - list.begin());
  return list[(position + 1) % list.size()];
}

void TemplateStore::assign(const Uuid& templateId, const std::string& toScreen) {
  if (!templateWithId(templateId)) return;
  state_.assignments[toScreen] = templateId;
  save();
}

void TemplateStore::upsert(const LayoutTemplate& layout) {
  auto& list = state_.templates;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const LayoutTemplate& t) { return t.id == layout.id; });
  if (it != list.end()) {
    *it = layout;
  } else {
    list.push_back(layout);
  }
  save();
}

bool TemplateStore::deleteTemplate(const Uuid& id) {
  auto& list = state_.templates;
  auto it =
      std::find_if(list.begin(), list.end(), [&](const LayoutTemplate& t) { return t.id == id; });
  if (it == list.end() || list.size() <= 1) return false;
  list.erase(it);
  std::erase_if(state_.assignments, [&](const auto& entry) { return entry.second == id; });
  save();
  return true;
}

int TemplateStore::importTemplates(const std::vector<LayoutTemplate>& templates) {
  // The first template (in list order) with the id or the name of each imported one, found
  // through indexes so that a backup of many templates imports in linear time.
  auto& list = state_.templates;
  std::unordered_map<Uuid, std::set<std::size_t>> byId;
  std::unordered_map<std::string, std::set<std::size_t>> byName;
  for (std::size_t i = 0; i < list.size(); ++i) {
    byId[list[i].id].insert(i);
    byName[list[i].name].insert(i);
  }
  constexpr auto none = std::numeric_limits<std::size_t>::max();
  auto first = [](const auto& index, const auto& key) {
    const auto it = index.find(key);
    return it == index.end() || it->second.empty() ? none : *it->second.begin();
  };
  for (const auto& imported : templates) {
    const std::size_t position = std::min(first(byId, imported.id), first(byName, imported.name));
    if (position != none) {
      auto& existing = list[position];
      byName[existing.name].erase(position);
      const Uuid keptId = existing.id;
      existing = imported;
      existing.id = keptId;
      byName[existing.name].insert(position);
    } else {
      byId[imported.id].insert(list.size());
      byName[imported.name].insert(list.size());
      list.push_back(imported);
    }
  }
  save();
  return static_cast<int>(templates.size());
}

void TemplateStore::replaceSettings(const TilingSettings& settings) {
  state_.settings = settings;
  save();
}

void TemplateStore::updateSettings(const std::function<void(TilingSettings&)>& edit) {
  edit(state_.settings);
  save();
}

void TemplateStore::save() {
  if (!url_) return;
  std::string error;
  const auto encoded = encodeTilingState(state_, &error);
  if (!encoded) {
    logSaveFailure(error);
    return;
  }
  if (unreadableFileOnDisk_) {
    std::error_code ec;
    const bool stillThere = std::filesystem::exists(std::filesystem::symlink_status(*url_, ec));
    if (stillThere && !moveAside(*url_, ".corrupt")) {
      // Overwriting would destroy the only copy of the user's layouts.
      logSaveFailure(url_->string() + ": the unreadable file could not be moved aside");
      return;
    }
    unreadableFileOnDisk_ = false;
  }
  if (!writeFileAtomically(*url_, *encoded, &error)) logSaveFailure(error);
}

}  // namespace tavorin
