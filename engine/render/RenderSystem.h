#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureCache.h"

namespace eng {

class Engine;
class Renderer;
class Camera;
class Light2D;

// Draws the world through SDL2's renderer and keeps track of what the main camera sees.
//
// Without a device (before open(), or in tests that never draw) everything but drawing works:
// cameras convert against screenSize(), renderers report visibility, particles simulate.
//
// Each tick, in Phase::Late: particles and other renderers simulate, then every renderer's
// world bounds are tested against the main camera's view and its object is told of changes
// (onBecameVisible on entering, and at a renderer's first check if it starts inside;
// onBecameInvisible on leaving, or on being disabled while seen). A renderer that starts
// outside is told nothing until it enters.
class RenderSystem : public System {
 public:
  // The render system of the running engine, if there is one (components made outside an
  // engine, in tools, have none).
  static RenderSystem* current();

  struct DeviceOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    bool vsync = true;
    std::string title = "wheelshot";
    // The game's design resolution. When set, the game always draws at this size and the
    // window shows it as large as it fits, centred, with black bars on the sides left over
    // (never stretched); touches and clicks arrive in design pixels. 0 draws at the window's
    // own size.
    int designWidth = 0;
    int designHeight = 0;
    // The height of the screen the game's pictures are made for, one picture pixel to one
    // screen pixel. When set, pictures are kept no finer than the window shows them: at half
    // their size on a screen half as tall, and so on (TextureCache::setReduction), which is
    // most of the memory a game's textures take. 0 keeps every picture whole.
    int artHeight = 0;
  };

  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // Opens a window (or an offscreen one when headless) and a renderer: accelerated when the
  // driver has one, the software renderer otherwise. A windowed open without a display falls
  // back to headless. Returns false when no renderer could be made at all.
  bool open(const DeviceOptions& options);
  void close();
  // The reduction pictures are kept at (TextureCache::setReduction) on a screen that shows
  // the game `shownHeight` pixels tall.
  static int reductionFor(int artHeight, int shownHeight);
  // The reduction open(options) will choose for a window that opens at the size asked for,
  // one window pixel to one output pixel: what pictures can be decoded at before the window
  // exists. 1 without artHeight.
  static int expectedReduction(const DeviceOptions& options);
  // The same for the density of the built pictures (TextureCache::densityFor).
  static int expectedDensity(const DeviceOptions& options);
  bool isOpen() const { return sdl_ != nullptr; }
  bool headless() const { return headless_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return sdl_; }
  std::string rendererName() const;

  // The size of the screen in pixels: the design resolution when there is one, else the
  // renderer's output once open, 540 x 960 before.
  glm::ivec2 screenSize() const { return screenSize_; }
  bool letterboxed() const { return design_.x > 0; }
  // Where the screen is drawn on the window's output, in output pixels (x, y, width, height):
  // the whole output without a design resolution.
  glm::ivec4 visibleArea() const;
  // A point of the screen (design pixels) in output pixels, and back.
  glm::vec2 screenToOutput(glm::vec2 screen) const;
  glm::vec2 outputToScreen(glm::vec2 output) const;
  void setScreenSize(int width, int height);
  // Re-reads the output size after the window changed.
  void refreshScreenSize();

  Camera* mainCamera() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Draws the latest tick into the back buffer (nothing without a device).
  void draw();
  // The drawn frame, read back as 0xAARRGGBB pixels, row by row from the top.
  bool readPixels(std::vector<std::uint32_t>& out, int& width, int& height) const;
  bool saveFrame(const std::filesystem::path& pngFile) const;
  void present();
  // Has the device make ready every blend state the built-in shaders draw in besides the
  // plain blend, with a draw of nothing: a GL driver that compiles a program at the first draw
  // in each state (llvmpipe) then does it here, at a moment chosen, rather than in the middle
  // of a frame that needs it. The app calls it once its first frame is shown.
  void prepareStates();
  // Sends out the draws merged so far, in their order; draw() does it at the end of the world
  // and around each overlay. A shader that draws on its own is always preceded by it, and so
  // is a change to a texture that merged draws may still read.
  void flush();

  // Shaders by name. "Sprites/Default" (alpha blend) and "Sprites/Additive" are built in.
  void registerShader(const std::string& name, Shader shader);
  const Shader* shader(const std::string& name) const;
  // Runs the material's shader on the geometry (falls back to the default shader, with one
  // warning, when the name is unknown).
  void submit(const Renderer* renderer, const Material& material, const Geometry& geometry,
              Color addedLight = Color::black());

