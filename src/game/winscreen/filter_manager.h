// The filters that a finished picture can be dressed with, as the main object's template lists them, and the lookup of
// a saved work's filter id.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/winscreen/rules/filter_list.h"

namespace dotloom {

class Texture;

// Fields: filters (textures; an empty entry stands for no filter).
class FilterManager : public Component {
 public:
  // The main object's, or else the last one created; null when there is none.
  static Handle<FilterManager> Instance();

  // A new list a call, in offered order.
  std::vector<FilterInfo> GetFilters() const { return ReorderFilters(m_filters); }
  std::shared_ptr<Texture> GetFilter(int filterId) const { return FilterForId(m_filters, filterId); }
  // The text key of a filter's name: its texture's file name.
  static std::string NameKey(const Texture& filter);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<Texture>> m_filters;
};

}  // namespace dotloom
