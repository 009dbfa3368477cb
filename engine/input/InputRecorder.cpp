#include "engine/input/InputRecorder.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

InputRecorder::InputRecorder(Engine& engine, const std::filesystem::path& file)
    : engine_(engine), file_(file), out_(file, std::ios::binary | std::ios::trunc) {
  if (!out_) throw std::invalid_argument("cannot write the recording " + file.string());
  write(
      "# input of a run, as --record writes it: play it again with --script and the same "
      "--seed and saved game");
  // Between ticks in a window, or at the start of a scripted tick: the tick it lands in.
  engine_.addFocusListener([&engine](bool focused) {
    auto* recorder = engine.system<InputRecorder>();
    if (!recorder) return;
    const std::int64_t frame = engine.time().frameCount;
    recorder->write(std::to_string(engine.inTick() ? frame : frame + 1) + " focus " +
                    (focused ? "gained" : "lost"));
  });
}

std::string InputRecorder::fractionOf(float pixels, int size) {
  if (!(pixels > 0.0f)) return "0";
  if (pixels >= static_cast<float>(size)) return "1";
  const double fraction = static_cast<double>(pixels) / static_cast<double>(size);
  // Seventeen digits give the double back, and the double the pixel; most pixels need far
  // fewer.
  // Written and read without the locale, as the script reader reads it.
  char text[40];
  for (int digits = 1;; ++digits) {
    const char* end =
        std::to_chars(text, text + sizeof text, fraction, std::chars_format::general, digits).ptr;
    double back = 0.0;
    std::from_chars(text, end, back);
    if (digits >= 17 || scriptPixel(back, size) == pixels)
      return std::string(text, static_cast<std::size_t>(end - text));
  }
}

void InputRecorder::pointer(std::int64_t tick, const InputEvent& e, glm::ivec2 screen) {
  using Type = InputEvent::Type;
  const bool mouse =
      e.type == Type::MouseDown || e.type == Type::MouseUp || e.type == Type::MouseMove;
  // The left button is the mouse's finger; the others touch nothing and a pointer with no
  // button down moves nothing a replay can see.
  if (mouse && e.type != Type::MouseMove && e.source != 0) return;
  if (e.type == Type::MouseMove && !mouseDown_) return;
  if (e.type == Type::MouseUp && !mouseDown_) return;
  if (mouse) mouseDown_ = e.type != Type::MouseUp;

  const auto key = std::make_pair(mouse, mouse ? std::int64_t{0} : e.source);
  auto found = fingers_.find(key);
  if (found == fingers_.end()) {
    found = fingers_.emplace(key, static_cast<std::int64_t>(fingers_.size())).first;
  }
  const std::string finger = std::to_string(found->second);
  const std::string head = std::to_string(tick) + " ";
  if (e.type == Type::TouchCancel) {
    write(head + "cancel " + finger);
    return;
  }
  const char* verb = e.type == Type::TouchDown || e.type == Type::MouseDown ? "down"
                     : e.type == Type::TouchUp || e.type == Type::MouseUp   ? "up"
                                                                            : "move";
  write(head + verb + " " + fractionOf(e.position.x, screen.x) + " " +
        fractionOf(e.position.y, screen.y) + " " + finger);
}

void InputRecorder::press(std::int64_t tick, const std::string& name) {
  write(std::to_string(tick) + " press " + name);
}

void InputRecorder::finish(std::int64_t lastTick) {
  write("# the run ended at tick " + std::to_string(lastTick));
}

void InputRecorder::write(const std::string& line) {
  if (failed_) return;
  // Flushed line by line: a run that is killed keeps what it recorded.
  out_ << line << '\n';
  out_.flush();
  if (!out_) {
    failed_ = true;
    Log::error("cannot write the recording " + file_.string() + "; the rest is not recorded");
  }
}

}  // namespace eng
