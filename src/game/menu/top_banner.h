// One banner of the strip at the top of the main menu. Fields: index, order.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

// PENDING: what a banner shows and what a tap on it does.
class TopBanner : public Component {
 public:
  int Index() const { return m_index; }
  int Order() const { return m_order; }  // Its place in the strip, ascending.

  void Describe(Fields& fields) override;

 private:
  int m_index = 0;
  int m_order = 0;
};

}  // namespace dotloom
