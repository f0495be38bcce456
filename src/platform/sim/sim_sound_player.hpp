#pragma once

#include <memory>
#include <vector>

#include "platform/clock.hpp"
#include "platform/preference_store.hpp"
#include "platform/sound_player.hpp"

namespace tavorin::sim {

// Sounds of the simulated desktop: made from WAV data, they "play" for their length on the
// virtual clock. Tests read what was played and when.
class SimSoundPlayer final : public SoundPlayer {
 public:
  struct Played {
    std::size_t sound;  // index into `sounds()`
    Seconds at;         // uptime
  };

  explicit SimSoundPlayer(const Clock& clock);
  std::unique_ptr<Sound> createSound(std::span<const std::uint8_t> data) override;

  // The data of every sound made so far, in order.
  const std::vector<Bytes>& sounds() const { return state_->data; }
  const std::vector<Played>& plays() const { return state_->plays; }
  // How many times a sound was stopped while it played.
  int interruptions() const { return state_->interruptions; }
  // How many sounds are playing now.
  int playingCount() const;

  bool eventSoundsEnabled() const override { return state_->eventSounds; }
  // The desktop's "event sounds" setting.
  void setEventSoundsEnabled(bool enabled) { state_->eventSounds = enabled; }

  // Without an audio device every play fails quietly.
  void setHasAudioDevice(bool has) { state_->hasAudioDevice = has; }

 private:
  struct SoundState {
    Seconds duration = 0;
    Seconds startedAt = 0;
    bool started = false;
    bool stopped = false;
  };
  struct State {
    const Clock* clock;
    bool hasAudioDevice = true;
    bool eventSounds = true;
    std::vector<Bytes> data;
    std::vector<Played> plays;
    std::vector<std::weak_ptr<SoundState>> made;
    int interruptions = 0;
  };
  class SimSound;

  std::shared_ptr<State> state_;
};

}  // namespace tavorin::sim
