// The readers of outside text must not throw or crash on any of it.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "base/bytes.h"
#include "base/format.h"
#include "base/json.h"
#include "base/utf8.h"

namespace dotloom {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText({data, size});
  Format(text, -12345, 0.995f, 1e300, "text", DateTime::Max().ToLocal(), TimeSpan(INT64_MIN));
  DateTime::Parse(text);
  if (const auto span = TimeSpan::Parse(text); span && TimeSpan::Parse(span->ToString()) != span) std::abort();
  if (const auto json = TryParseJson(text)) ToJsonText(*json);
  if (Utf8::IsValid(text) != (Utf8::FromUtf16(Utf8::ToUtf16(text)) == text)) std::abort();
  return 0;
}

}  // namespace dotloom
