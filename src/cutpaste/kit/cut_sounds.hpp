#pragma once

#include <memory>
#include <optional>
#include <random>

#include "cutpaste/cut_sound_synthesis.hpp"
#include "platform/sound_player.hpp"

namespace tavorin {

// The three sounds of cut and paste, each synthesised once on first use and played through the
// desktop's sound player. A sound that cannot be made stays absent and is never played; nothing
// plays while the desktop's event sounds are switched off. Main loop only.
class CutSounds {
 public:
  enum class Kind { cut, paste, cancel };

  explicit CutSounds(SoundPlayer* player) : player_(player) {}

  // Stops the sound if it still plays, then plays it from the start.
  void play(Kind kind);

 private:
  struct Slot {
    bool built = false;
    std::unique_ptr<Sound> sound;
  };
  Sound* sound(Kind kind);

  SoundPlayer* player_;
  Slot slots_[3];
  cutsounds::NoiseState noise_;
  std::mt19937_64 random_{std::random_device{}()};
};

}  // namespace tavorin
