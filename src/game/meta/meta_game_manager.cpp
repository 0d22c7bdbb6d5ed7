/*
 * Runs the meta game's scene by joining input, camera, view, zones and interface. OnCreate
 * connects the events, and after a short delay InitializeWorld builds the zones and fits the
 * camera. CoAfterStart waits for that, then either opens the tutorial or goes to the current
 * object, revealing it if its picture has been completed. A tap on the preview bubble leads to
 * painting, and the close button to the library. Progress is advanced in the zones first and only
 * then animated.
 */
#include "game/meta/meta_game_manager.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/tutorial/tutorial_manager.h"
#include "game/core/main_manager.h"
#include "game/core/transition/scene_transition.h"
#include "game/economy/meta_game_service.h"
#include "game/menu/main_menu.h"
#include "game/meta/meta_camera_manager.h"
#include "game/meta/meta_game_ui_view.h"
#include "game/meta/meta_game_view.h"
#include "game/meta/meta_input_receiver.h"
#include "game/meta/meta_preview.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

constexpr char kRewardReason[] = "meta";

// Creates an empty progress when none is loaded, so callers can use the reference without a check.
// Creating it saves nothing.
GameProgress& Progress() {
  DataManager& data = DataManager::Instance();
  if (!data.gameProgress()) data.SetGameProgress(std::make_shared<GameProgress>());
  return *data.gameProgress();
}

// Null while there is no MainManager; callers treat that as having no saves.
std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

}  // namespace

void MetaGameManager::OnCreate() {
  Sole<MetaGameManager>::Register(this, IfOneLives::Replace);
  AnalyticsManager::Instance().OpenScreen(kScreenName, false, true);
  MetaInputReceiver::Reset();
  m_zones = std::make_unique<MetaZones>();
  if (m_cameraManager && m_view) {
    m_view->GetNode();  // The view draws under its own node.
    m_cameraManager->OnChangeZoom.Add(this, [this](float zoom) {
      if (m_view) m_view->UpdatePreviewScale(zoom);
    });
  }
  if (m_view && m_view->Preview()) {
    const Handle<MetaPreview> preview = m_view->Preview();
    // The camera raises this from its Init, at the end of InitializeWorld, so the listener has to
    // be in place by now.
    if (m_cameraManager)
      m_cameraManager->OnSetDefaultCameraSize.Add(this, [preview](float ratio) {
        if (preview) preview->ChangeDefaultScale(ratio);
      });
    preview->OnInitialize(true);
    preview->OnPreviewClick.Add(this, &MetaGameManager::GoToPaintPixelObject);
  }
  if (m_uiView) {
    m_uiView->OnInitialize();
    MetaGameService::TimeUpdated.Add(this, [this](const std::string& text) {
      if (m_uiView) m_uiView->OnUpdateTime(text);
    });
  }
  // CoAfterStart polls this object, so it must exist before that routine runs.
  m_wait = std::make_unique<WaitMetaBundleDownload>();
  if (m_cameraManager) {
    const Handle<MetaCameraManager> camera = m_cameraManager;
    // These input events are static and outlive the scene, so OnDestroy has to remove each
    // subscription made here. The handlers check the camera because it may be gone before this
    // manager.
    MetaInputReceiver::PointerDrag.Add(this, [camera](Vec2 delta) {
      if (camera) camera->Move(delta);
    });
    MetaInputReceiver::ZoomKoef.Add(this, [camera](float koef) {
      if (camera) camera->ChangeZoom(koef);
    });
    MetaInputReceiver::ZoomPos.Add(this, [camera](Vec2 delta) {
      if (camera) camera->Move(delta);
    });
    MetaInputReceiver::Scroll.Add(this, [camera](Vec2 delta) {
      if (camera) camera->Scroll(delta.y);
    });
  }
  if (m_uiView) m_uiView->UpdateCoinValue(Progress().MetaCoins());
  // Held off during the start; the callbacks in CoAfterStart allow it again.
  MetaGameService::SetCanShowRateUs(false);
  StartRoutine(Delay());
}

// The world is built while the transition still covers the scene, and the cover fades only
// afterwards. The close button gets its action last, once there is a state to leave from.
Task<> MetaGameManager::Delay() {
  co_await WaitSeconds(kStartDelay);
  InitializeWorld();
  if (const Handle<SceneTransition> cover = SceneTransition::Instance()) {
    cover->SetBlockPlane(false);
    StartRoutine(cover->FadeOutCoroutine(SceneTransition::kFadeSeconds, nullptr));
  }
  if (m_uiView) m_uiView->OnCloseButtonClick = [this] { GoToLibrary(); };
}

