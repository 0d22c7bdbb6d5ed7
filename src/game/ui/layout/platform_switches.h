// Components that choose a look by the kind of device.
#pragma once

#include "engine/render/render_assets.h"
#include "engine/scene/fields.h"

namespace dotloom {

enum class RuntimePlatform { Android, Ios };
DOTLOOM_ENUM_NAMES(RuntimePlatform, Android, Ios)

// The kind of phone whose native calls the device answers.
constexpr RuntimePlatform kRunningPlatform = RuntimePlatform::Android;

// Shows one of two views. Fields: isActive, defaultView, tabletView, tempViews (shown along with either).
class TabletView : public Component {
 public:
  void SetView(bool active);
  Handle<Node> GetActiveObject() const;
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override { SetView(m_isActive); }

  bool m_isActive = false;
  Handle<Node> m_defaultView, m_tabletView;
  std::vector<Handle<Node>> m_tempViews;
};

// Shows its target on the platforms listed, and hides its own node on the others.
class PlatformElement : public Component {
 public:
  void Describe(Fields& fields) override { fields("target", m_target)("platforms", m_platforms); }

 private:
  void OnCreate() override;

  Handle<Node> m_target;
  std::vector<RuntimePlatform> m_platforms;
};

class PlatformImageSwitcher : public Component {
 public:
  void Describe(Fields& fields) override { fields("spriteAndroid", m_spriteAndroid); }

 private:
  void OnCreate() override;

  std::shared_ptr<Sprite> m_spriteAndroid;
};

// Gives the button on its node the standard grey pressed look, or none.
// Fields: disableStateOnIOS, disableStateOnAndroid, setCustomColor (keeps the button's own look).
class UIButtonState : public Component {
 public:
  void SetStateButtonIOS();  // No pressed look.
  void Describe(Fields& fields) override;

 private:
  void OnFirstFrame() override;
  void SetPressedTint(Color tint);

  bool m_disableStateOnIOS = false, m_disableStateOnAndroid = false, m_setCustomColor = false;
};

}  // namespace dotloom
