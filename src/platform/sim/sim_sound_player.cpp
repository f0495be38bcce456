#include "platform/sim/sim_sound_player.hpp"

#include <cstring>
#include <optional>
#include <string_view>

namespace tavorin::sim {

namespace {

std::uint32_t little32(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
         static_cast<std::uint32_t>(data[at + 2]) << 16 |
         static_cast<std::uint32_t>(data[at + 3]) << 24;
}

bool tagAt(std::span<const std::uint8_t> data, std::size_t at, std::string_view tag) {
  return at + 4 <= data.size() && std::memcmp(data.data() + at, tag.data(), 4) == 0;
}

// The length of a RIFF WAVE file's sound, or nothing when the data is not one.
std::optional<Seconds> wavDuration(std::span<const std::uint8_t> data) {
  if (!tagAt(data, 0, "RIFF") || !tagAt(data, 8, "WAVE")) return std::nullopt;
  std::optional<std::uint32_t> bytesPerSecond;
  std::size_t at = 12;
  while (at + 8 <= data.size()) {
    const std::uint32_t size = little32(data, at + 4);
    if (tagAt(data, at, "fmt ") && size >= 16 && at + 8 + 16 <= data.size()) {
      bytesPerSecond = little32(data, at + 8 + 8);
    }
    if (tagAt(data, at, "data")) {
      if (!bytesPerSecond || *bytesPerSecond == 0 || at + 8 + size > data.size()) {
        return std::nullopt;
      }
      return static_cast<Seconds>(size) / *bytesPerSecond;
    }
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace

class SimSoundPlayer::SimSound final : public Sound {
 public:
  SimSound(std::shared_ptr<State> player, std::shared_ptr<SoundState> sound, std::size_t index)
      : player_(std::move(player)), sound_(std::move(sound)), index_(index) {}

  bool play() override {
    if (!player_->hasAudioDevice) return false;
    if (isPlaying()) stop();
    sound_->started = true;
    sound_->stopped = false;
    sound_->startedAt = player_->clock->uptime();
    player_->plays.push_back({index_, sound_->startedAt});
    return true;
  }
  void stop() override {
    if (!isPlaying()) return;
    sound_->stopped = true;
    ++player_->interruptions;
  }
  bool isPlaying() const override {
    return sound_->started && !sound_->stopped &&
           player_->clock->uptime() < sound_->startedAt + sound_->duration;
  }

 private:
  std::shared_ptr<State> player_;
  std::shared_ptr<SoundState> sound_;
  std::size_t index_;
};

SimSoundPlayer::SimSoundPlayer(const Clock& clock) : state_(std::make_shared<State>()) {
  state_->clock = &clock;
}

std::unique_ptr<Sound> SimSoundPlayer::createSound(std::span<const std::uint8_t> data) {
  const auto duration = wavDuration(data);
  if (!duration) return nullptr;
  auto sound = std::make_shared<SoundState>();
  sound->duration = *duration;
  state_->data.emplace_back(data.begin(), data.end());
  state_->made.push_back(sound);
  return std::make_unique<SimSound>(state_, std::move(sound), state_->data.size() - 1);
}

int SimSoundPlayer::playingCount() const {
  int count = 0;
  for (const auto& weak : state_->made) {
    const auto sound = weak.lock();
    if (sound && sound->started && !sound->stopped &&
        state_->clock->uptime() < sound->startedAt + sound->duration) {
      ++count;
    }
  }
  return count;
}

}  // namespace tavorin::sim
