#pragma once
// Wave-sound output as the sound element asks for it: play a file asynchronously unless a
// sound is still playing (no default sound when it cannot be played), stop, beep. The Qt
// side installs a player; without one (headless) nothing sounds.
#include <string>

namespace velix::anx {

class TSoundService {
 public:
  virtual ~TSoundService() = default;
  virtual void PlayUnlessPlaying(const std::string& file) = 0;
  virtual void Stop() = 0;
  virtual void Beep() = 0;
  // The folder of the plug-in module, where files not found elsewhere are looked for.
  virtual std::string PlugInFolder() const = 0;
};

TSoundService* SoundService();
void SetSoundService(TSoundService* service);

}  // namespace velix::anx
