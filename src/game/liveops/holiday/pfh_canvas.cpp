/*
 * Puts the holiday event on screen and moves it: the overlay and its buttons, the gift's
 * particles, the finger hint and the background fitted to the screen. The canvas turns clicks into
 * events and shows what SetView is given; the screen state subscribes to those events, chooses the
 * view and awaits the animations in turn. The installer builds the pieces from templates loaded by
 * name and throws when one is missing. Items are created as children of the background, so the one
 * scale set by the fit carries them along.
 */
#include "game/liveops/holiday/pfh_event_screen.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderers.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_canvas_internal.h"
#include "game/liveops/holiday/pfh_localization_keys.h"
#include "game/liveops/popups/reward_popup.h"
#include "game/liveops/services/services_container.h"
#include "game/liveops/services/small_services.h"
#include "game/ui/settings/audio_manager.h"

namespace dotloom {

using pfh_canvas_detail::FadeGroup;
using pfh_canvas_detail::SetShown;

// ---- The canvas

void PfhUiCanvas::Describe(Fields& fields) {
  fields("backBtn", backBtn)("openTutorialBtn", openTutorialBtn)("colorNowBtn", colorNowBtn)(
      "goToMainBtn", goToMainBtn)("eventNameLbl", eventNameLbl)("completedLbl", completedLbl)(
      "colorNowLbl", colorNowLbl)("goToMainLbl", goToMainLbl)("countDownTimer", countDownTimer)(
      "milestonesScrollView", milestonesScrollView)("topPanelCanvas", topPanelCanvas)(
      "bottomPanelCanvas", bottomPanelCanvas)("milestonesScrollViewCanvasGroup", milestonesScrollViewCanvasGroup)(
      "tutorialFinger", tutorialFinger);
}

// Gives the buttons their click handlers and collects the themed ones in allButtons, which SetView
// later colours. A button missing from the template is skipped in both steps.
void PfhUiCanvas::OnCreate() {
  const auto hook = [this](const Handle<Button>& button, Event<>& event, bool stopSounds) {
    if (!button) return;
    // The event is captured by reference. That outlives this call because the parameter refers to
    // a member of the canvas, not to a local of the lambda.
    button->OnClick.Add(this, [&event, stopSounds] {
      if (const Handle<AudioManager> audio = AudioManager::Instance()) {
        stopSounds ? audio->StopAllSoundsAndPlayClick() : audio->PlayClick();
      }
      event.Raise();
    });
  };
  // Back alone silences the sounds still playing before its click; the other three just add their
  // click.
  hook(backBtn, BackButtonClicked, true);
  hook(openTutorialBtn, OpenTutorialButtonClicked, false);
  hook(colorNowBtn, ColorNowButtonClicked, false);
  hook(goToMainBtn, GoToMainButtonClicked, false);
  for (const Handle<Button>& button : {backBtn, openTutorialBtn, colorNowBtn, goToMainBtn}) {
    if (const auto themed = button ? button->GetNode()->GetComponent<CustomizableButton>() : nullptr) {
      allButtons.push_back(themed);
    }
  }
}

// The screen state listens to this, so that it stops its animations and goes idle when the scene
// is torn down beneath it.
void PfhUiCanvas::OnDestroy() { Destroy.Raise(); }

void PfhUiCanvas::SetView(const ViewParams& params) {
  LocalizationFabric texts(params.LockitInfo);
  if (countDownTimer) countDownTimer->Init(params.EventFinishTs);
  for (const Handle<CustomizableButton>& button : allButtons) {
    if (button) button->SetTheme(params.Theme);
  }
  const auto set = [&texts](const Handle<Text>& label, const char* key) {
    if (label) label->SetText(texts.GetString(key, true));
  };
  set(completedLbl, PfhLocalizationKeys::CompletedKey);
  set(eventNameLbl, PfhLocalizationKeys::TitleKey);
  set(colorNowLbl, PfhLocalizationKeys::ColorNowKey);
  set(goToMainLbl, PfhLocalizationKeys::MainKey);
  // The controls swap in pairs: a completed event shows the label and the way to the main menu, a
  // running one the colouring button and the count-down.
  SetShown(completedLbl, params.IsEventCompleted);
  SetShown(goToMainBtn, params.IsEventCompleted);
  SetShown(colorNowBtn, !params.IsEventCompleted);
  SetShown(countDownTimer, !params.IsEventCompleted);
  // The strip follows the presence of its parameters, not IsEventCompleted. A completed event
  // whose last gift is still to be opened passes them too, so the gift has a place to open in.
  const bool showScroll = params.MilestoneParams.has_value();
  SetShown(milestonesScrollView, showScroll);
  if (showScroll && milestonesScrollView) milestonesScrollView->Init(*params.MilestoneParams);
}

// The back button is not in the list, so the player can still leave while a gift animation holds
// the others off. A themed button is switched through its own component, a plain one through its
// interactable flag.
void PfhUiCanvas::SetButtonsEnabled(bool enabled) {
  for (const Handle<Button>& button : {colorNowBtn, goToMainBtn, openTutorialBtn}) {
    if (!button) continue;
    const auto themed = button->GetNode()->GetComponent<CustomizableButton>();
    if (!themed) {
      button->SetInteractable(enabled);
    } else if (enabled) {
      themed->EnableButton();
    } else {
      themed->DisableButton();
    }
  }
}

Task<> PfhUiCanvas::EnterAnimationAsync(int milestone, CancellationToken token) {
  // The groups are cleared first because FadeGroup starts from the group's present alpha: from 1
  // to 1 there would be no fade to see.
  for (const auto& group : {topPanelCanvas, bottomPanelCanvas, milestonesScrollViewCanvasGroup}) {
    if (group) group->SetAlpha(0);
  }
  if (topPanelCanvas) FadeGroup(topPanelCanvas, 1, kPanelFade);
  if (bottomPanelCanvas) FadeGroup(bottomPanelCanvas, 1, kPanelFade);
  if (milestonesScrollViewCanvasGroup) FadeGroup(milestonesScrollViewCanvasGroup, 1, kScrollFade);
  // SetView has by now shown or hidden the strip. Scrolling runs beside the fades and is not
  // awaited.
  if (milestonesScrollView && milestonesScrollView->GetNode()->IsActiveSelf()) {
    Routine::Start(this, milestonesScrollView->ScrollToCurrentMilestoneParamsAsync(milestone, token));
  }
  // The wait covers the panels' fade alone; the strip's own fade and scrolling are not waited for.
  co_await WaitSeconds(kPanelFade, token);
}

Task<> PfhUiCanvas::HideMilestonesScrollAsync(CancellationToken token) {
  if (!milestonesScrollViewCanvasGroup) co_return;
  // The node is switched off after the fade, since doing it earlier would make the strip vanish at
  // once.
  co_await FadeGroup(milestonesScrollViewCanvasGroup, 0, kScrollFade).UnlessCanceled(token);
  SetShown(milestonesScrollView, false);
}

// ---- Scene animations

void ParticlesSystemsContainer::Describe(Fields& fields) { fields("particles", particles); }

void ParticlesSystemsContainer::Play() {
  for (const Handle<ParticleEmitter>& system : particles) {
    if (system) system->Play();
  }
}

// True only while each listed emitter exists and plays, so the first one to stop ends the burst.
// An empty list counts as playing, as all_of holds for no elements; the waiting code therefore
// needs its time limit.
bool ParticlesSystemsContainer::IsPlaying() const {
  return std::ranges::all_of(particles,
                             [](const Handle<ParticleEmitter>& system) { return system && system->IsPlaying(); });
}

// The references lead to the emitters' live settings, so a change through them alters the emitters
// themselves. Use them at once, while the emitters exist.
std::vector<std::reference_wrapper<ParticleSettings>> ParticlesSystemsContainer::Shapes() const {
  std::vector<std::reference_wrapper<ParticleSettings>> shapes;
  for (const Handle<ParticleEmitter>& system : particles) {
    if (system) shapes.emplace_back(system->Settings());
  }
  return shapes;
}

void ChangeSceneAnimations::Describe(Fields& fields) {
  fields("presentExplosions", presentExplosions)("pathParticleSystem", pathParticleSystem)("objectParticleSystem",
                                                                                           objectParticleSystem);
}

void ChangeSceneAnimations::MovePresentExplosionTo(Vec2 screenPoint) {
  const Handle<Camera> camera = Camera::Main();
  if (!presentExplosions || !camera) return;
  const Handle<Node> node = presentExplosions->GetNode();
  const Vec3 world = camera->ScreenToWorld(Vec3(screenPoint, 0));
  // Only x and y come from the converted point. The node keeps its own z, since a screen point at
  // depth 0 converts to the camera's depth, not the explosion's.
  node->SetPosition(Vec3(world.x, world.y, node->Position().z));
}

void ChangeSceneAnimations::PlayPresentExplosion() {
  if (presentExplosions) presentExplosions->Play();
}

// Index 0 gives the template's own object, a higher one a clone under the same parent: three items
// use the original and two clones. The first container must exist, which both callers test
// beforehand.
Handle<ParticlesSystemsContainer> ChangeSceneAnimations::Container(const Handle<ParticlesSystemsContainer>& first,
                                                                   size_t index) {
  if (index == 0) return first;
  const Handle<Node> copy = first->GetNode()->Clone(first->GetNode()->Parent());
  return copy->GetComponent<ParticlesSystemsContainer>();
}

Task<> ChangeSceneAnimations::PlayPathToObjectAnimationAsync(std::vector<Handle<PfhViewElement>> elements,
                                                             CancellationToken token) {
  if (!pathParticleSystem || elements.empty()) co_return;
  // All moves are inserted at time 0 with one duration, so the sequence lasts kPathSeconds however
  // many items there are.
  Sequence moves(this);
  for (size_t i = 0; i < elements.size(); ++i) {
    // The first spark is the template's own; each further item gets a copy.
    const Handle<ParticlesSystemsContainer> spark = Container(pathParticleSystem, i);
    // Each spark starts from the world's origin, where Resize also places the background, and not
    // from wherever the template or its clone happens to be.
    spark->GetNode()->SetPosition(Vec3(0));
    spark->Play();
    if (elements[i]) {
      // Evenly, so that every spark reaches its item at the same moment and none seems to brake.
      moves.Insert(
          0, Tweens::Move(spark->GetNode(), elements[i]->GetNode()->Position(), kPathSeconds).SetEase(Ease::Linear));
    }
  }
  co_await moves.UnlessCanceled(token);
}

Task<> ChangeSceneAnimations::PlayObjectParticlesAsync(std::vector<Handle<PfhViewElement>> elements,
                                                       CancellationToken token) {
  if (!objectParticleSystem || elements.empty()) co_return;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (!elements[i]) continue;
    const Handle<ParticlesSystemsContainer> burst = Container(objectParticleSystem, i);
    burst->GetNode()->SetPosition(elements[i]->GetNode()->Position());
    // The size is the sprite's own times the node's world scale: 4 by 2 units at a scale of 1.5
    // give an area of 6 by 3. The x scale serves both axes, in line with the uniform scale that
    // Resize sets on the background.
    const auto renderer = elements[i]->GetSpriteRenderer();
    if (renderer && renderer->GetSprite()) {
      // Born on the item's own pixels, at the size it shows.
      const Vec2 size = renderer->GetSprite()->LocalBounds().Size() * elements[i]->GetNode()->WorldScale().x;
      for (ParticleSettings& shape : burst->Shapes()) {
        shape.areaSprite = renderer->GetSprite();
        shape.areaSize = size;
      }
    }
    // Played after the shapes are set, so that the first particles already appear within the
    // item's outline.
    burst->Play();
  }
  // The gift's buttons stay off until this ends, so a burst that never stops (a looping system) is cut short.
  const Handle<ParticlesSystemsContainer> first = objectParticleSystem;
  // It lives in the coroutine's frame, which stays alive during the wait, so the condition may
  // hold it by reference. The template's burst alone is watched, standing for the clones made from
  // it.
  float waited = 0;
  co_await WaitWhile(
      [first, &waited] {
        waited += Time::Delta();
        return first && first->IsPlaying() && waited < kLongestBurst;
      },
      token);
}

