#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "app/app_delegate.hpp"
#include "app/remote_commands.hpp"
#include "pointer/kit/pointer_locator.hpp"
#include "tiling/kit/tiling_manager.hpp"

namespace tavorin {

// Runs the commands scripts send to the running program, each the way its hot key, menu line or
// setting does it, and answers what really happened: a command that could not act (no focused
// window, no zone that way, an unknown layout) fails with the reason, never reports success.
// Main loop only.
class RemoteControl {
 public:
  struct Parts {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<TilingManager> tiling;    // null without Window Layout
    std::shared_ptr<PointerLocator> pointer;  // null without Pointer Locator
    // Hands a folder to the previewer; false when it could not be started. Absent without one.
    std::function<bool(const std::filesystem::path& folder)> preview;
    // Ends the program once the answer is on its way.
    std::function<void()> quit;
  };

  explicit RemoteControl(Platform& platform, Parts parts);

  RemoteAnswer run(const RemoteCommand& command);
  // A request line as it came from the socket.
  RemoteAnswer answer(std::string_view requestLine);

 private:
  RemoteAnswer zone(int number);
  RemoteAnswer move(RemoteDirection direction, bool extend);
  RemoteAnswer arrange();
  RemoteAnswer nextLayout();
  RemoteAnswer listLayouts();
  RemoteAnswer setLayout(const std::string& nameOrId, std::optional<int> screenNumber);
  RemoteAnswer exportLayouts(const std::string& file);
  RemoteAnswer importLayouts(const std::string& file);
  RemoteAnswer locate();
  RemoteAnswer preview(const std::string& folder);
  RemoteAnswer features();
  RemoteAnswer switchFeature(RemoteFeature feature, bool on);
  RemoteAnswer settings(const std::string& pane);
  RemoteAnswer quit();

  // The focused window of another program with its frame, or the failure to answer.
  struct Focused {
    std::shared_ptr<AXWindow> window;
    TRect frame;
    Screen screen;
  };
  std::variant<Focused, RemoteAnswer> focused() const;
  std::optional<RemoteAnswer> windowLayoutMissing() const;

  Platform& platform_;
  Parts parts_;
};

}  // namespace tavorin
