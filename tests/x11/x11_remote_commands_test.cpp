#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/remote_commands.hpp"
#include "platform/file_io.hpp"
#include "tests/apps/child_process.hpp"
#include "tiling/core/templates.hpp"
#include "tiling/kit/ax_window.hpp"
#include "tiling/kit/screen_geometry.hpp"
#include "x11_program_support.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using x11::X11Desktop;
using x11::testing::TestClient;
using x11::testing::waitUntil;

struct Ran {
  std::optional<int> exit;
  std::string output;
};

// The running tray program driven from outside by its command line, as a script would.
class X11RemoteCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto reason = x11::testing::missingDisplayReason(); !reason.empty()) {
      GTEST_SKIP() << reason;
    }
    desktop = X11Desktop::open();
    ASSERT_TRUE(desktop);
    programHome = std::make_unique<x11::testing::ProgramHome>();
    home = programHome->path;
    environment = programHome->environment();
  }
  void TearDown() override {
    program.reset();
    programHome.reset();
  }

  Ran run(std::vector<std::string> arguments) {
    const auto output = home / ("output-" + std::to_string(++runs));
    testing::ChildProcess command(TAVORIN_PROGRAM, std::move(arguments), environment,
                                  output.string());
    Ran ran{command.waitForExit(std::chrono::seconds(30)), {}};
    ran.output = readFile(output).value_or("");
    return ran;
  }
  // The answer of `tavorin --json ...`.
  std::optional<RemoteAnswer> ask(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--json");
    return decodeRemoteAnswer(run(std::move(arguments)).output);
  }
  void startProgram() {
    program = std::make_unique<testing::ChildProcess>(TAVORIN_PROGRAM, std::vector<std::string>{},
                                                      environment);
    ASSERT_TRUE(program->started());
    // It answers once its event loop runs.
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (run({"features"}).exit == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    FAIL() << "the program never answered";
  }

  std::unique_ptr<X11Desktop> desktop;
  std::unique_ptr<x11::testing::ProgramHome> programHome;
  fs::path home;
  std::map<std::string, std::string> environment;
  std::unique_ptr<testing::ChildProcess> program;
  int runs = 0;
};