void MetaGameManager::InitializeWorld() {
  const Handle<MetaContent> content = MetaGameService::Content();
  if (!content) {
    // No world to show this session: back to the library rather than an empty scene.
    GoToLibrary();
    return;
  }
  m_zones->OnInitialize(content);
  if (m_view) {
    m_view->OnInitialize(m_cameraManager, m_zones->Background());
    for (int zone = 0; zone < m_zones->Length(); ++zone) m_view->CreateZone((*m_zones)[zone], zone);
  }
  // Subscribed before the check, so that an end reported by it reaches MetaEnd. No boosters are
  // paid for it, since m_grantRewards is raised only around OpenPixelObject.
  m_zones->OnZoneEnd.Add(this, &MetaGameManager::MetaEnd);
  m_zones->CheckEndZone();
  if (m_uiView) {
    if (m_zones->IsZoneEnd()) {
      m_uiView->HideProgressBarAndCoinsPanel();
    } else {
      RefreshSlider();
      m_uiView->ChangeZonePreview(m_zones->CurrentZone().Preview);
    }
  }
  // Comes after the zones have been created in the view, which supplies the bounds. Besides
  // fitting the camera, this triggers the preview's rescaling.
  if (m_cameraManager && m_view) m_cameraManager->Init(m_view->DefaultZoneBounds());
  // Signalled only now because CoAfterStart goes on to use the zones, the view and the fitted
  // camera.
  m_wait->MetaBundleDownloaded();
  SetInputInteractable(true);
}

void MetaGameManager::OnFirstFrame() { StartRoutine(CoAfterStart()); }

Task<> MetaGameManager::CoAfterStart() {
  co_await EndOfFrame();
  if (m_view && m_uiView) m_view->UpdateIndent(m_uiView->TopIndent(), m_uiView->BottomIndent());
  co_await WaitUntil([this] { return !m_wait->KeepWaiting(); });
  if (!MetaGameService::Content()) co_return;
  GameProgress& progress = Progress();
  if (!progress.IsShowedMetaTutor) {
    if (m_uiView) {
      m_uiView->SetToOpenTutorialColor([this] {
        SetNextPixelObject(true, nullptr);
        MetaGameService::SetCanShowRateUs(true);
      });
    }
    // Stored as soon as the tutorial is set up, not when it is finished, so a player who leaves
    // halfway does not get it again.
    progress.IsShowedMetaTutor = true;
    DataManager::Instance().SaveGameProgress();
    co_return;
  }
  GoToCurrentPixelObject([this] {
    RefreshSlider();
    MetaGameService::SetCanShowRateUs(true);
  });
}

// With 4 of a zone's 10 objects open this passes 0, 10 and 4. After the last zone there is no
// current zone to count, so the slider is left alone.
void MetaGameManager::RefreshSlider() {
  if (m_uiView && !m_zones->IsZoneEnd()) {
    m_uiView->SetSliderValue(0, float(m_zones->PixelObjectCountInZone()), float(m_zones->OpenPixelObjectCountInZone()));
  }
}

void MetaGameManager::SetInputInteractable(bool interactable) { MetaInputReceiver::SetInteractable(interactable); }

// Moves the view to the next object to paint. Input is blocked for the flight and returns in the
// view's callback, after the caller's own callback has run. When the world is finished or there is
// no view, it returns early: the callback is not called and the input stays as it was.
void MetaGameManager::SetNextPixelObject(bool isUseZoom, Action<> callback) {
  if (m_view && m_uiView) m_view->UpdateIndent(m_uiView->TopIndent(), m_uiView->BottomIndent());
  m_zones->CheckEndZone();
  if (m_zones->IsZoneEnd() || !m_view) return;
  SetInputInteractable(false);
  const int zone = m_zones->CurrenZoneInd();
  m_view->SetNextPixelObject(
      m_zones->CurrentZone(), zone, m_zones->CurrentPixelObject(),
      [this, callback] {
        if (callback) callback();
        SetInputInteractable(true);
        // m_fingerShown limits the hint to once per scene, as the saved flag is only read here.
        // The extra tap listener hides the finger and then removes itself.
        if (!Progress().IsShowedMetaTutorFinger && !m_fingerShown && m_tutorialManager) {
          m_fingerShown = true;
          m_tutorialManager->ShowTutorialMeta();
          if (m_view->Preview()) m_view->Preview()->OnPreviewClick.Add(this, &MetaGameManager::HideFingerOnTap);
        }
      },
      isUseZoom);
}

void MetaGameManager::HideFingerOnTap() {
  if (m_tutorialManager) m_tutorialManager->HideTutorial(TutorType::Meta, true, false);
  if (m_view && m_view->Preview()) {
    // Only this listener goes; the tap's own handler stays.
    m_view->Preview()->OnPreviewClick.Remove(this, &MetaGameManager::HideFingerOnTap);
  }
}

