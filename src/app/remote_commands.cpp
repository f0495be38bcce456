#include "app/remote_commands.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace tavorin {

namespace {

// A request is a short list of short words; anything beyond these is not one.
constexpr std::size_t kMaxWords = 16;
constexpr std::size_t kMaxWordBytes = 4096;
constexpr int kMaxNesting = 4;

struct Named {
  std::string_view name;
  int value;
};

constexpr std::array<Named, 4> kDirections{{
    {"left", static_cast<int>(RemoteDirection::left)},
    {"right", static_cast<int>(RemoteDirection::right)},
    {"up", static_cast<int>(RemoteDirection::up)},
    {"down", static_cast<int>(RemoteDirection::down)},
}};

// The first name of each feature is the one printed; the others are accepted too (the settings
// panes' names among them).
constexpr std::array<Named, 10> kFeatures{{
    {"window-layout", static_cast<int>(RemoteFeature::windowLayout)},
    {"cut-paste", static_cast<int>(RemoteFeature::cutPaste)},
    {"pointer-locator", static_cast<int>(RemoteFeature::pointerLocator)},
    {"smart-dock", static_cast<int>(RemoteFeature::smartDock)},
    {"folder-preview", static_cast<int>(RemoteFeature::folderPreview)},
    {"tiling", static_cast<int>(RemoteFeature::windowLayout)},
    {"cutpaste", static_cast<int>(RemoteFeature::cutPaste)},
    {"pointer", static_cast<int>(RemoteFeature::pointerLocator)},
    {"smartdock", static_cast<int>(RemoteFeature::smartDock)},
    {"folderpreview", static_cast<int>(RemoteFeature::folderPreview)},
}};

constexpr std::array<std::string_view, 7> kPanes{"general", "cutpaste",  "folderpreview", "tiling",
                                                 "pointer", "smartdock", "permissions"};

template <std::size_t N>
std::optional<int> lookUp(const std::array<Named, N>& table, std::string_view name) {
  for (const auto& entry : table) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

std::optional<int> positiveNumber(std::string_view word) {
  int value = 0;
  const auto* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc{} || stop != end || value < 1 || value > 999) return std::nullopt;
  return value;
}

RemoteUsageError usage(std::string message) {
  return RemoteUsageError{std::move(message)};
}

// Reads the words one at a time and says what was missing or left over.
class Words {
 public:
  explicit Words(std::span<const std::string> words) : words_(words) {}

  std::optional<std::string_view> next() {
    if (index_ >= words_.size()) return std::nullopt;
    return words_[index_++];
  }
  bool done() const { return index_ >= words_.size(); }
  std::string_view rest() const { return done() ? std::string_view{} : words_[index_]; }

 private:
  std::span<const std::string> words_;
  std::size_t index_ = 0;
};

using Parsed = std::variant<RemoteCommand, RemoteUsageError>;

Parsed finish(Words& words, RemoteCommand command) {
  if (!words.done()) return usage("unexpected \"" + std::string(words.rest()) + "\"");
  return command;
}

Parsed parseDirection(Words& words, RemoteCommand command, std::string_view verb) {
  const auto word = words.next();
  const auto direction = word ? lookUp(kDirections, *word) : std::nullopt;
  if (!direction) return usage(std::string(verb) + " needs a direction: left, right, up or down");
  command.direction = static_cast<RemoteDirection>(*direction);
  return finish(words, std::move(command));
}

Parsed parseLayout(Words& words) {
  RemoteCommand command;
  const auto what = words.next();
  if (what == "next") {
    command.verb = RemoteVerb::layoutNext;
    return finish(words, command);
  }
  if (what == "list") {
    command.verb = RemoteVerb::layoutList;
    return finish(words, command);
  }
  if (what != "set") return usage("layout needs next, list or set NAME|ID [--screen N]");
  command.verb = RemoteVerb::layoutSet;
  while (const auto word = words.next()) {
    if (*word == "--screen") {
      const auto number = words.next();
      const auto screen = number ? positiveNumber(*number) : std::nullopt;
      if (!screen) return usage("--screen needs a screen number from 1");
      command.screen = *screen;
    } else if (command.argument.empty() && !word->empty()) {
      command.argument = *word;
    } else {
      return usage("unexpected \"" + std::string(*word) + "\"");
    }
  }
  if (command.argument.empty()) return usage("layout set needs a layout's name or id");
  return command;
}

Parsed parseOneArgument(Words& words, RemoteCommand command, std::string_view what) {
  const auto word = words.next();
  if (!word || word->empty()) return usage(std::string(what));
  command.argument = *word;
  return finish(words, std::move(command));
}

}  // namespace

