#include "engine/assets/embedded_files.h"

namespace dotloom::EmbeddedFiles {
namespace {
std::shared_ptr<const AssetSource> current;  // PENDING: default to the data folder beside the executable.
}

std::shared_ptr<const AssetSource> Source() { return current; }
void SetSource(std::shared_ptr<const AssetSource> source) { current = std::move(source); }

}  // namespace dotloom::EmbeddedFiles
