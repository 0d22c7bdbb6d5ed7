#include "game/menu/top_banner.h"

#include "engine/scene/fields.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBanner)

void TopBanner::Describe(Fields& fields) { fields("index", m_index)("order", m_order); }

}  // namespace dotloom
