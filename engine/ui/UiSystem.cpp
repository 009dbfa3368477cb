#include "engine/ui/UiSystem.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace eng {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  if (TTF_Init() == 0) {
    ttf_ = true;
  } else {
    Log::error(std::string("cannot start the font renderer: ") + TTF_GetError());
  }
  if (auto* render = engine_.system<RenderSystem>()) {
    overlayId_ = render->addOverlay(kOverlayOrder, [this](RenderSystem& r) { draw(r); });
  }
}

UiSystem::~UiSystem() {
  RenderSystem* render = engine_.system<RenderSystem>();
  if (render && overlayId_) render->removeOverlay(overlayId_);
  checkRenderer();
  dropTextures(true);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  for (auto& [path, m] : measuringFonts_) {
    if (m.font) TTF_CloseFont(m.font);
  }
  measuringFonts_.clear();
  if (ttf_) TTF_Quit();
}

// ---------------------------------------------------------------- canvases and layout

void UiSystem::addCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
  canvasesChanged_ = true;
  layoutFrame_ = -1;
}

void UiSystem::removeCanvas(Canvas* c) {
  std::erase(canvases_, c);
  canvasesChanged_ = true;
}

glm::vec2 UiSystem::screenSize() const {
  if (auto* render = engine_.system<RenderSystem>()) return glm::vec2(render->screenSize());
  if (auto* input = engine_.system<Input>()) return glm::vec2(input->screenSize());
  return {1080.0f, 1920.0f};
}

const std::vector<Canvas*>& UiSystem::sortedCanvases() {
  bool same = !canvasesChanged_ && sortedFrom_.size() == canvases_.size();
  sortedFrom_.resize(canvases_.size());
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    const Canvas* c = canvases_[i];
    // A canvas inside another one is laid out as part of it.
    const Transform* parent = c->transform().parent();
    const CanvasKey key{
        c->isActiveAndEnabled() && !(parent && parent->gameObject().getComponentInParent<Canvas>()),
        c->sortingOrder};
    if (!(sortedFrom_[i] == key)) {
      sortedFrom_[i] = key;
      same = false;
    }
  }
  if (same) return sorted_;
  canvasesChanged_ = false;
  sorted_.clear();
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    if (sortedFrom_[i].drawn) sorted_.push_back(canvases_[i]);
  }
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return sorted_;
}

void UiSystem::layout() {
  const glm::vec2 screen = screenSize();
  for (Canvas* c : sortedCanvases()) layoutCanvas(*c, screen);
  layoutFrame_ = engine_.time().frameCount;
  layoutScreen_ = screen;
}

void UiSystem::ensureLayout() {
  if (layoutFrame_ != engine_.time().frameCount || layoutScreen_ != screenSize()) layout();
}

void UiSystem::layoutCanvas(Canvas& canvas, glm::vec2 screen) {
  const float k = canvas.scaleFor(screen);
  canvas.scale_ = k;
  canvas.size_ = screen / k;
  Transform& t = canvas.transform();
  if (!t.parent()) {
    t.setLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    t.setLocalRotation(0.0f);
    t.setLocalScale({k, k, 1.0f});
  }
  const UiRectArea area{-canvas.size_ * 0.5f, canvas.size_};
  canvas.gameObject().forEachComponent<Graphic>([&](Graphic& g) { g.rect_ = area; });
  for (Transform* child : t.children()) layoutNode(child->gameObject(), area);
}

void UiSystem::layoutNode(GameObject& node, const UiRectArea& parent) {
  // Nothing reads the layout of a hidden widget: it is neither drawn nor touched, and the
  // first layout after it is shown again places it before either. Most of a game's widgets
  // are hidden panels at any time.
  if (!node.activeSelf()) return;
  UiRectArea area;
  if (auto* rect = node.getComponent<UiRect>()) {
    rect->layout(parent);
    area = rect->rect();
  } else {
    // A plain object covers its parent's rectangle, wherever its transform puts it.
    const glm::vec3& p = node.transform().localPosition();
    area = {parent.min - glm::vec2(p.x, p.y), parent.size};
  }
  node.forEachComponent<Graphic>([&](Graphic& g) { g.rect_ = area; });
  for (Transform* child : node.transform().children()) layoutNode(child->gameObject(), area);
}

