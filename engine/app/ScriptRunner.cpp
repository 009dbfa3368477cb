#include "engine/app/ScriptRunner.h"

#include <cstdint>
#include <deque>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"

namespace eng {

void ScriptRunner::parse(std::istream& lines, const std::string& origin,
                         const std::function<void(Action&&)>& take, int firstLine) {
  std::string raw;
  int number = firstLine - 1;
  while (std::getline(lines, raw)) {
    ++number;
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream words(line);
    std::string tickText, verb;
    if (!(words >> tickText)) continue;  // blank or comment
    auto fail = [&](const std::string& why) {
      throw std::invalid_argument(origin + ":" + std::to_string(number) + ": " + why + ": \"" +
                                  raw + "\"");
    };
    Action a;
    a.line = number;
    // The whole of `digits` as a number from `lo` to `hi`, or the line fails with `what`.
    auto whole = [&](const std::string& digits, std::int64_t lo, std::int64_t hi,
                     const std::string& what) {
      const std::string bad = what + " from " + std::to_string(lo) + " to " + std::to_string(hi);
      std::size_t used = 0;
      std::int64_t value = 0;
      try {
        value = std::stoll(digits, &used);
      } catch (const std::logic_error&) {
        fail(bad);
      }
      if (used != digits.size() || value < lo || value > hi) fail(bad);
      return value;
    };
    // A tick past the bound is no run anyone plays (over three years at 120 a second), and
    // the tick after it must still be a number: a tap lifts its finger there.
    a.tick = whole(tickText, 1, kMaxTick, "the tick must be a whole number");
    if (!(words >> verb)) fail("an action is missing");
    if (verb == "press") {
      a.kind = Action::Kind::Press;
      std::getline(words >> std::ws, a.name);
      while (!a.name.empty() && std::isspace(static_cast<unsigned char>(a.name.back()))) {
        a.name.pop_back();
      }
      if (a.name.empty()) fail("press needs an object name");
    } else if (verb == "focus") {
      a.kind = Action::Kind::Focus;
      std::string rest;
      if (!(words >> a.name) || (words >> rest) || (a.name != "lost" && a.name != "gained")) {
        fail("focus is \"lost\" or \"gained\"");
      }
    } else {
      if (verb == "tap") {
        a.kind = Action::Kind::Tap;
      } else if (verb == "down") {
        a.kind = Action::Kind::Down;
      } else if (verb == "move") {
        a.kind = Action::Kind::Move;
      } else if (verb == "up") {
        a.kind = Action::Kind::Up;
      } else if (verb == "cancel") {
        a.kind = Action::Kind::Cancel;
      } else {
        fail("unknown action \"" + verb + "\"");
      }
      if (a.kind != Action::Kind::Cancel) {
        if (!(words >> a.x >> a.y)) fail("expected X and Y from 0 to 1");
        if (!(a.x >= 0 && a.x <= 1 && a.y >= 0 && a.y <= 1)) fail("X and Y go from 0 to 1");
      }
      std::string fingerText, rest;
      if (words >> fingerText) {
        a.finger = whole(fingerText, 0, kMaxFinger, "the finger is a whole number");
      }
      if (words >> rest) {
        fail(a.kind == Action::Kind::Cancel ? "expected only a finger after cancel"
                                            : "expected X and Y from 0 to 1 and a finger");
      }
    }
    take(std::move(a));
  }
}

std::vector<ScriptRunner::Action> ScriptRunner::parse(const std::string& text,
                                                      const std::string& origin) {
  std::vector<Action> actions;
  std::istringstream lines(text);
  parse(lines, origin, [&](Action&& a) { actions.push_back(std::move(a)); });
  return actions;
}

namespace {

// The script file opened for reading; a folder or a file that cannot be read is refused here
// rather than read as an empty script.
std::ifstream openScript(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    throw std::invalid_argument("the script " + file.string() + " is a folder, not a file");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::invalid_argument("cannot read the script " + file.string());
  return in;
}

void checkReadToTheEnd(const std::ifstream& in, const std::filesystem::path& file) {
  if (in.bad()) throw std::invalid_argument("cannot read the script " + file.string());
}

}  // namespace

struct ScriptRunner::Stream {
  std::ifstream in;
  std::string origin;
  std::deque<Action> pending;  // read, and for a tick still to come
  int linesRead = 0;
};

std::vector<ScriptRunner::Action> ScriptRunner::load(const std::filesystem::path& file) {
  std::ifstream in = openScript(file);
  std::vector<Action> actions;
  parse(in, file.string(), [&](Action&& a) { actions.push_back(std::move(a)); });
  checkReadToTheEnd(in, file);
  return actions;
}

std::unique_ptr<ScriptRunner> ScriptRunner::open(Engine& engine,
                                                 const std::filesystem::path& file) {
  bool inOrder = true;
  {
    std::ifstream in = openScript(file);
    std::int64_t last = 0;
    parse(in, file.string(), [&](Action&& a) {
      inOrder = inOrder && a.tick >= last;
      last = a.tick;
    });
    checkReadToTheEnd(in, file);
  }
  // A hand-written script out of order is read whole, as it must be to be sorted.
  if (!inOrder) return std::make_unique<ScriptRunner>(engine, load(file));
  auto stream = std::make_unique<Stream>();
  stream->in = openScript(file);
  stream->origin = file.string();
  return std::unique_ptr<ScriptRunner>(new ScriptRunner(engine, std::move(stream)));
}

ScriptRunner::ScriptRunner(Engine& engine, std::unique_ptr<Stream> stream)
    : engine_(engine), stream_(std::move(stream)) {}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::readUpTo(std::int64_t upTo) {
  Stream& s = *stream_;
  for (;;) {
    while (!s.pending.empty() && s.pending.front().tick <= upTo) {
      take(std::move(s.pending.front()));
      s.pending.pop_front();
    }
    if (!s.pending.empty() || !s.in) return;
    // A few hundred lines at a time; the file was checked, so their parse cannot fail.
    std::string chunk;
    std::string line;
    int lines = 0;
    while (lines < 256 && std::getline(s.in, line)) {
      chunk += line;
      chunk += '\n';
      ++lines;
    }
    if (lines == 0) return;
    std::istringstream text(chunk);
    parse(
        text, s.origin, [&](Action&& a) { s.pending.push_back(std::move(a)); }, s.linesRead + 1);
    s.linesRead += lines;
  }
}

ScriptRunner::ScriptRunner(Engine& engine, std::vector<Action> actions) : engine_(engine) {
  for (auto& a : actions) take(std::move(a));
}

void ScriptRunner::take(Action&& a) {
  if (a.kind == Action::Kind::Press || a.kind == Action::Kind::Focus) {
    presses_.push_back(std::move(a));
    return;
  }
  Input* input = engine_.system<Input>();
  if (!input) return;
  const glm::ivec2 screen = input->screenSize();
  const glm::vec2 at{scriptPixel(a.x, screen.x), scriptPixel(a.y, screen.y)};
  switch (a.kind) {
    case Action::Kind::Tap:
      input->queueTouchDown(a.tick, a.finger, at);
      input->queueTouchUp(a.tick + 1, a.finger, at);
      break;
    case Action::Kind::Down:
      input->queueTouchDown(a.tick, a.finger, at);
      break;
    case Action::Kind::Move:
      input->queueTouchMove(a.tick, a.finger, at);
      break;
    case Action::Kind::Up:
      input->queueTouchUp(a.tick, a.finger, at);
      break;
    case Action::Kind::Cancel:
      input->queueAt(a.tick, {InputEvent::Type::TouchCancel, a.finger, glm::vec2(0.0f)});
      break;
    case Action::Kind::Press:
    case Action::Kind::Focus:
      break;
  }
}

bool ScriptRunner::press(Engine& engine, const std::string& objectName) {
  GameObject* object = engine.find(objectName);
  if (!object) return false;
  for (const auto& c : object->components()) {
    if (!c->isActiveAndEnabled()) continue;
    const TypeInfo* type = TypeRegistry::typeOf(*c);
    if (type && type->operation("Click")) return engine.callOperation(*c, "Click");
  }
  return false;
}

bool ScriptRunner::isBackKey(const Action& a) const {
  return a.kind == Action::Kind::Press && a.name == kBack && !engine_.find(kBack);
}

void ScriptRunner::step(Phase phase) {
  if (phase == Phase::Arrivals) {
    // The same path as the window's focus events, at the same place between ticks, so a
    // headless run can rehearse a call coming in mid-level.
    const std::int64_t next = engine_.time().frameCount + 1;
    // Presses of the ticks gone by are done with; a streamed script brings the next tick's
    // lines (and the one after, where a tap lifts its finger).
    std::erase_if(presses_, [next](const Action& a) { return a.tick < next; });
    if (stream_) readUpTo(next + 1);
    Input* input = engine_.system<Input>();
    for (const auto& a : presses_) {
      if (a.tick != next) continue;
      if (a.kind == Action::Kind::Focus) {
        engine_.focusChanged(a.name == "gained");
      } else if (isBackKey(a) && input) {
        // The back key goes where a window's goes, into the input step after that tick's
        // touches and before the widgets see them, so a recorded run plays back in its order.
        input->pressBack();
      }
    }
    return;
  }
  if (phase != Phase::Input) return;
  const std::int64_t now = engine_.time().frameCount;
  InputRecorder* recorder = engine_.system<InputRecorder>();
  for (const auto& a : presses_) {
    if (a.tick != now || a.kind == Action::Kind::Focus) continue;
    if (isBackKey(a)) {
      // Handed to the input step at the start of the tick, and recorded there.
      if (!engine_.system<Input>() && !engine_.backPressed()) {
        Log::info("script line " + std::to_string(a.line) + ": nothing took the back key");
      }
      continue;
    }
    if (recorder) recorder->press(now, a.name);
    if (!press(engine_, a.name)) {
      Log::warning("script line " + std::to_string(a.line) + ": no active button named \"" +
                   a.name + "\" at tick " + std::to_string(now));
    }
  }
}

}  // namespace eng
