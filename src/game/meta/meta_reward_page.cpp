// The pages of a zone's reward, apart from the popups: a page's picture comes from the catalogue, whose records
// and the interface's images share a name.
#include <fmt/format.h>

#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/meta/meta_popups.h"

namespace dotloom {

void UIPopupMetaRewardPage::SetCount(int count) {
  if (countLabel) countLabel->SetText(fmt::format("x{}", count));
}

void UIPopupMetaRewardPage::InitImage(std::shared_ptr<ImageInfo> picture) {
  m_picture = std::move(picture);
  if (!m_picture || !imageReward) return;
  DataManager::Instance().GetImageAsset(
      m_picture, Bind(this, [this](bool success, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        if (success && texture && imageReward) {
          imageReward->SetTexture(std::move(texture));
          return;
        }
        DataManager::Instance().OnInternetAppeared.Add(this, [this] {
          DataManager::Instance().OnInternetAppeared.RemoveAll(Owner(this));
          InitImage(m_picture);
        });
      }));
}

void UIPopupMetaRewardPage::Describe(Fields& fields) {
  fields("point", point)("rootPoint", rootPoint)("activeColor", activeColor)("imageReward", imageReward);
  fields("countLabel", countLabel)("btnClose", BtnClose)("btnCloseLabel", BtnCloseLabel);
}

DOTLOOM_COMPONENT(UIPopupMetaRewardPage)

}  // namespace dotloom