// ---------------------------------------------------------------- touches

void UiSystem::step(Phase phase) {
  if (phase == Phase::Input) {
    checkRenderer();
    layout();
    processPointers();
  } else if (phase == Phase::Late) {
    layout();
  }
}

void UiSystem::sceneChanged() {
  pointers_.clear();
  held_.clear();
  tints_.clear();
}

Graphic* UiSystem::raycastNode(GameObject& node, glm::vec2 point, const Group& parentGroup) {
  if (!node.activeSelf()) return nullptr;
  Group group = parentGroup;
  node.forEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
    if (g.enabled()) group.blocksRaycasts = group.blocksRaycasts && g.blocksRaycasts;
  });
  // Later siblings are drawn on top, so they are asked first.
  const auto& children = node.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Graphic* hit = raycastNode((*it)->gameObject(), point, group)) return hit;
  }
  if (!group.blocksRaycasts) return nullptr;
  // The last graphic hit is the one on top.
  Graphic* hit = nullptr;
  bool inverted = false;
  glm::vec2 local{0.0f};
  node.forEachComponent<Graphic>([&](Graphic& g) {
    if (!g.enabled() || !g.raycastTarget) return;
    if (!inverted) {
      const glm::vec4 l =
          glm::inverse(node.transform().worldMatrix()) * glm::vec4(point.x, point.y, 0.0f, 1.0f);
      local = {l.x, l.y};
      inverted = true;
    }
    if (g.rect().contains(local)) hit = &g;
  });
  return hit;
}

Graphic* UiSystem::raycast(glm::vec2 screenPoint) {
  ensureLayout();
  const glm::vec2 point{screenPoint.x, screenSize().y - screenPoint.y};
  const auto& canvases = sortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (Graphic* hit = raycastNode((*it)->gameObject(), point, Group{})) return hit;
  }
  return nullptr;
}

Button* UiSystem::buttonAt(glm::vec2 screenPoint) {
  Graphic* hit = raycast(screenPoint);
  if (!hit) return nullptr;
  Button* b = hit->gameObject().getComponentInParent<Button>();
  return b && b->isInteractable() ? b : nullptr;
}

void UiSystem::holdTouches(const UiRectArea& area, double seconds) {
  held_.push_back({area, engine_.time().time + seconds});
}

bool UiSystem::isHeld(glm::vec2 screenPoint) {
  if (held_.empty()) return false;
  const double now = engine_.time().time;
  std::erase_if(held_, [now](const HeldArea& h) { return h.until <= now; });
  return std::any_of(held_.begin(), held_.end(),
                     [screenPoint](const HeldArea& h) { return h.area.contains(screenPoint); });
}

bool UiSystem::isPointerOverUi(int fingerId) {
  auto* input = engine_.system<Input>();
  if (!input) return false;
  if (fingerId < 0) {
    const glm::vec2 point = input->mousePosition();
    return raycast(point) != nullptr || isHeld(point);
  }
  const Touch* t = input->findTouch(fingerId);
  return t && (raycast(t->position) != nullptr || isHeld(t->position));
}

