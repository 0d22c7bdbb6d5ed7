/*
 * Replays the colouring of the finished picture, on the screen or as frames for the video
 * exporter. PlayButtonAction and GenerateVideo lead to the same two painting routines, one for
 * flat pictures and one for 3D ones, told apart by their two flags. isCanTapImage is up while such
 * a routine paints and, despite its name, keeps new taps out. m_completed is false from
 * GenerateVideo until the last frame is sent, and frames go to the exporter only in that time.
 */
#include "game/winscreen/win_window.h"

#include <algorithm>

#include "base/log.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/debug_logger.h"
#include "game/voxel/game_controller.h"
#include "game/winscreen/free_image_saver.h"
#include "game/winscreen/rules/replay_painter.h"
#include "game/winscreen/video/video_creator_wrapper.h"
#include "game/winscreen/win_window_internal.h"

namespace dotloom {

using win_window_detail::ScreenAction;

// ---- The replay

void WinWindow::PlayButtonClick() {
  ScreenAction("replay");
  PlayButtonAction();
}

void WinWindow::PlayButtonAction() {
  if (isCanTapImage) return;
  if (m_tapToReplay) m_tapToReplay->SetActive(false);
  StartRoutine(PlayVideoRoutine());
}

Task<> WinWindow::PlayVideoRoutine() {
  // m_isFirstPlay turns true with the first replay and is tested before that. So the first replay
  // may run beside a video being generated, while later ones are refused until it is done.
  if (m_isColoring || (m_isGenerating && m_isFirstPlay) || !m_savedWorkData) co_return;
  if (_animatedImage) _animatedImage->SetEnabled(false);
  m_isFirstPlay = true;
  m_isColoring = true;
  if (m_savedWorkData->Is3D()) {
    m_renderStep = 0;
    co_await Coloring3DRoutine(true, false);
  } else {
    co_await ColoringRoutine(true, false);
  }
  m_isColoring = false;
}

Task<> WinWindow::ColoringRoutine(bool renderToScreen, bool generateVideo) {
  // The copy keeps the work, and the history read from it below, alive across the waits even if
  // the window gets another one.
  const auto work = m_savedWorkData;
  // The saved result has one pixel per cell, so its size is the grid to paint. The loaded picture
  // must match it exactly.
  const Vec2i cells = m_preview ? m_preview->Size() : Vec2i{0, 0};
  if (!work || cells.x == 0) co_return;
  isCanTapImage = true;
  auto resTex = Texture::Create(cells.x, cells.y);
  resTex->SetFilter(TextureFilter::Point);
  resTex->Fill(Color(1, 1, 1, 0).ToBytes());
  // Shown while still clear, so the painter's changes appear as they are made. For a video the
  // texture stays off the screen.
  if (renderToScreen) SetResult(resTex);
  struct Delivery {
    bool answered = false;
    std::shared_ptr<Texture> fullTex;
  };
  // Shared with the callback, which may outlive this routine. The separate flag lets a null
  // texture count as an answer, so a failed load ends the wait.
  auto delivery = std::make_shared<Delivery>();
  DataManager::Instance().GetImageAsset(
      work->ImageInfo(), Bind(this, [delivery](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        delivery->fullTex = std::move(texture);
        delivery->answered = true;
      }));
  co_await WaitUntil([delivery] { return delivery->answered; });
  const std::shared_ptr<Texture> picture = delivery->fullTex;
  if (!picture || picture->Size() != cells) {
    // Without the picture there is nothing to replay: show the saved result again and take taps.
    if (renderToScreen) SetResult(m_preview);
    if (m_tapToReplay) m_tapToReplay->SetActive(true);
    isCanTapImage = false;
    co_return;
  }
  std::vector<Color32> pixels = picture->GetPixels();
  co_await WaitSeconds(kReplayPause);
  const History* history = work->History2();
  // A log of no steps still closes its step phase with a frame; only a work without a log goes straight to the fill.
  const std::vector<HistoryStep>* steps = history ? &history->Steps : nullptr;
  ReplayPainter painter(resTex, std::move(pixels), picture->Width(), steps,
                        work->Completed ? ReplayPainter::Fill::StillClear : ReplayPainter::Fill::None, true);
  // For a completed work these frames go without the picture; the closing frame after the loop
  // passes it in either case.
  const auto sendFrame = [&] {
    if (generateVideo && !m_completed) VideoCreatorWrapper::AddHistoryStep(work->Completed ? nullptr : picture, resTex);
  };
  while (painter.NextChunk()) {
    // A pause still takes its frame on the screen but adds none to the video.
    if (!painter.LastChunkWasPause()) sendFrame();
    co_await NextFrame();
  }
  if (generateVideo && !m_completed) {
    VideoCreatorWrapper::AddHistoryStep(picture, resTex);
    m_completed = true;
  }
  if (painter.SkippedCells() > 0) Log::Warning("The replay passed over cells that the picture does not have");
  isCanTapImage = false;
  if (_animatedImage && _animatedViewElement) _animatedImage->SetEnabled(true);
}

Task<> WinWindow::Coloring3DRoutine(bool renderToScreen, bool generateVideo) {
  auto* work = dynamic_cast<SavedWorkData3D*>(m_savedWorkData.get());
  const Handle<GameController> game = GameController::Instance();
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  if (!work || !game || !saver) co_return;
  isCanTapImage = true;
  co_await WaitSeconds(kReplayPause);
  game->DisableVideoCubes(work->Completed);
  // A completed work may carry no list of coloured cubes; all of them then count as coloured. The
  // list is filled in the work itself.
  if (work->Completed && work->Progress.empty()) work->Progress.assign(game->GetCubesCount(), true);
  const int coloured = static_cast<int>(std::ranges::count(work->Progress, true));
  // Whole division: at a step of 4, ten coloured cubes give frames after the 4th and 8th, and the
  // frame after the loop shows the last two. With fewer cubes than kStepChunks the step is 0 and
  // each cube gets a frame.
  const int stepSize = coloured / ReplayPainter::kStepChunks;
  const auto frame = [&] {
    auto texture = saver->MakeTexFromOurVirtualThingy(k3dFrameSide, k3dFrameSide, k3dFrameSide, game->VideoCamera());
    if (renderToScreen) SetResult(texture);
    if (generateVideo && !m_completed) VideoCreatorWrapper::AddHistoryStep(EncodePng(texture->ToBitmap()));
  };
  int counter = 0;
  for (int cube = 0; cube < static_cast<int>(work->Progress.size()); ++cube) {
    if (!work->Progress[cube]) continue;
    game->EnableVideoCube(cube, work->Completed);
    if (++counter < stepSize) continue;
    frame();
    counter = 0;
    if (generateVideo) ++m_generateStep;
    if (renderToScreen) ++m_renderStep;
    co_await NextFrame();
    // While a replay runs on the screen, the export waits after each step until the screen has
    // taken as many, as both switch the same cubes.
    if (generateVideo && !renderToScreen && m_isColoring) {
      co_await WaitUntil([this] { return m_renderStep >= m_generateStep; });
    }
  }
  frame();
  if (generateVideo) m_completed = true;
  isCanTapImage = false;
}

Task<> WinWindow::WaitVideoAndDoRoutine(Action<std::string> handler) {
  if (const Handle<FreeImageSaver> saver = FreeImageSaver::Instance())
    saver->GetFilteredImage(m_savedWorkData, {}, false);
  co_await NextFrame();
}

void WinWindow::GenerateVideo() {
  VideoCreatorWrapper::ChangeFilter(m_savedWorkData);
  m_completed = false;
  if (m_generatingRoutine.IsRunning()) {
    // A stopped routine does not reach its own reset of this flag, and the new one would return at
    // once if it were still up.
    m_isGenerating = false;
    m_generatingRoutine.Stop();
  }
  m_generatingRoutine = StartRoutine(GenerateVideoRoutine());
}

Task<> WinWindow::GenerateVideoRoutine() {
  co_await WaitSeconds(1);
  DebugLogger::WriteCustomLog("start generating video");
  if (m_isGenerating || !m_savedWorkData) co_return;
  m_isGenerating = true;
  if (m_savedWorkData->Is3D()) {
    m_generateStep = 0;
    co_await Coloring3DRoutine(false, true);
  } else {
    co_await ColoringRoutine(false, true);
  }
  DebugLogger::WriteCustomLog("finish generating video");
  m_isGenerating = false;
}

}  // namespace dotloom
