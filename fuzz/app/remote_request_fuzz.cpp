// Random bytes as a request line on the program's socket: decoding never crashes, and whatever
// decodes as a command is encoded and decoded back to the same command.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "app/remote_commands.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = tavorin::decodeRemoteRequest(bytes);
  if (const auto* command = std::get_if<tavorin::RemoteCommand>(&decoded)) {
    const auto again = tavorin::decodeRemoteRequest(tavorin::encodeRemoteRequest(*command));
    const auto* same = std::get_if<tavorin::RemoteCommand>(&again);
    if (same == nullptr || !(*same == *command)) __builtin_trap();
  }
  (void)tavorin::decodeRemoteAnswer(bytes);
  return 0;
}