TEST_F(X11RemoteCommandsTest, CommandsMoveListAndAnswerLikeTheirHotKeysAndMenuLines) {
  // Nothing runs yet: a clear failure, and usage errors need no program at all.
  EXPECT_EQ(run({"arrange"}).exit, 1);
  EXPECT_EQ(run({"zone", "nine"}).exit, 2);
  EXPECT_EQ(run({"dance"}).exit, 2);

  auto client = TestClient::start({"--at=700,150,500,400", "Scripted"});
  ASSERT_TRUE(client);
  auto services = WindowServices::create(desktop->accessibility(), desktop->accessibility());
  const auto window = x11::testing::windowOfProcess(*desktop, services, client->pid());
  ASSERT_TRUE(window);
  desktop->accessibility().performAction(window->element(), ax::raiseAction);
  ScreenGeometry geometry(desktop->screens());
  const auto screen = geometry.screen(*window->frame());
  ASSERT_TRUE(screen);
  const auto zones = LayoutTemplate::defaults()[0].frames(geometry.zoneArea(*screen), 8);

  startProgram();
  auto zone = ask({"zone", "2"});
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->status, RemoteAnswer::Status::ok) << zone->message;
  EXPECT_TRUE(waitUntil(*desktop, [&] { return window->frame() == zones[1]; }));
  EXPECT_EQ(run({"move", "right"}).exit, 1);  // nothing lies further right
  EXPECT_EQ(run({"move", "left"}).exit, 0);
  EXPECT_TRUE(waitUntil(*desktop, [&] { return window->frame() == zones[0]; }));
  EXPECT_EQ(run({"zone", "7"}).exit, 1);

  auto list = ask({"layout", "list"});
  ASSERT_TRUE(list);
  ASSERT_EQ(list->data["layouts"].size(), LayoutTemplate::defaults().size());
  const std::string second = list->data["layouts"][1]["name"];
  EXPECT_EQ(run({"layout", "set", second, "--screen", "1"}).exit, 0);
  auto after = ask({"layout", "list"});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->data["screens"][0]["layout"], second);

  // A backup written by one command is read back by another; a foreign file changes nothing.
  const auto backup = home / "backup file.json";
  EXPECT_EQ(run({"layouts", "export", backup.string()}).exit, 0);
  EXPECT_TRUE(fs::exists(backup));
  EXPECT_EQ(run({"layouts", "import", backup.string()}).exit, 0);
  ASSERT_TRUE(writeFileAtomically(home / "foreign.json", "{\"hello\": 1}"));
  EXPECT_EQ(run({"layouts", "import", (home / "foreign.json").string()}).exit, 1);

  // The other window commands, as their hot keys do them, on the three-column layout now in use.
  EXPECT_EQ(run({"zone", "1"}).exit, 0);
  EXPECT_EQ(run({"extend", "right"}).exit, 0);
  auto arranged = ask({"arrange"});
  ASSERT_TRUE(arranged);
  EXPECT_GE(arranged->data["placed"].get<int>(), 1) << arranged->message;
  auto next = ask({"layout", "next"});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->data["id"], list->data["layouts"][2]["id"]);

  // The settings window and the previewer open as windows of their own.
  // The process showing a window of that title, once one shows.
  auto windowTitled = [&](const std::string& title) {
    pid_t owner = 0;
    waitUntil(
        *desktop,
        [&] {
          for (auto& candidate : AXWindow::allStandardWindows(services)) {
            if (candidate->title() == title) owner = candidate->pid();
          }
          return owner != 0;
        },
        10.0);
    return owner;
  };
  EXPECT_EQ(run({"settings", "permissions"}).exit, 0);
  EXPECT_EQ(windowTitled("Tavorin Settings"), program->pid());
  fs::create_directories(home / "Previewed folder");
  EXPECT_EQ(run({"preview", (home / "Previewed folder").string()}).exit, 0);
  const pid_t previewer = windowTitled("Previewed folder");
  EXPECT_NE(previewer, 0);
  if (previewer > 0) ::kill(previewer, SIGTERM);
  EXPECT_EQ(run({"preview", (home / "no such folder").string()}).exit, 1);

  auto features = ask({"features"});
  ASSERT_TRUE(features);
  EXPECT_EQ(features->data["features"][0]["state"], "running");
  EXPECT_EQ(run({"feature", "pointer-locator", "off"}).exit, 0);
  EXPECT_EQ(run({"locate"}).exit, 1);
  EXPECT_EQ(run({"feature", "pointer-locator", "on"}).exit, 0);
  EXPECT_TRUE(waitUntil(
      *desktop, [&] { return run({"locate"}).exit == 0; }, 5.0));

  EXPECT_EQ(run({"quit"}).exit, 0);
  EXPECT_EQ(program->waitForExit(std::chrono::seconds(20)), 0);
}

TEST_F(X11RemoteCommandsTest, MalformedAndOversizedRequestsGetAnAnswerAndTheProgramLivesOn) {
  startProgram();
  const auto socketPath = home / "runtime" / "tavorin.lock.socket";
  auto exchange = [&](const std::string& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      return std::string("(no connection)");
    }
    // The program reads while this writes: a long request may fill the socket first.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[4096];
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    while (answer.find('\n') == std::string::npos) {
      const auto n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
  };
  auto malformed = decodeRemoteAnswer(exchange("{\"command\": [\"zone\", 3]}\n"));
  ASSERT_TRUE(malformed);
  EXPECT_EQ(malformed->status, RemoteAnswer::Status::usage);
  auto oversized = decodeRemoteAnswer(exchange("{\"command\":[\"" + std::string(200000, 'x')));
  ASSERT_TRUE(oversized);
  EXPECT_EQ(oversized->status, RemoteAnswer::Status::failed);
  EXPECT_EQ(oversized->message, "refused: too long");
  EXPECT_EQ(run({"features"}).exit, 0) << "the program still answers";
  EXPECT_EQ(run({"quit"}).exit, 0);
  EXPECT_EQ(program->waitForExit(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace tavorin
