#include "game/services/EventLog.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// The one log of the process; the game has one run at a time.
std::unique_ptr<std::ofstream>& stream() {
  static std::unique_ptr<std::ofstream> s;
  return s;
}

}  // namespace

bool EventLog::Open(const std::filesystem::path& file) {
  auto out = std::make_unique<std::ofstream>(file, std::ios::out | std::ios::trunc);
  if (!*out) {
    eng::Log::error("cannot write the event log " + file.string() + "; playing on without it");
    stream().reset();
    return false;
  }
  stream() = std::move(out);
  return true;
}

void EventLog::Close() {
  stream().reset();
}

bool EventLog::IsOpen() {
  return stream() != nullptr;
}

void EventLog::Write(std::string_view event, const nlohmann::ordered_json& fields) {
  auto& out = stream();
  if (!out) return;
  // ordered_json keeps "tick" and "event" first, then the fields as the caller listed them.
  nlohmann::ordered_json line;
  const eng::Engine* engine = eng::Engine::currentOrNull();
  line["tick"] = engine ? engine->time().frameCount : 0;
  line["event"] = event;
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  }
  *out << line.dump() << '\n';
  out->flush();
}
