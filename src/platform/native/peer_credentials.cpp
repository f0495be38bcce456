#include "platform/native/peer_credentials.hpp"

#include <sys/socket.h>
#include <unistd.h>

namespace tavorin::native {

std::optional<uid_t> peerUserId(int socketDescriptor) {
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  if (socketDescriptor < 0 ||
      ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
      length != sizeof credentials) {
    return std::nullopt;
  }
  return credentials.uid;
}

bool isOwnUserAtOtherEnd(int socketDescriptor) {
  const auto peer = peerUserId(socketDescriptor);
  return peer && *peer == ::geteuid();
}

}  // namespace tavorin::native
