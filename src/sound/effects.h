#pragma once
// The eight garden effects, as lists of voices timed from the moment they are played.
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

// The effect called `name` ("plant", "water", "harvest", "coin", "level", "levelup", "buy", "ui"),
// or none for any other name. `random` (uniform in [0, 1)) is asked only for the harvest pitch.
std::optional<Effect> effectNamed(std::string_view name, const std::function<double()>& random);

}  // namespace sproutle::sound