// ---- The finger hint

void FingerTutorial::StartTutorialFinger() {
  // Starts the endless hint: the finger moves to a point half the button's height above its
  // anchored position, shrinks as if tapping, grows back and fades out. One round takes 0.3 + 0.3
  // + 0.4 + 0.3 = 1.3 seconds, then kPause.
  if (!_tutorialFinger || !_colorNowBtnTransform) return;
  if (_tutorialSequence && _tutorialSequence->IsPlaying()) return;
  const Handle<Node> finger = _tutorialFinger->GetNode();
  // The rest pose is taken once, before a tween has touched the finger. Taken again in mid-tap, a
  // scale of 0.85 would become the new rest and the next tap would shrink it to about 0.72.
  if (!m_restScale) {
    m_restScale = finger->LocalScale();
    m_restPosition = finger->AnchoredPosition();
  }
  const Vec3 scale = *m_restScale;
  const Handle<Image> image = _tutorialFinger;
  const Vec2 target = _colorNowBtnTransform->AnchoredPosition() + Vec2(0, _colorNowBtnTransform->SizeDelta().y / 2);
  finger->SetActive(true);
  Sequence sequence(finger);
  sequence.Insert(0, Tweens::MoveAnchored(finger, target, 0.3f))
      .Insert(0, Tweens::Fade(image, 1, 0.3f))
      .Append(Tweens::Scale(finger, scale * 0.85f, 0.3f))
      .Append(Tweens::Scale(finger, scale, 0.4f))
      .Append(Tweens::Fade(image, 0, 0.3f))
      .AppendInterval(kPause);
  sequence.SetLoops(-1).SetDelay(kFirstDelay);
  _tutorialSequence = sequence;
}

