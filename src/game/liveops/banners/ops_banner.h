// A running live-ops event's banner in the library's strip: the model its resource loading builds, the banner
// object, and the factory that turns a model into a banner of its kind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "base/color.h"
#include "base/date_time.h"
#include "game/menu/top_banner.h"

namespace dotloom {

class Gradient;
class Image;
class IPrefabLoadService;
struct Sprite;
class Text;

class OpsBannerModel {
 public:
  virtual ~OpsBannerModel() = default;

  const std::string Header;
  // The event's name: a removal and a tap find the event by it.
  const std::string AnalyticName;
  const Color TopColor;
  const Color BottomColor;
  const std::shared_ptr<Sprite> Icon;
  const std::shared_ptr<Sprite> BottomBackground;
  const std::string EndsInText;
  const std::string ButtonText;
  const DateTime EventFinishDate;

 protected:
  OpsBannerModel(std::string header, std::string analyticName, Color topColor, Color bottomColor,
                 DateTime eventFinishDate, std::shared_ptr<Sprite> icon, std::shared_ptr<Sprite> bottomBackground,
                 std::string endsInText, std::string buttonText)
      : Header(std::move(header)),
        AnalyticName(std::move(analyticName)),
        TopColor(topColor),
        BottomColor(bottomColor),
        Icon(std::move(icon)),
        BottomBackground(std::move(bottomBackground)),
        EndsInText(std::move(endsInText)),
        ButtonText(std::move(buttonText)),
        EventFinishDate(eventFinishDate) {}
};

// Its texts come from the model, so a change of language leaves them alone.
class OpsBanner : public TopBanner {
 public:
  void Describe(Fields& fields) override;
  void SetResources(const OpsBannerModel& model);
  void TranslateTexts() override {}
  TopBannerTypes BannerType() const override { return TopBannerTypes::Pfh; }
  bool IsNeedToShow() override { return true; }

 protected:
  // Opens the event whose name the banner carries.
  void ClickInternal() override;

  Handle<Text> timerText;
  Handle<Text> endsInText;
  Handle<Text> buttonText;
  Handle<Gradient> gradient;
  Handle<Image> icon;
};

class OpsBannersFabric {
 public:
  static constexpr char PfhBannerKey[] = "OpsBanners/pfh_banner";
  using Builder = std::function<Handle<OpsBanner>(const OpsBannerModel&, IPrefabLoadService&, Handle<Node> parent)>;

  explicit OpsBannersFabric(std::shared_ptr<IPrefabLoadService> prefabLoadService);
  // None for a model of a class without a builder. The banner keeps its local placement under the parent.
  Handle<OpsBanner> GetBanner(const std::shared_ptr<OpsBannerModel>& model, Handle<Node> parent) const;

 private:
  std::shared_ptr<IPrefabLoadService> _prefabLoadService;
  std::map<std::type_index, Builder> _opsBannerModels;
};

}  // namespace dotloom
