#include "engine/render/RenderSystem.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#if defined(__SANITIZE_ADDRESS__)
// What the leak checker is never to report: allocations that system libraries make on threads
// of their own (D-Bus, behind SDL's window and input code) and keep until the process ends.
// It lives here, with the device, so that every program that can open a window carries it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

namespace eng {

RenderSystem* RenderSystem::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<RenderSystem>() : nullptr;
}

namespace {

bool isBlack(const Color& c) {
  return c.r <= 0.0f && c.g <= 0.0f && c.b <= 0.0f;
}

void drawGeometry(const DrawContext& ctx, SDL_BlendMode mode) {
  const Geometry& g = ctx.geometry;
  if (g.vertices.empty()) return;
  SDL_Texture* texture = g.texture ? g.texture : ctx.system.plainTexture();
  if (texture) {
    SDL_SetTextureBlendMode(texture, mode);
  } else {
    SDL_SetRenderDrawBlendMode(ctx.sdl, mode);
  }
  SDL_RenderGeometry(ctx.sdl, texture, g.vertices.data(), static_cast<int>(g.vertices.size()),
                     g.indices.data(), static_cast<int>(g.indices.size()));
  ctx.system.countDraw(texture);
}

// A 4 x 4 white picture in the format and filter every picture has (TextureCache), so that a
// plain colour is drawn in the same device state as a picture.
SDL_Texture* makePlainTexture(SDL_Renderer* sdl) {
  SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  if (!t) return nullptr;
  const std::vector<Uint32> white(16, 0xFFFFFFFFu);
  SDL_UpdateTexture(t, nullptr, white.data(), 4 * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Alpha blending, plus a second, additive pass of the picture when an adding light shines.
void defaultShader(const DrawContext& ctx) {
  drawGeometry(ctx, SDL_BLENDMODE_BLEND);
  if (isBlack(ctx.addedLight) || !ctx.geometry.texture) return;
  static thread_local std::vector<SDL_Vertex> lit;
  lit.assign(ctx.geometry.vertices.begin(), ctx.geometry.vertices.end());
  const SDL_Vertex tint = makeVertex(0, 0, ctx.addedLight, 0, 0);
  for (SDL_Vertex& v : lit) {
    v.color.r = tint.color.r;
    v.color.g = tint.color.g;
    v.color.b = tint.color.b;
  }
  SDL_SetTextureBlendMode(ctx.geometry.texture, SDL_BLENDMODE_ADD);
  SDL_RenderGeometry(ctx.sdl, ctx.geometry.texture, lit.data(), static_cast<int>(lit.size()),
                     ctx.geometry.indices.data(), static_cast<int>(ctx.geometry.indices.size()));
  ctx.system.countDraw(ctx.geometry.texture);
}

void additiveShader(const DrawContext& ctx) {
  drawGeometry(ctx, SDL_BLENDMODE_ADD);
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), textures_(engine.resources()) {
  // The built-in shaders are plain blends, so their draws can be merged.
  shaders_[Material::kDefaultShader] = {defaultShader, true, SDL_BLENDMODE_BLEND};
  shaders_["Sprites/Additive"] = {additiveShader, true, SDL_BLENDMODE_ADD};
}

RenderSystem::~RenderSystem() {
  close();
}

bool RenderSystem::open(const DeviceOptions& options) {
  close();
  DriverAllocations driverScope;
  headless_ = options.headless;
  if (headless_) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 && !headless_) {
      Log::info(std::string("no display (") + SDL_GetError() + "); running headless");
      headless_ = true;
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("cannot start video: ") + SDL_GetError());
        return false;
      }
    } else if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      Log::error(std::string("cannot start video: ") + SDL_GetError());
      return false;
    }
  }
  const char* video = SDL_GetCurrentVideoDriver();
  const std::string driverName = video ? video : "";
  if (!headless_ && (driverName == "offscreen" || driverName == "dummy")) {
    // SDL found no display and settled for a driver that shows nothing.
    Log::info("no display (video driver \"" + driverName + "\"); running headless");
    headless_ = true;
  }
  const Uint32 flags =
      headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    Log::error(std::string("cannot open a window: ") + SDL_GetError());
    close();
    return false;
  }
  const Uint32 vsync = options.vsync && !headless_ ? SDL_RENDERER_PRESENTVSYNC : 0;
  sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!sdl_) {
    Log::info(std::string("no accelerated renderer (") + SDL_GetError() +
              "); using the software renderer");
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdl_) {
    Log::error(std::string("cannot make a renderer: ") + SDL_GetError());
    close();
    return false;
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  plain_ = makePlainTexture(sdl_);
  textures_.setRenderer(sdl_);
  design_ = {0, 0};
  if (options.designWidth > 0 && options.designHeight > 0) {
    // SDL keeps the letterbox across resizes and maps mouse and finger events into it.
    if (SDL_RenderSetLogicalSize(sdl_, options.designWidth, options.designHeight) == 0) {
      design_ = {options.designWidth, options.designHeight};
    } else {
      Log::warning(std::string("cannot letterbox the screen: ") + SDL_GetError());
    }
  }
  artHeight_ = options.artHeight;
  refreshScreenSize();
  return true;
}

