// The poster of the program's moment: the transform set in G, over the
// part of the plane that the drawing frame shows at the current scale.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/expected.h"
#include "picture/png_text.h"
#include "poster/poster.h"

console::Expected<poster::Input> PosterOfMoment(const poster::Settings& settings);
// The engine's input for the moment, refused when the program holds no
// transform set to draw.

std::vector<picture::TextChunk> PosterChunks(std::vector<picture::TextChunk> pictureChunks,
                                             const poster::Settings& settings, const poster::Plan& plan);
// The text chunks of a poster: `pictureChunks`, the recipe of the moment
// as a saved screen carries it, and the poster's own settings.

std::optional<std::string> PosterSettingsOf(const std::vector<picture::TextChunk>& chunks);
// The poster settings a picture carries, if any.