// Called on entering the scene, often after painting. If the current object's picture is complete,
// it is opened and revealed before moving on; otherwise the view just goes to it. The callback
// runs only after an object has been revealed.
void MetaGameManager::GoToCurrentPixelObject(Action<> callback) {
  if (m_zones->IsZoneEnd()) return;
  const MetaPixelObject& object = m_zones->CurrentPixelObject();
  // Remembered now because OpenPixelObject below may move on to the next zone.
  const int zoneBefore = m_zones->CurrenZoneInd();
  const std::shared_ptr<SavedWorksList> works = Works();
  const SavedWorksList::Rows* rows = works ? works->FindSavedWorkInfos(object.CatalogueId()) : nullptr;
  // Only the last row counts: a completed save followed by an unfinished one means not finished.
  const bool finished = rows && !rows->empty() && rows->back() && rows->back()->Completed;
  if (!finished) return SetNextPixelObject(true, nullptr);

  m_zones->CheckEndZone();
  // Shows the count without the new object; the caller's callback refreshes it again after the
  // reveal.
  RefreshSlider();
  // Raised for this one call, so that MetaEnd pays boosters for a zone finished right now and not
  // for one that a later check finds already finished.
  m_grantRewards = true;
  m_zones->OpenPixelObject();
  m_grantRewards = false;
  if (m_cameraManager) {
    // Restores the zoom kept from the previous visit. That only stores it, so the update below is
    // needed to apply it to the camera.
    m_cameraManager->SetLastZoom();
    m_cameraManager->InternalUpdate(m_cameraManager->CameraPos());
  }
  // The reveal uses the remembered zone and object, since the zones' current ones may already be
  // the next.
  MetaZone& zone = (*m_zones)[zoneBefore];
  m_view->SetNextPixelObject(zone, zoneBefore, object, nullptr, 0, false);
  // The object is captured by reference, so the zones must not be rebuilt until the reveal has
  // ended.
  m_view->GoToCurrentPixelObject([this, &object, zoneBefore, callback] {
    m_view->OpenPixelObject(object, [this, zoneBefore, callback] {
      if (m_zones->CurrenZoneInd() != zoneBefore) {
        if (m_uiView) {
          // Set before MetaZoneEnd, which may wrap it. The move to the next object thus waits
          // until the popups are closed.
          m_uiView->ActionAfterPopups = [this, callback] {
            if (callback) callback();
            SetNextPixelObject(true, nullptr);
          };
        }
        MetaZoneEnd(m_zones->CurrenZoneInd(), m_zones->Length());
      } else {
        if (callback) callback();
        SetNextPixelObject(true, nullptr);
      }
    });
  });
}

// Takes the index of the zone that is now current, so the finished one is zone - 1. After the
// first zone it is called with 1: the preview shows zone 1, while the congratulations and the
// reward belong to zone 0. After the last zone there is no next preview to show.
void MetaGameManager::MetaZoneEnd(int zone, int maxZone) {
  if (!m_uiView) return;
  if (!m_zones->IsZoneEnd()) m_uiView->ChangeZonePreview(m_zones->GetZoneSprite(zone));
  m_uiView->SetToOpenCongratulationsPopup(zone, maxZone, m_zones->GetZoneSprite(zone - 1));
  // The zone's boosters were stored with its count; here they are only shown.
  const auto [wands, bombs] = m_zones->GetRewards(zone - 1);
  m_uiView->SetToOpenMetaRewardPopup(wands, bombs, zone);
  if (!m_zones->IsZoneEnd()) return;
  m_uiView->SetToOpenCongratulationsEndMetaPopup(m_zones->GetMetaSprite());
  // The finished garden is shown whole once its popups have closed.
  Action<> after = std::move(m_uiView->ActionAfterPopups);
  // Wraps the action stored earlier instead of replacing it, so the caller's callback still runs,
  // followed by a flight to the origin at zoom 1.
  m_uiView->ActionAfterPopups = [this, after] {
    if (after) after();
    if (m_cameraManager) {
      MetaExtensions::DOMoveAndZoom(m_cameraManager, Vec3(0, 0, MetaCameraManager::kCameraZ), 1,
                                    MetaGameView::kAnimDuration);
    }
  };
}

