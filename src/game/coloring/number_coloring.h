// The colouring board in the workbook scene: it shows a picture as numbered grey cells, takes the player's taps,
// strokes and boosters, and tells the game screen, the palette and the events what happened. Its rules live in
// ColoringBoard; this component draws them and carries out what they decide.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/event.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "game/coloring/board/coloring_board.h"
#include "game/coloring/glitter/glitter_gs_controller.h"
#include "game/coloring/image_open_type.h"
#include "game/coloring/numbers_2d_settings.h"

namespace dotloom {

struct NumberQuads;  // The numbers' quads as they are laid out.

class CameraManager;
class History;
class ImageInfo;
class ISavedWorkData;
class Material;
class Mesh;
class MeshRenderer;
class Renderer;
class MysteryView;
class SavedWorkData;

class NumberColoring final : public Component {
 public:
  static constexpr float kGridAlpha1 = 0.165f;
  static constexpr float kNumbersAlpha = 0.9f;
  static constexpr float ExtendedZoneRadiusDp = 12;
  static constexpr bool ExtendedZoneEnabled = true;
  static constexpr float kCellFinderZoomFraction = 0.9f;

  // The board of the loaded scene, or null.
  static Handle<NumberColoring> Instance();
  // Before a picture opens: has the graphics device ready, in the frames before the board is drawn, what its layers'
  // first draws would otherwise compile.
  static void PrimeLayers();

  Event<> OnComplete;
  Event<Color, bool> OnColorComplete;  // The colour, and whether at start.
  Event<int, int, int> OnCheckColor;   // Colour index, coloured, total.
  Event<bool> OnColorPixel;            // A tap coloured a cell right, or wrong.
  Event<> OnRightColor, OnCompleteColorInterstitial, OnChangeColor;
  Event<int> OnColoredPixel;
  Event<const std::shared_ptr<ImageInfo>&, const std::string&> OnPreparationLevelStart;
  Event<const std::shared_ptr<ImageInfo>&, const std::string&, int, int, int> OnPreparationLevelFinished;

  // Builds the board for the picture. Throws NoColorsError, after telling the session to leave, for a picture that
  // has nothing to colour.
  void Init(std::shared_ptr<ImageInfo> imageInfo, ImageOpenType openType, std::shared_ptr<Texture> tex,
            bool isImageContinueLaunchAnalytic);
  std::vector<Color> GetColors() const;
  // Either lets the deferred start go on: a saved work's preview, completion, step log and glitter, or none.
  void ApplyFromSwd(const SavedWorkData& swd);
  void SetNoProgress() { m_isLoadedProgress = true; }
  void SaveTempHistorySteps();
  Bytes GetRes() const { return m_board.GetRes(); }
  Bitmap GetResPixels() const { return m_board.GetResPixels(); }
  bool IsEmpty();
  const std::shared_ptr<History>& GetHistory() const { return m_history; }
  // A new work's step log, once its first save has opened it; one the board already has stays.
  void AdoptHistory(std::shared_ptr<History> history) {
    if (!m_history) m_history = std::move(history);
  }
  // Writes one step to the work's log, saving the work first when it has none. Without a work to write to, the
  // step waits with the unsaved ones for the first save.
  void AddHistoryStep(const HistoryStep& step);
  void ClearTextures();
  std::shared_ptr<Texture> GetFullTexture() const { return m_tex; }
  // One a palette colour, all made with the board by Init. Null for a colour off the palette.
  std::shared_ptr<Texture> HighlightTexture(int colorIndex);
  // The colour's highlight texture on the highlight's layers, drawn only where the colour's cells lie.
  void UseHighlight(int colorIndex);
  int HighlightCount() const { return static_cast<int>(m_highlightedTextures.size()); }

  // Drawing.
  void SetColor(Color color);
  void DisableHighlightedTextureOnDoubleTapTutorial();
  // Meditate mode: the next palette colour becomes current, its numbers shown with a short pulse.
  void StartNextColor();

