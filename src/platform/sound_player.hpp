#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace tavorin {

// One sound made from audio data (`NSSound`).
class Sound {
 public:
  virtual ~Sound() = default;
  // Plays from the start; false when it cannot be played (for instance without an audio device).
  virtual bool play() = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
};

// Makes sounds from the bytes of a sound file held in memory (`NSSound(data:)`). Main loop only.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Null when the data is not a sound the player can read.
  virtual std::unique_ptr<Sound> createSound(std::span<const std::uint8_t> data) = 0;
  // Whether the user lets programs make event sounds (a desktop setting); true where the
  // desktop has no such setting.
  virtual bool eventSoundsEnabled() const { return true; }
};

}  // namespace tavorin