  TextureCache& textures() { return textures_; }
  // A geometry buffer reused from draw to draw, so that a frame allocates nothing once warm.
  Geometry& scratchGeometry() {
    scratch_.clear();
    return scratch_;
  }

  // Screen-space passes drawn after the world in ascending order (the UI canvas, say).
  using Overlay = std::function<void(RenderSystem&)>;
  int addOverlay(int order, Overlay overlay);
  void removeOverlay(int id);

  // Light for lit renderers: the product of the multiplying lights, the sum of the adding ones.
  Color multipliedLight() const { return multiplied_; }
  Color addedLight() const { return added_; }

  // Counters of the last draw(), for benchmarks and --timing (merged draws count once). A
  // texture switch is a draw whose texture is not the one the draw before it used: what the
  // device pays for besides the draw itself.
  int lastDrawnRenderers() const { return drawnRenderers_; }
  int lastDrawCalls() const { return drawCalls_; }
  int lastTextureSwitches() const { return textureSwitches_; }
  // What a draw without a picture is drawn with: a small white texture. A picture and a plain
  // colour then take one and the same state of the device, which a GL driver that compiles a
  // program for every state it meets (Mesa's llvmpipe: a tenth of a second of a first frame
  // for a handful of states) starts up much sooner with. Null before open().
  SDL_Texture* plainTexture() const { return plain_; }
  // Every draw sent to SDL goes through here, shaders' own included, so the counts are whole.
  void countDraw(SDL_Texture* texture) {
    ++drawCalls_;
    if (drawCalls_ == 1 || texture != lastTexture_) ++textureSwitches_;
    lastTexture_ = texture;
  }

  void step(Phase phase) override;
  Phases phases() const override { return phaseBit(Phase::Late); }

  // Registration, done by the components themselves.
  void addRenderer(Renderer* r);
  void removeRenderer(Renderer* r);
  void addCamera(Camera* c);
  void removeCamera(Camera* c);
  void addLight(Light2D* l);
  void removeLight(Light2D* l);
  std::uint64_t nextCreationIndex() { return ++creationCounter_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }

 private:
  void updateVisibility();
  void gatherLights();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* plain_ = nullptr;
  bool headless_ = true;
  glm::ivec2 screenSize_{540, 960};
  glm::ivec2 design_{0, 0};
  int artHeight_ = 0;
  TextureCache textures_;
  Geometry scratch_;
  struct ShaderEntry {
    Shader fn;
    bool batchable;  // a plain blend of the geometry: consecutive draws may be merged
    SDL_BlendMode blend;
  };
  std::map<std::string, ShaderEntry, std::less<>> shaders_;
  // Merged draws waiting to go out, in the order they will. A draw joins the latest batch of
  // its texture and blend when no batch after that one reaches any of its pixels: sent
  // earlier, it shows the same, and a label between two buttons of one atlas no longer parts
  // them. Batches are kept from frame to frame and only emptied, so their storage stays.
  struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  struct Batch {
    Geometry geometry;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Box bounds{};            // of all its draws
    std::vector<Box> boxes;  // of each of its draws
  };
  void enqueue(SDL_Texture* texture, SDL_BlendMode blend, const Geometry& geometry);
  std::vector<Batch> batches_;
  std::size_t pendingBatches_ = 0;
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> drawList_;
  // Ids of the renderers at the start of a pass, reused from tick to tick.
  std::vector<ObjectId> idScratch_;
  std::vector<ObjectId> listenerScratch_;  // scratch of updateVisibility
  std::vector<Camera*> cameras_;
  std::vector<Light2D*> lights_;
  struct OverlayEntry {
    int id;
    int order;
    Overlay fn;
  };
  std::vector<OverlayEntry> overlays_;
  int nextOverlayId_ = 1;
  std::uint64_t creationCounter_ = 0;
  Color multiplied_ = Color::white();
  Color added_ = Color::black();
  int drawnRenderers_ = 0;
  int drawCalls_ = 0;
  int textureSwitches_ = 0;
  SDL_Texture* lastTexture_ = nullptr;
  mutable bool warnedShader_ = false;
};

}  // namespace eng
