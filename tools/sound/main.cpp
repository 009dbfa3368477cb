// wheelshot_synth: renders one sound recipe (assets/sound/*.json) to a WAV file.
//   wheelshot_synth <recipe.json> <out.wav>
#include <cstdio>
#include <exception>

#include "Recipe.h"
#include "Render.h"
#include "Wav.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <recipe.json> <out.wav>\n", argv[0]);
    return 2;
  }
  try {
    const synth::Recipe recipe = synth::loadRecipe(argv[1]);
    const auto samples = synth::render(recipe);
    synth::writeWav(argv[2], samples, recipe.channels, synth::kSampleRate);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