  // Taps from the board input, in screen pixels.
  void TryClickPixel(Vec2 screen, bool isLongTap);
  // A stroke of drag painting from one finger point to the next: every cell on the way, once.
  void TryClickStroke(Vec2 fromScreen, Vec2 toScreen);
  void OnPointerUp();
  bool IsCorrectPixelForLongtap(Vec2 screen);
  bool IsCorrectPixelForDoubleTap(Vec2 screen);
  bool TryChangeColorOnDoubleTap(Vec2 second, Vec2 first);
  // The cell position under a screen point (in cells, fractions kept) and the board's world scale.
  bool GetTapPixelPos(Vec2 screen, Vec2& cellPosition, Vec2& scale) const;
  // The world position of a cell's corner, for the camera.
  Vec2 GetPosPixel(int x, int y) const;
  Vec2 GetCenterCamPixel(bool& isLeft);
  void ResetInterParams() { m_board.gesture = {}; }

  // Boosters.
  bool TryToUseCellFinder(bool isBooster);
  // The world position of the next free cell, or none.
  std::optional<Vec2> GetNearFreePixelInColor();

  // Progress.
  float Percent() { return m_board.Percent(); }
  void SetCurrentColorIndex(Color color);
  bool IsAllColorsComplete() const { return m_board.IsAllColorsComplete(); }
  bool CheckColor(Color32 color, bool byIndex, bool onStart) { return m_board.CheckColor(color, byIndex, onStart); }
  void HandleOnComplete(bool firstTimeCompleted, bool forceSave);
  // The run of colours completed one after another in palette order, kept on the saved work.
  void ChangeSequenceLevel(Color color);
  int MaxSequenceLevel() const;
  int GetDoneColorCount() const { return m_board.GetDoneColorCount(); }
  struct AnalyticsData {
    std::shared_ptr<ImageInfo> image;
    int colorsToColor = 0, colors = 0;
    std::string difficulty;
    int coloredCells = 0, doneColors = 0;
  };
  bool TryGetAnalyticsData(AnalyticsData& data) const;
  struct GlitterAnalytics {
    int type = 0, cells = 0, colors = 0;
  };
  bool TryGetAnalyticsGlitterData(std::optional<GlitterAnalytics>& data) const;
  void NotifyLongtapStarted() { ++m_longTaps.Amount; }
  void SendLongtapsUsedEvent(bool isFinished);
  void CheatComplete();

  const std::string& DifficultyLevel() const { return _difficultyLevel; }
  static std::string DifficultyFor(int height);
  int MHeight() const { return m_board.Height(); }
  bool Completed() const { return m_board.Completed; }
  bool Initialized() const { return m_initialized; }
  bool NumbersLaidOut() const { return m_numbersBuilt; }  // They are laid out on a worker; input waits for them.
  bool AnyProgressInSession() const { return m_board.AnyProgressInSession; }
  int ColoredPixCount() const { return m_board.ColoredPixCount; }
  int AllPixelsCount() const { return m_board.AllPixelsCount; }
  const std::vector<int>& ColorUse() const { return m_board.m_colorUse; }
  ColoringBoard& Board() { return m_board; }
  const ColoringBoard& Board() const { return m_board; }
  Handle<CameraManager> GetCameraManager() const { return m_cameraManager; }
  std::string ImageId() const;
  const std::shared_ptr<ImageInfo>& GetImageInfo() const { return m_imageInfo; }
  // The board's world rectangle, which taps and the magnifier hit.
  Rect WorldRect() const;
  // The work is the session's, or the one being applied; none for a picture without one.
  void RefreshGlitter(const ISavedWorkData* work);
  // Hands the glitter the camera's view after each change.
  void UpdateGlitterView();
  GlitterGsController glitterController;
  bool isAbWindow = false;
  bool LongTapIndicatorEnable = false;

  // cameraManager, content, mystery, loupeGrid
  void Describe(Fields& fields) override;

