// Fetches the GIFs of animated pictures, keeps a copy of each, and turns them into frames.
#pragma once

#include <string>
#include <vector>

#include "base/event.h"
#include "engine/assets/image_codec.h"
#include "engine/tasks/task.h"

namespace dotloom {

class ServerConnector;

class AnimatedImagesDataManager : public Object {
 public:
  static constexpr std::string_view LogTag = "[AnimImages] ";

  explicit AnimatedImagesDataManager(ServerConnector& serverConnector);

  // Answers at most once, on the main thread: whether frames came, and the frames in play order.
  void GetGifTextureWithId(const std::string& idImage, Action<bool, std::vector<AnimationFrame>> handler);

  const std::string& CacheDir() const { return m_cacheDir; }

 private:
  Task<> GetFrames(std::string idImage, Action<bool, std::vector<AnimationFrame>> handler);
  Task<std::vector<AnimationFrame>> LoadFromCache(std::string idImage);
  Task<> Download(std::string idImage, Action<bool, std::vector<AnimationFrame>> handler);
  std::string CachePath(const std::string& idImage) const;

  std::string m_imagesDir;
  std::string m_cacheDir;
  ServerConnector& m_serverConnector;
};

}  // namespace dotloom
