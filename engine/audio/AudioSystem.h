#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace eng {

class AudioSource;
class Resources;

struct AudioSettings {
  // False keeps SDL's audio closed altogether: every sound is silent (tools, some tests).
  bool enabled = true;
  int frequency = 44100;
  int channels = 2;
  int chunkSize = 1024;  // sample frames per mix
  // The device is opened on a thread of its own, started by startOpening(), instead of in the
  // constructor: finding a driver and giving up on one that has no device can take a tenth of
  // a second, which the first scene's loading can use.
  bool openOnThread = false;
};

// The game's one audio output through SDL_mixer: one music track at a time (streamed) and
// any number of effects mixed over it. When no audio device opens (a server, a phone whose
// audio is taken) it says so once and everything stays silent; nothing fails.
class AudioSystem : public System {
 public:
  AudioSystem(Resources& resources, AudioSettings settings = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Late phase: follows volume and mute changes of the sources and forgets finished effects.
  void step(Phase phase) override;
  Phases phases() const override { return phaseBit(Phase::Late); }

  // Whether sound really reaches a device.
  bool available() const { return open_; }

  // With openOnThread: starts opening the device. Until it is taken over by finishOpening()
  // the game plays on without sound: effects are dropped (a click heard late is worse than
  // none), the music asked for starts when the device is there, and the clips asked for are
  // decoded on the opening thread, so none is missing later.
  void startOpening();
  // Takes the device over once the opening thread is done (or, with `wait`, once it is) and
  // starts the music asked for meanwhile; does nothing while the thread is still busy or when
  // there is no thread. The app calls it between frames, never inside a tick.
  void finishOpening(bool wait = false);
  // The opening thread was started and its device not taken over yet.
  bool opening() const { return opening_ != nullptr; }

  // The clip at "Sound/..." (a .wav or .ogg under the asset roots), loaded once and kept.
  // Null when there is no such file (warned once per path).
  std::shared_ptr<AudioClip> clip(std::string_view resourcePath);

  // ---- used by AudioSource ----
  void playMusic(const AudioSource& owner, AudioClip& clip, bool loop);
  void stopMusic(const AudioSource& owner);
  bool musicPlaying(const AudioSource& owner) const;
  // An effect on a free channel; more channels are opened when all are busy. Returns
  // whether it plays.
  bool playEffect(const AudioSource* owner, AudioClip& clip, float volumeScale);
  void stopEffects(const AudioSource& owner);
  // Halts every effect, owned or not (the player switched sound off).
  void stopAllEffects();

  // A one-shot that belongs to no source. The game's view follows the play, so position
  // only matters for hearing left from right, which this 2D game does not use: it is centred.
  void playClipAtPoint(AudioClip& clip, const glm::vec3& position, float volume = 1.0f);

  // Everything halts while paused (the app in the background) and goes on when resumed.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // A paused game (Engine::setPaused) holds its music and the effects that were playing;
  // effects started while it is paused (the clicks of the pause panel) are heard at once.
  void pausedChanged(bool paused) override;
  bool gamePaused() const { return gamePaused_; }
  // Number of effects playing now.
  int effectsPlaying() const;

  // For a process that ends right after this system does (a headless run): every sound is
  // halted and freed as usual, but a device of the dummy driver is left open, so the exit does
  // not wait for its mixing thread to wake from its sleep and stop (a few tens of
  // milliseconds); the thread ends with the process. Any other driver is closed as usual.
  void leaveDeviceOpenAtExit() { leaveOpen_ = true; }

 private:
  struct Channel {
    ObjectId owner;  // null for clip-at-point effects
    float scale = 1.0f;
    bool busy = false;
  };
  struct Opening;
  struct Device;
  static Device openDevice(const AudioSettings& settings);
  static void runOpening(Opening& opening, AudioSettings settings);
  void useDevice(const Device& device);
  // Halts or resumes the output when the combined pause state changed from `was`.
  void applyPause(bool was);
  float sourceVolume(ObjectId owner) const;
  static int mixVolume(float volume);

  Resources& resources_;
  AudioSettings settings_;
  bool sdlAudio_ = false;  // we initialised SDL's audio subsystem
  bool open_ = false;
  bool paused_ = false;
  bool gamePaused_ = false;
  bool leaveOpen_ = false;
  int frequency_ = 0;
  int outputChannels_ = 0;
  int bytesPerSample_ = 0;
  std::vector<Channel> channels_;
  ObjectId musicOwner_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  // The music asked for while the device was still opening: the clip and whether it loops.
  std::string waitingMusic_;
  bool waitingMusicLoops_ = false;
  std::unique_ptr<Opening> opening_;
  std::thread openingThread_;
};

}  // namespace eng