void UiSystem::processPointers() {
  auto* input = engine_.system<Input>();
  if (!input) return;
  for (auto& [id, p] : pointers_) {
    if (Button* b = p.button.get()) b->pressed_ = false;
  }
  for (const Touch& t : input->touches()) {
    switch (t.phase) {
      case TouchPhase::Began: {
        Pointer& p = pointers_[t.fingerId];
        Button* under = buttonAt(t.position);
        // A button shown a moment ago lets this touch go: it was aimed at what stood there.
        if (under && !under->isArmed()) under = nullptr;
        p.button = under;
        p.inside = static_cast<bool>(p.button);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary: {
        auto it = pointers_.find(t.fingerId);
        if (it != pointers_.end() && it->second.button) {
          it->second.inside = buttonAt(t.position) == it->second.button.get();
        }
        break;
      }
      case TouchPhase::Ended: {
        auto it = pointers_.find(t.fingerId);
        if (it == pointers_.end()) break;
        const Ref<Button> pressed = it->second.button;
        pointers_.erase(it);
        if (Button* b = pressed.get(); b && buttonAt(t.position) == b) b->invoke();
        break;
      }
      case TouchPhase::Canceled:
        pointers_.erase(t.fingerId);
        break;
    }
  }
  // Fingers the input no longer lists are gone without an end we saw.
  std::erase_if(pointers_,
                [input](const auto& entry) { return input->findTouch(entry.first) == nullptr; });
  for (auto& [id, p] : pointers_) {
    Button* b = p.button.get();
    if (b && p.inside && b->isInteractable()) b->pressed_ = true;
  }
}

// ---------------------------------------------------------------- world points

glm::vec3 UiSystem::worldToScreenPoint(const glm::vec3& world) const {
  auto* render = engine_.system<RenderSystem>();
  Camera* cam = render ? render->mainCamera() : nullptr;
  return cam ? cam->worldToScreenPoint(world) : world;
}

void UiSystem::placeOverWorldPoint(Transform& widget, const glm::vec3& world) const {
  const glm::vec3 screen = worldToScreenPoint(world);
  widget.setPosition({screen.x, screen.y, widget.position().z});
}

// ---------------------------------------------------------------- drawing

void UiSystem::draw(RenderSystem& render) {
  checkRenderer();
  if (!render.sdlRenderer()) return;
  layout();
  tints_.clear();
  for (Canvas* c : sortedCanvases()) {
    if (c->gameObject().activeInHierarchy()) collectTints(c->gameObject());
  }
  const float screenHeight = screenSize().y;
  for (Canvas* c : sortedCanvases()) {
    const Transform& t = c->transform();
    const glm::mat4 parent = t.parent() ? t.parent()->worldMatrix() : glm::mat4(1.0f);
    drawNode(c->gameObject(), parent, Group{}, render, screenHeight, c->scaleFactor());
  }
}

// The state colours of the buttons of an active subtree, parents first, as the drawing finds
// them.
void UiSystem::collectTints(GameObject& node) {
  node.forEachComponent<Button>([&](Button& b) {
    Graphic* g = b.graphic();
    if (!g) return;
    tints_[g] = !b.isInteractable() ? b.disabledColor : b.pressed_ ? b.pressedColor : b.normalColor;
  });
  for (Transform* child : node.transform().children()) {
    if (child->gameObject().activeSelf()) collectTints(child->gameObject());
  }
}

void UiSystem::drawNode(GameObject& node, const glm::mat4& parent, Group group,
                        RenderSystem& render, float screenHeight, float canvasScale) {
  if (!node.activeSelf()) return;
  glm::mat4 m = parent * node.transform().localMatrix();
  node.forEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
    if (g.enabled()) group.alpha *= g.alpha;
  });
  if (group.alpha <= 0.0f) return;
  if (Button* b = node.getComponent<Button>(); b && b->pressed_ && b->pressedScale != 1.0f) {
    // The pressed look shrinks the whole button about its centre without moving its transform,
    // so touches and game code still see it where it is.
    UiRectArea area{};
    if (auto* rect = node.getComponent<UiRect>()) {
      area = rect->rect();
    } else if (const auto* first = node.getComponent<Graphic>()) {
      area = first->rect();
    }
    const glm::vec3 c{area.center(), 0.0f};
    m = glm::translate(m, c);
    m = glm::scale(m, glm::vec3(b->pressedScale, b->pressedScale, 1.0f));
    m = glm::translate(m, -c);
  }
  node.forEachComponent<Graphic>([&](Graphic& g) {
    if (!g.enabled()) return;
    auto tint = tints_.find(&g);
    UiDrawContext ctx{render,
                      *this,
                      m,
                      screenHeight,
                      canvasScale,
                      group.alpha,
                      tint == tints_.end() ? Color::white() : tint->second};
    try {
      g.drawUi(ctx);
    } catch (const std::exception& e) {
      Engine::logFailure(g.typeName() + ".draw", &e);
    }
  });
  for (Transform* child : node.transform().children()) {
    drawNode(child->gameObject(), m, group, render, screenHeight, canvasScale);
  }
}