void RenderSystem::close() {
  DriverAllocations driverScope;
  textures_.setRenderer(nullptr);
  if (plain_) SDL_DestroyTexture(plain_);
  plain_ = nullptr;
  if (sdl_) SDL_DestroyRenderer(sdl_);
  sdl_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // The video subsystem stays up for the rest of the process: starting it again for every
  // device would load and unload the GL driver each time, for nothing.
}

std::string RenderSystem::rendererName() const {
  SDL_RendererInfo info;
  if (!sdl_ || SDL_GetRendererInfo(sdl_, &info) != 0) return "none";
  return info.name;
}

// A size with a zero or negative side is ignored and the previous one stays.
void RenderSystem::setScreenSize(int width, int height) {
  if (width > 0 && height > 0) screenSize_ = {width, height};
}

void RenderSystem::refreshScreenSize() {
  if (design_.x > 0) {
    setScreenSize(design_.x, design_.y);
  } else {
    int w = 0, h = 0;
    if (sdl_ && SDL_GetRendererOutputSize(sdl_, &w, &h) == 0) setScreenSize(w, h);
  }
  // The visible area's height (its fourth value).
  if (!sdl_) return;
  if (artHeight_ > 0) textures_.setReduction(reductionFor(artHeight_, visibleArea().w));
  textures_.setDensity(TextureCache::densityFor(visibleArea().w));
}

int RenderSystem::reductionFor(int artHeight, int shownHeight) {
  if (artHeight <= 0) return 1;
  // A whole reduction, and only where the screen shows no more than a twentieth more than
  // the reduced picture holds: a picture is never drawn much larger than it is kept.
  const int shown = std::max(1, shownHeight);
  // Whole-number division rounds down. Art 2160 high shown at 1080 gives 45360 / 21600 = 2; it is
  // still 2 at 1134, and at 1135 it drops to 1.
  return std::clamp(artHeight * 21 / (shown * 20), 1, 8);
}

namespace {

// How tall a window that opens at the size asked for shows the game, one window pixel to one
// output pixel.
int expectedShownHeight(const RenderSystem::DeviceOptions& options) {
  int shown = options.height;
  if (options.designWidth > 0 && options.designHeight > 0) {
    const float scale = std::min(static_cast<float>(options.width) / options.designWidth,
                                 static_cast<float>(options.height) / options.designHeight);
    shown = static_cast<int>(std::lround(static_cast<float>(options.designHeight) * scale));
  }
  return shown;
}

}  // namespace

int RenderSystem::expectedReduction(const DeviceOptions& options) {
  if (options.width <= 0 || options.height <= 0) return 1;
  return reductionFor(options.artHeight, expectedShownHeight(options));
}

int RenderSystem::expectedDensity(const DeviceOptions& options) {
  if (options.width <= 0 || options.height <= 0) return 1;
  return TextureCache::densityFor(expectedShownHeight(options));
}

