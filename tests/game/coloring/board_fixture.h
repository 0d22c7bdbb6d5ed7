// A board under a camera in a scene of the test's own, opened on a small picture the test paints cell by cell, with
// the shots written as PNG files to the folder in DOTLOOM_SHOTS when it is set.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/texture.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/saves/saved_work_data.h"
#include "game/services/analytics_manager.h"
#include "support/gl_fixture.h"

namespace dotloom {

class BoardTest : public GlTest {
 protected:
  using GlTest::GlTest;
  ~BoardTest() override { AnalyticsManager::Instance().LastInfo.ImageInfo = nullptr; }

  // Builds the scene with a session beside the board and opens a w x h picture whose cell (x, y) has the colour
  // colorOf gives. The session records the open picture for the reports, as it does when it opens one. The saved
  // preview, when given, is applied in place of a fresh start; BeforeProgress runs just before either.
  void OpenBoard(std::string_view scene, const std::string& id, int w, int h,
                 const std::function<Color32(int, int)>& colorOf, bool glitters, std::optional<Bytes> preview = {},
                 bool completed = false) {
    root = Build(scene);
    // A scene may bring a session of its own, bound to its board as the game's is.
    const Handle<Node> ownSession = root->Find("session");
    session = ownSession ? ownSession->GetComponent<NewWorkbookManager>()
                         : Node::Create("session", root)->AddComponent<NewWorkbookManager>();
    auto picture = Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture->SetPixel(x, y, colorOf(x, y));
    board = NumberColoring::Instance();
    camera = CameraManager::Instance();
    camera->Init(w, h);
    auto record = std::make_shared<ImageInfo>();
    record->Id = id;
    record->PublicDate = 20240101;
    record->Glitters = glitters;
    AnalyticsManager::Instance().LastInfo.ImageInfo = record;
    board->Init(record, ImageOpenType::New, picture, false);
    BeforeProgress();
    if (preview) {
      SavedWorkData work;
      work.Preview = *preview;
      work.Completed = completed;
      board->ApplyFromSwd(work);
    } else
      board->SetNoProgress();
    StepFrames(4);
    // The numbers are laid out on a worker: the board's start ends in the frames after they are back.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (board && !board->NumbersLaidOut() && std::chrono::steady_clock::now() < giveUp) StepFrames(1);
    StepFrames(2);
  }
  virtual void BeforeProgress() {}

  static void Save(const Bitmap& shot, const char* name) {
    if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
      Bytes png = EncodePng(shot);
      std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
  }

  AnalyticsStandIn analytics;
  Handle<Node> root;
  Handle<NewWorkbookManager> session;
  Handle<NumberColoring> board;
  Handle<CameraManager> camera;
};

}  // namespace dotloom