// The sequence is kept, not dropped: its presence tells ResumeFingerTutorial that there is a hint
// to bring back.
void FingerTutorial::PauseFingerTutorial() {
  if (_tutorialFinger) _tutorialFinger->SetAlpha(0);
  if (_tutorialSequence) _tutorialSequence->Pause();
}

void FingerTutorial::ResumeFingerTutorial() {
  // After StopTutorialFinger there is no sequence, so closing a popup later does not revive a hint
  // that has been ended.
  if (!_tutorialSequence || _tutorialSequence->IsPlaying()) return;
  _tutorialSequence->Kill();
  _tutorialSequence.reset();
  // From its beginning: the finger back where it rested, as it was before the first tap.
  if (const Handle<Node> finger = _tutorialFinger ? _tutorialFinger->GetNode() : nullptr; finger && m_restScale) {
    finger->SetLocalScale(*m_restScale);
    finger->SetAnchoredPosition(*m_restPosition);
  }
  StartTutorialFinger();
}

void FingerTutorial::StopTutorialFinger() {
  if (_tutorialSequence) _tutorialSequence->Kill();
  _tutorialSequence.reset();
  if (_tutorialFinger) _tutorialFinger->SetAlpha(0);
}

namespace {

constexpr char kSideName[] = "background_side";
constexpr char kRefitTag[] = "holiday_scene_fit";
// The width, in texels, of the edge column that a side band stretches: far inside the edge texel, so that filtering
// never reaches the texel beside it, which in an atlas belongs to another picture.
constexpr float kColumnTexels = 0.01f;

// A screen wider than the scaled background, a tablet's, would show bare bands at its sides: the background's edge
// columns are stretched across them, so that its sky and snow run on to the screen's edges. `halfWidth` is half the
// screen's width in the background's own units.
void ExtendBackground(Node& background, const SpriteRenderer& renderer, float halfWidth) {
  // Bands of an earlier fit go first, since their widths belong to the old screen. Children with
  // other names, such as the event's items, stay.
  for (const Handle<Node>& child : background.Children()) {
    if (child->Name() == kSideName) child->DestroyNow();
  }
  const Sprite& sprite = *renderer.GetSprite();
  const Rect bounds = sprite.LocalBounds();
  const Rect texels = sprite.rect;
  for (const float side : {-1.0f, 1.0f}) {
    const float edge = side < 0 ? bounds.x : bounds.Max().x;
    // With the background's edges at -5 and 5 and a halfWidth of 6.5, each side lacks 1.5 units;
    // with a halfWidth of 5 or less there is nothing to fill.
    const float band = halfWidth - std::abs(edge);
    if (band <= 0) continue;
    // A mirrored sprite's rectangle runs backwards, so its left edge is its rectangle's larger x.
    const bool leftAtMin = texels.width >= 0;
    // This is the centre of the outermost texel. A rectangle from 100 to 150 gives 100.5 for the
    // left and 149.5 for the right; mirrored, the two change places.
    const float edgeTexel =
        (side < 0) == leftAtMin ? std::min(texels.x, texels.Max().x) + 0.5f : std::max(texels.x, texels.Max().x) - 0.5f;
    const Rect column{edgeTexel - kColumnTexels / 2, texels.y, kColumnTexels, texels.height};
    const Handle<Node> node = Node::Create(kSideName, Handle<Node>(&background));
    const Handle<SpriteRenderer> copy = node->AddComponent<SpriteRenderer>();
    copy->SetSortingOrder(renderer.SortingOrder());
    copy->SetColor(renderer.GetColor());
    copy->SetMaterial(renderer.SharedMaterial());
    // Held at its inner edge, which meets the background's; a little overlap leaves no hairline at the seam.
    copy->SetSprite(
        Sprite::Create(sprite.texture, column, Vec2(side < 0 ? 1.0f : 0.0f, sprite.pivot.y), sprite.pixelsPerUnit));
    // With 100 pixels per unit the overlap is 0.01 and the column 0.0001 units wide, so a band of
    // 1.5 needs a scale of 1.51 / 0.0001 = 15100. On the left it then runs from -4.99 out to
    // exactly -6.5.
    const float overlap = 1 / sprite.pixelsPerUnit;
    const float columnWidth = kColumnTexels / sprite.pixelsPerUnit;
    node->SetLocalScale(Vec3((band + overlap) / columnWidth, 1, 1));
    node->SetLocalPosition(Vec3(edge - side * overlap, 0, 0));
  }
}

}  // namespace