// The result is x, y, width and height in output pixels. Without a device it is the whole screen
// size at the origin, which makes the two conversions below change nothing.
glm::ivec4 RenderSystem::visibleArea() const {
  int w = 0, h = 0;
  if (!sdl_ || SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) {
    return {0, 0, screenSize_.x, screenSize_.y};
  }
  if (design_.x <= 0) return {0, 0, w, h};
  // The largest design-shaped rectangle that fits, centred: what SDL's logical size draws.
  const float scale = std::min(static_cast<float>(w) / static_cast<float>(design_.x),
                               static_cast<float>(h) / static_cast<float>(design_.y));
  const int vw = static_cast<int>(std::lround(static_cast<float>(design_.x) * scale));
  const int vh = static_cast<int>(std::lround(static_cast<float>(design_.y) * scale));
  // What is left over is split evenly into bars: a 1920 x 1080 design in a 1280 x 1024 output has
  // scale 2/3 and gives (0, 152, 1280, 720).
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

glm::vec2 RenderSystem::screenToOutput(glm::vec2 screen) const {
  const glm::ivec4 area = visibleArea();
  // In that example the screen's middle (960, 540) lands on (640, 512), the middle of the output.
  return {static_cast<float>(area.x) + screen.x * static_cast<float>(area.z) / screenSize_.x,
          static_cast<float>(area.y) + screen.y * static_cast<float>(area.w) / screenSize_.y};
}

// The inverse of screenToOutput. Points on the bars are not clamped: with a bar of 152 above,
// output y 0 becomes screen y -228.
glm::vec2 RenderSystem::outputToScreen(glm::vec2 output) const {
  const glm::ivec4 area = visibleArea();
  return {(output.x - static_cast<float>(area.x)) * screenSize_.x / static_cast<float>(area.z),
          (output.y - static_cast<float>(area.y)) * screenSize_.y / static_cast<float>(area.w)};
}

// An active camera tagged MainCamera wins wherever it stands in the list; otherwise the first
// active one in order of registration is used. Null when none is active, and then draw shows only
// the background and the overlays.
Camera* RenderSystem::mainCamera() const {
  Camera* firstActive = nullptr;
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().compareTag("MainCamera")) return c;
    if (!firstActive) firstActive = c;
  }
  return firstActive;
}

// ---------------------------------------------------------------- registration

void RenderSystem::addRenderer(Renderer* r) {
  renderers_.push_back(r);
}

// draw may be in the middle of its list when a renderer is destroyed, so the pointer must leave
// that list as well or a dead renderer would be drawn.
void RenderSystem::removeRenderer(Renderer* r) {
  std::erase(renderers_, r);
  std::erase(drawList_, r);
}

void RenderSystem::addCamera(Camera* c) {
  cameras_.push_back(c);
}

void RenderSystem::removeCamera(Camera* c) {
  std::erase(cameras_, c);
}

void RenderSystem::addLight(Light2D* l) {
  lights_.push_back(l);
}

void RenderSystem::removeLight(Light2D* l) {
  std::erase(lights_, l);
}

// ---------------------------------------------------------------- shaders

void RenderSystem::registerShader(const std::string& name, Shader shader) {
  // A registered shader is never batched, since its function has to run with its own material and
  // context. Registering a name again replaces the old entry, and a built-in replaced this way
  // stops being merged.
  shaders_[name] = {std::move(shader), false, SDL_BLENDMODE_BLEND};
}

const Shader* RenderSystem::shader(const std::string& name) const {
  auto it = shaders_.find(name);
  return it == shaders_.end() ? nullptr : &it->second.fn;
}

void RenderSystem::submit(const Renderer* renderer, const Material& material,
                          const Geometry& geometry, Color addedLight) {
  if (!sdl_ || geometry.vertices.empty()) return;
  auto it = shaders_.find(material.shader);
  if (it == shaders_.end()) {
    if (!warnedShader_) {
      Log::warning("no shader \"" + material.shader + "\"; drawing with " +
                   Material::kDefaultShader);
      warnedShader_ = true;
    }
    it = shaders_.find(Material::kDefaultShader);
  }
  const ShaderEntry& entry = it->second;
  // A built-in blend of wholly transparent geometry shows nothing (a halo faded out, a panel
  // at alpha 0): it is not sent at all, and does not break a run of merged draws.
  if (entry.batchable && std::all_of(geometry.vertices.begin(), geometry.vertices.end(),
                                     [](const SDL_Vertex& v) { return v.color.a == 0; })) {
    return;
  }
  // Draws that share a texture and a built-in shader go out as one, world renderers and
  // widgets alike: an atlas makes most of a screen one texture. Whoever changes or destroys a
  // texture flushes first (UiSystem does for the glyphs it remakes).
  if (entry.batchable) {
    enqueue(geometry.texture, entry.blend, geometry);
    // An adding light (the wheel's flash) shines on a picture drawn in the plain blend as a
    // second, added pass of it tinted by the light: a batch of its own, so a flash over the
    // whole wheel costs one more draw rather than two for every picture it lights.
    if (!isBlack(addedLight) && geometry.texture && entry.blend == SDL_BLENDMODE_BLEND) {
      static thread_local Geometry lit;
      lit.texture = geometry.texture;
      lit.vertices.assign(geometry.vertices.begin(), geometry.vertices.end());
      lit.indices.assign(geometry.indices.begin(), geometry.indices.end());
      const SDL_Vertex tint = makeVertex(0, 0, addedLight, 0, 0);
      for (SDL_Vertex& v : lit.vertices) {
        v.color.r = tint.color.r;
        v.color.g = tint.color.g;
        v.color.b = tint.color.b;
      }
      enqueue(geometry.texture, SDL_BLENDMODE_ADD, lit);
    }
    return;
  }
  flush();
  DrawContext ctx{*this, sdl_, renderer, material, geometry, addedLight, engine_.time().time};
  entry.fn(ctx);
}

