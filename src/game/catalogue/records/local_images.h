// The pictures that ship with the program, so that there is something to colour before anything is downloaded.
#pragma once

#include "game/catalogue/records/images_info.h"
#include "game/catalogue/records/record_list.h"

namespace dotloom {

struct LocalImagesInfoContainer : Nrbf::Record {
  static constexpr std::string_view kClassName = "LocalImagesInfoContainer";

  // Among the embedded files: this list, and each picture as a CashImage.
  static constexpr std::string_view kFile = "LocalImagesInfoContainer.bytes";
  static std::string PictureFile(const std::string& id) { return "LocalImages/" + id + ".bytes"; }
  // A 3D picture's model, as a CustomVox.
  static std::string ModelFile(const std::string& id) { return "LocalImages/" + id + "3d.bytes"; }

  void Describe(Nrbf::Members& members) override { DescribeRecordList(members, "CurrentImages", CurrentImages); }

  ImageList<> CurrentImages;
};
DOTLOOM_RECORD(LocalImagesInfoContainer)

}  // namespace dotloom