// Fits the background to the screen's height and fills what is left at the sides. It registers
// itself for later size changes, and the tag with AddUnique keeps repeated fits to one
// registration.
void PFHSceneZoom::Resize(const Handle<PfhViewElement>& background) {
  const Handle<Camera> camera = Camera::Main();
  const auto renderer = background ? background->GetSpriteRenderer() : nullptr;
  if (!camera || !renderer || !renderer->GetSprite()) return;
  const Vec3 centre = camera->GetNode()->Position();
  const float top = camera->ScreenToWorld(Vec3(0, Screen::Height(), 0)).y - centre.y;
  const float right = camera->ScreenToWorld(Vec3(Screen::Width(), 0, 0)).x - centre.x;
  const float halfHeight = renderer->GetSprite()->LocalBounds().height / 2;
  // A sprite without height would make the division below meaningless.
  if (halfHeight <= 0) return;
  // The height fills every screen, so the items keep their places between the title and the milestones on a tablet
  // as on a phone; only the background reaches out to a wider screen's sides.
  const float scale = (2 * top) / (2 * halfHeight);
  // If the camera shows 10 units of height and the sprite has 12, the scale is 10 / 12, about
  // 0.83.
  background->GetNode()->SetLocalScale(Vec3(scale, scale, 1));
  background->GetNode()->SetPosition(Vec3(0));
  // Half the screen's width is divided by the scale because the bands are children of the scaled
  // background: 8 world units at a scale of 0.8 are 10 of its own.
  ExtendBackground(*background->GetNode(), *renderer, std::abs(right) / scale);
  // A window made wider or narrower while the scene is open is fitted again, for as long as the background lives.
  Screen::Changed().AddUnique(background.Get(), [background] { Resize(background); }, kRefitTag);
}