void RenderSystem::enqueue(SDL_Texture* texture, SDL_BlendMode blend, const Geometry& geometry) {
  Box box{geometry.vertices[0].position.x, geometry.vertices[0].position.y,
          geometry.vertices[0].position.x, geometry.vertices[0].position.y};
  for (const SDL_Vertex& v : geometry.vertices) {
    box.x0 = std::min(box.x0, v.position.x);
    box.y0 = std::min(box.y0, v.position.y);
    box.x1 = std::max(box.x1, v.position.x);
    box.y1 = std::max(box.y1, v.position.y);
  }
  // The latest batch this draw may join, looking back past batches that cover none of its
  // box; a bounded look keeps a frame of many textures from costing the square of its draws.
  constexpr std::size_t kLookBack = 16;
  Batch* into = nullptr;
  for (std::size_t i = pendingBatches_; i > 0 && pendingBatches_ - i < kLookBack; --i) {
    Batch& b = batches_[i - 1];
    if (b.geometry.texture == texture && b.blend == blend) {
      into = &b;
      break;
    }
    if (b.bounds.overlaps(box) && std::any_of(b.boxes.begin(), b.boxes.end(),
                                              [&](const Box& o) { return o.overlaps(box); })) {
      break;
    }
  }
  if (!into) {
    if (pendingBatches_ == batches_.size()) batches_.emplace_back();
    into = &batches_[pendingBatches_++];
    into->geometry.clear();
    into->geometry.texture = texture;
    into->blend = blend;
    into->boxes.clear();
    into->bounds = box;
  }
  Geometry& g = into->geometry;
  const int base = static_cast<int>(g.vertices.size());
  g.vertices.insert(g.vertices.end(), geometry.vertices.begin(), geometry.vertices.end());
  for (int i : geometry.indices) g.indices.push_back(base + i);
  into->boxes.push_back(box);
  into->bounds = {std::min(into->bounds.x0, box.x0), std::min(into->bounds.y0, box.y0),
                  std::max(into->bounds.x1, box.x1), std::max(into->bounds.y1, box.y1)};
}

void RenderSystem::flush() {
  for (std::size_t i = 0; i < pendingBatches_; ++i) {
    Geometry& g = batches_[i].geometry;
    SDL_Texture* texture = g.texture ? g.texture : plain_;
    if (texture) {
      SDL_SetTextureBlendMode(texture, batches_[i].blend);
    } else {
      SDL_SetRenderDrawBlendMode(sdl_, batches_[i].blend);
    }
    SDL_RenderGeometry(sdl_, texture, g.vertices.data(), static_cast<int>(g.vertices.size()),
                       g.indices.data(), static_cast<int>(g.indices.size()));
    countDraw(texture);
    g.clear();
  }
  pendingBatches_ = 0;
}

int RenderSystem::addOverlay(int order, Overlay overlay) {
  // Numbers only go up, so an old id cannot remove a newer overlay. The stable sort keeps overlays
  // of equal order in the sequence they were added.
  const int id = nextOverlayId_++;
  overlays_.push_back({id, order, std::move(overlay)});
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
  return id;
}

