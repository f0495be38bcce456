#include "remote_client.hpp"

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/remote_commands.hpp"
#include "platform/x11/qt/single_instance.hpp"

namespace tavorin {

namespace {

constexpr std::string_view kJsonOption = "--json";
// Window moves wait for the window manager; an import may write a large file.
constexpr int kAnswerMilliseconds = 15000;

void printLine(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stream);
}

// Paths are the caller's: the running program has another working folder.
void makePathsAbsolute(RemoteCommand& command) {
  if (command.verb != RemoteVerb::layoutsExport && command.verb != RemoteVerb::layoutsImport &&
      command.verb != RemoteVerb::preview) {
    return;
  }
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(command.argument, ec);
  if (!ec) command.argument = absolute.string();
}

}  // namespace

bool isRemoteCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == kJsonOption) continue;
    // Any word that is not an option is taken as a command, so a mistyped one is named as such.
    return argv[i][0] != '-';
  }
  return false;
}

int runRemoteCommand(int argc, char** argv, const QString& lockPath) {
  bool json = false;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == kJsonOption) {
      json = true;
    } else {
      words.emplace_back(argv[i]);
    }
  }
  auto parsed = parseRemoteCommand(words);
  if (const auto* error = std::get_if<RemoteUsageError>(&parsed)) {
    printLine(stderr, "tavorin: " + error->message + "\nTry 'tavorin --help' for the commands.");
    return 2;
  }
  auto& command = std::get<RemoteCommand>(parsed);
  makePathsAbsolute(command);

  QCoreApplication app(argc, argv);
  const qt::SingleInstance instance(lockPath);
  const auto line =
      instance.ask(QByteArray::fromStdString(encodeRemoteRequest(command)), kAnswerMilliseconds);
  if (!line) {
    if (command.verb == RemoteVerb::settings) return -1;
    printLine(stderr, "tavorin: Tavorin is not running; start it with 'tavorin' first.");
    return 1;
  }
  const auto answer = decodeRemoteAnswer(line->toStdString());
  if (!answer) {
    printLine(stderr, "tavorin: the running Tavorin answered " + line->trimmed().toStdString());
    return 1;
  }
  if (json) {
    printLine(stdout, encodeRemoteAnswer(*answer));
  } else if (answer->status == RemoteAnswer::Status::ok) {
    if (!answer->message.empty()) printLine(stdout, answer->message);
  } else {
    printLine(stderr, "tavorin: " + answer->message);
  }
  return answer->exitCode();
}

}  // namespace tavorin