// ---- The installer

void PfhUiInstaller::Describe(Fields& fields) {
  fields("uiCanvasPrefab", uiCanvasPrefab)("popupCanvasPrefab", popupCanvasPrefab);
}

Handle<PfhUiCanvas> PfhUiInstaller::InstallUiCanvas(Handle<Node> parent) const {
  return uiCanvasPrefab.Instantiate<PfhUiCanvas>(std::move(parent));
}

Handle<Node> PfhUiInstaller::InstallPopupCanvas(Handle<Node> parent) const {
  return popupCanvasPrefab.Instantiate(std::move(parent));
}

PfhInstaller::PfhInstaller(std::shared_ptr<IPrefabLoadService> prefabLoadService)
    : _prefabLoadService(std::move(prefabLoadService)) {}

// A missing service and a missing template end alike, in an exception. During loading the state's
// catch turns it into the error popup.
Template PfhInstaller::Load(const std::string& path) const {
  std::optional<Template> prefab = _prefabLoadService ? _prefabLoadService->LoadPrefabByName(path) : std::nullopt;
  if (!prefab) throw std::runtime_error("The holiday scene has no template " + path);
  return std::move(*prefab);
}

Handle<PfhUiInstaller> PfhInstaller::InstallUiInstaller(Handle<Node> parent) const {
  return Load(kUiInstaller).Instantiate<PfhUiInstaller>(std::move(parent));
}