void RenderSystem::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const OverlayEntry& o) { return o.id == id; });
}

// ---------------------------------------------------------------- the frame

void RenderSystem::gatherLights() {
  // White and black are the neutral starts for a product and a sum, so a scene without lights is
  // drawn unchanged.
  multiplied_ = Color::white();
  added_ = Color::black();
  for (Light2D* l : lights_) {
    if (!l->isActiveAndEnabled()) continue;
    // Intensity scales the colour but not the alpha. Nothing is clamped here: two adding lights of
    // red 0.5 at intensity 0.5 sum to red 0.5, and stronger ones may pass 1.
    const Color c{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity,
                  1.0f};
    if (l->mode == Light2D::Mode::Add) {
      added_ = {added_.r + c.r, added_.g + c.g, added_.b + c.b, 1.0f};
    } else {
      multiplied_ = multiplied_ * c;
    }
  }
}

void RenderSystem::draw() {
  drawnRenderers_ = 0;
  drawCalls_ = 0;
  textureSwitches_ = 0;
  lastTexture_ = nullptr;
  if (!sdl_) return;
  DriverAllocations driverScope;
  Camera* cam = mainCamera();
  const Color bg = cam ? cam->backgroundColor : Color::black();
  const auto channel = [](float c) {
    return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  if (design_.x > 0) {
    // Clearing ignores the letterbox: bars black, the screen itself in the background colour,
    // an opaque quad that goes out with the first draws (and in their device state).
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    const Color opaque{bg.r, bg.g, bg.b, 1.0f};
    const float w = static_cast<float>(design_.x), h = static_cast<float>(design_.y);
    Geometry& g = scratchGeometry();
    g.addQuad(makeVertex(0, 0, opaque, 0.5f, 0.5f), makeVertex(w, 0, opaque, 0.5f, 0.5f),
              makeVertex(w, h, opaque, 0.5f, 0.5f), makeVertex(0, h, opaque, 0.5f, 0.5f));
    enqueue(nullptr, SDL_BLENDMODE_BLEND, g);
  } else {
    SDL_SetRenderDrawColor(sdl_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(sdl_);
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);

  if (cam) {
    gatherLights();
    const Bounds view = cam->viewBounds();
    drawList_.clear();
    for (Renderer* r : renderers_) {
      if (r->isActiveAndEnabled() && r->hasContent() && r->bounds().intersects2D(view)) {
        drawList_.push_back(r);
      }
    }
    std::sort(drawList_.begin(), drawList_.end(), [](const Renderer* a, const Renderer* b) {
      if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->creationIndex_ < b->creationIndex_;
    });
    for (std::size_t i = 0; i < drawList_.size(); ++i) {
      Renderer* r = drawList_[i];
      try {
        r->draw(*this, *cam);
        ++drawnRenderers_;
      } catch (const std::exception& e) {
        Engine::logFailure(r->typeName() + ".draw", &e);
      }
    }
  }
  flush();
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    Engine::guard("overlay", [&] { overlays_[i].fn(*this); });
    flush();
  }
}

// Gives the whole output as rows from the top, one 32-bit value a pixel with no padding. Call it
// after draw and before present, because SDL does not promise the back buffer's contents once it
// has been presented.
bool RenderSystem::readPixels(std::vector<std::uint32_t>& out, int& width, int& height) const {
  DriverAllocations driverScope;
  if (!sdl_ || SDL_GetRendererOutputSize(sdl_, &width, &height) != 0) return false;
  out.assign(static_cast<std::size_t>(width) * height, 0u);
  if (design_.x <= 0) {
    return SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) ==
           0;
  }
  // A read is clipped to the letterbox; the picture shows the whole window, bars and all, so
  // the letterbox is lifted for the read only (nothing is drawn meanwhile).
  SDL_RenderSetLogicalSize(sdl_, 0, 0);
  SDL_RenderSetViewport(sdl_, nullptr);
  const bool ok =
      SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) == 0;
  // Put back even when the read failed, or the following frames would be drawn without their
  // letterbox.
  SDL_RenderSetLogicalSize(sdl_, design_.x, design_.y);
  return ok;
}

