#pragma once

// Small helpers the LevelUI files share: showing, colouring and fading widgets through
// references that may be empty (a HUD built from a trimmed template still works).

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerSaver.h"
#include "game/services/GameSound.h"

namespace hud {

inline const std::string kMissUnspent = "Sprites/Happy/fun_icon_miss01";
inline const std::string kMissSpent = "Sprites/Happy/fun_icon_miss02";
inline const std::string kDefaultBgm = "Sound/Bgm";
inline constexpr eng::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

inline void setShown(eng::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}
template <class T>
inline void setShown(const eng::Ref<T>& ref, bool shown) {
  if (T* c = ref.get()) {
    if constexpr (std::is_same_v<T, eng::GameObject>) {
      c->setActive(shown);
    } else {
      c->gameObject().setActive(shown);
    }
  }
}

inline void setText(eng::Text* widget, const std::string& text) {
  if (widget) widget->text = text;
}
inline void setText(const eng::Ref<eng::Text>& widget, const std::string& text) {
  setText(widget.get(), text);
}

inline void setColor(eng::Graphic* g, const eng::Color& c) {
  if (g) g->color = c;
}

// Colours of the HUD are written as HTML strings; a bad literal is a programming error, so
// falling back to white is only a guard.
inline eng::Color html(std::string_view text) {
  return eng::Color::parseHtml(text).value_or(eng::Color::white());
}

// Tweens of a widget are keyed by the widget as a Graphic.
inline void completeTweens(const eng::Graphic* g) {
  if (g) eng::tween::complete(g, false);
}
inline void completeTweens(eng::GameObject* o) {
  if (o) eng::tween::complete(&o->transform(), false);
}

inline void fadeOut(eng::Graphic* g, float seconds) {
  if (g) eng::tween::fade(*g, 0.0f, seconds);
}

inline GameSound* sound() {
  return GameSound::Instance.get();
}

inline std::int32_t bestScore() {
  return PlayerSaver::GetInt(PlayerSaver::BESTSCORD);
}

// A whole decimal number, with optional spaces around it and an optional sign.
inline bool parseInt(std::string_view text, std::int32_t& out) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace hud