// The background is an ordinary view element with sorting index 0 and a fixed id, so the same code
// can show, fade and look it up among the items.
Handle<PfhViewElement> PfhInstaller::CreateBackground(std::shared_ptr<Sprite> sprite, Handle<Node> parent) const {
  const auto background = Load(kViewElement).Instantiate<PfhViewElement>(std::move(parent));
  background->SetSprite(std::move(sprite), 0);
  background->Enable();
  background->SetId(PfhViewElement::BackgroundElementId);
  return background;
}

// The template is loaded once and instantiated for each item. Positions are local to root, the
// background when called by the loading state, so items move and scale with it.
PfhElements PfhInstaller::CreatePfhElements(const std::vector<PfhItem>& items, Handle<Node> root) const {
  const Template prefab = Load(kViewElement);
  PfhElements elements;
  for (const PfhItem& item : items) {
    const auto element = prefab.Instantiate<PfhViewElement>(root);
    element->GetNode()->SetLocalPosition(Vec3(item.position.x, item.position.y, 0));
    element->SetId(item.id);
    element->SetSprite(item.sprite, item.sortingIndex);
    elements[item.id] = element;  // Of two with one id, the later; the earlier stays in the scene.
  }
  return elements;
}

Handle<ChangeSceneAnimations> PfhInstaller::CreateChangeSceneAnimations(Handle<Node> parent) const {
  return Load(kChangeSceneAnimations).Instantiate<ChangeSceneAnimations>(std::move(parent));
}

DOTLOOM_COMPONENT(PfhUiCanvas)
DOTLOOM_COMPONENT(ParticlesSystemsContainer)
DOTLOOM_COMPONENT(ChangeSceneAnimations)
DOTLOOM_COMPONENT(PfhUiInstaller)

}  // namespace dotloom