bool RenderSystem::saveFrame(const std::filesystem::path& pngFile) const {
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  if (!readPixels(pixels, w, h)) {
    Log::error(std::string("cannot read the frame back: ") + SDL_GetError());
    return false;
  }
  // The surface only borrows the pixel memory, so `pixels` has to outlive it; freeing the surface
  // leaves the vector alone.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, pngFile.string().c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) Log::error("cannot save \"" + pngFile.string() + "\": " + IMG_GetError());
  return ok;
}

void RenderSystem::prepareStates() {
  if (!sdl_ || !plain_) return;
  DriverAllocations driverScope;
  const SDL_Vertex nothing = makeVertex(0, 0, Color::clear(), 0.5f, 0.5f);
  const SDL_Vertex triangle[3] = {nothing, nothing, nothing};
  SDL_SetTextureBlendMode(plain_, SDL_BLENDMODE_ADD);
  SDL_RenderGeometry(sdl_, plain_, triangle, 3, nullptr, 0);
  SDL_RenderFlush(sdl_);
  SDL_SetTextureBlendMode(plain_, SDL_BLENDMODE_BLEND);
}

void RenderSystem::present() {
  DriverAllocations driverScope;
  if (sdl_) SDL_RenderPresent(sdl_);
}

void RenderSystem::step(Phase phase) {
  if (phase != Phase::Late) return;
  // Particles stand still with the rest of a paused game.
  const float dt = engine_.paused() ? 0.0f : engine_.time().deltaTime;
  // Simulation may create or remove renderers (an effect that ends destroys its object at the
  // end of the tick, a new one joins): walk a copy.
  std::vector<ObjectId>& ids = idScratch_;
  ids.clear();
  for (Renderer* r : renderers_) ids.push_back(r->id());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Looked up afresh by id, since an earlier simulate may have destroyed this one; a lookup that
    // finds nothing is skipped.
    auto* r = dynamic_cast<Renderer*>(Object::find(ids[i]));
    if (!r || !r->isActiveAndEnabled()) continue;
    try {
      r->simulate(dt);
    } catch (const std::exception& e) {
      Engine::logFailure(r->typeName() + ".simulate", &e);
    }
  }
  // Runs after all have moved, so visibility is judged on this tick's positions, and also while
  // paused, when the simulation gets a step of zero.
  updateVisibility();
}

// Compares each renderer with the camera's view and calls hooks only on a change. visibleState_ is
// 1 for seen, 0 for not seen and -1 before the first judgement. Without an active camera the
// states stay as they were.
void RenderSystem::updateVisibility() {
  Camera* cam = mainCamera();
  if (!cam) return;
  const Bounds view = cam->viewBounds();
  std::vector<ObjectId>& ids = idScratch_;
  ids.clear();
  for (Renderer* r : renderers_) ids.push_back(r->id());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    auto* r = dynamic_cast<Renderer*>(Object::find(ids[i]));
    if (!r) continue;
    GameObject& owner = r->gameObject();
    if (!owner.activeInHierarchy()) {
      // No hooks reach an inactive object; it is simply not seen any more.
      r->visibleState_ = 0;
      continue;
    }
    const bool seen = r->enabled() && r->hasContent() && r->bounds().intersects2D(view);
    const int before = r->visibleState_;
    // No change, no hook. A renderer first judged out of view goes from -1 to 0 quietly, while one
    // first judged in view counts as a change and is announced.
    if (seen == (before == 1)) {
      if (before == -1) r->visibleState_ = 0;
      continue;
    }
    // Stored before the hooks run: one of them may destroy this renderer, so it is not touched
    // afterwards.
    r->visibleState_ = seen ? 1 : 0;
    // Kept from call to call, and taken while the hooks run.
    std::vector<ObjectId> listeners = std::move(listenerScratch_);
    listeners.clear();
    // Every component of the object is told, not just the renderer. They are held by id because
    // one hook may destroy a component that is still waiting for its own.
    for (const auto& c : owner.components()) listeners.push_back(c->id());
    for (ObjectId cid : listeners) {
      auto* c = static_cast<Component*>(Object::find(cid));
      if (!c) continue;
      if (seen) {
        Engine::guardHook(*c, "onBecameVisible", [c] { c->onBecameVisible(); });
      } else {
        Engine::guardHook(*c, "onBecameInvisible", [c] { c->onBecameInvisible(); });
      }
    }
    listenerScratch_ = std::move(listeners);
  }
}

}  // namespace eng
