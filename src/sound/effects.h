#pragma once
// The eight garden effects, as lists of voices timed from the moment they are played.
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "sound/wave.h"

namespace sproutle::sound {

struct EffectTone {
  double frequency;
  double endFrequency;  // 0: holds its pitch
  Wave wave;
  double duration;
  double peak;
  double delay = 0;
};

struct EffectNoise {
  double duration;
  double gain;
  double centreFrequency;
};

struct Effect {
  std::vector<EffectTone> tones;
  std::optional<EffectNoise> noise;  // starts at once
};

// The garden effects by name.
enum class Sfx { plant, water, harvest, coin, level, levelup, buy, ui };
inline constexpr std::array<Sfx, 8> allSfx{Sfx::plant, Sfx::water, Sfx::harvest, Sfx::coin,
                                           Sfx::level, Sfx::levelup, Sfx::buy, Sfx::ui};
// "plant", "water", ... as the game's texts name the effect.
std::string_view sfxName(Sfx sfx);

// The voices of an effect. `random` (uniform in [0, 1)) is asked only for the harvest pitch.
Effect effectOf(Sfx sfx, const std::function<double()>& random);

}  // namespace sproutle::sound
