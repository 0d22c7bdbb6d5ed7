// A cached picture file: the PNG exactly as the content server sent it.
#pragma once

#include "base/nrbf/codecs.h"

namespace dotloom {

struct CashImage : Nrbf::Record {
  static constexpr std::string_view kClassName = "CashImage";

  CashImage() = default;
  explicit CashImage(dotloom::Bytes bytes) : Bytes(std::move(bytes)) {}

  void Describe(Nrbf::Members& members) override { members.Property("Bytes", Bytes); }

  dotloom::Bytes Bytes;
};
DOTLOOM_RECORD(CashImage)

}  // namespace dotloom
