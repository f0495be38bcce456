#include "platform/native/peer_credentials.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace tavorin::native {
namespace {

TEST(PeerCredentialsTest, AProcessOfThisUserIsKnownAndAnythingElseIsAStranger) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(peerUserId(pair[0]), ::geteuid());
  EXPECT_TRUE(isOwnUserAtOtherEnd(pair[0]));
  ::close(pair[0]);
  ::close(pair[1]);

  EXPECT_FALSE(isOwnUserAtOtherEnd(-1));
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_FALSE(isOwnUserAtOtherEnd(pipeEnds[0]));
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

TEST(PeerCredentialsTest, AProcessOfAnotherUserIsAStranger) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can start a process of another user";
  std::string folder = (std::filesystem::temp_directory_path() / "tavorin-peer-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = folder + "/socket";
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::chmod(path.c_str(), 0777);
  ASSERT_EQ(::listen(server, 1), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // "nobody" connects.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool connected =
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    char byte = 0;
    if (connected) (void)::read(client, &byte, 1);  // until the server closes
    ::_exit(connected ? 0 : 3);
  }
  const int connection = ::accept(server, nullptr, nullptr);
  ASSERT_GE(connection, 0);
  EXPECT_EQ(peerUserId(connection), 65534u);
  EXPECT_FALSE(isOwnUserAtOtherEnd(connection));
  ::close(connection);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(server);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavorin::native