  // Colours alike in red, green and blue, whatever their alpha. Every colour hashes alike under one comparer.
  struct MyColorComparer {
    bool Equals(Color a, Color b) const { return a.r == b.r && a.g == b.g && a.b == b.b; }
    size_t GetHashCode(Color) const { return std::hash<const void*>{}(this); }
  };
  // A picture on its way to being coloured, for the reports.
  struct PreparationAnalytic {
    std::shared_ptr<ImageInfo> ImageInfo;
    std::string Difficulty;
  };

 private:
  // Takes the current-colour model's colour as the one taps compare with.
  void FollowCurrentColour();
  struct LongTapsUsedEventData {
    int Amount = 0, Cells = 0, BombsUsed = 0, WandsUsed = 0;
    void Reset() { *this = {}; }
  };

  void OnCreate() override;
  void OnDestroy() override;
  void OnLateUpdate() override;

  void BuildObjects();
  Handle<MeshRenderer> MakeLayer(const std::string& name, const std::string& shader, float z, int queue);
  Task<> GenerateNumbers();
  Task<> BuildNumbers();
  void ScaleToAspect();
  void GenerateMeditateNumbers(Numbers2DSettings settings);
  std::shared_ptr<Texture> MeditateBoardImage(int colorIndex);
  Task<> AnimateNextColor();
  Task<> PulseHighlight();
  void BuildNumbersMesh(NumberQuads quads, const std::vector<Rect>& uvs);
  Task<> DeferredStart(bool isImageContinueLaunchAnalytic);
  void OnUpdateCameraView();
  void ShowHighlight(Color color);
  void SetPixelColorByClick(Vec2 cell, bool isLongTap);
  void TryToUseBomb(Vec2i cell, bool isLongTap);
  void TryToUseLasso(Vec2i cell, bool isLongTap);
  void UsedBomb(Vec2i cell, bool isLongTap);
  void UsedLasso(Vec2i cell, bool isLongTap);
  void ApplyBoosterStep(const HistoryStep& step, bool isLongTap);
  void CheckEveryColor();
  void OpenAddBoosterPopup(bool bomb);
  void ChooseColor(Color color, bool isDoubleTap);
  void SendLiveopsLevelStart();
  void OpenAddBombPopup();
  void OpenAddLassoPopup();
  float ToleranceRadius(Vec2 cell, Vec2 scale) const;
  void UploadResult();
  Vec2 BoardToWorld(Vec2 boardPosition) const;

  ColoringBoard m_board;
  std::shared_ptr<ImageInfo> m_imageInfo;
  std::shared_ptr<Texture> m_tex;
  std::shared_ptr<Texture> m_resTexture;
  std::vector<std::shared_ptr<Texture>> m_highlightedTextures;
  std::vector<std::optional<std::vector<Rect>>> m_highlightAreas;  // Each colour's, once its highlight has shown.
  std::shared_ptr<Texture> m_atlas;
  std::shared_ptr<Material> m_resMaterial;
  Handle<MeshRenderer> m_grayRenderer, m_gridRenderer, m_resRenderer;
  Handle<Renderer> m_numbersRenderer;        // The cells' numbers, or in meditate mode the current colour's.
  Handle<MeshRenderer> m_gridLoupeRenderer;  // The magnifier's grid, set in the scene.
  Handle<MeshRenderer> m_highlightedTextureRenderer, m_newHighlightedTextureRenderer,
      m_highligthedColoredTextureRenderer;
  Handle<Node> m_numbersContent;
  Handle<Node> m_content;
  Handle<MysteryView> m_mystery;
  Handle<CameraManager> m_cameraManager;
  std::shared_ptr<History> m_history;
  std::string _difficultyLevel;
  LongTapsUsedEventData _longTapsUsedEventData;
  LongTapsUsedEventData& m_longTaps = _longTapsUsedEventData;
  bool m_inited = false;
  bool m_initialized = false;
  bool m_isLoadedProgress = false;
  bool m_numbersBuilt = false;
  bool isSaveForFirstTime = false;
  bool m_swdIsCached = false;
  bool m_isEmpty = true;
  Routine m_highlightPulse;
  Numbers2DSettings m_meditateSettings;
  bool m_meditate = false;
};

}  // namespace dotloom
