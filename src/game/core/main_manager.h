// Starts the game and owns its stores.
#pragma once

#include <memory>

#include "game/ui/localization/localization_fonts_mapping.h"

namespace dotloom {

class ImageInfo;
class SavedWorksList;

class MainManager {
 public:
  static MainManager& Instance() {
    static MainManager instance;
    return instance;
  }

  const LocalizationFontsMapping& FontsMapping() {
    if (!m_fontsMapping) m_fontsMapping = LocalizationFontsMapping::LoadEmbedded();
    return *m_fontsMapping;
  }

  std::shared_ptr<SavedWorksList> GetSavedWorksList() const {
    // PENDING: the store that start-up creates.
    return nullptr;
  }

  // Reports the first picture a player starts in the themed event.
  void HandleLiveopsOnboaring(const ImageInfo& picture) {
    // PENDING: send the onboarding step FirstImageStart when the event runs, the picture is one of its pictures and
    // none of them has a saved work yet.
  }

  // A new session of the SDK began.
  void OnSessionChanged() {
    // PENDING: refresh books, pictures, banners and texts, and start a cloud sync.
  }

 private:
  std::optional<LocalizationFontsMapping> m_fontsMapping;
};

}  // namespace dotloom