// ---------------------------------------------------------------- text

void UiSystem::checkRenderer() {
  auto* render = engine_.system<RenderSystem>();
  SDL_Renderer* current = render ? render->sdlRenderer() : nullptr;
  if (textureOwner_ && textureOwner_ != current) {
    // The renderer that made them is closed, and SDL freed its textures with it.
    dropTextures(false);
  }
  textureOwner_ = current;
}

void UiSystem::dropTextures(bool destroy) {
  for (auto& [path, mask] : masks_) {
    if (destroy && textureOwner_ && mask) SDL_DestroyTexture(mask);
  }
  masks_.clear();
  for (auto& [id, entry] : texts_) {
    if (destroy && textureOwner_) freeGlyphs(entry.tex);
  }
  texts_.clear();
  for (GlyphPage& page : pages_) {
    if (destroy && textureOwner_) SDL_DestroyTexture(page.texture);
  }
  pages_.clear();
}

int UiSystem::glyphsOnPages() const {
  int n = 0;
  for (const GlyphPage& page : pages_) n += page.packer.placed();
  return n;
}

void UiSystem::storeGlyphs(SDL_Surface* s, SDL_Texture*& tex, glm::vec4& uv, int& page,
                           ShelfPacker::Rect& place) {
  // A page's side follows the screen, so that a screen's texts fit one page at any density;
  // glyphs too big for a shelf keep a texture of their own.
  if (pages_.empty()) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(textureOwner_, &w, &h);
    const int side = std::max(w, h) > 1280 ? 1024 : 512;
    pages_.push_back({nullptr, ShelfPacker(side, side)});
  }
  const int side = pages_.front().packer.width();
  const int w = s->w + 2, h = s->h + 2;  // a clear pixel all round keeps neighbours apart
  page = -1;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888 && w <= side && h <= side / 4) {
    for (std::size_t i = 0; i < pages_.size() && page < 0; ++i) {
      if (auto at = pages_[i].packer.place(w, h)) {
        page = static_cast<int>(i);
        place = *at;
      }
    }
    if (page < 0) {
      pages_.push_back({nullptr, ShelfPacker(side, side)});
      page = static_cast<int>(pages_.size() - 1);
      place = *pages_.back().packer.place(w, h);
    }
    GlyphPage& p = pages_[static_cast<std::size_t>(page)];
    if (!p.texture) {
      p.texture = SDL_CreateTexture(textureOwner_, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STATIC, side, side);
      if (p.texture) {
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
      }
    }
    if (p.texture) {
      glyphScratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
      for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        std::copy(row, row + s->w,
                  glyphScratch_.begin() + static_cast<std::ptrdiff_t>((y + 1) * w + 1));
      }
      const SDL_Rect r{place.x, place.y, w, h};
      if (SDL_UpdateTexture(p.texture, &r, glyphScratch_.data(), w * 4) == 0) {
        tex = p.texture;
        const float k = 1.0f / static_cast<float>(side);
        uv = {static_cast<float>(place.x + 1) * k, static_cast<float>(place.y + 1) * k,
              static_cast<float>(place.x + 1 + s->w) * k,
              static_cast<float>(place.y + 1 + s->h) * k};
        return;
      }
    }
    p.packer.free(place);
    page = -1;
  }
  tex = SDL_CreateTextureFromSurface(textureOwner_, s);
  uv = {0.0f, 0.0f, 1.0f, 1.0f};
  if (tex) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Drawn one to one on whole pixels, where a linear filter reads what a nearest one
    // does; it is the filter every picture has, so glyphs take the pictures' device state.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  }
}

