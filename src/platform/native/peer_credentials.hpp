#pragma once

#include <sys/types.h>

#include <optional>

namespace tavorin::native {

// The user id of the process at the other end of a connected local socket, as the kernel saw it
// when that process connected; nothing when the kernel does not say.
std::optional<uid_t> peerUserId(int socketDescriptor);

// Whether the other end of a local socket runs as this process's own user. Anything else (a
// socket of another kind, no answer) counts as a stranger.
bool isOwnUserAtOtherEnd(int socketDescriptor);

}  // namespace tavorin::native
