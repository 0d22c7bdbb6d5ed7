// Object graphs in the published MS-NRBF format. base/nrbf/record.h tells how to declare a record.
#pragma once

#include "base/nrbf/codecs.h"

namespace dotloom::Nrbf {

// Throws Error for a null root, an unregistered class or a cycle.
template <class T>
Bytes Write(const T& root) {
  Encoder encoder;
  return WriteGraph(encoder.Finish(Codec<T>::Encode(encoder, root)));
}

// Safe on any input: throws Error for what is damaged, cyclic, oversized, unregistered or not a T.
template <class T>
T Read(ByteView message) {
  Decoder decoder(message);
  return Codec<T>::Decode(decoder, decoder.Root());
}

}  // namespace dotloom::Nrbf
