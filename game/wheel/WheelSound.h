#pragma once

#include <functional>
#include <string>

// The wheel's and the targets' one way to the game's sound player (GameSound::Instance), so that
// tests can see which effects a hit asked for without an audio device.
namespace WheelSound {

void PlayOneShot(const std::string& name);

// Tests watch which effects were asked for; returns the previous observer.
using Observer = std::function<void(const std::string&)>;
Observer SetObserver(Observer observer);

}  // namespace WheelSound