void UiSystem::freeGlyphs(TextTexture& t) {
  const auto give = [&](SDL_Texture* tex, int page, const ShelfPacker::Rect& place) {
    if (!tex) return;
    if (page >= 0 && static_cast<std::size_t>(page) < pages_.size()) {
      pages_[static_cast<std::size_t>(page)].packer.free(place);
    } else if (page < 0) {
      SDL_DestroyTexture(tex);
    }
  };
  give(t.fill, t.fillPage, t.fillPlace);
  give(t.outline, t.outlinePage, t.outlinePlace);
  t = TextTexture{};
}

void UiSystem::releaseText(ObjectId text) {
  // First: a closed renderer empties the cache, which would leave a found entry dangling.
  checkRenderer();
  auto it = texts_.find(text);
  if (it == texts_.end()) return;
  if (auto* render = engine_.system<RenderSystem>(); render && textureOwner_) render->flush();
  if (textureOwner_) freeGlyphs(it->second.tex);
  texts_.erase(it);
}

SDL_Texture* UiSystem::alphaMask(const std::string& spritePath) {
  checkRenderer();
  if (!textureOwner_ || spritePath.empty()) return nullptr;
  if (auto it = masks_.find(spritePath); it != masks_.end()) return it->second;
  SDL_Texture*& mask = masks_[spritePath];
  const auto file = engine_.resources().find(spritePath, {".png"});
  engine_.resources().noteLoad("mask", spritePath);
  SDL_Surface* loaded = file ? IMG_Load(file->string().c_str()) : nullptr;
  SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFFu;
  }
  SDL_UnlockSurface(s);
  mask = SDL_CreateTextureFromSurface(textureOwner_, s);
  SDL_FreeSurface(s);
  if (mask) SDL_SetTextureScaleMode(mask, SDL_ScaleModeLinear);
  return mask;
}

const std::string* UiSystem::fontFile(const std::string& resourcePath) {
  if (auto it = fontFiles_.find(resourcePath); it != fontFiles_.end()) {
    return it->second.empty() ? nullptr : &it->second;
  }
  std::string& bytes = fontFiles_[resourcePath];
  if (const auto file = engine_.resources().find(resourcePath, {".ttf", ".otf"})) {
    engine_.resources().noteLoad("font", resourcePath);
    std::size_t size = 0;
    if (void* data = SDL_LoadFile(file->string().c_str(), &size)) {
      bytes.assign(static_cast<const char*>(data), size);
      SDL_free(data);
    }
  }
  return bytes.empty() ? nullptr : &bytes;
}

void UiSystem::preloadFont(const std::string& resourcePath) {
  if (!ttf_) return;
  fontFile(resourcePath);
  measuringFont(resourcePath);
}

TTF_Font* UiSystem::openFont(const std::string& resourcePath, int pixelSize) {
  const std::string* bytes = fontFile(resourcePath);
  SDL_RWops* rw =
      bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
  return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
}

TTF_Font* UiSystem::font(const std::string& resourcePath, int pixelSize, int outlinePx) {
  if (!ttf_ || pixelSize <= 0) return nullptr;
  const auto key = std::make_tuple(resourcePath, pixelSize, outlinePx);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = openFont(resourcePath, pixelSize);
  if (!f) {
    if (!missingFonts_[resourcePath]) {
      Log::error("no font \"" + resourcePath + "\"" +
                 (fontFile(resourcePath) ? std::string(": ") + TTF_GetError() : std::string()));
      missingFonts_[resourcePath] = true;
    }
    return nullptr;
  }
  if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
  fonts_[key] = f;
  return f;
}