const std::string_view remoteCommandsHelp =
    "Commands to the running Tavorin (add --json for answers a script can read):\n"
    "  zone N                      move the focused window into zone N of its layout\n"
    "  move left|right|up|down     move the focused window to the next zone\n"
    "  extend left|right|up|down   grow the focused window over the next zone\n"
    "  arrange                     arrange the windows of the screen into its zones\n"
    "  layout next                 switch the screen to its next layout\n"
    "  layout list                 list the layouts and the screens using them\n"
    "  layout set NAME|ID [--screen N]  give a screen a layout\n"
    "  layouts export FILE         save layouts, zone shortcuts and settings to FILE\n"
    "  layouts import FILE         read such a file (or Tiling Shell layouts) back\n"
    "  locate                      show the Pointer Locator now\n"
    "  preview FOLDER              show FOLDER in the folder previewer\n"
    "  features                    each feature's switch and state\n"
    "  feature NAME on|off         switch window-layout, cut-paste, pointer-locator,\n"
    "                              smart-dock or folder-preview\n"
    "  settings [PANE]             open the settings (general, tiling, cutpaste, pointer,\n"
    "                              smartdock, folderpreview, permissions)\n"
    "  quit                        quit Tavorin\n";

bool isRemoteCommandWord(std::string_view word) {
  static constexpr std::array<std::string_view, 12> verbs{
      "zone",   "move",    "extend",   "arrange", "layout",   "layouts",
      "locate", "preview", "features", "feature", "settings", "quit"};
  return std::find(verbs.begin(), verbs.end(), word) != verbs.end();
}

std::variant<RemoteCommand, RemoteUsageError> parseRemoteCommand(std::span<const std::string> all) {
  if (all.size() > kMaxWords) return usage("too many words");
  for (const auto& word : all) {
    if (word.size() > kMaxWordBytes) return usage("a word is too long");
  }
  Words words(all);
  const auto verb = words.next();
  if (!verb) return usage("no command given");
  RemoteCommand command;
  if (*verb == "zone") {
    command.verb = RemoteVerb::zone;
    const auto word = words.next();
    const auto number = word ? positiveNumber(*word) : std::nullopt;
    if (!number) return usage("zone needs a zone number from 1");
    command.zone = *number;
    return finish(words, command);
  }
  if (*verb == "move" || *verb == "extend") {
    command.verb = *verb == "move" ? RemoteVerb::move : RemoteVerb::extend;
    return parseDirection(words, command, *verb);
  }
  if (*verb == "arrange") {
    command.verb = RemoteVerb::arrange;
    return finish(words, command);
  }
  if (*verb == "layout") return parseLayout(words);
  if (*verb == "layouts") {
    const auto what = words.next();
    if (what != "export" && what != "import")
      return usage("layouts needs export FILE or import FILE");
    command.verb = what == "export" ? RemoteVerb::layoutsExport : RemoteVerb::layoutsImport;
    return parseOneArgument(words, command, "layouts " + std::string(*what) + " needs a file");
  }
  if (*verb == "locate") {
    command.verb = RemoteVerb::locate;
    return finish(words, command);
  }
  if (*verb == "preview") {
    command.verb = RemoteVerb::preview;
    return parseOneArgument(words, command, "preview needs a folder");
  }
  if (*verb == "features") {
    command.verb = RemoteVerb::features;
    return finish(words, command);
  }
  if (*verb == "feature") {
    command.verb = RemoteVerb::feature;
    const auto name = words.next();
    const auto feature = name ? lookUp(kFeatures, *name) : std::nullopt;
    if (!feature) {
      return usage(
          "feature needs a name: window-layout, cut-paste, pointer-locator, smart-dock or "
          "folder-preview");
    }
    command.feature = static_cast<RemoteFeature>(*feature);
    const auto state = words.next();
    if (state != "on" && state != "off") return usage("feature NAME needs on or off");
    command.on = state == "on";
    return finish(words, command);
  }
  if (*verb == "settings") {
    command.verb = RemoteVerb::settings;
    if (const auto pane = words.next()) {
      std::string name(*pane);
      if (const auto feature = lookUp(kFeatures, name)) {
        // A feature's name opens its pane.
        static constexpr std::array<std::string_view, 5> featurePanes{
            "tiling", "cutpaste", "pointer", "smartdock", "folderpreview"};
        name = featurePanes[static_cast<std::size_t>(*feature)];
      }
      if (std::find(kPanes.begin(), kPanes.end(), name) == kPanes.end()) {
        return usage("unknown pane \"" + std::string(*pane) + "\"");
      }
      command.argument = name;
    }
    return finish(words, command);
  }
  if (*verb == "quit") {
    command.verb = RemoteVerb::quit;
    return finish(words, command);
  }
  return usage("unknown command \"" + std::string(*verb) + "\"");
}

std::string_view remoteFeatureName(RemoteFeature feature) {
  return kFeatures[static_cast<std::size_t>(feature)].name;
}

std::string_view remoteDirectionName(RemoteDirection direction) {
  return kDirections[static_cast<std::size_t>(direction)].name;
}

