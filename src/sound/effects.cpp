/*
 * Describes each effect as plain data: tones with delays counted from the moment of playing and,
 * for some, one noise burst. Nothing sounds here; the engine adds the start time and hands the
 * voices to the mixer. Only the harvest differs from one call to the next.
 */
#include "sound/effects.h"

namespace sproutle::sound {
namespace {

// Notes of one shape played one after another.
Effect run(std::vector<double> frequencies, Wave wave, double duration, double peak, double spacing) {
  Effect effect;
  // Note i starts i * spacing after the first: the coin's notes begin at 0, 0.06 and 0.12 s, each
  // overlapping the next.
  for (std::size_t i = 0; i < frequencies.size(); ++i)
    effect.tones.push_back({frequencies[i], 0, wave, duration, peak, spacing * double(i)});
  return effect;
}

// Each harvest sounds at its own pitch: a rising sine and a quiet triangle an octave up.
Effect harvest(double f) {
  // For f = 660 the sine glides from 660 to 990 Hz while the triangle holds 1320 Hz from 0.04 s;
  // both end at 0.12 s.
  return {{{f, 1.5 * f, Wave::sine, 0.12, 0.12, 0}, {2 * f, 0, Wave::triangle, 0.08, 0.04, 0.04}}, std::nullopt};
}

}  // namespace

std::string_view sfxName(Sfx sfx) {
  switch (sfx) {
    case Sfx::plant: return "plant";
    case Sfx::water: return "water";
    case Sfx::harvest: return "harvest";
    case Sfx::coin: return "coin";
    case Sfx::level: return "level";
    case Sfx::levelup: return "levelup";
    case Sfx::buy: return "buy";
    case Sfx::ui: return "ui";
  }
  return "";
}

Effect effectOf(Sfx sfx, const std::function<double()>& random) {
  switch (sfx) {
    case Sfx::plant: return Effect{{{330, 220, Wave::triangle, 0.12, 0.1}}, EffectNoise{0.08, 0.12, 600}};
    case Sfx::water: return Effect{{{990, 1320, Wave::sine, 0.12, 0.05}}, EffectNoise{0.35, 0.12, 2400}};
    case Sfx::harvest: return harvest(660 + 220 * random());
    case Sfx::coin: return run({1047, 1319, 1568}, Wave::triangle, 0.12, 0.08, 0.06);
    case Sfx::level: return run({659, 784, 988}, Wave::triangle, 0.15, 0.1, 0.07);
    case Sfx::levelup: return run({523, 659, 784, 1047, 1319}, Wave::triangle, 0.22, 0.12, 0.09);
    case Sfx::buy:
      return Effect{{{988, 0, Wave::square, 0.08, 0.05, 0}, {1319, 0, Wave::square, 0.14, 0.05, 0.07}}, std::nullopt};
    case Sfx::ui: return Effect{{{740, 0, Wave::triangle, 0.05, 0.07}}, std::nullopt};
  }
  return {};
}

}  // namespace sproutle::sound
