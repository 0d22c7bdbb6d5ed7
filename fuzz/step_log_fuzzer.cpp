// A work's step log is a text file that a crash may tear and any editor may change, a work's own file may carry
// old steps and a preview, and its glitter mask is JSON. Reading them never fails: every complete line is a step, a
// torn last line is cut off the file, a step stored again reads back the same, and a replay or a board passes over what
// lies outside the picture. The works' index, and the cloud's, which another machine may have written, are refused
// with Nrbf::Error or read into rows that are stored and read back the same.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/files.h"
#include "base/nrbf/nrbf.h"
#include "engine/render/texture.h"
#include "game/coloring/board/coloring_board.h"
#include "game/coloring/glitter/glitter_work_data.h"
#include "game/core/storage/old_save_data_dictionary.h"
#include "game/saves/cloud_info.h"
#include "game/saves/history.h"
#include "game/saves/saved_work_data.h"
#include "game/winscreen/rules/replay_painter.h"
#include "game_setup.h"

namespace dotloom {
namespace {

constexpr int kWidth = 7;
constexpr int kHeight = 5;

void Require(bool holds) {
  if (!holds) std::abort();
}

std::vector<Color32> Picture() {
  std::vector<Color32> pixels(kWidth * kHeight, Color32{255, 255, 255, 255});
  for (size_t i = 0; i < pixels.size(); i += 2) pixels[i] = Color32{static_cast<uint8_t>(40 * (i % 5)), 90, 200, 255};
  return pixels;
}

void Replay(const std::vector<HistoryStep>& steps) {
  for (const auto fill :
       {ReplayPainter::Fill::AllUnlogged, ReplayPainter::Fill::StillClear, ReplayPainter::Fill::None}) {
    ReplayPainter painter(Texture::Create(kWidth, kHeight), Picture(), kWidth, &steps, fill, true);
    painter.Finish();
    Require(!painter.NextChunk());
  }
}

void WriteAll(const std::string& path, ByteView file) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

void ReadLog(const std::string& path, ByteView file) {
  WriteAll(path, file);
  History history;
  history.Init(path);
  history.Close();
  for (const HistoryStep& step : history.Steps) Require(History::ParseLine(step.ToString()) == step);
  // The torn line is gone, and the rest reads as before.
  History again;
  again.Init(path);
  again.Close();
  Require(again.Steps == history.Steps);
  Replay(history.Steps);
}

// A work's file as the saves folder holds it: its old steps and its preview go to a board of the picture's size.
void ReadWork(ByteView file) {
  std::shared_ptr<ISavedWorkData> work;
  try {
    work = Nrbf::Read<std::shared_ptr<ISavedWorkData>>(file);
  } catch (const Nrbf::Error&) {
    return;
  }
  if (!work) return;
  const Bytes stored = Nrbf::Write(work);
  Require(Nrbf::Write(Nrbf::Read<std::shared_ptr<ISavedWorkData>>(stored)) == stored);
  if (work->History) Replay(*work->History);
  ColoringBoard board;
  board.Init(kWidth, kHeight, Picture(), "fuzz");
  board.ApplyPreview(work->Preview);
  board.SetupCheckLists();
  board.GetRes();
}

void ReadGlitter(const std::string& path, ByteView file) {
  WriteAll(path, file);
  GlitterWorkData mask(path);
  if (!mask.HasMask()) return;
  const Vec2i size = mask.MaskSize();
  Require(mask.GetMaskTexture()->Width() == size.x);
  mask.Save();
  const GlitterWorkData again(path);
  Require(again.Type() == mask.Type() && again.MaskSize() == size);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) Require(again.Get(x, y) == mask.Get(x, y));
  }
}

// As the saves read an index: through the binder of earlier versions, the cloud's as a record and the device's as a
// plain dictionary.
std::shared_ptr<CloudInfo> ReadCloudIndex(ByteView file) {
  const OlderDotNetVersionMigrationBinder::Scope binder;
  return Nrbf::Read<std::shared_ptr<CloudInfo>>(file);
}
std::shared_ptr<SavedWorksDict> ReadWorksIndex(ByteView file) {
  const OlderDotNetVersionMigrationBinder::Scope binder;
  auto index = Nrbf::Read<std::optional<SavedWorksDict>>(file);
  return index ? std::make_shared<SavedWorksDict>(*std::move(index)) : nullptr;
}

template <class Read>
void ReadIndex(ByteView file, Read read) {
  decltype(read(file)) index;
  try {
    index = read(file);
  } catch (const Nrbf::Error&) {
    return;
  }
  if (!index) return;
  const Bytes stored = Nrbf::Write(*index);
  Require(Nrbf::Write(*read(stored)) == stored);
}

const Bytes& SampleIndex() {
  static const Bytes sample = [] {
    CloudInfo index;
    auto row = std::make_shared<SavedWorkInfo>();
    row->Id = "0b8c5f2e-3d4a-4e6f-9a1b-2c3d4e5f6a7b";
    row->ImageInfoId = "20200101_fuzz";
    row->PixelCount = 35;
    row->PixelCurrentCount = 12;
    row->BookListID = std::vector<std::string>{"8"};
    (*index.m_dict)["20200101_fuzz"].push_back(row);
    (*index.m_deleteDict)["20200102_gone"].push_back(std::make_shared<SavedWorkInfo>(*row));
    index.m_photoList->push_back(std::make_shared<PhotoInfo>());
    return Nrbf::Write(index);
  }();
  return sample;
}

const Bytes& SampleWork() {
  static const Bytes sample = [] {
    SavedWorkData work("20200101_fuzz");
    work.History.emplace(2);
    work.History->at(0).Add(ShortVector2(int16_t{1}, int16_t{2}));
    work.History->at(1).Add(ShortVector2(int16_t{6}, int16_t{4}));
    ColoringBoard board;
    board.Init(kWidth, kHeight, Picture(), "fuzz");
    work.Preview = board.GetRes();
    return Nrbf::Write(work);
  }();
  return sample;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    FuzzSetup::Game();
    return (FuzzSetup::Folder() / "steps.dat.his").string();
  }();
  static const Bytes sampleLog = ToBytes(
      "\xEF\xBB\xBF"
      "1:2;\n3:4;5:0;\r\n\n6:4;\n2:2");
  const ByteView input(data, size);
  ReadLog(path, input);
  ReadLog(path, FuzzSetup::Edited(sampleLog, input));
  ReadWork(input);
  ReadWork(FuzzSetup::Edited(SampleWork(), input));
  static const std::string glitterPath = (FuzzSetup::Folder() / "steps.dat.glitter").string();
  static const Bytes sampleGlitter = ToBytes(R"({"type":4,"mask_width":7,"mask_height":5,"mask":[5,1]})");
  ReadGlitter(glitterPath, input);
  ReadGlitter(glitterPath, FuzzSetup::Edited(sampleGlitter, input));
  ReadIndex(input, ReadCloudIndex);
  ReadIndex(FuzzSetup::Edited(SampleIndex(), input), ReadCloudIndex);
  ReadIndex(input, ReadWorksIndex);
  return 0;
}

}  // namespace dotloom
