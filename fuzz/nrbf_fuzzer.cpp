// Any bytes must be either refused with Nrbf::Error or read into records that can be stored and read again unchanged.
#include <cstdlib>

#include "base/nrbf/sample_records.h"

namespace dotloom {
namespace {

template <class T>
void Check(ByteView message) {
  Bytes stored;
  try {
    stored = Nrbf::Write(Nrbf::Read<T>(message));
  } catch (const Nrbf::Error&) {
    return;
  }
  if (Nrbf::Write(Nrbf::Read<T>(stored)) != stored) std::abort();
}

// Takes the input as edits (a two-byte place, then a byte) to a sound message, which reaches deep with no corpus.
Bytes EditedSample(ByteView edits) {
  static const Bytes sample = Nrbf::Write(SampleAlbum());
  Bytes message = sample;
  for (; edits.size() >= 3; edits = edits.subspan(3)) message[(edits[0] << 8 | edits[1]) % message.size()] = edits[2];
  return message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check<Album>(EditedSample({data, size}));
  Check<std::shared_ptr<Link>>({data, size});
  Check<std::vector<std::string>>({data, size});
  return 0;
}

}  // namespace dotloom