std::vector<std::string> remoteCommandWords(const RemoteCommand& command) {
  auto words = [](std::initializer_list<std::string_view> list) {
    return std::vector<std::string>(list.begin(), list.end());
  };
  switch (command.verb) {
    case RemoteVerb::zone:
      return words({"zone", std::to_string(command.zone)});
    case RemoteVerb::move:
      return words({"move", remoteDirectionName(command.direction)});
    case RemoteVerb::extend:
      return words({"extend", remoteDirectionName(command.direction)});
    case RemoteVerb::arrange:
      return words({"arrange"});
    case RemoteVerb::layoutNext:
      return words({"layout", "next"});
    case RemoteVerb::layoutList:
      return words({"layout", "list"});
    case RemoteVerb::layoutSet: {
      auto result = words({"layout", "set", command.argument});
      if (command.screen) {
        result.push_back("--screen");
        result.push_back(std::to_string(*command.screen));
      }
      return result;
    }
    case RemoteVerb::layoutsExport:
      return words({"layouts", "export", command.argument});
    case RemoteVerb::layoutsImport:
      return words({"layouts", "import", command.argument});
    case RemoteVerb::locate:
      return words({"locate"});
    case RemoteVerb::preview:
      return words({"preview", command.argument});
    case RemoteVerb::features:
      return words({"features"});
    case RemoteVerb::feature:
      return words({"feature", remoteFeatureName(command.feature), command.on ? "on" : "off"});
    case RemoteVerb::settings:
      return command.argument.empty() ? words({"settings"}) : words({"settings", command.argument});
    case RemoteVerb::quit:
      return words({"quit"});
  }
  return {};
}

// Requests

namespace {

// Deeper documents are refused before they are parsed, so nothing later walks them recursively.
bool nestsAtMost(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::optional<nlohmann::json> parseLine(std::string_view line) {
  if (line.size() > maxRemoteRequestBytes || !nestsAtMost(line, kMaxNesting)) return std::nullopt;
  auto json = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

// Text that came from outside may hold bytes that are not UTF-8; the answer must stay JSON.
std::string dumped(const nlohmann::json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool isRemoteRequest(std::string_view line) {
  return !line.empty() && line.front() == '{';
}

std::string encodeRemoteRequest(const RemoteCommand& command) {
  return dumped(nlohmann::json{{"command", remoteCommandWords(command)}}) + "\n";
}

std::variant<RemoteCommand, RemoteUsageError> decodeRemoteRequest(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  const auto json = parseLine(line);
  if (!json) return usage("the request is not a command");
  const auto found = json->find("command");
  if (found == json->end() || !found->is_array() || found->size() > kMaxWords) {
    return usage("the request is not a command");
  }
  std::vector<std::string> words;
  for (const auto& word : *found) {
    if (!word.is_string()) return usage("the request is not a command");
    words.push_back(word.get<std::string>());
  }
  return parseRemoteCommand(words);
}

// Answers

RemoteAnswer RemoteAnswer::success(std::string message, nlohmann::json data) {
  return RemoteAnswer{Status::ok, std::move(message), std::move(data)};
}

RemoteAnswer RemoteAnswer::failure(std::string message) {
  return RemoteAnswer{Status::failed, std::move(message), nlohmann::json::object()};
}

RemoteAnswer RemoteAnswer::usage(std::string message) {
  return RemoteAnswer{Status::usage, std::move(message), nlohmann::json::object()};
}

int RemoteAnswer::exitCode() const {
  switch (status) {
    case Status::ok:
      return 0;
    case Status::failed:
      return 1;
    case Status::usage:
      return 2;
  }
  return 1;
}

namespace {
constexpr std::array<std::string_view, 3> kStatusNames{"ok", "failed", "usage"};
}

std::string encodeRemoteAnswer(const RemoteAnswer& answer) {
  const nlohmann::json json{
      {"status", kStatusNames[static_cast<std::size_t>(answer.status)]},
      {"message", answer.message},
      {"data", answer.data},
  };
  return dumped(json) + "\n";
}

std::optional<RemoteAnswer> decodeRemoteAnswer(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  // Answers carry lists of layouts and screens: a little deeper than requests.
  if (!nestsAtMost(line, 16)) return std::nullopt;
  auto json = nlohmann::json::parse(line, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  const auto status = json.find("status");
  const auto message = json.find("message");
  if (status == json.end() || !status->is_string() || message == json.end() ||
      !message->is_string()) {
    return std::nullopt;
  }
  const auto name = status->get<std::string>();
  const auto known = std::find(kStatusNames.begin(), kStatusNames.end(), name);
  if (known == kStatusNames.end()) return std::nullopt;
  RemoteAnswer answer;
  answer.status = static_cast<RemoteAnswer::Status>(known - kStatusNames.begin());
  answer.message = message->get<std::string>();
  if (const auto data = json.find("data"); data != json.end()) answer.data = *data;
  return answer;
}

}  // namespace tavorin
