/*
 * Orders words by ICU's root collator, made once at first use; if it cannot be made, plain byte
 * order decides.
 */
#include "engine/text/collation.h"

#include <unicode/coll.h>

#include <memory>

#include "engine/text/icu_strings.h"

namespace dotloom {

bool CollatesBefore(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  static const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  return collator ? collator->compare(ToIcu(a), ToIcu(b), status) == UCOL_LESS : a < b;
}

}  // namespace dotloom
