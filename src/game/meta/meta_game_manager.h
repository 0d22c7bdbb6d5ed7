// The meta scene's controller: it builds the world from the season's content, offers the next object through the
// preview bubble, opens its picture for colouring on a tap, places a finished picture with its animation when the
// player comes back, gives a finished zone's boosters with its popups, and leads back to the library.
#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"
#include "game/meta/meta_zones.h"

namespace dotloom {

class MetaCameraManager;
class MetaGameUiView;
class MetaGameView;
class MetaInputReceiver;
class TutorialManager;

// Keeps a routine waiting from its creation until the world is built.
class WaitMetaBundleDownload {
 public:
  void MetaBundleDownloaded() { m_downloaded = true; }
  bool KeepWaiting() const { return !m_downloaded; }

 private:
  bool m_downloaded = false;
};

// Fields: uiView, view, cameraManager, inputReceiver, tutorialManager, finger (the hint's hand, kept on the bubble).
class MetaGameManager : public Component {
 public:
  static constexpr char kScreenName[] = "MetaDefault";
  static constexpr float kStartDelay = 0.1f;

  static Handle<MetaGameManager> Instance() { return Sole<MetaGameManager>::Get(); }

  MetaZones* Zones() { return m_zones.get(); }
  void GoToPaintPixelObject();
  void GoToLibrary();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  Task<> Delay();
  void InitializeWorld();
  Task<> CoAfterStart();
  void SetNextPixelObject(bool isUseZoom, Action<> callback);
  // Places the current object when its picture was finished; otherwise offers it again.
  void GoToCurrentPixelObject(Action<> callback);
  void MetaZoneEnd(int zone, int maxZone);
  void MetaEnd();
  void RefreshSlider();
  void SetInputInteractable(bool interactable);
  void HideFingerOnTap();

  Handle<MetaGameUiView> m_uiView;
  Handle<MetaGameView> m_view;
  Handle<MetaCameraManager> m_cameraManager;
  Handle<MetaInputReceiver> m_inputReceiver;
  Handle<TutorialManager> m_tutorialManager;
  Handle<Node> m_finger;
  std::unique_ptr<MetaZones> m_zones;
  std::unique_ptr<WaitMetaBundleDownload> m_wait;
  bool m_fingerShown = false;
  bool m_grantRewards = false;  // Only a placement's own zone end pays; one found at the start does not.
};

}  // namespace dotloom
