#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavorin {

// Commands a script sends to the running program ("tavorin zone 2", "tavorin layout next"), each
// doing what the matching hot key, menu line or setting does.
enum class RemoteVerb {
  zone,
  move,
  extend,
  arrange,
  layoutNext,
  layoutList,
  layoutSet,
  layoutsExport,
  layoutsImport,
  locate,
  preview,
  features,
  feature,
  settings,
  quit,
};

enum class RemoteDirection { left, right, up, down };

// The features a command can switch, by the names a user types.
enum class RemoteFeature { windowLayout, cutPaste, pointerLocator, smartDock, folderPreview };

struct RemoteCommand {
  RemoteVerb verb = RemoteVerb::features;
  // `zone`: the zone number, 1-based.
  int zone = 0;
  RemoteDirection direction = RemoteDirection::left;
  // `layout set`: the layout's name or id; `layouts export|import`: the file; `preview`: the
  // folder; `settings`: the pane (empty for the last one shown).
  std::string argument;
  // `layout set --screen N`: 1-based, in the desktop's screen order.
  std::optional<int> screen;
  RemoteFeature feature = RemoteFeature::windowLayout;
  bool on = false;

  bool operator==(const RemoteCommand&) const = default;
};

// What was wrong with the words of a command line, for the user.
struct RemoteUsageError {
  std::string message;
};

// Reads the words after the program name ("zone", "2"). Paths stay as typed; the caller makes
// them absolute, since the running program has another working folder.
std::variant<RemoteCommand, RemoteUsageError> parseRemoteCommand(
    std::span<const std::string> words);

// Whether `word` starts a command (rather than being an option of the program).
bool isRemoteCommandWord(std::string_view word);

// The words of the command line again, for the request.
std::vector<std::string> remoteCommandWords(const RemoteCommand& command);

// The stable names of features and panes as typed and printed.
std::string_view remoteFeatureName(RemoteFeature feature);
std::string_view remoteDirectionName(RemoteDirection direction);

// The command list of `tavorin --help`.
extern const std::string_view remoteCommandsHelp;

// One request on the program's socket: a single line of JSON with the command's words. Lines
// longer than this are refused unread.
constexpr std::size_t maxRemoteRequestBytes = 64 * 1024;

std::string encodeRemoteRequest(const RemoteCommand& command);
// The command of a request line, or the reason it is not one. Never trusts its input.
std::variant<RemoteCommand, RemoteUsageError> decodeRemoteRequest(std::string_view line);
// Whether a line on the socket is a command request (the older requests of a second start are
// plain words).
bool isRemoteRequest(std::string_view line);

// The program's answer: whether the command did what it says, a message for a person, and
// details for a script (`--json`).
struct RemoteAnswer {
  enum class Status { ok, failed, usage };
  Status status = Status::ok;
  std::string message;
  nlohmann::json data = nlohmann::json::object();

  static RemoteAnswer success(std::string message, nlohmann::json data = nlohmann::json::object());
  static RemoteAnswer failure(std::string message);
  static RemoteAnswer usage(std::string message);

  // The exit status of the command line: 0 done, 1 failed, 2 wrong usage.
  int exitCode() const;
};

// One line of JSON (newline included).
std::string encodeRemoteAnswer(const RemoteAnswer& answer);
// The answer of a line, or nothing when the line is not one.
std::optional<RemoteAnswer> decodeRemoteAnswer(std::string_view line);

}  // namespace tavorin
