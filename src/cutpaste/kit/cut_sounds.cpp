#include "cutpaste/kit/cut_sounds.hpp"

namespace tavorin {

Sound* CutSounds::sound(Kind kind) {
  Slot& slot = slots_[static_cast<int>(kind)];
  if (!slot.built) {
    slot.built = true;
    std::vector<std::int16_t> samples;
    switch (kind) {
      case Kind::cut: {
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        samples = cutsounds::cutSamples(noise_, [&] { return uniform(random_); });
        break;
      }
      case Kind::paste:
        samples = cutsounds::pasteSamples();
        break;
      case Kind::cancel:
        samples = cutsounds::cancelSamples();
        break;
    }
    slot.sound = player_->createSound(cutsounds::wavData(samples));
  }
  return slot.sound.get();
}

void CutSounds::play(Kind kind) {
  if (player_ == nullptr || !player_->eventSoundsEnabled()) return;
  Sound* made = sound(kind);
  if (made == nullptr) return;
  if (made->isPlaying()) made->stop();
  made->play();
}

}  // namespace tavorin