UiSystem::TextEntry* UiSystem::textEntry(const Text& text, std::string key) {
  TextEntry& entry = texts_[text.id()];
  if (entry.key == key) return nullptr;
  // The glyphs about to go may wait in the render system's merged draws.
  if (auto* render = engine_.system<RenderSystem>();
      render && (entry.tex.fill || entry.tex.outline)) {
    render->flush();
  }
  freeGlyphs(entry.tex);
  entry.key = std::move(key);
  ++textRenders_;
  return &entry;
}

void UiSystem::renderText(const Text& text, const std::string& lines, int pixelSize, int wrapPx,
                          int outlinePx, TextTexture& out) {
  const int column = static_cast<int>(text.alignment) % 3;
  const int align = column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                    : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                  : TTF_WRAPPED_ALIGN_RIGHT;
  const SDL_Color white{255, 255, 255, 255};
  auto render = [&](TTF_Font* f, int wrap, SDL_Texture*& tex, glm::ivec2& size, glm::vec4& uv,
                    int& page, ShelfPacker::Rect& place) {
    if (!f) return;
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), white,
                                                    static_cast<Uint32>(std::max(wrap, 0)));
    if (!s) {
      Log::error(std::string("cannot render text: ") + TTF_GetError());
      return;
    }
    storeGlyphs(s, tex, uv, page, place);
    size = {s->w, s->h};
    SDL_FreeSurface(s);
  };
  out.pixelSize = pixelSize;
  render(font(text.font, pixelSize), wrapPx, out.fill, out.fillSize, out.fillUv, out.fillPage,
         out.fillPlace);
  if (outlinePx > 0 && out.fill) {
    render(font(text.font, pixelSize, outlinePx), wrapPx > 0 ? wrapPx + 2 * outlinePx : 0,
           out.outline, out.outlineSize, out.outlineUv, out.outlinePage, out.outlinePlace);
    out.outlinePx = outlinePx;
  }
}

const UiSystem::TextTexture* UiSystem::textTexture(const Text& text, int pixelSize, int wrapPx,
                                                   int outlinePx) {
  checkRenderer();
  if (!textureOwner_) return nullptr;
  const int column = static_cast<int>(text.alignment) % 3;
  std::string key = text.font;
  key += '|' + std::to_string(pixelSize) + '|' + std::to_string(wrapPx) + '|' +
         std::to_string(outlinePx) + '|' + std::to_string(column) + '|';
  key += text.text;
  if (TextEntry* entry = textEntry(text, std::move(key))) {
    renderText(text, text.text, pixelSize, wrapPx, outlinePx, entry->tex);
  }
  const TextTexture& tex = texts_[text.id()].tex;
  return tex.fill ? &tex : nullptr;
}

