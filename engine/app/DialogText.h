#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Native message boxes (X11's above all) draw a line as it comes, however wide: a content
// error that names a file, a row and a field runs off the screen. This breaks such a text into
// lines of at most `width` characters, at spaces where it can and inside a word only when the
// word alone is wider (a long path). Line breaks already in the text are kept.
std::string wrapForDialog(const std::string& text, std::size_t width = 60);

}  // namespace eng
