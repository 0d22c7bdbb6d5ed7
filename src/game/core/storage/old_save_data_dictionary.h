// Dictionaries that files of earlier versions stored under the standard dictionary class. Loaded with the old-version
// binder they come back as OldSaveDataDictionary, and later saves keep that class.
#pragma once

#include <string>
#include <string_view>

#include "base/nrbf/codecs.h"
#include "base/ordered_map.h"

namespace dotloom {

template <class Key, class Value>
struct OldSaveDataDictionary : OrderedMap<Key, Value> {
  using OrderedMap<Key, Value>::OrderedMap;
  OldSaveDataDictionary() = default;
  explicit OldSaveDataDictionary(OrderedMap<Key, Value> entries) : OrderedMap<Key, Value>(std::move(entries)) {}
};

// The type lookup of loads that read files of earlier versions.
class OlderDotNetVersionMigrationBinder {
 public:
  static constexpr std::string_view kStoredDictionary = "System.Collections.Generic.Dictionary";
  static constexpr std::string_view kOldSaveDataDictionary = "OldSaveDataDictionary";

  // While one lives, loads on this thread go through the binder.
  class Scope {
   public:
    explicit Scope(bool active = true);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool m_wasActive;
  };
  static bool IsActive();

  // The class that a stored class is read as: a standard dictionary becomes an OldSaveDataDictionary with the same
  // type arguments. Any other class stays as it is, and is read only if it is one of the game's registered records.
  static std::string BindToType(std::string_view className);
};

namespace Nrbf {

template <class K, class V>
struct Codec<OldSaveDataDictionary<K, V>> {
  using Dictionary = OldSaveDataDictionary<K, V>;
  using Entries = OrderedMap<K, V>;

  static Type StoredType() {
    return GenericGameClass(OlderDotNetVersionMigrationBinder::kOldSaveDataDictionary,
                            {StoredTypeOf<K>(), StoredTypeOf<V>()});
  }
  static Value Encode(Encoder& encoder, const Dictionary& map) {
    return Codec<Entries>::EncodeAs(encoder, map, StoredTypeOf<Dictionary>());
  }
  static Dictionary Decode(Decoder& decoder, const Value& value) {
    if (IsNull(value)) return {};
    const std::string& stored = decoder.Get<Instance>(value).info->type.name;
    using Binder = OlderDotNetVersionMigrationBinder;
    if ((Binder::IsActive() ? Binder::BindToType(stored) : stored) != StoredTypeOf<Dictionary>().name) {
      throw Error("An object is not an " + StoredTypeOf<Dictionary>().name);
    }
    return Dictionary(Codec<Entries>::Decode(decoder, value));
  }
};

}  // namespace Nrbf
}  // namespace dotloom