namespace {

int lineWidth(TTF_Font* f, const std::string& line) {
  int w = 0, h = 0;
  if (line.empty() || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Breaks every paragraph between words so that no line is wider than `width` pixels (no limit
// when 0). A word wider than that stands on a line of its own, whole.
std::vector<std::string> breakLines(TTF_Font* f, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string paragraph = text.substr(start, end - start);
    if (width <= 0) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      std::size_t i = 0;
      while (i < paragraph.size()) {
        // The next word together with the spaces before it.
        std::size_t wordStart = paragraph.find_first_not_of(' ', i);
        if (wordStart == std::string::npos) wordStart = paragraph.size();
        std::size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
        const std::string spaced = paragraph.substr(i, wordEnd - i);
        if (line.empty() || lineWidth(f, line + spaced) <= width) {
          line += spaced;
        } else {
          lines.push_back(line);
          line = paragraph.substr(wordStart, wordEnd - wordStart);
        }
        i = wordEnd;
      }
      lines.push_back(line);
    }
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  return joined;
}

}  // namespace

UiSystem::MeasuringFont* UiSystem::measuringFont(const std::string& resourcePath) {
  if (auto it = measuringFonts_.find(resourcePath); it != measuringFonts_.end()) {
    return it->second.font ? &it->second : nullptr;
  }
  MeasuringFont& m = measuringFonts_[resourcePath];
  if (ttf_) {
    m.size = 16;
    m.font = openFont(resourcePath, m.size);
  }
  return m.font ? &m : nullptr;
}

const UiSystem::TextTexture* UiSystem::fittedTextTexture(const Text& text, int maxPx, int minPx,
                                                         glm::ivec2 boxPx, int outlinePx) {
  checkRenderer();
  if (!textureOwner_) return nullptr;
  const int column = static_cast<int>(text.alignment) % 3;
  std::string key = text.font;
  key += "|fit|" + std::to_string(maxPx) + '|' + std::to_string(minPx) + '|' +
         std::to_string(boxPx.x) + 'x' + std::to_string(boxPx.y) + '|' + std::to_string(outlinePx) +
         '|' + std::to_string(column) + '|' + (text.wrap ? "w|" : "|");
  key += text.text;
  TextEntry* entry = textEntry(text, std::move(key));
  if (!entry) {
    const TextTexture& tex = texts_[text.id()].tex;
    return tex.fill ? &tex : nullptr;
  }
  MeasuringFont* measurer = measuringFont(text.font);
  TTF_Font* measure = measurer ? measurer->font : nullptr;
  if (!measure) {
    // No font to measure with: draw at the full size, which reports the missing font.
    renderText(text, text.text, maxPx, 0, outlinePx, entry->tex);
    return entry->tex.fill ? &entry->tex : nullptr;
  }
  const int pad = 2 * outlinePx;
  const auto linesAt = [&](int px) {
    if (measurer->size != px && TTF_SetFontSize(measure, px) == 0) measurer->size = px;
    return breakLines(measure, text.text, text.wrap ? boxPx.x - pad : 0);
  };
  // The room the lines take at a size, outline included.
  const auto measured = [&](int px) {
    const std::vector<std::string> lines = linesAt(px);
    int w = 0;
    for (const std::string& line : lines) w = std::max(w, lineWidth(measure, line));
    const int h =
        static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(measure) + TTF_FontHeight(measure);
    return glm::ivec2(w + pad, h + pad);
  };
  const auto fits = [&](int px) {
    const glm::ivec2 room = measured(px);
    return room.x <= boxPx.x && room.y <= boxPx.y;
  };
  int px = maxPx;
  const glm::ivec2 full = measured(maxPx);
  if (full.x > boxPx.x || full.y > boxPx.y) {
    // Smaller glyphs never need more room, so the largest size that fits is found by halving,
    // from a first guess: glyphs grow about as the size, so the overflow at the full size
    // nearly tells the answer, and most fits take two or three measures.
    const float ratio =
        std::min(static_cast<float>(boxPx.x) / static_cast<float>(std::max(full.x, 1)),
                 static_cast<float>(boxPx.y) / static_cast<float>(std::max(full.y, 1)));
    int lo = minPx, hi = maxPx - 1;
    int mid = std::clamp(static_cast<int>(static_cast<float>(maxPx) * ratio), lo, hi);
    px = minPx;
    for (int tries = 0; lo <= hi; ++tries) {
      const bool fit = fits(mid);
      if (fit) {
        px = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
      // Next to the guess first (one more if it fitted, one less if not), then halving.
      mid = tries == 0 ? (fit ? mid + 1 : mid - 1) : lo + (hi - lo) / 2;
      if (mid < lo || mid > hi) mid = lo + (hi - lo) / 2;
    }
  }
  // The measure is SDL_ttf's own, but what counts is what it rendered: a size that came out
  // larger than its box steps down.
  for (;; --px) {
    renderText(text, joinLines(linesAt(px)), px, 0, outlinePx, entry->tex);
    const glm::ivec2 drawn = entry->tex.outline ? entry->tex.outlineSize : entry->tex.fillSize;
    const bool inside = drawn.x <= boxPx.x && drawn.y <= boxPx.y;
    if (inside || px <= minPx || !entry->tex.fill) break;
    freeGlyphs(entry->tex);
  }
  return entry->tex.fill ? &entry->tex : nullptr;
}

}  // namespace eng