void MetaGameManager::MetaEnd() {
  // Each zone's boosters are granted as soon as its count is saved, so that no kill in between can lose them.
  const int finished = m_zones->CurrenZoneInd() - 1;
  // The current index has already moved past the finished zone: 2 means that zone 1 ended. An
  // index of 0 gives -1, meaning no zone has ended yet, and is skipped.
  if (finished >= 0 && finished < m_zones->Length()) {
    DataManager& data = DataManager::Instance();
    const auto [wands, bombs] = m_zones->GetRewards(finished);
    if (const auto boosters = data.BoostersData(); boosters && m_grantRewards) {
      AnalyticsManager::Instance().RewardAdd(wands, bombs, 0, kRewardReason);
      boosters->AddBoosters(wands, bombs, 0);
      data.SaveBoostersData();
    }
  }
  if (!m_zones->IsZoneEnd()) return;
  GameProgress& progress = Progress();
  progress.SetMetaEnd(true);
  progress.UpdateDate(GameProgress::FieldType::IsMetaEnd, true);
}

// Opens the current object's picture for painting, continuing from its last save if that loads.
// Throws when the world is finished or the catalogue lacks the picture, so the bubble must not be
// tappable after the last zone.
void MetaGameManager::GoToPaintPixelObject() {
  if (m_zones->IsZoneEnd()) throw std::runtime_error("pixelObject is null");
  const MetaPixelObject& object = m_zones->CurrentPixelObject();
  const std::shared_ptr<ImageInfo> image = DataManager::Instance().GetAnyImageInfo(object.CatalogueId());
  if (!image) throw std::runtime_error("image is null");
  const std::shared_ptr<SavedWorksList> works = Works();
  std::shared_ptr<ISavedWorkData> work;
  ImageOpenType openType = ImageOpenType::New;
  if (const auto save = works ? works->LastSaveOfImageId(image->Id) : std::nullopt) {
    work = works->Load(*save);
    if (work) {
      // Both the loaded work and its row in the list are marked, so that the two agree on where
      // the picture belongs.
      work->IsMeta = true;
      work->IsEventImage = true;
      SavedWorksList::Rows* rows = works->GetSavedWorkInfoById(image->Id);
      if (!rows || rows->empty() || !rows->back()) throw std::runtime_error("swi is null");
      rows->back()->IsMeta = true;
      rows->back()->IsEventImage = true;
      openType = ImageOpenType::Continued;
    } else {
      // A save that does not load is deleted, and the picture opens as new with no work.
      works->DeleteInvalidSave(image->Id, *save, true);
    }
  }
  if (const Handle<MainManager> main = MainManager::Instance()) main->StartWorkbook(image, work, openType, false, {});
  // The scene is being left: dropping the tap and close handlers keeps a second tap from starting
  // another transition.
  if (m_view && m_view->Preview()) m_view->Preview()->OnPreviewClick.RemoveAll(Owner(this));
  if (m_uiView) {
    m_uiView->OnCloseButtonClick = nullptr;
    m_uiView->Unsubscribe();
  }
}

// Reached from the close button, and from InitializeWorld when there is no content. It needs the
// zones created in OnCreate, whose counts it reports.
void MetaGameManager::GoToLibrary() {
  if (!m_zones) throw std::runtime_error("_metaZones is null");
  if (const Handle<MainManager> main = MainManager::Instance()) {
    main->StartLibrary(MainMenu::LastPage, {.fromMetaGameScene = true});
  }
  AnalyticsManager::Instance().ScreenAction(kScreenName, "close", false);
  AnalyticsManager::Instance().MetaGameClose(m_zones->OpenPixelObjectCount(), m_zones->PixelObjectCount());
}

void MetaGameManager::OnDestroy() {
  for (Event<Vec2>* event :
       {&MetaInputReceiver::PointerDrag, &MetaInputReceiver::ZoomPos, &MetaInputReceiver::Scroll}) {
    event->RemoveAll(Owner(this));
  }
  // Handled apart from the loop because it carries a float, not a Vec2.
  MetaInputReceiver::ZoomKoef.RemoveAll(Owner(this));
  MetaGameService::TimeUpdated.RemoveAll(Owner(this));
  MetaGameService::SetCanShowRateUs(false);
  Sole<MetaGameManager>::Forget(this);
}

void MetaGameManager::OnLateUpdate() {
  // The camera and the bubble move under the hint's hand; it follows the bubble on the screen.
  if (!m_finger || !m_finger->IsActiveSelf() || !m_view || !m_view->Preview()) return;
  const Handle<Node> bubble = m_view->Preview()->Bubble();
  if (bubble) m_view->PlaceOnScreenAt(m_finger, Vec2(bubble->Position()));
}

void MetaGameManager::Describe(Fields& fields) {
  fields("uiView", m_uiView)("view", m_view)("cameraManager", m_cameraManager)("inputReceiver", m_inputReceiver);
  fields("tutorialManager", m_tutorialManager)("finger", m_finger);
}

DOTLOOM_COMPONENT(MetaGameManager)

}  // namespace dotloom
